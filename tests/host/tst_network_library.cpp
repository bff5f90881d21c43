// The application library as halvern uses it: it opens the network library from its own
// folder at the first request, not before. Signs in through the sign-in screen's own form,
// against the reference server on 127.0.0.1 and against a port where nothing listens.

#include "main.h"
#include "support/backend_process.h"
#include "support/memory_stores.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <dlfcn.h>

#include <memory>

using qel::test::BackendProcess;
using qel::test::BackendSeedOptions;
using qel::test::BackendStartOptions;
using qel::test::defaultBackendExecutable;

namespace {

const QString kNetworkLibrary = QDir::toNativeSeparators(QStringLiteral(QEL_NETWORK_LIBRARY_PATH));

// The application's debug log, as its library writes it.
QStringList appLog;
QtMessageHandler previousHandler = nullptr;

void keepAppLog(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (qstrcmp(context.category, "qel") == 0) {
        appLog.append(message);
        return;
    }
    previousHandler(type, context, message);
}

bool logHas(const QString& line) {
    return appLog.contains(line);
}

// Whether the dynamic linker has the library at `path` in this process.
bool isLoaded(const QString& path) {
    void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

// A window holding the application's root, as halvern makes it, with the backend at `url`.
struct Window {
    explicit Window(const QString& url) {
        qputenv("QEL_BACKEND_URL", url.toUtf8());
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        root = qel::createApplicationRoot(QApplication::arguments(), &window);
        layout->addWidget(root);
        window.resize(1280, 800);
        window.show();
        exposed = QTest::qWaitForWindowExposed(&window);
    }
    ~Window() { qunsetenv("QEL_BACKEND_URL"); }

    template <typename T> T* child(const char* name) const { return root->findChild<T*>(QLatin1String(name)); }

    // Signs in with the form, the session not remembered (the system's credential store stays out).
    void signIn(const QString& username, const QString& password) const {
        child<QLineEdit>("usernameField")->setText(username);
        child<QLineEdit>("passwordField")->setText(password);
        if (child<QCheckBox>("autoLoginBox")->isChecked())
            child<QCheckBox>("autoLoginBox")->click();
        QTest::mouseClick(child<QPushButton>("submitButton"), Qt::LeftButton);
    }

    QWidget window;
    QWidget* root = nullptr;
    bool exposed = false;
};

} // namespace

class TestNetworkLibrary : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(_home.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(_home.filePath(QStringLiteral("config"))));
        qputenv("XDG_DATA_HOME", QFile::encodeName(_home.filePath(QStringLiteral("data"))));
        previousHandler = qInstallMessageHandler(keepAppLog);
        qel::prepareApplication();
    }

    void cleanupTestCase() { qInstallMessageHandler(previousHandler); }

    // Runs first: nothing before it in this process has made a request.
    void openedAtTheFirstRequest() {
        BackendProcess backend(defaultBackendExecutable());
        const BackendSeedOptions seed;
        QVERIFY2(backend.seed(seed), qPrintable(backend.commandOutput()));
        BackendStartOptions start;
        start.https = false;
        QVERIFY2(backend.start(start), qPrintable(backend.output()));

        Window w(backend.httpBaseUrl().toString());
        QVERIFY(w.exposed);
        QVERIFY(w.child<QPushButton>("submitButton"));
        QVERIFY2(!isLoaded(kNetworkLibrary), "the sign-in screen opened the network library");

        w.signIn(QStringLiteral("admin"), seed.adminPassword);
        QTRY_VERIFY2_WITH_TIMEOUT(w.child<QWidget>("mainShell"), qPrintable(appLog.join(u'\n')), 20000);
        QVERIFY(isLoaded(kNetworkLibrary));
        QVERIFY2(logHas(QStringLiteral("Network library: ") + kNetworkLibrary), qPrintable(appLog.join(u'\n')));
    }

    // A request that gets no answer fails in the network library; the sign-in hears why.
    void aFailureArrivesAsItsText() {
        Window w(qel::test::kUnreachableBackend);
        QVERIFY(w.exposed);
        appLog.clear();
        w.signIn(QStringLiteral("admin"), QStringLiteral("whatever-9"));
        QTRY_VERIFY_WITH_TIMEOUT(logHas(QStringLiteral("Login exception: Connection refused")), 20000);
        QTRY_VERIFY(w.child<QPushButton>("submitButton")->isEnabled());
        QVERIFY(!w.child<QWidget>("mainShell"));
    }

private:
    QTemporaryDir _home;
};

int main(int argc, char** argv) {
    // The application's debug lines are what this test reads.
    qputenv("QT_LOGGING_RULES", "qel.debug=true");
    QStandardPaths::setTestModeEnabled(true);
    qel::prepareProcess();
    QApplication application(argc, argv);
    TestNetworkLibrary test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_network_library.moc"
