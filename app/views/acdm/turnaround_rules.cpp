/*
 * Holds the tables and small rules that turn a turnaround's raw fields into what the views show.
 * Equipment, timeline steps and services are static lists built on first use; the lookups return
 * pointers into them, and the list order is what callers iterate. A timeline step names its
 * equipment by key, and timelineStepState() follows that key to the flag in the turnaround. The
 * remaining functions are pure mappings from a value or status to a next value, colour or text.
 */
#include "views/acdm/turnaround_rules.h"

#include "theme/app_theme.h"

namespace qel {

// Each row ends with a function that reads the one flag deciding whether the equipment is set, so
// callers need no switch over keys. The list is static and const, which keeps pointers to its rows
// valid after the call.
const QList<EquipmentKind>& equipmentKinds() {
    static const QList<EquipmentKind> kinds = {
        {QStringLiteral("CHOCKS"), QStringLiteral("pan_tool"), QStringLiteral("CHOCKS"),
         QStringLiteral("Aircraft Wheel Chocks (Block-On / Off)"), QStringLiteral("ON"),
         QStringLiteral("OFF"), [](const TurnaroundMilestone& t) { return t.chocksOn; }},
        {QStringLiteral("GPU"), QStringLiteral("electrical_services"), QStringLiteral("GPU"),
         QStringLiteral("Fixed Electrical Ground Power (400Hz GPU)"), QStringLiteral("ON"),
         QStringLiteral("OFF"), [](const TurnaroundMilestone& t) { return t.gpuConnected; }},
        {QStringLiteral("PBB"), QStringLiteral("door_sliding"), QStringLiteral("PBB"),
         QStringLiteral("Passenger Boarding Jetbridge Connection"), QStringLiteral("ON"),
         QStringLiteral("OFF"), [](const TurnaroundMilestone& t) { return t.pbbConnected; }},
        {QStringLiteral("CARGO"), QStringLiteral("luggage"), QStringLiteral("CARGO"),
         QStringLiteral("Forward / Aft Cargo & Baggage Doors"), QStringLiteral("OPEN"),
         QStringLiteral("CLOSED"), [](const TurnaroundMilestone& t) { return t.cargoDoorsOpen; }},
        {QStringLiteral("PCA"), QStringLiteral("ac_unit"), QStringLiteral("PCA"),
         QStringLiteral("Pre-Conditioned Cabin Air Supply"), QStringLiteral("ON"), QStringLiteral("OFF"),
         [](const TurnaroundMilestone& t) { return t.pcaConnected; }},
    };
    return kinds;
}

// Null for an unknown key, which includes the empty key of timeline steps that have no equipment;
// timelineStepState() depends on that.
const EquipmentKind* equipmentKind(const QString& key) {
    for (const EquipmentKind& kind : equipmentKinds()) {
        if (kind.key == key)
            return &kind;
    }
    return nullptr;
}

// Steps with {} as their last field are tied to no equipment. The others must use a key from
// equipmentKinds() exactly. The order differs from that table (CARGO comes before PBB here), so
// the two are joined by key and never by index.
const QList<TimelineStep>& timelineSteps() {
    static const QList<TimelineStep> steps = {
        {QStringLiteral("PRE ARRIVAL STAND CHECK"), QStringLiteral("05:35"), {}},
        {QStringLiteral("STAND READY FOR ARRIVAL"), QStringLiteral("05:40"), {}},
        {QStringLiteral("AVDGS INITIATED"), QStringLiteral("05:42"), {}},
        {QStringLiteral("AVDGS CAPTURE & VERIFIED AIRCRAFT TYPE"), QStringLiteral("05:45"), {}},
        {QStringLiteral("AVDGS PARKED AIRCRAFT / AIBT"), QStringLiteral("05:48"), {}},
        {QStringLiteral("CHOCKS IN"), QStringLiteral("05:49"), QStringLiteral("CHOCKS")},
        {QStringLiteral("FEGP / GPU CONNECTED"), QStringLiteral("05:51"), QStringLiteral("GPU")},
        {QStringLiteral("CARGO / BAGGAGE DOORS OPEN"), QStringLiteral("05:53"), QStringLiteral("CARGO")},
        {QStringLiteral("APU_SHUTDOWN"), QStringLiteral("05:55"), {}},
        {QStringLiteral("AIRBRIDGE / STAIRS CONNECTED ON ARRIVAL"), QStringLiteral("05:56"),
         QStringLiteral("PBB")},
        {QStringLiteral("PCA CONNECTED (AIR CONDITIONING)"), QStringLiteral("05:58"), QStringLiteral("PCA")},
    };
    return steps;
}

TimelineStepState timelineStepState(const TimelineStep& step, const TurnaroundMilestone& turnaround) {
    const EquipmentKind* kind = equipmentKind(step.equipmentKey);
    // A step without equipment counts as done, and the null test must come first because it guards
    // the call. APU_SHUTDOWN gives {true, "05:55"}; CHOCKS IN with chocksOn false gives {false,
    // "05:49"}, keeping its time; the PCA step with pcaConnected false gives {false, "PENDING"}.
    const bool done = !kind || kind->isSet(turnaround);
    // Air conditioning is the one step whose time is still to come while it is not done.
    if (!done && step.equipmentKey == QLatin1String("PCA"))
        return {false, QStringLiteral("PENDING")};
    return {done, step.time};
}

// Each row pairs the service's field in TurnaroundMilestone with the one in TurnaroundProgress,
// and both must name the same service. TurnaroundCard creates and fills its tiles in this order.
const QList<ServiceKind>& serviceKinds() {
    static const QList<ServiceKind> kinds = {
        {QStringLiteral("deboarding"), QStringLiteral("Deboarding"), QStringLiteral("directions_walk"),
         &TurnaroundMilestone::deboarding, &TurnaroundProgress::deboarding},
        {QStringLiteral("cleaning"), QStringLiteral("Cleaning"), QStringLiteral("cleaning_services"),
         &TurnaroundMilestone::cleaning, &TurnaroundProgress::cleaning},
        {QStringLiteral("catering"), QStringLiteral("Catering"), QStringLiteral("restaurant"),
         &TurnaroundMilestone::catering, &TurnaroundProgress::catering},
        {QStringLiteral("fueling"), QStringLiteral("Fueling"), QStringLiteral("local_gas_station"),
         &TurnaroundMilestone::fueling, &TurnaroundProgress::fueling},
        {QStringLiteral("boarding"), QStringLiteral("Boarding"),
         QStringLiteral("airline_seat_recline_normal"), &TurnaroundMilestone::boarding,
         &TurnaroundProgress::boarding},
    };
    return kinds;
}

// Names match exactly, including case; an unknown name gives null.
const ServiceKind* serviceKind(const QString& name) {
    for (const ServiceKind& kind : serviceKinds()) {
        if (kind.name == name)
            return &kind;
    }
    return nullptr;
}

// Repeated taps cycle through 0, 25, 50, 75, 100 and back to 0, so a service marked complete by
// mistake can be started over.
qint64 nextProgressValue(qint64 shown) {
    return shown < 100 ? shown + 25 : 0;
}

QColor progressColor(qint64 value) {
    return QColor::fromRgba(value == 100 ? AppTheme::kGreen : AppTheme::kBlue);
}

// A status other than the two tested here, an empty one included, falls through to blue.
QColor turnaroundStatusColor(const QString& status) {
    if (status == QLatin1String("SERVICING"))
        return QColor::fromRgba(AppTheme::kAmber);
    if (status == QLatin1String("READY_PUSHBACK"))
        return QColor::fromRgba(AppTheme::kGreen);
    return QColor::fromRgba(AppTheme::kBlue);
}

QString statusWordText(const QString& status) {
    // replace() edits in place, so it works on a copy and the caller's status stays intact:
    // READY_PUSHBACK is returned as "READY PUSHBACK".
    return QString(status).replace(QLatin1Char('_'), QLatin1Char(' '));
}

} // namespace qel
