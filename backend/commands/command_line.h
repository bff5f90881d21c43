#pragma once

// The command line of qel-backend:
//   qel-backend [serve] [options]      run the server (the default command)
//   qel-backend seed --db FILE ...     load the demonstration airport
//   qel-backend make-cert --out DIR    create a self-signed certificate for local HTTPS
//   qel-backend user add|passwd|disable|list --db FILE ...
//   qel-backend airport list|disable --db FILE ...
//                                      the operator's account commands
//   qel-backend --version

#include "api/backend_service.h"
#include "common/server_log.h"
#include "http/connection_limits.h"
#include "seed/seeder.h"

#include <QDateTime>
#include <QHostAddress>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace qel::backend {

struct ServeOptions {
    QString databaseLocation; // an SQLite file or a postgresql:// URI
    QHostAddress address{QHostAddress::LocalHost};
    std::optional<quint16> httpPort;  // empty: off; 0: any free port
    std::optional<quint16> httpsPort; // empty: off; 0: any free port
    QString certificatePath;
    QString keyPath;
    ServiceSettings service;
    ConnectionLimits limits;
    std::optional<LogFormat> logFormat; // empty: journal when standard error is the journal
};

struct SeedOptions {
    QString databaseLocation; // an SQLite file or a postgresql:// URI
    SeedRequest request;
    QDateTime asOf; // the seeding moment the demonstration times are relative to; invalid: now
    HashStrength hashStrength = HashStrength::Interactive;
};

struct MakeCertOptions {
    QString directory;
    bool overwrite = false;
};

struct UserOptions {
    enum class Action { Add, Passwd, Disable, List };
    Action action = Action::List;
    QString databaseLocation;
    QString username;
    QString airport; // a data id or an IATA code; add: required, list: optional
    QString email;
    QString fullName; // add: the username when empty
    QString role;     // add: one of knownRoles()
    // Where a new password comes from: empty: typed twice at the terminal, without echo;
    // "-": the first line of standard input; else the first line of this file.
    QString passwordFile;
    HashStrength hashStrength = HashStrength::Interactive;
};

struct AirportOptions {
    enum class Action { List, Disable };
    Action action = Action::List;
    QString databaseLocation;
    QString airport; // disable: a data id or an IATA code
};

// Text to print for --help, or the reason the command line was refused.
struct CommandLineMessage {
    QString text;
    bool isError = false;
};

using Command =
    std::variant<ServeOptions, SeedOptions, MakeCertOptions, UserOptions, AirportOptions, CommandLineMessage>;

// `arguments` includes the program name, as in QCoreApplication::arguments().
Command parseCommandLine(const QStringList& arguments);

// This build's version, "<project version>+<build number>".
QString programVersion();

// The role words the client knows. Roles are free text there, and a word it does not know
// opens every screen, so the commands accept only these.
const QStringList& knownRoles();

} // namespace qel::backend
