/*
 * Lists the engine's invoices with their revenue totals and takes a single invoice to a printer, a
 * PDF file or an e-mail draft. The constructor builds the header, cards and table once, and
 * refresh() fills them from the engine. A button in a row opens a dialog whose handlers keep their
 * own copy of the invoice, so a later change to the engine's list does not alter what is sent out.
 * From there printInvoiceDocument(), saveInvoicePdf() or dispatchInvoice() does the work and
 * reports the outcome in a snack bar. The printer and file choosers are hooks that can be
 * replaced.
 */
#include "views/billing/billing_view.h"

#include "localization/app_localizations.h"
#include "services/qel_engine.h"
#include "theme/app_theme.h"
#include "views/billing/invoice_document.h"
#include "views/billing/invoice_mail.h"
#include "views/billing/invoice_output.h"
#include "widgets/badge.h"
#include "widgets/buttons.h"
#include "widgets/card.h"
#include "widgets/data_table.h"
#include "widgets/elided_label.h"
#include "widgets/form_dialog.h"
#include "widgets/formatters.h"
#include "widgets/material_icon.h"
#include "widgets/metric_card.h"
#include "widgets/metric_row.h"
#include "widgets/reading_direction.h"
#include "widgets/screen_header.h"
#include "widgets/scrolling_page.h"
#include "widgets/snack_bar_host.h"
#include "widgets/table_card.h"
#include "widgets/text.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <chrono>
#include <cmath>

