/*
 * Paints the table cells described by a CellContent, measures them, and turns clicks on painted
 * buttons into a signal and a model callback. The buttons are not widgets: actionRects() works out
 * their rectangles anew each time, and painting, hit testing and tool tips all use it, so they
 * agree on where a button is. A press is remembered as a cell and an action id, and the release
 * acts only when it matches both. Measured fonts and body sizes are cached for one base font at a
 * time, and the const paint and size methods fill these caches.
 */
#include "widgets/table_delegate.h"

#include "widgets/material_icon.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace qel {

namespace {

constexpr int kButtonHeight = 30;
constexpr int kIconButtonSize = 32;
constexpr int kButtonGap = 6;
constexpr int kButtonIconSize = 16;
constexpr int kSubtitlePixelSize = 12;
constexpr int kLineGap = 2;

// At this many entries the cache is emptied whole before the next insert, which bounds its memory
// without tracking the age of entries.
constexpr int kBodyWidthCacheLimit = 20'000;
// Advances are rounded, and eliding compares exact widths: a little slack keeps fitted texts whole.
constexpr int kTextSlack = 4;

// A monospace font takes nothing from `base`; otherwise only the base's pixel size and weight are
// replaced.
QFont makeCellFont(const QFont& base, bool bold, bool monospace) {
    QFont font = monospace ? AppTheme::monospaceFont(TableDelegate::kCellTextPixelSize) : base;
    font.setPixelSize(TableDelegate::kCellTextPixelSize);
    font.setBold(bold);
    return font;
}

// Has to stay the same font as cellFont(base, true, false), with which sizeHint() measures the
// buttons; otherwise columns would be sized for other widths than actionRects() lays out.
QFont buttonFont(const QFont& base) {
    return makeCellFont(base, true, false);
}

QFont subtitleFont(const QFont& base) {
    QFont font = base;
    font.setPixelSize(kSubtitlePixelSize);
    font.setBold(false);
    return font;
}

// Width of a cell's second line; only a few tables have one, so it is not cached.
int subtitleWidth(const CellContent& content, const QFont& base) {
    // Without a subtitle the width is a plain 0, not the slack, so it can never win the qMax()
    // against the first line.
    if (content.subtitle.isEmpty())
        return 0;
    return QFontMetrics(subtitleFont(base)).horizontalAdvance(content.subtitle) + kTextSlack;
}

// The gap is included, so a cell without an avatar adds 0 and the width sums need no case of their
// own.
int avatarWidth(const CellContent& content) {
    return content.avatar.isEmpty() ? 0 : TableDelegate::kAvatarSize + TableDelegate::kAvatarGap;
}

// A letter on a tinted circle, in the colour.
void paintAvatar(QPainter& painter, const QRect& rect, const QString& letter, const QColor& color,
                 const QFont& base) {
    // The caller goes on painting the same cell, so the pen, brush and font set here must not
    // outlast this pair.
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppTheme::withOpacity(color, 0.15));
    painter.drawEllipse(rect);
    QFont font = base;
    font.setPixelSize(14);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, letter);
    painter.restore();
}

BadgeSpec badgeFor(const CellContent& content) {
    BadgeSpec spec;
    spec.text = content.text;
    spec.color = content.color;
    spec.style = content.badgeStyle;
    return spec;
}

// The 16 or 24 is twice the side inset of 8 or 12 that paint() takes off the label, and the 6 is
// its gap beside the icon; change them together. An outlined button with an icon and a text of 50
// is 50 + 24 + 16 + 6 = 96 wide.
QSize buttonSize(const CellAction& action, const QFontMetrics& metrics) {
    if (action.style == ActionStyle::Icon)
        return {kIconButtonSize, kIconButtonSize};
    int width = metrics.horizontalAdvance(action.text) + (action.style == ActionStyle::Text ? 16 : 24);
    if (!action.icon.isEmpty())
        width += kButtonIconSize + 6;
    return {width, kButtonHeight};
}

// A persistent index follows its cell when rows are inserted or removed between press and release,
// and turns invalid when its row goes away or the model is reset. The press is then forgotten
// rather than passed to whichever row took its place.
bool isPressed(const QPersistentModelIndex& pressedIndex, const QString& pressedAction,
               const QModelIndex& index, const QString& actionId) {
    return pressedIndex.isValid() && pressedIndex == index && pressedAction == actionId;
}

