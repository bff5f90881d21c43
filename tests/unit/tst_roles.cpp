// The role table (screen sets, display names, colours, summaries, startup names) and the
// engine's role and user operations.

#include "build_config.h"
#include "services/qel_engine.h"
#include "services/roles.h"
#include "support/memory_stores.h"

#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <bit>

using namespace qel;

namespace {

// The address every simulated operator carries, a build setting.
const QString kSimulatedEmail = QString::fromUtf8(build::kSimulatedUserEmail);

// Each test that touches the engine builds its own Fixture, so roster edits, the current user and
// signal counts don't carry over from one test or data row to the next. The members initialise in
// declaration order, and each needs the one before it: the engine comes from the test bundle, and
// the spy attaches to the engine. Reordering them would bind a reference or a spy to something not
// yet built.
struct Fixture {
    test::TestEngine test = test::makeTestEngine();
    QelEngine& engine = *test.engine;
    // Counts emissions only from this point on, so anything signalled while the engine was being
    // built is left out. The tests can therefore compare against exact totals.
    QSignalSpy changed{&engine, &QelEngine::changed};
};

} // namespace

// QTest runs the private slots as tests, and a slot named with the suffix _data feeds rows to the
// test of the same name. Renaming one of a pair without the other leaves the test without its
// rows, and its QFETCH calls then fail.
class TestRoles : public QObject {
    Q_OBJECT

private slots:
    void screenAccess_data();
    void screenAccess();
    void roleDisplay_data();
    void roleDisplay();
    void summariesCountTheirScreens();
    void screenNameToIndex_data();
    void screenNameToIndex();
    void offeredRolesInOrder();
    void startupChoicesSelectTheirScreens();

    void userRoleWithoutUser();
    void setUserRole_data();
    void setUserRole();
    void addAirportUser_data();
    void addAirportUser();
    void switchActiveUser();
};

// ---- The table ---------------------------------------------------------------------------

void TestRoles::screenAccess_data() {
    // QTest checks the type of each streamed value against its column. A plain string literal is
    // stored as a QString, which is why the rows need no conversion.
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("screens"); // one character per index 0-9: 1 offered, 0 hidden

    QTest::newRow("SUPERADMIN") << "SUPERADMIN"
                                << "1111111111";
    QTest::newRow("AIRPORT_DIRECTOR") << "AIRPORT_DIRECTOR"
                                      << "1111111111";
    // Read from the left, the ones stand at indexes 0 to 4, 8 and 9. That makes seven screens, the
    // number given in this role's summary.
    QTest::newRow("AOCC_DIRECTOR") << "AOCC_DIRECTOR"
                                   << "1111100011";
    QTest::newRow("OPERATOR") << "OPERATOR"
                              << "1111000000";
    QTest::newRow("RAMP_OFFICER") << "RAMP_OFFICER"
                                  << "0000101010";
    QTest::newRow("GROUND_HANDLER") << "GROUND_HANDLER"
                                    << "0000101010";
    QTest::newRow("BRS_AGENT") << "BRS_AGENT"
                               << "0001001000";
    QTest::newRow("BILLING_OFFICER") << "BILLING_OFFICER"
                                     << "0100010001";
    QTest::newRow("FINANCE") << "FINANCE"
                             << "0100010001";
    QTest::newRow("FBO_MANAGER") << "FBO_MANAGER"
                                 << "0010010100";
    QTest::newRow("FIDS_KIOSK") << "FIDS_KIOSK"
                                << "0001000000";
    // This row and the next show that role words match whatever their case, so these give the same
    // sets as FIDS_KIOSK and RAMP_OFFICER.
    QTest::newRow("lower case is matched") << "fids_kiosk"
                                           << "0001000000";
    QTest::newRow("mixed case is matched") << "Ramp_Officer"
                                           << "0000101010";
    QTest::newRow("unknown role: everything") << "AUDITOR"
                                              << "1111111111";
    QTest::newRow("padded word is not trimmed") << " FIDS_KIOSK"
                                                << "1111111111";
    QTest::newRow("empty role: everything") << ""
                                            << "1111111111";
}

