/*
 * Turns a BadgeSpec into a size and a picture. badgeSize and paintBadge share one font helper and
 * one set of spacing constants, so a box of the measured size has just the room the painter uses.
 * The Badge widget keeps a spec and hands it to these two functions for its size hints and its
 * painting. Its setters end in changed(), which brings layout, tool tip and picture up to date.
 */
#include "widgets/badge.h"

#include "theme/app_theme.h"
#include "widgets/material_icon.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace qel {

namespace {

constexpr int kHorizontalPadding = 8;
constexpr int kVerticalPadding = 3;
constexpr int kDotSize = 6;
constexpr int kGap = 5;
constexpr qreal kRadius = 6;

QFont badgeFont(const BadgeSpec& spec, const QFont& baseFont) {
    QFont font = baseFont;
    font.setPixelSize(spec.pixelSize);
    font.setBold(spec.bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.3);
    return font;
}

// Must add up to what paintBadge takes off for dot and icon, or the text is cut at its natural
// size. With both at pixel size 11 it is (6 + 5) + (13 + 5) = 29.
int leadingWidth(const BadgeSpec& spec) {
    int width = 0;
    if (spec.dot)
        width += kDotSize + kGap;
    if (!spec.icon.isEmpty())
        width += spec.pixelSize + 2 + kGap;
    return width;
}

} // namespace

QSize badgeSize(const BadgeSpec& spec, const QFont& baseFont) {
    const QFontMetrics metrics(badgeFont(spec, baseFont));
    const int width = 2 * kHorizontalPadding + leadingWidth(spec) + metrics.horizontalAdvance(spec.text);
    // At pixel size 11 the height is at least 6 + 13 = 19, so the icon fits even where the font is
    // lower.
    const int height = 2 * kVerticalPadding + qMax(metrics.height(), spec.pixelSize + 2);
    return {width, height};
}

void paintBadge(QPainter& painter, const QRect& rect, const BadgeSpec& spec, const QFont& baseFont,
                Qt::LayoutDirection direction) {
    // A default-constructed colour is invalid and falls back to slate.
    const QColor color = spec.color.isValid() ? spec.color : QColor::fromRgba(AppTheme::kSlate);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);

    QColor fill = Qt::transparent;
    QColor border = Qt::transparent;
    QColor textColor = color;
    switch (spec.style) {
    case BadgeStyle::Tinted:
        fill = AppTheme::withOpacity(color, AppTheme::kTintOpacity);
        break;
    case BadgeStyle::TintedOutlined:
        fill = AppTheme::withOpacity(color, AppTheme::kTintOpacity);
        border = AppTheme::withOpacity(color, AppTheme::kTintBorderOpacity);
        break;
    case BadgeStyle::Filled:
        fill = color;
        textColor = Qt::white;
        break;
    case BadgeStyle::Outlined:
        border = color;
        break;
    }
    // A 1px pen is centred on its path, so the half pixel inset puts the border on whole pixels
    // inside `rect`.
    const QRectF box = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(border.alpha() > 0 ? QPen(border, 1) : Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(box, kRadius, kRadius);

    const bool rtl = direction == Qt::RightToLeft;
    QRect content = rect.adjusted(kHorizontalPadding, 0, -kHorizontalPadding, 0);
    // Cuts a slot from the leading edge and shrinks `content` by slot and gap, so the call order
    // is the drawing order. In a rect 60 wide at x = 0, left to right, the dot takes 8 to 13 and
    // content then starts at 19. Right to left it takes 46 to 51, as QRect::right() is the last
    // pixel inside, hence the + 1.
    auto takeLeading = [&](int width) {
        QRect taken = rtl ? QRect(content.right() - width + 1, content.top(), width, content.height())
                          : QRect(content.left(), content.top(), width, content.height());
        if (rtl)
            content.setRight(content.right() - width - kGap);
        else
            content.setLeft(content.left() + width + kGap);
        return taken;
    };
    if (spec.dot) {
        const QRect slot = takeLeading(kDotSize);
        painter.setPen(Qt::NoPen);
        painter.setBrush(textColor);
        // QRect::center() is a whole pixel; the added half aims at that pixel's middle.
        painter.drawEllipse(QRectF(slot.center().x() - kDotSize / 2.0 + 0.5,
                                   slot.center().y() - kDotSize / 2.0 + 0.5, kDotSize, kDotSize));
    }
    if (!spec.icon.isEmpty()) {
        const QRect slot = takeLeading(spec.pixelSize + 2);
        paintMaterialIcon(painter, slot, spec.icon, spec.pixelSize + 2, textColor);
    }
    // Text is drawn with the pen, which the dot has switched off.
    painter.setPen(textColor);
    const QFont font = badgeFont(spec, baseFont);
    painter.setFont(font);
    // Given less than its size, the badge cuts its text rather than spill out of its box.
    const QString text = QFontMetrics(font).elidedText(spec.text, Qt::ElideRight, content.width() + 1);
    painter.drawText(content, Qt::AlignCenter | Qt::TextSingleLine, text);
    painter.restore();
}

