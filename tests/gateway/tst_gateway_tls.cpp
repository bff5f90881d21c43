// The gateway over HTTPS against a local TLS server whose certificate comes from a CA made
// for the test: trusted only through QEL_EXTRA_CA_FILE or the settings file's ca_file, and never
// without verification.

#include "services/qel_engine.h"
#include "network/tls_trust.h"
#include "services/client_config.h"
#include "support/gateway_fixture.h"
#include "support/test_certificates.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace qel;
using namespace qel::test;

namespace {

const QByteArray kLoginAnswer = successEnvelope(
    R"({"token":"tok-tls","user":{"id":3,"username":"ops"},"airport":{"dataid":"APT-TLS-1"}})");

} // namespace

class GatewayTlsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void trustedThroughExtraCaFile();
    void signInAndLoadShareOneConnection();
    void trustFollowsAReplacedExtraCaFile();
    void trustedThroughTheSettingsFile_data();
    void trustedThroughTheSettingsFile();
    void untrusted_data();
    void untrusted();

private:
    QTemporaryDir _folder;
    std::optional<TestCertificates> _server;        // the server's CA and certificate
    std::optional<TestCertificates> _otherCa;       // a CA that did not sign the server
    std::optional<TestCertificates> _otherHostName; // a CA and a certificate for another host only
};

void GatewayTlsTest::initTestCase() {
    QVERIFY(_folder.isValid());
    QString error;
    for (const char* name : {"server", "other-ca", "other-host"}) {
        QVERIFY(QDir(_folder.path()).mkpath(QString::fromLatin1(name)));
    }
    _server = TestCertificates::generate(_folder.filePath("server"), &error);
    QVERIFY2(_server, qPrintable(error));
    _otherCa =
        TestCertificates::generate(_folder.filePath("other-ca"), &error, QStringLiteral("Other Test CA"));
    QVERIFY2(_otherCa, qPrintable(error));
    _otherHostName =
        TestCertificates::generate(_folder.filePath("other-host"), &error, QStringLiteral("Other Host CA"),
                                   QStringLiteral("DNS:backend.example"));
    QVERIFY2(_otherHostName, qPrintable(error));
}

void GatewayTlsTest::cleanup() {
    qunsetenv(backend::kExtraCaFileVariable);
    backend::setConfiguredExtraCaFile(QString(), QString());
}

void GatewayTlsTest::trustedThroughExtraCaFile() {
    const QSslConfiguration tls = _server->serverConfiguration();
    GatewayFixture fixture(&tls);
    QVERIFY(fixture.listening);
    QVERIFY(fixture.server.origin().startsWith(QStringLiteral("https://")));
    fixture.answerJson("/auth/login.php", kLoginAnswer);
    fixture.answerJson("/aodb/flights.php",
                       successEnvelope(R"({"flights":[{"id":9,"flight_number":"QX 9"}]})"));
    qputenv(backend::kExtraCaFileVariable, _server->caFile.toLocal8Bit());

    const LoginResult result = QCoro::waitFor(fixture.engine().loginOnBackend("ops", "pw", false));

    QVERIFY2(result.success, qPrintable(fixture.log.lines.join('\n')));
    QCOMPARE(fixture.engine().token, QStringLiteral("tok-tls"));
    QCOMPARE(fixture.engine().airport.dataId, QStringLiteral("APT-TLS-1"));
    // The load that follows ran over TLS too.
    QCOMPARE(fixture.server.requests.size(), 7);
    QCOMPARE(fixture.engine().flights.size(), 1);
    QCOMPARE(fixture.engine().flights.first().flightNumber, QStringLiteral("QX 9"));
    QCOMPARE(fixture.server.requests.at(1).header("Authorization"), QByteArray("Bearer tok-tls"));
    QVERIFY(fixture.log.lines.isEmpty());
}

// A sign-in and its data load are seven requests over one kept-alive connection: one TLS
// handshake, not one per request.
void GatewayTlsTest::signInAndLoadShareOneConnection() {
    const QSslConfiguration tls = _server->serverConfiguration();
    GatewayFixture fixture(&tls);
    QVERIFY(fixture.listening);
    fixture.answerJson("/auth/login.php", kLoginAnswer);
    fixture.answerJson("/aodb/flights.php",
                       successEnvelope(R"({"flights":[{"id":9,"flight_number":"QX 9"}]})"));
    qputenv(backend::kExtraCaFileVariable, _server->caFile.toLocal8Bit());
    QSignalSpy handshakes(fixture.engine().network(), &QNetworkAccessManager::encrypted);

    const LoginResult result = QCoro::waitFor(fixture.engine().loginOnBackend("ops", "pw", false));
    QVERIFY2(result.success, qPrintable(fixture.log.lines.join('\n')));
    QCoro::waitFor(fixture.engine().fetchAllDataFromBackend());

    QCOMPARE(fixture.server.requests.size(), 13);
    QCOMPARE(fixture.server.connectionsAccepted, 1);
    QCOMPARE(handshakes.size(), 1);
}

