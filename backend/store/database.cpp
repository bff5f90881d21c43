/*
 * Holds what both engines share: tracking outages, reading a row into cells and choosing the
 * engine for a location. An engine reports a failure through unavailable(), which opens or extends
 * m_outage and throws, and a success through worked(), which may close it through outageOver().
 */
#include "store/database.h"

#include "common/server_log.h"
#include "store/postgres_database.h"
#include "store/sqlite_database.h"

#include <QDateTime>

namespace qel::backend {

// The first failure sets the start time and is logged; later ones are only counted. A failed read
// clears writesOnly and no later failed write sets it again, so any working operation can then end
// the outage.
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

void Statement::readRow(std::span<const CellType> types, std::span<Cell> cells) const {
    for (int i = 0; i < int(types.size()); ++i) {
        Cell& cell = cells[size_t(i)];
        cell.isNull = isNull(i);
        // The value fields keep what an earlier row left, so callers must test isNull first.
        if (cell.isNull)
            continue;
        switch (types[size_t(i)]) {
        case CellType::Integer:
            cell.integer = columnInt(i);
            break;
        case CellType::Real:
            cell.real = columnReal(i);
            break;
        case CellType::Text:
            cell.text = columnUtf8(i);
            break;
        }
    }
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
