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

// Filled is the font's own glyph. Outlined draws only the glyph's contour (a thin stroke, no
// fill): the embedded font has no separate outlined set, and navigation lists show the
// outlined form for entries that are not selected.
enum class IconStyle { Filled, Outlined };

// An icon that renders the glyph at whatever size it is asked for, in `color` (a muted
// colour when disabled).
QIcon materialIcon(const QString& name, const QColor& color, IconStyle style = IconStyle::Filled);

// The glyph rendered into a square pixmap of `pixelSize` logical pixels.
QPixmap materialPixmap(const QString& name, int pixelSize, const QColor& color, qreal devicePixelRatio = 1.0);

// Draws the glyph centred in `rect`, `pixelSize` high.
void paintMaterialIcon(QPainter& painter, const QRectF& rect, const QString& name, int pixelSize,
                       const QColor& color, IconStyle style = IconStyle::Filled);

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
