#pragma once

// Base of every view that shows engine data. A view is built once from the engine and
// refreshed in place: refresh() re-reads everything it shows. Views keep only their own
// view state (filters, selections, typed text).

#include <QWidget>

namespace qel {

class QelEngine;

class EngineView : public QWidget {
    Q_OBJECT

public:
    explicit EngineView(QelEngine& engine, QWidget* parent = nullptr) : QWidget(parent), _engine(engine) {}

    // Re-reads the engine and updates what the view shows.
    virtual void refresh() {}

protected:
    QelEngine& engine() const { return _engine; }

private:
    QelEngine& _engine;
};

} // namespace qel
