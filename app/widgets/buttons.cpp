/*
 * Dresses buttons for the style sheet by storing variant and tone as dynamic properties, which its
 * selectors match. Icons are pictures the style sheet does not colour, so their colour is picked
 * here through toneColor. makeButton creates a push button and passes it to styleButton, while
 * makeIconButton sets up a tool button without variant or tone.
 */
#include "widgets/buttons.h"

#include "theme/app_theme.h"
#include "widgets/material_icon.h"

#include <QPushButton>
#include <QToolButton>

namespace qel {

namespace {

// These strings must match the selectors in the style sheet. The last return serves a value
// outside the enumeration.
const char* variantName(ButtonVariant variant) {
    switch (variant) {
    case ButtonVariant::Filled:
        return "filled";
    case ButtonVariant::Outlined:
        return "outlined";
    case ButtonVariant::Text:
        return "text";
    }
    return "filled";
}

// Primary gives an invalid QVariant, and setting a dynamic property to that removes it. A button
// restyled from Danger to Primary thus loses its "tone" altogether.
QVariant toneName(ButtonTone tone) {
    switch (tone) {
    case ButtonTone::Primary:
        return {};
    case ButtonTone::Danger:
        return QStringLiteral("danger");
    case ButtonTone::Success:
        return QStringLiteral("success");
    case ButtonTone::Warning:
        return QStringLiteral("warning");
    case ButtonTone::Secondary:
        return QStringLiteral("secondary");
    case ButtonTone::Neutral:
        return QStringLiteral("neutral");
    }
    return {};
}

} // namespace

QColor toneColor(ButtonTone tone) {
    switch (tone) {
    case ButtonTone::Primary:
        return QColor::fromRgba(AppTheme::kPrimary);
    case ButtonTone::Danger:
        return QColor::fromRgba(AppTheme::kRed);
    case ButtonTone::Success:
        return QColor::fromRgba(AppTheme::kGreen);
    case ButtonTone::Warning:
        return QColor::fromRgba(AppTheme::kAmber);
    case ButtonTone::Secondary:
        return QColor::fromRgba(AppTheme::kSecondary);
    case ButtonTone::Neutral:
        return QColor::fromRgba(AppTheme::kSlate);
    }
    return QColor::fromRgba(AppTheme::kPrimary);
}

// May be called again on the same button. An empty `icon` leaves the present icon and its colour
// alone, so pass the name again when the tone changes.
void styleButton(QAbstractButton* button, ButtonVariant variant, ButtonTone tone, const QString& icon) {
    button->setProperty("variant", QString::fromLatin1(variantName(variant)));
    button->setProperty("tone", toneName(tone));
    QFont font = button->font();
    // The 0.0 matters on restyling: it takes back the spacing a former Filled style has set.
    font.setLetterSpacing(QFont::AbsoluteSpacing, variant == ButtonVariant::Filled ? 0.5 : 0.0);
    button->setFont(font);
    if (!icon.isEmpty()) {
        const QColor iconColor = variant == ButtonVariant::Filled ? QColor(Qt::white) : toneColor(tone);
        button->setIcon(materialIcon(icon, iconColor));
        button->setIconSize(QSize(18, 18));
    }
    button->setCursor(Qt::PointingHandCursor);
    // Has to follow the property changes, since Qt does not re-evaluate property selectors by
    // itself when a property changes.
    AppTheme::repolish(button);
}

QPushButton* makeButton(const QString& text, ButtonVariant variant, ButtonTone tone, const QString& icon,
                        QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    styleButton(button, variant, tone, icon);
    return button;
}

QToolButton* makeIconButton(const QString& icon, const QString& toolTip, const QColor& color, QWidget* parent,
                            int iconSize) {
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    // Without a valid colour the icon is slate.
    button->setIcon(materialIcon(icon, color.isValid() ? color : QColor::fromRgba(AppTheme::kSlate)));
    button->setIconSize(QSize(iconSize, iconSize));
    button->setToolTip(toolTip);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace qel
