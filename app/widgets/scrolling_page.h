#pragma once

// A screen's scrolling page: its sections in one column, 24 px in from the edges and 20 px
// apart, at the width the screen gets. The page scrolls vertically when the sections are
// taller than the screen and never sideways, so nothing on it may ask for more width than the
// window leaves (tables scroll sideways themselves). The space under the last section stays
// empty.
//
//   auto* page = ScrollingPage::fill(this);          // in the screen's constructor
//   page->setObjectName(QStringLiteral("brsScroll"));
//   page->addSection(header);
//   page->addSection(counterRow);

#include <QScrollArea>

class QLayout;
class QVBoxLayout;

namespace qel {

class ScrollingPage : public QScrollArea {
    Q_OBJECT

public:
    static constexpr int kMargin = 24;
    static constexpr int kSpacing = 20;

    explicit ScrollingPage(QWidget* parent = nullptr);

    // A page that fills `screen`, which has no layout of its own yet.
    static ScrollingPage* fill(QWidget* screen);

    // The widget that scrolls: the parent for sections built before they are added.
    QWidget* content() const { return widget(); }

    // Appends a section (or a layout of them) under the ones added before.
    void addSection(QWidget* section);
    void addSection(QLayout* section);

    // The height of what the page shows at once inside its margins: a section no taller
    // than this can be seen whole.
    int visibleHeight() const;

private:
    QVBoxLayout* _column;
};

} // namespace qel
