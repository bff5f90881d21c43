#include "widgets/screen_header.h"

#include "widgets/reading_direction.h"
#include "widgets/text.h"
#include "widgets/wrap_label.h"
#include "widgets/wrap_row.h"

#include <QColor>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace qel {

// A status dot beside a label, as tall as the label and drawn at the middle of its first
// line, so it stays there when the label wraps (whatever font the label gets).
class SubtitleDot : public QWidget {
public:
    explicit SubtitleDot(const QLabel* line) : _line(line) {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    }

    QColor color;

    QSize sizeHint() const override { return {kSize, kSize}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        const int top = _line->contentsRect().top() + (_line->fontMetrics().lineSpacing() - kSize) / 2;
        painter.drawEllipse(QRect(0, top, kSize, kSize));
    }

private:
    static constexpr int kSize = 8;
    const QLabel* _line;
};

ScreenHeader::ScreenHeader(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("screenHeader"));
    auto* titles = new QWidget;
    auto* column = new QVBoxLayout(titles);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    // Both texts wrap rather than widen the page in a narrow window or a long language, and
    // break inside a word too long for the line (an airport's name from the backend).
    _title = new WrapLabel;
    setTextRole(_title, TextRole::Title);
    _title->setObjectName(QStringLiteral("screenTitle"));
    alignToReadingDirection(_title);
    _badges = new QWidget;
    _badgeLayout = new QHBoxLayout(_badges);
    _badgeLayout->setContentsMargins(0, 0, 0, 0);
    _badgeLayout->setSpacing(8);
    _badges->hide();
    _titleRow = new WrapRow(_title, _badges, 12, titles, WrapRow::EndPlacement::AfterStart);
    column->addWidget(_titleRow);

    _subtitle = new WrapLabel;
    setTextRole(_subtitle, TextRole::Subtitle);
    _subtitle->setObjectName(QStringLiteral("screenSubtitle"));
    alignToReadingDirection(_subtitle);
    _dot = new SubtitleDot(_subtitle);
    _dot->setObjectName(QStringLiteral("screenSubtitleDot"));
    _dot->hide();
    auto* subtitleRow = new QHBoxLayout;
    subtitleRow->setSpacing(8);
    subtitleRow->addWidget(_dot);
    subtitleRow->addWidget(_subtitle, 1);
    column->addLayout(subtitleRow);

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

void ScreenHeader::setSubtitleDot(const QColor& color) {
    _dot->color = color;
    _dot->setVisible(color.isValid());
    _dot->update();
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
