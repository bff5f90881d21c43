#pragma once

#include <QWidget>

namespace qel {

// Full-window loading screen shown while the engine starts: a spinner and, under it,
// "Corvane QEL Initializing...".
class LoadingView : public QWidget {
    Q_OBJECT

public:
    explicit LoadingView(QWidget* parent = nullptr);
};

} // namespace qel
