#pragma once

// A card holding one table: a heading row with the section title at the leading edge and a
// count or badge at the trailing edge (under the title when both do not fit), over a
// DataTable that runs from edge to edge of the card, so the columns get all of its width.
//
//   auto* card = new TableCard(QStringLiteral("Live Baggage Telemetry & ULD Assignment"));
//   card->addHeadingWidget(countLabel);
//   card->table()->setModel(model);
//   card->growWithin(page);    // on a ScrollingPage

#include "widgets/card.h"

#include <QPointer>
#include <QString>

class QHBoxLayout;
class QLabel;

namespace qel {

class DataTable;
class ScrollingPage;
class WrapRow;

class TableCard : public Card {
    Q_OBJECT

public:
    // The table is never capped shorter than this by growWithin, however small the window.
    static constexpr int kMinimumTableHeight = 240;

    explicit TableCard(const QString& title, QWidget* parent = nullptr);

    QLabel* titleLabel() const { return _title; }
    QWidget* heading() const { return _heading; }
    DataTable* table() const { return _table; }

    // Puts `widget` at the trailing end of the heading row, after any added before.
    void addHeadingWidget(QWidget* widget);

    // The table grows with its rows up to what `page` shows at once under the heading row
    // (never less than kMinimumTableHeight), and scrolls its rows beyond that: its heading row
    // stays in sight, and a long list costs only its visible rows.
    void growWithin(ScrollingPage* page);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateTableHeight();

    QLabel* _title;
    QWidget* _heading;
    QWidget* _headingEnd;
    QHBoxLayout* _headingEndLayout;
    DataTable* _table;
    QPointer<ScrollingPage> _page;
};

} // namespace qel
