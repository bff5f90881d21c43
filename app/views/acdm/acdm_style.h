#pragma once

// Colours and small label helpers of the turnaround screen. The apron console is a dark
// surface; the list below it uses the light theme.

#include "widgets/text.h"

#include <QLabel>
#include <QPalette>
#include <QWidget>

namespace qel::acdm {

// The console.
inline constexpr QRgb kConsoleFill = 0xFF0F172A;
inline constexpr QRgb kConsoleBorder = 0xFF1E293B;
inline constexpr QRgb kConsoleRaised = 0xFF1E293B; // selector rows, information box
inline constexpr QRgb kConsoleRule = 0xFF334155;
inline constexpr QRgb kConsoleText = 0xFFFFFFFF;
inline constexpr QRgb kConsoleMuted = 0xFF94A3B8;
inline constexpr QRgb kConsoleDim = 0xFF64748B;
inline constexpr QRgb kConsoleTime = 0xFF7DD3FC; // times of completed steps

// Equipment flags and completed steps.
inline constexpr QRgb kFlagSet = 0xFF10B981;
inline constexpr QRgb kFlagClear = 0xFFEF4444;

inline void setTextColor(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    if (palette.color(QPalette::WindowText) == color)
        return;
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

inline void setPixelFont(QWidget* widget, int pixelSize, bool bold) {
    widget->setFont(pixelFont(widget->font(), pixelSize, bold));
}

// A one-pixel rule in `color`; vertical rules are `length` high, horizontal ones stretch.
inline QWidget* makeRule(QRgb color, Qt::Orientation orientation, int length = 0, QWidget* parent = nullptr) {
    auto* rule = new QWidget(parent);
    if (orientation == Qt::Horizontal)
        rule->setFixedHeight(1);
    else
        rule->setFixedSize(1, length);
    rule->setAutoFillBackground(true);
    QPalette palette = rule->palette();
    palette.setColor(QPalette::Window, rgba(color));
    rule->setPalette(palette);
    return rule;
}

} // namespace qel::acdm
