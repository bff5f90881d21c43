/*
 * Builds the settings card for staff access and keeps it in step with the engine. The constructor
 * stacks a role simulator, a staff roster and a permissions matrix, then calls refresh(), which
 * copies the engine's role and user list into the badge, the chips and the roster model. Control
 * goes the other way through the engine: a chip click sets the role and a roster button switches
 * the user, each followed by a snack bar. The matrix is filled once from the role table, which
 * does not depend on the session.
 */
#include "views/settings/personnel_card.h"

#include "services/qel_engine.h"
#include "theme/app_theme.h"
#include "widgets/badge.h"
#include "widgets/buttons.h"
#include "widgets/choice_chips.h"
#include "widgets/data_table.h"
#include "widgets/material_icon.h"
#include "widgets/note_box.h"
#include "widgets/reading_direction.h"
#include "widgets/rounded_panel.h"
#include "widgets/snack_bar_host.h"
#include "widgets/text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <chrono>

namespace qel {

namespace {

QColor roleColor(const QString& role) {
    return QColor::fromRgba(roles::roleColor(role));
}

// The Ignored horizontal policy keeps a long sentence from setting the card's width: the label
// takes whatever width the layout gives it and wraps inside that.
QLabel* wrappingText(const QString& text, int pixelSize, bool bold, QRgb color, QWidget* parent) {
    QLabel* label = makePlainLabel(text, pixelSize, bold, color, parent);
    label->setWordWrap(true);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    alignToReadingDirection(label);
    return label;
}

// The entries must stay in the order of PersonnelCard::RosterColumn, which names the columns by
// position. `switchSession` is copied into the last column's onAction, so the caller's function
// object need not outlive this call, but whatever it captures must live as long as the model that
// holds the columns.
QList<ColumnSpec<RosterRow>> rosterColumns(const std::function<void(const UserProfile&)>& switchSession) {
    // Built in a variable: GCC 12 crashes on a braced return list that first instantiates
    // ColumnSpec<T> with designated initializers.
    QList<ColumnSpec<RosterRow>> columns{
        {.heading = QStringLiteral("Staff Member / Terminal"),
         .text = [](const RosterRow& r) { return r.user.fullName; },
         .iconColor = [](const RosterRow& r) { return roleColor(r.user.role); },
         .bold = true,
         .toolTip = [](const RosterRow& r) { return r.user.fullName + QLatin1Char('\n') + r.user.email; },
         .subtitle = [](const RosterRow& r) { return r.user.email; },
         .avatar =
             [](const RosterRow& r) {
                 // left(1) of an empty username would give an empty avatar, so such a row shows
                 // "U" instead; a username "mira" gives "M".
                 return r.user.username.isEmpty() ? QStringLiteral("U") : r.user.username.left(1).toUpper();
             }},
        {.heading = QStringLiteral("Username"),
         .text = [](const RosterRow& r) { return r.user.username; },
         .monospace = true,
         .identifier = true},
        {.heading = QStringLiteral("Operational Role"),
         .text = [](const RosterRow& r) { return roles::roleDisplayName(r.user.role); },
         .color = [](const RosterRow& r) { return roleColor(r.user.role); },
         .badge = true},
        {.heading = QStringLiteral("Accessible Modules"),
         .text = [](const RosterRow& r) { return roles::accessibleModulesSummary(r.user.role); }},
        {.heading = QStringLiteral("Actions"),
         // The active row shows its badge; every other row the button.
         .text = [](const RosterRow& r) { return r.active ? QStringLiteral("ACTIVE") : QString(); },
         .color = [](const RosterRow&) { return QColor::fromRgba(AppTheme::kGreen); },
         .badge = true,
         .actions =
             [](const RosterRow& r) {
                 // An empty list leaves the active row without a button, which matches the text
                 // function above: it returns "ACTIVE" for that row and an empty string for the
                 // others. A cell thus has the badge or the button, not both.
                 if (r.active)
                     return QList<CellAction>{};
                 return QList<CellAction>{{.id = PersonnelCard::kSwitchSessionId,
                                           .text = QStringLiteral("Switch Session"),
                                           .color = roleColor(r.user.role),
                                           .style = ActionStyle::Outlined}};
             },
         .onAction = [switchSession](const RosterRow& r, const ActionEvent&) { switchSession(r.user); }},
    };
    return columns;
}

// Yields one module column followed by a column per offered role, in the order of
// roles::offeredRoles(). With four offered roles, for example, the matrix would have five columns,
// and column 1 would belong to the first role.
QList<ColumnSpec<roles::ScreenDefinition>> matrixColumns() {
    QList<ColumnSpec<roles::ScreenDefinition>> columns{
        {.heading = QStringLiteral("Operational Module"),
         .text = [](const roles::ScreenDefinition& s) { return QString(s.moduleName); },
         .bold = true,
         .identifier = true},
    };
    for (const roles::OfferedRole& offered : roles::offeredRoles()) {
        // The pointer is captured by the functions of this column and read each time they run, so
        // the role entry it points to has to outlive the matrix model.
        const roles::RoleDefinition* role = roles::findRole(QString(offered.word));
        Q_ASSERT(role); // every offered role is in the table
        // Text, colour and icon are all derived from this one test, so a cell cannot say "Visible"
        // while showing the lock. The small function is copied into each of them because the local
        // variable is gone after this pass of the loop.
        const auto visible = [role](const roles::ScreenDefinition& s) { return role->reaches(s.index); };
        const auto color = [visible](const roles::ScreenDefinition& s) {
            return QColor::fromRgba(visible(s) ? AppTheme::kGreen : AppTheme::kMutedText);
        };
        columns.append({.heading = QString(offered.matrixLabel),
                        .text =
                            [visible](const roles::ScreenDefinition& s) {
                                return visible(s) ? QStringLiteral("Visible") : QStringLiteral("Hidden");
                            },
                        .color = color,
                        .icon =
                            [visible](const roles::ScreenDefinition& s) {
                                return visible(s) ? QStringLiteral("check_circle") : QStringLiteral("lock");
                            },
                        .iconColor = color,
                        .headingColor = QColor::fromRgba(role->color)});
    }
    return columns;
}

} // namespace

// The order of the steps sets the order on screen, since each part is appended to the same content
// layout. refresh() has to come last: it uses the badge, the chips and the roster model without
// checking them for null, and they exist only after the build methods have run.
PersonnelCard::PersonnelCard(QelEngine& engine, QWidget* parent)
    : SectionCard(QStringLiteral("admin_panel_settings"),
                  QStringLiteral("Personnel & Access Permissions (RBAC)"), parent),
      _engine(engine) {
    setObjectName(QStringLiteral("personnelCard"));
    _addUser = makeButton(QStringLiteral("Add Staff User"), ButtonVariant::Filled, ButtonTone::Primary,
                          QStringLiteral("person_add"));
    _addUser->setObjectName(QStringLiteral("addUserButton"));
    addHeaderWidget(_addUser);
    // The click is passed on as the card's own signal, so the card does not need to know how an
    // account is created or which dialog is shown.
    connect(_addUser, &QPushButton::clicked, this, &PersonnelCard::addUserRequested);

    QVBoxLayout* column = contentLayout();
    column->addWidget(
        wrappingText(QStringLiteral("Manage airport operational user accounts, assign roles, and "
                                    "view role-based navigation menu visibility."),
                     14, false, AppTheme::kLabel, this));
    column->addWidget(_buildRoleSimulator());
    _buildRoster();
    column->addWidget(makeDivider(this));
    _buildPermissionsMatrix();
    refresh();
}

// Returns the panel for the constructor to place, unlike the roster and matrix builders, which add
// their widgets to the content layout themselves.
QWidget* PersonnelCard::_buildRoleSimulator() {
    const QColor primary = QColor::fromRgba(AppTheme::kPrimary);
    auto* box =
        new RoundedPanel(AppTheme::withOpacity(primary, 0.05), AppTheme::withOpacity(primary, 0.2), 10, this);
    box->setObjectName(QStringLiteral("roleSimulator"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(16, 14, 16, 16);
    column->setSpacing(10);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(new IconLabel(QStringLiteral("shield"), 20, primary, box), 0, Qt::AlignVCenter);
    header->addWidget(
        wrappingText(QStringLiteral("Active Session & Live Role Simulator:"), 14, true, AppTheme::kText, box),
        1);
    // Created with no text and an invalid colour as a placeholder; refresh() sets both before the
    // constructor ends.
    _roleBadge = new Badge(QString(), QColor(), BadgeStyle::TintedOutlined, box);
    _roleBadge->setObjectName(QStringLiteral("activeRoleBadge"));
    header->addWidget(_roleBadge, 0, Qt::AlignVCenter);
    column->addLayout(header);

    column->addWidget(
        wrappingText(QStringLiteral("Select any role below to simulate their restricted perspective. "
                                    "Unauthorized navigation items will be automatically hidden from "
                                    "the sidebar."),
                     13, false, AppTheme::kLabel, box));

    // The role word is the chip's value and the label is what the user reads. refresh() selects a
    // chip by the engine's role in upper case, so the words are expected to be written that way.
    QList<ChipOption> options;
    for (const roles::OfferedRole& role : roles::offeredRoles())
        options.append({QString(role.word), QString(role.chipLabel)});
    _chips = new ChipGroup(options, QString(), box);
    _chips->setObjectName(QStringLiteral("roleChips"));
    // The chips take their accent from the same roleColor() as the badge and the roster, so a role
    // keeps one colour throughout the card.
    for (const roles::OfferedRole& role : roles::offeredRoles())
        _chips->chip(QString(role.word))->setAccentColor(roleColor(QString(role.word)));
    connect(_chips, &ChipGroup::optionClicked, this, &PersonnelCard::_simulateRole);
    column->addWidget(_chips);
    return box;
}

void PersonnelCard::_buildRoster() {
    contentLayout()->addWidget(wrappingText(QStringLiteral("Airport Staff & Terminal Account Roster:"), 14,
                                            true, AppTheme::kText, this));
    _roster = new DataTable(this);
    _roster->setObjectName(QStringLiteral("rosterTable"));
    _roster->setAccessibleName(QStringLiteral("Airport Staff & Terminal Account Roster"));
    // The columns hold a function that calls back into this card, and the model is given the card
    // as its parent, which ties its lifetime to the card's. It starts without rows; refresh()
    // supplies them.
    _rosterModel = new RecordTableModel<RosterRow>(
        rosterColumns([this](const UserProfile& user) { _switchSession(user); }), this);
    _roster->setModel(_rosterModel);
    _roster->setGrowToContents(true);
    contentLayout()->addWidget(_roster);
}

void PersonnelCard::_buildPermissionsMatrix() {
    QVBoxLayout* column = contentLayout();
    auto* captions = new QVBoxLayout;
    captions->setSpacing(4);
    captions->addWidget(wrappingText(QStringLiteral("Role-Based Access Control (RBAC) Permissions Matrix:"),
                                     14, true, AppTheme::kText, this));
    captions->addWidget(
        wrappingText(QStringLiteral("Cross-reference of which operational consoles and navigation "
                                    "items are visible vs hidden per role."),
                     13, false, AppTheme::kLabel, this));
    column->addLayout(captions);

    _matrix = new DataTable(this);
    _matrix->setObjectName(QStringLiteral("permissionsMatrix"));
    _matrix->setAccessibleName(QStringLiteral("Role-Based Access Control (RBAC) Permissions Matrix"));
    _matrixModel = new RecordTableModel<roles::ScreenDefinition>(matrixColumns(), this);
    _matrix->setModel(_matrixModel);
    _matrix->setGrowToContents(true);
    const std::span<const roles::ScreenDefinition> screens = roles::screens();
    // The screens are copied into the model here and refresh() leaves them alone: simulating
    // another role changes the badge, chips and roster, while the matrix goes on describing every
    // offered role.
    _matrixModel->setRecords(QList<roles::ScreenDefinition>(screens.begin(), screens.end()));
    column->addWidget(_matrix);

    _rules = new NoteBox(
        QColor::fromRgba(AppTheme::kPrimary), QStringLiteral("info"),
        QStringLiteral("Navigation Menu Rules & Desktop Workspace Controls:"),
        {QStringLiteral(
             "\u2022 Automatic Role Filtering: Users only see navigation items granted by their role in "
             "the matrix above. Unauthorized screens are completely hidden from the sidebar."),
         QStringLiteral(
             "\u2022 Desktop Sidebar Hide / Expand: Click the sidebar toggle icon in the top navigation "
             "bar or the \"Hide\" button inside the sidebar to collapse the navigation menu at will, "
             "expanding tables to 100% full screen width."),
         QStringLiteral(
             "\u2022 Dedicated Kiosk Mode: FIDS screens and concourse monitors can be set to start up "
             "directly into FIDS Fullscreen TV Mode without revealing administrative navigation "
             "controls.")},
        this);
    _rules->setObjectName(QStringLiteral("navigationRules"));
    column->addWidget(_rules);
}

// Usernames are compared exactly, including case. With a current user "ops1", the entry "ops1" is
// active and "OPS1" is not, whatever their roles. Without a current user several rows can be
// active at once, as each entry whose role is exactly "SUPERADMIN" matches; "superadmin" does not.
bool PersonnelCard::isActiveRow(const UserProfile& user, const std::optional<UserProfile>& currentUser) {
    if (currentUser)
        return user.username == currentUser->username;
    return user.role == QLatin1String("SUPERADMIN");
}

// Reads everything afresh from the engine and keeps no state of its own between calls, so it can
// be called after any change and repeated without harm.
void PersonnelCard::refresh() {
    const QString role = _engine.userRole();
    // The limit counts the ellipsis: a role of 40 characters keeps its first 31 and gains the
    // ellipsis, 32 in all, while one of exactly 32 is shown whole.
    QString shown = role.toUpper();
    if (shown.size() > kBadgeRoleLength)
        shown = shown.left(kBadgeRoleLength - 1) + QChar(0x2026);
    _roleBadge->setText(QStringLiteral("ACTIVE ROLE: ") + shown);
    _roleBadge->setColor(roleColor(role));
    // An empty tool tip removes one left from a longer role, so the tip appears just when the
    // badge text was cut.
    _roleBadge->setToolTip(shown == role.toUpper() ? QString() : role.toUpper());
    _chips->setSelectedValue(role.toUpper());

    // The active flag is stored in the row and takes part in its comparison. A session switch
    // therefore counts as a change for the row that loses the badge and the row that gains it,
    // even though neither user entry was edited.
    QList<RosterRow> rows;
    rows.reserve(_engine.airportUsers.size());
    for (const UserProfile& user : _engine.airportUsers)
        rows.append({user, isActiveRow(user, _engine.currentUser)});
    // Every cell depends on its row alone, so only changed rows are repainted.
    _rosterModel->updateRecords(std::move(rows));
}

// Sets the role in the engine and reports it; the badge text and the roster rows are not touched
// here but follow at the next refresh().
void PersonnelCard::_simulateRole(const QString& role) {
    _engine.setUserRole(role);
    SnackBarMessage message;
    message.text =
        QStringLiteral("Simulating role: %1. Navmenu updated to show authorized modules only.").arg(role);
    message.duration = std::chrono::seconds(2);
    showSnackBar(message);
}

// Both values are filled in by a single arg() call, so a full name that happens to contain "%2" is
// shown as it is and not replaced by the role.
void PersonnelCard::_switchSession(const UserProfile& user) {
    _engine.switchActiveUser(user);
    showSnackBar(QStringLiteral("Switched session to %1 (%2)").arg(user.fullName, user.role));
}

} // namespace qel
