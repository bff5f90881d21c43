#include "store/database.h"

#include "store/postgres_database.h"
#include "store/sqlite_database.h"

namespace qel::backend {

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
