/*
 * Puts one column of sections inside a scroll area. Both addSection() overloads insert just before
 * the stretch that ends the column, so sections appear in the order of the calls.
 */
#include "widgets/scrolling_page.h"

#include <QVBoxLayout>

namespace qel {

ScrollingPage::ScrollingPage(QWidget* parent) : QScrollArea(parent) {
    setProperty("page", true);
    setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width. The horizontal bar is off, so a section with a
    // larger minimum width would be cut off with no bar to reach the rest.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    _column = new QVBoxLayout(content);
    _column->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    _column->setSpacing(kSpacing);
    _column->addStretch(1);
    setWidget(content);
}

ScrollingPage* ScrollingPage::fill(QWidget* screen) {
    auto* page = new ScrollingPage(screen);
    auto* layout = new QVBoxLayout(screen);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
    return page;
}

// Sections go in before the closing stretch, which keeps them at the top of a tall window.
void ScrollingPage::addSection(QWidget* section) {
    _column->insertWidget(_column->count() - 1, section);
}

void ScrollingPage::addSection(QLayout* section) {
    _column->insertLayout(_column->count() - 1, section);
}

int ScrollingPage::visibleHeight() const {
    // A viewport 800 px high gives 800 - 48 = 752.
    return viewport()->height() - 2 * kMargin;
}

} // namespace qel
