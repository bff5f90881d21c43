// The application root: loading screen until start-up ends, then sign-in or shell, and
// rebuilding in place while the kind of view stays.

#include "root/corvane_qel_app.h"
#include "support/memory_stores.h"
#include "theme/app_theme.h"
#include "views/shell/data_state_bar.h"
#include "views/shell/main_shell.h"
#include "views/shell/shell_sidebar.h"
#include "views/shell/shell_top_bar.h"
#include "widgets/wrap_label.h"

#include <QCoroSignal>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace qel;
using namespace qel::test;

namespace {

class Gate : public QObject {
    Q_OBJECT
signals:
    void opened();
};

// A secret store whose reads wait until the test opens the gate, standing in for a slow
// credential service.
class GatedSecretStore final : public SecretStore {
public:
    Gate gate;
    bool open = false;

    void release() {
        open = true;
        emit gate.opened();
    }

    QCoro::Task<std::optional<QString>> read(QString) override {
        if (!open) {
            co_await qCoro(&gate, &Gate::opened);
        }
        co_return std::nullopt;
    }
    QCoro::Task<> write(QString, QString) override { co_return; }
    QCoro::Task<> remove(QString) override { co_return; }
};

// What the shell looked like when anything in it was painted for the first time.
class FirstShellPaint : public QObject {
public:
    FirstShellPaint() { qApp->installEventFilter(this); }
    ~FirstShellPaint() override { qApp->removeEventFilter(this); }

    bool seen = false;
    QRect shell;
    QRect topBar;
    QRect sidebar;
    bool sidebarShown = false;
    QRect title;
    QList<QRect> buttons;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (seen || event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        MainShell* found = nullptr;
        for (auto* w = static_cast<QWidget*>(watched); w && !found; w = w->parentWidget())
            found = qobject_cast<MainShell*>(w);
        if (!found)
            return false;
        seen = true;
        shell = found->geometry();
        topBar = found->topBar()->geometry();
        sidebar = found->sidebar()->geometry();
        sidebarShown = found->sidebar()->isVisible();
        auto inShell = [found](QWidget* w) { return QRect(w->mapTo(found, QPoint()), w->size()); };
        if (auto* label = found->findChild<QLabel*>(QStringLiteral("aoccTitle")))
            title = inShell(label);
        for (const char* name : {"broadcastButton", "logIncidentButton"}) {
            if (auto* button = found->findChild<QPushButton*>(QLatin1String(name)))
                buttons.append(inShell(button));
        }
        return false;
    }
};

} // namespace

class TestRoot : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void loadingThenSignInThenShellThenSignIn();
    void loadingStaysUntilTheStoreAnswers();
    void rebuildKeepsTheViewWhileItsKindStays();
    void firstFrameOfTheShellIsItsFinalLayout();
    void restoredSessionWithAnUnusableBackendSaysSo();
};

void TestRoot::initTestCase() {
    AppTheme::install(*qApp);
}

void TestRoot::loadingThenSignInThenShellThenSignIn() {
    CorvaneQelApp root(makeMemoryServices());
    root.resize(1280, 720);
    root.show();
    // The engine is started before the first build: a start-up with no session to restore
    // has finished by then, so the first home view is already the sign-in screen.
    QCOMPARE(root.homeKind(), CorvaneQelApp::HomeKind::SignIn);
    QVERIFY(!root.engine().isLoading);
    QVERIFY(!root.findChild<QWidget*>(QStringLiteral("loadingView")));

    auto* demo = root.homeView()->findChild<QPushButton*>(QStringLiteral("demoButton"));
    QVERIFY(demo);
    QTest::mouseClick(demo, Qt::LeftButton);
    QTRY_COMPARE(root.homeKind(), CorvaneQelApp::HomeKind::Shell);
    QCOMPARE(root.engine().flights.size(), 7); // the demonstration data is there

    QCoro::waitFor(root.engine().logout());
    QTRY_COMPARE(root.homeKind(), CorvaneQelApp::HomeKind::SignIn);
}