// The trust list is built once per extra CA file, and built again when the file is replaced: a
// deployment that rolls its CA does not have to restart the program. (Each sign-in runs on an
// engine of its own: a network manager keeps the TLS settings of the connections it made.)
void GatewayTlsTest::trustFollowsAReplacedExtraCaFile() {
    const QSslConfiguration tls = _server->serverConfiguration();
    const QString caFile = _folder.filePath(QStringLiteral("rolled-ca.pem"));
    const auto install = [&caFile](const QString& source, const QDateTime& modified) {
        QFile::remove(caFile);
        QFile file(caFile);
        QFile from(source);
        if (!from.open(QIODevice::ReadOnly) || !file.open(QIODevice::WriteOnly))
            return false;
        file.write(from.readAll());
        // Two replacements within the file system's time resolution must still differ.
        return file.flush() && file.setFileTime(modified, QFileDevice::FileModificationTime);
    };
    const auto signIn = [&tls](QStringList& log) {
        GatewayFixture fixture(&tls);
        fixture.answerJson("/auth/login.php", kLoginAnswer);
        const bool success = QCoro::waitFor(fixture.engine().loginOnBackend("ops", "pw", false)).success;
        log = fixture.log.lines;
        return success && fixture.server.requests.first().path == kApiPath + "/auth/login.php";
    };
    const QDateTime first = QDateTime::currentDateTimeUtc().addSecs(-60);
    QVERIFY(install(_otherCa->caFile, first));
    qputenv(backend::kExtraCaFileVariable, caFile.toLocal8Bit());

    QStringList log;
    QVERIFY(!signIn(log));
    QCOMPARE(log.size(), 1);
    QVERIFY2(log.first().contains(QStringLiteral("SSL")), qPrintable(log.first()));

    QVERIFY(install(_server->caFile, first.addSecs(30)));
    QVERIFY2(signIn(log), qPrintable(log.join('\n')));

    QVERIFY(install(_otherCa->caFile, first.addSecs(40)));
    QVERIFY(!signIn(log));
}

// client.conf's ca_file, read and handed over as the program does at start: the way to trust a
// private CA for a program started from the menu, where no environment variable reaches.
void GatewayTlsTest::trustedThroughTheSettingsFile_data() {
    QTest::addColumn<QString>("caFileLine");  // the file's line; "SERVER" and "OTHER" stand for the CAs' paths
    QTest::addColumn<QString>("environment"); // QEL_EXTRA_CA_FILE, or empty
    QTest::addColumn<QString>("failureText"); // empty: the sign-in succeeds
    QTest::newRow("the server's CA") << "ca_file = SERVER" << QString() << QString();
    QTest::newRow("a file beside client.conf, named relative to it")
        << "ca_file = company-ca.pem" << QString() << QString();
    QTest::newRow("another CA") << "ca_file = OTHER" << QString() << "SSL";
    QTest::newRow("an empty value adds nothing") << "ca_file =" << QString() << "SSL";
    QTest::newRow("a missing file: said with the settings file's name")
        << "ca_file = missing.pem" << QString() << "client.conf (ca_file) cannot be read";
    QTest::newRow("QEL_EXTRA_CA_FILE wins over ca_file")
        << "ca_file = SERVER" << _otherCa->caFile << "SSL";
    QTest::newRow("QEL_EXTRA_CA_FILE wins over ca_file, the other way round")
        << "ca_file = OTHER" << _server->caFile << QString();
}