namespace qel {

namespace {

const QString kBullet = QStringLiteral("\u2022");
// Messages that name a file stay longer: the path takes a while to read.
constexpr std::chrono::milliseconds kFileMessageDuration{8000};

// Both values go into one arg() call, so a percent sign in an airline's name is not taken for a
// place marker.
QString airlineText(const BillingInvoice& invoice) {
    return QStringLiteral("%1 (%2)").arg(invoice.airlineName, invoice.airlineCode);
}

// Used by the table column and by the summary in the dispatch dialog, so the two read alike.
QString aircraftText(const BillingInvoice& invoice) {
    return QStringLiteral("%1 (%2T)").arg(invoice.aircraftType, formatShortestDecimal(invoice.mtowTonnes));
}

// The number typed in a dialog field (outer white space ignored), or `fallback` when the
// text is not a finite number.
double numberOr(const QString& text, double fallback) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? value : fallback;
}

// Without `namesFile` the message keeps the default duration of SnackBarMessage.
void reportOutcome(const QString& text, bool namesFile = false) {
    SnackBarMessage message{.text = text};
    if (namesFile)
        message.duration = kFileMessageDuration;
    showSnackBar(message);
}

// Failures get the long duration without being asked, as their texts carry a path, a printer name
// or a reason to read.
void reportFailure(const QString& text) {
    showSnackBar(SnackBarMessage{.text = text,
                                 .textColor = Qt::white,
                                 .background = rgba(AppTheme::kError),
                                 .bold = true,
                                 .duration = kFileMessageDuration});
}

// For texts that people read. The functions that write a file are given the path as it came, with
// Qt's own separators.
QString nativePath(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// Returns an empty path when the user backs out, which saveInvoicePdf() takes as a cancellation.
QString choosePdfFileWithDialog(QWidget* parent, const QString& suggestedPath) {
    QFileDialog dialog(parent, QStringLiteral("Save Tax Invoice as PDF"), suggestedPath,
                       QStringLiteral("PDF documents (*.pdf)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Allows a name that does not exist yet, which is the usual case when saving.
    dialog.setFileMode(QFileDialog::AnyFile);
    // A name typed without an extension gets this one: "march" becomes "march.pdf".
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.selectFile(suggestedPath);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

// The dialog writes the user's choices into the caller's `printer`, whether a device or an output
// file; the return value tells only whether the user accepted.
bool choosePrinterWithDialog(QPrinter& printer, QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Print Tax Invoice"));
    // Replaces the dialog's whole option set, so an option that is not listed is off. Printing to
    // a file has to stay listed for the file branch in printInvoiceDocument() to be reached from
    // this dialog.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    return dialog.exec() == QDialog::Accepted;
}

// The headings are fixed texts given with each column, so refresh() has none to translate.
// `openDialog` receives the invoice of the row and the id of the button pressed. The parking
// column adds two fees: 300 for parking and 150 for the aerobridge show as one sum of 450.
QList<ColumnSpec<BillingInvoice>>
invoiceColumns(const std::function<void(const BillingInvoice&, const QString&)>& openDialog) {
    // Built in a variable: GCC 12 crashes on a braced return list that first instantiates
    // ColumnSpec<T> with designated initializers.
    QList<ColumnSpec<BillingInvoice>> columns{
        {.heading = QStringLiteral("INVOICE #"),
         .text = [](const BillingInvoice& i) { return i.invoiceNumber; },
         .bold = true,
         .monospace = true,
         .identifier = true},
        {.heading = QStringLiteral("AIRLINE"), .text = airlineText},
        {.heading = QStringLiteral("AIRCRAFT / MTOW"), .text = aircraftText},
        {.heading = QStringLiteral("LANDING FEE"),
         .text = [](const BillingInvoice& i) { return formatMoney(i.landingFee); }},
        {.heading = QStringLiteral("PARKING & BRIDGE"),
         .text = [](const BillingInvoice& i) { return formatMoney(i.parkingFee + i.aerobridgeFee); }},
        {.heading = QStringLiteral("TOTAL AMOUNT"),
         .text = [](const BillingInvoice& i) { return formatMoney(i.totalAmount); },
         .color = [](const BillingInvoice&) { return rgba(AppTheme::kBlue); },
         .bold = true},
        {.heading = QStringLiteral("DUE DATE"), .text = [](const BillingInvoice& i) { return i.dueDate; }},
        {.heading = QStringLiteral("STATUS"),
         .text = [](const BillingInvoice& i) { return i.status; },
         .color = [](const BillingInvoice& i) { return BillingView::statusColor(i.status); },
         .badge = true},
        {.heading = QStringLiteral("DISPATCH ACTIONS"),
         .actions =
             [](const BillingInvoice&) {
                 // _buildInvoiceCard() tells the buttons apart by these ids, so a further button
                 // needs a branch there as well.
                 return QList<CellAction>{{.id = BillingView::kPrintActionId,
                                           .icon = QStringLiteral("print"),
                                           .toolTip = QStringLiteral("Print / Save PDF Tax Invoice"),
                                           .color = rgba(AppTheme::kLabel),
                                           .style = ActionStyle::Icon},
                                          {.id = BillingView::kEmailActionId,
                                           .icon = QStringLiteral("send"),
                                           .toolTip = QStringLiteral("Dispatch Invoice by Email"),
                                           .color = rgba(AppTheme::kPrimary),
                                           .style = ActionStyle::Icon}};
             },
         .onAction = [openDialog](const BillingInvoice& i,
                                  const ActionEvent& event) { openDialog(i, event.actionId); }},
    };
    return columns;
}

} // namespace

// Each amount goes into the total and into exactly one of the other two sums. With 100 PAID, 50
// ISSUED and 25 OVERDUE the total is 175, collected 100 and pending 75. The status is compared
// exactly, and any word other than PAID counts as pending.
BillingView::Revenue BillingView::revenueOf(const QList<BillingInvoice>& invoices) {
    Revenue revenue;
    for (const BillingInvoice& invoice : invoices) {
        revenue.total += invoice.totalAmount;
        if (invoice.status == QLatin1String("PAID"))
            revenue.collected += invoice.totalAmount;
        else
            revenue.pending += invoice.totalAmount;
    }
    return revenue;
}

// Green is the answer for every word not tested here, PAID included, so a new status shows as
// green until it gets a branch.
QColor BillingView::statusColor(const QString& status) {
    if (status == QLatin1String("DISPATCHED"))
        return rgba(AppTheme::kBlue);
    if (status == QLatin1String("OVERDUE"))
        return rgba(AppTheme::kRed);
    if (status == QLatin1String("ISSUED"))
        return rgba(AppTheme::kBlue);
    return rgba(AppTheme::kGreen);
}

// The order matters: the page must exist before the sections, since the invoice card is also given
// the page, and the three builders must run before refresh(), which writes to the widgets they
// store.
BillingView::BillingView(QelEngine& engine, QWidget* parent) : EngineView(engine, parent) {
    setObjectName(QStringLiteral("billingView"));
    // The real dialogs are the starting choice, so the choosers can be called without
    // setOutputHooks() ever having been used.
    _hooks.choosePdfFile = choosePdfFileWithDialog;
    _hooks.choosePrinter = choosePrinterWithDialog;

    _page = ScrollingPage::fill(this);
    _page->setObjectName(QStringLiteral("billingScroll"));
    _page->addSection(_buildHeader());
    _page->addSection(_buildRevenueCards());
    _page->addSection(_buildInvoiceCard());

    refresh();
}

// Looks up the engine's current language on every call, so a refresh after a language change picks
// up the new texts.
QString BillingView::t(const QString& key) const {
    return AppLocalizations::t(key, engine().languageCode);
}

// Replaces only what is filled in: an empty function or folder leaves the present one in place. A
// caller can therefore swap the PDF chooser alone, and no chooser can be reset to nothing, which
// is why they are called without a test.
void BillingView::setOutputHooks(OutputHooks hooks) {
    if (hooks.choosePdfFile)
        _hooks.choosePdfFile = std::move(hooks.choosePdfFile);
    if (hooks.choosePrinter)
        _hooks.choosePrinter = std::move(hooks.choosePrinter);
    if (!hooks.dispatchFolder.isEmpty())
        _hooks.dispatchFolder = std::move(hooks.dispatchFolder);
}

QLabel* BillingView::titleLabel() const {
    return _header->titleLabel();
}

QLabel* BillingView::subtitleLabel() const {
    return _header->subtitleLabel();
}

QWidget* BillingView::cardRow() const {
    return _cardRow;
}

// The index is the card's position in the list given to addCards(): 0 total, 1 collected, 2
// pending. Reordering that list without changing these three methods would put the sums under the
// wrong titles.
MetricCard* BillingView::totalCard() const {
    return _cardRow->card(0);
}

MetricCard* BillingView::collectedCard() const {
    return _cardRow->card(1);
}

MetricCard* BillingView::pendingCard() const {
    return _cardRow->card(2);
}

// Decided at each dispatch and not stored, so a folder set later through setOutputHooks() takes
// effect at once.
QString BillingView::_dispatchFolder() const {
    return _hooks.dispatchFolder.isEmpty() ? defaultInvoiceFolder() : _hooks.dispatchFolder;
}

// ---- Building ----------------------------------------------------------------------------

QWidget* BillingView::_buildHeader() {
    _header = new ScreenHeader;
    _header->setObjectName(QStringLiteral("billingHeader"));
    // The button has no text yet; refresh() sets it together with the title, in the engine's
    // language.
    _generateButton = makeButton({}, ButtonVariant::Filled, ButtonTone::Primary, QStringLiteral("receipt"));
    _generateButton->setObjectName(QStringLiteral("generateInvoiceButton"));
    connect(_generateButton, &QPushButton::clicked, this, [this] { _showGenerateInvoiceDialog(); });
    _header->addAction(_generateButton);
    return _header;
}

QWidget* BillingView::_buildRevenueCards() {
    _cardRow = new MetricCardRow(kCardBreakpoint, 3, 1, nullptr, kCardGap);
    _cardRow->setObjectName(QStringLiteral("revenueCards"));
    // The values are left out here and come from refresh(). The order is fixed by totalCard(),
    // collectedCard() and pendingCard().
    _cardRow->addCards(
        MetricCard::Layout::Headline,
        {
            {"totalRevenueCard", "Total Invoiced Revenue", "account_balance_wallet", AppTheme::kBlue},
            {"collectedRevenueCard", "Collected Revenue", "check_circle", AppTheme::kGreen},
            {"pendingRevenueCard", "Pending / Outstanding", "pending_actions", AppTheme::kAmber},
        });
    return _cardRow;
}

QWidget* BillingView::_buildInvoiceCard() {
    auto* card = new TableCard(QStringLiteral("Aeronautical Flight Invoices & Tariffs"));
    card->setObjectName(QStringLiteral("invoiceCard"));
    card->titleLabel()->setObjectName(QStringLiteral("invoiceHeading"));
    // Starts blank and gets the number of invoices in refresh().
    _countBadge = new Badge({}, rgba(AppTheme::kSlate), BadgeStyle::Tinted);
    _countBadge->setObjectName(QStringLiteral("invoiceCountBadge"));
    card->addHeadingWidget(_countBadge);

    _table = card->table();
    _table->setObjectName(QStringLiteral("invoiceTable"));
    _model = new RecordTableModel<BillingInvoice>(
        invoiceColumns([this](const BillingInvoice& invoice, const QString& actionId) {
            // An id that is neither of the two is ignored. Both dialogs copy the invoice into
            // their handlers, so the reference has to last only for this call.
            if (actionId == kPrintActionId)
                _showPrintInvoiceDialog(invoice);
            else if (actionId == kEmailActionId)
                _showEmailDispatchDialog(invoice);
        }),
        this);
    _table->setModel(_model);
    _table->setMinimumContentWidth(kMinimumTableWidth);
    card->growWithin(_page);
    return card;
}

// ---- Refresh -----------------------------------------------------------------------------

void BillingView::refresh() {
    const QelEngine& e = engine();
    // Set on every refresh, so a change of language or airport needs no path of its own.
    _header->setTitle(t(QStringLiteral("nav_billing")));
    _header->setSubtitle(
        QStringLiteral("Aeronautical & Commercial Revenue %1 %2").arg(kBullet, e.airport.name));
    _generateButton->setText(t(QStringLiteral("generate_invoice")));

    // The sums are worked out anew over the whole list, unlike the table rows below, which follow
    // the change journal.
    const Revenue revenue = revenueOf(e.invoices);
    totalCard()->setValue(formatMoney(revenue.total));
    collectedCard()->setValue(formatMoney(revenue.collected));
    pendingCard()->setValue(formatMoney(revenue.pending));
    _countBadge->setText(QStringLiteral("%1 Invoices").arg(e.invoices.size()));
    // Every cell depends on its invoice alone: only the invoices that changed are looked at.
    _model->syncRecords(
        e.invoices, [](const BillingInvoice&) { return true; },
        e.changes().invoices.since(_invoicesMark, e.invoices));
    // Moved on only after since() has been asked with the old mark; the other way round, the
    // changes made in between would not reach the table.
    _invoicesMark = e.changes().invoices.mark(e.invoices);
}

// ---- Generate ------------------------------------------------------------------------------

FormDialog* BillingView::_showGenerateInvoiceDialog() {
    // Deletes itself on closing, so the pointer returned at the end is good only while the dialog
    // is open. Each opening makes a new dialog with the same starting values.
    auto* dialog = new FormDialog(QStringLiteral("Calculate & Generate Aeronautical Invoice"), this, 480);
    dialog->setObjectName(QStringLiteral("generateInvoiceDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setLayoutDirection(layoutDirection());
    dialog->addRow({{.key = QStringLiteral("airlineCode"),
                     .label = QStringLiteral("Airline Code (IATA)"),
                     .initial = QStringLiteral("EK")},
                    {.key = QStringLiteral("airlineName"),
                     .label = QStringLiteral("Airline Name"),
                     .initial = QStringLiteral("Emirates")}});
    dialog->addRow({{.key = QStringLiteral("aircraftType"),
                     .label = QStringLiteral("Aircraft Model"),
                     .initial = QStringLiteral("A380-800")},
                    {.key = QStringLiteral("mtowTonnes"),
                     .label = QStringLiteral("MTOW (Tonnes)"),
                     .initial = QStringLiteral("575.0"),
                     .kind = FieldKind::Number}});
    dialog->addField({.key = QStringLiteral("parkingHours"),
                      .label = QStringLiteral("Stand Parking Duration (Hours)"),
                      .initial = QStringLiteral("3.5"),
                      .kind = FieldKind::Number});
    dialog->setActions(QStringLiteral("Issue Invoice"));
    // The fields are read when the form is submitted, not when the dialog is built. The captured
    // dialog is still there at that point, since the signal is its own.
    connect(dialog, &FormDialog::submitted, this, [this, dialog] {
        // Unreadable numbers fall back to 150 tonnes and 2 hours; nothing else is checked.
        const double mtowTonnes = numberOr(dialog->value(QStringLiteral("mtowTonnes")), 150);
        const double parkingHours = numberOr(dialog->value(QStringLiteral("parkingHours")), 2);
        // The texts are tidied here: " ek " reaches the engine as "EK". Just the inputs are passed
        // on; working out the fees is left to the engine.
        engine().generateInvoice(dialog->value(QStringLiteral("aircraftType")).trimmed(),
                                 dialog->value(QStringLiteral("airlineCode")).trimmed().toUpper(),
                                 dialog->value(QStringLiteral("airlineName")).trimmed(), mtowTonnes,
                                 parkingHours);
    });
    dialog->open();
    return dialog;
}

// ---- Print preview, printing and PDF -------------------------------------------------------

FormDialog* BillingView::_showPrintInvoiceDialog(const BillingInvoice& invoice) {
    // The window takes the width of the document. Preview, printer and PDF all start from an
    // InvoiceDocument made of the same invoice, so what is previewed is what is put out.
    auto* dialog = new FormDialog(QStringLiteral("Aeronautical Tax Invoice (Print Preview)"), this,
                                  static_cast<int>(InvoiceDocument::kWidth), QStringLiteral("print"));
    dialog->setObjectName(QStringLiteral("printPreviewDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setLayoutDirection(layoutDirection());
    dialog->setCloseButtonVisible(true);
    dialog->addWidget(new InvoiceDocumentView(InvoiceDocument(invoice, engine().airport)));
    dialog->setActions(QStringLiteral("Print Document / Save PDF"), QStringLiteral("Close"),
                       ButtonTone::Primary, QStringLiteral("print"));
    QPushButton* save = dialog->addAction(QStringLiteral("Save PDF"), ButtonVariant::Outlined,
                                          ButtonTone::Primary, QStringLiteral("picture_as_pdf"));
    save->setObjectName(QStringLiteral("savePdfButton"));
    // Both outputs close the preview first, then ask for a printer or a file.
    connect(dialog, &QDialog::accepted, this, [this, invoice] { printInvoiceDocument(invoice); });
    // The handler holds a copy of the invoice, because the reference passed in may no longer be
    // valid when the button is clicked. close() rejects the dialog and does not accept it, so the
    // printing handler above does not run as well.
    connect(save, &QPushButton::clicked, this, [this, dialog, invoice] {
        // This only schedules the deletion of the dialog. It waits until control is back in the
        // event loop that delivered the click, so the captured invoice lasts through the file
        // chooser that follows.
        dialog->close();
        saveInvoicePdf(invoice);
    });
    dialog->open();
    return dialog;
}

// Prepares a printer, lets the user choose, prints, and ends in one message for cancelled, failed
// or done. If the view is deleted while the user is choosing, it ends without a message.
void BillingView::printInvoiceDocument(const BillingInvoice& invoice) {
    const QString number = invoice.invoiceNumber;
    QPrinter printer(QPrinter::HighResolution);
    // Set before the chooser opens, so the user starts from the invoice's page layout.
    printer.setPageLayout(invoicePageLayout());
    printer.setDocName(QStringLiteral("Tax Invoice ") + number);
    // The chooser can run an event loop of its own, in which this view may be deleted. The
    // QPointer turns null in that case.
    const QPointer<BillingView> self(this);
    const bool chosen = _hooks.choosePrinter(printer, this);
    // Must come before any use of a member: the engine is reached through this view further down.
    if (!self)
        return;
    if (!chosen) {
        reportOutcome(QStringLiteral("Printing of Tax Invoice %1 cancelled.").arg(number));
        return;
    }
    // A print-to-file choice leaves a file name in the printer, and for a real device the name is
    // empty. The messages below name a path or a printer accordingly.
    const bool toFile = !printer.outputFileName().isEmpty();
    // The document is put together after the choice, from the copied invoice and the airport's
    // details as they are now.
    if (!printInvoice(InvoiceDocument(invoice, engine().airport), printer)) {
        reportFailure(toFile ? QStringLiteral("Tax Invoice %1 could not be saved to %2.")
                                   .arg(number, nativePath(printer.outputFileName()))
                             : QStringLiteral("Tax Invoice %1 could not be printed on %2.")
                                   .arg(number, printer.printerName()));
        return;
    }
    if (toFile) {
        reportOutcome(
            QStringLiteral("Tax Invoice %1 saved to %2.").arg(number, nativePath(printer.outputFileName())),
            true);
    } else {
        // Says "sent" because the job has been handed over; nothing here follows it any further.
        // No file is named, so the message keeps the default duration.
        reportOutcome(
            QStringLiteral("Tax Invoice %1 sent to printer %2.").arg(number, printer.printerName()));
    }
}

// Follows the same steps as printInvoiceDocument(), with a file path in place of a printer.
void BillingView::saveInvoicePdf(const BillingInvoice& invoice) {
    const QString number = invoice.invoiceNumber;
    // Only a suggestion, in the user's documents folder; the path that counts is the one the
    // chooser returns.
    const QString suggested = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                                  .filePath(invoicePdfFileName(number));
    const QPointer<BillingView> self(this);
    const QString path = _hooks.choosePdfFile(this, suggested);
    // The same guard as for printing: the view may be gone by the time the chooser returns.
    if (!self)
        return;
    // An empty path is the chooser's sign that the user backed out, so it is reported as a
    // cancellation and not as a failure.
    if (path.isEmpty()) {
        reportOutcome(QStringLiteral("Saving of Tax Invoice %1 cancelled.").arg(number));
        return;
    }
    const PdfResult written = writeInvoicePdf(InvoiceDocument(invoice, engine().airport), path);
    // The writer's own reason goes into the message after the path, so the user can tell what went
    // wrong with which file.
    if (!written.ok()) {
        reportFailure(QStringLiteral("Tax Invoice %1 could not be saved to %2: %3.")
                          .arg(number, nativePath(path), written.error));
        return;
    }
    reportOutcome(QStringLiteral("Tax Invoice %1 saved to %2.").arg(number, nativePath(path)), true);
}

// ---- E-mail dispatch -----------------------------------------------------------------------

FormDialog* BillingView::_showEmailDispatchDialog(const BillingInvoice& invoice) {
    // A reference into the engine, used only while the dialog is being built. The handlers do not
    // capture it; they keep the invoice by copy.
    const AirportProfile& airport = engine().airport;
    auto* dialog = new FormDialog(QStringLiteral("Dispatch Aeronautical Invoice via Email"), this, 500,
                                  QStringLiteral("email"));
    dialog->setObjectName(QStringLiteral("emailDispatchDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setLayoutDirection(layoutDirection());
    dialog->addText(
        QStringLiteral("Send electronic aeronautical invoice directly to %1 finance department with "
                       "certified PDF summary.")
            .arg(invoice.airlineName));
    // The three fields start with suggestions. What they hold on submission is what gets used, so
    // an operator's correction counts.
    dialog->addField({.key = QStringLiteral("recipient"),
                      .label = QStringLiteral("Recipient Email (Airline Disbursements)"),
                      .initial = airlineDisbursementAddress(invoice.airlineCode)});
    dialog->addField({.key = QStringLiteral("cc"),
                      .label = QStringLiteral("CC (Airport Financial Archive)"),
                      .initial = airportFinanceArchiveAddress(airport.iataCode)});
    dialog->addField({.key = QStringLiteral("subject"),
                      .label = QStringLiteral("Email Subject Line"),
                      .initial = QStringLiteral("[OFFICIAL INVOICE] %1 (%2) - Flight Tariff Invoice %3")
                                     .arg(airport.name, airport.iataCode, invoice.invoiceNumber)});

    // Summary of what is sent.
    auto* summary = new QFrame;
    summary->setObjectName(QStringLiteral("dispatchSummary"));
    // The style names the frame by its object name, so the border and fill stay off the labels
    // inside. Renaming the object means changing the selector too.
    summary->setStyleSheet(
        QStringLiteral("#dispatchSummary { background: %1; border: 1px solid %2; border-radius: 10px; }")
            .arg(rgba(AppTheme::kFieldFill).name(), rgba(AppTheme::kCardBorder).name()));
    auto* lines = new QVBoxLayout(summary);
    lines->setContentsMargins(14, 12, 14, 12);
    lines->setSpacing(6);
    auto* firstLine = new QHBoxLayout;
    firstLine->setSpacing(12);
    // With the stretch below, the number takes the width the amount leaves, and a long one is
    // shortened instead of widening the dialog.
    auto* number = new ElidedLabel(QStringLiteral("INVOICE: ") + invoice.invoiceNumber, summary);
    number->setObjectName(QStringLiteral("summaryInvoice"));
    number->setFont(AppTheme::monospaceFont(13));
    firstLine->addWidget(number, 1);
    // Two decimals, no grouping: the figure as the receiving accounts system reads it.
    auto* amount = makePlainLabel(QStringLiteral("AMOUNT: $") + QString::number(invoice.totalAmount, 'f', 2),
                                  13, true, AppTheme::kText, summary);
    amount->setObjectName(QStringLiteral("summaryAmount"));
    firstLine->addWidget(amount);
    lines->addLayout(firstLine);
    auto* aircraft = new ElidedLabel(
        QStringLiteral("Aircraft: %1 %2 Due: %3").arg(aircraftText(invoice), kBullet, invoice.dueDate),
        summary);
    aircraft->setObjectName(QStringLiteral("summaryAircraft"));
    lines->addWidget(aircraft);
    auto* attachmentLine = new QHBoxLayout;
    attachmentLine->setSpacing(6);
    attachmentLine->addWidget(
        new IconLabel(QStringLiteral("picture_as_pdf"), 18, rgba(AppTheme::kRed), summary));
    // The file that is really written and named in the message.
    auto* attachment = new ElidedLabel(
        QStringLiteral("Attached: %1 (ICAO Compliant)").arg(invoicePdfFileName(invoice.invoiceNumber)),
        summary);
    attachment->setObjectName(QStringLiteral("summaryAttachment"));
    attachmentLine->addWidget(attachment, 1);
    lines->addLayout(attachmentLine);
    dialog->addWidget(summary);

    // Empty and hidden until the submit check has something to say. It wraps, as the length of the
    // explanation varies.
    auto* problem = makePlainLabel({}, 13, true, AppTheme::kError, nullptr);
    problem->setObjectName(QStringLiteral("dispatchProblem"));
    problem->setWordWrap(true);
    problem->hide();
    dialog->addWidget(problem);

    // Long addresses and subjects show their beginning.
    for (const char* key : {"recipient", "cc", "subject"})
        dialog->lineEdit(QLatin1String(key))->setCursorPosition(0);

    dialog->setActions(QStringLiteral("Dispatch Email"), QStringLiteral("Cancel"), ButtonTone::Success,
                       QStringLiteral("send"));
    // Recipient, copy and subject become mail headers: a line break in them could add
    // headers of its own, so such a text is refused and the dialog stays open.
    dialog->setSubmitCheck([problem](const FormDialog& d) {
        // Pairs each field's key with the name the operator sees in the explanation.
        const std::pair<const char*, const char*> fields[] = {
            {"recipient", "Recipient Email"}, {"cc", "CC"}, {"subject", "Email Subject Line"}};
        // Stops at the first field that is refused, so one problem is shown at a time, in the
        // order of the fields.
        for (const auto& [key, name] : fields) {
            // The result is empty when the text is acceptable; otherwise it holds the explanation
            // to show.
            if (const auto why = mailHeaderProblem(QLatin1String(name), d.value(QLatin1String(key)))) {
                problem->setText(*why);
                problem->show();
                return false;
            }
        }
        // Removes the explanation left by an earlier attempt that was refused.
        problem->hide();
        return true;
    });
    // The result of dispatchInvoice() is not used here, since the method reports success and
    // failure itself.
    connect(dialog, &FormDialog::submitted, this, [this, dialog, invoice] {
        dispatchInvoice(invoice, dialog->value(QStringLiteral("recipient")),
                        dialog->value(QStringLiteral("cc")), dialog->value(QStringLiteral("subject")));
    });
    dialog->open();
    return dialog;
}

// Builds plain text with one entry per line; the empty entries become blank lines between
// paragraphs. A mailto link has no standard way to carry an attachment, so the body gives the path
// of the PDF for the sender to attach.
QString BillingView::dispatchMailBody(const BillingInvoice& invoice, const QString& pdfPath) const {
    const AirportProfile& airport = engine().airport;
    const QStringList lines{
        QStringLiteral("Dear %1 finance department,").arg(invoice.airlineName),
        QString(),
        QStringLiteral("Please find the aeronautical tax invoice %1 issued by %2 (%3).")
            .arg(invoice.invoiceNumber, airport.name, airport.iataCode),
        QString(),
        QStringLiteral("Aircraft: %1 (%2T MTOW)")
            .arg(invoice.aircraftType, formatShortestDecimal(invoice.mtowTonnes)),
        QStringLiteral("Total due: %1").arg(formatMoney(invoice.totalAmount)),
        QStringLiteral("Due date: %1").arg(invoice.dueDate),
        QString(),
        QStringLiteral("Invoice PDF (attach before sending): %1").arg(nativePath(pdfPath)),
        QString(),
        QStringLiteral("%1 Revenue Authority").arg(airport.name),
    };
    return lines.join(QLatin1Char('\n'));
}

// Works in a fixed order: write the PDF, open the mail program, mark the invoice. A failure in
// either of the first two returns false before the engine is touched, so the invoice keeps its
// status and can be dispatched again.
bool BillingView::dispatchInvoice(const BillingInvoice& invoice, const QString& recipient, const QString& cc,
                                  const QString& subject) {
    const QString number = invoice.invoiceNumber;
    // Worked out before the message, because the mail body names this path.
    const QString path = QDir(_dispatchFolder()).filePath(invoicePdfFileName(number));
    const PdfResult written = writeInvoicePdf(InvoiceDocument(invoice, engine().airport), path);
    if (!written.ok()) {
        reportFailure(
            QStringLiteral("Invoice %1 was not dispatched: its PDF could not be written to %2 (%3).")
                .arg(number, nativePath(path), written.error));
        return false;
    }
    // The addresses lose their outer white space; the subject goes out as typed.
    const MailMessage message{recipient.trimmed(), cc.trimmed(), subject, dispatchMailBody(invoice, path)};
    // A true result means that the system accepted the link, not that a mail was sent. For that
    // reason the closing message says the invoice was handed to the mail program.
    if (!QDesktopServices::openUrl(mailtoUrl(message))) {
        // The PDF is already on disk at this point, so the message gives its path and the operator
        // can still send it by hand.
        reportFailure(
            QStringLiteral("No mail program could be opened, so invoice %1 was not dispatched and stays "
                           "%2. Its PDF is saved at %3.")
                .arg(number, invoice.status, nativePath(path)));
        return false;
    }
    // Goes through the engine by number: `invoice` is the dialog's copy, and a change to it would
    // not reach the engine's list.
    engine().markInvoiceDispatched(number);
    reportOutcome(QStringLiteral("Invoice %1 handed to your mail program for %2. Attach the PDF saved at %3.")
                      .arg(number, recipient, nativePath(path)),
                  true);
    return true;
}

} // namespace qel
