#pragma once

// Scheduling a new flight movement from the flight operations screen: the form's texts, the
// record they make, and the dialog that collects them.

#include "models/models.h"
#include "widgets/form_dialog.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace qel {

class QelEngine;

// The texts of the add-flight form as typed (untrimmed).
struct NewFlightForm {
    QString flightType;
    QString flightNumber;
    // Shown and editable, but a flight record has no airline-code field: the airline is
    // identified by its name and the code of its flight number, so this value is not kept.
    QString airlineCode;
    QString airlineName;
    QString originIata;
    QString destinationIata;
    QString aircraftType;
    QString registration;
    QString standCode;
    QString gateCode;
};

// The name of the place with airport code `code`, as the flights in `flights` know it: the
// origin name of the first flight (in list order) from that code or the destination name of
// the first flight to it, whichever comes first, skipping flights that carry no name. A code
// no flight names is its own name, so boards and search show the code rather than some
// other airport's name.
QString placeNameForCode(const QList<FlightRecord>& flights, const QString& code);

// The flight that scheduling `form` adds to an engine holding `flights`, at time `now`: id the
// list's size plus 10 (so consecutive schedulings get consecutive ids), flight number and codes
// trimmed and upper-cased, other texts trimmed, empty stand and gate kept as empty texts,
// departure one hour from now, 280 booked, none boarded, "SCHEDULED", no baggage belt, and
// origin and destination names looked up with placeNameForCode.
FlightRecord buildScheduledFlight(const NewFlightForm& form, const QList<FlightRecord>& flights,
                                  const QDateTime& now);

// "Schedule New Movement (AODB)": ten fields two to a row, starting from the same values at
// every opening; "Schedule Flight" adds the built flight to the engine and closes, "Cancel"
// closes without a change. No field is validated.
class AddFlightDialog : public FormDialog {
    Q_OBJECT

public:
    static constexpr int kContentWidth = 520;

    explicit AddFlightDialog(QelEngine& engine, QWidget* parent = nullptr);

    NewFlightForm form() const;
    // The flight "Schedule Flight" would add now.
    FlightRecord builtFlight() const;

private:
    QelEngine& _engine;
};

} // namespace qel
