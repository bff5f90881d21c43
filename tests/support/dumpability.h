#pragma once

// Whether a running process can be dumped (a core file, or another process of its user reading
// its memory), seen from outside as Linux shows it: the files under /proc/<pid>/ of a
// non-dumpable process belong to root instead of the process's user. That difference only shows
// for a process that does not run as root, so a test running as root starts the program as the
// unprivileged user "nobody" (runUnprivileged). Linux only; elsewhere nothing is known.

#include <QProcess>
#include <QString>

#include <optional>

namespace qel::test {

// The user id the process started by runUnprivileged() runs as.
uint unprivilegedUid();
// Makes `process` start its program as unprivilegedUid() (only needed, and only done, when
// this test runs as root). Files the program must write have to be writable for that user.
void runUnprivileged(QProcess& process);
// Gives a folder (and what is in it) to unprivilegedUid(), so that the program may write there.
bool giveToUnprivileged(const QString& path);

struct Dumpability {
    bool dumpable = true;
    std::optional<qint64> coreLimitHard; // empty: unlimited
    QString error;                       // why nothing could be read (then the rest means nothing)
};

// Reads /proc/<pid>/status's owner and /proc/<pid>/limits. `uid` is the user the process runs as.
Dumpability dumpabilityOf(qint64 pid, uint uid);

} // namespace qel::test
