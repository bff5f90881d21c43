// Opening the network library from a folder, as the application's library does at its first
// request: the library built beside it makes requests; a folder without it, or with a file of
// that name that is no library, gives a transport whose every request fails naming why.

#include "network_loader/network_loader.h"
#include "services/backend_client.h"
#include "support/log_capture.h"
#include "support/memory_stores.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using qel::test::LogCapture;
using namespace qel::backend;

namespace {

// The failure of one GET through `transport`, or an empty text when it got an answer. (Caught
// inside a coroutine: QCoro::waitFor never returns from a task that throws.)
QCoro::Task<QString> getFailure(Transport& transport, QString url) {
    try {
        co_await fetch(transport, QByteArrayLiteral("GET"), std::move(url), {}, {});
    } catch (const GatewayError& error) {
        co_return QString::fromStdString(error.what());
    }
    co_return QString();
}

QString failureOfGet(Transport& transport, const QString& url) {
    return QCoro::waitFor(getFailure(transport, url));
}

} // namespace

class TestNetworkLoader : public QObject {
    Q_OBJECT

private slots:
    void theBuiltLibraryMakesRequests() {
        LogCapture log;
        const QString folder = QStringLiteral(QEL_NETWORK_LIBRARY_FOLDER);
        std::unique_ptr<Transport> transport = openTransportIn(folder);
        QVERIFY(transport->manager());
        const QString path = QDir::toNativeSeparators(QDir(folder).filePath(networkLibraryFileName()));
        QCOMPARE(log.linesStartingWith(QStringLiteral("Network library:")),
                 QStringList{QStringLiteral("Network library: ") + path});
        // A failure inside the library comes back as its text.
        QCOMPARE(failureOfGet(*transport, qel::test::kUnreachableBackend), QStringLiteral("Connection refused"));
    }

    void aFolderWithoutTheLibraryFailsEveryRequest_data() {
        QTest::addColumn<QByteArray>("fileContent"); // null: no file of the library's name
        QTest::newRow("no such file") << QByteArray();
        QTest::newRow("a file that is no library") << QByteArrayLiteral("not a shared library\n");
    }

    void aFolderWithoutTheLibraryFailsEveryRequest() {
        QFETCH(QByteArray, fileContent);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = QDir::toNativeSeparators(folder.filePath(networkLibraryFileName()));
        if (!fileContent.isNull()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(fileContent), fileContent.size());
        }

        LogCapture log;
        std::unique_ptr<Transport> transport = openTransportIn(folder.path());
        QVERIFY(transport);
        QVERIFY(!transport->manager());
        transport->abortAll(); // nothing in flight: nothing happens

        const QString prefix = QStringLiteral("the network library %1 cannot be used: ").arg(path);
        const QStringList logged = log.linesStartingWith(QStringLiteral("Network library: "));
        QCOMPARE(logged.size(), 1);
        QVERIFY2(logged.first().startsWith(QStringLiteral("Network library: ") + prefix), qPrintable(logged.first()));
        // Every request, not only the first, fails with the same text.
        for (int request = 0; request < 2; ++request) {
            const QString failure = failureOfGet(*transport, qel::test::kUnreachableBackend);
            QVERIFY2(failure.startsWith(prefix) && failure.size() > prefix.size(), qPrintable(failure));
        }
    }
};

QTEST_GUILESS_MAIN(TestNetworkLoader)
#include "tst_network_loader.moc"
