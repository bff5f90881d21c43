#include "store/database.h"

#include "common/server_log.h"
#include "store/postgres_database.h"
#include "store/sqlite_database.h"

#include <QDateTime>

namespace qel::backend {

void Database::unavailable(const std::string& message, bool writing) {
    if (!m_outage.active) {
        m_outage = Outage{true, writing, QDateTime::currentMSecsSinceEpoch(), 0};
        if (m_logOutages)
            serverLog(QStringLiteral("Database unavailable; requests that need it are answered 503 until it "
                                     "works again: %1")
                          .arg(QString::fromStdString(message).simplified()));
    } else if (!writing) {
        m_outage.writesOnly = false;
    }
    ++m_outage.failures;
    throw StoreUnavailable(message);
}

void Database::outageOver() {
    if (m_logOutages)
        serverLog(
            QStringLiteral("Database available again after %1 s; %2 operations failed meanwhile.")
                .arg(double(QDateTime::currentMSecsSinceEpoch() - m_outage.startedMs) / 1000.0, 0, 'f', 1)
                .arg(m_outage.failures));
    m_outage = Outage{};
}

bool isPostgresLocation(const QString& location) {
    return location.startsWith(QLatin1String("postgresql://")) ||
           location.startsWith(QLatin1String("postgres://"));
}

std::unique_ptr<Database> openDatabase(const QString& location) {
    if (isPostgresLocation(location))
        return std::make_unique<PostgresDatabase>(location);
    return std::make_unique<SqliteDatabase>(location);
}

} // namespace qel::backend