void TestRoles::screenAccess() {
    QFETCH(QString, role);
    QFETCH(QString, screens);

    // Building the whole pattern before comparing makes a failure print the full expected and
    // actual sets instead of one wrong index. It also ties the rows to kScreenCount: with another
    // count the string would no longer be ten characters long, and every row would fail.
    QString actual;
    for (int index = 0; index < roles::kScreenCount; ++index) {
        actual += roles::isIndexAccessible(role, index) ? QLatin1Char('1') : QLatin1Char('0');
    }
    QCOMPARE(actual, screens);
    // The indexes just outside the range are refused for every row, including roles that are
    // offered all the screens.
    QVERIFY(!roles::isIndexAccessible(role, -1));
    QVERIFY(!roles::isIndexAccessible(role, roles::kScreenCount));
}

void TestRoles::roleDisplay_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("displayName");
    QTest::addColumn<quint32>("color");
    QTest::addColumn<QString>("summary");

    // Roles with equal screen sets share their summary text, so these three strings each serve two
    // rows: for instance, RAMP_OFFICER and GROUND_HANDLER both have indexes 4, 6 and 8.
    const QString all = QStringLiteral("All 10 Modules (Full Access)");
    const QString airside = QStringLiteral("A-CDM, BRS Baggage, Ramp GSE (3)");
    const QString finance = QStringLiteral("AODB, Aeronautical Billing, Settings (3)");
    QTest::newRow("SUPERADMIN") << "SUPERADMIN"
                                << "Superadmin" << 0xFF2563EBu << all;
    QTest::newRow("AIRPORT_DIRECTOR") << "AIRPORT_DIRECTOR"
                                      << "Airport Director" << 0xFF2563EBu << all;
    QTest::newRow("AOCC_DIRECTOR") << "AOCC_DIRECTOR"
                                   << "AOCC Chief" << 0xFF0284C7u
                                   << "AOCC, AODB, RMS, FIDS, A-CDM, Ramp, Settings (7)";
    QTest::newRow("OPERATOR") << "OPERATOR"
                              << "Flight Operator" << 0xFF0D9488u << "AOCC, AODB, RMS, FIDS (4)";
    QTest::newRow("RAMP_OFFICER") << "RAMP_OFFICER"
                                  << "Ramp Officer" << 0xFFD97706u << airside;
    QTest::newRow("GROUND_HANDLER") << "GROUND_HANDLER"
                                    << "Ground Handler" << 0xFFD97706u << airside;
    QTest::newRow("BRS_AGENT") << "BRS_AGENT"
                               << "BRS Agent" << 0xFF4F46E5u << "FIDS Signage, BRS Baggage (2)";
    QTest::newRow("BILLING_OFFICER") << "BILLING_OFFICER"
                                     << "Billing Officer" << 0xFF10B981u << finance;
    QTest::newRow("FINANCE") << "FINANCE"
                             << "Finance Officer" << 0xFF10B981u << finance;
    QTest::newRow("FBO_MANAGER") << "FBO_MANAGER"
                                 << "FBO Concierge" << 0xFFE11D48u
                                 << "RMS Stands, Aeronautical Billing, FBO VIP (3)";
    QTest::newRow("FIDS_KIOSK") << "FIDS_KIOSK"
                                << "FIDS Display Kiosk" << 0xFF0891B2u << "FIDS Display Board (1)";
    // A match in another case returns the table's display name, whereas an unmatched word is
    // handed back as given.
    QTest::newRow("lower case word") << "brs_agent"
                                     << "BRS Agent" << 0xFF4F46E5u << "FIDS Signage, BRS Baggage (2)";
    // Without a table entry the word itself becomes the display name. The fallback colour equals
    // that of AOCC_DIRECTOR, so colour alone does not tell an unknown role from that one.
    QTest::newRow("unknown role") << "AUDITOR"
                                  << "AUDITOR" << 0xFF0284C7u << "Custom Matrix";
    QTest::newRow("unknown role keeps its case") << "auditor"
                                                 << "auditor" << 0xFF0284C7u << "Custom Matrix";
    QTest::newRow("padded word is unknown") << "OPERATOR "
                                            << "OPERATOR " << 0xFF0284C7u << "Custom Matrix";
}

