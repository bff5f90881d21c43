#pragma once

// Scheduling a VIP movement from the FBO screen: the three texts the desk types, the movement
// they make, and the dialog that collects them.

#include "models/models.h"
#include "widgets/form_dialog.h"

#include <QDateTime>
#include <QString>

namespace qel {

class QelEngine;

struct NewMovementForm {
    QString tailNumber;
    QString aircraftModel;
    QString operatorName;
};

// The movement "Confirm Schedule" adds at `now` to the airport with code `airportIata`: the
// three texts trimmed (empty ones accepted), from "LFMN", three hours from now, 4 VIP
// passengers and 2 crew on "FBO-STAND-4" with the "Presidential Majlis Suite", 5000 L of fuel
// requested, a $3,500 handling fee, "SCHEDULED". Its id is left for the engine to assign.
FboMovement buildScheduledMovement(const NewMovementForm& form, const QString& airportIata,
                                   const QDateTime& now);

// "Schedule VIP Aircraft Movement": three fields starting from the same texts at every
// opening; "Confirm Schedule" adds the movement through the engine and closes, "Cancel"
// closes without a change.
class ScheduleMovementDialog : public FormDialog {
    Q_OBJECT

public:
    static inline const QString kTailField = QStringLiteral("tailNumber");
    static inline const QString kModelField = QStringLiteral("aircraftModel");
    static inline const QString kOperatorField = QStringLiteral("operatorName");

    explicit ScheduleMovementDialog(QelEngine& engine, QWidget* parent = nullptr);

    NewMovementForm form() const;

private:
    QelEngine& _engine;
};

} // namespace qel