// The cell's contents rect after padding; horizontal placement follows `alignment`, read for
// `direction`.
QRect placeHorizontally(const QRect& area, int width, Qt::Alignment alignment,
                        Qt::LayoutDirection direction) {
    const Qt::Alignment visual = QStyle::visualAlignment(direction, alignment);
    // QRect::right() is the last pixel inside, hence the + 1 for the right edge: an area at 100
    // that is 200 wide ends at 299, and a strip of 60 starts at 299 + 1 - 60 = 240.
    int x = area.left();
    if (visual & Qt::AlignHCenter)
        x = area.left() + (area.width() - width) / 2;
    else if (visual & Qt::AlignRight)
        x = area.right() + 1 - width;
    return {x, area.top(), width, area.height()};
}

} // namespace

// Gives one rectangle for each action in the order of content.actions, so callers use one index
// for both lists. The buttons keep their full width even when the column is narrower than the
// strip.
QList<QRect> TableDelegate::actionRects(const QRect& cellRect, const CellContent& content,
                                        const QFont& baseFont, Qt::LayoutDirection direction) {
    QList<QRect> rects;
    const QFontMetrics metrics(buttonFont(baseFont));
    QList<QSize> sizes;
    int total = 0;
    for (const CellAction& action : content.actions) {
        sizes.append(buttonSize(action, metrics));
        total += sizes.last().width();
    }
    // Gaps lie only between buttons: widths of 80 and 60 make a strip of 80 + 60 + 6 = 146. The
    // qMax() keeps an empty list at 0 instead of -6.
    total += kButtonGap * qMax(0, static_cast<int>(sizes.size()) - 1);
    const QRect area = cellRect.adjusted(kCellPadding, 0, -kCellPadding, 0);
    const QRect strip = placeHorizontally(area, total, content.alignment, direction);
    const bool rtl = direction == Qt::RightToLeft;
    int offset = 0;
    for (const QSize& size : sizes) {
        // The offset counts from the leading edge, so in a right-to-left layout the first action
        // is the rightmost. In the strip of 146 the second button starts 86 from the left edge, or
        // ends 86 before the right one.
        const int x = rtl ? strip.right() + 1 - offset - size.width() : strip.left() + offset;
        rects.append(
            QRect(x, cellRect.top() + (cellRect.height() - size.height()) / 2, size.width(), size.height()));
        offset += size.width() + kButtonGap;
    }
    return rects;
}

// The rectangle is in viewport coordinates, as visualRect() gives them. An id that the cell does
// not have gives a null rectangle.
QRect TableDelegate::actionRect(const QAbstractItemView* view, const QModelIndex& index,
                                const QString& actionId) {
    const CellContent content = index.data(TableModel::CellRole).value<CellContent>();
    const QList<QRect> rects =
        actionRects(view->visualRect(index), content, view->font(), view->layoutDirection());
    for (int i = 0; i < content.actions.size(); ++i) {
        if (content.actions[i].id == actionId)
            return rects[i];
    }
    return {};
}

