#include "widgets/snack_bar_host.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>

namespace qel {

namespace {

constexpr int kMinWidth = 344;
constexpr int kMaxWidth = 672;
constexpr int kSideMargin = 16;
constexpr int kBottomMargin = 24;
constexpr int kHorizontalPadding = 16;
constexpr int kVerticalPadding = 14;

} // namespace

QPointer<SnackBarHost> SnackBarHost::s_instance;

SnackBarHost::SnackBarHost(QWidget* root)
    : QWidget(root), _label(new QLabel(this)), _timer(new QTimer(this)) {
    setObjectName(QStringLiteral("snackBarHost"));
    _label->setWordWrap(true);
    _label->setTextFormat(Qt::PlainText);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(kHorizontalPadding, kVerticalPadding, kHorizontalPadding, kVerticalPadding);
    layout->addWidget(_label);
    _timer->setSingleShot(true);
    connect(_timer, &QTimer::timeout, this, &SnackBarHost::dismiss);
    if (root)
        root->installEventFilter(this);
    hide();
    s_instance = this;
}

SnackBarHost::~SnackBarHost() = default;

SnackBarHost* SnackBarHost::instance() {
    return s_instance.data();
}

void SnackBarHost::showMessage(const SnackBarMessage& message) {
    _message = message;
    _label->setText(message.text);
    QFont font = _label->font();
    font.setBold(message.bold);
    _label->setFont(font);
    QPalette p = _label->palette();
    p.setColor(QPalette::WindowText, message.textColor);
    _label->setPalette(p);
    // Placing the bar measures the label, so the text and font must be set before this.
    reposition();
    show();
    raise();
    update();
    // Starting a running timer restarts it, so a replacing message gets its full duration.
    _timer->start(static_cast<int>(message.duration.count()));
    emit messageShown(message.text);
}

void SnackBarHost::showMessage(const QString& text) {
    SnackBarMessage message;
    message.text = text;
    showMessage(message);
}

void SnackBarHost::dismiss() {
    _timer->stop();
    // A bar that is not visible is left as it is, so a second dismiss() does not emit
    // messageHidden again.
    if (!isVisible())
        return;
    hide();
    emit messageHidden();
}

bool SnackBarHost::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible())
        reposition();
    return QWidget::eventFilter(watched, event);
}

void SnackBarHost::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(_message.background);
    painter.drawRoundedRect(QRectF(rect()), 6, 6);
}

void SnackBarHost::reposition() {
    QWidget* root = parentWidget();
    if (!root)
        return;
    const int available = qMax(0, root->width() - 2 * kSideMargin);
    // A message may have several lines (a failure and its cause): the widest one counts.
    int widestLine = 0;
    for (const QString& line : _label->text().split(QLatin1Char('\n')))
        widestLine = qMax(widestLine, _label->fontMetrics().horizontalAdvance(line));
    const int textWidth = widestLine + 2 * kHorizontalPadding + 1;
    const int width = qMin(available, qBound(kMinWidth, textWidth, kMaxWidth));
    const int labelWidth = qMax(1, width - 2 * kHorizontalPadding);
    const int height = _label->heightForWidth(labelWidth) + 2 * kVerticalPadding;
    setGeometry((root->width() - width) / 2, root->height() - height - kBottomMargin, width, height);
}

void showSnackBar(const SnackBarMessage& message) {
    if (SnackBarHost* host = SnackBarHost::instance())
        host->showMessage(message);
}

void showSnackBar(const QString& text) {
    SnackBarMessage message;
    message.text = text;
    showSnackBar(message);
}

} // namespace qel
