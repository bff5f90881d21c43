#include "root/corvane_qel_app.h"

#include "root/loading_view.h"
#include "views/engine_view.h"
#include "views/shell/main_shell.h"
#include "views/sign_in/auth_view.h"
#include "widgets/layout_settle.h"
#include "widgets/snack_bar_host.h"

#include <QVBoxLayout>

namespace qel {

CorvaneQelApp::CorvaneQelApp(EngineServices services, QWidget* parent)
    : QWidget(parent), _engine(std::make_unique<QelEngine>(std::move(services))) {
    setObjectName(QStringLiteral("corvaneQelApp"));
    _layout = new QVBoxLayout(this);
    _layout->setContentsMargins(0, 0, 0, 0);
    _layout->setSpacing(0);

    // Subscribed and started before the first build. Started without waiting: the root
    // follows the engine through its notifications. A start-up with nothing to wait for (no
    // session was saved) has finished here, so the first build is already the sign-in screen
    // and the loading screen is never built.
    _engine->addListener(this, [this] { _onEngineUpdate(); });
    _engine->initEngine();

    _homeKind = homeKindFor(*_engine);
    _homeView = _createHomeView(_homeKind);
    _layout->addWidget(_homeView);
    // One message host for the whole application: snack bars outlive the view that posted
    // them (a sign-in message stays visible over the shell that replaces the sign-in screen).
    _snackBars = new SnackBarHost(this);
}

CorvaneQelApp::~CorvaneQelApp() {
    // The views below hold references to the engine: remove them before the engine goes.
    delete _homeView;
    _engine->dispose();
}

CorvaneQelApp::HomeKind CorvaneQelApp::homeKindFor(const QelEngine& engine) {
    if (engine.isLoading) {
        return HomeKind::Loading;
    }
    if (engine.currentUser || engine.isDemoMode) {
        return HomeKind::Shell;
    }
    return HomeKind::SignIn;
}

void CorvaneQelApp::_onEngineUpdate() {
    if (_rebuildScheduled) {
        return;
    }
    _rebuildScheduled = true;
    QMetaObject::invokeMethod(this, &CorvaneQelApp::_rebuild, Qt::QueuedConnection);
}

void CorvaneQelApp::_rebuild() {
    _rebuildScheduled = false;
    const HomeKind kind = homeKindFor(*_engine);
    if (kind != _homeKind || !_homeView) {
        QWidget* previous = _homeView;
        _homeKind = kind;
        QWidget* next = _createHomeView(kind);
        // Hidden until it is laid out at the window's size: a view shown at its first guess
        // of a size is painted garbled for a frame (the sidebar in the top bar, buttons over
        // the title).
        next->hide();
        _layout->addWidget(next);
        if (previous) {
            _layout->removeWidget(previous);
            previous->hide();
            previous->deleteLater();
        }
        _homeView = next;
        showLaidOut(next, contentsRect().size());
        _homeView->setFocus();
        _snackBars->raise();
    } else if (auto* view = qobject_cast<EngineView*>(_homeView.data())) {
        view->refresh();
    }
    emit rebuilt(kind);
}

QWidget* CorvaneQelApp::_createHomeView(HomeKind kind) {
    switch (kind) {
    case HomeKind::Loading:
        return new LoadingView(this);
    case HomeKind::SignIn:
        return new AuthScreen(*_engine, this);
    case HomeKind::Shell:
        return new MainShell(*_engine, this);
    }
    return new LoadingView(this);
}

} // namespace qel
