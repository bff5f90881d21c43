/*
 * Arranges metric cards in lines of equally wide cards, computing positions itself instead of
 * using a QLayout. Card width, cards per line and line heights all derive from a given width, and
 * heightForWidth() and placeCards() share them, so the height asked for matches the placement.
 */
#include "widgets/metric_row.h"

#include "widgets/flow_layout.h"

#include <QEvent>

namespace qel {

MetricCardRow::MetricCardRow(int breakpoint, int wideColumns, int narrowColumns, QWidget* parent, int gap)
    : QWidget(parent), _breakpoint(breakpoint), _wideColumns(wideColumns), _narrowColumns(narrowColumns),
      _gap(gap) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Without this flag a parent layout would not ask heightForWidth(), and the row could not grow
    // when its cards wrap onto more lines.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

MetricCard* MetricCardRow::addCard(MetricCard* card) {
    card->setParent(this);
    _cards.append(card);
    // setParent() leaves a widget hidden, so the card must be shown again. The row now owns it.
    card->show();
    updateGeometry();
    placeCards();
    return card;
}

void MetricCardRow::addCards(MetricCard::Layout layout, std::initializer_list<MetricSpec> specs) {
    for (const MetricSpec& spec : specs) {
        auto* card = new MetricCard(layout, QString::fromUtf8(spec.title), QString(),
                                    QString::fromLatin1(spec.icon), QColor::fromRgba(spec.color));
        card->setObjectName(QString::fromLatin1(spec.objectName));
        addCard(card);
    }
}

int MetricCardRow::cardWidthFor(int width) const {
    return cardWidth(width, _breakpoint, _wideColumns, _narrowColumns, _gap);
}

int MetricCardRow::cardsPerLine(int width) const {
    // The added gap makes up for the last card having none after it: width 1000, card 238 and gap
    // 16 give 1016 / 254 = 4, where 1000 / 254 would give 3. The result is at least 1, since
    // lineHeights() steps by it and placeCards() divides by it.
    return qMax(1, (width + _gap) / qMax(1, cardWidthFor(width) + _gap));
}

QList<int> MetricCardRow::lineHeights(int width) const {
    const int card = cardWidthFor(width);
    const int perLine = cardsPerLine(width);
    QList<int> heights;
    for (qsizetype first = 0; first < _cards.size(); first += perLine) {
        int height = 0;
        for (qsizetype i = first; i < qMin(_cards.size(), first + perLine); ++i) {
            const MetricCard* c = _cards.at(i);
            // The tallest card sets the height of its line, measured at the real card width
            // because wrapped texts get taller as cards get narrower.
            height = qMax(height, c->hasHeightForWidth() ? c->heightForWidth(card) : c->sizeHint().height());
        }
        heights.append(height);
    }
    return heights;
}

int MetricCardRow::heightForWidth(int width) const {
    const QList<int> heights = lineHeights(width);
    int total = 0;
    for (const int height : heights)
        total += height;
    // Gaps lie only between lines: three lines have two, and an empty row gets height 0.
    return total + _gap * qMax(0, static_cast<int>(heights.size()) - 1);
}

QSize MetricCardRow::sizeHint() const {
    return {width(), heightForWidth(width())};
}

// Any width will do: the cards take what the row gets.
QSize MetricCardRow::minimumSizeHint() const {
    return {0, 0};
}

bool MetricCardRow::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::LayoutRequest: // a card's texts changed its height
        updateGeometry();
        placeCards();
        break;
    case QEvent::Resize:
    case QEvent::LayoutDirectionChange:
        placeCards();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void MetricCardRow::placeCards() {
    const int width = this->width();
    const int card = cardWidthFor(width);
    const int perLine = cardsPerLine(width);
    const QList<int> heights = lineHeights(width);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    int y = 0;
    for (qsizetype i = 0; i < _cards.size(); ++i) {
        const qsizetype line = i / perLine;
        const int column = static_cast<int>(i % perLine);
        // At the start of each later line, y moves past the line above: heights 80 and 100 with
        // gap 16 put the lines at 0, 96 and 212.
        if (column == 0 && line > 0)
            y += heights.at(line - 1) + _gap;
        const int offset = column * (card + _gap);
        // Right to left, columns count from the right edge: with width 500, card 242 and gap 16,
        // column 0 is at 258 and column 1 at 0.
        const int x = rtl ? width - offset - card : offset;
        _cards.at(i)->setGeometry(x, y, card, heights.at(line));
    }
}

} // namespace qel
