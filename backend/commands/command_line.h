#pragma once

// The command line of qel-backend:
//   qel-backend [serve] [options]      run the server (the default command)
//   qel-backend seed --db FILE ...     load the demonstration airport
//   qel-backend make-cert --out DIR    create a self-signed certificate for local HTTPS

#include "api/backend_service.h"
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

// Text to print for --help, or the reason the command line was refused.
struct CommandLineMessage {
    QString text;
    bool isError = false;
};

using Command = std::variant<ServeOptions, SeedOptions, MakeCertOptions, CommandLineMessage>;

// `arguments` includes the program name, as in QCoreApplication::arguments().
Command parseCommandLine(const QStringList& arguments);

} // namespace qel::backend