// Paints the divider first, then the focus marks, then the contents. A cell with actions shows
// only its buttons: text, icon, avatar and badge are left out, and sizeHint() and isCut() keep to
// the same rule.
void TableDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const {
    const QVariant data = index.data(TableModel::CellRole);
    // Cells of a model that supplies no CellContent go to the standard delegate, here and in
    // sizeHint().
    if (!data.canConvert<CellContent>()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const CellContent content = data.value<CellContent>();
    const Qt::LayoutDirection direction = option.direction;
    const bool rtl = direction == Qt::RightToLeft;
    // Both exits below call restore(). Another early return has to do so too, or this cell's pen,
    // font and clip would carry over into the next one.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    painter->setPen(QPen(QColor::fromRgba(AppTheme::kDivider), 1));
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());

    // The current row of a table that has the keyboard focus: tinted, between two lines of the
    // primary colour (well over 3:1 against the white rows), the table's focus ring.
    if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
        view && view->hasFocus() && view->currentIndex().row() == index.row()) {
        // Only the row is compared, not the column, so each cell of the current row paints its own
        // stretch and the lines join across the table.
        const QColor primary = QColor::fromRgba(AppTheme::kPrimary);
        painter->fillRect(option.rect, AppTheme::withOpacity(primary, 0.08));
        painter->fillRect(QRect(option.rect.left(), option.rect.top(), option.rect.width(), 2), primary);
        painter->fillRect(QRect(option.rect.left(), option.rect.bottom() - 1, option.rect.width(), 2), primary);
    }

    if (!content.actions.isEmpty()) {
        const QFont font = buttonFont(option.font);
        const QList<QRect> rects = actionRects(option.rect, content, option.font, direction);
        for (int i = 0; i < content.actions.size(); ++i) {
            const CellAction& action = content.actions[i];
            const QRect& r = rects[i];
            const bool pressed = isPressed(_pressedIndex, _pressedAction, index, action.id);
            const QColor color = action.color.isValid() ? action.color : QColor::fromRgba(AppTheme::kPrimary);
            QColor fill = Qt::transparent;
            QColor foreground = color;
            if (action.style == ActionStyle::Filled) {
                fill = pressed ? color.darker(120) : color;
                foreground = Qt::white;
            } else if (pressed) {
                fill = AppTheme::withOpacity(color, 0.16);
            }
            painter->setPen(action.style == ActionStyle::Outlined ? QPen(color, 1) : Qt::NoPen);
            painter->setBrush(fill);
            // A pen 1 wide is centred on the path, so moving the path in by half a pixel keeps the
            // outline sharp and inside the rectangle used for hit testing.
            if (action.style == ActionStyle::Icon)
                painter->drawEllipse(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5));
            else
                painter->drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
            if (action.style == ActionStyle::Icon) {
                paintMaterialIcon(*painter, r, action.icon, 20, foreground);
                continue;
            }
            // Takes off again what buttonSize() added. For the outlined button of 96 the insets
            // leave 72, and the icon with its gap leaves 50, just the measured text.
            QRect label = r.adjusted(action.style == ActionStyle::Text ? 8 : 12, 0,
                                     action.style == ActionStyle::Text ? -8 : -12, 0);
            if (!action.icon.isEmpty()) {
                const QRect iconRect =
                    rtl ? QRect(label.right() + 1 - kButtonIconSize, label.top(), kButtonIconSize,
                                label.height())
                        : QRect(label.left(), label.top(), kButtonIconSize, label.height());
                paintMaterialIcon(*painter, iconRect, action.icon, kButtonIconSize, foreground);
                if (rtl)
                    label.setRight(label.right() - kButtonIconSize - 6);
                else
                    label.setLeft(label.left() + kButtonIconSize + 6);
            }
            painter->setFont(font);
            painter->setPen(foreground);
            painter->drawText(label, Qt::AlignCenter | Qt::TextSingleLine, action.text);
        }
        painter->restore();
        return;
    }

    QRect area = option.rect.adjusted(kCellPadding, 0, -kCellPadding, 0);
    const CellFont& cell = cellFont(option.font, content.bold, content.monospace);
    const BadgeSpec badge = badgeFor(content);
    // For a badge this is its full extent; for plain text only the width means anything, and the
    // height is 0.
    const QSize body = bodySize(content, option.font);
    const QSize badgeExtent = content.badge ? body : QSize();
    const int iconWidth = content.icon.isEmpty() ? 0 : kIconSize + kIconGap;
    const int leadWidth = avatarWidth(content) + iconWidth;
    const int bodyWidth = qMax(body.width(), subtitleWidth(content, option.font));
    // Avatar, icon and body are aligned as one block, never wider than the cell. If the lead takes
    // 24 and the body 120 in an area of 100, the block is 100 wide and the body gets the remaining
    // 76, where text is cut with an ellipsis.
    const QRect block =
        placeHorizontally(area, qMin(area.width(), leadWidth + bodyWidth), content.alignment, direction);
    area = block;

    // Each part takes its width off the leading side of `area` once it is painted, so the order of
    // these steps is the order on screen. The widths taken must add up to leadWidth, or the body
    // would not fit the block.
    if (!content.avatar.isEmpty()) {
        const int top = area.top() + (area.height() - kAvatarSize) / 2;
        const QRect circle = rtl ? QRect(area.right() + 1 - kAvatarSize, top, kAvatarSize, kAvatarSize)
                                 : QRect(area.left(), top, kAvatarSize, kAvatarSize);
        const QColor color =
            content.iconColor.isValid() ? content.iconColor : QColor::fromRgba(AppTheme::kPrimary);
        paintAvatar(*painter, circle, content.avatar, color, option.font);
        if (rtl)
            area.setRight(area.right() - kAvatarSize - kAvatarGap);
        else
            area.setLeft(area.left() + kAvatarSize + kAvatarGap);
    }

    if (!content.icon.isEmpty()) {
        const QRect iconRect = rtl ? QRect(area.right() + 1 - kIconSize, area.top(), kIconSize, area.height())
                                   : QRect(area.left(), area.top(), kIconSize, area.height());
        // The avatar and the icon share iconColor and differ only in the colour used when it is
        // not set.
        const QColor iconColor =
            content.iconColor.isValid() ? content.iconColor : QColor::fromRgba(AppTheme::kSlate);
        paintMaterialIcon(*painter, iconRect, content.icon, kIconSize, iconColor);
        if (rtl)
            area.setRight(area.right() - iconWidth);
        else
            area.setLeft(area.left() + iconWidth);
    }

    if (content.badge) {
        const int width = qMin(area.width(), badgeExtent.width());
        const int x = rtl ? area.right() + 1 - width : area.left();
        // The badge may have been given less width than it asked for; the clip keeps its painting
        // inside the cell in that case too.
        painter->setClipRect(option.rect);
        paintBadge(
            *painter,
            QRect(x, area.top() + (area.height() - badgeExtent.height()) / 2, width, badgeExtent.height()),
            badge, option.font, direction);
    } else {
        // content.alignment has already placed the block, so inside it both lines start at the
        // leading edge; a short subtitle then begins under the start of the text.
        const int flags =
            static_cast<int>(QStyle::visualAlignment(direction, Qt::AlignLeft | Qt::AlignVCenter)) |
            Qt::TextSingleLine;
        QRect textArea = area;
        if (!content.subtitle.isEmpty()) {
            // Two lines centred together: the text, and the subtitle under it.
            const QFont small = subtitleFont(option.font);
            const QFontMetrics smallMetrics(small);
            // With line heights of 18 and 15 the total is 18 + 2 + 15 = 35. In a cell 50 high the
            // text starts at 7 and ends at 24, and the subtitle starts at 24 + 1 + 2 = 27.
            const int total = cell.metrics.height() + kLineGap + smallMetrics.height();
            const int top = area.top() + (area.height() - total) / 2;
            textArea = QRect(area.left(), top, area.width(), cell.metrics.height());
            const QRect subtitleArea(area.left(), textArea.bottom() + 1 + kLineGap, area.width(),
                                     smallMetrics.height());
            painter->setFont(small);
            painter->setPen(QColor::fromRgba(AppTheme::kLabel));
            painter->drawText(subtitleArea, flags,
                              smallMetrics.elidedText(content.subtitle, Qt::ElideRight, area.width()));
        }
        painter->setFont(cell.font);
        painter->setPen(content.color.isValid() ? content.color : QColor::fromRgba(AppTheme::kText));
        const QString text = cell.metrics.elidedText(content.text, Qt::ElideRight, textArea.width());
        painter->drawText(textArea, flags, text);
    }
    painter->restore();
}