void TestRoot::loadingStaysUntilTheStoreAnswers() {
    auto secrets = std::make_shared<GatedSecretStore>();
    EngineServices services = makeMemoryServices(secrets);
    // A saved user: start-up asks the credential store for the session's token.
    static_cast<MemoryPreferencesStore&>(*services.preferences)
        .values.insert(QString::fromLatin1(kPrefSavedUser), QStringLiteral(R"({"username":"ops"})"));
    CorvaneQelApp root(std::move(services));
    QCOMPARE(root.homeKind(), CorvaneQelApp::HomeKind::Loading);
    auto* caption = root.homeView()->findChild<QLabel*>(QStringLiteral("loadingCaption"));
    QVERIFY(caption);
    QCOMPARE(caption->text(), QStringLiteral("Corvane QEL Initializing..."));
    QSignalSpy rebuilt(&root, &CorvaneQelApp::rebuilt);
    // Engine changes during start-up rebuild the loading screen, nothing more.
    root.engine().switchLanguage(QStringLiteral("fr"));
    QVERIFY(rebuilt.wait());
    QCOMPARE(root.homeKind(), CorvaneQelApp::HomeKind::Loading);
    QVERIFY(root.engine().isLoading);

    secrets->release();
    QTRY_COMPARE(root.homeKind(), CorvaneQelApp::HomeKind::SignIn);
}

void TestRoot::rebuildKeepsTheViewWhileItsKindStays() {
    CorvaneQelApp root(makeMemoryServices());
    QTRY_COMPARE(root.homeKind(), CorvaneQelApp::HomeKind::SignIn);
    QWidget* signIn = root.homeView();
    QSignalSpy rebuilt(&root, &CorvaneQelApp::rebuilt);

    // Three notifications in a row give one rebuild, and the same view stays.
    root.engine().switchLanguage(QStringLiteral("de"));
    root.engine().switchLanguage(QStringLiteral("ar"));
    root.engine().setBackendUrl(QStringLiteral("https://example.test/backend/api"));
    QVERIFY(rebuilt.wait());
    QCOMPARE(rebuilt.count(), 1);
    QCOMPARE(root.homeView(), signIn);

    root.engine().enterDemoMode();
    QTRY_COMPARE(root.homeKind(), CorvaneQelApp::HomeKind::Shell);
    QWidget* shell = root.homeView();
    root.engine().updateFlightStatus(1, QStringLiteral("DELAYED"));
    QVERIFY(rebuilt.wait());
    QCOMPARE(root.homeView(), shell);
}

// A session restored at start whose backend cannot be reached opens the shell on the airport's
// own (empty) lists, says on screen that its data could not be loaded, and shows nothing of the
// demonstration's.
void TestRoot::restoredSessionWithAnUnusableBackendSaysSo() {
    EngineServices services = makeMemoryServices(); // its backend address refuses connections
    static_cast<MemoryPreferencesStore&>(*services.preferences)
        .values.insert(QString::fromLatin1(kPrefSavedUser),
                       QStringLiteral(R"({"username":"ops","full_name":"Ops Lead","role":"ADMIN"})"));
    static_cast<MemorySecretStore&>(*services.secrets)
        .values.insert(QString::fromLatin1(kPrefSavedToken), QStringLiteral("tok-saved"));
    CorvaneQelApp root(std::move(services));
    root.resize(1280, 720);
    root.show();
    QTRY_COMPARE_WITH_TIMEOUT(root.homeKind(), CorvaneQelApp::HomeKind::Shell, 20000);

    auto* shell = qobject_cast<MainShell*>(root.homeView());
    QVERIFY(shell);
    QTRY_VERIFY(shell->dataStateBar()->isVisible());
    QCOMPARE(shell->dataStateBar()->textLabel()->text(),
             QStringLiteral("The airport's data could not be loaded: The server could not be reached."));
    QVERIFY(shell->dataStateBar()->retryButton()->isVisible());
    QVERIFY(root.engine().flights.isEmpty());
    QVERIFY(root.engine().bags.isEmpty());
}

// Entering the shell from the sign-in screen: the first frame painted is already laid out
// at the window's size (not the sidebar squeezed into the top bar, nor the buttons over the
// title).
void TestRoot::firstFrameOfTheShellIsItsFinalLayout() {
    CorvaneQelApp root(makeMemoryServices());
    root.resize(1280, 720);
    root.show();
    QVERIFY(QTest::qWaitForWindowExposed(&root));
    QTRY_COMPARE(root.homeKind(), CorvaneQelApp::HomeKind::SignIn);

    FirstShellPaint first;
    root.engine().enterDemoMode();
    QTRY_VERIFY(first.seen);

    QCOMPARE(first.shell, root.rect());
    QCOMPARE(first.topBar, QRect(0, 0, 1280, ShellTopBar::kHeight));
    QVERIFY(first.sidebarShown);
    QCOMPARE(first.sidebar,
             QRect(0, ShellTopBar::kHeight, ShellSidebar::kDesktopWidth, 720 - ShellTopBar::kHeight));
    QVERIFY(!first.title.isEmpty());
    QCOMPARE(first.buttons.size(), 2);
    for (const QRect& button : std::as_const(first.buttons))
        QVERIFY(!button.intersects(first.title));
}

QTEST_MAIN(TestRoot)
#include "tst_root.moc"
