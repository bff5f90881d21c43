#include "views/shell/main_shell.h"

#include "build_config.h"
#include "localization/app_localizations.h"
#include "localization/failure_texts.h"
#include "services/log_file.h"
#include "services/qel_engine.h"
#include "services/roles.h"
#include "views/shell/data_state_bar.h"
#include "views/shell/screen_factory.h"
#include "views/shell/shell_drawer.h"
#include "views/shell/shell_sidebar.h"
#include "views/shell/shell_top_bar.h"
#include "widgets/data_table.h"
#include "widgets/form_dialog.h"
#include "widgets/layout_settle.h"
#include "widgets/snack_bar_host.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSysInfo>
#include <QUrl>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QResizeEvent>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

namespace qel {

MainShell::MainShell(QelEngine& engine, QWidget* parent) : EngineView(engine, parent) {
    setObjectName(QStringLiteral("mainShell"));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    _topBar = new ShellTopBar(this);
    column->addWidget(_topBar);
    _dataState = new DataStateBar(this);
    column->addWidget(_dataState);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    _sidebar = new ShellSidebar(ShellSidebar::Form::Desktop, this);
    body->addWidget(_sidebar); // at the leading edge: mirrored for right-to-left
    // The content area gives the screen the width the window has. Should a screen ever need
    // more, the area scrolls sideways: a screen never raises the window's minimum width, as
    // the window's size is the user's.
    _content = new QScrollArea(this);
    _content->setObjectName(QStringLiteral("shellContent"));
    _content->setProperty("page", true);
    _content->setFrameShape(QFrame::NoFrame);
    _content->setWidgetResizable(true);
    _content->viewport()->setAutoFillBackground(false);
    body->addWidget(_content, 1);
    column->addLayout(body, 1);

    _drawer = new ShellDrawer(this);

    connect(_topBar, &ShellTopBar::drawerRequested, this, &MainShell::openDrawer);
    connect(_topBar, &ShellTopBar::sidebarToggleRequested, this,
            [this] { setSidebarHidden(!_sidebarHidden); });
    connect(_topBar, &ShellTopBar::airportChipClicked, this, &MainShell::_copyAirportName);
    connect(_topBar, &ShellTopBar::languagePicked, this,
            [this](const QString& code) { this->engine().switchLanguage(code); });
    // Leaving the demo needs no message: the root shows the sign-in screen next.
    connect(_topBar, &ShellTopBar::exitDemoRequested, this, [this] { this->engine().logout(); });
    connect(_topBar, &ShellTopBar::signOutRequested, this, [this] { _signOut(); });
    connect(&engine, &QelEngine::dataLoadChanged, this, &MainShell::_refreshDataState);
    connect(_dataState, &DataStateBar::retryRequested, this, [this] { this->engine().fetchFromBackend(); });
    connect(_sidebar, &ShellSidebar::entrySelected, this, &MainShell::selectIndex);
    connect(_sidebar, &ShellSidebar::hideRequested, this, [this] { setSidebarHidden(true); });
    connect(_drawer->sidebar(), &ShellSidebar::entrySelected, this, [this](int index) {
        selectIndex(index);
        closeDrawer();
    });
    // The clocks run on the engine's clock; the drawer's moves with the top bar's while open.
    _topBar->setClock([this] { return this->engine().now(); });
    connect(_topBar, &ShellTopBar::clockTicked, this, [this](const QDateTime& now) {
        if (_drawer->isOpen())
            _drawer->sidebar()->showTime(now);
    });

    _addShortcuts();

    // A new shell opens on the default startup screen when the role may see it.
    _applyDefaultScreen();
    _syncScreen();
    _applyDirection();
    _applyLayoutClass();
    _refreshBars();
}

MainShell::~MainShell() = default;

// ---- Keyboard shortcuts -------------------------------------------------------------------------

QList<MainShell::Shortcut> MainShell::shortcuts() {
    QList<Shortcut> list;
    for (int index = 0; index < roles::kScreenCount; ++index) {
        const int digit = index == 9 ? 0 : index + 1;
        list.append({QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_0 + digit)),
                     QStringLiteral("Open screen %1 of the navigation menu").arg(index + 1)});
    }
    list.append({QKeySequence(QKeySequence::Find), QStringLiteral("Search the screen's list")});
    list.append({QKeySequence(QKeySequence::FullScreen), QStringLiteral("Full screen on or off")});
    list.append({QKeySequence(QKeySequence::HelpContents), QStringLiteral("This list of shortcuts")});
    if (!QKeySequence(QKeySequence::Quit).isEmpty())
        list.append({QKeySequence(QKeySequence::Quit), QStringLiteral("Quit")});
    return list;
}

