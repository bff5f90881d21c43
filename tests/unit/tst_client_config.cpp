// Which backend an installation uses: the system-wide settings file as read from a
// temporary folder, and the order of the environment, the file and the build.

#include "build_config.h"
#include "services/backend_url.h"
#include "services/client_config.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace qel;

namespace {

// Sentinel for "the file does not exist".
const QByteArray kNoFile = QByteArrayLiteral("<no file>");

// Owns a fresh temporary folder for one test row. The folder and its client.conf are deleted when
// the object is destroyed, so it must outlive each read of path(). The path is given even when no
// file was written, which lets a row point the reader at nothing.
class ConfigFolder {
public:
    // Writes `content` to client.conf unless it is kNoFile.
    explicit ConfigFolder(const QByteArray& content) {
        // The sentinel is compared by content, so an empty QByteArray still goes on to create a
        // zero-length file: "no file" and "empty file" stay two different cases.
        if (content == kNoFile)
            return;
        // Opened without the Text flag, so the bytes reach the disk unchanged on each platform,
        // \r\n and byte order mark included. The QFile closes at the end of the constructor, so
        // the content is written out before a test reads it.
        QFile file(path());
        if (file.open(QIODevice::WriteOnly))
            file.write(content);
    }
    QString path() const { return _folder.filePath(QStringLiteral("client.conf")); }

private:
    QTemporaryDir _folder;
};

} // namespace

// Qt Test finds the private slots through the meta-object and runs a slot once per row of the slot
// with the same name plus _data.
class TestClientConfig : public QObject {
    Q_OBJECT

private slots:
    void readingTheFile_data();
    void readingTheFile();
    void aFolderInPlaceOfTheFileIsReported();
    void theCaFile_data();
    void theCaFile();

    void choosingTheBackend_data();
    void choosingTheBackend();

    void theInstalledSources();
};

void TestClientConfig::readingTheFile_data() {
    QTest::addColumn<QByteArray>("content");
    // Kept apart from url because a missing setting and a setting with an empty value both have an
    // empty url but mean different things.
    QTest::addColumn<bool>("hasUrl");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QStringList>("problems"); // what each problem line ends with, in order

    const QString ops = QStringLiteral("https://ops.example/backend/api");
    QTest::newRow("no file") << kNoFile << false << QString() << QStringList();
    QTest::newRow("empty file") << QByteArray() << false << QString() << QStringList();
    // Both # and ; start a comment, lines of blanks are skipped without a problem, and a
    // commented-out backend_url does not count as set.
    QTest::newRow("the shipped template: comments only")
        << QByteArray("# Corvane QEL\n;another comment\n\n   \n#backend_url = https://x.example/api\n")
        << false << QString() << QStringList();
    QTest::newRow("name = value") << QByteArray("backend_url = https://ops.example/backend/api\n") << true
                                  << ops << QStringList();
    QTest::newRow("no blanks, no final newline")
        << QByteArray("backend_url=https://ops.example/backend/api") << true << ops << QStringList();
    // If the mark's three bytes were kept, the first line would no longer start with # and would
    // be reported as a line without =. The \r must go with the trailing blanks, or it would end up
    // in the URL.
    QTest::newRow("indented, Windows line ends, byte order mark")
        << QByteArray("\xEF\xBB\xBF# settings\r\n   backend_url   =   https://ops.example/backend/api   \r\n")
        << true << ops << QStringList();
    // The optional holds an empty string here, unlike the rows above without the setting, where it
    // holds nothing.
    QTest::newRow("an empty value says: no backend")
        << QByteArray("backend_url =\n") << true << QString() << QStringList();
    QTest::newRow("the last line wins")
        << QByteArray(
               "backend_url = https://old.example/api\nbackend_url = https://ops.example/backend/api\n")
        << true << ops << QStringList();
    // Only the first = separates name from value, so the second one stays in the URL.
    QTest::newRow("the value is taken as written, = included")
        << QByteArray("backend_url = https://ops.example/a=b\n") << true
        << QStringLiteral("https://ops.example/a=b") << QStringList();
    QTest::newRow("unknown setting and a line without =")
        << QByteArray("backend_host = ops.example\nbackend_url https://x.example\n"
                      "backend_url = https://ops.example/backend/api\n")
        << true << ops
        << QStringList{QStringLiteral(":1: unknown setting \"backend_host\", ignored"),
                       QStringLiteral(":2: not a \"name = value\" line, ignored")};
    QTest::newRow("names are exact") << QByteArray("Backend_URL = https://ops.example/backend/api\n") << false
                                     << QString()
                                     << QStringList{
                                            QStringLiteral(":1: unknown setting \"Backend_URL\", ignored")};
}

