#pragma once

// The baggage reconciliation screen (BRS): four counters over every bag, the bag table
// filtered by flight and by status, a per-row "Ramp Load" that reconciles one bag, and the
// handheld scan dialog that reconciles a bag by its tag. The page scrolls; the table grows
// with its rows up to the page's visible height and scrolls its rows beyond that, so its
// heading row stays in sight and a day's worth of bags costs only the visible rows. Every
// refresh makes one pass over the bags for the counters and one for the filters, and
// repaints only the rows whose bag changed.

#include "models/models.h"
#include "services/change_journal.h"
#include "views/brs/scan_dialog.h"
#include "views/engine_view.h"
#include "widgets/table_model.h"

#include <QPointer>
#include <QString>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;

namespace qel {

class DataTable;
class MetricCard;
class MetricCardRow;
class ScreenHeader;
class ScrollingPage;

class BrsView : public EngineView {
    Q_OBJECT

public:
    enum Column {
        TagColumn,
        FlightColumn,
        PassengerColumn,
        SeatColumn,
        DestinationColumn,
        WeightColumn,
        UldColumn,
        StatusColumn,
        ActionColumn,
        ColumnCount
    };
    enum Counter { TotalCounter, LoadedCounter, ScreenedCounter, ReconciledCounter, CounterCount };
    static inline const QString kRampLoadActionId = QStringLiteral("rampLoad");

    explicit BrsView(QelEngine& engine, QWidget* parent = nullptr);

    void refresh() override;

    QString flightFilter() const { return _flightFilter; }
    QString statusFilter() const { return _statusFilter; }

    // Opens the scan dialog (window-modal, without blocking) and returns it; it deletes
    // itself when it closes.
    ScanDialog* _showScanModal();
    ScanDialog* scanDialog() const { return _scanDialog; }

    // Parts, for tests and the benchmark.
    ScreenHeader* header() const { return _header; }
    QPushButton* scanButton() const { return _scanButton; }
    MetricCardRow* counterRow() const { return _counterRow; }
    MetricCard* counter(Counter counter) const;
    QComboBox* flightFilterBox() const { return _flightBox; }
    QComboBox* statusFilterBox() const { return _statusBox; }
    QLabel* itemCountLabel() const { return _itemCount; }
    DataTable* table() const { return _table; }
    RecordTableModel<BrsBag>* model() const { return _model; }
    QScrollArea* page() const;

private:
    QWidget* _buildFilterCard();
    QWidget* _buildTableCard();
    void _refreshTable();
    void _reconcileFromRow(const BrsBag& bag);

    QString _flightFilter;
    QString _statusFilter;
    // The engine's bags as the counters and the table last showed them, and the table's filters.
    std::optional<ListMark> _countedMark;
    ListMark _tableMark;
    std::optional<std::pair<QString, QString>> _shownFilter;

    ScrollingPage* _scroll = nullptr;
    ScreenHeader* _header = nullptr;
    QPushButton* _scanButton = nullptr;
    MetricCardRow* _counterRow = nullptr;
    QComboBox* _flightBox = nullptr;
    QComboBox* _statusBox = nullptr;
    QLabel* _itemCount = nullptr;
    DataTable* _table = nullptr;
    RecordTableModel<BrsBag>* _model = nullptr;
    QPointer<ScanDialog> _scanDialog;
};

} // namespace qel
