#include "widgets/metric_card.h"

#include "theme/app_theme.h"
#include "widgets/fitted_label.h"
#include "widgets/material_icon.h"
#include "widgets/reading_direction.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace qel {

namespace {

void setLabelColor(QLabel* label, const QColor& color) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, color);
    label->setPalette(p);
}

void styleText(QLabel* label, int pixelSize, bool bold) {
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    alignToReadingDirection(label);
}

QLabel* makeText(const QString& text, int pixelSize, bool bold, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    styleText(label, pixelSize, bold);
    return label;
}

// Values are drawn down to this size before they are cut (counter 22, headline 26).
constexpr int kMinimumValuePixelSize = 15;

} // namespace

MetricCard::MetricCard(Layout layout, const QString& title, const QString& value, const QString& icon,
                       const QColor& accent, QWidget* parent)
    : Card(parent, 16), _layout(layout), _accent(accent) {
    const bool counter = layout == Layout::Counter;
    _title = makeText(title, 13, !counter, this);
    // A figure reads as one: on one line always, smaller in a narrow card or a long language
    // rather than broken after its number.
    _value = new FittedLabel(value, this);
    styleText(_value, counter ? 22 : 26, true);
    _value->setMinimumPixelSize(kMinimumValuePixelSize);
    _footnote = makeText(QString(), 12, false, this);
    _footnote->hide();
    _title->setWordWrap(true);

    _iconBox = new QWidget(this);
    _iconBox->setObjectName(QStringLiteral("metricIconBox"));
    _iconBox->setAttribute(Qt::WA_StyledBackground, true);
    const int boxSize = counter ? 44 : 36;
    _iconBox->setFixedSize(boxSize, boxSize);
    _icon = new IconLabel(icon, counter ? 24 : 20, accent, _iconBox);
    auto* iconLayout = new QHBoxLayout(_iconBox);
    iconLayout->setContentsMargins(0, 0, 0, 0);
    iconLayout->addWidget(_icon, 0, Qt::AlignCenter);

    if (counter) {
        auto* row = new QHBoxLayout;
        row->setSpacing(14);
        row->addWidget(_iconBox, 0, Qt::AlignVCenter);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(_value);
        texts->addWidget(_title);
        texts->addWidget(_footnote);
        row->addLayout(texts, 1);
        contentLayout()->addLayout(row);
    } else {
        auto* top = new QHBoxLayout;
        top->setSpacing(8);
        top->addWidget(_title, 1, Qt::AlignTop);
        top->addWidget(_iconBox, 0, Qt::AlignTop);
        contentLayout()->setSpacing(6);
        contentLayout()->addLayout(top);
        contentLayout()->addWidget(_value);
        contentLayout()->addWidget(_footnote);
    }
    applyColors();
}

QString MetricCard::title() const {
    return _title->text();
}

QString MetricCard::value() const {
    return _value->text();
}

QString MetricCard::footnote() const {
    return _footnote->text();
}

void MetricCard::setTitle(const QString& title) {
    _title->setText(title);
}

void MetricCard::setValue(const QString& value) {
    _value->setFittedText(value);
}

void MetricCard::setFootnote(const QString& footnote) {
    _footnote->setText(footnote);
    _footnote->setVisible(!footnote.isEmpty());
}

void MetricCard::setIcon(const QString& icon) {
    _icon->setIconName(icon);
}

void MetricCard::setAccent(const QColor& accent) {
    _accent = accent;
    applyColors();
}

void MetricCard::setValueColor(const QColor& color) {
    // An invalid colour brings back the layout's default.
    _valueColor = color;
    applyColors();
}

void MetricCard::applyColors() {
    _icon->setColor(_accent);
    // The id selector limits the rule to the box, so the icon label inside does not get a
    // background of its own. HexArgb keeps the alpha of the tint, which a plain colour name would
    // drop.
    _iconBox->setStyleSheet(
        QStringLiteral("#metricIconBox { background: %1; border-radius: 10px; }")
            .arg(AppTheme::withOpacity(_accent, AppTheme::kTintOpacity).name(QColor::HexArgb)));
    // An explicit value colour wins. Otherwise a counter's value follows the accent, so
    // setAccent() recolours it too, while a headline's value stays in the text colour.
    const QColor valueColor = _valueColor.isValid()        ? _valueColor
                              : _layout == Layout::Counter ? _accent
                                                           : QColor::fromRgba(AppTheme::kText);
    setLabelColor(_value, valueColor);
    setLabelColor(_title, QColor::fromRgba(AppTheme::kLabel));
    setLabelColor(_footnote, QColor::fromRgba(AppTheme::kLabel));
}

} // namespace qel