void TestClientConfig::readingTheFile() {
    QFETCH(QByteArray, content);
    QFETCH(bool, hasUrl);
    QFETCH(QString, url);
    QFETCH(QStringList, problems);

    const ConfigFolder folder(content);
    const ClientConfigFile config = readClientConfigFile(folder.path());
    QCOMPARE(config.backendUrl.has_value(), hasUrl);
    // Reading an empty optional is undefined, so the value is compared only where one is expected;
    // the check before has already returned if the two disagree.
    if (hasUrl)
        QCOMPARE(*config.backendUrl, url);
    // Comes before the loop because a failed QCOMPARE returns, which keeps at(i) within both
    // lists.
    QCOMPARE(config.problems.size(), problems.size());
    for (qsizetype i = 0; i < problems.size(); ++i) {
        // The start and end checks can share a colon: "<path>:1: unknown setting ..." starts with
        // "<path>:" and ends with ":1: unknown setting ...".
        QVERIFY2(config.problems.at(i).startsWith(folder.path() + QLatin1Char(':')),
                 qPrintable(config.problems.at(i)));
        QVERIFY2(config.problems.at(i).endsWith(problems.at(i)), qPrintable(config.problems.at(i)));
    }
}

void TestClientConfig::aFolderInPlaceOfTheFileIsReported() {
    QTemporaryDir folder;
    // The path exists but is a folder. Unlike a missing file, which is silent, this gives one
    // problem, with no line number since no line was read.
    const ClientConfigFile config = readClientConfigFile(folder.path());
    QVERIFY(!config.backendUrl);
    QCOMPARE(config.problems.size(), 1);
    QVERIFY2(config.problems.first().startsWith(folder.path() + QStringLiteral(": cannot be read")),
             qPrintable(config.problems.first()));
}

void TestClientConfig::theCaFile_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("caFile"); // "DIR/" stands for the settings file's folder
    // caFile is a plain string, not an optional, so a file without the setting and one whose last
    // ca_file is empty give the same result.
    QTest::newRow("none") << QByteArray("backend_url = https://ops.example/backend/api\n") << QString();
    // Absolute as the platform writes it: "/" on Linux, a drive on Windows.
    const QString absolute = QDir::rootPath() + QStringLiteral("etc/ssl/company/ca.pem");
    QTest::newRow("an absolute path") << QByteArray("ca_file = ") + absolute.toUtf8() + '\n' << absolute;
    QTest::newRow("relative to the settings file's folder")
        << QByteArray("ca_file=ca/company.pem") << QStringLiteral("DIR/ca/company.pem");
    QTest::newRow("the last line wins, and may name none")
        << QByteArray("ca_file = /etc/ssl/a.pem\nca_file =\n") << QString();
}

void TestClientConfig::theCaFile() {
    QFETCH(QByteArray, content);
    QFETCH(QString, caFile);
    const ConfigFolder folder(content);
    const ClientConfigFile config = readClientConfigFile(folder.path());
    QVERIFY2(config.problems.isEmpty(), qPrintable(config.problems.join(u'\n')));
    // Only the relative row contains DIR/, so the other expected values pass unchanged. For
    // /tmp/x/client.conf, "DIR/ca/company.pem" becomes "/tmp/x/ca/company.pem".
    caFile.replace(QStringLiteral("DIR/"), QFileInfo(folder.path()).absolutePath() + QLatin1Char('/'));
    QCOMPARE(config.caFile, caFile);
}

void TestClientConfig::choosingTheBackend_data() {
    QTest::addColumn<QString>("environment"); // null: the variable is not set
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("builtIn");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("origin");  // "file" stands for the file's path
    QTest::addColumn<QString>("problem"); // part of the one expected problem, or empty for none

    const QString build = QStringLiteral("https://built.example/backend/api");
    const QString file = QStringLiteral("https://file.example/backend/api");
    const QString env = QStringLiteral("https://env.example/backend/api");
    const QByteArray fileLine = "backend_url = " + file.toUtf8() + '\n';

    // The build is the last source asked, so it is named as the origin even when it has no URL to
    // give.
    QTest::newRow("nothing anywhere: no backend")
        << QString() << kNoFile << QString() << QString() << "build" << QString();
    QTest::newRow("the build's host") << QString() << kNoFile << build << build << "build" << QString();
    QTest::newRow("a file without the setting leaves the build's")
        << QString() << QByteArray("# nothing set\n") << build << build << "build" << QString();
    QTest::newRow("the file beats the build")
        << QString() << fileLine << build << file << "file" << QString();
    // A source decides by having the setting, not by holding a URL: the empty value ends the
    // search, and the origin is the file.
    QTest::newRow("an empty value in the file removes the build's")
        << QString() << QByteArray("backend_url =\n") << build << QString() << "file" << QString();
    QTest::newRow("the environment beats the file")
        << env << fileLine << build << env << "QEL_BACKEND_URL" << QString();
    QTest::newRow("the environment's value is trimmed")
        << (QStringLiteral("  ") + env + QStringLiteral("\t")) << kNoFile << QString() << env
        << "QEL_BACKEND_URL" << QString();
    QTest::newRow("plain http to this computer is accepted")
        << QString() << QByteArray("backend_url = http://127.0.0.1:8080/backend/api\n") << build
        << QStringLiteral("http://127.0.0.1:8080/backend/api") << "file" << QString();
    // The source is chosen first and its value checked afterwards. A refused value leaves the URL
    // empty, keeps its origin and adds one problem; no later source is tried.
    QTest::newRow("plain http to another computer: no backend, not the build's")
        << QString() << QByteArray("backend_url = http://ops.example/backend/api\n") << build << QString()
        << "file" << QStringLiteral("backend URL \"http://ops.example/backend/api\" not used: plain http://");
    QTest::newRow("a refused environment value does not fall back to the file")
        << QStringLiteral("http://10.0.0.5/backend/api") << fileLine << build << QString()
        << "QEL_BACKEND_URL"
        << QStringLiteral("QEL_BACKEND_URL: backend URL \"http://10.0.0.5/backend/api\" not used");
    QTest::newRow("no web address") << QString() << QByteArray("backend_url = ops.example/backend/api\n")
                                    << build << QString() << "file"
                                    << QStringLiteral("not a full https:// web address");
    QTest::newRow("a query would swallow the endpoint paths")
        << QString() << QByteArray("backend_url = https://ops.example/api?v=1\n") << build << QString()
        << "file" << QStringLiteral("not used");
    QTest::newRow("a broken build setting is refused too")
        << QString() << kNoFile << QStringLiteral("https://two words/backend/api") << QString() << "build"
        << QStringLiteral("build: backend URL");
    // The file sets no backend, so the build's is used, yet the problem found while reading the
    // file still reaches the choice.
    QTest::newRow("the file's reading problems are kept")
        << QString() << QByteArray("colour = blue\n") << build << build << "build"
        << QStringLiteral("unknown setting \"colour\"");
}