void TestRoles::roleDisplay() {
    QFETCH(QString, role);
    QFETCH(QString, displayName);
    QFETCH(quint32, color);
    QFETCH(QString, summary);

    QCOMPARE(roles::roleDisplayName(role), displayName);
    QCOMPARE(roles::roleColor(role), color);
    QCOMPARE(roles::accessibleModulesSummary(role), summary);
}

// Each summary ends in the number of screens it names; it must agree with the screen set.
void TestRoles::summariesCountTheirScreens() {
    // Matches only digits in parentheses at the very end of the text. "FIDS Display Board (1)"
    // yields 1, while "All 10 Modules (Full Access)" does not match, because its parentheses hold
    // no digits.
    const QRegularExpression count(QStringLiteral("\\((\\d+)\\)$"));
    // A role added to the table must raise this number, and it should also get rows in the two
    // data functions above, which do not read the table themselves.
    QCOMPARE(roles::roleTable().size(), std::size_t(11));
    for (const roles::RoleDefinition& role : roles::roleTable()) {
        // Counts the set bits, one per screen. The cast is there because std::popcount accepts
        // only unsigned types.
        const int screens = std::popcount(static_cast<unsigned>(role.screenMask));
        const QString summary(role.modulesSummary);
        const QRegularExpressionMatch match = count.match(summary);
        if (match.hasMatch()) {
            // Compares the count alone; the screen names in the text are not checked against the
            // mask.
            QCOMPARE(match.captured(1).toInt(), screens);
        } else {
            // A summary without a count is allowed only for a role that has every screen.
            QCOMPARE(screens, roles::kScreenCount);
            QVERIFY(summary.startsWith(QStringLiteral("All 10 Modules")));
        }
    }
}

void TestRoles::screenNameToIndex_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");

    QTest::newRow("AOCC") << "AOCC" << 0;
    QTest::newRow("AODB") << "AODB" << 1;
    QTest::newRow("rms") << "rms" << 2;
    QTest::newRow("RMS") << "RMS" << 2;
    QTest::newRow("FIDS") << "FIDS" << 3;
    // Two names lead to index 3, so an index cannot be turned back into a single name.
    QTest::newRow("FIDS_FULLSCREEN") << "FIDS_FULLSCREEN" << 3;
    QTest::newRow("fids_fullscreen") << "fids_fullscreen" << 3;
    QTest::newRow("ACDM") << "ACDM" << 4;
    QTest::newRow("BILLING") << "BILLING" << 5;
    QTest::newRow("BRS") << "BRS" << 6;
    QTest::newRow("FBO") << "FBO" << 7;
    QTest::newRow("RAMP") << "RAMP" << 8;
    QTest::newRow("Settings") << "Settings" << 9;
    // From here on the rows cover names that are not recognised. They all give 0, which is also
    // the index of AOCC, so a caller cannot tell a failed lookup from that screen.
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("xyz") << "xyz" << 0;
    QTest::newRow("not trimmed") << " RMS" << 0;
    QTest::newRow("display text is no name") << "A-CDM" << 0;
}

void TestRoles::screenNameToIndex() {
    QFETCH(QString, name);
    QFETCH(int, index);

    QCOMPARE(roles::screenNameToIndex(name), index);
}

void TestRoles::offeredRolesInOrder() {
    QStringList words;
    for (const roles::OfferedRole& role : roles::offeredRoles()) {
        words.append(QString(role.word));
        // An offered word must exist in the role table; otherwise choosing it would give the
        // unknown-role fallback. The message names the word that failed.
        QVERIFY2(roles::findRole(QString(role.word)) != nullptr, qPrintable(QString(role.word)));
        QVERIFY(!role.chipLabel.isEmpty() && !role.matrixLabel.isEmpty() && !role.accountLabel.isEmpty());
    }
    // Eight of the eleven table roles are offered; AIRPORT_DIRECTOR, GROUND_HANDLER and FINANCE
    // are not. The order is part of the check. The extra parentheses keep the macro from splitting
    // the list at its commas.
    QCOMPARE(words, (QStringList{"SUPERADMIN", "AOCC_DIRECTOR", "OPERATOR", "RAMP_OFFICER", "BRS_AGENT",
                                 "BILLING_OFFICER", "FBO_MANAGER", "FIDS_KIOSK"}));
}

