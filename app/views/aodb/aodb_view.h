#pragma once

// The flight operations screen (AODB): every flight movement the engine holds, filtered by
// movement type and a free-text search, with a per-flight menu that sets the status and a
// dialog that schedules a new flight. One table model over the filtered flights, updated in
// place on every refresh: only the flights that changed are repainted and measured again.

#include "models/models.h"
#include "services/change_journal.h"
#include "views/aodb/add_flight_dialog.h"
#include "views/engine_view.h"
#include "widgets/table_model.h"

#include <QList>
#include <QMenu>
#include <QPointer>
#include <QString>

#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace qel {

class DataTable;
class SegmentedSelector;

class AodbView : public EngineView {
    Q_OBJECT

public:
    // One entry of the status menu: its label and the status word it sets.
    struct StatusChange {
        QString label;
        QString status;
    };
    // The menu's entries, in order; the same for every flight.
    static const QList<StatusChange>& statusChanges();

    // Table columns, in order.
    enum Column {
        FlightColumn,
        AirlineColumn,
        RouteColumn,
        TimeColumn,
        AircraftColumn,
        StandColumn,
        GateColumn,
        PaxColumn,
        StatusColumn,
        ActionsColumn,
        ColumnCount
    };
    static constexpr int kMinimumTableWidth = 1000;
    static inline const QString kMenuActionId = QStringLiteral("statusMenu");

    explicit AodbView(QelEngine& engine, QWidget* parent = nullptr);

    void refresh() override;

    QString typeFilter() const { return _typeFilter; }
    QString searchText() const { return _searchText; }

    // The status menu of one flight: the entries of statusChanges(), each calling the
    // engine's updateFlightStatus with the flight's id. Not shown; the caller owns it.
    QMenu* createStatusMenu(qint64 flightId, QWidget* parent);
    // The status menu currently open (it deletes itself when it closes).
    QMenu* statusMenu() const { return _statusMenu; }

    // Opens the add-flight dialog (window-modal, without blocking) and returns it; it
    // deletes itself when it closes.
    AddFlightDialog* _showAddFlightDialog();
    AddFlightDialog* addFlightDialog() const { return _addFlightDialog; }

    // Parts, for tests and the benchmark.
    QLabel* titleLabel() const { return _title; }
    QLabel* subtitleLabel() const { return _subtitle; }
    QPushButton* newFlightButton() const { return _newFlight; }
    SegmentedSelector* typeSelector() const { return _typeSelector; }
    QLineEdit* searchField() const { return _searchField; }
    QAction* clearSearchAction() const { return _clearSearch; }
    DataTable* table() const { return _table; }
    RecordTableModel<FlightRecord>* model() const { return _model; }
    QWidget* emptyState() const { return _emptyState; }
    // True while the empty state shows in place of the table.
    bool showsEmptyState() const;

private:
    QString t(const QString& key) const;
    void showStatusMenu(qint64 flightId, const QRect& globalButtonRect);
    void setSearchText(const QString& typed);
    void updateTexts();

    QString _typeFilter;
    QString _searchText;
    // The filters and the engine's flights as the table last showed them.
    std::optional<std::pair<QString, QString>> _shownFilter;
    ListMark _flightsMark;
    std::optional<QString> _textsLanguage; // the language the translated texts were last set in

    QLabel* _title = nullptr;
    QLabel* _subtitle = nullptr;
    QPushButton* _newFlight = nullptr;
    SegmentedSelector* _typeSelector = nullptr;
    QLineEdit* _searchField = nullptr;
    QAction* _clearSearch = nullptr;
    QStackedWidget* _tableStack = nullptr;
    QWidget* _emptyState = nullptr;
    DataTable* _table = nullptr;
    RecordTableModel<FlightRecord>* _model = nullptr;
    QPointer<QMenu> _statusMenu;
    QPointer<AddFlightDialog> _addFlightDialog;
};

} // namespace qel