// The width is what the whole contents need uncut, so its sums have to follow those in paint().
// The height is the same for each cell that has a CellContent, with or without a subtitle.
QSize TableDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QVariant data = index.data(TableModel::CellRole);
    if (!data.canConvert<CellContent>())
        return QStyledItemDelegate::sizeHint(option, index);
    const CellContent content = data.value<CellContent>();
    int width = 2 * kCellPadding;
    if (!content.actions.isEmpty()) {
        // The cached equal of buttonFont(), so that measuring a long column does not build font
        // metrics for each cell.
        const QFontMetrics& metrics = cellFont(option.font, true, false).metrics;
        for (int i = 0; i < content.actions.size(); ++i)
            width += buttonSize(content.actions[i], metrics).width() + (i > 0 ? kButtonGap : 0);
    } else {
        if (!content.icon.isEmpty())
            width += kIconSize + kIconGap;
        width += avatarWidth(content);
        width += qMax(bodySize(content, option.font).width(), subtitleWidth(content, option.font));
    }
    return {width, kRowHeight};
}

// The result refers to a slot in _fonts, which a call with a different base font empties. Hold it
// only while the base stays the same, as paint() does.
const TableDelegate::CellFont& TableDelegate::cellFont(const QFont& base, bool bold, bool monospace) const {
    // Body sizes were measured in the old base font, so they go together with the fonts. Calls
    // that alternate between two base fonts would measure everything anew each time.
    if (!_measuredFont || !(*_measuredFont == base)) {
        _measuredFont = base;
        _fonts.fill(std::nullopt);
        _bodySizes.clear();
    }
    // The slots are 0 for plain, 1 for bold, 2 for monospace and 3 for both, and each is filled
    // when first asked for.
    std::optional<CellFont>& slot = _fonts[(bold ? 1 : 0) | (monospace ? 2 : 0)];
    if (!slot) {
        const QFont font = makeCellFont(base, bold, monospace);
        slot.emplace(CellFont{font, QFontMetrics(font)});
    }
    return *slot;
}

