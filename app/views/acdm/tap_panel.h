#pragma once

// A rounded surface that holds ordinary child widgets (labels, badges, bars) and acts as
// one button: a click anywhere on it, or Space with the keyboard focus on it, emits
// clicked(). A panel that is not tappable ignores both and draws no hover. The timeline
// steps, equipment selectors and service tiles of the turnaround screen are tap panels.

#include <QAbstractButton>
#include <QColor>

namespace qel {

class TapPanel : public QAbstractButton {
    Q_OBJECT

public:
    explicit TapPanel(QWidget* parent = nullptr);

    void setTappable(bool tappable);
    bool isTappable() const { return _tappable; }

    // Fill and 1px border (either may be transparent) with this corner radius.
    void setColors(const QColor& fill, const QColor& border);
    void setRadius(qreal radius);
    // Drawn over the fill while the pointer is on a tappable panel.
    void setHoverColor(const QColor& hover);

    QColor fill() const { return _fill; }
    QColor border() const { return _border; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    bool _tappable = true;
    QColor _fill = Qt::transparent;
    QColor _border = Qt::transparent;
    QColor _hover;
    qreal _radius = 10;
};

} // namespace qel
