// What the reference server reads from a request: the JSON object of a body (each key once,
// every text as sent) and which usernames look alike.

#include "api/json_body.h"
#include "common/username.h"

#include <QTest>

using namespace qel::backend;

namespace {

const QString kNotAnObject = QStringLiteral("The request body must be a JSON object.");
const QString kKeyTwice = QStringLiteral("The request body must not name a key twice.");

} // namespace

// The slots are defined below the class: moc loses its way in the raw string literals of the
// tables.
class TestBackendRequestBody : public QObject {
    Q_OBJECT

private slots:
    void textsAreReadAsSent_data();
    void textsAreReadAsSent();
    void wronglyTypedFieldsAreNamed();
    void refusedBodies_data();
    void refusedBodies();
    void lookAlikeUsernames_data();
    void lookAlikeUsernames();
};

void TestBackendRequestBody::textsAreReadAsSent_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("username");

    QTest::newRow("plain") << QByteArray(R"({"username":"ops_duty","password":"x"})") << "ops_duty";
    QTest::newRow("blanks around everything")
        << QByteArray(" \r\n{ \"password\" : \"x\" ,\t\"username\" : \"ops_duty\" }\n") << "ops_duty";
    QTest::newRow("escapes") << QByteArray(R"({"username":"a\"b\\c\/d\n\t\u00e9"})")
                             << QStringLiteral("a\"b\\c/d\n\t\u00E9");
    QTest::newRow("escaped surrogate pair")
        << QByteArray(R"({"username":"\ud83d\ude80x"})") << QStringLiteral("\U0001F680x");
    QTest::newRow("raw UTF-8") << QByteArray("{\"username\":\"Zo\xC3\xAB \xE5\xB8\x82\"}")
                               << QStringLiteral("Zo\u00EB \u5E02");
    // Qt's UTF-8 decoding drops a byte order mark at the start of a text.
    QTest::newRow("raw byte order mark at the start")
        << QByteArray("{\"username\":\"\xEF\xBB\xBFops\"}") << QStringLiteral("\uFEFFops");
    QTest::newRow("raw byte order mark after an escape")
        << QByteArray("{\"username\":\"\\n\xEF\xBB\xBFops\"}") << QStringLiteral("\n\uFEFFops");
    QTest::newRow("escaped byte order mark")
        << QByteArray(R"({"username":"\ufeffops"})") << QStringLiteral("\uFEFFops");
    QTest::newRow("byte order mark before the body")
        << QByteArray("\xEF\xBB\xBF{\"username\":\"ops\"}") << "ops";
    QTest::newRow("nested values with brackets and quotes in texts")
        << QByteArray(R"({"a":{"b":["}",{"c":"\"]{"}],"d":[1,2.5e3,true,false,null]},"username":"ops"})")
        << "ops";
    QTest::newRow("the same key in sibling objects")
        << QByteArray(R"({"list":[{"id":1},{"id":2}],"username":"ops"})") << "ops";
    QTest::newRow("keys that differ by a byte order mark")
        << QByteArray("{\"username\":\"ops\",\"\xEF\xBB\xBFusername\":\"admin\"}") << "ops";
    QTest::newRow("missing") << QByteArray(R"({"password":"x"})") << QString();
    QTest::newRow("null") << QByteArray(R"({"username":null})") << QString();
}

void TestBackendRequestBody::textsAreReadAsSent() {
    QFETCH(QByteArray, body);
    QFETCH(QString, username);
    QString problem;
    auto read = JsonBody::parse(body, &problem);
    QVERIFY2(read, qPrintable(problem));
    QCOMPARE(read->text("username"), username);
    QVERIFY(read->wronglyTyped().isEmpty());
}

void TestBackendRequestBody::wronglyTypedFieldsAreNamed() {
    QString problem;
    auto read = JsonBody::parse(R"({"username":12,"password":["x"],"email":{"a":"b"},"name":"n"})", &problem);
    QVERIFY(read);
    QCOMPARE(read->text("username"), QString());
    QCOMPARE(read->text("password"), QString());
    QCOMPARE(read->text("name"), QStringLiteral("n"));
    QCOMPARE(read->text("email"), QString());
    QCOMPARE(read->wronglyTyped(), (QStringList{"username", "password", "email"}));
}

void TestBackendRequestBody::refusedBodies_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("problem");

    QTest::newRow("not JSON") << QByteArray("username=admin") << kNotAnObject;
    QTest::newRow("an array") << QByteArray(R"([{"username":"admin"}])") << kNotAnObject;
    QTest::newRow("cut off") << QByteArray(R"({"username":"adm)") << kNotAnObject;
    QTest::newRow("empty") << QByteArray() << kNotAnObject;
    QTest::newRow("a key twice") << QByteArray(R"({"username":"nobody","username":"admin"})") << kKeyTwice;
    QTest::newRow("a key twice, once escaped")
        << QByteArray(R"({"username":"nobody","\u0075sername":"admin"})") << kKeyTwice;
    QTest::newRow("a key twice with other keys between")
        << QByteArray(R"({"username":"a","password":"p","email":"e","username":"b"})") << kKeyTwice;
    QTest::newRow("twice in a nested object") << QByteArray(R"({"a":{"b":1,"b":2}})") << kKeyTwice;
    QTest::newRow("twice in an object in an array")
        << QByteArray(R"({"a":[1,[{"b":1,"c":{},"b":2}]]})") << kKeyTwice;
    QTest::newRow("the empty key twice") << QByteArray(R"({"":1,"":2})") << kKeyTwice;
}

void TestBackendRequestBody::refusedBodies() {
    QFETCH(QByteArray, body);
    QFETCH(QString, problem);
    QString found;
    QVERIFY(!JsonBody::parse(body, &found));
    QCOMPARE(found, problem);
}

void TestBackendRequestBody::lookAlikeUsernames_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("alike");

    QTest::newRow("Cyrillic a") << QStringLiteral("\u0430dmin") << "admin" << true;
    QTest::newRow("Cyrillic capital A, other case") << QStringLiteral("\u0410DMIN") << "admin" << true;
    QTest::newRow("Greek omicron") << QStringLiteral("\u03BFps_duty") << "ops_duty" << true;
    QTest::newRow("rn and m") << "adrnin"
                              << "admin" << true;
    QTest::newRow("digit one and small L") << "agent1"
                                           << "agentl" << true;
    QTest::newRow("full width and case (the same name)") << QStringLiteral("\uFF21dmin") << "admin" << true;
    QTest::newRow("different letters") << "admin"
                                       << "admln" << false;
    QTest::newRow("an extra letter") << "admin"
                                     << "admins" << false;
    QTest::newRow("Cyrillic word against Latin") << QStringLiteral("\u0434\u043E\u043C") << "dom" << false;
}

void TestBackendRequestBody::lookAlikeUsernames() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, alike);
    QCOMPARE(usernameSkeleton(a) == usernameSkeleton(b), alike);
}

QTEST_GUILESS_MAIN(TestBackendRequestBody)
#include "tst_backend_request_body.moc"