void GatewayTlsTest::trustedThroughTheSettingsFile() {
    QFETCH(QString, caFileLine);
    QFETCH(QString, environment);
    QFETCH(QString, failureText);
    QTemporaryDir settings;
    QVERIFY(settings.isValid());
    QVERIFY(QFile::copy(_server->caFile, settings.filePath(QStringLiteral("company-ca.pem"))));
    const QString configPath = settings.filePath(QStringLiteral("client.conf"));
    QFile config(configPath);
    QVERIFY(config.open(QIODevice::WriteOnly));
    caFileLine.replace(QStringLiteral("SERVER"), _server->caFile).replace(QStringLiteral("OTHER"), _otherCa->caFile);
    config.write("backend_url = https://127.0.0.1/backend/api\n" + caFileLine.toUtf8() + '\n');
    config.close();
    if (!environment.isEmpty())
        qputenv(backend::kExtraCaFileVariable, environment.toLocal8Bit());

    const ClientConfigFile read = readClientConfigFile(configPath);
    QVERIFY2(read.problems.isEmpty(), qPrintable(read.problems.join(u'\n')));
    backend::setConfiguredExtraCaFile(read.caFile, configPath);

    const QSslConfiguration tls = _server->serverConfiguration();
    GatewayFixture fixture(&tls);
    QVERIFY(fixture.listening);
    fixture.answerJson("/auth/login.php", kLoginAnswer);
    const LoginResult result = QCoro::waitFor(fixture.engine().loginOnBackend("ops", "pw", false));

    if (failureText.isEmpty()) {
        QVERIFY2(result.success, qPrintable(fixture.log.lines.join('\n')));
        QCOMPARE(fixture.engine().token, QStringLiteral("tok-tls"));
        return;
    }
    QVERIFY(!result.success);
    QVERIFY(result.failure);
    QCOMPARE(result.failure->cause, backend::FailureCause::Untrusted);
    QCOMPARE(fixture.log.lines.size(), 1);
    QVERIFY2(fixture.log.lines.first().contains(failureText), qPrintable(fixture.log.lines.first()));
    QVERIFY(fixture.server.requests.isEmpty());
}

void GatewayTlsTest::untrusted_data() {
    QTest::addColumn<QString>("serverCertificates"); // "server" or "other-host"
    QTest::addColumn<QString>("extraCaFile");        // empty: the setting is absent
    QTest::addColumn<QString>("failureText");
    QTest::newRow("no extra CA") << "server" << QString() << "SSL";
    QTest::newRow("another CA") << "server"
                                << "other-ca/ca.pem"
                                << "SSL";
    QTest::newRow("certificate for another host") << "other-host"
                                                  << "other-host/ca.pem"
                                                  << "SSL";
    QTest::newRow("CA file missing") << "server"
                                     << "missing.pem"
                                     << "QEL_EXTRA_CA_FILE";
    QTest::newRow("CA file without a certificate") << "server"
                                                   << "server/server.ext"
                                                   << "QEL_EXTRA_CA_FILE";
}

void GatewayTlsTest::untrusted() {
    QFETCH(QString, serverCertificates);
    QFETCH(QString, extraCaFile);
    QFETCH(QString, failureText);
    const QSslConfiguration tls =
        (serverCertificates == u"server" ? _server : _otherHostName)->serverConfiguration();
    GatewayFixture fixture(&tls);
    QVERIFY(fixture.listening);
    fixture.answerJson("/auth/login.php", kLoginAnswer);
    if (!extraCaFile.isEmpty()) {
        qputenv(backend::kExtraCaFileVariable, _folder.filePath(extraCaFile).toLocal8Bit());
    }
    const QString tokenBefore = fixture.engine().token;

    const LoginResult result = QCoro::waitFor(fixture.engine().loginOnBackend("ops", "pw-tls", true));

    QVERIFY(!result.success);
    QCOMPARE(result.message,
             QStringLiteral("Unable to connect to Corvane Cloud Gateway. Please check internet connection."));
    // Said as a certificate that is not trusted, not as a server that cannot be reached.
    QVERIFY(result.failure);
    QCOMPARE(result.failure->cause, backend::FailureCause::Untrusted);
    QCOMPARE(fixture.log.lines.size(), 1);
    QVERIFY2(fixture.log.lines.first().startsWith(QStringLiteral("Login exception: ")) &&
                 fixture.log.lines.first().contains(failureText),
             qPrintable(fixture.log.lines.first()));
    QVERIFY(!fixture.log.lines.first().contains(QStringLiteral("pw-tls")));
    // Nothing was sent over an unverified connection.
    QVERIFY(fixture.server.requests.isEmpty());
    QCOMPARE(fixture.engine().token, tokenBefore);

    // The data load fails the same way for each of its six requests.
    QCoro::waitFor(fixture.engine().fetchAllDataFromBackend());
    QCOMPARE(fixture.log.lines.size(), 7);
    QVERIFY(fixture.server.requests.isEmpty());
}

QTEST_GUILESS_MAIN(GatewayTlsTest)
#include "tst_gateway_tls.moc"
