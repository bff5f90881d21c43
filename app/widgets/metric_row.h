#pragma once

// A wrapping row of figure cards that share its width equally: `wideColumns` cards to a
// line when the row is wider than `breakpoint`, otherwise `narrowColumns` (cardWidth() in
// flow_layout.h), with `gap` between cards and between lines; the cards of a line share its
// height, and the lines follow the reading direction. The row takes any width its parent
// gives it: the cards follow the row, never the other way round, so a row of cards never
// holds a page wider than the window.
//
//   auto* row = new MetricCardRow(900, 4, 2, this);     // the key figures and counters
//   row->addCards(MetricCard::Layout::Counter, {
//       {"totalBagsCounter", "Total Registered Bags", "luggage", AppTheme::kBlue}, ...});
//   row->card(0)->setValue(...);                        // on every refresh

#include "widgets/metric_card.h"

#include <QList>
#include <QRgb>
#include <QWidget>

#include <initializer_list>

namespace qel {

// One card of a row as a screen declares it: its object name, title (empty when the screen
// sets a translated one), Material icon and accent colour.
struct MetricSpec {
    const char* objectName;
    const char* title;
    const char* icon;
    QRgb color;
};

class MetricCardRow : public QWidget {
    Q_OBJECT

public:
    MetricCardRow(int breakpoint, int wideColumns, int narrowColumns, QWidget* parent = nullptr,
                  int gap = 16);

    // Appends `card` (the row takes it over) and returns it.
    MetricCard* addCard(MetricCard* card);
    // Appends a card of `layout` for each spec, in order, with no value yet.
    void addCards(MetricCard::Layout layout, std::initializer_list<MetricSpec> specs);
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