void MainShell::_addShortcuts() {
    const auto add = [this](const QKeySequence& keys, auto slot) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, slot);
    };
    // Ctrl+1 ... Ctrl+9, Ctrl+0: the ten screens, those the role reaches.
    for (int index = 0; index < roles::kScreenCount; ++index) {
        const int digit = index == 9 ? 0 : index + 1;
        add(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_0 + digit)), [this, index] {
            if (_isIndexAccessible(index))
                selectIndex(index);
        });
    }
    add(QKeySequence::Find, [this] {
        if (auto* field = _screen ? _screen->findChild<QLineEdit*>(QStringLiteral("searchField")) : nullptr) {
            field->setFocus(Qt::ShortcutFocusReason);
            field->selectAll();
        }
    });
    add(QKeySequence::FullScreen, [this] {
        QWidget* top = window();
        top->setWindowState(top->windowState() ^ Qt::WindowFullScreen);
    });
    add(QKeySequence::HelpContents, [this] { showShortcuts(); });
    if (!QKeySequence(QKeySequence::Quit).isEmpty())
        add(QKeySequence::Quit, [this] { window()->close(); });
}

void MainShell::showShortcuts() {
    auto* dialog = new FormDialog(QStringLiteral("Keyboard Shortcuts"), this, 420, QStringLiteral("keyboard"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setObjectName(QStringLiteral("shortcutsDialog"));
    QStringList lines;
    for (const Shortcut& shortcut : shortcuts())
        lines << shortcut.keys.toString(QKeySequence::NativeText) + QStringLiteral("  \u2014  ") + shortcut.what;
    lines << QStringLiteral("Tab / Shift+Tab  \u2014  Next or previous control")
          << QStringLiteral("Enter, Menu, Shift+F10  \u2014  A table row's actions");
    dialog->addText(lines.join(QLatin1Char('\n')));
    dialog->setActions(QStringLiteral("Close"), QString());
    QPushButton* about = dialog->addAction(QStringLiteral("About Corvane QEL"));
    connect(about, &QPushButton::clicked, this, [this, dialog] {
        dialog->accept();
        showAbout();
    });
    dialog->open();
}

QString MainShell::diagnostics() const {
    const QString logs = LogFile::folder();
    return QStringLiteral("Corvane QEL %1+%2\nQt %3\nPlatform: %4 (%5)\nBackend: %6\nLog files: %7")
        .arg(QString::fromLatin1(build::kVersion), QString::fromLatin1(build::kBuildNumber),
             QString::fromLatin1(qVersion()), QSysInfo::prettyProductName(), QSysInfo::currentCpuArchitecture(),
             engine().backendUrl.isEmpty() ? QStringLiteral("none") : engine().backendUrl,
             logs.isEmpty() ? QStringLiteral("none") : QDir::toNativeSeparators(logs));
}

void MainShell::showAbout() {
    auto* dialog = new FormDialog(QStringLiteral("About Corvane QEL"), this, 460, QStringLiteral("info"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setObjectName(QStringLiteral("aboutDialog"));
    const QString text = diagnostics();
    QLabel* details = dialog->addText(text);
    details->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    dialog->setActions(QStringLiteral("Close"), QString());
    QPushButton* copy = dialog->addAction(QStringLiteral("Copy diagnostics"));
    copy->setObjectName(QStringLiteral("copyDiagnostics"));
    connect(copy, &QPushButton::clicked, this, [text] {
        QGuiApplication::clipboard()->setText(text);
        showSnackBar(QStringLiteral("Diagnostics copied to clipboard"));
    });
    if (!LogFile::folder().isEmpty()) {
        QPushButton* logs = dialog->addAction(QStringLiteral("Open log folder"));
        connect(logs, &QPushButton::clicked, this,
                [] { QDesktopServices::openUrl(QUrl::fromLocalFile(LogFile::folder())); });
    }
    dialog->open();
}

// ---- Access -------------------------------------------------------------------------------------

bool MainShell::_isIndexAccessible(int index) const {
    return roles::isIndexAccessible(engine().userRole(), index);
}

int MainShell::_screenNameToIndex(const QString& name) {
    return roles::screenNameToIndex(name);
}

void MainShell::_applyDefaultScreen() {
    const int index = _screenNameToIndex(engine().defaultStartupScreen);
    if (!_isIndexAccessible(index))
        return; // tried again at every refresh until the role may see it
    _selectedIndex = index;
    _defaultScreenApplied = true;
}

// ---- Refresh ------------------------------------------------------------------------------------

void MainShell::refresh() {
    _applyDirection();
    if (!_defaultScreenApplied)
        _applyDefaultScreen();
    const bool created = _syncScreen();
    _refreshBars();
    if (!created && _screen)
        _screen->refresh();
}

bool MainShell::_syncScreen() {
    // The content area shows the screen at _selectedIndex even when the current role may not
    // reach it (its sidebar entry is then hidden). A role change must not pull the screen
    // away from under the user: the settings screen's role simulator relies on staying
    // visible after switching to a role without the settings screen, so that the operator
    // can switch back. Roles steer navigation; they are not an access barrier here.
    if (_screen && _screenIndex == _selectedIndex)
        return false;
    delete _screen.data(); // its filters, selections and timers go with it
    // Born in the area, so it starts in the shell's reading direction.
    _screen = createScreen(_selectedIndex, engine(), _content->viewport());
    _screenIndex = _selectedIndex;
    _content->setWidget(_screen); // sized to the area and shown
    // The new screen's own layout steps (pages, rewrapped headers) before its first paint.
    settlePendingLayouts();
    return true;
}

void MainShell::_applyDirection() {
    const Qt::LayoutDirection direction =
        engine().languageCode == QLatin1String("ar") ? Qt::RightToLeft : Qt::LeftToRight;
    if (layoutDirection() != direction || !testAttribute(Qt::WA_SetLayoutDirection))
        setLayoutDirection(direction);
}

// The demonstration's data is its own and always there: only a signed-in airport's load is told of.
void MainShell::_refreshDataState() {
    const QelEngine& e = engine();
    DataState state;
    state.languageCode = e.languageCode;
    if (!e.isDemoMode) {
        state.loading = e.isFetchingData;
        state.failureText = dataLoadFailureText(e.dataLoadFailures, e.languageCode);
    }
    _dataState->setState(state);
    DataTable::setEmptyText(AppLocalizations::t(
        state.loading ? QStringLiteral("table_loading") : QStringLiteral("table_empty"), e.languageCode));
}

void MainShell::_refreshBars() {
    const QelEngine& e = engine();
    TopBarState top;
    top.languageCode = e.languageCode;
    top.iataCode = e.airport.iataCode;
    top.city = e.airport.city;
    top.now = e.now(); // and at every second, from the top bar's own timer
    top.simulationActive = e.isSimulationActive;
    top.hasUser = e.currentUser.has_value();
    if (e.currentUser)
        top.fullName = e.currentUser->fullName;
    top.role = e.userRole();
    _topBar->refresh(top);
    _refreshDataState();

    _refreshSidebar(_sidebar);
    if (_drawer->isOpen())
        _refreshSidebar(_drawer->sidebar());
}

void MainShell::_refreshSidebar(ShellSidebar* sidebar) {
    const QelEngine& e = engine();
    SidebarState state;
    state.languageCode = e.languageCode;
    state.selectedIndex = _selectedIndex;
    for (int index = 0; index < roles::kScreenCount; ++index)
        state.accessible.at(static_cast<std::size_t>(index)) = _isIndexAccessible(index);
    state.iataCode = e.airport.iataCode;
    state.icaoCode = e.airport.icaoCode;
    state.airportName = e.airport.name;
    state.now = e.now();
    sidebar->refresh(state);
}

// ---- Navigation ---------------------------------------------------------------------------------

void MainShell::selectIndex(int index) {
    if (index < 0 || index >= roles::kScreenCount)
        return;
    _selectedIndex = index;
    _syncScreen();
    _refreshSidebar(_sidebar);
    if (_drawer->isOpen())
        _refreshSidebar(_drawer->sidebar());
}

void MainShell::setSidebarHidden(bool hidden) {
    if (hidden == _sidebarHidden)
        return;
    _sidebarHidden = hidden;
    _applyLayoutClass();
}

bool MainShell::isDrawerOpen() const {
    return _drawer->isOpen();
}

void MainShell::openDrawer() {
    if (!_narrow)
        return;                          // wide windows have the sidebar instead
    _refreshSidebar(_drawer->sidebar()); // its clock is taken as it opens
    _drawer->openDrawer();
}

void MainShell::closeDrawer() {
    _drawer->closeDrawer();
}

void MainShell::resizeEvent(QResizeEvent* event) {
    EngineView::resizeEvent(event);
    _applyLayoutClass();
}

void MainShell::_applyLayoutClass() {
    _narrow = width() < kNarrowWidth;
    _compact = width() < kCompactWidth;
    // A hidden sidebar stays hidden through narrow spells until the user brings it back.
    const bool sidebarShown = !_narrow && !_sidebarHidden;
    if (_sidebar->isHidden() == sidebarShown)
        _sidebar->setVisible(sidebarShown);
    _topBar->setLayoutClass(_narrow, _compact, _sidebarHidden);
    if (!_narrow)
        closeDrawer();
}

// ---- Global actions -----------------------------------------------------------------------------

void MainShell::_copyAirportName() {
    const AirportProfile& airport = engine().airport;
    const QString text = airport.name + QStringLiteral(" (") + airport.iataCode + QLatin1Char(')');
    QGuiApplication::clipboard()->setText(text);
    showSnackBar(QStringLiteral("Copied: ") + text);
}

QCoro::Task<> MainShell::_signOut() {
    QPointer<MainShell> self(this);
    co_await engine().logout();
    if (!self || !self->_isStillShown())
        co_return;
    showSnackBar(QStringLiteral("Logged out session successfully."));
}

bool MainShell::_isStillShown() const {
    // logout clears the user at once, and the root replaces a shell without a user or demo
    // at its next rebuild: such a shell counts as gone even when the stores answered first.
    return !isHidden() && (engine().currentUser.has_value() || engine().isDemoMode);
}

} // namespace qel
