// The settings screen, opened from the shell's sidebar as users open it: which roster rows
// are the session's, switching the session and simulating roles (and what the sidebar then
// offers), adding staff, the permissions matrix against the role table, copying the airport
// details, which backend URLs are saved, and that switches and drop-downs show the engine's
// values. Also that nothing on the page widens a compact window.

#include "build_config.h"
#include "localization/app_localizations.h"
#include "services/qel_engine.h"
#include "services/roles.h"
#include "support/memory_stores.h"
#include "theme/app_theme.h"
#include "views/settings/add_user_dialog.h"
#include "views/settings/backend_url.h"
#include "views/settings/personnel_card.h"
#include "views/settings/settings_view.h"
#include "views/shell/main_shell.h"
#include "views/shell/shell_sidebar.h"
#include "views/shell/shell_top_bar.h"
#include "widgets/badge.h"
#include "widgets/choice_chips.h"
#include "widgets/data_table.h"
#include "widgets/elided_label.h"
#include "widgets/info_item.h"
#include "widgets/snack_bar_host.h"
#include "widgets/table_delegate.h"
#include "widgets/toggle_switch.h"

#include <QAbstractItemView>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using namespace qel;
using namespace qel::test;

namespace {

// Taken from the build configuration, so the addresses expected in addUser_data follow the
// configured domain: a blank e-mail for "ops2" is expected as "ops2@" plus this value.
const QString kStaffDomain = QString::fromUtf8(build::kStaffEmailDomain);

// The shell in a window with the application's snack bar host, on the settings screen,
// refreshed synchronously after every engine notification the way the root refreshes it.
class Harness {
public:
    // The call to `prepare` comes before any widget exists, so whatever it sets in the engine is
    // what the shell and the settings screen read when they are first built. Tests that need a
    // later change make it through engine() afterwards.
    explicit Harness(const std::function<void(QelEngine&)>& prepare = {}, int width = 1280) {
        // The clock is a fixed moment, so nothing a test compares can depend on the day or hour it
        // runs.
        test = makeTestEngine([] { return QDateTime(QDate(2025, 3, 14), QTime(9, 41, 27)); });
        // A default-constructed std::function is empty and converts to false; calling it would
        // throw std::bad_function_call.
        if (prepare)
            prepare(engine());
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        // The window is the parent of the shell, the snack bar host and the layout, so it deletes
        // them. The raw pointers kept here stay valid as long as `window` does.
        shell = new MainShell(engine(), window.get());
        layout->addWidget(shell);
        snackBars = new SnackBarHost(window.get());
        // Tests compare badges, chips and sidebar entries straight after an engine call, without
        // running the event loop. Refreshing inside the notification is what makes those
        // comparisons see the new state.
        engine().addListener(shell, [this] { shell->refresh(); });
        shell->selectIndex(roles::kSettings); // as from the sidebar
        window->resize(width, 720);
        window->show();
        // The spy is made last, so notifications sent while the window is being set up are not in
        // its count.
        notifications = std::make_unique<QSignalSpy>(&engine(), &QelEngine::changed);
    }

    QelEngine& engine() { return *test.engine; }
    // Valid only while the settings screen is the current one: on another screen the cast gives
    // null and the dereference is undefined. Leaving and returning creates a new screen, so
    // widgets fetched through here must be fetched again after such a change.
    SettingsView& view() { return *qobject_cast<SettingsView*>(shell->currentScreen()); }
    PersonnelCard& personnel() { return *view().personnelCard(); }
    QString snack() const { return snackBars->currentMessage().text; }

    // One character per roster row: x for the "ACTIVE" badge, - for a "Switch Session" button.
    QString activeRows() {
        // The mask has one character per row in roster order, so one string comparison checks both
        // which row is active and that the others offer the button. With eight entries and the
        // fifth one active it reads "----x---".
        QString mask;
        const auto* model = personnel().rosterModel();
        for (int row = 0; row < model->rowCount(); ++row) {
            const CellContent cell = model->cell(row, PersonnelCard::ActionsColumn);
            const bool badge = cell.actions.isEmpty() && cell.badge && cell.text == QLatin1String("ACTIVE");
            const bool button =
                cell.actions.size() == 1 && cell.actions[0].text == QLatin1String("Switch Session");
            // A badge needs an empty action list and a button needs exactly one action, so a row
            // cannot count as both. A row that fits neither becomes '?', which no expected mask
            // contains, so the comparison fails and shows where.
            mask += badge && !button ? QLatin1Char('x') : (button ? QLatin1Char('-') : QLatin1Char('?'));
        }
        return mask;
    }

    // Gives the first match, which matters because the roster may hold the same username twice
    // (addUser adds a second "admin"). The result is -1 when nobody has the name.
    int rosterRow(const QString& username) {
        const auto& rows = personnel().rosterModel()->records();
        for (int row = 0; row < rows.size(); ++row) {
            if (rows[row].user.username == username)
                return row;
        }
        return -1;
    }

    // Clicks "Switch Session" in the row of `username`, scrolling it into view first.
    bool clickSwitchSession(const QString& username) {
        DataTable* table = personnel().rosterTable();
        const QModelIndex index = table->model()->index(rosterRow(username), PersonnelCard::ActionsColumn);
        // Scrolling has to come before asking for the button's rectangle: the rectangle is in
        // viewport coordinates, so it depends on the current scroll position.
        personnel().rosterTable()->scrollTo(index);
        const QRect button = TableDelegate::actionRect(table, index, PersonnelCard::kSwitchSessionId);
        // Without this check the click could land beside the button or outside the visible part
        // and the test would go on as if it had worked. Callers wrap the result in QVERIFY, so a
        // missing button fails at that point.
        if (button.isEmpty() || !table->viewport()->rect().contains(button.center()))
            return false;
        // The button is cell content placed by the delegate, not a child widget, so there is
        // nothing to call click() on. The mouse event goes to the viewport, which is where an item
        // view receives its mouse input.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, button.center());
        return true;
    }

    void clickChip(const QString& role) { personnel().roleChips()->chip(role)->click(); }

    // One character per screen index, x for an offered entry and - for a hidden one: "---x--x---"
    // means that screens 3 and 6 are offered. isHidden() is used because it tells whether the
    // entry itself was hidden, while isVisible() would also be false whenever the window is not
    // shown.
    QString sidebarEntries() {
        QString mask;
        for (int index = 0; index < roles::kScreenCount; ++index)
            mask += shell->sidebar()->navItem(index)->isHidden() ? QLatin1Char('-') : QLatin1Char('x');
        return mask;
    }

