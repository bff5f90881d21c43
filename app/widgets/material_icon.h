#pragma once

// Icons from the embedded Material Icons font, addressed by ligature name
// ("flight_takeoff", "luggage", "warning").

#include <QColor>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QString>

class QPainter;

namespace qel {

// An icon that renders the glyph at whatever size it is asked for, in `color` (a muted
// colour when disabled).
QIcon materialIcon(const QString& name, const QColor& color);

// The glyph rendered into a square pixmap of `pixelSize` logical pixels.
QPixmap materialPixmap(const QString& name, int pixelSize, const QColor& color, qreal devicePixelRatio = 1.0);

// Draws the glyph centred in `rect`, `pixelSize` high.
void paintMaterialIcon(QPainter& painter, const QRectF& rect, const QString& name, int pixelSize,
                       const QColor& color);

// A label that shows one glyph. The text is the ligature name, drawn with the icon font.
class IconLabel : public QLabel {
    Q_OBJECT

public:
    explicit IconLabel(const QString& name = {}, int pixelSize = 20, const QColor& color = {},
                       QWidget* parent = nullptr);

    QString iconName() const { return text(); }
    void setIconName(const QString& name);
    void setColor(const QColor& color);
    QColor color() const { return _color; }
    void setPixelSize(int pixelSize);

private:
    QColor _color;
};

} // namespace qel
