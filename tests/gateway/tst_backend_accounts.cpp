// The operator's account commands of the reference server (user add|passwd|disable|list,
// airport list|disable) run as the built program, and what they do to a server that runs on
// the same database at the time, spoken to over HTTP on 127.0.0.1; and the registration
// setting. CTest runs it once per store.

#include "support/backend_process.h"

#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

using qel::test::BackendProcess;
using qel::test::BackendStartOptions;
using qel::test::defaultBackendExecutable;

namespace {

const QString kSeedPassword = QStringLiteral("Seed-Pass-4821");
const QString kDemoDataId = QStringLiteral("APT-DXB-9021");
constexpr int kTimeoutMs = 60'000;

struct Answer {
    int status = 0;
    QByteArray raw;
    QJsonObject body;

    bool succeeded() const { return body.value("success") == QJsonValue(true); }
    QJsonObject data() const { return body.value("data").toObject(); }
};

Answer exchange(const QUrl& url, const QByteArray& body, const QByteArray& token = {},
                const QString& dataId = {}) {
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    if (!token.isEmpty()) {
        request.setRawHeader("Authorization", "Bearer " + token);
        request.setRawHeader("X-Data-Id", dataId.toUtf8());
    }
    QNetworkReply* reply = nullptr;
    if (body.isNull()) {
        reply = manager.get(request);
    } else {
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
        reply = manager.post(request, body);
    }
    QSignalSpy finished(reply, &QNetworkReply::finished);
    if (!reply->isFinished())
        finished.wait(kTimeoutMs);
    Answer answer;
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.raw = reply->readAll();
    answer.body = QJsonDocument::fromJson(answer.raw).object();
    delete reply;
    return answer;
}

QByteArray json(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

struct CommandResult {
    int exitCode = -1;
    QString out;
    QString err;
    QByteArray terminal; // what a pseudo-terminal on standard input showed

    QString all() const { return out + err; }
};

// Runs qel-backend with `arguments` ("{db}" stands for the database), `input` on its standard
// input.
CommandResult runCommand(BackendProcess& server, QStringList arguments, const QByteArray& input = {}) {
    arguments.replaceInStrings(QStringLiteral("{db}"), server.databaseLocation());
    QProcess process;
    process.start(server.executable(), arguments);
    CommandResult result;
    if (!process.waitForStarted(kTimeoutMs))
        return result;
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(kTimeoutMs) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.exitCode = process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

// Drains what the terminal shows without waiting for more.
void readTerminal(int master, QByteArray* shown) {
    char buffer[512];
    for (;;) {
        pollfd ready{master, POLLIN, 0};
        if (::poll(&ready, 1, 0) <= 0 || !(ready.revents & POLLIN))
            return;
        const ssize_t got = ::read(master, buffer, sizeof buffer);
        if (got <= 0)
            return;
        shown->append(buffer, got);
    }
}

// Runs qel-backend with a pseudo-terminal as its standard input, as an operator at a terminal
// meets it: each line of `typed` is typed once the command's standard error shows the next
// password prompt, never before (the terminal would show it before the command could turn
// echo off).
CommandResult runAtTerminal(BackendProcess& server, QStringList arguments, const QList<QByteArray>& typed) {
    CommandResult result;
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
        result.err = QStringLiteral("no pseudo-terminal: %1").arg(QString::fromLocal8Bit(strerror(errno)));
        return result;
    }
    const int terminal = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    arguments.replaceInStrings(QStringLiteral("{db}"), server.databaseLocation());
    QProcess process;
    process.setReadChannel(QProcess::StandardError); // where the prompts come
    process.setChildProcessModifier([terminal] {
        ::setsid();
        if (::dup2(terminal, STDIN_FILENO) < 0)
            ::_exit(125);
    });
    process.start(server.executable(), arguments);
    ::close(terminal);
    if (!process.waitForStarted(kTimeoutMs)) {
        ::close(master);
        return result;
    }
    QByteArray err;
    qsizetype prompts = 0;
    for (const QByteArray& line : typed) {
        // Each prompt ends with ": " and is the last thing written before the command reads.
        QDeadlineTimer deadline(kTimeoutMs);
        while (err.count(": ") <= prompts && process.state() == QProcess::Running && !deadline.hasExpired()) {
            process.waitForReadyRead(200);
            err += process.readAllStandardError();
            readTerminal(master, &result.terminal);
        }
        ++prompts;
        if (process.state() != QProcess::Running)
            break;
        [[maybe_unused]] const auto written = ::write(master, line.constData(), size_t(line.size()));
        [[maybe_unused]] const auto newline = ::write(master, "\n", 1);
    }
    if (!process.waitForFinished(kTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        ::close(master);
        return result;
    }
    readTerminal(master, &result.terminal);
    ::close(master);
    result.exitCode = process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(err + process.readAllStandardError());
    return result;
}

} // namespace

class TestBackendAccounts : public QObject {
    Q_OBJECT

    std::unique_ptr<BackendProcess> m_server;
    QTemporaryDir m_files;

    QUrl endpoint(const QString& path) const {
        QUrl url = m_server->httpBaseUrl();
        url.setPath(url.path() + path);
        return url;
    }
    Answer signIn(const QString& username, const QString& password) const {
        return exchange(endpoint("/auth/login.php"), json({{"username", username}, {"password", password}}));
    }
    Answer flights(const QByteArray& token, const QString& dataId = kDemoDataId) const {
        return exchange(endpoint("/aodb/flights.php"), QByteArray(), token, dataId);
    }
    QByteArray tokenOf(const Answer& signedIn) const {
        return signedIn.data().value("token").toString().toUtf8();
    }
    Answer registerAirport(const QString& iata, const QString& username, const QString& name = {}) const {
        return exchange(endpoint("/auth/register.php"),
                        json({{"iata_code", iata},
                              {"icao_code", ""},
                              {"name", name.isEmpty() ? iata + " International" : name},
                              {"city", "Springfield"},
                              {"country", "Utopia"},
                              {"username", username},
                              {"email", username + "@example.org"},
                              {"password", kSeedPassword}}));
    }
    QString passwordFile(const QByteArray& content) {
        static int count = 0;
        const QString path = m_files.filePath(QStringLiteral("password-%1").arg(++count));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            return {};
        return path;
    }
    // What the users and airports are, as the list commands print them.
    QString state() {
        return runCommand(*m_server, {"user", "list", "--db", "{db}"}).all() +
               runCommand(*m_server, {"airport", "list", "--db", "{db}"}).all();
    }

private slots:
    // Every test starts on a new database with the demonstration airport and a server on it.
    void init() {
        m_server = std::make_unique<BackendProcess>(defaultBackendExecutable());
        qel::test::BackendSeedOptions seed;
        seed.adminPassword = kSeedPassword;
        QVERIFY2(m_server->seed(seed), qPrintable(m_server->commandOutput()));
        BackendStartOptions start;
        start.https = false;
        QVERIFY2(m_server->start(start), qPrintable(m_server->output()));
    }

    void cleanup() { m_server.reset(); }

    // Closed, registration answers with the protocol's refusal (a JSON object whose "success"
    // is false, no "data"), before anything is stored; closed is the server's default.
    void registrationSetting_data() {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("open");
        QTest::newRow("open") << "open" << true;
        QTest::newRow("closed") << "closed" << false;
        QTest::newRow("not given") << "" << false;
    }

    void registrationSetting() {
        QFETCH(QString, setting);
        QFETCH(bool, open);
        BackendStartOptions start;
        start.https = false;
        start.registration = setting;
        QVERIFY2(m_server->start(start), qPrintable(m_server->output()));
        const QString before = state();

        const Answer answer = registerAirport("LHR", "heathrow_admin");
        QCOMPARE(answer.succeeded(), open);
        QVERIFY2(answer.body.contains("success"), answer.raw.constData());
        if (open) {
            QCOMPARE(answer.status, 201);
            QVERIFY(state().contains("\theathrow_admin\t"));
        } else {
            QCOMPARE(answer.status, 403);
            QCOMPARE(answer.body.value("success"), QJsonValue(false));
            QVERIFY(!answer.body.contains("data"));
            QVERIFY(answer.body.value("message").toString().contains("closed"));
            QCOMPARE(state(), before);
            QVERIFY(m_server->output().contains("registration is closed"));
        }
    }

    void addedUserSignsIn_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QByteArray>("given");
        QTest::addColumn<QString>("password");
        QTest::newRow("file") << "file" << QByteArray("Gate-Lead-4410\n") << "Gate-Lead-4410";
        QTest::newRow("file without a line end")
            << "file" << QByteArray("Gate-Lead-4410") << "Gate-Lead-4410";
        QTest::newRow("file written on Windows, more lines")
            << "file" << QByteArray("Gate-Lead-4410\r\nsecond line\n") << "Gate-Lead-4410";
        QTest::newRow("standard input")
            << "stdin" << QByteArray("Pass wörd with spaces ✈\n") << "Pass wörd with spaces ✈";
        QTest::newRow("terminal") << "terminal" << QByteArray("Typed-At-Terminal-77")
                                  << "Typed-At-Terminal-77";
    }

    void addedUserSignsIn() {
        QFETCH(QString, source);
        QFETCH(QByteArray, given);
        QFETCH(QString, password);
        QStringList add{"user",        "add",       "--db",       "{db}",
                        "--airport",   "dxb",       "--role",     "ramp_officer",
                        "--username",  "gate_lead", "--email",    "lead@dxb.example",
                        "--full-name", "Gate Lead", "--fast-hash"};
        CommandResult added;
        if (source == "file") {
            added = runCommand(*m_server, add + QStringList{"--password-file", passwordFile(given)});
        } else if (source == "stdin") {
            added = runCommand(*m_server, add + QStringList{"--password-file", "-"}, given);
        } else {
            added = runAtTerminal(*m_server, add, {given, given});
            // Asked twice, and what was typed was not shown.
            QCOMPARE(added.err.count("password"), 2);
            QVERIFY2(!added.terminal.contains(given), added.terminal.constData());
        }
        QVERIFY2(added.exitCode == 0, qPrintable(added.all()));
        QVERIFY2(
            QRegularExpression("^Added user \\d+ \"gate_lead\" \\(RAMP_OFFICER\\) to APT-DXB-9021\\.\\n$")
                .match(added.out)
                .hasMatch(),
            qPrintable(added.out));

        const Answer signedIn = signIn("gate_lead", password);
        QVERIFY2(signedIn.succeeded(), signedIn.raw.constData());
        const QJsonObject user = signedIn.data().value("user").toObject();
        QCOMPARE(user.value("role").toString(), QStringLiteral("RAMP_OFFICER"));
        QCOMPARE(user.value("full_name").toString(), QStringLiteral("Gate Lead"));
        QCOMPARE(user.value("email").toString(), QStringLiteral("lead@dxb.example"));
        QCOMPARE(signedIn.data().value("airport").toObject().value("dataid").toString(), kDemoDataId);
        QVERIFY(flights(tokenOf(signedIn)).succeeded());
        QVERIFY(!signIn("gate_lead", password + "x").succeeded());
        // The password is in neither the command's output nor the server's log.
        QVERIFY(!added.all().contains(password));
        QVERIFY(!m_server->output().contains(password));
    }

    void terminalPasswordsMustMatch() {
        const QString before = state();
        const CommandResult added =
            runAtTerminal(*m_server,
                          {"user", "add", "--db", "{db}", "--airport", "DXB", "--role", "OPERATOR",
                           "--username", "typo_user", "--fast-hash"},
                          {"First-Try-1234", "First-Try-1243"});
        QCOMPARE(added.exitCode, 3);
        QVERIFY2(added.err.contains("differ"), qPrintable(added.err));
        QCOMPARE(state(), before);
    }

    void refusedCommandsChangeNothing_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");

        const QStringList add{"user", "add",    "--db",     "{db}",       "--airport",
                              "DXB",  "--role", "OPERATOR", "--fast-hash"};
        const QStringList fromStdin{"--password-file", "-"};
        const QByteArray good = "Good-Pass-9912\n";
        QTest::newRow("unknown role")
            << QStringList{"user",   "add",     "--db",       "{db}",      "--airport",       "DXB",
                           "--role", "OPERATR", "--username", "new_agent", "--password-file", "-"}
            << good << 2 << "Unknown role";
        QTest::newRow("username taken, in other letters")
            << add + QStringList{"--username", "ADMIN"} + fromStdin << good << 3 << "is taken";
        QTest::newRow("username taken, full width")
            << add + QStringList{"--username", "ａｄｍｉｎ"} + fromStdin << good << 3 << "is taken";
        QTest::newRow("username with an invisible character")
            << add + QStringList{"--username", "new\u200Bagent"} + fromStdin << good << 3 << "invisible";
        QTest::newRow("password too short") << add + QStringList{"--username", "new_agent"} + fromStdin
                                            << QByteArray("Short-1\n") << 3 << "too short";
        QTest::newRow("empty password")
            << add + QStringList{"--username", "new_agent"} + fromStdin << QByteArray("\n") << 3 << "empty";
        QTest::newRow("password that is not UTF-8")
            << add + QStringList{"--username", "new_agent"} + fromStdin << QByteArray("\xff\xfe-Pass-1234\n")
            << 3 << "UTF-8";
        QTest::newRow("unknown airport")
            << QStringList{"user",   "add",      "--db",       "{db}",      "--airport",       "ZZZ",
                           "--role", "OPERATOR", "--username", "new_agent", "--password-file", "-"}
            << good << 3 << "no airport";
        QTest::newRow("no terminal and no password file")
            << add + QStringList{"--username", "new_agent"} << good << 2 << "No terminal";
        QTest::newRow("a password on the command line")
            << add + QStringList{"--username", "new_agent", "--password", "Good-Pass-9912"} << good << 2
            << "Unknown option";
        QTest::newRow("a password file that does not exist")
            << add + QStringList{"--username", "new_agent", "--password-file", "/nonexistent/password"}
            << good << 3 << "Cannot open";
        QTest::newRow("new password for an unknown user")
            << QStringList{"user",        "passwd",          "--db", "{db}", "--username",
                           "nobody_here", "--password-file", "-"}
            << good << 3 << "no user";
        QTest::newRow("new password too short")
            << QStringList{"user", "passwd", "--db", "{db}", "--username", "admin", "--password-file", "-"}
            << QByteArray("Short-1\n") << 3 << "too short";
        QTest::newRow("disable an unknown user")
            << QStringList{"user", "disable", "--db", "{db}", "--username", "nobody_here"} << QByteArray()
            << 3 << "no user";
        QTest::newRow("disable an unknown airport")
            << QStringList{"airport", "disable", "--db", "{db}", "--airport", "APT-ZZZ-0000"} << QByteArray()
            << 3 << "no airport";
        QTest::newRow("without --db") << QStringList{"user", "list"} << QByteArray() << 2 << "needs --db";
        QTest::newRow("a database that does not exist")
            << QStringList{"user", "list", "--db", "/nonexistent/qel.sqlite"} << QByteArray() << 3
            << "no database";
        QTest::newRow("unknown user command")
            << QStringList{"user", "remove", "--db", "{db}"} << QByteArray() << 2 << "Unknown user command";
    }

