/*
 * Opens and migrates the database before seeding it, prints row counts per table, and exits with 0
 * when seeded, 3 when refused and 1 on another standard exception.
 */
#include "commands/commands.h"

#include "seed/seeder.h"
#include "store/postgres_database.h"
#include "store/schema.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QTextStream>

namespace qel::backend {

int runSeed(const SeedOptions& options) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    try {
        const std::unique_ptr<Database> db = openDatabase(options.databaseLocation);
        applyMigrations(*db);
        // Started after the migrations, so the printed time covers only making the hasher and
        // seeding.
        QElapsedTimer timer;
        timer.start();
        const PasswordHasher hasher(options.hashStrength);
        const SeedSummary summary =
            seedDemoAirport(*db, hasher, options.request,
                            options.asOf.isValid() ? options.asOf : QDateTime::currentDateTimeUtc());
        out << "Seeded " << summary.dataId << " into " << db->description() << " in " << timer.elapsed()
            << " ms: " << summary.users << " users";
        for (const auto& [table, count] : summary.rowsPerTable)
            out << ", " << count << ' ' << table;
        out << Qt::endl;
        return 0;
    } catch (const SeedRefused& refused) {
        err << "Seed refused: " << QString::fromStdString(refused.what()) << Qt::endl;
        // Scripts can tell a refusal from a failure by this code.
        return 3;
    } catch (const std::exception& failure) {
        // A database error may quote the connection URI, so the password is taken out before
        // printing.
        err << "Seed failed: " << withoutPassword(QString::fromUtf8(failure.what()), options.databaseLocation)
            << Qt::endl;
        return 1;
    }
}

} // namespace qel::backend
