#include "views/acdm/tap_panel.h"

#include "theme/app_theme.h"
#include "widgets/pressable_accessible.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace qel {

namespace {

// A panel is read out as one button named by what it shows: the texts of its visible labels, in
// order (a step's name and time, an equipment's name and state), as they are now.
QAccessibleInterface* tapPanelAccessible(const QString&, QObject* object) {
    auto* panel = qobject_cast<TapPanel*>(object);
    if (!panel)
        return nullptr;
    const auto shownTexts = [panel] {
        QStringList texts;
        for (const QLabel* label : panel->findChildren<QLabel*>()) {
            if (label->isVisibleTo(panel) && !label->text().trimmed().isEmpty())
                texts << label->text().simplified();
        }
        return texts.join(QStringLiteral(", "));
    };
    return new PressableAccessible(panel, QAccessible::Button, shownTexts, [panel] { return panel->isTappable(); });
}

} // namespace

TapPanel::TapPanel(QWidget* parent) : QAbstractButton(parent) {
    static const bool accessible = [] {
        QAccessible::installFactory(tapPanelAccessible);
        return true;
    }();
    (void)accessible;
    setAttribute(Qt::WA_Hover);
    // Buttons take the Button roles, which children inherit and which turn their text
    // colour into ButtonText; the labels on a panel keep the window text their palettes set.
    setBackgroundRole(QPalette::Window);
    setForegroundRole(QPalette::WindowText);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setTappable(true);
}

void TapPanel::setTappable(bool tappable) {
    _tappable = tappable;
    // Focus comes by keyboard only, so a mouse click does not bring up the focus ring.
    setFocusPolicy(tappable ? Qt::TabFocus : Qt::NoFocus);
    if (tappable)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    update();
}

void TapPanel::setColors(const QColor& fill, const QColor& border) {
    if (fill == _fill && border == _border)
        return;
    _fill = fill;
    _border = border;
    update();
}

void TapPanel::setRadius(qreal radius) {
    _radius = radius;
    update();
}

void TapPanel::setHoverColor(const QColor& hover) {
    _hover = hover;
    update();
}

// Refusing the hit blocks clicks while the widget stays enabled, so its children are not greyed
// out.
bool TapPanel::hitButton(const QPoint& pos) const {
    return _tappable && QAbstractButton::hitButton(pos);
}

void TapPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the 1px border on whole pixels and keeps it inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(box, _radius, _radius);
    painter.fillPath(path, _fill);
    if (_tappable && _hover.isValid() && underMouse())
        painter.fillPath(path, _hover);
    if (_border.alpha() > 0) {
        painter.setPen(QPen(_border, 1));
        painter.drawPath(path);
    }
    if (_tappable && hasFocus() && focusPolicy() != Qt::NoFocus) {
        painter.setPen(QPen(QColor::fromRgba(AppTheme::kPrimary), 2));
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), _radius, _radius);
    }
}

} // namespace qel
