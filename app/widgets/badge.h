#pragma once

// Badges: a short text in a rounded box coloured after a status or kind. The same painter
// draws the Badge widget and the badges inside table cells.

#include <QColor>
#include <QFont>
#include <QMetaType>
#include <QSize>
#include <QString>
#include <QWidget>

class QPainter;

namespace qel {

enum class BadgeStyle {
    Tinted,         // text in the colour on a 12 % fill of it (status chips)
    TintedOutlined, // as Tinted, with a 30 % border of the colour
    Filled,         // white text on the solid colour
    Outlined        // text and border in the colour, no fill
};

struct BadgeSpec {
    QString text = {};
    QColor color = {};
    BadgeStyle style = BadgeStyle::Tinted;
    bool dot = false;   // a small leading dot in the colour ("SIM LIVE")
    QString icon = {};  // optional leading Material icon
    int pixelSize = 11; // text size
    bool bold = true;
};

// The size a badge needs, drawn with `baseFont`'s family.
QSize badgeSize(const BadgeSpec& spec, const QFont& baseFont);

// Paints the badge into `rect` (normally of badgeSize()); dot and icon go at the leading
// edge for `direction`.
void paintBadge(QPainter& painter, const QRect& rect, const BadgeSpec& spec, const QFont& baseFont,
                Qt::LayoutDirection direction = Qt::LeftToRight);

class Badge : public QWidget {
    Q_OBJECT

public:
    explicit Badge(const QString& text = {}, const QColor& color = {}, BadgeStyle style = BadgeStyle::Tinted,
                   QWidget* parent = nullptr);
    explicit Badge(const BadgeSpec& spec, QWidget* parent = nullptr);

    const BadgeSpec& spec() const { return _spec; }
    QString text() const { return _spec.text; }
    QColor color() const { return _spec.color; }

    void setSpec(const BadgeSpec& spec);
    void setText(const QString& text);
    void setColor(const QColor& color);
    void setBadgeStyle(BadgeStyle style);
    void setDot(bool dot);

    // The natural size; a layout may give the badge less, down to a few letters and an
    // ellipsis (minimumSizeHint), and the whole text is then its tool tip.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool isElided() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    static constexpr int kMinimumLetters = 3;

    void changed();
    void updateToolTip();

    BadgeSpec _spec;
};

} // namespace qel

Q_DECLARE_METATYPE(qel::BadgeSpec)
