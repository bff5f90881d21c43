/*
 * Answers which screens a role may open and how roles, screens and start-up choices are worded,
 * all from constant tables. The role queries go through findRole(), which ignores case, and each
 * has its own answer for a role that is not in the table. Such a role is treated as a custom one
 * with access to every screen, not as one without rights. The tables are handed out as spans over
 * static data, which stay valid for the whole run.
 */
#include "services/roles.h"

#include <array>
#include <initializer_list>

namespace qel::roles {

namespace {

using L1 = QLatin1StringView;

// Sets one bit per screen index: indices 3 and 6 give 8 + 64 = 72. The mask has 16 bits, so an
// index must stay below 16.
constexpr quint16 screenSet(std::initializer_list<int> indices) {
    quint16 mask = 0;
    for (const int index : indices) {
        // The cast is needed because the OR is computed in a wider type than quint16.
        mask = static_cast<quint16>(mask | (1u << index));
    }
    return mask;
}

// Sets the lowest kScreenCount bits; ten screens would give 1023.
constexpr quint16 kAllScreens = (1u << kScreenCount) - 1;

// An empty third entry means that the screen has no second start-up name.
constexpr std::array<ScreenDefinition, kScreenCount> kScreens{{
    {kAocc, L1("AOCC"), L1(), L1("AOCC Nerve Center")},
    {kAodb, L1("AODB"), L1(), L1("AODB Flight Ops")},
    {kRms, L1("RMS"), L1(), L1("RMS Asset Manager")},
    {kFids, L1("FIDS"), L1("FIDS_FULLSCREEN"), L1("FIDS Digital Signage")},
    {kAcdm, L1("ACDM"), L1(), L1("A-CDM Turnaround")},
    {kBilling, L1("BILLING"), L1(), L1("Commercial & Billing")},
    {kBrs, L1("BRS"), L1(), L1("BRS Baggage 753")},
    {kFbo, L1("FBO"), L1(), L1("FBO VIP Terminal")},
    {kRamp, L1("RAMP"), L1(), L1("Ramp GSE Fleet")},
    {kSettings, L1("SETTINGS"), L1(), L1("System Settings")},
}};

// Each first word must be known to screenNameToIndex(), or the choice would silently open the AOCC
// screen. Both FIDS entries lead to the same screen index.
constexpr std::array<StartupChoice, 10> kStartupChoices{{
    {L1("AOCC"), L1("AOCC - Airport Operations Command Center")},
    {L1("AODB"), L1("AODB - Flight Operations & Schedules")},
    {L1("RMS"), L1("RMS - Resource Management (Stands & Gates)")},
    {L1("FIDS"), L1("FIDS - Flight Information Display Board")},
    {L1("FIDS_FULLSCREEN"), L1("FIDS - Fullscreen TV Kiosk Mode (Smart TV / Concourse)")},
    {L1("ACDM"), L1("A-CDM - Collaborative Decision Making")},
    {L1("BILLING"), L1("Billing - Aeronautical Invoicing & Tariff")},
    {L1("BRS"), L1("BRS - Baggage Reconciliation (IATA 753)")},
    {L1("FBO"), L1("FBO - Executive VIP Terminal Handling")},
    {L1("RAMP"), L1("Ramp - GSE Fleet & Ground Handling")},
}};

// The summaries and their counts are written by hand, so a change to a role's screen set needs a
// matching change here or in its row.
constexpr L1 kFullAccess("All 10 Modules (Full Access)");
constexpr L1 kAirside("A-CDM, BRS Baggage, Ramp GSE (3)");
constexpr L1 kFinance("AODB, Aeronautical Billing, Settings (3)");

// The role words must be upper case, since findRole() compares them with upper-cased input.
constexpr std::array<RoleDefinition, 11> kRoles{{
    {L1("SUPERADMIN"), kAllScreens, L1("Superadmin"), 0xFF2563EB, kFullAccess},
    {L1("AIRPORT_DIRECTOR"), kAllScreens, L1("Airport Director"), 0xFF2563EB, kFullAccess},
    {L1("AOCC_DIRECTOR"), screenSet({kAocc, kAodb, kRms, kFids, kAcdm, kRamp, kSettings}), L1("AOCC Chief"),
     0xFF0284C7, L1("AOCC, AODB, RMS, FIDS, A-CDM, Ramp, Settings (7)")},
    {L1("OPERATOR"), screenSet({kAocc, kAodb, kRms, kFids}), L1("Flight Operator"), 0xFF0D9488,
     L1("AOCC, AODB, RMS, FIDS (4)")},
    {L1("RAMP_OFFICER"), screenSet({kAcdm, kBrs, kRamp}), L1("Ramp Officer"), 0xFFD97706, kAirside},
    {L1("GROUND_HANDLER"), screenSet({kAcdm, kBrs, kRamp}), L1("Ground Handler"), 0xFFD97706, kAirside},
    {L1("BRS_AGENT"), screenSet({kFids, kBrs}), L1("BRS Agent"), 0xFF4F46E5,
     L1("FIDS Signage, BRS Baggage (2)")},
    {L1("BILLING_OFFICER"), screenSet({kAodb, kBilling, kSettings}), L1("Billing Officer"), 0xFF10B981,
     kFinance},
    {L1("FINANCE"), screenSet({kAodb, kBilling, kSettings}), L1("Finance Officer"), 0xFF10B981, kFinance},
    {L1("FBO_MANAGER"), screenSet({kRms, kBilling, kFbo}), L1("FBO Concierge"), 0xFFE11D48,
     L1("RMS Stands, Aeronautical Billing, FBO VIP (3)")},
    {L1("FIDS_KIOSK"), screenSet({kFids}), L1("FIDS Display Kiosk"), 0xFF0891B2,
     L1("FIDS Display Board (1)")},
}};

// A subset of kRoles: AIRPORT_DIRECTOR, GROUND_HANDLER and FINANCE are not offered but are still
// recognised by findRole().
constexpr std::array<OfferedRole, 8> kOfferedRoles{{
    {L1("SUPERADMIN"), L1("Superadmin (All)"), L1("Superadmin / Director"), L1("Superadmin (Full Access)")},
    {L1("AOCC_DIRECTOR"), L1("AOCC Chief"), L1("AOCC Chief"), L1("AOCC Director (Operations Chief)")},
    {L1("OPERATOR"), L1("Flight Ops"), L1("Flight Ops"), L1("Flight Operator (Flight Ops & AOCC)")},
    {L1("RAMP_OFFICER"), L1("Ramp Officer"), L1("Ramp Officer"),
     L1("Ramp Officer (Airside Turnaround & GSE)")},
    {L1("BRS_AGENT"), L1("BRS Baggage"), L1("BRS Baggage"), L1("BRS Agent (Baggage 753 Scan)")},
    {L1("BILLING_OFFICER"), L1("Billing & Tariff"), L1("Billing & Finance"),
     L1("Billing Officer (Finance & Tariffs)")},
    {L1("FBO_MANAGER"), L1("FBO VIP"), L1("FBO VIP Lounge"), L1("FBO Manager (VIP Jet Lounge)")},
    {L1("FIDS_KIOSK"), L1("FIDS Display Kiosk"), L1("FIDS Public Display"),
     L1("FIDS Kiosk (Concourse Display)")},
}};

} // namespace

std::span<const ScreenDefinition> screens() {
    return kScreens;
}

std::span<const RoleDefinition> roleTable() {
    return kRoles;
}

std::span<const OfferedRole> offeredRoles() {
    return kOfferedRoles;
}

std::span<const StartupChoice> startupChoices() {
    return kStartupChoices;
}

// Returns a pointer into the static table, not to be freed, or nullptr for an unknown role. Spaces
// are not trimmed, so "operator " is unknown.
const RoleDefinition* findRole(const QString& role) {
    const QString upper = role.toUpper();
    for (const RoleDefinition& definition : kRoles) {
        if (upper == definition.word) {
            return &definition;
        }
    }
    return nullptr;
}

// An index out of range is refused for every role, known or not, before the table is consulted.
bool isIndexAccessible(const QString& role, int index) {
    if (index < 0 || index >= kScreenCount) {
        return false;
    }
    const RoleDefinition* definition = findRole(role);
    // An unknown role passes for any valid index.
    return definition == nullptr || definition->reaches(index);
}

int screenNameToIndex(const QString& name) {
    const QString upper = name.toUpper();
    for (const ScreenDefinition& screen : kScreens) {
        // Without the isEmpty() check an empty name would match the first screen that has no
        // alternate name.
        if (upper == screen.startupName ||
            (!screen.alternateStartupName.isEmpty() && upper == screen.alternateStartupName)) {
            return screen.index;
        }
    }
    // Unknown and empty names end up here, so the caller cannot tell them from a real "AOCC".
    return kAocc;
}

// An unknown role comes back exactly as given, not upper-cased.
QString roleDisplayName(const QString& role) {
    const RoleDefinition* definition = findRole(role);
    return definition ? QString(definition->displayName) : role;
}

quint32 roleColor(const QString& role) {
    const RoleDefinition* definition = findRole(role);
    return definition ? definition->color : kCustomRoleColor;
}

QString accessibleModulesSummary(const QString& role) {
    const RoleDefinition* definition = findRole(role);
    return QString(definition ? definition->modulesSummary : kCustomRoleSummary);
}

} // namespace qel::roles
