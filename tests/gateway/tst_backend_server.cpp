// The reference backend server, run as its own process and spoken to over real HTTP and HTTPS
// on 127.0.0.1. CTest runs it once per store (QEL_TEST_STORE: an SQLite file, or a database on
// a PostgreSQL server that the test set-up started).

#include "support/backend_process.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

using qel::test::BackendProcess;
using qel::test::BackendSeedOptions;
using qel::test::BackendStartOptions;
using qel::test::defaultBackendExecutable;
using qel::test::TestDatabase;
using qel::test::TestStore;
using qel::test::testStore;

namespace {

// Given to the seeded users by initTestCase and used as the default in registration(). It has both
// letter cases, so that its lower-case form is a different, wrong password.
const QString kPassword = QStringLiteral("Gate-Pass-3958");
// The airport that the seeded users belong to. Data requests name it in X-Data-Id, and the other
// airports' tokens must be refused for it.
const QString kDemoDataId = QStringLiteral("APT-DXB-9021");

// One response, copied out of the QNetworkReply so that it outlives both the reply and its
// manager. The defaults describe a request that got no answer, which therefore fails the checks
// for a status or for success.
struct Answer {
    // Qt reports HTTP statuses such as 400 or 401 as errors too, so a value other than NoError
    // does not mean that the connection failed.
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    // Stays 0 when no HTTP status arrived, for example when the TLS handshake failed.
    int status = 0;
    QByteArray contentType;
    QByteArray raw;
    // Empty when the raw bytes are not a JSON object; succeeded() is then false and data() empty.
    QJsonObject body; // the envelope
    // Tells an answer that is an empty JSON object from one that is not an object at all, which
    // look alike in the member above.
    bool isJsonObject = false;