// Every startup choice selects the screen its text names, and no two choices store one name.
void TestRoles::startupChoicesSelectTheirScreens() {
    // Index 3 appears twice, for the normal and the full-screen FIDS choice, and 9 is absent
    // because Settings is not a startup choice.
    const QList<int> expected{0, 1, 2, 3, 3, 4, 5, 6, 7, 8};
    QList<int> selected;
    QStringList names;
    for (const roles::StartupChoice& choice : roles::startupChoices()) {
        // Goes through the same lookup tested above, so a misspelt name after the first would
        // resolve to 0 and break the expected sequence.
        selected.append(roles::screenNameToIndex(QString(choice.name)));
        names.append(QString(choice.name));
    }
    QCOMPARE(selected, expected);
    QCOMPARE(names.size(), static_cast<qsizetype>(QSet<QString>(names.cbegin(), names.cend()).size()));
    // The index check cannot tell positions 3 and 4 apart, since both give 3, so the name is
    // checked directly.
    QCOMPARE(names.at(4), QStringLiteral("FIDS_FULLSCREEN"));
}

// ---- Engine operations ---------------------------------------------------------------------

void TestRoles::userRoleWithoutUser() {
    Fixture f;
    QVERIFY(!f.engine.currentUser);
    QCOMPARE(f.engine.userRole(), QStringLiteral("SUPERADMIN"));
    // Written straight to the field, bypassing setUserRole, which would have stored the word in
    // upper case.
    f.engine.currentUser = UserProfile{5, "x", "x@y.example", "X", "auditor"};
    QCOMPARE(f.engine.userRole(), QStringLiteral("auditor")); // as stored
}

void TestRoles::setUserRole_data() {
    // A position in the roster, not a user id: position 2 holds the user with id 3.
    QTest::addColumn<int>("rosterIndex"); // -1: no current user
    QTest::addColumn<QString>("role");
    QTest::addColumn<UserProfile>("expected");

    // With nobody signed in, a profile is made up from the role word: "Auditor" gives the username
    // sim_auditor in lower case, and AUDITOR in upper case both in the full name and as the role.
    // The id is 999 in each such row.
    QTest::newRow("no user: simulated brs_agent")
        << -1 << "brs_agent"
        << UserProfile{999, "sim_brs_agent", kSimulatedEmail, "Active Operator (BRS_AGENT)", "BRS_AGENT"};
    QTest::newRow("no user: simulated RAMP_OFFICER")
        << -1 << "RAMP_OFFICER"
        << UserProfile{999, "sim_ramp_officer", kSimulatedEmail, "Active Operator (RAMP_OFFICER)",
                       "RAMP_OFFICER"};
    QTest::newRow("no user: unknown mixed-case role")
        << -1 << "Auditor"
        << UserProfile{999, "sim_auditor", kSimulatedEmail, "Active Operator (AUDITOR)", "AUDITOR"};
    // For an existing user only the role changes; id, username, address and full name stay as they
    // were.
    QTest::newRow("roster user id 3 becomes ramp_officer")
        << 2 << "ramp_officer"
        << UserProfile{3, "ops_duty", "ops@dxb-ops.example", "Laura Whitcombe (Flight Operations Desk)",
                       "RAMP_OFFICER"};
    QTest::newRow("admin becomes OPERATOR")
        << 0 << "OPERATOR"
        << UserProfile{1, "admin", "director@dxb-ops.example",
                       "Captain Khalid Al-Rumaithi (Director General)", "OPERATOR"};
}

