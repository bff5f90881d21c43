/*
 * Turns a machine's configuration into one backend URL plus a list of problems for the log. The
 * sources are gathered from the environment and the build, then the strongest that names a URL is
 * picked, and only that pick is checked against the URL rule. Nothing here throws or logs: a bad
 * line, an unreadable file or a refused URL becomes a text in `problems`, and the caller still
 * gets a usable result, with an empty URL meaning no backend.
 */
#include "services/client_config.h"

#include "build_config.h"
#include "services/backend_url.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qel {

namespace {

QString refusalReason(BackendUrlVerdict verdict) {
    switch (verdict) {
    case BackendUrlVerdict::Acceptable:
        break;
    case BackendUrlVerdict::NotAUrl:
        return QStringLiteral("it is not a full https:// web address");
    case BackendUrlVerdict::Unencrypted:
        return QStringLiteral("plain http:// is accepted only for this computer (localhost, 127.0.0.1, ::1)");
    }
    return {};
}

} // namespace

// Problems add up instead of ending the read, so one bad line does not cost the settings on the
// others. Setting names are compared case-sensitively.
ClientConfigFile readClientConfigFile(const QString& path) {
    ClientConfigFile config;
    if (path.isEmpty() || !QFileInfo::exists(path))
        return config;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        config.problems << path + QStringLiteral(": cannot be read (") + file.errorString() +
                               QLatin1Char(')');
        return config;
    }
    QString text = QString::fromUtf8(file.readAll());
    // Left in place, the mark would become part of the first line's name, and that setting would
    // be reported as unknown.
    if (text.startsWith(QChar(0xFEFF))) // a byte order mark left by an editor
        text.remove(0, 1);
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const QString line = lines.at(index).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char(';')))
            continue;
        const QString where = path + QLatin1Char(':') + QString::number(index + 1) + QStringLiteral(": ");
        // The first '=' splits the line, so a value may hold more of them: "ca_file = a=b.pem"
        // gives "a=b.pem".
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0) {
            config.problems << where + QStringLiteral("not a \"name = value\" line, ignored");
            continue;
        }
        const QString name = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        if (name == QLatin1String(kBackendUrlSetting)) {
            // An empty value still sets the optional, which is how chooseBackendUrl tells "no
            // backend" from "not mentioned".
            config.backendUrl = value;
        } else if (name == QLatin1String(kCaFileSetting)) {
            // With the file at /etc/corvane-qel/client.conf, "ca.pem" becomes
            // /etc/corvane-qel/ca.pem; an absolute path stays as it is. An empty value is kept
            // apart because it would otherwise resolve to the folder itself.
            config.caFile = value.isEmpty() ? QString() : QFileInfo(path).dir().absoluteFilePath(value);
        } else {
            config.problems << where + QStringLiteral("unknown setting \"") + name +
                                   QStringLiteral("\", ignored");
        }
    }
    return config;
}

BackendChoice chooseBackendUrl(const BackendSources& sources) {
    BackendChoice choice;
    // When the variable decides, the file is not even opened, so its problems go unreported.
    if (sources.environment) {
        choice.url = *sources.environment;
        choice.origin = QString::fromLatin1(kBackendUrlVariable);
    } else {
        ClientConfigFile file = readClientConfigFile(sources.configFile);
        choice.problems = std::move(file.problems);
        if (file.backendUrl) {
            choice.url = *file.backendUrl;
            choice.origin = sources.configFile;
        } else {
            choice.url = sources.builtIn;
            choice.origin = QStringLiteral("build");
        }
    }
    choice.url = choice.url.trimmed();
    const BackendUrlVerdict verdict = checkBackendUrl(choice.url);
    if (verdict != BackendUrlVerdict::Acceptable) {
        // The text quotes the URL, so it is built before the URL is cleared. The origin stays set
        // after a refusal.
        choice.problems << choice.origin + QStringLiteral(": backend URL \"") + choice.url +
                               QStringLiteral("\" not used: ") + refusalReason(verdict) +
                               QStringLiteral("; no backend is configured");
        choice.url.clear();
    }
    return choice;
}

BackendSources installedBackendSources() {
    BackendSources sources;
    if (!qEnvironmentVariableIsEmpty(kBackendUrlVariable))
        sources.environment = qEnvironmentVariable(kBackendUrlVariable);
    sources.configFile = QString::fromUtf8(build::kClientConfigFile);
#ifdef Q_OS_WIN
    // Windows has no /etc: the machine-wide file is in ProgramData, where an administrator or a
    // deployment tool puts it, unless the build names another.
    if (sources.configFile.isEmpty() && !qEnvironmentVariableIsEmpty("ProgramData"))
        sources.configFile = qEnvironmentVariable("ProgramData") + QStringLiteral("\\Corvane QEL\\client.conf");
#endif
    sources.builtIn = builtInBackendUrl();
    return sources;
}

} // namespace qel
