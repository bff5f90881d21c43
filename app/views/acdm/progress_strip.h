#pragma once

// A thin rounded progress bar: a track with a fill of `fraction` (0 to 1) of its width from
// the leading edge.

#include <QColor>
#include <QWidget>

namespace qel {

class ProgressStrip : public QWidget {
    Q_OBJECT

public:
    ProgressStrip(int height, const QColor& track, QWidget* parent = nullptr);

    // Clamped to 0..1.
    void setFraction(double fraction);
    void setColor(const QColor& color);
    double fraction() const { return _fraction; }
    QColor color() const { return _color; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor _track;
    QColor _color;
    double _fraction = 0;
};

} // namespace qel
