#pragma once

// A plain surface: a rounded rectangle with a fill and an optional 1px border, painted
// without the style sheet (boxes, chips and tab tracks whose colours are set by the code).

#include <QColor>
#include <QWidget>

namespace qel {

class RoundedPanel : public QWidget {
    Q_OBJECT

public:
    explicit RoundedPanel(const QColor& fill, const QColor& border = {}, qreal radius = 10,
                          QWidget* parent = nullptr);

    QColor fill() const { return _fill; }
    QColor border() const { return _border; }
    void setColors(const QColor& fill, const QColor& border);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor _fill;
    QColor _border;
    qreal _radius;
};

} // namespace qel
