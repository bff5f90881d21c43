/*
 * Paints a switch and builds a settings row that acts as one click target around it. A click on
 * the switch ends in nextCheckState, which only emits the wanted value, so the painted state waits
 * for a setChecked call. SwitchRow turns a left click on its own area into a click of the switch
 * and passes the switch's signal on as its own, so both ways of clicking reach the owner through
 * one signal.
 */
#include "widgets/toggle_switch.h"

#include "theme/app_theme.h"
#include "widgets/reading_direction.h"
#include "widgets/text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace qel {

namespace {

// The track is centred in this area with 5 pixels free at each side, and the thumb reaches 3
// pixels into them.
constexpr int kWidth = 46;
constexpr int kHeight = 28;
constexpr int kTrackWidth = 36;
constexpr int kTrackHeight = 16;
constexpr int kThumb = 22;

} // namespace

ToggleSwitch::ToggleSwitch(QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize ToggleSwitch::sizeHint() const {
    return {kWidth, kHeight};
}

// QAbstractButton calls this during a click and its own version would flip the checked state here.
void ToggleSwitch::nextCheckState() {
    emit toggleRequested(!isChecked());
}

void ToggleSwitch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor primary = QColor::fromRgba(AppTheme::kPrimary);
    const bool on = isChecked();
    const bool enabled = isEnabled();

    const QRectF track((width() - kTrackWidth) / 2.0, (height() - kTrackHeight) / 2.0, kTrackWidth,
                       kTrackHeight);
    QColor trackColor = on ? AppTheme::withOpacity(primary, 0.5) : QColor(0xCB, 0xD5, 0xE1);
    if (!enabled)
        trackColor = AppTheme::withOpacity(trackColor, 0.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(trackColor);
    painter.drawRoundedRect(track, kTrackHeight / 2.0, kTrackHeight / 2.0);

    // "On" is at the trailing end: the right, or the left in a right-to-left layout.
    const bool thumbAtRight = on != (layoutDirection() == Qt::RightToLeft);
    // At the fixed width the track runs from 5 to 41, so the thumb starts at 41 - 22 + 3 = 22 or
    // at 2, which leaves 2 pixels outside it either way.
    const qreal x = thumbAtRight ? track.right() - kThumb + 3 : track.left() - 3;
    const QRectF thumb(x, (height() - kThumb) / 2.0, kThumb, kThumb);
    // Drawn before the thumb, which covers the middle and leaves a ring visible.
    if (hasFocus() || isDown()) {
        painter.setBrush(AppTheme::withOpacity(on ? primary : QColor::fromRgba(AppTheme::kSlate), 0.14));
        painter.drawEllipse(thumb.center(), kThumb / 2.0 + 5, kThumb / 2.0 + 5);
    }
    painter.setBrush(QColor(0, 0, 0, 40)); // a soft shadow under the thumb
    painter.drawEllipse(thumb.translated(0, 1));
    painter.setPen(on ? Qt::NoPen : QPen(QColor::fromRgba(AppTheme::kCardBorder), 1));
    painter.setBrush(on ? (enabled ? primary : AppTheme::withOpacity(primary, 0.5)) : QColor(Qt::white));
    // The half pixel inset keeps the one pixel outline inside the thumb's rectangle.
    painter.drawEllipse(thumb.adjusted(0.5, 0.5, -0.5, -0.5));
}

SwitchRow::SwitchRow(const QString& title, const QString& subtitle, QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    _title = makePlainLabel(title, 15, true, AppTheme::kText, this);
    _title->setObjectName(QStringLiteral("switchTitle"));
    _subtitle = makePlainLabel(subtitle, 13, false, AppTheme::kLabel, this);
    _subtitle->setObjectName(QStringLiteral("switchSubtitle"));
    for (QLabel* label : {_title, _subtitle}) {
        label->setWordWrap(true);
        // With the width hint ignored, a long text wraps in the space the switch leaves instead of
        // widening the row.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        alignToReadingDirection(label);
        texts->addWidget(label);
    }
    // A hidden label takes no room in the layout, so a row without a subtitle is only as high as
    // its title or switch needs.
    _subtitle->setVisible(!subtitle.isEmpty());
    row->addLayout(texts, 1);
    _switch = new ToggleSwitch(this);
    _switch->setAccessibleName(title);
    row->addWidget(_switch, 0, Qt::AlignVCenter);
    connect(_switch, &ToggleSwitch::toggleRequested, this, &SwitchRow::toggleRequested);
}

bool SwitchRow::isChecked() const {
    return _switch->isChecked();
}

void SwitchRow::setChecked(bool on) {
    _switch->setChecked(on);
}

void SwitchRow::mousePressEvent(QMouseEvent* event) {
    // Accepting the press makes this row receive the matching release; QWidget's own handler would
    // pass the press to the parent.
    event->setAccepted(event->button() == Qt::LeftButton);
}

void SwitchRow::mouseReleaseEvent(QMouseEvent* event) {
    // Letting go outside the row cancels the click. click() does nothing while the switch is
    // disabled.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        _switch->click();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

} // namespace qel
