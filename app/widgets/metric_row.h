#pragma once

// A wrapping row of counter cards that share its width equally: `wideColumns` cards to a
// line when the row is wider than `breakpoint`, otherwise `narrowColumns` (cardWidth() in
// flow_layout.h), with `gap` between cards and between lines; the cards of a line share its
// height, and the lines follow the reading direction. The row takes any width its parent
// gives it: the cards follow the row, never the other way round, so a row of cards never
// holds a page wider than the window.
//
//   auto* row = new MetricCardRow(900, 4, 2, this);        // the baggage, FBO and ramp counters
//   row->addCard(new MetricCard(MetricCard::Layout::Counter, "Total Registered Bags", ...));

#include <QList>
#include <QWidget>

namespace qel {

class MetricCard;

class MetricCardRow : public QWidget {
    Q_OBJECT

public:
    MetricCardRow(int breakpoint, int wideColumns, int narrowColumns, QWidget* parent = nullptr,
                  int gap = 16);

    // Appends `card` (the row takes it over) and returns it.
    MetricCard* addCard(MetricCard* card);
    const QList<MetricCard*>& cards() const { return _cards; }
    MetricCard* card(int index) const { return _cards.value(index); }

    // The width of every card when the row is `width` wide.
    int cardWidthFor(int width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;

private:
    // Per line of cards at `width`, its height.
    QList<int> lineHeights(int width) const;
    int cardsPerLine(int width) const;
    void placeCards();

    int _breakpoint;
    int _wideColumns;
    int _narrowColumns;
    int _gap;
    QList<MetricCard*> _cards;
};

} // namespace qel
