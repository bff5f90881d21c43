#pragma once

// A card headed by an icon and a title, with room for actions at the far end of the header
// (the copy button of a profile card, the add button of a list). Content goes under the
// header into contentLayout().

#include "widgets/card.h"

#include <QString>

class QHBoxLayout;
class QLabel;

namespace qel {

class IconLabel;

class SectionCard : public Card {
    Q_OBJECT

public:
    SectionCard(const QString& icon, const QString& title, QWidget* parent = nullptr, int padding = 20);

    QString title() const;
    void setTitle(const QString& title);
    QLabel* titleLabel() const { return _title; }
    IconLabel* iconLabel() const { return _icon; }

    // Puts `widget` at the far end of the header row, after any added before.
    void addHeaderWidget(QWidget* widget);

private:
    IconLabel* _icon;
    QLabel* _title;
    QHBoxLayout* _header;
};

} // namespace qel
