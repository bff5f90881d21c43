#include "widgets/screen_header.h"

#include "widgets/reading_direction.h"
#include "widgets/text.h"
#include "widgets/wrap_row.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QtMath>

namespace qel {

namespace {

// A word-wrapping label whose natural width is its text on one line. QLabel guesses a
// narrower one for wrapping labels, which would break a short title that fits.
class WrappingTitle : public QLabel {
public:
    using QLabel::QLabel;

    QSize sizeHint() const override {
        QSize hint = QLabel::sizeHint();
        const QMargins margins = contentsMargins();
        const int oneLine = qCeil(QFontMetricsF(font()).horizontalAdvance(text())) + margins.left() +
                            margins.right() + 2 * margin();
        hint.setWidth(qMax(hint.width(), oneLine));
        return hint;
    }
};

} // namespace

ScreenHeader::ScreenHeader(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("screenHeader"));
    auto* titles = new QWidget;
    auto* column = new QVBoxLayout(titles);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    // Both texts wrap rather than widen the page in a narrow window or a long language.
    _title = new WrappingTitle;
    _title->setTextFormat(Qt::PlainText);
    setTextRole(_title, TextRole::Title);
    _title->setObjectName(QStringLiteral("screenTitle"));
    _title->setWordWrap(true);
    alignToReadingDirection(_title);
    _badges = new QWidget;
    _badgeLayout = new QHBoxLayout(_badges);
    _badgeLayout->setContentsMargins(0, 0, 0, 0);
    _badgeLayout->setSpacing(8);
    _badges->hide();
    _titleRow = new WrapRow(_title, _badges, 12, titles, WrapRow::EndPlacement::AfterStart);
    column->addWidget(_titleRow);

    _subtitle = makeLabel(QString(), TextRole::Subtitle);
    _subtitle->setObjectName(QStringLiteral("screenSubtitle"));
    _subtitle->setWordWrap(true);
    alignToReadingDirection(_subtitle);
    column->addWidget(_subtitle);

    _actions = new QWidget;
    _actionLayout = new QHBoxLayout(_actions);
    _actionLayout->setContentsMargins(0, 0, 0, 0);
    _actionLayout->setSpacing(12);
    _actions->hide();

    _row = new WrapRow(titles, _actions, 16, this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(_row);
}

void ScreenHeader::setTitle(const QString& title) {
    _title->setText(title);
}

void ScreenHeader::setSubtitle(const QString& subtitle) {
    _subtitle->setText(subtitle);
}

void ScreenHeader::addTitleBadge(QWidget* badge) {
    _badgeLayout->addWidget(badge, 0, Qt::AlignVCenter);
    _badges->show();
}

void ScreenHeader::addAction(QWidget* action) {
    _actionLayout->addWidget(action, 0, Qt::AlignVCenter);
    _actions->show();
}

bool ScreenHeader::actionsWrapped() const {
    return _row->isWrapped();
}

} // namespace qel