QSize TableDelegate::bodySize(const CellContent& content, const QFont& base) const {
    // Needed before the lookup even for a badge, which does not use this font: the call is what
    // empties _bodySizes when the base font has changed.
    const CellFont& font = cellFont(base, content.bold, content.monospace);
    // The first character tells the kinds of body apart: badge style, or bold/monospace text.
    const int kind = content.badge ? 0x100 | static_cast<int>(content.badgeStyle)
                                   : (content.bold ? 1 : 0) | (content.monospace ? 2 : 0);
    // A bold "OK" is stored under the character 1 followed by OK, and a badge "OK" under a
    // character from 0x100 up, so equal words of different kinds never share a size. The colour is
    // not part of the key, so a badge's size must not depend on it.
    QString key;
    key.reserve(content.text.size() + 1);
    key.append(QChar(kind)).append(content.text);
    const auto found = _bodySizes.constFind(key);
    if (found != _bodySizes.cend())
        return *found;
    const QSize size = content.badge ? badgeSize(badgeFor(content), base)
                                     : QSize(font.metrics.horizontalAdvance(content.text) + kTextSlack, 0);
    if (_bodySizes.size() >= kBodyWidthCacheLimit)
        _bodySizes.clear();
    _bodySizes.insert(key, size);
    return size;
}

// The press stores which button was hit, and the release compares and clears it, so moving off the
// button before letting go cancels the click. Returning true tells the view that the event has
// been used; a click beside the buttons returns false and is left to the view.
bool TableDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                const QModelIndex& index) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseButtonDblClick)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    const CellContent content = index.data(TableModel::CellRole).value<CellContent>();
    if (content.actions.isEmpty())
        return false;
    const QList<QRect> rects = actionRects(option.rect, content, option.font, option.direction);
    int hit = -1;
    for (int i = 0; i < rects.size(); ++i) {
        if (rects[i].contains(mouse->position().toPoint()))
            hit = i;
    }

    // When the option carries no view, nothing is repainted here and the button rectangle is
    // passed on without being mapped to the screen.
    auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    if (type == QEvent::MouseButtonPress) {
        // A press beside the buttons stores an invalid index, which also drops a press whose
        // release never arrived here.
        _pressedIndex = hit >= 0 ? QPersistentModelIndex(index) : QPersistentModelIndex();
        _pressedAction = hit >= 0 ? content.actions[hit].id : QString();
        if (view)
            view->viewport()->update(option.rect);
        return hit >= 0;
    }
    // The second press of a double click arrives as this event. It is used up but not stored, so
    // the release after it matches nothing: press, release, double click, release triggers the
    // action once.
    if (type == QEvent::MouseButtonDblClick)
        return hit >= 0;

    // Read before the stored press is cleared below. `hit` is tested first because it is -1 when
    // the release is beside the buttons and must not index the actions.
    const bool clicked = hit >= 0 && isPressed(_pressedIndex, _pressedAction, index, content.actions[hit].id);
    // Cleared on a miss as well, and before any callback runs, so that the button is no longer
    // painted as pressed and a later release cannot match this press.
    _pressedIndex = QPersistentModelIndex();
    _pressedAction.clear();
    if (view)
        view->viewport()->update(option.rect);
    if (!clicked)
        return hit >= 0;

    ActionEvent action;
    action.row = index.row();
    action.column = index.column();
    action.actionId = content.actions[hit].id;
    // Cell rectangles are relative to the viewport, not to the view, whose headers and frame would
    // shift them; so the mapping starts from the viewport.
    action.globalButtonRect =
        view ? QRect(view->viewport()->mapToGlobal(rects[hit].topLeft()), rects[hit].size()) : rects[hit];
    // The signal goes out before the model's own callback. A model that is not a TableModel gets
    // no callback, and the signal is then the only notice.
    emit actionTriggered(action.row, action.actionId, action.globalButtonRect);
    // The callback may refresh the model (and this view); nothing here is touched afterwards.
    if (auto* tableModel = qobject_cast<TableModel*>(model))
        tableModel->triggerAction(action);
    return true;
}

