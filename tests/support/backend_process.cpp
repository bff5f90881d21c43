/*
 * Starts a server executable as a child process, waits until it prints the line naming its ports,
 * and turns those ports into base URLs. A start first needs a database location and, with HTTPS
 * on, a certificate; making the certificate and seeding are separate runs of the same executable
 * through runCommand. The server's output passes through collectOutput, which keeps it for failure
 * messages and looks for the ports in it.
 */
#include "support/backend_process.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>

namespace qel::test {

namespace {

// Applied twice by stop(), after terminate and again after kill, so stopping a stuck server can
// take up to 20 seconds.
constexpr int kStopTimeoutMs = 10'000;
constexpr int kCommandTimeoutMs = 300'000;

// With "0" the system picks a free port, which the server reports back; "off" comes back as the
// same word and is stored as port 0.
QString portArgument(bool enabled) {
    return enabled ? QStringLiteral("0") : QStringLiteral("off");
}

} // namespace

BackendProcess::BackendProcess(QString executable, std::shared_ptr<TestDatabase> database)
    : m_executable(std::move(executable)), m_database(std::move(database)) {}

BackendProcess::~BackendProcess() {
    stop();
}

QString BackendProcess::databaseLocation() {
    if (!m_database->ensureCreated())
        m_commandOutput = QStringLiteral("no test database: %1").arg(m_database->errorString());
    return m_database->location();
}

// The certificate is made once per object and kept in its temporary folder, so a restarted server
// gets the same one and an SSL configuration taken earlier still fits.
bool BackendProcess::ensureCertificate() {
    const QString directory = m_directory.filePath(QStringLiteral("tls"));
    if (QFileInfo::exists(directory + QStringLiteral("/cert.pem")))
        return true;
    if (runCommand({QStringLiteral("make-cert"), QStringLiteral("--out"), directory}) != 0) {
        m_output += "make-cert failed: " + m_commandOutput.toUtf8();
        return false;
    }
    return true;
}

bool BackendProcess::start(const BackendStartOptions& options) {
    // Stopping comes before the clearing because stop() collects the old server's last output,
    // which would otherwise end up in the new server's log.
    stop();
    m_output.clear();
    m_stdoutLine.clear();
    m_listening = false;
    m_httpPort = m_httpsPort = 0;
    if (!m_directory.isValid()) {
        m_output = "cannot create a temporary directory";
        return false;
    }
    if (options.https && !ensureCertificate())
        return false;
    if (databaseLocation().isEmpty()) {
        m_output += m_commandOutput.toUtf8();
        return false;
    }

    QStringList arguments{QStringLiteral("serve"),
                          QStringLiteral("--db"),
                          m_database->location(),
                          QStringLiteral("--http-port"),
                          portArgument(options.http),
                          QStringLiteral("--https-port"),
                          portArgument(options.https),
                          QStringLiteral("--clock-offset"),
                          QString::number(options.clockOffsetSeconds),
                          QStringLiteral("--failure-delay-max"),
                          options.failureDelayMax};
    if (!options.registration.isEmpty())
        arguments << QStringLiteral("--registration") << options.registration;
    if (options.fastHash)
        arguments << QStringLiteral("--fast-hash");
    if (options.https)
        arguments << QStringLiteral("--cert") << m_directory.filePath(QStringLiteral("tls/cert.pem"))
                  << QStringLiteral("--key") << m_directory.filePath(QStringLiteral("tls/key.pem"));
    if (!options.basePath.isNull())
        arguments << QStringLiteral("--base-path") << options.basePath;
    if (options.tokenTtlSeconds)
        arguments << QStringLiteral("--token-ttl") << QString::number(*options.tokenTtlSeconds);
    arguments << options.extraArguments;

    // Works out the prefix for the URLs: null means the default, while an empty but non-null path
    // means no prefix. For example " api/v1// " is trimmed to "api/v1//", loses both end slashes
    // and becomes "/api/v1"; "/" becomes empty.
    QString basePath =
        options.basePath.isNull() ? QStringLiteral("/backend/api") : options.basePath.trimmed();
    while (basePath.endsWith(QLatin1Char('/')))
        basePath.chop(1);
    if (!basePath.isEmpty() && !basePath.startsWith(QLatin1Char('/')))
        basePath.prepend(QLatin1Char('/'));
    m_basePath = basePath;

    m_process = std::make_unique<QProcess>();
    QProcess* process = m_process.get();
    QEventLoop loop;
    // The loop is the context object, so this connection ends with start(); the one for standard
    // error belongs to the process and goes on collecting while the server runs.
    QObject::connect(process, &QProcess::readyReadStandardOutput, &loop, [this, &loop] {
        collectOutput();
        if (m_listening)
            loop.quit();
    });
    QObject::connect(process, &QProcess::readyReadStandardError, process, [this] { collectOutput(); });
    QObject::connect(process, &QProcess::finished, &loop, &QEventLoop::quit);
    // A program that cannot be started does not emit finished, so the error signal has to end the
    // wait too.
    QObject::connect(process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);

    process->start(m_executable, arguments);
    deadline.start(kStartTimeoutMs);
    loop.exec();

    collectOutput();
    if (!m_listening) {
        // The error text must be read before stop(), which destroys the process object.
        m_output += "\n[BackendProcess] the server did not report LISTENING (" +
                    process->errorString().toUtf8() + ")\n";
        stop();
        return false;
    }
    return true;
}

void BackendProcess::collectOutput() {
    if (!m_process)
        return;
    const QByteArray errors = m_process->readAllStandardError();
    m_output += errors;
    const QByteArray out = m_process->readAllStandardOutput();
    m_output += out;
    m_stdoutLine += out;
    // Output arrives in arbitrary pieces, so only complete lines are taken and the rest waits in
    // the buffer. After "LISTENING http=40" nothing is parsed yet; once "123 https=off" and a line
    // end follow, the ports become 40123 and 0, since toUInt() gives 0 for "off".
    while (!m_listening && m_stdoutLine.contains('\n')) {
        const qsizetype end = m_stdoutLine.indexOf('\n');
        const QByteArray line = m_stdoutLine.left(end);
        m_stdoutLine.remove(0, end + 1);
        static const QRegularExpression listening(
            QStringLiteral("^LISTENING http=(\\d+|off) https=(\\d+|off)\\s*$"));
        const auto match = listening.match(QString::fromUtf8(line));
        if (match.hasMatch()) {
            m_httpPort = quint16(match.captured(1).toUInt());
            m_httpsPort = quint16(match.captured(2).toUInt());
            m_listening = true;
        }
    }
}

void BackendProcess::stop() {
    if (!m_process)
        return;
    if (m_process->state() != QProcess::NotRunning) {
        m_process->terminate();
        if (!m_process->waitForFinished(kStopTimeoutMs)) {
            m_process->kill();
            m_process->waitForFinished(kStopTimeoutMs);
        }
    }
    // Must come before the reset, as unread output is lost with the process object.
    collectOutput();
    m_process.reset();
    m_listening = false;
}

qint64 BackendProcess::processId() const {
    return isRunning() ? m_process->processId() : 0;
}

bool BackendProcess::isRunning() const {
    return m_process && m_process->state() == QProcess::Running && m_listening;
}

bool BackendProcess::seed(const BackendSeedOptions& options) {
    if (databaseLocation().isEmpty())
        return false;
    QStringList arguments{QStringLiteral("seed"),
                          QStringLiteral("--db"),
                          m_database->location(),
                          QStringLiteral("--fast-hash"),
                          QStringLiteral("--admin-password"),
                          options.adminPassword,
                          QStringLiteral("--synthetic-flights"),
                          QString::number(options.syntheticFlights),
                          QStringLiteral("--synthetic-bags"),
                          QString::number(options.syntheticBags),
                          QStringLiteral("--synthetic-invoices"),
                          QString::number(options.syntheticInvoices)};
    if (options.replace)
        arguments << QStringLiteral("--replace");
    // Converted to UTC so that the text is free of the local zone: 02:00 at UTC+2 is passed as
    // 00:00:00Z.
    if (options.asOf.isValid())
        arguments << QStringLiteral("--as-of") << options.asOf.toUTC().toString(Qt::ISODate);
    return runCommand(arguments) == 0;
}

int BackendProcess::runCommand(const QStringList& arguments) {
    QProcess command;
    command.setProcessChannelMode(QProcess::MergedChannels);
    command.start(m_executable, arguments);
    // Covers a program that could not start, one still running after five minutes and one that
    // crashed; all give -1, because exitCode() means nothing without a normal exit.
    if (!command.waitForFinished(kCommandTimeoutMs) || command.exitStatus() != QProcess::NormalExit) {
        command.kill();
        command.waitForFinished();
        m_commandOutput = QStringLiteral("%1 did not finish: %2").arg(m_executable, command.errorString());
        m_commandExitCode = -1;
        return m_commandExitCode;
    }
    m_commandOutput = QString::fromUtf8(command.readAll());
    m_commandExitCode = command.exitCode();
    return m_commandExitCode;
}

// The port is 0 before the first successful start and when HTTP was switched off. stop() leaves it
// as it was, so the URL alone does not show that a server is running.
QUrl BackendProcess::httpBaseUrl() const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_httpPort).arg(m_basePath));
}

QUrl BackendProcess::httpsBaseUrl() const {
    return QUrl(QStringLiteral("https://127.0.0.1:%1%2").arg(m_httpsPort).arg(m_basePath));
}

// Read from disk on each call, and empty until ensureCertificate() has made the file. Being
// self-signed, the certificate serves as its own CA.
QList<QSslCertificate> BackendProcess::caCertificates() const {
    return QSslCertificate::fromPath(m_directory.filePath(QStringLiteral("tls/cert.pem")), QSsl::Pem);
}

QSslConfiguration BackendProcess::sslConfiguration() const {
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setCaCertificates(caCertificates());
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    return configuration;
}

} // namespace qel::test
