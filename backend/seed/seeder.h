#pragma once

// Writes the demonstration airport, optionally with generated records, in one transaction.

#include "security/password_hasher.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

#include <stdexcept>

namespace qel::backend {

class Database;

struct SeedRequest {
    QString adminPassword; // given to every seeded user
    qint64 syntheticFlights = 0;
    qint64 syntheticBags = 0;
    qint64 syntheticInvoices = 0;
    bool replace = false; // rebuild the demonstration airport when it exists
};

struct SeedSummary {
    QString dataId;
    qint64 users = 0;
    QList<QPair<QString, qint64>> rowsPerTable;
};

// The database already holds what the seed would create; nothing was written.
class SeedRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

SeedSummary seedDemoAirport(Database& db, const PasswordHasher& hasher, const SeedRequest& request,
                            const QDateTime& t0);

} // namespace qel::backend