void TestRoles::setUserRole() {
    QFETCH(int, rosterIndex);
    QFETCH(QString, role);
    QFETCH(UserProfile, expected);

    Fixture f;
    if (rosterIndex >= 0) {
        f.engine.currentUser = f.engine.airportUsers.at(rosterIndex);
    }
    // Copied before the call so that the roster can be compared afterwards.
    const QList<UserProfile> roster = f.engine.airportUsers;

    f.engine.setUserRole(role);

    QVERIFY(f.engine.currentUser);
    QCOMPARE(*f.engine.currentUser, expected);
    QCOMPARE(f.engine.userRole(), expected.role);
    QCOMPARE(f.engine.airportUsers, roster); // the roster keeps the stored role
    // Assigning currentUser above emits nothing, so the single signal comes from setUserRole.
    QCOMPARE(f.changed.count(), 1);
}

void TestRoles::addAirportUser_data() {
    QTest::addColumn<bool>("emptyRoster");
    QTest::addColumn<QString>("username");
    QTest::addColumn<QString>("role");
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QString>("storedRole");

    // Besides the new id, this row shows that the role is stored in upper case.
    QTest::newRow("seed roster gives id 9") << false << "ops2"
                                            << "operator" << qint64(9) << "OPERATOR";
    QTest::newRow("empty roster gives id 1") << true << "ops2"
                                             << "FIDS_KIOSK" << qint64(1) << "FIDS_KIOSK";
    // Usernames are not unique: a second "admin" is added under its own id, so the id is what
    // distinguishes the entries.
    QTest::newRow("repeated username accepted") << false << "admin"
                                                << "Superadmin" << qint64(9) << "SUPERADMIN";
    QTest::newRow("unknown role stored upper case") << false << "aud"
                                                    << "auditor" << qint64(9) << "AUDITOR";
}

void TestRoles::addAirportUser() {
    QFETCH(bool, emptyRoster);
    QFETCH(QString, username);
    QFETCH(QString, role);
    QFETCH(qint64, id);
    QFETCH(QString, storedRole);

    Fixture f;
    if (emptyRoster) {
        // Clears the field directly, which emits no signal, so the count below is still exactly 1.
        f.engine.airportUsers.clear();
    }
    const QList<UserProfile> before = f.engine.airportUsers;
    const std::optional<UserProfile> current = f.engine.currentUser;

    f.engine.addAirportUser(username, QStringLiteral("desk2@dxb-ops.example"), QStringLiteral("Desk 2"),
                            role);

    QCOMPARE(f.engine.airportUsers.size(), before.size() + 1);
    // The existing entries keep their content and order, and the new one goes at the end.
    QCOMPARE(f.engine.airportUsers.mid(0, before.size()), before);
    QCOMPARE(f.engine.airportUsers.last(), (UserProfile{id, username, QStringLiteral("desk2@dxb-ops.example"),
                                                        QStringLiteral("Desk 2"), storedRole}));
    // Adding a user does not sign that user in or alter the current one.
    QCOMPARE(f.engine.currentUser, current);
    QCOMPARE(f.changed.count(), 1);
}

void TestRoles::switchActiveUser() {
    Fixture f;
    // Taken as a copy, so the later comparisons do not depend on what happens to the roster.
    const UserProfile entry = f.engine.airportUsers.at(4); // brs_agent
    const QList<UserProfile> roster = f.engine.airportUsers;

    f.engine.switchActiveUser(entry);

    QVERIFY(f.engine.currentUser);
    QCOMPARE(*f.engine.currentUser, entry);
    QCOMPARE(f.engine.userRole(), QStringLiteral("BRS_AGENT"));
    QCOMPARE(f.engine.airportUsers, roster);
    QCOMPARE(f.changed.count(), 1);

    // A role change afterwards leaves the roster entry (and its id) as it was.
    f.engine.setUserRole(QStringLiteral("OPERATOR"));
    QCOMPARE(f.engine.currentUser->id, entry.id);
    QCOMPARE(f.engine.airportUsers.at(4).role, QStringLiteral("BRS_AGENT"));
    // The spy keeps a running total: one signal for the switch and one for the role change.
    QCOMPARE(f.changed.count(), 2);
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestRoles)
#include "tst_roles.moc"
