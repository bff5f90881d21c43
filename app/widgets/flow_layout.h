#pragma once

// A layout that places its items in reading order and wraps onto new lines, for rows of
// cards and chips. Follows the parent's layout direction.

#include <QLayout>
#include <QList>

namespace qel {

class FlowLayout : public QLayout {
public:
    explicit FlowLayout(QWidget* parent = nullptr, int horizontalSpacing = 16, int verticalSpacing = 16);
    ~FlowLayout() override;

    FlowLayout(const FlowLayout&) = delete;
    FlowLayout& operator=(const FlowLayout&) = delete;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;

    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

    int horizontalSpacing() const { return _hSpacing; }
    int verticalSpacing() const { return _vSpacing; }

private:
    int doLayout(const QRect& rect, bool testOnly) const;

    QList<QLayoutItem*> _items;
    int _hSpacing;
    int _vSpacing;
};

// Width of each card in a row of cards that shares `available` pixels: `wideColumns` cards per
// line when `available` is greater than `breakpoint`, otherwise `narrowColumns`, with `gap`
// between them. (1248, 900, 4, 2) gives 300; (900, 900, 4, 2) gives 442; (830, 800, 3, 1)
// gives 266; (800, 800, 3, 1) gives 800.
int cardWidth(int available, int breakpoint, int wideColumns, int narrowColumns, int gap = 16);

} // namespace qel
