#pragma once

// The aeronautical billing screen: the invoices the engine holds, summed into three revenue
// cards and listed in a table, with a dialog that has the engine issue a new invoice, a
// print preview of each invoice as a tax invoice document (printed on a real printer or
// saved as a PDF file) and an e-mail dispatch that writes the PDF and hands the message to
// the user's mail program. Built once; refresh() re-reads the engine.

#include "models/models.h"
#include "services/change_journal.h"
#include "views/engine_view.h"
#include "widgets/table_model.h"

#include <QColor>
#include <QList>
#include <QString>

#include <functional>

class QLabel;
class QPrinter;
class QPushButton;

namespace qel {

class Badge;
class DataTable;
class FormDialog;
class MetricCard;
class MetricCardRow;
class ScreenHeader;
class ScrollingPage;

class BillingView : public EngineView {
    Q_OBJECT

public:
    enum Column {
        InvoiceColumn,
        AirlineColumn,
        AircraftColumn,
        LandingFeeColumn,
        ParkingColumn,
        TotalColumn,
        DueDateColumn,
        StatusColumn,
        ActionsColumn,
        ColumnCount
    };
    static constexpr int kMinimumTableWidth = 950;
    // The revenue cards share one line when their row is wider than this, else one per line.
    static constexpr int kCardBreakpoint = 800;
    static constexpr int kCardGap = 16;
    static inline const QString kPrintActionId = QStringLiteral("print");
    static inline const QString kEmailActionId = QStringLiteral("email");

    // The sums of the revenue cards. collected + pending == total.
    struct Revenue {
        double total = 0;
        double collected = 0; // status exactly "PAID"
        double pending = 0;   // every other status
    };
    static Revenue revenueOf(const QList<BillingInvoice>& invoices);

    // The status badge's colour in the table: "DISPATCHED" and "ISSUED" blue, "OVERDUE" red,
    // any other word ("PAID" included) green.
    static QColor statusColor(const QString& status);

    // What a test cannot drive or must not touch: the platform's modal dialogs, and the
    // folder the e-mail dispatch writes its PDF into.
    struct OutputHooks {
        // The file chosen for "Save PDF", or empty when the user cancelled. Default: a save
        // dialog starting at `suggestedPath`.
        std::function<QString(QWidget* parent, const QString& suggestedPath)> choosePdfFile = {};
        // Lets the user set up `printer`; false when cancelled. Default: the print dialog.
        std::function<bool(QPrinter& printer, QWidget* parent)> choosePrinter = {};
        // Default: defaultInvoiceFolder().
        QString dispatchFolder = {};
    };

    explicit BillingView(QelEngine& engine, QWidget* parent = nullptr);

    void refresh() override;

    // Replaces the hooks; members left empty keep their defaults.
    void setOutputHooks(OutputHooks hooks);
    const OutputHooks& outputHooks() const { return _hooks; }

    // The three dialogs, opened window-modal without blocking; each deletes itself on close.
    FormDialog* _showGenerateInvoiceDialog();
    FormDialog* _showPrintInvoiceDialog(const BillingInvoice& invoice);
    FormDialog* _showEmailDispatchDialog(const BillingInvoice& invoice);

    // The actions behind the dialogs' buttons; each reports its outcome in a snack bar.
    // Prints through the print dialog (a printer, or a PDF file chosen there).
    void printInvoiceDocument(const BillingInvoice& invoice);
    // Writes the PDF to a file the user picks.
    void saveInvoicePdf(const BillingInvoice& invoice);
    // Writes the PDF into the dispatch folder and opens a message to `recipient` (copy to
    // `cc`) in the mail program; the invoice becomes "DISPATCHED" only when that opened.
    // Returns whether it did.
    bool dispatchInvoice(const BillingInvoice& invoice, const QString& recipient, const QString& cc,
                         const QString& subject);

    // The message body of the dispatch e-mail, naming the PDF's path.
    QString dispatchMailBody(const BillingInvoice& invoice, const QString& pdfPath) const;

    // Parts, for tests.
    ScreenHeader* header() const { return _header; }
    QLabel* titleLabel() const;
    QLabel* subtitleLabel() const;
    QPushButton* generateButton() const { return _generateButton; }
    QWidget* cardRow() const;
    MetricCard* totalCard() const;
    MetricCard* collectedCard() const;
    MetricCard* pendingCard() const;
    Badge* countBadge() const { return _countBadge; }
    DataTable* table() const { return _table; }
    RecordTableModel<BillingInvoice>* model() const { return _model; }

private:
    QString t(const QString& key) const;
    QWidget* _buildHeader();
    QWidget* _buildRevenueCards();
    QWidget* _buildInvoiceCard();
    QString _dispatchFolder() const;

    OutputHooks _hooks;

    ScrollingPage* _page = nullptr;
    ScreenHeader* _header = nullptr;
    QPushButton* _generateButton = nullptr;
    MetricCardRow* _cardRow = nullptr;
    Badge* _countBadge = nullptr;
    DataTable* _table = nullptr;
    RecordTableModel<BillingInvoice>* _model = nullptr;
    ListMark _invoicesMark; // the engine's invoices as the table last showed them
};

} // namespace qel
