#pragma once

#include <QWidget>

namespace halvern {

// The top-level window: it holds the application's root view and re-applies the title-bar
// theme when the system's colours change.
class MainWindow : public QWidget {
    Q_OBJECT

public:
    explicit MainWindow(const QStringList& arguments);

protected:
    bool event(QEvent* event) override;
};

} // namespace halvern
