#pragma once

// The backend an installation talks to, decided once at start from three sources, strongest
// first:
//
//   1. the environment variable QEL_BACKEND_URL (one user's session; ignored when empty)
//   2. the setting `backend_url` in the system-wide file (build setting QEL_CLIENT_CONFIG_FILE,
//      /etc/corvane-qel/client.conf), written by whoever administers the computer
//   3. the host the program was built for (build setting QEL_BACKEND_HOST), or none
//
// The strongest source that names a URL decides, even when the URL is empty ("backend_url ="
// says that this installation has no backend). A URL that breaks the rule of backend_url.h
// is not used and no weaker source is tried in its place: the program then has no backend,
// and the problems say why, rather than quietly sending passwords somewhere else.
// The settings screen can still change the URL for the running program.

#include <QString>
#include <QStringList>

#include <optional>

namespace qel {

inline constexpr char kBackendUrlVariable[] = "QEL_BACKEND_URL";
inline constexpr char kBackendUrlSetting[] = "backend_url";
// A PEM file of certificate authorities trusted beside the system's for backend requests, for a
// backend whose certificate comes from a private authority (network/tls_trust.h).
inline constexpr char kCaFileSetting[] = "ca_file";

// What the system-wide file says. Its format is one `name = value` per line; blank lines and
// lines starting with '#' or ';' are comments.
struct ClientConfigFile {
    std::optional<QString> backendUrl; // set when the file has a backend_url line (the last one wins)
    // The ca_file line's file, a relative one taken from the file's own folder; empty when the
    // file has none or names none ("ca_file =").
    QString caFile;
    QStringList problems; // an unreadable file, lines that were not understood
};

// Reads the file at `path`. A file that does not exist is no problem: it says nothing.
ClientConfigFile readClientConfigFile(const QString& path);

struct BackendSources {
    std::optional<QString> environment; // the value of QEL_BACKEND_URL when it is set and not empty
    QString configFile;                 // the system-wide file; empty when there is none
    QString builtIn;                    // the build's URL (builtInBackendUrl()), possibly empty
};

struct BackendChoice {
    QString url;          // trimmed; empty when no backend is configured
    QString origin;       // where it came from: the variable's name, the file's path or "build"
    QStringList problems; // for the log: why a source was refused or a line ignored
};

BackendChoice chooseBackendUrl(const BackendSources& sources);

// The sources of this process: its environment, the build's file and the build's host.
BackendSources installedBackendSources();

} // namespace qel
