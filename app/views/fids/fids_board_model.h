#pragma once

// The rows of a flight information board: the engine's flights of one type, in list order,
// as seven cells each. The model keeps copies of the flights it shows (never a list shared with
// the engine, which would make the engine's next change copy all of it) and is told what changed
// since the last rebuild, so a change to one flight costs one row. Cell texts are made when the
// view asks for them, so only the visible rows cost anything, and a language step with unchanged
// flights re-announces the status column alone.

#include "models/models.h"
#include "services/change_journal.h"
#include "views/fids/fids_board_style.h"
#include "widgets/synced_rows.h"

#include <QHash>
#include <QList>
#include <QString>

namespace qel {

class FidsBoardModel : public SyncedTableModel {
    Q_OBJECT

public:
    enum Column {
        TimeColumn,
        FlightColumn,
        AirlineColumn,
        RouteColumn,
        GateColumn,
        StandColumn,
        StatusColumn,
        ColumnCount
    };
    enum Role {
        // The row's status colour (QColor), for the leading bar; the same in every column.
        AccentRole = Qt::UserRole + 1,
    };

    explicit FidsBoardModel(const fids::FidsBoardStyle& style, QObject* parent = nullptr);

    // Shows the flights of `type` from `flights`, with headings and (on the operator's board)
    // statuses in `languageCode`; `changes` says what changed in `flights` since the last call.
    // Rows that stay are updated in place, so the scroll position survives; a change of type
    // starts a new list.
    void setBoard(const QList<FlightRecord>& flights, const ListChanges& changes, const QString& type,
                  const QString& languageCode);

    QString type() const { return _type; }
    QString languageCode() const { return _language; }
    const FlightRecord& flightAt(int row) const { return _rows.at(row); }

    // The translated, upper-case heading of a column for the shown type.
    QString heading(int column) const;
    // The status as the board shows it: on the operator's board the board-language text found
    // under the status word in lower case, in capitals; a word without an entry ("ON TIME",
    // "GATE CLOSED", "SCHEDULED") shows as stored. On the kiosk, always as stored.
    QString statusText(const QString& status) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QString cellText(const FlightRecord& flight, int column) const;

    const fids::FidsBoardStyle& _style;
    SyncedRows<FlightRecord> _rows; // the flights shown, copied from the engine's list
    bool _shown = false;            // whether setBoard has shown a list yet
    QString _type;
    QString _language;
    mutable QHash<QString, QString> _statusTexts; // status word -> text, for _language
};

} // namespace qel
