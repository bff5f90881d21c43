#pragma once

// The ground support equipment dispatch desk: four counters over all ramp tasks, the task
// table whose buttons move a task from pending to in progress to completed, and the dialog
// that dispatches a new task. Tasks change only through the engine (updateRampTaskStatus,
// addRampTask). Built once; refresh() rewrites the counters and the table in place.

#include "models/models.h"
#include "services/change_journal.h"
#include "views/engine_view.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class QLabel;
class QScrollArea;

namespace qel {

class DataTable;
class FormDialog;
class MetricCard;
class MetricCardRow;
class ScreenHeader;
class ScrollingPage;
template <typename T> class RecordTableModel;

class RampView : public EngineView {
    Q_OBJECT

public:
    // The counters show four to a line on a row wider than this, else two.
    static constexpr int kCounterBreakpoint = 900;
    static constexpr int kCounterGap = 16;

    enum Column {
        FlightColumn,
        StandColumn,
        ServiceColumn,
        AssetColumn,
        OperatorColumn,
        ScheduledColumn,
        SlaColumn,
        StatusColumn,
        ActionColumn,
        ColumnCount
    };

    static inline const QString kStartActionId = QStringLiteral("start");
    static inline const QString kCompleteActionId = QStringLiteral("complete");

    explicit RampView(QelEngine& engine, QWidget* parent = nullptr);

    void refresh() override;

    // Opens the dispatch dialog without blocking and returns it (it deletes itself on close).
    FormDialog* _showDispatchModal();

    // The choices of the dispatch dialog and the ones it starts with.
    static const QStringList& dispatchFlights();
    static const QStringList& dispatchServices();
    static QString defaultDispatchFlight() { return QStringLiteral("EK 201"); }
    static QString defaultDispatchService() { return QStringLiteral("CATERING"); }
    // The task a dispatch creates (the engine gives it its id).
    static RampServiceTask dispatchedTask(const QString& flightNumber, const QString& serviceType,
                                          const QDateTime& now);
    // The colour of a status badge: in progress blue, completed green, pending amber, else slate.
    static QColor statusBadgeColor(const QString& status);

    QScrollArea* scrollArea() const;
    ScreenHeader* header() const { return _header; }
    QList<MetricCard*> counters() const;
    QWidget* counterRow() const;
    DataTable* taskTable() const { return _table; }
    RecordTableModel<RampServiceTask>* taskModel() const { return _model; }
    QLabel* activeCount() const { return _activeCount; }

private:
    QWidget* _buildTaskCard();

    ScrollingPage* _scroll = nullptr;
    ScreenHeader* _header = nullptr;
    MetricCardRow* _counterRow = nullptr;
    QLabel* _activeCount = nullptr;
    DataTable* _table = nullptr;
    RecordTableModel<RampServiceTask>* _model = nullptr;
    ListMark _tasksMark; // the engine's tasks as the table last showed them
};

} // namespace qel