// Compares the bare widths with the room paint() leaves for the body, without the slack: in a room
// of 100 a text of 100 is whole and one of 101 is cut. Cells with actions or without text never
// count as cut.
bool TableDelegate::isCut(const QRect& cellRect, const CellContent& content, const QFont& base) const {
    if (!content.actions.isEmpty() || content.text.isEmpty())
        return false;
    int available = cellRect.width() - 2 * kCellPadding - avatarWidth(content);
    if (!content.icon.isEmpty())
        available -= kIconSize + kIconGap;
    const CellFont& font = cellFont(base, content.bold, content.monospace);
    const int needed =
        content.badge ? bodySize(content, base).width() : font.metrics.horizontalAdvance(content.text);
    // The slack inside subtitleWidth() is taken off again, so that both lines are judged by their
    // bare widths.
    const int subtitle = content.subtitle.isEmpty() ? 0 : subtitleWidth(content, base) - kTextSlack;
    return qMax(needed, subtitle) > available;
}

namespace {

// The whole text of a cut cell, with its second line under it.
QString cutCellText(const CellContent& content) {
    return content.subtitle.isEmpty() ? content.text : content.text + QLatin1Char('\n') + content.subtitle;
}

} // namespace

bool TableDelegate::isCellCut(const QAbstractItemView* view, const QModelIndex& index) const {
    const CellContent content = index.data(TableModel::CellRole).value<CellContent>();
    return isCut(view->visualRect(index), content, view->font());
}

// For a cell without actions this makes the same choice as helpEvent(), so change the two
// together: the content's own tip comes first, then the whole text if it is cut, and an empty
// string means no tip.
QString TableDelegate::cellToolTip(const QAbstractItemView* view, const QModelIndex& index) const {
    const CellContent content = index.data(TableModel::CellRole).value<CellContent>();
    if (!content.toolTip.isEmpty())
        return content.toolTip;
    return isCut(view->visualRect(index), content, view->font()) ? cutCellText(content) : QString();
}

// In a cell with actions only the button under the pointer can give a tip here; without one the
// event goes on to the standard delegate.
bool TableDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                              const QModelIndex& index) {
    if (event->type() == QEvent::ToolTip && index.isValid()) {
        const CellContent content = index.data(TableModel::CellRole).value<CellContent>();
        const QList<QRect> rects = actionRects(option.rect, content, option.font, option.direction);
        for (int i = 0; i < rects.size(); ++i) {
            if (rects[i].contains(event->pos()) && !content.actions[i].toolTip.isEmpty()) {
                QToolTip::showText(event->globalPos(), content.actions[i].toolTip, view, rects[i]);
                return true;
            }
        }
        // A cell without actions is settled here even when it has nothing to say: hideText()
        // removes a tip left from another cell, and returning true keeps the standard delegate
        // from adding its own.
        if (content.actions.isEmpty()) {
            const QString tip = !content.toolTip.isEmpty()                 ? content.toolTip
                                : isCut(option.rect, content, option.font) ? cutCellText(content)
                                                                           : QString();
            if (tip.isEmpty())
                QToolTip::hideText();
            else
                QToolTip::showText(event->globalPos(), tip, view, option.rect);
            return true;
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

} // namespace qel