void TestClientConfig::choosingTheBackend() {
    QFETCH(QString, environment);
    QFETCH(QByteArray, file);
    QFETCH(QString, builtIn);
    QFETCH(QString, url);
    QFETCH(QString, origin);
    QFETCH(QString, problem);

    const ConfigFolder folder(file);
    BackendSources sources;
    // Tests for null, not empty, so that a row with QString() leaves the optional without a value,
    // as for a variable that is not set.
    if (!environment.isNull())
        sources.environment = environment;
    sources.configFile = folder.path();
    sources.builtIn = builtIn;

    const BackendChoice choice = chooseBackendUrl(sources);
    QCOMPARE(choice.url, url);
    // The temporary folder's name is known only at run time, so the table's "file" is replaced by
    // the real path here.
    QCOMPARE(choice.origin, origin == u"file" ? folder.path() : origin);
    if (problem.isEmpty()) {
        QVERIFY2(choice.problems.isEmpty(), qPrintable(choice.problems.join(u'\n')));
    } else {
        // Also guards the first() below, which needs a list that is not empty.
        QCOMPARE(choice.problems.size(), 1);
        QVERIFY2(choice.problems.first().contains(problem), qPrintable(choice.problems.first()));
    }
    // Whatever was chosen passes the rule that the settings screen applies.
    QCOMPARE(checkBackendUrl(choice.url), BackendUrlVerdict::Acceptable);
}

void TestClientConfig::theInstalledSources() {
    // Value and presence are saved separately because qgetenv returns an empty array both for an
    // unset variable and for an empty one.
    const QByteArray previous = qgetenv(kBackendUrlVariable);
    const bool wasSet = qEnvironmentVariableIsSet(kBackendUrlVariable);

    qputenv(kBackendUrlVariable, "https://env.example/backend/api");
    BackendSources sources = installedBackendSources();
    QCOMPARE(sources.environment, std::optional<QString>(QStringLiteral("https://env.example/backend/api")));
#if defined(_WIN32)
    // Without a file named by the build, Windows' machine-wide one in ProgramData.
    if (QString::fromUtf8(build::kClientConfigFile).isEmpty())
        QCOMPARE(sources.configFile, qEnvironmentVariable("ProgramData") + QStringLiteral("\\Corvane QEL\\client.conf"));
    else
        QCOMPARE(sources.configFile, QString::fromUtf8(build::kClientConfigFile));
#else
    // Elsewhere the build's path is passed on as it is, even when it is empty.
    QCOMPARE(sources.configFile, QString::fromUtf8(build::kClientConfigFile));
#endif
    QCOMPARE(sources.builtIn, builtInBackendUrl());

    // An empty variable counts as not set, so `export QEL_BACKEND_URL=` clears an override.
    qputenv(kBackendUrlVariable, "");
    QVERIFY(!installedBackendSources().environment);
    // Tests the variable truly absent, a state that differs from empty except on Windows, where
    // setting an empty value already removes it.
    qunsetenv(kBackendUrlVariable);
    QVERIFY(!installedBackendSources().environment);

    // Nothing to do otherwise: the variable has just been unset, which is how the test found it.
    if (wasSet)
        qputenv(kBackendUrlVariable, previous);

    const QString host = QString::fromUtf8(build::kBackendHost);
    QCOMPARE(builtInBackendUrl(),
             host.isEmpty() ? QString() : QStringLiteral("https://") + host + QStringLiteral("/backend/api"));
}

// Runs the tests under a QCoreApplication, so no display is needed. The moc output is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestClientConfig)
#include "tst_client_config.moc"
