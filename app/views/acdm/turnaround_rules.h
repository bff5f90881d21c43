#pragma once

// What the turnaround screen derives from a turnaround: the five stand equipment kinds, the
// eleven milestone steps of the console timeline, the five ground services with their
// tap-to-advance rule, and the colours that carry meaning.

#include "models/models.h"
#include "services/qel_engine.h"

#include <QColor>
#include <QList>
#include <QString>

namespace qel {

// One kind of stand equipment. `key` is the text toggleTurnaroundEquipment takes.
struct EquipmentKind {
    QString key;
    QString icon;
    QString title;
    QString description;
    QString onText;  // shown while the flag is set
    QString offText; // shown while it is clear
    bool (*isSet)(const TurnaroundMilestone&);
};

// Chocks, GPU, PBB, cargo doors and PCA, in the order of the selector panel.
const QList<EquipmentKind>& equipmentKinds();
const EquipmentKind* equipmentKind(const QString& key);

// One line of the milestone timeline. The times are those of the stand's standard arrival
// sequence, the same for every turnaround; a step bound to equipment is done while that
// flag is set, every other step always is.
struct TimelineStep {
    QString label;
    QString time;
    QString equipmentKey; // empty: not interactive
};

inline constexpr int kTimelineStepCount = 11;
const QList<TimelineStep>& timelineSteps();

struct TimelineStepState {
    bool done = false;
    QString time;
};
TimelineStepState timelineStepState(const TimelineStep& step, const TurnaroundMilestone& turnaround);

// A ground service with a progress value and a tile on the turnaround card.
struct ServiceKind {
    QString name; // the progress field's name: "deboarding", "cleaning", ...
    QString label;
    QString icon;
    qint64 TurnaroundMilestone::*value;
    std::optional<qint64> TurnaroundProgress::*progress; // where updateTurnaroundProgress takes it
};

// Deboarding, cleaning, catering, fueling and boarding, in tile order.
const QList<ServiceKind>& serviceKinds();
const ServiceKind* serviceKind(const QString& name);

// The value a tap on a tile showing `shown` asks for: a quarter more below 100, back to 0
// from 100 (or above). Off the quarter grid it can exceed 100 (92 gives 117); the engine
// clamps it.
qint64 nextProgressValue(qint64 shown);

// Green at exactly 100 per cent, blue below.
QColor progressColor(qint64 value);

// "SERVICING" amber, "READY_PUSHBACK" green, any other word blue.
QColor turnaroundStatusColor(const QString& status);

// A status word as read: underscores become spaces ("READY_PUSHBACK" -> "READY PUSHBACK").
QString statusWordText(const QString& status);

} // namespace qel
