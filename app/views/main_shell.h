#pragma once

#include "views/engine_view.h"

class QLabel;

namespace qel {

// The frame around all working screens.
class MainShell : public EngineView {
    Q_OBJECT

public:
    explicit MainShell(QelEngine& engine, QWidget* parent = nullptr);
    void refresh() override;

private:
    QLabel* _summary;
};

} // namespace qel
