/*
 * Builds labels and dividers, with two ways to style a label. makeLabel() tags it with a dynamic
 * property for the style sheet to match, while makePlainLabel() sets font and palette directly.
 * Both use TextLabel in plain-text format, so markup in a text is shown as typed.
 */
#include "widgets/text.h"

#include "theme/app_theme.h"
#include "widgets/text_label.h"

namespace qel {

void setTextRole(QLabel* label, TextRole role) {
    const char* name = nullptr;
    switch (role) {
    case TextRole::Title:
        name = "title";
        break;
    case TextRole::Section:
        name = "section";
        break;
    case TextRole::Body:
        name = "body";
        break;
    case TextRole::Subtitle:
        name = "subtitle";
        break;
    case TextRole::Caption:
        name = "caption";
        break;
    case TextRole::FieldLabel:
        // An invalid QVariant removes the property. Each branch clears the other's, so a label
        // that changes role never matches both kinds of selector.
        label->setProperty("textRole", QVariant());
        label->setProperty("fieldLabel", true);
        AppTheme::repolish(label);
        return;
    }
    label->setProperty("fieldLabel", QVariant());
    label->setProperty("textRole", QString::fromLatin1(name));
    // Style sheet rules are not matched again just because a dynamic property changed.
    AppTheme::repolish(label);
}

QLabel* makeLabel(const QString& text, TextRole role, QWidget* parent) {
    auto* label = new TextLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    setTextRole(label, role);
    return label;
}

QFont pixelFont(const QFont& base, int pixelSize, bool bold) {
    QFont font = base;
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QLabel* makePlainLabel(const QString& text, int pixelSize, bool bold, QRgb color, QWidget* parent) {
    auto* label = new TextLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(pixelFont(label->font(), pixelSize, bold));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, rgba(color));
    label->setPalette(palette);
    return label;
}

QWidget* makeDivider(QWidget* parent) {
    auto* line = new QWidget(parent);
    line->setFixedHeight(1);
    // A plain QWidget does not fill itself with its palette's Window colour unless told to, and
    // the line would stay invisible.
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, rgba(AppTheme::kDivider));
    line->setPalette(palette);
    return line;
}

} // namespace qel
