#pragma once

// MainShell: the frame around all working screens. A top bar with the global controls
// (navigation, brand, airport chip, clock and mode, language, user), the navigation
// sidebar (a column beside the content on wide windows, a drawer on narrow ones) and the
// content area with the one selected screen.
//
// The shell is built once and refreshed in place after every engine notification (the
// root calls refresh()), so a refresh only updates texts, colours and visibility; it never
// rebuilds widgets. The selected screen is recreated only when another screen is selected,
// which resets its filters and selections.

#include "views/engine_view.h"

#include <QKeySequence>

#include <QCoroTask>
#include <QPointer>
#include <QString>

class QScrollArea;

namespace qel {

class DataStateBar;
class ShellDrawer;
class ShellSidebar;
class ShellTopBar;
struct SidebarState;

class MainShell : public EngineView {
    Q_OBJECT

public:
    // Width classes: narrow below 960 (the drawer replaces the sidebar, the clock goes),
    // compact below 640 (the subtitle, the airport chip and the user's name go as well).
    static constexpr int kNarrowWidth = 960;
    static constexpr int kCompactWidth = 640;

    explicit MainShell(QelEngine& engine, QWidget* parent = nullptr);
    ~MainShell() override;

    void refresh() override;

    int selectedIndex() const { return _selectedIndex; }
    bool defaultScreenApplied() const { return _defaultScreenApplied; }
    bool sidebarHidden() const { return _sidebarHidden; }
    bool isNarrow() const { return _narrow; }
    bool isCompact() const { return _compact; }
    bool isDrawerOpen() const;
    // The view in the content area, and the index it was created for.
    EngineView* currentScreen() const { return _screen; }
    int currentScreenIndex() const { return _screenIndex; }

    ShellTopBar* topBar() const { return _topBar; }
    DataStateBar* dataStateBar() const { return _dataState; }
    ShellSidebar* sidebar() const { return _sidebar; }
    ShellDrawer* drawer() const { return _drawer; }
    // The scrolling area that holds the screen (it scrolls only when a screen is wider than
    // the window allows).
    QScrollArea* contentArea() const { return _content; }

    // The user's choice of screen, as from a sidebar entry.
    void selectIndex(int index);
    void setSidebarHidden(bool hidden);
    void openDrawer();
    void closeDrawer();

    // The keyboard shortcuts the shell offers (all the time, in the whole window), as listed for
    // the user: the ten screens (Ctrl+1 ... Ctrl+0), the screen's search field, full screen, this
    // list, and Quit where the platform has a key for it.
    struct Shortcut {
        QKeySequence keys;
        QString what;
    };
    static QList<Shortcut> shortcuts();
    // The list, in a dialog (F1), which also leads to the About dialog.
    void showShortcuts();
    // Version, build, Qt, platform, the backend in use and where the log files are, with a
    // button that copies them for a support request and one that opens the log folder.
    void showAbout();
    QString diagnostics() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void _addShortcuts();
    bool _isIndexAccessible(int index) const;
    static int _screenNameToIndex(const QString& name);
    void _applyDefaultScreen();
    // Puts the view of `_selectedIndex` into the content area unless it is there already;
    // true when a new view was created.
    bool _syncScreen();
    void _applyDirection();
    void _applyLayoutClass();
    void _refreshBars();
    void _refreshDataState();
    void _refreshSidebar(ShellSidebar* sidebar);
    void _copyAirportName();
    QCoro::Task<> _signOut();
    bool _isStillShown() const;

    int _selectedIndex = 0;
    bool _defaultScreenApplied = false;
    bool _sidebarHidden = false;
    bool _narrow = false;
    bool _compact = false;

    ShellTopBar* _topBar = nullptr;
    DataStateBar* _dataState = nullptr;
    ShellSidebar* _sidebar = nullptr;
    ShellDrawer* _drawer = nullptr;
    QScrollArea* _content = nullptr;
    QPointer<EngineView> _screen;
    int _screenIndex = -1;
};

} // namespace qel
