#pragma once

// The FBO screen: the business-aviation desk. Four totals over every VIP and executive
// movement, the movement table with its "Confirm Fuel" and "Park Stand" actions, and the
// dialog that schedules a new VIP movement through the engine. The page scrolls; the table
// grows with its rows up to the page's visible height.

#include "models/models.h"
#include "services/change_journal.h"
#include "views/engine_view.h"
#include "views/fbo/schedule_movement_dialog.h"
#include "widgets/table_model.h"

#include <QPointer>
#include <QString>

class QLabel;
class QPushButton;

namespace qel {

class DataTable;
class MetricCard;
class MetricCardRow;
class ScreenHeader;
class ScrollingPage;

class FboView : public EngineView {
    Q_OBJECT

public:
    enum Column {
        TailColumn,
        ModelColumn,
        OperatorColumn,
        RouteColumn,
        PaxColumn,
        StandColumn,
        LoungeColumn,
        FuelColumn,
        StatusColumn,
        ActionsColumn,
        ColumnCount
    };
    enum Counter { AircraftCounter, PassengersCounter, FuelCounter, BilledCounter, CounterCount };
    static inline const QString kConfirmFuelActionId = QStringLiteral("confirmFuel");
    static inline const QString kParkStandActionId = QStringLiteral("parkStand");

    explicit FboView(QelEngine& engine, QWidget* parent = nullptr);

    void refresh() override;

    // Opens the scheduling dialog (window-modal, without blocking) and returns it; it deletes
    // itself when it closes.
    ScheduleMovementDialog* _showScheduleFlightModal();
    ScheduleMovementDialog* scheduleDialog() const { return _scheduleDialog; }

    // Parts, for tests.
    ScreenHeader* header() const { return _header; }
    QPushButton* scheduleButton() const { return _scheduleButton; }
    MetricCardRow* counterRow() const { return _counterRow; }
    MetricCard* counter(Counter counter) const;
    QLabel* activeCountLabel() const { return _activeCount; }
    DataTable* table() const { return _table; }
    RecordTableModel<FboMovement>* model() const { return _model; }

private:
    QWidget* _buildTableCard();

    ScrollingPage* _scroll = nullptr;
    ScreenHeader* _header = nullptr;
    QPushButton* _scheduleButton = nullptr;
    MetricCardRow* _counterRow = nullptr;
    QLabel* _activeCount = nullptr;
    DataTable* _table = nullptr;
    RecordTableModel<FboMovement>* _model = nullptr;
    QPointer<ScheduleMovementDialog> _scheduleDialog;
    ListMark _movementsMark; // the engine's movements as the table last showed them
};

// Cell texts and colours of a movement's row.
QString fboRouteText(const FboMovement& movement); // "EGGW ➔ DXB (10:26)"
QString fboPaxText(const FboMovement& movement);   // "6 Pax (3 Crew)"
QString fboFuelText(const FboMovement& movement);  // "No Fuel Req", "4500 L (REQUESTED)"
QColor fboFuelColor(const FboMovement& movement);
QString fboStatusText(const QString& status); // underscores as spaces
QColor fboStatusColor(const QString& status);

} // namespace qel
