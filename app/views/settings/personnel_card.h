#pragma once

// The personnel card of the settings screen: the role simulator, the roster of the airport's
// staff with session switching, and the permissions matrix read from the role table.

#include "models/models.h"
#include "services/roles.h"
#include "widgets/section_card.h"
#include "widgets/table_model.h"

#include <QString>

class QLabel;
class QPushButton;

namespace qel {

class Badge;
class ChipGroup;
class DataTable;
class NoteBox;
class QelEngine;

// One roster row: the entry and whether it is the session's user.
struct RosterRow {
    UserProfile user;
    bool active = false;
    bool operator==(const RosterRow&) const = default;
};

class PersonnelCard : public SectionCard {
    Q_OBJECT

public:
    enum RosterColumn { StaffColumn, UsernameColumn, RoleColumn, ModulesColumn, ActionsColumn };
    // The permissions matrix: the module, then one column per offered role.
    static constexpr int kMatrixModuleColumn = 0;
    static inline const QString kSwitchSessionId = QStringLiteral("switchSession");
    // Longer role texts are cut in the role badge (the whole text is its tool tip).
    static constexpr int kBadgeRoleLength = 32;

    PersonnelCard(QelEngine& engine, QWidget* parent = nullptr);

    void refresh();

    // Whether `user` is the session's user: the same username as the current user, or with
    // nobody signed in (the demonstration) every entry stored as "SUPERADMIN".
    static bool isActiveRow(const UserProfile& user, const std::optional<UserProfile>& currentUser);

    QPushButton* addUserButton() const { return _addUser; }
    Badge* activeRoleBadge() const { return _roleBadge; }
    ChipGroup* roleChips() const { return _chips; }
    DataTable* rosterTable() const { return _roster; }
    RecordTableModel<RosterRow>* rosterModel() const { return _rosterModel; }
    DataTable* matrixTable() const { return _matrix; }
    RecordTableModel<roles::ScreenDefinition>* matrixModel() const { return _matrixModel; }
    NoteBox* rulesBox() const { return _rules; }

signals:
    void addUserRequested();

private:
    QWidget* _buildRoleSimulator();
    void _buildRoster();
    void _buildPermissionsMatrix();
    void _simulateRole(const QString& role);
    void _switchSession(const UserProfile& user);

    QelEngine& _engine;
    QPushButton* _addUser = nullptr;
    Badge* _roleBadge = nullptr;
    ChipGroup* _chips = nullptr;
    DataTable* _roster = nullptr;
    RecordTableModel<RosterRow>* _rosterModel = nullptr;
    DataTable* _matrix = nullptr;
    RecordTableModel<roles::ScreenDefinition>* _matrixModel = nullptr;
    NoteBox* _rules = nullptr;
};

} // namespace qel
