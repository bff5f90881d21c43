#pragma once

// Labels in the theme's text roles (QLabel[textRole=...] in the style sheet).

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

} // namespace qel
