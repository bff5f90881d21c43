/*
 * Builds a card's header row, icon then title then any widgets added later, and puts it into the
 * content layout during construction, ahead of whatever callers append there.
 */
#include "widgets/section_card.h"

#include "theme/app_theme.h"
#include "widgets/material_icon.h"
#include "widgets/reading_direction.h"
#include "widgets/text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace qel {

SectionCard::SectionCard(const QString& icon, const QString& title, QWidget* parent, int padding)
    : Card(parent, padding) {
    contentLayout()->setSpacing(16);
    _header = new QHBoxLayout;
    _header->setSpacing(10);
    _icon = new IconLabel(icon, 22, QColor::fromRgba(AppTheme::kPrimary), this);
    _header->addWidget(_icon, 0, Qt::AlignVCenter);
    _title = makeLabel(title, TextRole::Section, this);
    _title->setObjectName(QStringLiteral("sectionTitle"));
    // Titles wrap rather than widen the card in languages with longer words.
    _title->setWordWrap(true);
    _title->setMinimumWidth(0);
    // With its width hint ignored, the title takes what the stretch of 1 below gives it: all the
    // space left by the icon and the header widgets, which are thereby pushed to the far end.
    _title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    alignToReadingDirection(_title);
    _header->addWidget(_title, 1);
    contentLayout()->addLayout(_header);
}

QString SectionCard::title() const {
    return _title->text();
}

void SectionCard::setTitle(const QString& title) {
    // An unchanged title is skipped, so a caller may set it on every refresh without disturbing
    // the label.
    if (_title->text() != title)
        _title->setText(title);
}

void SectionCard::addHeaderWidget(QWidget* widget) {
    widget->setParent(this);
    _header->addWidget(widget, 0, Qt::AlignVCenter);
}

} // namespace qel
