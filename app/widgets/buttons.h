#pragma once

// Buttons in the theme's variants and tones (QPushButton[variant][tone] in the style sheet).
// Filled buttons are the raised primary buttons: white bold 14px text, letter spacing 0.5.

#include <QColor>
#include <QString>

class QAbstractButton;
class QPushButton;
class QToolButton;
class QWidget;

namespace qel {

enum class ButtonVariant { Filled, Outlined, Text };
enum class ButtonTone { Primary, Danger, Success, Warning, Secondary, Neutral };

QColor toneColor(ButtonTone tone);

// A push button with an optional leading Material icon in the matching colour.
QPushButton* makeButton(const QString& text, ButtonVariant variant = ButtonVariant::Filled,
                        ButtonTone tone = ButtonTone::Primary, const QString& icon = {},
                        QWidget* parent = nullptr);

// Applies a variant and tone to an existing button (and recolours its icon).
void styleButton(QAbstractButton* button, ButtonVariant variant, ButtonTone tone = ButtonTone::Primary,
                 const QString& icon = {});

// A flat round icon button with a tool tip (sign-out, print, close).
QToolButton* makeIconButton(const QString& icon, const QString& toolTip, const QColor& color = {},
                            QWidget* parent = nullptr, int iconSize = 20);

} // namespace qel
