#include "commands/commands.h"

#include "seed/seeder.h"
#include "store/schema.h"
#include "store/sqlite_database.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QTextStream>

namespace qel::backend {

int runSeed(const SeedOptions& options) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    try {
        SqliteDatabase db(options.databasePath);
        applySchema(db);
        QElapsedTimer timer;
        timer.start();
        const PasswordHasher hasher(options.hashStrength);
        const SeedSummary summary =
            seedDemoAirport(db, hasher, options.request, QDateTime::currentDateTimeUtc());
        out << "Seeded " << summary.dataId << " into " << options.databasePath << " in " << timer.elapsed()
            << " ms: " << summary.users << " users";
        for (const auto& [table, count] : summary.rowsPerTable)
            out << ", " << count << ' ' << table;
        out << Qt::endl;
        return 0;
    } catch (const SeedRefused& refused) {
        err << "Seed refused: " << QString::fromStdString(refused.what()) << Qt::endl;
        return 3;
    } catch (const std::exception& failure) {
        err << "Seed failed: " << QString::fromUtf8(failure.what()) << Qt::endl;
        return 1;
    }
}

} // namespace qel::backend
