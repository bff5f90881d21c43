#pragma once

// Roles and the screens they reach.
//
// The shell hides the sidebar entries a role may not see, and the settings screen shows the
// same rules as a permissions matrix and names roles with the texts and colours below. Both
// read this one table so that they can never disagree.
//
// Role words are plain texts. Wherever a role is matched against the table it is converted
// to upper case first and then compared exactly; nothing is trimmed. A role that is not in
// the table is valid and reaches every screen.

#include <QLatin1StringView>
#include <QList>
#include <QString>

#include <span>

namespace qel::roles {

// The ten screens of the shell are numbered 0 to 9.
inline constexpr int kScreenCount = 10;

enum Screen : int {
    kAocc = 0,
    kAodb = 1,
    kRms = 2,
    kFids = 3,
    kAcdm = 4,
    kBilling = 5,
    kBrs = 6,
    kFbo = 7,
    kRamp = 8,
    kSettings = 9,
};

struct ScreenDefinition {
    int index;
    QLatin1StringView startupName;          // the name the settings screen stores for it
    QLatin1StringView alternateStartupName; // a second name that selects it, or empty
    QLatin1StringView moduleName;           // its row in the permissions matrix
};

// One entry of the default startup screen choice: the name stored and the text shown.
struct StartupChoice {
    QLatin1StringView name;
    QLatin1StringView text;
};

struct RoleDefinition {
    QLatin1StringView word;
    quint16 screenMask; // bit i set: screen i is offered
    QLatin1StringView displayName;
    quint32 color; // 0xAARRGGBB
    QLatin1StringView modulesSummary;

    bool reaches(int index) const {
        return index >= 0 && index < kScreenCount && (screenMask & (1u << index)) != 0;
    }
};

// Shown for any role outside the table.
inline constexpr quint32 kCustomRoleColor = 0xFF0284C7;
inline constexpr QLatin1StringView kCustomRoleSummary("Custom Matrix");

// The screens in index order.
std::span<const ScreenDefinition> screens();
// The eleven known role words with their screen sets and how they are shown.
std::span<const RoleDefinition> roleTable();
// How the settings screen offers a role: the label of its chip in the role simulator, the
// heading of its column in the permissions matrix, and its entry in the add-user dialog.
struct OfferedRole {
    QLatin1StringView word;
    QLatin1StringView chipLabel;
    QLatin1StringView matrixLabel;
    QLatin1StringView accountLabel;
};

// The eight roles the settings screen offers (role chips, add-user dialog, matrix columns),
// in the order it shows them. Each is a word of roleTable().
std::span<const OfferedRole> offeredRoles();
// The default startup screen choices in the order they are offered; every name selects a
// screen through screenNameToIndex (both FIDS names select the board).
std::span<const StartupChoice> startupChoices();

// The table entry of `role` (matched in upper case), or nullptr for a role outside the table.
const RoleDefinition* findRole(const QString& role);

// Whether the sidebar offers screen `index` to `role`. Indices outside 0-9 are no screen
// and give false.
bool isIndexAccessible(const QString& role, int index);
// The screen selected by a startup screen name (matched in upper case); unknown names give 0.
int screenNameToIndex(const QString& name);

// Display name of a role; a role outside the table is shown as given, unchanged.
QString roleDisplayName(const QString& role);
quint32 roleColor(const QString& role);
QString accessibleModulesSummary(const QString& role);

} // namespace qel::roles