    // Only the JSON value true counts. A missing member, the number 1 or the text "true" is not
    // success.
    bool succeeded() const { return body.value("success") == QJsonValue(true); }
    // Gives an empty object when the member is missing, so tests that want no data at all look at
    // body.contains("data") instead.
    QJsonObject data() const { return body.value("data").toObject(); }
};

using Headers = QList<QPair<QByteArray, QByteArray>>;

// Sends one request and waits for its answer, so that tests read as plain sequences. Each call has
// a manager of its own, hence a new connection and nothing carried over from earlier calls; reuse
// of a connection is tested in keepAliveServesPipelinedRequestsInOrder with raw bytes.
Answer exchange(const QByteArray& verb, const QUrl& url, const QByteArray& body = {},
                const Headers& headers = {}, const QSslConfiguration* tls = nullptr) {
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    // Without a configuration Qt's default applies; the pointer is used only during this call.
    if (tls)
        request.setSslConfiguration(*tls);
    // Null and empty are different here. A GET passes the null default and gets no Content-Type,
    // while the "empty body" row passes QByteArray(""), which is not null, and is sent as JSON of
    // length 0.
    if (!body.isNull())
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
    // Takes the verb as text, so GET and POST share this one path.
    QNetworkReply* reply = manager.sendCustomRequest(request, verb, body);
    QSignalSpy finished(reply, &QNetworkReply::finished);
    // A spy only sees signals emitted after it was made. Were the reply already finished, wait()
    // would sit out its whole minute for a signal that does not come again.
    if (!reply->isFinished())
        finished.wait(60'000);
    Answer answer;
    answer.error = reply->error();
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    answer.raw = reply->readAll();
    // Bytes that do not parse give a null document, for which isObject() is false and object() is
    // empty, so no separate error branch is needed.
    const QJsonDocument document = QJsonDocument::fromJson(answer.raw);
    answer.isJsonObject = document.isObject();
    answer.body = document.object();
    // The manager owns the reply and is destroyed on return. Everything needed from the reply has
    // been copied by now.
    delete reply;
    return answer;
}

// Appends to the base's path and keeps scheme, host and port: base path "/backend/api" and
// "/auth/login.php" give "/backend/api/auth/login.php". The base must not end in a slash, or the
// path would hold two in a row.
QUrl endpoint(const QUrl& base, const QString& path) {
    QUrl url = base;
    url.setPath(base.path() + path);
    return url;
}

// For tests that start a server of their own and have no use for TLS. The shared server is started
// with the default options, because initTestCase wants a port for both protocols.
BackendStartOptions httpOnly() {
    BackendStartOptions options;
    options.https = false;
    return options;
}

// Compact output begins with the brace and, directly after it, the first key. The tests that
// smuggle in an extra member by inserting at position 1 or by replacing the brace depend on that.
QByteArray json(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Text values are escaped by the JSON writer, so names with quotes, control characters or letters
// of other scripts arrive as the test wrote them.
QByteArray loginBody(const QString& username, const QString& password) {
    return json({{"username", username}, {"password", password}});
}

QJsonObject registration(const QString& iata, const QString& username, const QString& password = kPassword) {
    return {{"iata_code", iata},
            {"icao_code", "K" + iata},
            {"name", iata + " International"},
            {"city", "Springfield"},
            {"country", "Utopia"},
            {"username", username},
            {"email", username + "@example.org"},
            {"password", password}};
}

// The two things a data endpoint asks for: the session's token and the airport whose records are
// wanted. The server compares them, and a token of another airport is answered with 403.
Headers dataHeaders(const QString& token, const QString& dataId) {
    return {{"Authorization", "Bearer " + token.toUtf8()}, {"X-Data-Id", dataId.toUtf8()}};
}

// The endpoints that serve records, used wherever a rule must hold for each of them. The resources
// endpoint returns four lists in one answer, the others are asked for one list each.
const QStringList kDataPaths{"/aodb/flights.php", "/rms/resources.php", "/billing/invoices.php",
                             "/brs/bags.php",     "/fbo/movements.php", "/ramp/dispatch.php"};

// Sends raw bytes on a new connection and collects what comes back until the server closes the
// connection.
QByteArray rawExchange(quint16 port, const QByteArray& bytes) {
    // Works below QNetworkAccessManager, which would not send malformed requests or two requests
    // in one go. The bytes must make the server close the connection; otherwise the call returns
    // only at the deadline, with what had come by then.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    // This text has no status line, so statusOf() turns it into 0 and the caller's comparison
    // fails.
    if (!socket.waitForConnected(10'000))
        return "not connected";
    socket.write(bytes);
    QByteArray received;
    QEventLoop loop;
    // Data, a close and the deadline each end one turn of the loop below, which then looks at the
    // socket's state again.
    QObject::connect(&socket, &QTcpSocket::readyRead, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    // One limit for the whole exchange and not for each piece: a single-shot timer is no longer
    // active once it has fired, which ends the loop.
    deadline.start(30'000);
    while (socket.state() == QAbstractSocket::ConnectedState && deadline.isActive()) {
        // Reads before it waits, so bytes that are already in the buffer are not left there until
        // the next signal.
        received += socket.readAll();
        loop.exec();
    }
    // The last bytes may come together with the close. The loop's condition is then false before
    // they were read, so they are fetched here.
    received += socket.readAll();
    return received;
}

int statusOf(const QByteArray& response) {
    // Anchored at the start, so only the first response in the bytes is looked at: "HTTP/1.1 404
    // Not Found" gives 404. Text without such a line gives 0, which no test expects.
    static const QRegularExpression statusLine(QStringLiteral("^HTTP/1\\.1 (\\d{3}) "));
    return statusLine.match(QString::fromLatin1(response)).captured(1).toInt();
}

} // namespace

// Most tests talk to one server that initTestCase seeds and starts, and they leave their airports
// and users in its database. Qt Test runs the slots in the order of declaration, so a code or
// username registered in one test is taken in the later ones. Tests that need another clock, base
// path, seed or a second instance create their own BackendProcess. serverLogHoldsNoSecrets stops
// the shared server and so has to stay last.
class TestBackendServer : public QObject {
    Q_OBJECT

private:
    // Serves the tests from initTestCase on and is stopped by serverLogHoldsNoSecrets.
    BackendProcess m_server{defaultBackendExecutable()};
    // Filled by login(), registerAirport() and remember(). A test that calls exchange() or
    // rawExchange() directly has to add to it by hand if its values are to be searched for.
    QStringList m_secretsSeen; // every password sent and token received, to check the server log
    // The session opened in initTestCase. Later tests read the demo airport's data with it, which
    // also shows that further sign-ins of the same user do not end it.
    QString m_adminToken;

    Answer login(const QString& username, const QString& password, bool overHttps = false) {
        // Noted before the request goes out, so passwords of refused sign-ins are searched for in
        // the log as well.
        m_secretsSeen << password;
        // A named object because exchange() takes a pointer to it, which must stay valid until the
        // answer is there.
        const QSslConfiguration tls = m_server.sslConfiguration();
        const Answer answer = exchange(
            "POST", endpoint(overHttps ? m_server.httpsBaseUrl() : m_server.httpBaseUrl(), "/auth/login.php"),
            loginBody(username, password), {}, overHttps ? &tls : nullptr);
        remember(answer);
        return answer;
    }

    Answer registerAirport(const QJsonObject& form) {
        // A form whose password is not text adds an empty entry, which the log check skips for its
        // length.
        m_secretsSeen << form.value("password").toString();
        const Answer answer =
            exchange("POST", endpoint(m_server.httpBaseUrl(), "/auth/register.php"), json(form));
        remember(answer);
        return answer;
    }

    // A GET on the shared server over HTTP. The empty braces pass a null body, so no Content-Type
    // is sent.
    Answer fetch(const QString& path, const Headers& headers) {
        return exchange("GET", endpoint(m_server.httpBaseUrl(), path), {}, headers);
    }

    void remember(const Answer& answer) {
        const QString token = answer.data().value("token").toString();
        // Refused answers carry no token, and an empty text would be found in any log.
        if (!token.isEmpty())
            m_secretsSeen << token;
    }

private slots:
    // Runs once before the other slots, and a failed check here keeps them from running. The order
    // matters: the database is seeded first, then the server is started on it, and only then can
    // the administrator sign in.
    void initTestCase() {
        QVERIFY2(m_server.seed({kPassword}), qPrintable(m_server.commandOutput()));
        // Unlike a password sent over HTTP this one does not pass through login(), so it is added
        // here for the search of the log at the end.
        if (testStore() == TestStore::PostgreSql)
            m_secretsSeen << qEnvironmentVariable("PGPASSWORD"); // the database's, from the set-up
        QVERIFY2(m_server.start(), qPrintable(m_server.output()));
        // Both ports must be known, since 0 would mean that the server does not listen for that
        // protocol and the later tests would fail with less telling messages.
        QVERIFY(m_server.httpPort() != 0);
        QVERIFY(m_server.httpsPort() != 0);
        const Answer admin = login("admin", kPassword);
        QVERIFY2(admin.succeeded(), admin.raw.constData());
        m_adminToken = admin.data().value("token").toString();
    }

    void loginAnswers_data() {
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");

        // The same sentence for a wrong password and for an unknown user, so that the answer does
        // not tell which usernames exist.
        const QString refused = QStringLiteral("Invalid username or password.");
        const QString missing = QStringLiteral("Username and password are required.");
        QTest::newRow("right password") << "admin" << kPassword << true << 200 << "";
        // Blanks at either end of the username are dropped before the lookup; the answer still
        // shows the name without them.
        QTest::newRow("blanks around the username") << "  admin " << kPassword << true << 200 << "";
        QTest::newRow("wrong password") << "admin"
                                        << "crane0000" << false << 401 << refused;
        QTest::newRow("password differs in case")
            << "admin" << kPassword.toLower() << false << 401 << refused;
        // Signing in needs the username exactly as stored, although registration treats "ADMIN" as
        // the same name and refuses it as taken.
        QTest::newRow("username differs in case") << "ADMIN" << kPassword << false << 401 << refused;
        QTest::newRow("unknown user") << "nobody" << kPassword << false << 401 << refused;
        // Missing input is answered with 400 and its own message, and input that does not match
        // with 401.
        QTest::newRow("empty password") << "admin"
                                        << "" << false << 400 << missing;
        QTest::newRow("empty username") << "" << kPassword << false << 400 << missing;
        // Pasted into an SQL text this would read username = 'admin' OR '1'='1' and fit every row.
        // As a bound value it is just a name that nobody has.
        QTest::newRow("quote trick in username") << "admin' OR '1'='1"
                                                 << "x" << false << 401 << refused;
        QTest::newRow("comment trick in username") << "admin'--"
                                                   << "x" << false << 401 << refused;
        QTest::newRow("quote trick in password") << "admin"
                                                 << "' OR '1'='1" << false << 401 << refused;
        // The percent sign fits any name in a LIKE comparison, so it shows that the username is
        // compared for equality.
        QTest::newRow("LIKE wildcard username") << "%" << kPassword << false << 401 << refused;
    }

    void loginAnswers() {
        QFETCH(QString, username);
        QFETCH(QString, password);
        QFETCH(bool, accepted);
        QFETCH(int, status);
        QFETCH(QString, message);

        const Answer answer = login(username, password);
        // Since Qt counts a 4xx status as an error, NoError is expected in exactly the rows that
        // are accepted.
        QCOMPARE(answer.error == QNetworkReply::NoError, accepted);
        QCOMPARE(answer.status, status);
        QVERIFY(answer.contentType.startsWith("application/json"));
        QVERIFY2(answer.isJsonObject, answer.raw.constData());
        QCOMPARE(answer.body.value("success"), QJsonValue(accepted));
        if (!accepted) {
            // The member must be absent and not merely empty, so a refusal cannot carry part of a
            // session or a user.
            QVERIFY2(!answer.body.contains("data"), answer.raw.constData());
            QCOMPARE(answer.body.value("message").toString(), message);
            return;
        }
        const QJsonObject data = answer.data();
        // 43 characters of the URL form of Base64 hold 32 bytes without padding: 256 bits at 6
        // bits a character need 42.7, rounded up to 43.
        QVERIFY(QRegularExpression("^[A-Za-z0-9_-]{43}$").match(data.value("token").toString()).hasMatch());
        // Signing in again gives a new token and does not hand out the one from initTestCase.
        QCOMPARE(data.value("token").toString() == m_adminToken, false);
        const QJsonObject user = data.value("user").toObject();
        QCOMPARE(user.value("username").toString(), QStringLiteral("admin"));
        QCOMPARE(user.value("role").toString(), QStringLiteral("SUPERADMIN"));
        QCOMPARE(user.value("full_name").toString(),
                 QStringLiteral("Captain Khalid Al-Rumaithi (Director General)"));
        QVERIFY(user.value("email").toString().startsWith("director@"));
        QVERIFY(user.value("id").isDouble());
        QVERIFY(!user.contains("password_hash"));
        const QJsonObject airport = data.value("airport").toObject();
        // Compares the whole object, so a member too many fails as well as one missing. The extra
        // parentheses keep the macro from splitting the braces at their commas.
        QCOMPARE(airport, (QJsonObject{{"dataid", kDemoDataId},
                                       {"iata_code", "DXB"},
                                       {"icao_code", "OMDB"},
                                       {"name", "Dubai International Airport"},
                                       {"city", "Dubai"},
                                       {"country", "United Arab Emirates"},
                                       {"runways_count", 2},
                                       {"terminals_count", 3}}));
    }

    void loginRefusesMalformedBodies_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("not JSON") << QByteArray("username=admin&password=x");
        QTest::newRow("JSON array") << QByteArray("[\"admin\", \"x\"]");
        // A number is refused and not turned into the text "12".
        QTest::newRow("numeric username") << QByteArray("{\"username\": 12, \"password\": \"x\"}");
        QTest::newRow("empty body") << QByteArray("");
    }

    void loginRefusesMalformedBodies() {
        QFETCH(QByteArray, body);
        // Sent without login(), which could only build well-formed bodies. The message is only
        // required to be there, since the four cases need not share a wording.
        const Answer answer = exchange("POST", endpoint(m_server.httpBaseUrl(), "/auth/login.php"), body);
        QCOMPARE(answer.status, 400);
        QVERIFY2(answer.isJsonObject, answer.raw.constData());
        QCOMPARE(answer.body.value("success"), QJsonValue(false));
        QVERIFY(!answer.body.value("message").toString().isEmpty());
        QVERIFY(!answer.body.contains("data"));
    }

    void bodiesThatNameAKeyTwiceAreRefused_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        // The right password, so that in the sign-in rows the repeated key is the only thing wrong
        // with the body.
        const QByteArray password = "\"password\":\"" + kPassword.toUtf8() + "\"";
        // Each of these would sign in as admin if the last of the two values counted.
        QTest::newRow("username twice")
            << "/auth/login.php"
            << "{\"username\":\"nobody\",\"username\":\"admin\"," + password + "}";
        // The doubled backslash sends the JSON escape for the letter n. The two keys differ as
        // bytes and are equal only once decoded, so a comparison of the raw text would miss the
        // pair.
        QTest::newRow("username twice, once escaped")
            << "/auth/login.php"
            << "{\"username\":\"nobody\",\"user\\u006eame\":\"admin\"," + password + "}";
        QTest::newRow("password twice") << "/auth/login.php"
                                        << "{\"username\":\"admin\",\"password\":\"x\"," + password + "}";
        // The outer keys are all different. The repeated one sits in an object inside an array, so
        // the check has to go through every level of the body.
        QTest::newRow("twice in a nested object")
            << "/auth/login.php"
            << "{\"username\":\"admin\"," + password + ",\"device\":[{\"id\":1,\"id\":2}]}";
        // replace() changes each brace it finds; the form is flat and has a single opening brace,
        // so exactly one extra name is put in front.
        QTest::newRow("registration")
            << "/auth/register.php"
            << json(registration("MIA", "mia_director")).replace("{", "{\"name\":\"X\",");
    }

    void bodiesThatNameAKeyTwiceAreRefused() {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        const Answer answer = exchange("POST", endpoint(m_server.httpBaseUrl(), path), body);
        QCOMPARE(answer.status, 400);
        QCOMPARE(answer.body.value("success"), QJsonValue(false));
        // The exact message matters, because a 400 alone could also come from some other fault in
        // the body.
        QCOMPARE(answer.body.value("message").toString(),
                 QStringLiteral("The request body must not name a key twice."));
        QVERIFY(!answer.body.contains("data"));
    }

    void keysAreReadAsSent() {
        // A byte order mark at the start of a key makes another key, not a second "username":
        // the sign-in is for "nobody", and not refused as naming a key twice.
        const QByteArray body =
            "{\"username\":\"nobody\",\"\xEF\xBB\xBFusername\":\"admin\",\"password\":\"" +
            kPassword.toUtf8() + "\"}";
        // A reader that dropped the mark would see "username" twice and answer 400, or take the
        // last one and sign in admin. The 401 rules out both.
        const Answer answer = exchange("POST", endpoint(m_server.httpBaseUrl(), "/auth/login.php"), body);
        QCOMPARE(answer.status, 401);
        QVERIFY(!answer.body.contains("data"));
        // And a body may start with a byte order mark, as JSON allows.
        const Answer marked = exchange("POST", endpoint(m_server.httpBaseUrl(), "/auth/login.php"),
                                       QByteArray("\xEF\xBB\xBF") + loginBody("admin", kPassword));
        QVERIFY2(marked.succeeded(), marked.raw.constData());
        // The request went around login(), so its token is noted here for the log check.
        remember(marked);
    }

    void seededUsersSignInWithTheirRoles_data() {
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("role");
        QTest::newRow("admin") << "admin"
                               << "SUPERADMIN";
        QTest::newRow("aocc_director") << "aocc_director"
                                       << "AOCC_DIRECTOR";
        QTest::newRow("ops_duty") << "ops_duty"
                                  << "OPERATOR";
        QTest::newRow("ramp_supv") << "ramp_supv"
                                   << "RAMP_OFFICER";
        QTest::newRow("brs_agent") << "brs_agent"
                                   << "BRS_AGENT";
        QTest::newRow("finance_officer") << "finance_officer"
                                         << "BILLING_OFFICER";
        QTest::newRow("fbo_concierge") << "fbo_concierge"
                                       << "FBO_MANAGER";
        QTest::newRow("concourse_tv") << "concourse_tv"
                                      << "FIDS_KIOSK";
    }

    // One row for each seeded user, all with the password given at seeding. Besides the role, each
    // must belong to the demo airport.
    void seededUsersSignInWithTheirRoles() {
        QFETCH(QString, username);
        QFETCH(QString, role);
        const Answer answer = login(username, kPassword);
        QVERIFY2(answer.succeeded(), answer.raw.constData());
        QCOMPARE(answer.data().value("user").toObject().value("role").toString(), role);
        QCOMPARE(answer.data().value("airport").toObject().value("dataid").toString(), kDemoDataId);
    }

    void httpsWithTrustedCertificate() {
        // The third argument selects the HTTPS address and the TLS configuration that trusts this
        // server's certificate.
        const Answer answer = login("admin", kPassword, true);
        QCOMPARE(answer.error, QNetworkReply::NoError);
        QVERIFY2(answer.succeeded(), answer.raw.constData());

        const QString token = answer.data().value("token").toString();
        const QSslConfiguration tls = m_server.sslConfiguration();
        // The token came over HTTPS and is used over HTTPS again; sign-in and data both have to
        // work on this port.
        const Answer flights = exchange("GET", endpoint(m_server.httpsBaseUrl(), "/aodb/flights.php"), {},
                                        dataHeaders(token, kDemoDataId), &tls);
        QVERIFY2(flights.succeeded(), flights.raw.constData());
        QCOMPARE(flights.data().value("flights").toArray().size(), 7);
    }

    void httpsRefusesUntrustedCertificate() {
        // Without the server's certificate among the trusted CAs the handshake must fail:
        // verification is really on.
        QSslConfiguration systemOnly = QSslConfiguration::defaultConfiguration();
        // The sign-in itself would be accepted, so a failure can only come from the certificate.
        const Answer answer = exchange("POST", endpoint(m_server.httpsBaseUrl(), "/auth/login.php"),
                                       loginBody("admin", kPassword), {}, &systemOnly);
        // The handshake comes before any HTTP, so the body with the password is not sent and there
        // are no answer bytes.
        QCOMPARE(answer.error, QNetworkReply::SslHandshakeFailedError);
        QVERIFY(answer.raw.isEmpty());
    }

    void dataEndpointsServeTheSeededLists_data() {
        // One row for each list and not for each endpoint, so the resources endpoint appears four
        // times with different keys. The first record's identifying field pins the order of the
        // list, and the field names pin the shape of its records.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("firstKeyField");
        QTest::addColumn<QString>("firstKeyValue");
        QTest::addColumn<QStringList>("fields");

        QTest::newRow("flights") << "/aodb/flights.php"
                                 << "flights" << 7 << "flight_number"
                                 << "EK 001"
                                 << QStringList{"id",
                                                "dataid",
                                                "flight_number",
                                                "airline_code",
                                                "airline_name",
                                                "flight_type",
                                                "origin_iata",
                                                "origin_name",
                                                "destination_iata",
                                                "destination_name",
                                                "scheduled_time",
                                                "estimated_time",
                                                "actual_time",
                                                "aircraft_type",
                                                "registration",
                                                "mtow_tonnes",
                                                "stand_code",
                                                "gate_code",
                                                "carousel_code",
                                                "runway",
                                                "pax_booked",
                                                "pax_boarded",
                                                "baggage_pieces",
                                                "status",
                                                "delay_reason"};
        QTest::newRow("stands") << "/rms/resources.php"
                                << "stands" << 8 << "stand_code"
                                << "A1"
                                << QStringList{"id",
                                               "stand_code",
                                               "terminal",
                                               "stand_type",
                                               "aircraft_category",
                                               "has_fuel_hydrant",
                                               "has_400hz_power",
                                               "status",
                                               "flight_number",
                                               "aircraft_type"};
        QTest::newRow("gates")
            << "/rms/resources.php"
            << "gates" << 7 << "gate_code"
            << "A-01"
            << QStringList{"id",     "gate_code",     "terminal",        "has_jetbridge", "seating_capacity",
                           "status", "flight_number", "destination_iata"};
        QTest::newRow("counters") << "/rms/resources.php"
                                  << "counters" << 8 << "counter_code"
                                  << "D-01"
                                  << QStringList{"id",         "counter_code", "terminal", "assigned_airline",
                                                 "class_type", "status"};
        QTest::newRow("carousels") << "/rms/resources.php"
                                   << "carousels" << 6 << "carousel_code"
                                   << "Belt 1" << QStringList{"id",     "carousel_code", "terminal",
                                                              "status", "flight_number", "origin_iata"};
        QTest::newRow("invoices") << "/billing/invoices.php"
                                  << "invoices" << 3 << "invoice_number"
                                  << "INV-DXB-2026-1049"
                                  << QStringList{"id",
                                                 "invoice_number",
                                                 "airline_code",
                                                 "airline_name",
                                                 "aircraft_type",
                                                 "mtow_tonnes",
                                                 "landing_fee",
                                                 "parking_fee",
                                                 "aerobridge_fee",
                                                 "pax_service_charge",
                                                 "ground_handling_charge",
                                                 "total_amount",
                                                 "currency",
                                                 "status",
                                                 "issued_date",
                                                 "due_date"};
        QTest::newRow("bags") << "/brs/bags.php"
                              << "bags" << 5 << "bag_tag"
                              << "0125883912"
                              << QStringList{"id",
                                             "bag_tag",
                                             "flight_number",
                                             "passenger_name",
                                             "pnr",
                                             "seat_number",
                                             "destination_iata",
                                             "weight_kg",
                                             "uld_container",
                                             "status",
                                             "security_cleared",
                                             "authorized_to_load",
                                             "scanned_by",
                                             "last_scanned_at"};
        QTest::newRow("movements") << "/fbo/movements.php"
                                   << "movements" << 3 << "tail_number"
                                   << "N770GX"
                                   << QStringList{"id",
                                                  "tail_number",
                                                  "aircraft_model",
                                                  "operator_name",
                                                  "flight_nature",
                                                  "origin_iata",
                                                  "destination_iata",
                                                  "eta_etd",
                                                  "movement_type",
                                                  "vip_pax_count",
                                                  "crew_count",
                                                  "assigned_apron_stand",
                                                  "assigned_lounge",
                                                  "fuel_requested_liters",
                                                  "fuel_status",
                                                  "handling_fee_usd",
                                                  "status",
                                                  "notes"};
        QTest::newRow("tasks") << "/ramp/dispatch.php"
                               << "tasks" << 5 << "service_type"
                               << "CHOCKS_ON"
                               << QStringList{"id",
                                              "flight_number",
                                              "stand",
                                              "service_type",
                                              "gse_asset_code",
                                              "operator_name",
                                              "scheduled_start",
                                              "actual_start",
                                              "actual_finish",
                                              "sla_target_minutes",
                                              "status"};
    }

    void dataEndpointsServeTheSeededLists() {
        QFETCH(QString, path);
        QFETCH(QString, key);
        QFETCH(int, count);
        QFETCH(QString, firstKeyField);
        QFETCH(QString, firstKeyValue);
        QFETCH(QStringList, fields);

        const Answer answer = fetch(path, dataHeaders(m_adminToken, kDemoDataId));
        QCOMPARE(answer.status, 200);
        QVERIFY(answer.contentType.startsWith("application/json"));
        QVERIFY2(answer.succeeded(), answer.raw.constData());
        const QJsonArray list = answer.data().value(key).toArray();
        // Checked before first() is used below, which needs a list that is not empty.
        QCOMPARE(list.size(), count);
        QCOMPARE(list.first().toObject().value(firstKeyField).toString(), firstKeyValue);
        for (const QJsonValue& value : list) {
            const QJsonObject record = value.toObject();
            // The names are compared as sorted lists, so the order in the table above does not
            // matter, but a field that is missing and one that is not expected both fail. That
            // keeps internal columns from slipping into an answer.
            QStringList keys = record.keys();
            QStringList expected = fields;
            keys.sort();
            expected.sort();
            QCOMPARE(keys, expected);
        }
    }

    void seededRecordsHaveTypedValues() {
        // The other test looks at names and counts; here single values are checked for their JSON
        // type and content, each picked by its place in the list.
        const Headers headers = dataHeaders(m_adminToken, kDemoDataId);
        const QJsonArray flights = fetch("/aodb/flights.php", headers).data().value("flights").toArray();
        QCOMPARE(flights.size(), 7);
        const QJsonObject ek001 = flights.at(0).toObject();
        const QJsonObject ek384 = flights.at(4).toObject();
        QCOMPARE(ek384.value("flight_number").toString(), QStringLiteral("EK 384"));
        // Times are ISO 8601 text. A value that does not parse gives an invalid QDateTime, which
        // the two checks below catch before the difference is taken.
        const QDateTime departs =
            QDateTime::fromString(ek001.value("scheduled_time").toString(), Qt::ISODate);
        const QDateTime arrived =
            QDateTime::fromString(ek384.value("scheduled_time").toString(), Qt::ISODate);
        QVERIFY(departs.isValid());
        QVERIFY(arrived.isValid());
        // Both lie on the seeding moment: +1500 s and -900 s.
        QCOMPARE(arrived.secsTo(departs), 2400);
        // Compared as a QJsonValue, so the text "489" would not do.
        QCOMPARE(ek001.value("pax_booked"), QJsonValue(489));
        // A value the record lacks is sent as null. If the member were left out, value() would
        // give Undefined, which is not equal to Null.
        QCOMPARE(ek001.value("carousel_code"), QJsonValue(QJsonValue::Null));
        QCOMPARE(ek384.value("carousel_code").toString(), QStringLiteral("Belt 1"));
        QCOMPARE(ek384.value("gate_code"), QJsonValue(QJsonValue::Null));

        const QJsonObject resources = fetch("/rms/resources.php", headers).data();
        const QJsonObject a1 = resources.value("stands").toArray().at(0).toObject();
        // Must be a real JSON boolean. SQLite has no such column type and keeps 0 or 1, which
        // would fail this comparison if it were passed on as a number.
        QCOMPARE(a1.value("has_fuel_hydrant"), QJsonValue(true));
        QCOMPARE(a1.value("has_400hz_power"), QJsonValue(true));
        const QJsonObject f08 = resources.value("gates").toArray().at(6).toObject();
        QCOMPARE(f08.value("gate_code").toString(), QStringLiteral("F-08"));
        QCOMPARE(f08.value("has_jetbridge"), QJsonValue(false));

        const QJsonObject invoice =
            fetch("/billing/invoices.php", headers).data().value("invoices").toArray().at(0).toObject();
        QCOMPARE(invoice.value("total_amount").toDouble(), 14597.5);
        // A date alone, without a time of day, so it is compared as text.
        QCOMPARE(invoice.value("due_date").toString(), QStringLiteral("2026-11-17"));

        const QJsonArray bags = fetch("/brs/bags.php", headers).data().value("bags").toArray();
        QCOMPARE(bags.at(3).toObject().value("authorized_to_load"), QJsonValue(false));
        QCOMPARE(bags.at(0).toObject().value("weight_kg").toDouble(), 23.5);
        QCOMPARE(bags.at(4).toObject().value("uld_container"), QJsonValue(QJsonValue::Null));

        const QJsonArray movements = fetch("/fbo/movements.php", headers).data().value("movements").toArray();
        // The first movement arrives at the demo airport and the second leaves it; the airport's
        // own code must be filled in on the matching side.
        QCOMPARE(movements.at(0).toObject().value("destination_iata").toString(), QStringLiteral("DXB"));
        QCOMPARE(movements.at(1).toObject().value("origin_iata").toString(), QStringLiteral("DXB"));
    }

    void dataRequestsWithoutAValidSessionAreRefused_data() {
        // The words "valid" and "changed" here, and "other" in the next column, stand for values
        // that the test puts together itself. A null QByteArray means that the header is not sent
        // at all.
        QTest::addColumn<QByteArray>("authorization");
        QTest::addColumn<QByteArray>("dataId");
        QTest::addColumn<int>("status");

        QTest::newRow("no Authorization header") << QByteArray() << kDemoDataId.toUtf8() << 401;
        // Has the length and the characters of a real token, so it gets past a check of the form
        // and must fail in the lookup.
        QTest::newRow("unknown token") << QByteArray("Bearer 7Dq2v9X0kq3eYt1pQ8wz5mNn4bLr6cJs0aHf2gUi3oE")
                                       << kDemoDataId.toUtf8() << 401;
        QTest::newRow("token with one character changed")
            << QByteArray("changed") << kDemoDataId.toUtf8() << 401;
        QTest::newRow("not a Bearer scheme")
            << QByteArray("Basic YWRtaW46eA==") << kDemoDataId.toUtf8() << 401;
        QTest::newRow("Bearer without token") << QByteArray("Bearer ") << kDemoDataId.toUtf8() << 401;
        // The session is accepted first, and only then is the missing airport reported: 400 and
        // not 401.
        QTest::newRow("valid token, no X-Data-Id") << QByteArray("valid") << QByteArray() << 400;
        // An airport that does not exist and one that belongs to somebody else get the same 403,
        // so the status does not tell which of them exist.
        QTest::newRow("valid token, unknown airport")
            << QByteArray("valid") << QByteArray("APT-XXX-0000") << 403;
        QTest::newRow("valid token, another airport") << QByteArray("valid") << QByteArray("other") << 403;
        QTest::newRow("valid token, SQL in X-Data-Id")
            << QByteArray("valid") << QByteArray("APT-DXB-9021' OR '1'='1") << 403;
    }

    void dataRequestsWithoutAValidSessionAreRefused() {
        QFETCH(QByteArray, authorization);
        QFETCH(QByteArray, dataId);
        QFETCH(int, status);

        if (authorization == "valid") {
            authorization = "Bearer " + m_adminToken.toUtf8();
        } else if (authorization == "changed") {
            QByteArray token = m_adminToken.toUtf8();
            // An 'A' becomes 'B' and any other character becomes 'A', so the token is certain to
            // differ in exactly this place.
            token[10] = token[10] == 'A' ? 'B' : 'A';
            authorization = "Bearer " + token;
        }
        if (dataId == "other") {
            // Only one row asks for this. SJC can be registered once on the shared server, and a
            // second row would get 409 here.
            const Answer other = registerAirport(registration("SJC", "sjc_admin"));
            QVERIFY2(other.succeeded(), other.raw.constData());
            dataId = other.data().value("dataid").toString().toUtf8();
        }

        Headers headers;
        // Tested for null and not for empty, because the absence of a header is a case of its own
        // in the table.
        if (!authorization.isNull())
            headers.append({"Authorization", authorization});
        if (!dataId.isNull())
            headers.append({"X-Data-Id", dataId});
        // Every endpoint is tried with the same headers, so that one which skips the check of the
        // session or of the airport is noticed.
        for (const QString& path : kDataPaths) {
            const Answer answer = fetch(path, headers);
            QCOMPARE(answer.status, status);
            QVERIFY2(answer.isJsonObject, answer.raw.constData());
            QCOMPARE(answer.body.value("success"), QJsonValue(false));
            QVERIFY(!answer.body.value("message").toString().isEmpty());
            QVERIFY2(!answer.body.contains("data"), qPrintable(path + ": " + QString::fromUtf8(answer.raw)));
        }
    }

    void registrationCreatesAnAirportWithItsAdministrator() {
        QJsonObject form = registration("lax", "lax_director");
        // Replaces the code that registration() derived, so both codes are sent in lower case and
        // must come back as LAX and KLAX. The name keeps its small letters, since only codes are
        // changed.
        form["icao_code"] = "klax";
        const Answer answer = registerAirport(form);
        QCOMPARE(answer.status, 201);
        QVERIFY2(answer.succeeded(), answer.raw.constData());
        const QJsonObject data = answer.data();
        const QString dataId = data.value("dataid").toString();
        // The id holds the IATA code in capitals and four digits, as in APT-LAX-0042.
        QVERIFY2(QRegularExpression("^APT-LAX-\\d{4}$").match(dataId).hasMatch(), qPrintable(dataId));
        const QJsonObject airport = data.value("airport").toObject();
        QCOMPARE(airport.value("dataid").toString(), dataId);
        QCOMPARE(airport.value("iata_code").toString(), QStringLiteral("LAX"));
        QCOMPARE(airport.value("icao_code").toString(), QStringLiteral("KLAX"));
        QCOMPARE(airport.value("name").toString(), QStringLiteral("lax International"));
        QCOMPARE(airport.value("city").toString(), QStringLiteral("Springfield"));
        QCOMPARE(airport.value("country").toString(), QStringLiteral("Utopia"));
        const QJsonObject user = data.value("user").toObject();
        QCOMPARE(user.value("username").toString(), QStringLiteral("lax_director"));
        QCOMPARE(user.value("email").toString(), QStringLiteral("lax_director@example.org"));
        // The form has no full name, so the username takes its place.
        QCOMPARE(user.value("full_name").toString(), QStringLiteral("lax_director"));
        QCOMPARE(user.value("role").toString(), QStringLiteral("SUPERADMIN"));

        // The answer's token reads the new airport (which has no records yet), not the others.
        const QString token = data.value("token").toString();
        for (const QString& path : kDataPaths) {
            const Answer own = fetch(path, dataHeaders(token, dataId));
            QVERIFY2(own.succeeded(), own.raw.constData());
            // Goes through the values of the data object, which covers the four lists of the
            // resources endpoint as well as the single ones.
            for (const QJsonValue& list : own.data())
                QCOMPARE(list.toArray().size(), 0);
            // The same token that just worked must not open the demo airport: 403, as the session
            // is known but belongs elsewhere.
            QCOMPARE(fetch(path, dataHeaders(token, kDemoDataId)).status, 403);
        }

        const Answer signIn = login("lax_director", kPassword);
        QVERIFY2(signIn.succeeded(), signIn.raw.constData());
        QCOMPARE(signIn.data().value("airport").toObject().value("dataid").toString(), dataId);
        // The same id shows that the sign-in found the user that the registration created.
        QCOMPARE(signIn.data().value("user").toObject().value("id"), user.value("id"));
    }

    void registrationRefusals_data() {
        QTest::addColumn<QJsonObject>("form");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");

        // A form that would be accepted. Each row changes one field of it, so the refusal can only
        // come from that field, and since all are refused MIA and its username stay free for the
        // next row.
        const QJsonObject valid = registration("MIA", "mia_director");
        auto with = [&valid](const char* key, const QJsonValue& value) {
            QJsonObject form = valid;
            form[QLatin1String(key)] = value;
            return form;
        };
        QTest::newRow("IATA code already registered")
            << with("iata_code", "DXB") << 409 << "An airport with IATA code DXB is already registered.";
        // The message shows the code in capitals, the form in which it is compared and stored.
        QTest::newRow("IATA code registered, other case")
            << with("iata_code", "dxb") << 409 << "An airport with IATA code DXB is already registered.";
        QTest::newRow("username taken")
            << with("username", "admin") << 409 << "This username is already taken.";
        QTest::newRow("missing IATA code")
            << with("iata_code", "") << 400 << "The IATA code must be three letters.";
        QTest::newRow("two-letter IATA code")
            << with("iata_code", "MI") << 400 << "The IATA code must be three letters.";
        QTest::newRow("four-letter IATA code")
            << with("iata_code", "MIAX") << 400 << "The IATA code must be three letters.";
        QTest::newRow("IATA code with a digit")
            << with("iata_code", "M1A") << 400 << "The IATA code must be three letters.";
        QTest::newRow("bad ICAO code")
            << with("icao_code", "KM1") << 400 << "The ICAO code must be four letters.";
        // Blanks alone count as no username.
        QTest::newRow("missing username") << with("username", "  ") << 400 << "A username is required.";
        QTest::newRow("missing password") << with("password", "") << 400 << "A password is required.";
        QTest::newRow("numeric IATA code")
            << with("iata_code", 123) << 400 << "Field iata_code must be text.";
        // One character over the limit of 200.
        QTest::newRow("overlong name")
            << with("name", QString(201, 'n')) << 400 << "Field name is too long (at most 200 characters).";

        // Names that differ from a taken one only in letter case or Unicode form are the same name.
        const QString taken = QStringLiteral("This username is already taken.");
        QTest::newRow("username taken, other case") << with("username", "ADMIN") << 409 << taken;
        // Full-width letters become plain ones under Unicode's compatibility normalization, so
        // this is "admin" again. The ligature in the next row becomes "fi" in the same way, and
        // with case ignored it is finance_officer.
        QTest::newRow("username taken, full-width letters")
            << with("username", QStringLiteral("\uFF41\uFF44\uFF4D\uFF49\uFF4E")) << 409 << taken;
        QTest::newRow("username taken, ligature and case")
            << with("username", QStringLiteral("\uFB01NANCE_OFFICER")) << 409 << taken;
        const QString invisible =
            QStringLiteral("The username must not contain control characters or invisible characters.");
        const QList<std::pair<const char*, QString>> hidden{
            {"line feed", QStringLiteral("mia\ndirector")},
            {"NUL", QStringLiteral("mia") + QChar(0) + QStringLiteral("director")},
            {"escape", QStringLiteral("mia\x1b[2Jdirector")},
            {"zero-width space", QStringLiteral("mia\u200Bdirector")},
            {"zero-width joiner", QStringLiteral("mia\u200Ddirector")},
            {"right-to-left override", QStringLiteral("mia\u202Erotcerid")},
            {"byte order mark", QStringLiteral("mia\uFEFF_director")},
            {"word joiner", QStringLiteral("mia\u2060director")},
            {"soft hyphen", QStringLiteral("mia\u00ADdirector")},
            {"Hangul filler", QStringLiteral("mia\u3164director")},
            {"private use", QStringLiteral("mia\uE000director")},
            {"line separator", QStringLiteral("mia\u2028director")},
            {"lone surrogate", QStringLiteral("mia") + QChar(0xD800) + QStringLiteral("director")},
        };
        // Makes one row for each entry and puts the character's description into the row's name,
        // so a failure tells which one was let through.
        for (const auto& [name, username] : hidden)
            QTest::newRow(qPrintable(QStringLiteral("username with a %1").arg(QLatin1String(name))))
                << with("username", username) << 400 << invisible;
        // Sent as raw UTF-8, where a decoder that drops a leading byte order mark would have
        // stored "mia_director".
        QTest::newRow("username starting with a byte order mark")
            << with("username", QStringLiteral("\uFEFFmia_director")) << 400 << invisible;
        // Letters of other scripts that only look like a taken name's.
        const QString lookAlike =
            QStringLiteral("This username looks too much like one that is already taken; choose another.");
        // Normalization leaves letters of other scripts alone, so these names are not the same as
        // a taken one. They are caught by a comparison of looks, which has its own message.
        QTest::newRow("Cyrillic a in admin")
            << with("username", QStringLiteral("\u0430dmin")) << 409 << lookAlike;
        QTest::newRow("Cyrillic capital A in ADMIN")
            << with("username", QStringLiteral("\u0410DMIN")) << 409 << lookAlike;
        QTest::newRow("Greek omicron in ops_duty")
            << with("username", QStringLiteral("\u03BFps_duty")) << 409 << lookAlike;
        // Plain Latin letters can mislead too: "rn" next to each other looks like "m".
        QTest::newRow("rn for m in admin") << with("username", "adrnin") << 409 << lookAlike;
        const QString tooShort = QStringLiteral("The password is too short (at least 8 characters).");
        QTest::newRow("one-character password") << with("password", "x") << 400 << tooShort;
        // Seven characters, one below the minimum; registrationKeepsTheUsernameAsGiven registers
        // with exactly eight.
        QTest::newRow("seven-character password") << with("password", "Abc-123") << 400 << tooShort;
        // Counted in characters: four emoji are eight UTF-16 units but four characters.
        QTest::newRow("four emoji as password")
            << with("password", QStringLiteral("\U0001F6EB\U0001F6EC\U0001F6EB\U0001F6EC")) << 400
            << tooShort;
    }

    void registrationRefusals() {
        QFETCH(QJsonObject, form);
        QFETCH(int, status);
        QFETCH(QString, message);

        const Answer answer = registerAirport(form);
        QCOMPARE(answer.status, status);
        QVERIFY2(answer.isJsonObject, answer.raw.constData());
        QCOMPARE(answer.body.value("success"), QJsonValue(false));
        // The message is compared in full, since many rows share a status and only the text tells
        // which rule refused the form.
        QCOMPARE(answer.body.value("message").toString(), message);
        QVERIFY(!answer.body.contains("data"));
    }

    void registrationKeepsTheUsernameAsGiven() {
        // Accepted at the minimum length; the name is stored and shown as typed, and signs in
        // exactly as typed, while its other forms count as taken.
        const QString username = QStringLiteral("Zoë_Müller");
        // The password has exactly eight characters, the least that is allowed.
        const Answer registered = registerAirport(registration("BSL", username, "Abcd-123"));
        QVERIFY2(registered.succeeded(), registered.raw.constData());
        QCOMPARE(registered.data().value("user").toObject().value("username").toString(), username);
        // Stored name and typed name must agree even though the letters are outside ASCII.
        QVERIFY(login(username, "Abcd-123").succeeded());
        // The decomposed form (e + combining diaeresis) and another case are the same name.
        const QString decomposed = QStringLiteral("ZOE\u0308_mu\u0308ller");
        // Uses an IATA code that is still free, so the 409 can only be about the username. The
        // message check below confirms it.
        const Answer again = registerAirport(registration("MLH", decomposed));
        QCOMPARE(again.status, 409);
        QCOMPARE(again.body.value("message").toString(), QStringLiteral("This username is already taken."));
    }

    void refusedRegistrationLeavesNothingBehind() {
        // Refused for the taken username: neither the airport ORD nor a second "admin" exists.
        const Answer refused = registerAirport(registration("ORD", "admin", "another-password"));
        QCOMPARE(refused.body.value("success"), QJsonValue(false));
        // Had the refused form left a second user named admin behind, this password would open it.
        QCOMPARE(login("admin", "another-password").status, 401);

        // ORD was part of the refused form. That it can be registered now shows that the airport
        // was not kept when its user could not be created.
        const Answer accepted = registerAirport(registration("ORD", "ord_director"));
        QVERIFY2(accepted.succeeded(), accepted.raw.constData());
        // A username that is new with a code that is now taken: the conflict is about the airport
        // this time.
        QCOMPARE(registerAirport(registration("ORD", "ord_second")).status, 409);
    }

    void injectionLookingInputIsStoredVerbatim() {
        // Would end an SQL statement and start another one if it were pasted into its text. The
        // name of the airport below tries the same with both kinds of quotes.
        const QString username = QStringLiteral("x'); DROP TABLE users;--");
        const QString name = QStringLiteral("O'Hare \"Intl\"; DELETE FROM airports; --");
        QJsonObject form = registration("QQQ", username);
        form["name"] = name;
        form["city"] = QStringLiteral("Ünïcødé 市");
        const Answer registered = registerAirport(form);
        QVERIFY2(registered.succeeded(), registered.raw.constData());

        // The stored text is used in a query a second time here, now as the name to look for.
        const Answer signIn = login(username, kPassword);
        QVERIFY2(signIn.succeeded(), signIn.raw.constData());
        QCOMPARE(signIn.data().value("user").toObject().value("username").toString(), username);
        QCOMPARE(signIn.data().value("airport").toObject().value("name").toString(), name);
        QCOMPARE(signIn.data().value("airport").toObject().value("city").toString(),
                 QStringLiteral("Ünïcødé 市"));

        // Everything else is still there.
        QVERIFY(login("admin", kPassword).succeeded());
        const Answer flights = fetch("/aodb/flights.php", dataHeaders(m_adminToken, kDemoDataId));
        QCOMPARE(flights.data().value("flights").toArray().size(), 7);
    }

    void oversizedBodyIsRefused() {
        QByteArray huge = loginBody("admin", kPassword);
        // Position 1 is just behind the opening brace. The body stays valid JSON with the right
        // sign-in data, so its size, over 2 MiB, is the only reason to refuse it.
        huge.insert(1, "\"padding\":\"" + QByteArray(2 * 1024 * 1024, 'p') + "\",");
        const Answer answer = exchange("POST", endpoint(m_server.httpBaseUrl(), "/auth/login.php"), huge);
        QCOMPARE(answer.status, 413);
        QVERIFY2(answer.isJsonObject, answer.raw.constData());
        QCOMPARE(answer.body.value("success"), QJsonValue(false));
        QVERIFY(!answer.body.contains("data"));

        // A body announced far beyond the limit is refused before any of it is sent.
        const QByteArray response = rawExchange(
            m_server.httpPort(), "POST /backend/api/auth/login.php HTTP/1.1\r\nHost: x\r\n"
                                 "Content-Type: application/json\r\nContent-Length: 5000000000\r\n\r\n");
        // The announced length does not fit into 32 bits. No body follows the headers, so the
        // server has to answer on the header alone and then close, which is what lets
        // rawExchange() return.
        QCOMPARE(statusOf(response), 413);
        QVERIFY(response.contains("\"success\":false"));

        // The limit itself is fine.
        QByteArray atLimit = loginBody("admin", kPassword);
        atLimit.insert(1, "\"padding\":\"\",");
        // Fills the empty padding text up to the limit. The body has 48 bytes and the empty member
        // adds 13, so 1048576 - 61 = 1048515 filler bytes go between the two quotes. The search
        // finds the padding's quotes because that member was put in front.
        atLimit.insert(atLimit.indexOf("\"\",") + 1, QByteArray(1024 * 1024 - atLimit.size(), 'p'));
        QCOMPARE(atLimit.size(), 1024 * 1024);
        // The server must still answer ordinary requests after the two refusals.
        QVERIFY(login("admin", kPassword).succeeded());
        const Answer limit = exchange("POST", endpoint(m_server.httpBaseUrl(), "/auth/login.php"), atLimit);
        // Only the start of the answer is printed on failure.
        QVERIFY2(limit.succeeded(), limit.raw.left(200).constData());
    }

    void httpEdgeCases_data() {
        // Complete requests as raw bytes, since an HTTP client would correct or refuse many of
        // them. Rows in which the server keeps the connection open by default ask for the close
        // themselves.
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("mustContain");

        QTest::newRow("unknown endpoint")
            << QByteArray(
                   "GET /backend/api/aodb/unknown.php HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n")
            << 404 << QByteArray("\"success\":false");
        // The endpoint's name is right but the base path in front is missing, so it must not be
        // found.
        QTest::newRow("outside the base path")
            << QByteArray("POST /auth/login.php HTTP/1.1\r\nHost: x\r\nContent-Length: 2\r\nConnection: "
                          "close\r\n\r\n{}")
            << 404 << QByteArray("Unknown endpoint.");
        // A known path with the wrong verb gives 405 and not 404, and the answer names the verb
        // that would work.
        QTest::newRow("GET on the sign-in endpoint")
            << QByteArray("GET /backend/api/auth/login.php HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n")
            << 405 << QByteArray("Allow: POST");
        QTest::newRow("POST on a data endpoint")
            << QByteArray("POST /backend/api/aodb/flights.php HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n"
                          "Connection: close\r\n\r\n")
            << 405 << QByteArray("Allow: GET");
        QTest::newRow("malformed request line")
            << QByteArray("GARBAGE\r\nHost: x\r\n\r\n") << 400 << QByteArray("Malformed request line.");
        QTest::newRow("HTTP/1.1 without Host")
            << QByteArray("GET /backend/api/aodb/flights.php HTTP/1.1\r\n\r\n") << 400 << QByteArray("Host");
        // Chunked bodies are not supported and are refused with 501. The answer points to
        // Content-Length as the way to send one.
        QTest::newRow("chunked body") << QByteArray("POST /backend/api/auth/login.php HTTP/1.1\r\nHost: "
                                                    "x\r\nTransfer-Encoding: chunked\r\n\r\n"
                                                    "2\r\n{}\r\n0\r\n\r\n")
                                      << 501 << QByteArray("Content-Length");
        // Two different lengths leave open where the body ends and the next request begins, so
        // neither is chosen.
        QTest::newRow("conflicting Content-Length")
            << QByteArray("POST /backend/api/auth/login.php HTTP/1.1\r\nHost: x\r\nContent-Length: 2\r\n"
                          "Content-Length: 3\r\n\r\n{}")
            << 400 << QByteArray("Content-Length");
        QTest::newRow("HTTP/2 request line")
            << QByteArray("GET /backend/api/aodb/flights.php HTTP/2.0\r\nHost: x\r\n\r\n") << 505
            << QByteArray("\"success\":false");
        // HTTP/1.0 needs no Host header, so the request gets as far as the session check: 401 and
        // not 400. The request does not ask for the close, which is this version's default.
        QTest::newRow("HTTP/1.0 closes after the answer")
            << QByteArray("GET /backend/api/aodb/flights.php HTTP/1.0\r\n\r\n") << 401
            << QByteArray("Connection: close");
    }

    void httpEdgeCases() {
        QFETCH(QByteArray, request);
        QFETCH(int, status);
        QFETCH(QByteArray, mustContain);
        // Each of these answers ends the connection; rawExchange returns when the server closes it.
        const QByteArray response = rawExchange(m_server.httpPort(), request);
        QCOMPARE(statusOf(response), status);
        QVERIFY2(response.contains(mustContain), response.constData());
        // Errors found while the request itself is read must have the same JSON form as answers of
        // the endpoints.
        QVERIFY2(response.contains("Content-Type: application/json"), response.constData());
    }

    void keepAliveServesPipelinedRequestsInOrder() {
        // Both requests are written at once, before any answer. The server has to find the end of
        // the first from its Content-Length and then answer the second on the same connection.
        // Only the second asks for the close that ends rawExchange().
        const QByteArray body = loginBody("admin", kPassword);
        const QByteArray first = "POST /backend/api/auth/login.php HTTP/1.1\r\nHost: x\r\nContent-Type: "
                                 "application/json\r\nContent-Length: " +
                                 QByteArray::number(body.size()) + "\r\n\r\n" + body;
        const QByteArray second =
            "GET /backend/api/aodb/flights.php HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer " +
            m_adminToken.toUtf8() + "\r\nX-Data-Id: " + kDemoDataId.toUtf8() +
            "\r\nConnection: close\r\n\r\n";
        // The password is sent here without login(), so it is noted by hand.
        m_secretsSeen << kPassword;
        const QByteArray response = rawExchange(m_server.httpPort(), first + second);
        // Starts at 1 to skip the status line of the first answer and find that of the second.
        // With one answer only, the result is -1 and the check below fails.
        const qsizetype split = response.indexOf("HTTP/1.1 ", 1);
        QVERIFY2(split > 0, response.left(500).constData());
        const QByteArray one = response.left(split);
        const QByteArray two = response.mid(split);
        // The first part must be the sign-in and the second the flights; the token and the list
        // below tell them apart.
        QCOMPARE(statusOf(one), 200);
        QVERIFY(one.contains("Connection: keep-alive"));
        QVERIFY(one.contains("\"token\""));
        QCOMPARE(statusOf(two), 200);
        QVERIFY(two.contains("Connection: close"));
        QVERIFY(two.contains("\"flights\""));
    }

    void tokenExpiry_data() {
        // An optional without a value leaves the server's own default in force, which the rows
        // take to be twelve hours.
        QTest::addColumn<std::optional<qint64>>("ttl");
        QTest::addColumn<qint64>("clockOffset");
        QTest::addColumn<bool>("accepted");

        constexpr qint64 twelveHours = 12 * 3600;
        QTest::newRow("still valid after a restart") << std::optional<qint64>() << qint64(0) << true;
        // "Nearly over" leaves 30 s for the sign-in and the restart; "just over" is exact, since
        // the real time between them only adds to the offset.
        QTest::newRow("default lifetime nearly over") << std::optional<qint64>() << twelveHours - 30 << true;
        QTest::newRow("default lifetime just over") << std::optional<qint64>() << twelveHours + 1 << false;
        QTest::newRow("short lifetime nearly over") << std::optional<qint64>(600) << qint64(570) << true;
        QTest::newRow("short lifetime just over") << std::optional<qint64>(600) << qint64(601) << false;
    }

    void tokenExpiry() {
        QFETCH(std::optional<qint64>, ttl);
        QFETCH(qint64, clockOffset);
        QFETCH(bool, accepted);

        // A server of its own, because it is restarted with another clock, which would upset the
        // tests that share m_server.
        BackendProcess server(defaultBackendExecutable());
        QVERIFY2(server.seed({kPassword}), qPrintable(server.commandOutput()));
        BackendStartOptions options;
        options.https = false;
        options.tokenTtlSeconds = ttl;
        QVERIFY2(server.start(options), qPrintable(server.output()));
        const Answer signIn = exchange("POST", endpoint(server.httpBaseUrl(), "/auth/login.php"),
                                       loginBody("admin", kPassword));
        QVERIFY2(signIn.succeeded(), signIn.raw.constData());
        const QString token = signIn.data().value("token").toString();

        // Restart on the same database with the clock moved on.
        options.clockOffsetSeconds = clockOffset;
        // The token was issued before the restart, so it can only be accepted if sessions are kept
        // in the database and not in the process.
        QVERIFY2(server.start(options), qPrintable(server.output()));
        const Answer flights = exchange("GET", endpoint(server.httpBaseUrl(), "/aodb/flights.php"), {},
                                        dataHeaders(token, kDemoDataId));
        QCOMPARE(flights.body.value("success"), QJsonValue(accepted));
        // The data member is there exactly when the session is accepted.
        QCOMPARE(flights.body.contains("data"), accepted);
        if (!accepted) {
            QCOMPARE(flights.status, 401);
            QCOMPARE(flights.body.value("message").toString(),
                     QStringLiteral("Session expired. Please sign in again."));
            // A new sign-in at the later time works again.
            const Answer again = exchange("POST", endpoint(server.httpBaseUrl(), "/auth/login.php"),
                                          loginBody("admin", kPassword));
            // The server works at the later time and the password still holds, so it was the
            // session alone that had run out.
            QVERIFY(again.succeeded());
        }
    }

    void basePathIsConfigurable() {
        BackendProcess server(defaultBackendExecutable());
        QVERIFY2(server.seed({kPassword}), qPrintable(server.commandOutput()));
        BackendStartOptions options;
        options.https = false;
        // Given with a slash at the end, which the base address must not show, since endpoint()
        // adds paths that begin with one.
        options.basePath = QStringLiteral("/api/v2/");
        QVERIFY2(server.start(options), qPrintable(server.output()));
        QCOMPARE(server.httpBaseUrl().path(), QStringLiteral("/api/v2"));

        const Answer moved = exchange("POST", endpoint(server.httpBaseUrl(), "/auth/login.php"),
                                      loginBody("admin", kPassword));
        QVERIFY2(moved.succeeded(), moved.raw.constData());
        QUrl old = server.httpBaseUrl();
        old.setPath(QStringLiteral("/backend/api/auth/login.php"));
        // The default path is replaced by the configured one and does not stay reachable beside
        // it.
        QCOMPARE(exchange("POST", old, loginBody("admin", kPassword)).status, 404);
    }

    void reseedingIsRefusedUnlessReplaced() {
        BackendProcess server(defaultBackendExecutable());
        QVERIFY2(server.seed({kPassword}), qPrintable(server.commandOutput()));
        // The server keeps running on this database through all the seeding below, so it must
        // notice the changes without a restart.
        QVERIFY2(server.start(httpOnly()), qPrintable(server.output()));
        const Answer before = exchange("POST", endpoint(server.httpBaseUrl(), "/auth/login.php"),
                                       loginBody("admin", kPassword));
        const QString oldToken = before.data().value("token").toString();
        QVERIFY(!oldToken.isEmpty());

        QVERIFY(!server.seed({QStringLiteral("new-password")}));
        // 3 is the exit code for a database that already holds the data, as opposed to 2 for wrong
        // arguments in commandLineRefusals.
        QCOMPARE(server.commandExitCode(), 3);
        QVERIFY2(server.commandOutput().contains("--replace"), qPrintable(server.commandOutput()));
        // The refused command has not touched the users: the first password still works.
        QVERIFY(
            exchange("POST", endpoint(server.httpBaseUrl(), "/auth/login.php"), loginBody("admin", kPassword))
                .succeeded());

        BackendSeedOptions replace{QStringLiteral("new-password")};
        // The only difference from the refused attempt above is this option.
        replace.replace = true;
        QVERIFY2(server.seed(replace), qPrintable(server.commandOutput()));
        // The rebuilt airport has new users and no sessions: the old password and token are gone.
        QCOMPARE(
            exchange("POST", endpoint(server.httpBaseUrl(), "/auth/login.php"), loginBody("admin", kPassword))
                .status,
            401);
        QVERIFY(exchange("POST", endpoint(server.httpBaseUrl(), "/auth/login.php"),
                         loginBody("admin", "new-password"))
                    .succeeded());
        const Answer stale = exchange("GET", endpoint(server.httpBaseUrl(), "/aodb/flights.php"), {},
                                      dataHeaders(oldToken, kDemoDataId));
        // 401 and not 403: the airport's id is the same as before, but the session is no longer
        // known.
        QCOMPARE(stale.status, 401);
        QVERIFY(!stale.body.contains("data"));
    }

    void syntheticRecordsAreAdded() {
        BackendProcess server(defaultBackendExecutable());
        BackendSeedOptions seed{kPassword};
        // Generated records come on top of the fixed ones: 250 + 7 flights, 40 + 5 bags and 12 + 3
        // invoices give the 257, 45 and 15 expected below.
        seed.syntheticFlights = 250;
        seed.syntheticBags = 40;
        seed.syntheticInvoices = 12;
        QVERIFY2(server.seed(seed), qPrintable(server.commandOutput()));
        QVERIFY2(server.start(httpOnly()), qPrintable(server.output()));
        const Answer signIn = exchange("POST", endpoint(server.httpBaseUrl(), "/auth/login.php"),
                                       loginBody("admin", kPassword));
        const Headers headers = dataHeaders(signIn.data().value("token").toString(), kDemoDataId);

        const QJsonArray flights =
            exchange("GET", endpoint(server.httpBaseUrl(), "/aodb/flights.php"), {}, headers)
                .data()["flights"]
                .toArray();
        QCOMPARE(flights.size(), 257);
        // The fixed records still come first in the list.
        QCOMPARE(flights.at(0).toObject().value("flight_number").toString(), QStringLiteral("EK 001"));
        // A set keeps equal ids once, so a size of 257 after the loop means that no two flights
        // share one.
        QSet<qint64> ids;
        for (const QJsonValue& flight : flights) {
            ids.insert(flight.toObject().value("id").toInteger());
            QVERIFY(QDateTime::fromString(flight.toObject().value("scheduled_time").toString(), Qt::ISODate)
                        .isValid());
        }
        QCOMPARE(ids.size(), 257);
        QCOMPARE(exchange("GET", endpoint(server.httpBaseUrl(), "/brs/bags.php"), {}, headers)
                     .data()["bags"]
                     .toArray()
                     .size(),
                 45);
        const QJsonArray invoices =
            exchange("GET", endpoint(server.httpBaseUrl(), "/billing/invoices.php"), {}, headers)
                .data()["invoices"]
                .toArray();
        QCOMPARE(invoices.size(), 15);
        // The fixed invoices come first, so the last of the 15 is a generated one.
        const QJsonObject generated = invoices.last().toObject();
        const double parts = generated["landing_fee"].toDouble() + generated["parking_fee"].toDouble() +
                             generated["aerobridge_fee"].toDouble() +
                             generated["pax_service_charge"].toDouble() +
                             generated["ground_handling_charge"].toDouble();
        // The total must be the sum of the five charges. QCOMPARE allows for the tiny rounding
        // differences of adding doubles.
        QCOMPARE(generated["total_amount"].toDouble(), parts);
    }

    void twoInstancesServeTheSameAirports() {
        BackendProcess first(defaultBackendExecutable());
        QVERIFY2(first.seed({kPassword}), qPrintable(first.commandOutput()));
        // Works on the first instance's database, so it must not be seeded again; both are started
        // on it side by side.
        BackendProcess second(defaultBackendExecutable(), first.database());
        QVERIFY2(first.start(httpOnly()), qPrintable(first.output()));
        QVERIFY2(second.start(httpOnly()), qPrintable(second.output()));
        auto post = [](BackendProcess& server, const QString& path, const QByteArray& body) {
            return exchange("POST", endpoint(server.httpBaseUrl(), path), body);
        };
        auto get = [](BackendProcess& server, const QString& path, const QString& token,
                      const QString& dataId) {
            return exchange("GET", endpoint(server.httpBaseUrl(), path), {}, dataHeaders(token, dataId));
        };

        // Signed in on the first, the six lists load on the second, the same as on the first.
        const Answer signIn = post(first, "/auth/login.php", loginBody("admin", kPassword));
        QVERIFY2(signIn.succeeded(), signIn.raw.constData());
        const QString dxbToken = signIn.data().value("token").toString();
        for (const QString& path : kDataPaths) {
            const Answer there = get(second, path, dxbToken, kDemoDataId);
            QVERIFY2(there.succeeded(), qPrintable(path + ": " + QString::fromUtf8(there.raw)));
            // Compared as raw bytes, so the order of records and fields must agree too, not only
            // their values.
            QCOMPARE(there.raw, get(first, path, dxbToken, kDemoDataId).raw);
        }

        // An airport registered on the second signs in on the first.
        const Answer registered = post(second, "/auth/register.php", json(registration("ZRH", "zrh_admin")));
        QVERIFY2(registered.succeeded(), registered.raw.constData());
        const QString zrhDataId = registered.data().value("dataid").toString();
        const Answer zrhSignIn = post(first, "/auth/login.php", loginBody("zrh_admin", kPassword));
        QVERIFY2(zrhSignIn.succeeded(), zrhSignIn.raw.constData());
        QCOMPARE(zrhSignIn.data().value("airport").toObject().value("dataid").toString(), zrhDataId);
        // ZRH was registered through the other instance. The refusal shows that taken codes are
        // looked up in the shared database.
        QCOMPARE(post(first, "/auth/register.php", json(registration("ZRH", "zrh_other"))).status, 409);

        // On either instance, each token reads its own airport only.
        const QStringList zrhTokens{registered.data().value("token").toString(),
                                    zrhSignIn.data().value("token").toString()};
        for (BackendProcess* server : {&first, &second}) {
            for (const QString& zrhToken : zrhTokens) {
                const Answer own = get(*server, "/aodb/flights.php", zrhToken, zrhDataId);
                QVERIFY2(own.succeeded(), own.raw.constData());
                QCOMPARE(own.data().value("flights").toArray().size(), 0);
                const Answer foreign = get(*server, "/aodb/flights.php", zrhToken, kDemoDataId);
                QCOMPARE(foreign.status, 403);
                QVERIFY(!foreign.body.contains("data"));
            }
            // The other direction: the demo airport's token must not read the new airport.
            const Answer foreign = get(*server, "/brs/bags.php", dxbToken, zrhDataId);
            QCOMPARE(foreign.status, 403);
            QVERIFY(!foreign.body.contains("data"));
        }
    }

    void answersMatchTheSqliteStoreByteForByte() {
        // The server under test would be compared with itself.
        if (testStore() == TestStore::Sqlite)
            QSKIP("SQLite is the store the others are compared with");
        // Uses SQLite whatever store the run is for, while the second process below takes the
        // store of the run.
        BackendProcess reference(defaultBackendExecutable(),
                                 std::make_shared<TestDatabase>(TestStore::Sqlite));
        BackendProcess tested(defaultBackendExecutable());
        BackendSeedOptions seed{kPassword};
        seed.syntheticFlights = 300;
        seed.syntheticBags = 250;
        seed.syntheticInvoices = 120;
        // The seeded times are counted from this moment, so both databases must get the same one
        // or the answers would differ by the time between the two commands. It is taken in whole
        // seconds.
        seed.asOf = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch(), Qt::UTC);
        for (BackendProcess* server : {&reference, &tested}) {
            QVERIFY2(server->seed(seed), qPrintable(server->commandOutput()));
            QVERIFY2(server->start(httpOnly()), qPrintable(server->output()));
        }

        QList<Answer> signIns;
        for (BackendProcess* server : {&reference, &tested}) {
            signIns << exchange("POST", endpoint(server->httpBaseUrl(), "/auth/login.php"),
                                loginBody("ops_duty", kPassword));
            QVERIFY2(signIns.last().succeeded(), signIns.last().raw.constData());
        }
        const QString referenceToken = signIns[0].data().value("token").toString();
        const QString testedToken = signIns[1].data().value("token").toString();
        // Each server makes its own token, the one part that has to differ. Both are replaced by
        // the same mark, on copies because replace() changes its object, and the rest must be
        // equal.
        QCOMPARE(QByteArray(signIns[1].raw).replace(testedToken.toUtf8(), "<token>"),
                 QByteArray(signIns[0].raw).replace(referenceToken.toUtf8(), "<token>"));

        for (const QString& path : kDataPaths) {
            const Answer expected = exchange("GET", endpoint(reference.httpBaseUrl(), path), {},
                                             dataHeaders(referenceToken, kDemoDataId));
            const Answer actual = exchange("GET", endpoint(tested.httpBaseUrl(), path), {},
                                           dataHeaders(testedToken, kDemoDataId));
            QVERIFY2(expected.succeeded(), qPrintable(path));
            // Compared inside QVERIFY2 so that a failure names the path.
            QVERIFY2(actual.raw == expected.raw, qPrintable(path + " differs"));
        }
    }

    // Lists are read on threads of their own, each with its own database connection, several at
    // once. Every answer must be the one its request asked for, whatever was read beside it, and
    // the same as the server's own thread gives (--list-threads 0).
    void listsReadOnReaderThreadsStayApart() {
        BackendProcess threaded(defaultBackendExecutable());
        BackendSeedOptions seed{kPassword};
        // Many flights make each answer large, so that reads take long enough to overlap.
        seed.syntheticFlights = 3000;
        seed.syntheticBags = 300;
        QVERIFY2(threaded.seed(seed), qPrintable(threaded.commandOutput()));
        // The same database read without reader threads; its answers are what the threaded server
        // is measured against.
        BackendProcess onItsThread(defaultBackendExecutable(), threaded.database());
        BackendStartOptions options = httpOnly();
        QVERIFY2(threaded.start(options), qPrintable(threaded.output()));
        // Set after the first server has started, so it applies to the second one only.
        options.extraArguments = {"--list-threads", "0"};
        QVERIFY2(onItsThread.start(options), qPrintable(onItsThread.output()));

        // The new airport has no records. Its answers differ so much from the demo airport's that
        // one delivered to the wrong request cannot go unnoticed.
        const Answer registered = exchange("POST", endpoint(threaded.httpBaseUrl(), "/auth/register.php"),
                                           json(registration("ZRH", "zrh_admin")));
        QVERIFY2(registered.succeeded(), registered.raw.constData());
        const Answer signIn = exchange("POST", endpoint(threaded.httpBaseUrl(), "/auth/login.php"),
                                       loginBody("ops_duty", kPassword));
        QVERIFY2(signIn.succeeded(), signIn.raw.constData());
        const QList<QPair<QString, QString>> airports{
            {signIn.data().value("token").toString(), kDemoDataId},
            {registered.data().value("token").toString(), registered.data().value("dataid").toString()}};

        // The key joins the two, as in "APT-DXB-9021/brs/bags.php". Expected answers are fetched
        // one after another, before the load begins.
        QHash<QString, QByteArray> expected; // by data id and path
        for (const auto& [token, dataId] : airports) {
            for (const QString& path : kDataPaths) {
                const Answer answer = exchange("GET", endpoint(onItsThread.httpBaseUrl(), path), {},
                                               dataHeaders(token, dataId));
                QVERIFY2(answer.succeeded(),
                         qPrintable(path + ": " + QString::fromUtf8(answer.raw.left(300))));
                expected.insert(dataId + path, answer.raw);
            }
        }
        // Makes sure that the flights answer really is large, without which the test would prove
        // little.
        QVERIFY(expected.value(kDemoDataId + "/aodb/flights.php").size() > 1'000'000);

        QNetworkAccessManager manager; // up to six connections at once
        QList<QPair<QNetworkReply*, QString>> replies;
        // 4 rounds x 6 paths x 2 airports are 48 requests, with the airports taking turns so that
        // neighbouring requests want different data.
        for (int round = 0; round < 4; ++round) {
            for (const QString& path : kDataPaths) {
                for (const auto& [token, dataId] : airports) {
                    QNetworkRequest request(endpoint(threaded.httpBaseUrl(), path));
                    for (const auto& [name, value] : dataHeaders(token, dataId))
                        request.setRawHeader(name, value);
                    // get() returns at once; the answers arrive while the event loop below runs.
                    // The key is kept beside the reply to find its expected bytes.
                    replies.append({manager.get(request), dataId + path});
                }
            }
        }
        QEventLoop loop;
        int open = int(replies.size());
        for (const auto& reply : std::as_const(replies))
            connect(reply.first, &QNetworkReply::finished, &loop, [&] {
                // Counts the replies that are still open and leaves the loop with the last one.
                if (--open == 0)
                    loop.quit();
            });
        QTimer::singleShot(120'000, &loop, &QEventLoop::quit);
        loop.exec();
        // The loop also ends at the two-minute limit; a count of 0 tells that all replies finished
        // and not that time ran out.
        QCOMPARE(open, 0);
        for (const auto& [reply, key] : std::as_const(replies)) {
            QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
            // The large bytes are compared in a plain condition, so a failure names the key.
            QVERIFY2(reply->readAll() == expected.value(key), qPrintable(key + " differs"));
            reply->deleteLater();
        }
    }

    void databasePasswordStaysOutOfTheLog_data() {
        QTest::addColumn<bool>("rightPassword");
        QTest::newRow("signed in") << true;
        QTest::newRow("refused") << false;
    }

    void databasePasswordStaysOutOfTheLog() {
        if (testStore() != TestStore::PostgreSql)
            QSKIP("an SQLite file has no password");
        QFETCH(bool, rightPassword);
        BackendProcess server(defaultBackendExecutable());
        QVERIFY2(server.seed({kPassword}), qPrintable(server.commandOutput()));
        // Given on the command line this time, in the URI, instead of in the environment.
        const QString password =
            rightPassword ? qEnvironmentVariable("PGPASSWORD") : QStringLiteral("Wr0ng-Secret-Pw");
        // An empty or very short text could be found in the output by chance and make the search
        // below meaningless.
        QVERIFY(password.size() > 8);
        // The part behind the last slash of the location is the database's name, which goes into
        // the new URI.
        const QString database = server.databaseLocation().section(QLatin1Char('/'), -1);
        // All five values are put in by one call, so a percent sign followed by a digit in one of
        // them is not taken for a place to fill.
        const QString uri = QStringLiteral("postgresql://%1:%2@%3:%4/%5")
                                .arg(qEnvironmentVariable("PGUSER"), password, qEnvironmentVariable("PGHOST"),
                                     qEnvironmentVariable("PGPORT"), database);
        BackendStartOptions options = httpOnly();
        options.extraArguments = {"--db", uri}; // the last --db counts
        // With the wrong password the server must not come up at all, so the result of start()
        // equals the row's value.
        QCOMPARE(server.start(options), rightPassword);
        if (rightPassword) {
            QVERIFY(exchange("POST", endpoint(server.httpBaseUrl(), "/auth/login.php"),
                             loginBody("admin", kPassword))
                        .succeeded());
            server.stop();
            // The output names the database it was given, which shows that the log does speak of
            // the location and merely leaves the password out.
            QVERIFY2(server.output().contains(QStringLiteral("PostgreSQL database %1").arg(database)),
                     qPrintable(server.output()));
        } else {
            // The reason given by PostgreSQL must reach the operator, though the URI that caused
            // it holds the password.
            QVERIFY2(server.output().contains("password authentication failed"), qPrintable(server.output()));
        }
        // The text for a failure is fixed, so this check does not print the password itself.
        QVERIFY2(!server.output().contains(password), "the server log contains the database password");
    }

    void commandLineRefusals_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("HTTPS without certificate") << QStringList{"serve", "--https-port", "0"};
        // Ports end at 65535.
        QTest::newRow("port out of range") << QStringList{"--http-port", "70000"};
        QTest::newRow("zero token lifetime") << QStringList{"--token-ttl", "0"};
        // HTTPS is not asked for here either, so nothing would be left to listen on.
        QTest::newRow("everything off") << QStringList{"--http-port", "off"};
        QTest::newRow("unknown command") << QStringList{"frobnicate"};
        QTest::newRow("unknown option") << QStringList{"serve", "--no-such-option"};
        QTest::newRow("seed without database") << QStringList{"seed"};
        QTest::newRow("bad base path") << QStringList{"--base-path", "/api?x=1"};
        QTest::newRow("too many list threads") << QStringList{"--list-threads", "65"};
        // A time without an offset or a Z could mean a different moment on each machine.
        QTest::newRow("seed time without offset")
            << QStringList{"seed", "--db", "unused.sqlite", "--as-of", "2026-12-15T08:00:00"};
    }

    void commandLineRefusals() {
        QFETCH(QStringList, arguments);
        BackendProcess server(defaultBackendExecutable());
        // Exit code 2 stands for wrong arguments. Some explanation must be printed with it, but
        // its wording is left open.
        QCOMPARE(server.runCommand(arguments), 2);
        QVERIFY(!server.commandOutput().trimmed().isEmpty());
    }

    // Runs last: everything the server printed during the tests above.
    void serverLogHoldsNoSecrets() {
        // Stopped first, so that the output is complete when it is searched.
        m_server.stop();
        const QString log = m_server.output();
        // Proves that the output holds the log of the requests. A search in an empty text would
        // find no secret either.
        QVERIFY2(log.contains("POST /backend/api/auth/login.php 200"), qPrintable(log.left(2000)));
        // A guard against a list that is no longer filled, which would let the loop below pass
        // without searching for much.
        QVERIFY(m_secretsSeen.size() > 10);
        for (const QString& secret : std::as_const(m_secretsSeen)) {
            // The table of sign-ins adds entries such as "x" and an empty text, which occur in
            // almost any log.
            if (secret.size() < 6)
                continue; // too short to search for meaningfully
            // The message does not say which value was found, so the secret is not repeated in the
            // test's own report.
            QVERIFY2(!log.contains(secret), qPrintable("the server log contains a secret"));
        }
    }
};

// Needs no display, as it makes a QCoreApplication, which the network classes and event loops
// above depend on.
QTEST_GUILESS_MAIN(TestBackendServer)
#include "tst_backend_server.moc"
