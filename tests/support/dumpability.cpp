/*
 * Judges from /proc whether a process can be dumped, by comparing the owner of its status file
 * with the user it runs as. The process is prepared with runUnprivileged before it starts, and
 * folders it writes to with giveToUnprivileged; dumpabilityOf then takes the id from
 * unprivilegedUid. Outside Linux the preparation does nothing and the check reports an error.
 */
#include "support/dumpability.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#ifdef Q_OS_LINUX
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace qel::test {

namespace {

constexpr uint kNobody = 65534;

} // namespace

#ifdef Q_OS_LINUX

uint unprivilegedUid() {
    return ::geteuid() == 0 ? kNobody : ::geteuid();
}

void runUnprivileged(QProcess& process) {
    if (::geteuid() != 0)
        return;
    // Runs in the child between fork and exec. The groups and the group id go first, since after
    // setuid() the child may no longer change them; if a step fails, the child exits with 126
    // instead of running the program as root.
    process.setChildProcessModifier([] {
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            ::_exit(126);
    });
}

bool giveToUnprivileged(const QString& path) {
    if (::geteuid() != 0)
        return true;
    bool ok = ::chown(QFile::encodeName(path).constData(), kNobody, kNobody) == 0;
    QDirIterator entries(path, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                         QDirIterator::Subdirectories);
    // The chown stands before "&& ok" so that later entries are still handed over after one has
    // failed.
    while (entries.hasNext())
        ok = ::chown(QFile::encodeName(entries.next()).constData(), kNobody, kNobody) == 0 && ok;
    return ok;
}

Dumpability dumpabilityOf(qint64 pid, uint uid) {
    Dumpability result;
    const QByteArray status = "/proc/" + QByteArray::number(pid) + "/status";
    struct stat info = {};
    if (::stat(status.constData(), &info) != 0) {
        result.error = QStringLiteral("cannot read %1").arg(QString::fromLatin1(status));
        return result;
    }
    if (uid == 0) {
        result.error = QStringLiteral("the process runs as root, whose /proc files say nothing");
        return result;
    }
    if (info.st_uid != 0 && info.st_uid != uid) {
        result.error = QStringLiteral("%1 belongs to user %2, neither root nor %3")
                           .arg(QString::fromLatin1(status))
                           .arg(info.st_uid)
                           .arg(uid);
        return result;
    }
    // With uid 65534, an owner of 65534 gives true and an owner of 0 gives false.
    result.dumpable = info.st_uid == uid;

    QFile limits(QStringLiteral("/proc/%1/limits").arg(pid));
    if (!limits.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("cannot read %1").arg(limits.fileName());
        return result;
    }
    static const QRegularExpression core(QStringLiteral("^Max core file size\\s+(\\S+)\\s+(\\S+)"),
                                         QRegularExpression::MultilineOption);
    const auto match = core.match(QString::fromLatin1(limits.readAll()));
    if (!match.hasMatch()) {
        result.error = QStringLiteral("no core file size in %1").arg(limits.fileName());
        return result;
    }
    // The second capture is the hard limit: "Max core file size 0 unlimited bytes" has soft limit
    // 0 and leaves coreLimitHard empty.
    if (match.captured(2) != QLatin1String("unlimited"))
        result.coreLimitHard = match.captured(2).toLongLong();
    return result;
}

#else

uint unprivilegedUid() {
    return 0;
}

void runUnprivileged(QProcess&) {}

bool giveToUnprivileged(const QString&) {
    return true;
}

Dumpability dumpabilityOf(qint64, uint) {
    Dumpability result;
    result.error = QStringLiteral("only Linux shows whether a process is dumpable");
    return result;
}

#endif

} // namespace qel::test
