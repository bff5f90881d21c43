/*
 * Builds the view once, in its constructor, as a spinner above a bold caption; the widgets are
 * parented to the view, which deletes them along with itself.
 */
#include "root/loading_view.h"

#include "widgets/circular_spinner.h"

#include <QLabel>
#include <QVBoxLayout>

namespace qel {

LoadingView::LoadingView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("loadingView"));
    auto* layout = new QVBoxLayout(this);
    // Shares the spare height equally with the stretch added last, which keeps the group
    // vertically centred.
    layout->addStretch();
    layout->addWidget(new CircularSpinner(36, QColor(0xFF0284C7), this), 0, Qt::AlignHCenter);
    layout->addSpacing(20);
    auto* caption = new QLabel(QStringLiteral("Corvane QEL Initializing..."), this);
    caption->setObjectName(QStringLiteral("loadingCaption"));
    QFont font = caption->font();
    font.setBold(true);
    caption->setFont(font);
    layout->addWidget(caption, 0, Qt::AlignHCenter);
    layout->addStretch();
}

} // namespace qel
