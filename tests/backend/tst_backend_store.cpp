// The reference server's storage layer against a real database: run once per store (SQLite
// file, PostgreSQL server), as QEL_TEST_STORE says.

#include "store/account_store.h"
#include "store/database.h"
#include "store/postgres_database.h"
#include "store/record_store.h"
#include "store/record_tables.h"
#include "store/schema.h"
#include "support/test_database.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <atomic>
#include <limits>
#include <thread>

using namespace qel::backend;
using qel::test::TestDatabase;
using qel::test::TestStore;
using qel::test::testStore;

class TestBackendStore : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> m_database;
    std::unique_ptr<Database> m_db;

    bool isPostgres() const { return testStore() == TestStore::PostgreSql; }

    QByteArray withTypes(QByteArray sql) const {
        const SqlTypes& types = sqlTypes(m_db->dialect());
        return sql.replace("{int}", types.integer)
            .replace("{real}", types.real)
            .replace("{blob}", types.blob);
    }

private slots:
    // Every test starts on a new, empty database with the schema applied.
    void init() {
        m_db.reset();
        m_database = std::make_unique<TestDatabase>();
        QVERIFY2(m_database->ensureCreated(), qPrintable(m_database->errorString()));
        m_db = openDatabase(m_database->location());
        applyMigrations(*m_db);
        QCOMPARE(m_db->dialect(), isPostgres() ? SqlDialect::PostgreSql : SqlDialect::Sqlite);
    }

    void cleanup() {
        m_db.reset();
        m_database.reset();
    }

    void valuesReadBackExactly_data() {
        QTest::addColumn<QByteArray>("column");
        QTest::addColumn<QVariant>("value");

        QTest::newRow("largest integer") << QByteArray("i") << QVariant(std::numeric_limits<qint64>::max());
        QTest::newRow("smallest integer") << QByteArray("i") << QVariant(std::numeric_limits<qint64>::min());
        QTest::newRow("zero") << QByteArray("i") << QVariant(qint64(0));
        QTest::newRow("a tenth") << QByteArray("r") << QVariant(0.1);
        QTest::newRow("a sum that is not a tenth") << QByteArray("r") << QVariant(0.1 + 0.2);
        QTest::newRow("largest double") << QByteArray("r") << QVariant(std::numeric_limits<double>::max());
        QTest::newRow("smallest subnormal")
            << QByteArray("r") << QVariant(std::numeric_limits<double>::denorm_min());
        QTest::newRow("negative fee") << QByteArray("r") << QVariant(-14597.5);
        QTest::newRow("empty text") << QByteArray("s") << QVariant(QString(""));
        QTest::newRow("quotes and a question mark")
            << QByteArray("s") << QVariant(QStringLiteral("O'Hare \"Intl\"; ? -- $1"));
        QTest::newRow("non-Latin text")
            << QByteArray("s") << QVariant(QStringLiteral("Ünïcødé 市 ✈ 🛫"));
        QTest::newRow("long text") << QByteArray("s") << QVariant(QString(100'000, QLatin1Char('x')));
        QTest::newRow("bytes with zeros") << QByteArray("b") << QVariant(QByteArray("\0\1\2\xff\0", 5));
        QTest::newRow("null") << QByteArray("s") << QVariant();
    }

    void valuesReadBackExactly() {
        QFETCH(QByteArray, column);
        QFETCH(QVariant, value);
        m_db->execute(withTypes("CREATE TABLE probe (i {int}, r {real}, s TEXT, b {blob})"));
        auto insert = m_db->prepare("INSERT INTO probe (" + column + ") VALUES (?)");
        if (value.isNull())
            insert->bindNull(1);
        else if (column == "i")
            insert->bindInt(1, value.toLongLong());
        else if (column == "r")
            insert->bindReal(1, value.toDouble());
        else if (column == "s")
            insert->bindText(1, value.toString());
        else
            insert->bindBlob(1, value.toByteArray());
        QVERIFY(!insert->step());

        // Read back through a parameter too: the value must also compare equal in SQL.
        auto select = m_db->prepare("SELECT " + column + ", (" + column + " = ?) FROM probe");
        if (column == "i")
            select->bindInt(1, value.toLongLong());
        else if (column == "r")
            select->bindReal(1, value.toDouble());
        else if (column == "s")
            select->bindText(1, value.toString());
        else
            select->bindBlob(1, value.toByteArray());
        QVERIFY(select->step());
        QCOMPARE(select->isNull(0), value.isNull());
        if (value.isNull())
            return;
        QCOMPARE(select->columnInt(1), 1);
        if (column == "i")
            QCOMPARE(select->columnInt(0), value.toLongLong());
        else if (column == "r")
            QVERIFY2(select->columnReal(0) == value.toDouble(),
                     qPrintable(QString::number(select->columnReal(0), 'g', 17)));
        else if (column == "s")
            QCOMPARE(select->columnText(0), value.toString());
        else
            QCOMPARE(select->columnBlob(0), value.toByteArray());

        // The same through the reading of whole rows that the lists use.
        if (column != "b") {
            const CellType type = column == "i"   ? CellType::Integer
                                  : column == "r" ? CellType::Real
                                                  : CellType::Text;
            const CellType types[] = {type, CellType::Integer};
            Cell cells[2];
            select->readRow(types, cells);
            QCOMPARE(cells[0].isNull, false);
            QCOMPARE(cells[1].isNull, false);
            QCOMPARE(cells[1].integer, 1);
            if (column == "i")
                QCOMPARE(cells[0].integer, value.toLongLong());
            else if (column == "r")
                QVERIFY2(cells[0].real == value.toDouble(),
                         qPrintable(QString::number(cells[0].real, 'g', 17)));
            else
                QCOMPARE(QString::fromUtf8(cells[0].text), value.toString());
        }
        QVERIFY(!select->step());
    }

    void rowsReadWholeTellNullFromEmpty() {
        m_db->execute(withTypes("CREATE TABLE probe (n {int}, i {int}, r {real}, s TEXT, e TEXT, z TEXT)"));
        m_db->execute("INSERT INTO probe (n, i, r, s, e, z) VALUES (1, NULL, NULL, NULL, '', 'x')");
        m_db->execute("INSERT INTO probe (n, i, r, s, e, z) VALUES (2, 0, 0, '', NULL, NULL)");
        auto select = m_db->prepare("SELECT i, r, s, e, z FROM probe ORDER BY n");
        const CellType types[] = {CellType::Integer, CellType::Real, CellType::Text, CellType::Text,
                                  CellType::Text};
        Cell cells[5];
        QVERIFY(select->step());
        select->readRow(types, cells);
        QCOMPARE(QList<bool>(
                     {cells[0].isNull, cells[1].isNull, cells[2].isNull, cells[3].isNull, cells[4].isNull}),
                 QList<bool>({true, true, true, false, false}));
        QCOMPARE(cells[3].text.size(), 0);
        QCOMPARE(cells[4].text, QByteArrayView("x"));
        QVERIFY(select->step());
        select->readRow(types, cells);
        QCOMPARE(QList<bool>(
                     {cells[0].isNull, cells[1].isNull, cells[2].isNull, cells[3].isNull, cells[4].isNull}),
                 QList<bool>({false, false, false, true, true}));
        QCOMPARE(cells[0].integer, 0);
        QCOMPARE(cells[1].real, 0.0);
        QCOMPARE(cells[2].text.size(), 0);
        QVERIFY(!select->step());
    }

    void statementsRunAgainWithNewBindings() {
        auto select = m_db->prepare("SELECT ? + 1");
        for (qint64 i : {1, 41, -7}) {
            select->reset();
            select->bindInt(1, i);
            QVERIFY(select->step());
            QCOMPARE(select->columnInt(0), i + 1);
        }
    }

    void returningGivesTheNewRowIds() {
        AccountStore accounts(*m_db);
        Airport airport;
        airport.dataId = "APT-AAA-0001";
        airport.iataCode = "AAA";
        const qint64 first = accounts.insertAirport(airport, 1);
        airport.dataId = "APT-BBB-0001";
        airport.iataCode = "BBB";
        const qint64 second = accounts.insertAirport(airport, 1);
        QCOMPARE(first, 1);
        QCOMPARE(second, 2);
        QCOMPARE(accounts.airportById(second)->iataCode, QStringLiteral("BBB"));
    }

    void duplicatesAreReportedAsUniqueViolations() {
        AccountStore accounts(*m_db);
        Airport airport;
        airport.dataId = "APT-AAA-0001";
        airport.iataCode = "AAA";
        accounts.insertAirport(airport, 1);
        airport.dataId = "APT-AAA-0002";
        QVERIFY_THROWS_EXCEPTION(UniqueViolation, accounts.insertAirport(airport, 1));
        // Any other failure is a plain StoreError.
        try {
            m_db->execute("INSERT INTO no_such_table VALUES (1)");
            QFAIL("no error");
        } catch (const UniqueViolation&) {
            QFAIL("reported as a unique violation");
        } catch (const StoreError&) {
        }
        // The connection is still usable.
        QVERIFY(accounts.iataCodeTaken("AAA"));
    }

    void uncommittedTransactionsLeaveNothing() {
        AccountStore accounts(*m_db);
        Airport airport;
        airport.dataId = "APT-AAA-0001";
        airport.iataCode = "AAA";
        {
            Transaction transaction(*m_db);
            accounts.insertAirport(airport, 1);
            QVERIFY(accounts.iataCodeTaken("AAA")); // visible inside
        }
        QVERIFY(!accounts.iataCodeTaken("AAA"));
        {
            Transaction transaction(*m_db);
            accounts.insertAirport(airport, 1);
            transaction.commit();
        }
        QVERIFY(accounts.iataCodeTaken("AAA"));
    }

    void batchedInsertsKeepEveryRowInOrder_data() {
        QTest::addColumn<int>("rows");
        QTest::newRow("one") << 1;
        QTest::newRow("one short of a batch") << RecordStore::Inserter::kBatchRows - 1;
        QTest::newRow("two batches and a rest") << 2 * RecordStore::Inserter::kBatchRows + 7;
    }

    void batchedInsertsKeepEveryRowInOrder() {
        QFETCH(int, rows);
        AccountStore accounts(*m_db);
        Airport airport;
        airport.dataId = "APT-AAA-0001";
        airport.iataCode = "AAA";
        const qint64 airportId = accounts.insertAirport(airport, 1);
        const QDateTime scanned = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
        {
            Transaction transaction(*m_db);
            RecordStore::Inserter inserter(*m_db, tables::bags());
            // Inserted in reverse id order: the list comes back ordered by id all the same.
            for (int i = rows; i >= 1; --i) {
                RecordRow row{{"id", i},
                              {"bag_tag", QStringLiteral("TAG%1").arg(i)},
                              {"flight_number", "EK 001"},
                              {"passenger_name", QStringLiteral("Passenger %1").arg(i)},
                              {"pnr", "ABC123"},
                              {"destination_iata", "LHR"},
                              {"weight_kg", 12.0 + i / 10.0},
                              {"status", "SORTED"},
                              {"security_cleared", i % 2 == 0},
                              {"authorized_to_load", false},
                              {"last_scanned_at", scanned}};
                if (i % 3 == 0)
                    row.insert("uld_container", QStringLiteral("AKE-%1").arg(i));
                inserter.insert(airportId, row);
            }
            inserter.finish();
            transaction.commit();
        }

        JsonWriter json;
        RecordStore(*m_db).writeList(json, tables::bags(), airportId);
        const QJsonArray list = QJsonDocument::fromJson(json.take()).array();
        QCOMPARE(list.size(), rows);
        for (int i = 1; i <= rows; ++i) {
            const QJsonObject bag = list.at(i - 1).toObject();
            QCOMPARE(bag.value("id").toInt(), i);
            QCOMPARE(bag.value("bag_tag").toString(), QStringLiteral("TAG%1").arg(i));
            QCOMPARE(bag.value("weight_kg").toDouble(), 12.0 + i / 10.0);
            QCOMPARE(bag.value("security_cleared").toBool(), i % 2 == 0);
            QCOMPARE(bag.value("uld_container").isNull(), i % 3 != 0);
            QCOMPARE(bag.value("seat_number"), QJsonValue(QJsonValue::Null));
            QCOMPARE(QDateTime::fromString(bag.value("last_scanned_at").toString(), Qt::ISODate), scanned);
        }
    }

    // A store keeps each list's statement between lists: each list must be read afresh, for its
    // own airport, and see what was written since the last one.
    void listsAreReadAfreshWithTheirKeptStatement() {
        AccountStore accounts(*m_db);
        Airport airport;
        airport.dataId = "APT-AAA-0001";
        airport.iataCode = "AAA";
        const qint64 first = accounts.insertAirport(airport, 1);
        airport.dataId = "APT-BBB-0001";
        airport.iataCode = "BBB";
        const qint64 second = accounts.insertAirport(airport, 1);
        const QDateTime scanned = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
        auto insertBags = [&](qint64 airportId, int firstId, int count) {
            Transaction transaction(*m_db);
            RecordStore::Inserter inserter(*m_db, tables::bags());
            for (int id = firstId; id < firstId + count; ++id)
                inserter.insert(airportId, {{"id", id},
                                            {"bag_tag", QStringLiteral("TAG%1").arg(id)},
                                            {"flight_number", "EK 001"},
                                            {"passenger_name", "Passenger"},
                                            {"pnr", "ABC123"},
                                            {"destination_iata", "LHR"},
                                            {"weight_kg", 12.5},
                                            {"status", "SORTED"},
                                            {"security_cleared", true},
                                            {"authorized_to_load", false},
                                            {"last_scanned_at", scanned}});
            inserter.finish();
            transaction.commit();
        };
        insertBags(first, 1, 3);
        insertBags(second, 1, 1);

        RecordStore records(*m_db);
        auto tags = [&](qint64 airportId) {
            JsonWriter json;
            records.writeList(json, tables::bags(), airportId);
            QStringList found;
            for (const QJsonValue& bag : QJsonDocument::fromJson(json.take()).array())
                found << bag.toObject().value("bag_tag").toString();
            return found;
        };
        QCOMPARE(tags(first), QStringList({"TAG1", "TAG2", "TAG3"}));
        QCOMPARE(tags(second), QStringList({"TAG1"}));
        insertBags(first, 4, 1);
        QCOMPARE(tags(first), QStringList({"TAG1", "TAG2", "TAG3", "TAG4"}));
        QCOMPARE(tags(second), QStringList({"TAG1"}));
    }

    void migrationsAreRecordedAndAppliedOnce() {
        auto versions = m_db->prepare("SELECT version FROM schema_migrations ORDER BY version");
        for (int expected = 1; expected <= latestSchemaVersion(); ++expected) {
            QVERIFY(versions->step());
            QCOMPARE(versions->columnInt(0), expected);
        }
        QVERIFY(!versions->step());

        // A second start changes nothing and keeps the data.
        AccountStore accounts(*m_db);
        Airport airport;
        airport.dataId = "APT-AAA-0001";
        airport.iataCode = "AAA";
        accounts.insertAirport(airport, 1);
        applyMigrations(*m_db);
        QVERIFY(accounts.iataCodeTaken("AAA"));
        auto count = m_db->prepare("SELECT COUNT(*) FROM schema_migrations");
        QVERIFY(count->step());
        QCOMPARE(count->columnInt(0), latestSchemaVersion());
    }

    void newerSchemaIsRefused() {
        m_db->execute("INSERT INTO schema_migrations (version, applied_at) VALUES (" +
                      QByteArray::number(latestSchemaVersion() + 1) + ", 0)");
        try {
            applyMigrations(*m_db);
            QFAIL("a database of a newer version was accepted");
        } catch (const StoreError& error) {
            QVERIFY2(QByteArray(error.what()).contains("newer version"), error.what());
        }
    }

    void concurrentStartsMigrateOnce() {
        // Several instances starting on one new database at the same moment.
        TestDatabase fresh;
        QVERIFY2(fresh.ensureCreated(), qPrintable(fresh.errorString()));
        constexpr int kInstances = 4;
        std::atomic<int> ready{0};
        std::atomic<int> failures{0};
        std::string firstFailure; // written by the first thread that fails, read after the joins
        std::vector<std::thread> threads;
        for (int i = 0; i < kInstances; ++i) {
            threads.emplace_back([&] {
                bool counted = false;
                try {
                    auto db = openDatabase(fresh.location());
                    ++ready;
                    counted = true;
                    while (ready.load() < kInstances)
                        std::this_thread::yield();
                    applyMigrations(*db);
                } catch (const std::exception& error) {
                    // Still counted as ready, or the others would wait for it forever.
                    if (!counted)
                        ++ready;
                    if (++failures == 1)
                        firstFailure = error.what();
                }
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        QVERIFY2(failures.load() == 0, firstFailure.c_str());
        auto db = openDatabase(fresh.location());
        auto count = db->prepare("SELECT COUNT(*) FROM schema_migrations");
        QVERIFY(count->step());
        QCOMPARE(count->columnInt(0), latestSchemaVersion());
    }

    void sameUsernameInAnotherFormIsAUniqueViolation_data() {
        QTest::addColumn<QString>("second");
        QTest::newRow("same") << "ops_duty";
        QTest::newRow("upper case") << "OPS_DUTY";
        QTest::newRow("full width") << QStringLiteral("\uFF4F\uFF50\uFF53_duty");
    }

    void sameUsernameInAnotherFormIsAUniqueViolation() {
        // The database itself refuses the second name, whatever the checks before it missed
        // (two instances registering at the same moment).
        QFETCH(QString, second);
        AccountStore accounts(*m_db);
        Airport airport;
        airport.dataId = "APT-AAA-0001";
        airport.iataCode = "AAA";
        const qint64 airportId = accounts.insertAirport(airport, 1);
        User user{0, airportId, "ops_duty", "", "", "OPERATOR", "hash"};
        accounts.insertUser(user, 1);
        user.username = second;
        QVERIFY_THROWS_EXCEPTION(UniqueViolation, accounts.insertUser(user, 1));
        QVERIFY(accounts.usernameTaken(second));
        QCOMPARE(accounts.userWithSameUsername(second)->username, QStringLiteral("ops_duty"));
        // Sign-in looks names up exactly as given.
        QVERIFY(!accounts.userByUsername("OPS_DUTY"));
    }

    void migrationRefusesUsernamesThatCollide() {
        // A database of schema 1, where "admin" and "ADMIN" could both be registered.
        m_db.reset();
        TestDatabase old;
        QVERIFY2(old.ensureCreated(), qPrintable(old.errorString()));
        m_db = openDatabase(old.location());
        applyMigrations(*m_db, 1);
        m_db->execute("INSERT INTO airports (data_id, iata_code, icao_code, name, city, country, created_at) "
                      "VALUES ('APT-AAA-0001', 'AAA', '', '', '', '', 1)");
        auto insert = m_db->prepare("INSERT INTO users (airport_id, username, email, full_name, role, "
                                    "password_hash, created_at) VALUES (1, ?, '', '', 'OPERATOR', 'h', 1)");
        for (const QString& name : {QStringLiteral("admin"), QStringLiteral("pilot"), QStringLiteral("ADMIN"),
                                    QStringLiteral("\uFF30ilot"), QStringLiteral("tower")}) {
            insert->reset();
            insert->bindText(1, name);
            insert->step();
        }
        insert.reset();

        try {
            applyMigrations(*m_db);
            QFAIL("colliding usernames were accepted");
        } catch (const StoreError& error) {
            const QString message = QString::fromUtf8(error.what());
            QVERIFY2(message.contains(QStringLiteral("\"admin\" (user 1), \"ADMIN\" (user 3)")),
                     error.what());
            QVERIFY2(message.contains(QStringLiteral("\"pilot\" (user 2), \"\uFF30ilot\" (user 4)")),
                     error.what());
            QVERIFY2(!message.contains("tower"), error.what());
        }
        // Nothing was changed: still schema 1.
        auto version = m_db->prepare("SELECT MAX(version) FROM schema_migrations");
        QVERIFY(version->step());
        QCOMPARE(version->columnInt(0), 1);
        version.reset();

        // Renamed as the message says, the migration goes through and fills every key.
        m_db->execute("UPDATE users SET username = 'admin2' WHERE id = 3");
        m_db->execute("UPDATE users SET username = 'pilot2' WHERE id = 4");
        applyMigrations(*m_db);
        AccountStore accounts(*m_db);
        QCOMPARE(accounts.userWithSameUsername("TOWER")->id, 5);
        QCOMPARE(accounts.userWithSameUsername("Admin2")->id, 3);
        auto missing = m_db->prepare("SELECT COUNT(*) FROM users WHERE username_key IS NULL");
        QVERIFY(missing->step());
        QCOMPARE(missing->columnInt(0), 0);
    }

    void rowsWithoutKeyAreCompletedAtTheNextStart() {
        // An instance of the previous version, still running during an upgrade, inserts users
        // without the key column.
        m_db->execute("INSERT INTO airports (data_id, iata_code, icao_code, name, city, country, created_at) "
                      "VALUES ('APT-AAA-0001', 'AAA', '', '', '', '', 1)");
        m_db->execute("INSERT INTO users (airport_id, username, email, full_name, role, password_hash, "
                      "created_at) VALUES (1, 'Late_Comer', '', '', 'OPERATOR', 'h', 1)");
        AccountStore accounts(*m_db);
        QVERIFY(!accounts.usernameTaken("late_comer"));
        QVERIFY(!accounts.usernameConfusable("Late_Corner"));
        applyMigrations(*m_db);
        QVERIFY(accounts.usernameTaken("late_comer"));
        // Its look-alikes ("rn" for "m") too.
        QVERIFY(accounts.usernameConfusable("Late_Corner"));
        QVERIFY(accounts.usernameTaken("Late_Corner"));
    }

    void lookAlikesOfAUserCannotBeStored() {
        AccountStore accounts(*m_db);
        const qint64 airport =
            accounts.insertAirport(Airport{0, "APT-AAA-0001", "AAA", "", "", "", "", 2, 3}, 1);
        accounts.insertUser(User{0, airport, "admin", "", "", "SUPERADMIN", "h"}, 1);
        for (const QString& lookAlike :
             {QStringLiteral("\u0430dmin"), QStringLiteral("\u0410DMIN"), QStringLiteral("adrnin")}) {
            QVERIFY(accounts.usernameConfusable(lookAlike));
            QVERIFY(accounts.usernameTaken(lookAlike));
            Transaction transaction(*m_db);
            try {
                accounts.insertUser(User{0, airport, lookAlike, "", "", "OPERATOR", "h"}, 1);
                QFAIL(qPrintable(QStringLiteral("the look-alike %1 was stored").arg(lookAlike)));
            } catch (const UniqueViolation&) {
            }
        }
        // Other names are not.
        QVERIFY(!accounts.usernameTaken("admins"));
        accounts.insertUser(User{0, airport, "admins", "", "", "OPERATOR", "h"}, 1);
        auto count = m_db->prepare("SELECT COUNT(*) FROM users");
        QVERIFY(count->step());
        QCOMPARE(count->columnInt(0), 2);
    }

    void newSqliteFilesAreReadableByTheirOwnerOnly() {
        if (isPostgres())
            QSKIP("file modes are about the SQLite store");
        QTemporaryDir directory;
        const QString path = directory.filePath("private.sqlite");
        const mode_t previous = umask(022); // what most accounts have: new files readable by all
        {
            auto db = openDatabase(path);
            applyMigrations(*db);
            AccountStore(*db).insertAirport(Airport{0, "APT-AAA-0001", "AAA", "", "", "", "", 2, 3}, 1);
            for (const QString& file : {path, path + "-wal", path + "-shm"}) {
                struct stat info {};
                QVERIFY2(::stat(QFile::encodeName(file).constData(), &info) == 0, qPrintable(file));
                QCOMPARE(info.st_mode & 0777, mode_t(0600));
            }
        }
        umask(previous);
        // An existing file keeps the mode its owner chose.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        openDatabase(path);
        QCOMPARE(QFile::permissions(path) & QFile::ReadGroup, QFile::ReadGroup);
    }

    void lostConnectionIsReopenedOutsideTransactions() {
        if (!isPostgres())
            QSKIP("an SQLite file has no connection to lose");
        auto probe = [this] {
            auto select = m_db->prepare("SELECT COUNT(*) FROM airports");
            select->step();
            return select->columnInt(0);
        };
        QCOMPARE(probe(), 0);
        const QString killAll =
            QStringLiteral("SELECT COUNT(pg_terminate_backend(pid)) FROM pg_stat_activity "
                           "WHERE datname = current_database() AND pid <> pg_backend_pid()");
        QCOMPARE(m_database->postgresQuery(killAll), QStringLiteral("1"));
        QCOMPARE(probe(), 0); // reconnected, and the statement was prepared again

        // Inside a transaction the work so far is gone: the caller must hear of it.
        {
            Transaction transaction(*m_db);
            QCOMPARE(probe(), 0);
            QCOMPARE(m_database->postgresQuery(killAll), QStringLiteral("1"));
            QVERIFY_THROWS_EXCEPTION(StoreError, probe());
        }
        QCOMPARE(probe(), 0);
    }

    void postgresRefusesWhatItCannotStore() {
        if (!isPostgres())
            QSKIP("SQLite stores NUL characters");
        auto insert = m_db->prepare("SELECT ?");
        QVERIFY_THROWS_EXCEPTION(StoreError, insert->bindText(1, QStringLiteral("abc") + QChar(0) + "def"));
    }

    void connectionErrorsHideThePassword_data() {
        QTest::addColumn<QString>("uri");
        QTest::addColumn<QString>("password");
        QTest::newRow("malformed escape in the password") << "postgresql://qel:Se%ZZcret-81@127.0.0.1:1/db"
                                                          << "Se%ZZcret-81";
        QTest::newRow("password parameter, bad port")
            << "postgresql://qel@127.0.0.1:notaport/db?password=Se-cret-81"
            << "Se-cret-81";
        QTest::newRow("nothing listening") << "postgresql://qel:Se-cret-81@127.0.0.1:1/db"
                                           << "Se-cret-81";
    }

    void connectionErrorsHideThePassword() {
        if (!isPostgres())
            QSKIP("SQLite files have no password");
        QFETCH(QString, uri);
        QFETCH(QString, password);
        try {
            openDatabase(uri);
            QFAIL("connected");
        } catch (const StoreError& error) {
            const QString message = QString::fromUtf8(error.what());
            QVERIFY2(!message.contains(password), qPrintable(message));
            QVERIFY2(!message.isEmpty(), "no reason given");
        }
        QVERIFY(!withoutPassword(uri, uri).contains(password));
    }
};

QTEST_GUILESS_MAIN(TestBackendStore)
#include "tst_backend_store.moc"
