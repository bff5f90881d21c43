#pragma once

#include "services/qel_engine.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QVBoxLayout;

namespace qel {

class SnackBarHost;

// The application root. It owns the one engine and shows one of three home views, chosen
// from three engine fields: the loading screen while the engine starts, the sign-in
// screen while there is neither a user nor demo mode, otherwise the main shell.
//
// Every engine notification schedules one rebuild (several notifications in a row give
// one). A rebuild keeps the home view, and with it everything typed or selected there,
// while the kind of home view stays; when the kind changes, the old view is discarded and
// the new one starts fresh.
class CorvaneQelApp : public QWidget {
    Q_OBJECT

public:
    enum class HomeKind { Loading, SignIn, Shell };
    Q_ENUM(HomeKind)

    explicit CorvaneQelApp(EngineServices services = {}, QWidget* parent = nullptr);
    ~CorvaneQelApp() override;

    QelEngine& engine() { return *_engine; }
    HomeKind homeKind() const { return _homeKind; }
    QWidget* homeView() const { return _homeView; }
    SnackBarHost* snackBars() const { return _snackBars; }

    // The home kind that the engine's state asks for now.
    static HomeKind homeKindFor(const QelEngine& engine);

signals:
    // Emitted after each rebuild, with the kind shown.
    void rebuilt(qel::CorvaneQelApp::HomeKind kind);

private:
    void _onEngineUpdate();
    void _rebuild();
    QWidget* _createHomeView(HomeKind kind);

    std::unique_ptr<QelEngine> _engine;
    QVBoxLayout* _layout = nullptr;
    QPointer<QWidget> _homeView;
    HomeKind _homeKind = HomeKind::Loading;
    bool _rebuildScheduled = false;
    SnackBarHost* _snackBars = nullptr;
};

} // namespace qel
