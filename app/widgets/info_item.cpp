/*
 * Builds a two-line widget, a 12-pixel label over a bold 15-pixel value, both made by one helper
 * that sets font, colour and size policy. The setters only pass new text to the existing lines, so
 * the styling from construction stays.
 */
#include "widgets/info_item.h"

#include "theme/app_theme.h"
#include "widgets/elided_label.h"
#include "widgets/text.h"

#include <QVBoxLayout>

namespace qel {

namespace {

ElidedLabel* makeLine(const QString& text, int pixelSize, bool bold, QRgb color, QWidget* parent) {
    auto* line = new ElidedLabel(text, parent);
    line->setFont(pixelFont(line->font(), pixelSize, bold));
    QPalette palette = line->palette();
    palette.setColor(QPalette::WindowText, rgba(color));
    line->setPalette(palette);
    // The Ignored width policy keeps a long text from forcing the layout wider: the line takes
    // whatever width the column gets, and only its height follows the size hint.
    line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    return line;
}

} // namespace

InfoItem::InfoItem(const QString& label, const QString& value, QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    _label = makeLine(label, 12, false, AppTheme::kLabel, this);
    _label->setObjectName(QStringLiteral("infoLabel"));
    _value = makeLine(value, 15, true, AppTheme::kText, this);
    _value->setObjectName(QStringLiteral("infoValue"));
    column->addWidget(_label);
    column->addWidget(_value);
}

QString InfoItem::label() const {
    return _label->text();
}

QString InfoItem::value() const {
    return _value->text();
}

void InfoItem::setLabel(const QString& label) {
    _label->setText(label);
}

void InfoItem::setValue(const QString& value) {
    _value->setText(value);
}

} // namespace qel
