#pragma once

#include "views/engine_view.h"

namespace qel {

// The sign-in screen: sign in, register an airport, or enter the demonstration.
class AuthScreen : public EngineView {
    Q_OBJECT

public:
    explicit AuthScreen(QelEngine& engine, QWidget* parent = nullptr);
};

} // namespace qel
