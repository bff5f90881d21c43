// The application root: loading screen until start-up ends, then sign-in or shell, and
// rebuilding in place while the kind of view stays.

#include "root/corvane_qel_app.h"
#include "support/memory_stores.h"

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

} // namespace

class TestRoot : public QObject {
    Q_OBJECT

private slots:
    void loadingThenSignInThenShellThenSignIn();
    void loadingStaysUntilTheStoreAnswers();
    void rebuildKeepsTheViewWhileItsKindStays();
};

void TestRoot::loadingThenSignInThenShellThenSignIn() {
    CorvaneQelApp root(makeMemoryServices());
    root.resize(1280, 720);
    root.show();
    QCOMPARE(root.homeKind(), CorvaneQelApp::HomeKind::Loading);
    auto* caption = root.homeView()->findChild<QLabel*>(QStringLiteral("loadingCaption"));
    QVERIFY(caption);
    QCOMPARE(caption->text(), QStringLiteral("Corvane QEL Initializing..."));

    QTRY_COMPARE(root.homeKind(), CorvaneQelApp::HomeKind::SignIn);
    QVERIFY(!root.engine().isLoading);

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
    CorvaneQelApp root(makeMemoryServices(secrets));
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

QTEST_MAIN(TestRoot)
#include "tst_root.moc"
