#pragma once

// Labels in the theme's text roles (QLabel[textRole=...] in the style sheet).

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QString>

namespace qel {

enum class TextRole {
    Title,     // screen title: 24px bold
    Section,   // card or panel heading: 16px bold
    Body,      // 14px
    Subtitle,  // 14px slate, under a title
    Caption,   // 11px bold slate, section captions
    FieldLabel // 14px slate, over a text field
};

QLabel* makeLabel(const QString& text, TextRole role, QWidget* parent = nullptr);
void setTextRole(QLabel* label, TextRole role);

// A colour from a 0xAARRGGBB value.
inline QColor rgba(QRgb value) {
    return QColor::fromRgba(value);
}

// `base` at `pixelSize` pixels, bold or not.
QFont pixelFont(const QFont& base, int pixelSize, bool bold);

// A plain-text label with its own size, weight and colour (for texts outside the text roles).
QLabel* makePlainLabel(const QString& text, int pixelSize, bool bold, QRgb color, QWidget* parent);

// A one-pixel horizontal rule in the divider colour.
QWidget* makeDivider(QWidget* parent);

} // namespace qel
