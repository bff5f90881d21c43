/*
 * Lays a widget over the whole shell, darkens what is behind it and holds a sidebar at the leading
 * edge. Opening takes the shell's size, and closing hides the overlay and emits closed().
 */
#include "views/shell/shell_drawer.h"

#include "views/shell/shell_sidebar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace qel {

ShellDrawer::ShellDrawer(QWidget* shell)
    : QWidget(shell), _sidebar(new ShellSidebar(ShellSidebar::Form::Drawer, this)) {
    setObjectName(QStringLiteral("shellDrawer"));
    setFocusPolicy(Qt::StrongFocus);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(_sidebar); // at the leading edge, mirrored with the layout direction
    row->addStretch(1);
    // Lets eventFilter() see the shell's resizes, so an open drawer keeps covering it.
    shell->installEventFilter(this);
    hide();
}

void ShellDrawer::openDrawer() {
    if (QWidget* shell = parentWidget())
        setGeometry(shell->rect());
    show();
    raise();
    // Without the focus, Escape would not reach keyPressEvent().
    setFocus();
}

void ShellDrawer::closeDrawer() {
    // A repeated close stops here, so closed() is emitted once per opening.
    if (isHidden())
        return;
    hide();
    emit closed();
}

void ShellDrawer::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 138)); // the scrim, black at 54 %
}

void ShellDrawer::mousePressEvent(QMouseEvent* event) {
    if (!_sidebar->geometry().contains(event->position().toPoint()))
        closeDrawer();
}

void ShellDrawer::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        closeDrawer();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool ShellDrawer::eventFilter(QObject* watched, QEvent* event) {
    // Resizes are ignored while hidden, since openDrawer() takes the size afresh.
    if (watched == parentWidget() && event->type() == QEvent::Resize && !isHidden())
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

} // namespace qel