// Badges are as wide as their text, but may be squeezed (a status or role word from the
// backend can be of any length): the text is then cut with an ellipsis and shown whole in
// the tool tip.
Badge::Badge(const QString& text, const QColor& color, BadgeStyle style, QWidget* parent) : QWidget(parent) {
    _spec.text = text;
    _spec.color = color;
    _spec.style = style;
    // Maximum lets a layout shrink the badge below its size hint, down to minimumSizeHint, but not
    // stretch it.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    updateToolTip();
}

Badge::Badge(const BadgeSpec& spec, QWidget* parent) : QWidget(parent), _spec(spec) {
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    updateToolTip();
}

void Badge::setSpec(const BadgeSpec& spec) {
    _spec = spec;
    changed();
}

void Badge::setText(const QString& text) {
    // Screens set their badges on every refresh: an unchanged badge costs no relayout.
    if (text == _spec.text)
        return;
    _spec.text = text;
    changed();
}

void Badge::setColor(const QColor& color) {
    if (color == _spec.color)
        return;
    _spec.color = color;
    changed();
}

void Badge::setBadgeStyle(BadgeStyle style) {
    _spec.style = style;
    changed();
}

void Badge::setDot(bool dot) {
    _spec.dot = dot;
    changed();
}

QSize Badge::sizeHint() const {
    return badgeSize(_spec, font());
}

QSize Badge::minimumSizeHint() const {
    // Room for the first few letters and the ellipsis; a shorter text needs no less than itself.
    BadgeSpec shortest = _spec;
    // The copy keeps dot and icon, so only the text gives way: "Departed" counts as "Dep…". For
    // "OK" the result "OK…" is wider than the text itself, and the qMin below picks the natural
    // width.
    shortest.text = _spec.text.left(kMinimumLetters) + QStringLiteral("\u2026");
    const QSize natural = sizeHint();
    return {qMin(natural.width(), badgeSize(shortest, font()).width()), natural.height()};
}

bool Badge::isElided() const {
    return width() < sizeHint().width();
}

// Spare width stays empty at the trailing edge and spare height is split. A badge 60 wide in a
// widget of 100 starts at x = 0, or at 40 right to left.
void Badge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QSize natural = sizeHint();
    const QSize size(qMin(natural.width(), width()), natural.height());
    const int x = layoutDirection() == Qt::RightToLeft ? width() - size.width() : 0;
    paintBadge(painter, QRect(QPoint(x, (height() - size.height()) / 2), size), _spec, font(),
               layoutDirection());
}

void Badge::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateToolTip();
}

// updateGeometry only asks for a new layout, which may leave the width as it is and so bring no
// resizeEvent; the tool tip is therefore also checked here.
void Badge::changed() {
    updateGeometry();
    updateToolTip();
    update();
}

// Depends on both text and width, so it runs after a change of either. It clears the tip once the
// text fits, and replaces a tip set from elsewhere.
void Badge::updateToolTip() {
    const QString tip = isElided() ? _spec.text : QString();
    if (tip != toolTip())
        setToolTip(tip);
}

} // namespace qel