    void refusedCommandsChangeNothing() {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, input);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        const QString before = state();
        const CommandResult result = runCommand(*m_server, arguments, input);
        QCOMPARE(result.exitCode, exitCode);
        QVERIFY2(result.err.contains(message), qPrintable(result.err));
        QCOMPARE(result.out, QString());
        QCOMPARE(state(), before);
        QVERIFY(signIn("admin", kSeedPassword).succeeded());
    }

    // A reset password replaces the old one at once and signs out whoever used the old one.
    void newPasswordEndsTheSessions() {
        const Answer before = signIn("admin", kSeedPassword);
        QVERIFY2(before.succeeded(), before.raw.constData());
        const Answer other = signIn("ops_duty", kSeedPassword);
        QVERIFY(flights(tokenOf(before)).succeeded());

        const CommandResult changed = runCommand(
            *m_server,
            {"user", "passwd", "--db", "{db}", "--username", "Admin", "--password-file", "-", "--fast-hash"},
            "Brand-New-Pass-5521\n");
        QVERIFY2(changed.exitCode == 0, qPrintable(changed.all()));
        QCOMPARE(changed.out, QStringLiteral("Set the password of user 1 \"admin\"; 1 session ended.\n"));

        const Answer stale = flights(tokenOf(before));
        QCOMPARE(stale.status, 401);
        QVERIFY(!stale.succeeded());
        QVERIFY(!signIn("admin", kSeedPassword).succeeded());
        QVERIFY(signIn("admin", "Brand-New-Pass-5521").succeeded());
        QVERIFY(flights(tokenOf(other)).succeeded()); // another user's session stays
    }

    void disabledUserIsSignedOutAndRefused() {
        const Answer first = signIn("ramp_supv", kSeedPassword);
        const Answer second = signIn("ramp_supv", kSeedPassword);
        const Answer colleague = signIn("ops_duty", kSeedPassword);
        QVERIFY(flights(tokenOf(first)).succeeded());

        const CommandResult disabled =
            runCommand(*m_server, {"user", "disable", "--db", "{db}", "--username", "ramp_supv"});
        QVERIFY2(disabled.exitCode == 0, qPrintable(disabled.all()));
        QCOMPARE(disabled.out, QStringLiteral("Disabled user 4 \"ramp_supv\"; 2 sessions ended.\n"));

        for (const Answer& session : {first, second}) {
            const Answer refused = flights(tokenOf(session));
            QCOMPARE(refused.status, 401);
            QVERIFY(!refused.succeeded() && !refused.body.contains("data"));
        }
        const Answer again = signIn("ramp_supv", kSeedPassword);
        QCOMPARE(again.status, 403);
        QVERIFY(!again.succeeded() && !again.body.contains("data"));
        QVERIFY(again.body.value("message").toString().contains("disabled"));
        // A wrong password gets the usual answer: the refusal tells only who knows the password.
        const Answer wrong = signIn("ramp_supv", "Not-The-Password");
        QCOMPARE(wrong.status, 401);
        QVERIFY(!wrong.body.value("message").toString().contains("disabled"));
        QVERIFY(flights(tokenOf(colleague)).succeeded());
        QVERIFY(signIn("ops_duty", kSeedPassword).succeeded());

        const CommandResult twice =
            runCommand(*m_server, {"user", "disable", "--db", "{db}", "--username", "ramp_supv"});
        QCOMPARE(twice.exitCode, 0);
        QVERIFY(twice.out.contains("already disabled"));
    }

    void disabledAirportIsRefused() {
        const Answer registered = registerAirport("SJC", "sjc_admin");
        QVERIFY2(registered.succeeded(), registered.raw.constData());
        const QString otherDataId = registered.data().value("dataid").toString();
        const Answer dxb = signIn("admin", kSeedPassword);
        const Answer other = signIn("sjc_admin", kSeedPassword);
        QVERIFY(flights(tokenOf(dxb)).succeeded());

        const CommandResult disabled =
            runCommand(*m_server, {"airport", "disable", "--db", "{db}", "--airport", kDemoDataId});
        QVERIFY2(disabled.exitCode == 0, qPrintable(disabled.all()));
        QVERIFY2(disabled.out.startsWith("Disabled the airport APT-DXB-9021 (Dubai International Airport)"),
                 qPrintable(disabled.out));
        QVERIFY2(disabled.out.endsWith("; 1 session ended.\n"), qPrintable(disabled.out));

        const Answer data = flights(tokenOf(dxb));
        QVERIFY(!data.succeeded() && !data.body.contains("data"));
        for (const char* username : {"admin", "fbo_concierge"}) {
            const Answer refused = signIn(username, kSeedPassword);
            QCOMPARE(refused.status, 403);
            QVERIFY(!refused.succeeded() && !refused.body.contains("data"));
            QVERIFY(refused.body.value("message").toString().contains("airport is disabled"));
        }
        QVERIFY(flights(tokenOf(other), otherDataId).succeeded());
        QVERIFY(signIn("sjc_admin", kSeedPassword).succeeded());

        const CommandResult added =
            runCommand(*m_server,
                       {"user", "add", "--db", "{db}", "--airport", "DXB", "--role", "OPERATOR", "--username",
                        "late_hire", "--password-file", "-"},
                       "Late-Hire-7781\n");
        QCOMPARE(added.exitCode, 3);
        QVERIFY(added.err.contains("is disabled"));
    }

    // The lists show every account with its state, one a line; texts that came from a
    // registration cannot steer the operator's terminal.
    void listsShowWhatIsThere() {
        QVERIFY(registerAirport("SJC", "sjc_admin", QStringLiteral("Evil\x1b]0;owned\x07 Intl\nSecond line"))
                    .succeeded());
        QCOMPARE(
            runCommand(*m_server, {"user", "disable", "--db", "{db}", "--username", "ops_duty"}).exitCode, 0);

        const CommandResult users = runCommand(*m_server, {"user", "list", "--db", "{db}"});
        QCOMPARE(users.exitCode, 0);
        const QStringList lines = users.out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 1 + 8 + 1);
        QCOMPARE(lines.at(0), QStringLiteral("id\tusername\tairport\trole\tstate\te-mail\tfull name"));
        QCOMPARE(lines.at(1),
                 QStringLiteral("1\tadmin\tAPT-DXB-9021\tSUPERADMIN\tactive\tdirector@dxb-ops.example\t"
                                "Captain Khalid Al-Rumaithi (Director General)"));
        QVERIFY(lines.at(3).startsWith("3\tops_duty\tAPT-DXB-9021\tOPERATOR\tdisabled\t"));
        QVERIFY(QRegularExpression("^9\tsjc_admin\tAPT-SJC-\\d{4}\tSUPERADMIN\tactive\t")
                    .match(lines.at(9))
                    .hasMatch());

        const CommandResult only =
            runCommand(*m_server, {"user", "list", "--db", "{db}", "--airport", "sjc"});
        QCOMPARE(only.out.split('\n', Qt::SkipEmptyParts).size(), 2);

        const CommandResult airports = runCommand(*m_server, {"airport", "list", "--db", "{db}"});
        QCOMPARE(airports.exitCode, 0);
        const QStringList rows = airports.out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.at(0), QStringLiteral("id\tdata id\tIATA\tICAO\tstate\tusers\tname"));
        QCOMPARE(rows.at(1),
                 QStringLiteral("1\tAPT-DXB-9021\tDXB\tOMDB\tactive\t8\tDubai International Airport"));
        QVERIFY2(QRegularExpression(
                     "^2\tAPT-SJC-\\d{4}\tSJC\t\tactive\t1\tEvil\\?\\]0;owned\\? Intl\\?Second line$")
                     .match(rows.at(2))
                     .hasMatch(),
                 qPrintable(rows.at(2)));
    }
};

QTEST_GUILESS_MAIN(TestBackendAccounts)
#include "tst_backend_accounts.moc"
