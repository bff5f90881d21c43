/*
 * Lays out a heading row over a table and keeps the table's height limit in step with the page
 * around it. The constructor builds the title, a trailing strip that ends with the export button,
 * and the table below. Once growWithin() has named a page, the card listens to that page's
 * viewport, and each resize there works out the limit again through updateTableHeight(), which
 * uses the page unchecked and so must run only after one is set.
 */
#include "widgets/table_card.h"

#include "widgets/buttons.h"
#include "widgets/data_table.h"
#include "widgets/reading_direction.h"
#include "widgets/scrolling_page.h"
#include "widgets/text.h"
#include "widgets/wrap_row.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace qel {

namespace {

// Below the last row, so the card's rounded corners are not covered by the square table.
constexpr int kBottomPadding = 8;

} // namespace

TableCard::TableCard(const QString& title, QWidget* parent) : Card(parent, 0) {
    contentLayout()->setContentsMargins(0, 0, 0, kBottomPadding);
    contentLayout()->setSpacing(0);

    _title = makeLabel(title, TextRole::Section);
    _title->setObjectName(QStringLiteral("tableCardTitle"));
    _title->setWordWrap(true);
    alignToReadingDirection(_title);
    _headingEnd = new QWidget;
    _headingEndLayout = new QHBoxLayout(_headingEnd);
    _headingEndLayout->setContentsMargins(0, 0, 0, 0);
    _headingEndLayout->setSpacing(8);
    _headingEnd->hide();
    auto* row = new WrapRow(_title, _headingEnd, 16);
    _heading = new QWidget(this);
    auto* headingLayout = new QVBoxLayout(_heading);
    headingLayout->setContentsMargins(20, 16, 20, 16);
    headingLayout->addWidget(row);
    contentLayout()->addWidget(_heading);

    _table = new DataTable(this);
    _table->setAccessibleName(title); // a screen reader names the table by its card
    auto* exportButton = makeIconButton(QStringLiteral("download"), QStringLiteral("Export as CSV"), {}, this, 20);
    exportButton->setObjectName(QStringLiteral("exportCsvButton"));
    connect(exportButton, &QToolButton::clicked, this, [this] { _table->exportCsv(_table->suggestedExportName()); });
    _headingEndLayout->addWidget(exportButton, 0, Qt::AlignVCenter);
    _headingEnd->show();
    contentLayout()->addWidget(_table);
}

// With one added widget and the button the count is 2, so the next widget goes in at index 1,
// between them.
void TableCard::addHeadingWidget(QWidget* widget) {
    // Before the export button, which stays at the trailing end.
    _headingEndLayout->insertWidget(qMax(0, _headingEndLayout->count() - 1), widget, 0, Qt::AlignVCenter);
    _headingEnd->show();
}

void TableCard::growWithin(ScrollingPage* page) {
    // The pointer is null on the first call and after the earlier page is destroyed, so the filter
    // comes off only a page that still exists.
    if (_page)
        _page->viewport()->removeEventFilter(this);
    _page = page;
    _page->viewport()->installEventFilter(this);
    updateTableHeight();
}

bool TableCard::eventFilter(QObject* watched, QEvent* event) {
    if (_page && watched == _page->viewport() && event->type() == QEvent::Resize)
        updateTableHeight();
    return Card::eventFilter(watched, event);
}

void TableCard::updateTableHeight() {
    // With 700 visible and a heading of 60 the limit is 700 - 60 - 8 = 632; with 250 visible it
    // would be 182, so the minimum of 240 applies.
    const int visible = _page->visibleHeight() - _heading->sizeHint().height() - kBottomPadding;
    _table->setGrowToContents(true, qMax(kMinimumTableHeight, visible));
}

} // namespace qel
