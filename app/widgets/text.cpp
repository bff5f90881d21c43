#include "widgets/text.h"

#include "theme/app_theme.h"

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
        label->setProperty("textRole", QVariant());
        label->setProperty("fieldLabel", true);
        AppTheme::repolish(label);
        return;
    }
    label->setProperty("fieldLabel", QVariant());
    label->setProperty("textRole", QString::fromLatin1(name));
    AppTheme::repolish(label);
}

QLabel* makeLabel(const QString& text, TextRole role, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    setTextRole(label, role);
    return label;
}

} // namespace qel
