#pragma once

// The card surface: white, flat, radius 12 with a 1px border (the theme's QFrame[card]).

#include <QFrame>

class QVBoxLayout;

namespace qel {

class Card : public QFrame {
    Q_OBJECT

public:
    // `padding` is the inner margin around the card's content.
    explicit Card(QWidget* parent = nullptr, int padding = 16);

    // The card's content column.
    QVBoxLayout* contentLayout() const { return _layout; }

private:
    QVBoxLayout* _layout;
};

// Marks any frame as a card (for frames that need their own layout).
void makeCard(QFrame* frame);

} // namespace qel