    // The order of these members matters, since they are destroyed from last to first: the spy
    // goes, then the window with the shell and its screens, and the engine they refer to goes
    // last.
    TestEngine test;
    std::unique_ptr<QWidget> window;
    MainShell* shell = nullptr;
    SnackBarHost* snackBars = nullptr;
    std::unique_ptr<QSignalSpy> notifications;
};

// Writes the field without notifying listeners, so it belongs in a `prepare` function, before
// there is a screen that would need refreshing. The index must be within the roster, as at()
// asserts on it.
void signInAsRosterEntry(QelEngine& engine, int index) {
    engine.currentUser = engine.airportUsers.at(index);
}

// Picks entry `row` of a drop-down the way a user does: open it, click the entry.
void pickEntry(QComboBox* box, int row) {
    box->showPopup();
    QAbstractItemView* list = box->view();
    // The list opens in a popup window of its own, and its entries have dependable positions once
    // that window is exposed. QVERIFY leaves just this helper when it fails: the test is recorded
    // as failed, but the caller's next lines still run.
    QVERIFY(QTest::qWaitForWindowExposed(list->window()));
    const QRect entry = list->visualRect(list->model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, entry.center());
    // Waits for the popup to close, because the callers read the engine as soon as this returns.
    QTRY_VERIFY(!list->isVisible());
}

// Collects the codes stored with the entries, not their labels, in display order. The order is
// part of what the tests check, since they also choose entries by index: 1 is "ar" among the
// languages, 8 is "FBO" among the startup screens.
QStringList entryValues(const QComboBox* box) {
    QStringList values;
    for (int i = 0; i < box->count(); ++i)
        values.append(box->itemData(i).toString());
    return values;
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs each one once per row of its
// _data slot, or once if it has none. Each test builds its own Harness, so engine, window and
// roster start afresh and the tests do not depend on their order.
class TestSettingsView : public QObject {
    Q_OBJECT

private slots:
    void rosterActiveRows_data();
    void rosterActiveRows();
    void switchSessionToTheBaggageAgent();
    void roleChipSimulatesTheRole_data();
    void roleChipSimulatesTheRole();
    void flightOpsChipWhileSignedInLeavesTheRosterAlone();
    void rosterCells();

    void addUser_data();
    void addUser();
    void addUserDialogStartsEmptyAndForgetsThePassword();

    void permissionsMatrixFollowsTheRoleTable_data();
    void permissionsMatrixFollowsTheRoleTable();

    void copyButtonCopiesBothCodesButNamesOne();
    void airportCard();

    void backendUrl_data();
    void backendUrl();
    void backendUrlFieldIsFilledOnlyWhenTheScreenIsCreated();

    void switchesShowTheEngineValue();
    void languageDropDown();
    void startupScreenDropDown();

    void nothingWidensACompactWindow_data();
    void nothingWidensACompactWindow();
};

// ---- Roster and role simulator ------------------------------------------------------------------

void TestSettingsView::rosterActiveRows_data() {
    QTest::addColumn<int>("signedInAs"); // roster index, -1 for the demonstration
    QTest::addColumn<QString>("chip");   // a role chip tapped afterwards, or empty
    QTest::addColumn<QString>("active");

    QTest::newRow("demo: the superadmin row") << -1 << QString() << "x-------";
    // Roster index 2 is the third row, hence the x in the third place.
    QTest::newRow("signed in as ops_duty") << 2 << QString() << "--x-----";
    QTest::newRow("demo, then a chip: the simulated user has no row") << -1 << "RAMP_OFFICER"
                                                                      << "--------";
    // The simulated user holds the superadmin role here and row 0 still loses its badge, so the
    // badge does not go by role.
    QTest::newRow("demo, then the superadmin chip: still no row") << -1 << "SUPERADMIN"
                                                                  << "--------";
    // Here the chip changes the role of a signed-in session and leaves its username, so row 0
    // keeps the badge although its stored role is now different from the session's.
    QTest::newRow("signed in as admin, then a chip: same username") << 0 << "OPERATOR"
                                                                    << "x-------";
}

void TestSettingsView::rosterActiveRows() {
    QFETCH(int, signedInAs);
    QFETCH(QString, chip);
    QFETCH(QString, active);
    // Demo mode comes first and the sign-in second, so the roster entry replaces the user that the
    // demonstration set. With -1 the demonstration user stays.
    Harness h([&](QelEngine& engine) {
        engine.enterDemoMode();
        if (signedInAs >= 0)
            signInAsRosterEntry(engine, signedInAs);
    });
    // The expected masks are eight characters long, so the size is checked first: a changed roster
    // then fails here with a clear number instead of as a puzzling mask.
    QCOMPARE(h.engine().airportUsers.size(), qsizetype(8));
    if (!chip.isEmpty())
        h.clickChip(chip);
    QCOMPARE(h.activeRows(), active);
}

void TestSettingsView::switchSessionToTheBaggageAgent() {
    Harness h([](QelEngine& engine) { engine.enterDemoMode(); });
    // The test clicks at a computed position inside the table, so the window has to be laid out
    // and on screen first.
    QVERIFY(QTest::qWaitForWindowExposed(h.window.get()));
    QCOMPARE(h.sidebarEntries(), QStringLiteral("xxxxxxxxxx"));

    QVERIFY(h.clickSwitchSession(QStringLiteral("brs_agent")));

    QVERIFY(h.engine().currentUser);
    // Compares the whole profile, so a session that took over just the role, or kept the previous
    // user's name or e-mail, would fail.
    QCOMPARE(*h.engine().currentUser, h.engine().airportUsers.at(4));
    QCOMPARE(h.activeRows(), QStringLiteral("----x---"));
    QCOMPARE(h.personnel().activeRoleBadge()->text(), QStringLiteral("ACTIVE ROLE: BRS_AGENT"));
    // This is the colour of BRS_AGENT wherever the role appears: rosterCells expects it for the
    // avatar, role badge and button, and the permissions matrix expects it for the column heading.
    QCOMPARE(h.personnel().activeRoleBadge()->color(), QColor::fromRgba(0xFF4F46E5));
    QCOMPARE(h.personnel().roleChips()->selectedValue(), QStringLiteral("BRS_AGENT"));
    QCOMPARE(h.sidebarEntries(), QStringLiteral("---x--x---"));
    QCOMPARE(h.snack(), QStringLiteral("Switched session to Karim Haddad (BRS Baggage Control) (BRS_AGENT)"));
    // The role steers the sidebar only: the settings screen stays, so the operator can switch back.
    QCOMPARE(h.shell->currentScreenIndex(), roles::kSettings);
    // The sidebar no longer offers the settings screen to this role (position 9 of the mask is -),
    // yet the roster must still work so that the session can be switched back.
    QVERIFY(h.clickSwitchSession(QStringLiteral("admin")));
    QCOMPARE(h.activeRows(), QStringLiteral("x-------"));
    QCOMPARE(h.sidebarEntries(), QStringLiteral("xxxxxxxxxx"));
}

// The masks follow the screen order used by the permissions matrix: "xxxxx---xx" for AOCC_DIRECTOR
// hides screens 5, 6 and 7, which are billing, baggage and the FBO terminal.
// permissionsMatrixFollowsTheRoleTable_data holds the same sets written with 1 and 0, so a change
// to a role's screens has to be made in both tables.
void TestSettingsView::roleChipSimulatesTheRole_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("sidebar");
    QTest::newRow("SUPERADMIN") << "SUPERADMIN"
                                << "Superadmin (All)"
                                << "xxxxxxxxxx";
    QTest::newRow("AOCC_DIRECTOR") << "AOCC_DIRECTOR"
                                   << "AOCC Chief"
                                   << "xxxxx---xx";
    QTest::newRow("OPERATOR") << "OPERATOR"
                              << "Flight Ops"
                              << "xxxx------";
    QTest::newRow("RAMP_OFFICER") << "RAMP_OFFICER"
                                  << "Ramp Officer"
                                  << "----x-x-x-";
    QTest::newRow("BRS_AGENT") << "BRS_AGENT"
                               << "BRS Baggage"
                               << "---x--x---";
    // A button treats a single & as the mark for a shortcut key, so its text() holds the doubled
    // form. The matrix heading for this role is not button text and is expected with one &.
    QTest::newRow("BILLING_OFFICER") << "BILLING_OFFICER"
                                     << "Billing && Tariff" // shown as "Billing & Tariff"
                                     << "-x---x---x";
    QTest::newRow("FBO_MANAGER") << "FBO_MANAGER"
                                 << "FBO VIP"
                                 << "--x--x-x--";
    QTest::newRow("FIDS_KIOSK") << "FIDS_KIOSK"
                                << "FIDS Display Kiosk"
                                << "---x------";
}

void TestSettingsView::roleChipSimulatesTheRole() {
    QFETCH(QString, role);
    QFETCH(QString, label);
    QFETCH(QString, sidebar);
    Harness h([](QelEngine& engine) { engine.enterDemoMode(); });
    ChipGroup* chips = h.personnel().roleChips();
    QCOMPARE(chips->chip(role)->text(), label);

    h.clickChip(role);
    QVERIFY(h.engine().currentUser);
    QCOMPARE(h.engine().currentUser->role, role);
    // The simulated user has an id of its own, outside the roster, whose next free id is 9 (see
    // addUser). The role is therefore tried out on a separate profile and not on one of the eight
    // accounts.
    QCOMPARE(h.engine().currentUser->id, qint64(999));
    QCOMPARE(h.sidebarEntries(), sidebar);
    QCOMPARE(
        h.snack(),
        QStringLiteral("Simulating role: %1. Navmenu updated to show authorized modules only.").arg(role));
    QCOMPARE(h.snackBars->currentMessage().duration.count(), 2000);
    QCOMPARE(h.personnel().activeRoleBadge()->text(), QStringLiteral("ACTIVE ROLE: ") + role);
    // Goes through the whole group, so a chip that stays checked from the previous role fails as
    // well as one that was not checked.
    for (ChoiceChip* chip : chips->chips())
        QCOMPARE(chip->isChecked(), chip == chips->chip(role));
    QCOMPARE(chips->chip(role)->accentColor(), QColor::fromRgba(roles::roleColor(role)));

    // Tapping the selected chip sets the role again.
    const qsizetype before = h.notifications->count();
    // The first click left its message showing. Dismissing it means that the message found below
    // can only come from the second click.
    h.snackBars->dismiss();
    h.clickChip(role);
    QCOMPARE(h.notifications->count(), before + 1);
    QVERIFY(h.snackBars->isShowingMessage());
    // A checkable button on its own would switch off at a second click. The chip has to stay
    // checked, because the session still has this role.
    QVERIFY(chips->chip(role)->isChecked());
}

// A chip tapped in a signed-in session changes the session's role in the top bar, the badge and
// the chips, while the account in the roster keeps its own. The roster is checked twice: in the
// cells it shows and in the engine's stored record, which must not be written through the session.
void TestSettingsView::flightOpsChipWhileSignedInLeavesTheRosterAlone() {
    Harness h([](QelEngine& engine) { signInAsRosterEntry(engine, 0); });
    h.clickChip(QStringLiteral("OPERATOR"));

    QCOMPARE(h.shell->topBar()->roleBadge()->text(), QStringLiteral("OPERATOR"));
    QCOMPARE(h.personnel().activeRoleBadge()->text(), QStringLiteral("ACTIVE ROLE: OPERATOR"));
    QCOMPARE(h.personnel().roleChips()->selectedValue(), QStringLiteral("OPERATOR"));
    const auto* model = h.personnel().rosterModel();
    QCOMPARE(model->cell(0, PersonnelCard::RoleColumn).text, QStringLiteral("Superadmin"));
    QCOMPARE(model->cell(0, PersonnelCard::ModulesColumn).text,
             QStringLiteral("All 10 Modules (Full Access)"));
    QCOMPARE(h.activeRows(), QStringLiteral("x-------"));
    QCOMPARE(h.engine().airportUsers.at(0).role, QStringLiteral("SUPERADMIN"));
}

void TestSettingsView::rosterCells() {
    Harness h([](QelEngine& engine) {
        // Appended before the screen is built, so the extra account is row 8, after the eight that
        // are there at the start. Its fields are id, username, e-mail, full name and role, in that
        // order.
        engine.airportUsers.append({9, QString(), QStringLiteral("blank@x.example"),
                                    QStringLiteral("No Name"), QStringLiteral("AUDITOR")});
    });
    const auto* model = h.personnel().rosterModel();
    const CellContent brs = model->cell(4, PersonnelCard::StaffColumn);
    QCOMPARE(brs.text, QStringLiteral("Karim Haddad (BRS Baggage Control)"));
    QCOMPARE(brs.subtitle, QStringLiteral("baggage@dxb-ops.example"));
    // The avatar letter comes from the username, "brs_agent", and is upper-cased; the full name
    // would have given K.
    QCOMPARE(brs.avatar, QStringLiteral("B"));
    QCOMPARE(brs.iconColor, QColor::fromRgba(0xFF4F46E5));
    QCOMPARE(model->cell(4, PersonnelCard::UsernameColumn).text, QStringLiteral("brs_agent"));
    QVERIFY(model->cell(4, PersonnelCard::UsernameColumn).monospace);
    const CellContent role = model->cell(4, PersonnelCard::RoleColumn);
    QVERIFY(role.badge);
    QCOMPARE(role.text, QStringLiteral("BRS Agent"));
    QCOMPARE(role.color, QColor::fromRgba(0xFF4F46E5));
    // The text names the role's modules and ends with their number. These two are screens 3 and 6,
    // the same pair that the sidebar offers to this role.
    QCOMPARE(model->cell(4, PersonnelCard::ModulesColumn).text,
             QStringLiteral("FIDS Signage, BRS Baggage (2)"));
    // at(0) needs the row to have its button, which it does because nobody is signed in as this
    // account here; the active row has a badge and an empty action list.
    QCOMPARE(model->cell(4, PersonnelCard::ActionsColumn).actions.at(0).color, QColor::fromRgba(0xFF4F46E5));

    // A role outside the table and an empty username.
    QCOMPARE(model->cell(8, PersonnelCard::StaffColumn).avatar, QStringLiteral("U"));
    QCOMPARE(model->cell(8, PersonnelCard::RoleColumn).text, QStringLiteral("AUDITOR"));
    // An unknown role is shown under its raw name with a default colour, the same value that the
    // matrix expects for AOCC_DIRECTOR, so the colour alone does not identify a role.
    QCOMPARE(model->cell(8, PersonnelCard::RoleColumn).color, QColor::fromRgba(0xFF0284C7));
    QCOMPARE(model->cell(8, PersonnelCard::ModulesColumn).text, QStringLiteral("Custom Matrix"));
    // A long custom role is cut in the role badge, whole in its tool tip.
    const QString longRole(100, QLatin1Char('R'));
    h.engine().setUserRole(longRole);
    const Badge* badge = h.personnel().activeRoleBadge();
    // The ellipsis counts towards the limit: kBadgeRoleLength - 1 letters and one ellipsis make
    // exactly kBadgeRoleLength characters after the prefix.
    QCOMPARE(badge->text(), QStringLiteral("ACTIVE ROLE: ") +
                                QString(PersonnelCard::kBadgeRoleLength - 1, QLatin1Char('R')) +
                                QChar(0x2026));
    QCOMPARE(badge->toolTip(), longRole);

    QStringList headings;
    for (int c = 0; c < model->columnCount(); ++c)
        headings.append(model->heading(c));
    // The extra parentheses are needed because the preprocessor splits macro arguments at commas
    // inside braces, but not at commas inside parentheses.
    QCOMPARE(headings, (QStringList{"Staff Member / Terminal", "Username", "Operational Role",
                                    "Accessible Modules", "Actions"}));
}

// ---- Add-user dialog ---------------------------------------------------------------------------

void TestSettingsView::addUser_data() {
    QTest::addColumn<QString>("fullName");
    QTest::addColumn<QString>("username");
    QTest::addColumn<QString>("email");
    QTest::addColumn<int>("roleEntry"); // index in the role drop-down; -1 keeps the initial one
    QTest::addColumn<bool>("created");
    QTest::addColumn<QString>("storedEmail");
    QTest::addColumn<QString>("storedRole");

    // Role entries are positions in the dialog's drop-down, whose order
    // addUserDialogStartsEmptyAndForgetsThePassword checks. Entry 3 is RAMP_OFFICER, and 7 further
    // down is FIDS_KIOSK.
    QTest::newRow("empty e-mail gets the placeholder")
        << "Desk 2"
        << "ops2"
        << "" << 3 << true << "ops2@" + kStaffDomain << "RAMP_OFFICER";
    QTest::newRow("texts are trimmed, role starts at OPERATOR")
        << "  Desk 3 "
        << " ops3  "
        << " desk3@ops.example " << -1 << true << "desk3@ops.example"
        << "OPERATOR";
    QTest::newRow("spaces-only e-mail counts as empty")
        << "Desk 4"
        << "ops4"
        << "   " << 7 << true << "ops4@" + kStaffDomain << "FIDS_KIOSK";
    // The roster does not require unique usernames, so this row ends with two accounts named
    // "admin" and, like the other accepted rows, with nine in all.
    QTest::newRow("an existing username is accepted")
        << "Second Admin"
        << "admin"
        << "" << 0 << true << "admin@" + kStaffDomain << "SUPERADMIN";
    // For refused input the test returns before it reads the stored e-mail and role, so the last
    // two columns are left empty.
    QTest::newRow("full name of spaces only is refused") << "   "
                                                         << "ops5"
                                                         << "" << -1 << false << ""
                                                         << "";
    QTest::newRow("empty username is refused") << "Desk 6"
                                               << ""
                                               << "" << -1 << false << ""
                                               << "";
}

void TestSettingsView::addUser() {
    QFETCH(QString, fullName);
    QFETCH(QString, username);
    QFETCH(QString, email);
    QFETCH(int, roleEntry);
    QFETCH(bool, created);
    QFETCH(QString, storedEmail);
    QFETCH(QString, storedRole);
    Harness h;
    h.personnel().addUserButton()->click();
    // The dialog deletes itself after closing. QPointer turns null when that happens, which lets
    // the test wait for the deletion and keeps it from touching a dead dialog.
    QPointer<AddUserDialog> dialog = h.view().addUserDialog();
    QVERIFY(dialog);
    dialog->lineEdit(AddUserDialog::kFullName)->setText(fullName);
    dialog->lineEdit(AddUserDialog::kUsername)->setText(username);
    dialog->lineEdit(AddUserDialog::kEmail)->setText(email);
    if (roleEntry >= 0)
        dialog->comboBox(AddUserDialog::kRole)->setCurrentIndex(roleEntry);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    // Measured after the dialog is exposed, when the layout has given the button its place, and
    // relative to the dialog, so moving the dialog itself would not count as a change.
    const QPoint buttonBefore = dialog->primaryButton()->mapTo(dialog, QPoint());
    dialog->primaryButton()->click();

    if (!created) {
        QCOMPARE(h.engine().airportUsers.size(), qsizetype(8));
        QCOMPARE(h.snack(), AddUserDialog::kMissingNameMessage);
        QVERIFY(dialog && dialog->isVisible());
        QVERIFY(!dialog->errorLabel()->isHidden());
        // The message had its room: the button stays where it was pressed.
        QCoreApplication::sendPostedEvents();
        // The posted events are delivered first because a layout reacts to a newly shown label
        // through one. Comparing earlier would find the old position even if the button were about
        // to move.
        QCOMPARE(dialog->primaryButton()->mapTo(dialog, QPoint()), buttonBefore);
        QCOMPARE(dialog->value(AddUserDialog::kFullName), fullName); // nothing typed is lost
        QCOMPARE(dialog->value(AddUserDialog::kUsername), username);
        dialog->close();
        return;
    }
    // Deletion is not finished when click() returns, so the test waits for the pointer to become
    // null before it looks at the results.
    QTRY_VERIFY(!dialog);
    QCOMPARE(h.engine().airportUsers.size(), qsizetype(9));
    const UserProfile& added = h.engine().airportUsers.last();
    // The new account has id 9 after the eight existing ones. Username and full name are stored
    // trimmed: "  Desk 3 " becomes "Desk 3" and " ops3  " becomes "ops3".
    QCOMPARE(added, (UserProfile{9, username.trimmed(), storedEmail, fullName.trimmed(), storedRole}));
    QCOMPARE(h.personnel().rosterModel()->rowCount(), 9);
    QCOMPARE(h.personnel().rosterModel()->cell(8, PersonnelCard::StaffColumn).subtitle, storedEmail);
    QCOMPARE(h.snack(),
             QStringLiteral("Personnel account created for %1 (%2)").arg(fullName.trimmed(), storedRole));
}

void TestSettingsView::addUserDialogStartsEmptyAndForgetsThePassword() {
    Harness h;
    AddUserDialog* dialog = h.view()._showAddUserDialog();
    QComboBox* roles = dialog->comboBox(AddUserDialog::kRole);
    QCOMPARE(roles->currentData().toString(), QStringLiteral("OPERATOR"));
    QCOMPARE(entryValues(roles), (QStringList{"SUPERADMIN", "AOCC_DIRECTOR", "OPERATOR", "RAMP_OFFICER",
                                              "BRS_AGENT", "BILLING_OFFICER", "FBO_MANAGER", "FIDS_KIOSK"}));
    QCOMPARE(roles->itemText(2), QStringLiteral("Flight Operator (Flight Ops & AOCC)"));
    QLineEdit* password = dialog->passwordField();
    QCOMPARE(password->echoMode(), QLineEdit::Password);
    QVERIFY(dialog->passwordNote()->text().contains(QStringLiteral("set on the backend")));

    dialog->lineEdit(AddUserDialog::kFullName)->setText(QStringLiteral("Gate Kiosk"));
    dialog->lineEdit(AddUserDialog::kUsername)->setText(QStringLiteral("gate_kiosk"));
    // The password is typed key by key because setText() discards a line edit's undo history. Set
    // that way, the undo check below would pass without proving anything.
    QTest::keyClicks(password, QStringLiteral("s3cret-Pa55"));
    roles->setCurrentIndex(7);
    dialog->cancelButton()->click();
    // Cleared as it closes, before the dialog is deleted.
    QVERIFY(password->text().isEmpty());
    // An emptied field that kept its undo history could still give the password back.
    QVERIFY(!password->isUndoAvailable());
    QCOMPARE(h.engine().airportUsers.size(), qsizetype(8));

    // The next opening starts from scratch.
    AddUserDialog* again = h.view()._showAddUserDialog();
    QVERIFY(again != dialog);
    for (const QString& key : {AddUserDialog::kFullName, AddUserDialog::kUsername, AddUserDialog::kEmail,
                               AddUserDialog::kPassword})
        QVERIFY2(again->value(key).isEmpty(), qPrintable(key));
    QCOMPARE(again->value(AddUserDialog::kRole), QStringLiteral("OPERATOR"));

    // A created account carries no trace of the typed password.
    again->lineEdit(AddUserDialog::kFullName)->setText(QStringLiteral("Gate Kiosk"));
    again->lineEdit(AddUserDialog::kUsername)->setText(QStringLiteral("gate_kiosk"));
    QTest::keyClicks(again->passwordField(), QStringLiteral("s3cret-Pa55"));
    again->primaryButton()->click();
    // Reads the dialog right after the click. That works because deletion waits for the event
    // loop, which has not run in between; waiting here first would leave the pointer dangling.
    QVERIFY(again->passwordField()->text().isEmpty());
    const UserProfile& added = h.engine().airportUsers.last();
    QCOMPARE(added.username, QStringLiteral("gate_kiosk"));
    // These are the text fields of the profile; the remaining one, the id, is a number. Looking
    // for a part of the password also catches a value that contains more than the password itself.
    for (const QString& field : {added.username, added.email, added.fullName, added.role})
        QVERIFY(!field.contains(QStringLiteral("s3cret")));
}

// ---- Permissions matrix -------------------------------------------------------------------------

void TestSettingsView::permissionsMatrixFollowsTheRoleTable_data() {
    // Column 0 holds the module names, so the roles begin at column 1.
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<quint32>("color");
    QTest::addColumn<QString>("visible"); // screens 0-9

    QTest::newRow("SUPERADMIN") << 1 << "Superadmin / Director" << 0xFF2563EBu << "1111111111";
    QTest::newRow("AOCC_DIRECTOR") << 2 << "AOCC Chief" << 0xFF0284C7u << "1111100011";
    QTest::newRow("OPERATOR") << 3 << "Flight Ops" << 0xFF0D9488u << "1111000000";
    QTest::newRow("RAMP_OFFICER") << 4 << "Ramp Officer" << 0xFFD97706u << "0000101010";
    QTest::newRow("BRS_AGENT") << 5 << "BRS Baggage" << 0xFF4F46E5u << "0001001000";
    QTest::newRow("BILLING_OFFICER") << 6 << "Billing & Finance" << 0xFF10B981u << "0100010001";
    QTest::newRow("FBO_MANAGER") << 7 << "FBO VIP Lounge" << 0xFFE11D48u << "0010010100";
    QTest::newRow("FIDS_KIOSK") << 8 << "FIDS Public Display" << 0xFF0891B2u << "0001000000";
}

void TestSettingsView::permissionsMatrixFollowsTheRoleTable() {
    QFETCH(int, column);
    QFETCH(QString, heading);
    QFETCH(quint32, color);
    QFETCH(QString, visible);
    Harness h;
    const auto* matrix = h.personnel().matrixModel();
    // One column for the module and one for each of the eight roles; the ten rows are the screens.
    QCOMPARE(matrix->columnCount(), 9);
    QCOMPARE(matrix->rowCount(), 10);
    QCOMPARE(matrix->heading(column), heading);
    QCOMPARE(matrix->headerData(column, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(),
             QColor::fromRgba(color));

    // The list is in screen-index order, so the row number of a module is also its position in the
    // visibility strings and in the sidebar masks.
    const QStringList modules{"AOCC Nerve Center",    "AODB Flight Ops",  "RMS Asset Manager",
                              "FIDS Digital Signage", "A-CDM Turnaround", "Commercial & Billing",
                              "BRS Baggage 753",      "FBO VIP Terminal", "Ramp GSE Fleet",
                              "System Settings"};
    QString shown;
    for (int row = 0; row < 10; ++row) {
        QCOMPARE(matrix->cell(row, 0).text, modules.at(row));
        const CellContent cell = matrix->cell(row, column);
        const bool isVisible = cell.text == QLatin1String("Visible");
        // Builds the same kind of string as the expected column: for BRS_AGENT rows 3 and 6 say
        // "Visible", which gives "0001001000". Icon and colour are then held to what the text
        // says, so a cell cannot show a lock beside "Visible".
        shown += isVisible ? QLatin1Char('1') : QLatin1Char('0');
        QCOMPARE(cell.icon, isVisible ? QStringLiteral("check_circle") : QStringLiteral("lock"));
        QCOMPARE(cell.color, QColor::fromRgba(isVisible ? AppTheme::kGreen : AppTheme::kMutedText));
        if (!isVisible)
            QCOMPARE(cell.text, QStringLiteral("Hidden"));
    }
    QCOMPARE(shown, visible);
}

// ---- Airport card --------------------------------------------------------------------------------

void TestSettingsView::copyButtonCopiesBothCodesButNamesOne() {
    Harness h;
    h.view().copyButton()->click();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Dubai International Airport (DXB/OMDB)"));
    QCOMPARE(h.snack(), QStringLiteral("Copied: Dubai International Airport (DXB)"));
    QCOMPARE(h.view().copyButton()->toolTip(), QStringLiteral("Copy Airport Details"));
}

void TestSettingsView::airportCard() {
    Harness h;
    QCOMPARE(h.view().titleLabel()->text(), QStringLiteral("System & API Config"));
    QCOMPARE(h.view().hubLine()->text(), QStringLiteral("AIRPORT HUB: DXB / OMDB \u2022 Dubai"));
    QStringList items;
    // Joining label and value lets one comparison check the number of items, their order and their
    // contents.
    for (const InfoItem* item : h.view().infoItems())
        items.append(item->label() + QLatin1Char('=') + item->value());
    QCOMPARE(items, (QStringList{"Official Name=Dubai International Airport", "IATA / ICAO=DXB / OMDB",
                                 "Location=Dubai, United Arab Emirates", "Active Runways=2", "Terminals=3"}));
    // A new airport (a sign-in) shows at the next notification.
    h.engine().airport.runwaysCount = 4;
    h.engine().airport.city = QStringLiteral("Sharjah");
    h.engine().notifyListeners();
    QCOMPARE(h.view().infoItems().at(3)->value(), QStringLiteral("4"));
    QCOMPARE(h.view().hubLine()->text(), QStringLiteral("AIRPORT HUB: DXB / OMDB \u2022 Sharjah"));
}

// ---- Backend URL ---------------------------------------------------------------------------------

void TestSettingsView::backendUrl_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("verdict"); // BackendUrlVerdict
    // The address the engine should hold after saving. It is compared for accepted input alone, so
    // the refused rows leave it empty.
    QTest::addColumn<QString>("stored");
    const int ok = static_cast<int>(BackendUrlVerdict::Acceptable);
    const int notAUrl = static_cast<int>(BackendUrlVerdict::NotAUrl);
    const int clear = static_cast<int>(BackendUrlVerdict::Unencrypted);

    QTest::newRow("https, trimmed") << "  https://ops.example/backend/api " << ok
                                    << "https://ops.example/backend/api";
    QTest::newRow("empty is accepted") << "" << ok << "";
    QTest::newRow("blanks are accepted as empty") << "   " << ok << "";
    QTest::newRow("http to 127.0.0.1")
        << "http://127.0.0.1:8080/backend/api" << ok << "http://127.0.0.1:8080/backend/api";
    QTest::newRow("http to ::1") << "http://[::1]:8080/backend/api" << ok << "http://[::1]:8080/backend/api";
    // Scheme and host are recognised whatever their case, but the address is stored as typed, not
    // in lower case.
    QTest::newRow("HTTP to LOCALHOST")
        << "HTTP://LOCALHOST/backend/api" << ok << "HTTP://LOCALHOST/backend/api";
    // Loopback addresses in the other ways they can be typed, and addresses next to them.
    QTest::newRow("http to 127.1") << "http://127.1/backend/api" << ok << "http://127.1/backend/api";
    QTest::newRow("http to 127.255.255.254")
        << "http://127.255.255.254/api" << ok << "http://127.255.255.254/api";
    QTest::newRow("http to 0x7f.0.0.1") << "http://0x7f.0.0.1/api" << ok << "http://0x7f.0.0.1/api";
    QTest::newRow("http to ::1 written out")
        << "http://[0:0:0:0:0:0:0:1]/api" << ok << "http://[0:0:0:0:0:0:0:1]/api";
    QTest::newRow("http to 127.0.0.1 mapped into IPv6")
        << "http://[::FFFF:7f00:1]/api" << ok << "http://[::FFFF:7f00:1]/api";
    QTest::newRow("http to 10.0.0.1 mapped into IPv6") << "http://[::ffff:10.0.0.1]/api" << clear << "";
    QTest::newRow("http to ::2") << "http://[::2]/api" << clear << "";
    // The first address after the loopback block, which ends at 127.255.255.255.
    QTest::newRow("http to 128.0.0.1") << "http://128.0.0.1/api" << clear << "";
    QTest::newRow("http to the unspecified address") << "http://0.0.0.0/api" << clear << "";
    QTest::newRow("http to another computer") << "http://ops.example/backend/api" << clear << "";
    QTest::newRow("http to a name starting like loopback")
        << "http://127.0.0.1.ops.example/api" << clear << "";
    QTest::newRow("http to a name of four numbers and a dot") << "http://127.0.0.1./api" << clear << "";
    QTest::newRow("http to a LAN address") << "http://192.168.1.20/backend/api" << clear << "";
    QTest::newRow("no scheme") << "ops.example/backend/api" << notAUrl << "";
    QTest::newRow("another scheme") << "ftp://ops.example/backend/api" << notAUrl << "";
    QTest::newRow("no host") << "https://" << notAUrl << "";
    // Endpoint paths are added to the end of the saved address. After "?v=1" they would become
    // part of the query value and the request would still go to /api.
    QTest::newRow("a query would swallow the endpoints") << "https://ops.example/api?v=1" << notAUrl << "";
    QTest::newRow("inner space") << "https://ops example/api" << notAUrl << "";
}

void TestSettingsView::backendUrl() {
    QFETCH(QString, typed);
    QFETCH(int, verdict);
    QFETCH(QString, stored);
    // The rule is checked on its own first, then through the screen, so a failure shows whether
    // the verdict or the handling of it is wrong.
    QCOMPARE(static_cast<int>(checkBackendUrl(typed)), verdict);

    Harness h;
    const QString before = h.engine().backendUrl;
    QLineEdit* field = h.view().backendUrlField();
    field->setText(typed);
    // Counted after the text is filled in, so the difference measured below belongs to the save
    // alone: one notification when the address is accepted, none when it is refused.
    const qsizetype notifications = h.notifications->count();
    h.view().saveUrlAction()->trigger();

    if (verdict == static_cast<int>(BackendUrlVerdict::Acceptable)) {
        QCOMPARE(h.engine().backendUrl, stored);
        QCOMPARE(h.notifications->count(), notifications + 1);
        QCOMPARE(h.snack(), QStringLiteral("Backend API URL saved"));
        // The field is brought in line with what was stored, so surrounding blanks disappear from
        // it: "   " leaves it empty.
        QCOMPARE(field->text(), stored);
        QVERIFY(h.view().backendUrlError()->isHidden());
        return;
    }
    const QString problem = backendUrlProblem(static_cast<BackendUrlVerdict>(verdict));
    QVERIFY(problem.startsWith(QStringLiteral("Backend API URL not saved: ")));
    QCOMPARE(h.engine().backendUrl, before);
    QCOMPARE(h.notifications->count(), notifications);
    QCOMPARE(h.snack(), problem);
    QCOMPARE(h.view().backendUrlError()->text(), problem);
    QVERIFY(!h.view().backendUrlError()->isHidden());
    QCOMPARE(field->text(), typed); // nothing typed is lost
    // Editing takes the message away; Return saves like the button.
    field->setFocus();
    QTest::keyClick(field, Qt::Key_End);
    // Real key presses stand for the user's editing. Each refused row has some text, so Backspace
    // has a character to remove and the field does change.
    QTest::keyClick(field, Qt::Key_Backspace);
    QVERIFY(h.view().backendUrlError()->isHidden());
    field->setText(QStringLiteral("https://ops.example/backend/api"));
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(h.engine().backendUrl, QStringLiteral("https://ops.example/backend/api"));
}

void TestSettingsView::backendUrlFieldIsFilledOnlyWhenTheScreenIsCreated() {
    Harness h(
        [](QelEngine& engine) { engine.backendUrl = QStringLiteral("https://one.example/backend/api"); });
    QLineEdit* field = h.view().backendUrlField();
    QCOMPARE(field->text(), QStringLiteral("https://one.example/backend/api"));
    QCOMPARE(field->placeholderText(), QString::fromUtf8(build::kBackendUrlExample));

    field->setText(QStringLiteral("https://typed.example"));
    // The notification refreshes the screen while the field holds unsaved text. Filling the field
    // on each refresh would wipe out what the user is typing.
    h.engine().setBackendUrl(QStringLiteral("https://two.example/backend/api")); // from elsewhere
    QCOMPARE(field->text(), QStringLiteral("https://typed.example"));

    // Another screen and back: a new screen, filled from the engine again.
    h.shell->selectIndex(roles::kAocc);
    h.shell->selectIndex(roles::kSettings);
    // Fetched again through view(), because `field` belongs to the screen that was left.
    QCOMPARE(h.view().backendUrlField()->text(), QStringLiteral("https://two.example/backend/api"));
}

// ---- Switches and drop-downs --------------------------------------------------------------------

void TestSettingsView::switchesShowTheEngineValue() {
    Harness h;
    SwitchRow* simulation = h.view().simulationSwitch();
    SwitchRow* autoLogin = h.view().autoLoginSwitch();
    QVERIFY(!simulation->isChecked());
    QVERIFY(autoLogin->isChecked());

    simulation->toggle()->click();
    QVERIFY(h.engine().isSimulationActive);
    // The flag by itself would not move anything, so the test also asks whether the timer behind
    // the simulation has started.
    QVERIFY(h.engine().isSimulationTimerRunning());
    QVERIFY(simulation->isChecked());

    QTest::mouseClick(autoLogin->titleLabel(), Qt::LeftButton); // the texts work like the switch
    QVERIFY(!h.engine().autoLoginEnabled);
    // The preference is written some time after the click, so the stored value is waited for,
    // while the engine's own value is checked at once.
    QTRY_COMPARE(h.test.preferences->values.value(QString::fromLatin1(kPrefAutoLogin)), QVariant(false));
    QVERIFY(!autoLogin->isChecked());

    // Changed elsewhere: the switches follow at the next notification.
    h.engine().isSimulationActive = false;
    h.engine().autoLoginEnabled = true;
    h.engine().notifyListeners();
    QVERIFY(!simulation->isChecked());
    QVERIFY(autoLogin->isChecked());

    // A switch never flips by itself: unanswered, a click leaves it as its owner set it.
    ToggleSwitch lone;
    // Nothing is connected to this switch except the spy, so nobody answers the request. The
    // signal carries the wanted value, true for a switch that is off, and the switch itself must
    // still be off afterwards.
    QSignalSpy requests(&lone, &ToggleSwitch::toggleRequested);
    lone.click();
    QCOMPARE(requests.count(), 1);
    QCOMPARE(requests.at(0).at(0).toBool(), true);
    QVERIFY(!lone.isChecked());
}

void TestSettingsView::languageDropDown() {
    Harness h;
    QVERIFY(QTest::qWaitForWindowExposed(h.window.get()));
    QComboBox* box = h.view().languageBox();
    QCOMPARE(entryValues(box), (QStringList{"en", "ar", "es", "fr", "de", "zh"}));
    // The label ends in a space at the point where the Arabic entry goes on with its bullet and
    // RTL mark.
    QCOMPARE(box->itemText(0), QStringLiteral("English (English) "));
    QCOMPARE(box->itemText(1),
             QStringLiteral("\u0627\u0644\u0639\u0631\u0628\u064A\u0629 (Arabic) \u2022 RTL"));
    QCOMPARE(box->currentData().toString(), QStringLiteral("en"));

    pickEntry(box, 1);
    QCOMPARE(h.engine().languageCode, QStringLiteral("ar"));
    // Choosing Arabic has to turn the whole shell to right-to-left and retranslate the texts
    // already on the screen, without the screen being opened again.
    QCOMPARE(h.shell->layoutDirection(), Qt::RightToLeft);
    QCOMPARE(h.view().titleLabel()->text(),
             AppLocalizations::t(QStringLiteral("nav_settings"), QStringLiteral("ar")));

    h.engine().switchLanguage(QStringLiteral("fr"));
    QCOMPARE(box->currentData().toString(), QStringLiteral("fr"));
    // The engine takes a code the drop-down does not have. Index -1 means no selection, so the box
    // does not go on showing French, which was chosen before.
    h.engine().switchLanguage(QStringLiteral("xx")); // no entry: none is shown as chosen
    QCOMPARE(box->currentIndex(), -1);
}

void TestSettingsView::startupScreenDropDown() {
    Harness h([](QelEngine& engine) { engine.defaultStartupScreen = QStringLiteral("SETTINGS"); });
    QVERIFY(QTest::qWaitForWindowExposed(h.window.get()));
    QComboBox* box = h.view().startupScreenBox();
    QCOMPARE(entryValues(box), (QStringList{"AOCC", "AODB", "RMS", "FIDS", "FIDS_FULLSCREEN", "ACDM",
                                            "BILLING", "BRS", "FBO", "RAMP"}));
    QCOMPARE(box->itemText(4), QStringLiteral("FIDS - Fullscreen TV Kiosk Mode (Smart TV / Concourse)"));
    QCOMPARE(box->itemText(7), QStringLiteral("BRS - Baggage Reconciliation (IATA 753)"));
    // A stored name that is no entry shows as itself, not as another entry.
    QCOMPARE(box->currentIndex(), -1);
    // A combo box shows its placeholder while the current index is -1, which is how the stored
    // name stays readable without being one of the choices.
    QCOMPARE(box->placeholderText(), QStringLiteral("SETTINGS"));

    pickEntry(box, 8);
    QCOMPARE(h.engine().defaultStartupScreen, QStringLiteral("FBO"));
    QTRY_COMPARE(h.test.preferences->values.value(QString::fromLatin1(kPrefDefaultStartupScreen)),
                 QVariant(QStringLiteral("FBO")));
    QCOMPARE(box->currentData().toString(), QStringLiteral("FBO"));
    // Once a real entry is chosen the placeholder has to go, or the old name would appear again if
    // the selection were ever cleared.
    QVERIFY(box->placeholderText().isEmpty());
}

// ---- Layout ------------------------------------------------------------------------------------

void TestSettingsView::nothingWidensACompactWindow_data() {
    // Arabic is included because it mirrors the page, so the width has to hold in both layout
    // directions and with translated texts of different lengths.
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << "en";
    QTest::newRow("ar") << "ar";
    QTest::newRow("zh") << "zh";
}

// Long unbroken texts from the backend (airport, staff, a custom role) in a 600-wide window:
// the page keeps the window's width; long texts are cut or wrapped, tables scroll sideways.
void TestSettingsView::nothingWidensACompactWindow() {
    QFETCH(QString, language);
    // A run of 160 wide letters has no place to break, so ordinary word wrapping cannot make it
    // narrower.
    const QString longWord(160, QLatin1Char('W'));
    Harness h(
        [&](QelEngine& engine) {
            engine.languageCode = language;
            engine.airport.name = longWord;
            engine.airport.city = longWord;
            engine.airport.country = longWord;
            engine.airport.iataCode = longWord;
            engine.airportUsers.append({9, longWord, longWord, longWord, longWord});
        },
        600);
    QVERIFY(QTest::qWaitForWindowExposed(h.window.get()));
    auto* scroll = h.view().findChild<QScrollArea*>(QStringLiteral("settingsScroll"));
    QVERIFY(scroll);
    // The viewport has no useful width until the first layout, and the comparisons below would
    // mean nothing before that.
    QTRY_VERIFY(scroll->viewport()->width() > 0);
    // The minimum width of the content is the real test: content that needs more than the viewport
    // would either be cut off or make the page scroll sideways. On failure both widths are
    // printed.
    QVERIFY2(scroll->widget()->minimumSizeHint().width() <= scroll->viewport()->width(),
             qPrintable(QStringLiteral("%1 > %2")
                            .arg(scroll->widget()->minimumSizeHint().width())
                            .arg(scroll->viewport()->width())));
    QCOMPARE(scroll->widget()->width(), scroll->viewport()->width());
    // A layout on a top-level window raises the window's minimum size to its own. One child with a
    // large minimum would therefore push the window beyond the requested 600, which the next line
    // would also show.
    QVERIFY(h.window->minimumSizeHint().width() <= 600);
    QCOMPARE(h.window->width(), 600);
}

// QTEST_MAIN supplies main() with the application object that widgets need. The moc include
// follows because a Q_OBJECT class declared in a source file needs its generated code compiled in
// the same unit.
QTEST_MAIN(TestSettingsView)
#include "tst_settings_view.moc"
