/*
 * Collects three texts in a form dialog and turns them into a movement for the engine. The
 * constructor lays out the fields and connects the submit signal; on submit the fields are read
 * back through form(), buildScheduledMovement() fills in the rest, and the result goes to the
 * engine. The builder takes the clock and the airport code as arguments, so it needs neither the
 * engine nor an open dialog.
 */
#include "views/fbo/schedule_movement_dialog.h"

#include "services/qel_engine.h"

namespace qel {

namespace {

constexpr int kContentWidth = 420;
constexpr qint64 kSecondsUntilArrival = 3 * 3600;

} // namespace

FboMovement buildScheduledMovement(const NewMovementForm& form, const QString& airportIata,
                                   const QDateTime& now) {
    FboMovement movement;
    movement.tailNumber = form.tailNumber.trimmed();
    movement.aircraftModel = form.aircraftModel.trimmed();
    movement.operatorName = form.operatorName.trimmed();
    movement.originIata = QStringLiteral("LFMN");
    movement.destinationIata = airportIata;
    // Converted to local time first, then moved on by 10800 seconds: 10:00 local becomes 13:00
    // local.
    movement.etaEtd = now.toLocalTime().addSecs(kSecondsUntilArrival);
    movement.vipPaxCount = 4;
    movement.crewCount = 2;
    movement.assignedApronStand = QStringLiteral("FBO-STAND-4");
    movement.assignedLounge = QStringLiteral("Presidential Majlis Suite");
    movement.fuelRequestedLiters = 5000;
    movement.fuelStatus = QStringLiteral("REQUESTED");
    movement.handlingFeeUsd = 3500.0;
    movement.status = QStringLiteral("SCHEDULED");
    return movement;
}

ScheduleMovementDialog::ScheduleMovementDialog(QelEngine& engine, QWidget* parent)
    : FormDialog(QStringLiteral("Schedule VIP Aircraft Movement"), parent, kContentWidth), _engine(engine) {
    setObjectName(QStringLiteral("scheduleMovementDialog"));
    addField({.key = kTailField,
              .label = QStringLiteral("Tail Registration"),
              .initial = QStringLiteral("VP-CAL")});
    addField({.key = kModelField,
              .label = QStringLiteral("Aircraft Model"),
              .initial = QStringLiteral("Gulfstream G700")});
    addField({.key = kOperatorField,
              .label = QStringLiteral("Operator / Owner"),
              .initial = QStringLiteral("Royal Jet Aviation")});
    setActions(QStringLiteral("Confirm Schedule"), QStringLiteral("Cancel"));
    // Fields, airport and clock are read when the signal arrives, so the arrival time counts from
    // the confirmation, not from the opening of the dialog.
    connect(this, &FormDialog::submitted, this, [this] {
        _engine.addFboMovement(buildScheduledMovement(form(), _engine.airport.iataCode, _engine.now()));
    });
}

NewMovementForm ScheduleMovementDialog::form() const {
    return {.tailNumber = value(kTailField),
            .aircraftModel = value(kModelField),
            .operatorName = value(kOperatorField)};
}

} // namespace qel
