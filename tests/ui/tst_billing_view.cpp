// The billing screen: revenue cards and table from the engine's invoices, the card width
// rule, the generate dialog with its fallbacks, the tax invoice document, the PDF written
// to a file or through the printer path (checked with poppler's tools), and the e-mail
// dispatch handed to the mail program through a caught mailto: address.

#include "support/memory_stores.h"

#include "theme/app_theme.h"
#include "views/billing/billing_view.h"
#include "views/billing/invoice_document.h"
#include "views/billing/invoice_mail.h"
#include "views/billing/invoice_output.h"
#include "widgets/badge.h"
#include "widgets/data_table.h"
#include "widgets/elided_label.h"
#include "widgets/form_dialog.h"
#include "widgets/metric_card.h"
#include "widgets/snack_bar_host.h"
#include "widgets/table_delegate.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

using namespace qel;

namespace {

// The test engine's clock returns this instant on each call, so nothing the engine takes from that
// clock can differ between runs.
const QDateTime kNow(QDate(2026, 3, 14), QTime(9, 41, 27), Qt::UTC);

// Catches the addresses QDesktopServices hands to the "mailto" handler.
class MailCatcher : public QObject {
    Q_OBJECT

public:
    // Kept in order of arrival, so a test can check that exactly one address was handed over, or
    // none.
    QList<QUrl> urls;

public slots:
    // Called by name: MailProgram registers the string "open", so this must stay a slot taking one
    // QUrl. A rename here without changing that string still compiles, but no address is caught
    // any more.
    void open(const QUrl& url) { urls.append(url); }
};

// Registers a MailCatcher as the mail program for its lifetime.
struct MailProgram {
    // The registration refers to this member. The destructor body runs before members are
    // destroyed, so the handler is withdrawn while the catcher still exists.
    MailCatcher catcher;
    // The handler is registered for the scheme in the whole process, not per screen. An object of
    // this type must therefore exist before the dispatch is triggered and stay alive until the
    // addresses have been checked.
    MailProgram() { QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &catcher, "open"); }
    ~MailProgram() { QDesktopServices::unsetUrlHandler(QStringLiteral("mailto")); }
    // Registration belongs to the scheme, not to an object: when a copy was destroyed, it would
    // take the handler away from the one still in use.
    MailProgram(const MailProgram&) = delete;
    MailProgram& operator=(const MailProgram&) = delete;
    const QList<QUrl>& urls() const { return catcher.urls; }
};

// A poppler tool's output for `pdf`. poppler-utils comes with scripts/install-deps, so a
// missing tool fails the test rather than skipping it.
QString popplerOutput(const QString& tool, const QStringList& arguments) {
    // Looks through the PATH and gives an empty string when the tool is absent. The empty output
    // returned then makes the callers' text and page checks fail.
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty()) {
        qWarning("%s not found: scripts/install-deps installs poppler-utils", qPrintable(tool));
        return {};
    }
    QProcess process;
    process.start(program, arguments);
    // waitForFinished gives false both when the tool did not start and when it is still running
    // after 30 seconds. A non-zero exit code is treated the same way, so partial output is never
    // returned.
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        qWarning("%s failed: %s", qPrintable(tool), process.readAllStandardError().constData());
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The "-" makes pdftotext write to standard output, which popplerOutput reads, instead of creating
// a text file next to the PDF.
QString pdfText(const QString& pdf) {
    return popplerOutput(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
}

int pdfPages(const QString& pdf) {
    const QString info = popplerOutput(QStringLiteral("pdfinfo"), {pdf});
    // MultilineOption lets ^ match at the start of each line, because "Pages:" is not the first
    // line pdfinfo prints. A line "Pages:          1" captures "1".
    static const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)"),
                                          QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = pages.match(info);
    // -1 stands for "no page count found", also when the tool failed. It can't equal an expected
    // count, so the comparison fails instead of passing by accident.
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// A missing or unreadable file gives an empty array and a short file gives fewer bytes, so
// comparing the result with "%PDF-" also proves that the file exists.
QByteArray fileStart(const QString& path, int bytes) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(bytes) : QByteArray();
}

// Where the PDF's pages and text are read. On Windows they are not (poppler's tools are Linux
// programs): the test checks that the file is a PDF, and ends there.
#if defined(_WIN32)
#define READ_PDF_OR_END_TEST(pdf)                                                                          \
    do {                                                                                                   \
        QCOMPARE(fileStart(pdf, 5), QByteArray("%PDF-"));                                                  \
        QSKIP("the PDF's pages and text are read with poppler's tools, on Linux");                         \
    } while (false)
#else
// This has to be a macro: the Windows form leaves the test through the return inside QCOMPARE and
// QSKIP, and in a helper function that would only leave the helper. Whatever a test checks after
// this line is therefore not checked on Windows. The do/while form lets both variants be used as
// one statement with a semicolon.
#define READ_PDF_OR_END_TEST(pdf)                                                                          \
    do {                                                                                                   \
    } while (false)
#endif

// The engine with the demonstration invoices, the screen on it (refreshed on every
// notification, as the shell does), a snack bar host, and output hooks that write into a
// temporary folder instead of asking through modal dialogs.
struct Screen {
    // Members are initialised in the order they are declared: the engine before the reference to
    // it, and the window before the snack bar and the view that take its address. Destruction runs
    // the other way, so the engine outlives the window and its view.
    test::TestEngine test = test::makeTestEngine([] { return kNow; });
    QelEngine& engine = *test.engine;
    QWidget window;
    SnackBarHost snackBar{&window};
    // Created with the window as its parent and not deleted here.
    BillingView* view;
    // Removed with its contents when the Screen is destroyed, so files of one test are not seen by
    // the next.
    QTemporaryDir folder;
    QString chosenPdf; // what the save dialog "returns"; empty = cancelled
    // Counts how often the save hook ran, which lets a test prove that no file name was asked for.
    int saveDialogs = 0;
    // Answers as if the user cancelled, until a test assigns another function. The printer hook
    // looks this member up when it is called, so assigning it after the Screen is built still
    // works.
    std::function<bool(QPrinter&)> printDialog = [](QPrinter&) { return false; };

    Screen() : view(new BillingView(engine, &window)) {
        window.resize(1280, 1400);
        // The view sits in no layout, so it gets its size by hand here, and a test that needs
        // another width resizes the view itself.
        view->resize(window.size());
        // Runs only when the engine notifies. Tests that write to engine.invoices directly bypass
        // this and have to call refresh() themselves.
        engine.addListener(view, [this] { view->refresh(); });
        // The hooks capture this and read chosenPdf and printDialog at the time of the call, so a
        // Screen must stay where it was built. The outbox folder is only named here, not created,
        // and a later test relies on its absence to prove that nothing was written.
        view->setOutputHooks(
            {.choosePdfFile =
                 [this](QWidget*, const QString&) {
                     ++saveDialogs;
                     return chosenPdf;
                 },
             .choosePrinter = [this](QPrinter& printer, QWidget*) { return printDialog(printer); },
             .dispatchFolder = folder.filePath(QStringLiteral("outbox"))});
    }

    // Needed by tests that depend on real layout or on row positions. The result must be checked,
    // since the window may fail to appear within the time limit.
    bool show() {
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }

    // Reads the text through the standard model interface, as a view would. An invalid row or
    // column gives an empty string.
    QString cell(int row, int column) const {
        return view->model()->index(row, column).data(Qt::DisplayRole).toString();
    }
    // The latest snack bar message (the window is not always shown, so neither is the bar).
    QString snack() const { return snackBar.currentMessage().text; }

    // Clicks one of the row's action icons and returns the dialog it opened.
    FormDialog* clickAction(int row, const QString& actionId, const QString& dialogName) {
        // The table is scrolled first and the icon's rectangle taken afterwards, because scrolling
        // moves the cell within the viewport. An empty rectangle gives a null result without a
        // click. The dialog is looked up right after the click, so this only works with dialogs
        // that open without blocking; if none opened, the result is null too.
        DataTable* table = view->table();
        const QModelIndex index = view->model()->index(row, BillingView::ActionsColumn);
        table->scrollTo(index);
        const QRect button = TableDelegate::actionRect(table, index, actionId);
        if (button.isEmpty())
            return nullptr;
        // An item view receives its mouse events on the viewport, so the click is sent there and
        // not to the table itself.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, button.center());
        return view->findChild<FormDialog*>(dialogName);
    }
};

// The number is built from the status, so "PAID" gives "INV-T-PAID", and two invoices with the
// same status share a number. Fields not set here keep their defaults.
BillingInvoice invoiceWithStatus(const QString& status, double total = 100) {
    BillingInvoice invoice;
    invoice.invoiceNumber = QStringLiteral("INV-T-") + status;
    invoice.status = status;
    invoice.totalAmount = total;
    return invoice;
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data fills the
// rows for the test of the same name, which then runs once per row. Tests that need a screen build
// their own, so they don't depend on what an earlier one changed.
class TestBillingView : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void emptyListShowsZerosAndHeadings();
    void rowsAndCardsFromTheInvoices();
    void revenueSplitsPaidFromEverythingElse();
    void cardWidthRule_data();
    void cardWidthRule();
    void statusColours_data();
    void statusColours();
    void narrowPageFitsInEveryLanguage_data();
    void narrowPageFitsInEveryLanguage();

    void issueWithStartingTexts();
    void issueReadsTheFields_data();
    void issueReadsTheFields();
    void cancelIssuesNothing();

    void previewLaysOutTheInvoice();
    void longTextsWrapInsideTheDocument();
    void savePdfWritesTheDocument();
    void savePdfCancelledOrFailingSaysSo();
    void printGoesThroughThePrinter();
    void printCancelledSaysSo();

    void emailDialogStartingTexts();
    void dispatchHandsTheMessageToTheMailProgram();
    void dispatchWithoutMailProgramChangesNothing();
    void headerFieldsWithLineBreaksAreRefused_data();
    void headerFieldsWithLineBreaksAreRefused();
    void mailtoEncodesEveryPart();
    void pdfFileNameStaysInItsFolder_data();
    void pdfFileNameStaysInItsFolder();
};

// Qt Test calls this once before the first test, so the theme is in place before any widget is
// created. Test mode moves the standard paths to separate locations, which keeps the user's own
// settings and data out of reach.
void TestBillingView::initTestCase() {
    AppTheme::install(*qApp);
    QStandardPaths::setTestModeEnabled(true);
}

// ---- Cards and table -----------------------------------------------------------------------

void TestBillingView::emptyListShowsZerosAndHeadings() {
    Screen s;
    // Clearing the list directly sends no notification, hence the explicit refresh that follows.
    s.engine.invoices.clear();
    s.view->refresh();
    QCOMPARE(s.view->totalCard()->value(), QStringLiteral("$0.00"));
    QCOMPARE(s.view->collectedCard()->value(), QStringLiteral("$0.00"));
    QCOMPARE(s.view->pendingCard()->value(), QStringLiteral("$0.00"));
    QCOMPARE(s.view->countBadge()->text(), QStringLiteral("0 Invoices"));
    QCOMPARE(s.view->model()->rowCount(), 0);
    QStringList headings;
    for (int c = 0; c < s.view->model()->columnCount(); ++c)
        headings << s.view->model()->headerData(c, Qt::Horizontal).toString();
    // Comparing the whole list also fixes the number and the order of the columns.
    QCOMPARE(headings,
             (QStringList{"INVOICE #", "AIRLINE", "AIRCRAFT / MTOW", "LANDING FEE", "PARKING & BRIDGE",
                          "TOTAL AMOUNT", "DUE DATE", "STATUS", "DISPATCH ACTIONS"}));
    // isHidden() reports only an explicit hide. isVisible() would be false here in any case,
    // because the window is never shown in this test.
    QVERIFY(!s.view->table()->isHidden());
    QVERIFY(!s.view->table()->horizontalHeader()->isHidden());
}

void TestBillingView::rowsAndCardsFromTheInvoices() {
    Screen s;
    QCOMPARE(s.view->titleLabel()->text(), QStringLiteral("Commercial & Billing"));
    QCOMPARE(s.view->subtitleLabel()->text(),
             QStringLiteral("Aeronautical & Commercial Revenue \u2022 Dubai International Airport"));
    QCOMPARE(s.view->generateButton()->text(), QStringLiteral("Generate Aeronautical Invoice"));
    QCOMPARE(s.view->countBadge()->text(), QStringLiteral("3 Invoices"));

    QCOMPARE(s.view->model()->rowCount(), 3);
    // Eight texts for nine columns: the last column holds the action icons and is checked
    // separately below. The landing fee follows from the weight, 575.0 x 8.50 = 4,887.50.
    const QStringList first{"INV-DXB-2026-1049", "Emirates (EK)", "A380-800 (575.0T)", "$4,887.50",
                            "$1,125.00",         "$14,597.50",    "2026-11-17",        "ISSUED"};
    for (int c = 0; c < first.size(); ++c)
        QCOMPARE(s.cell(0, c), first.at(c));
    QCOMPARE(s.cell(1, BillingView::AircraftColumn), QStringLiteral("B787-9 (254.0T)"));
    QCOMPARE(s.cell(1, BillingView::TotalColumn), QStringLiteral("$7,069.00"));

    // cell() gives the content with its styling, which the display text read by Screen::cell
    // doesn't carry.
    const CellContent number = s.view->model()->cell(0, BillingView::InvoiceColumn);
    QVERIFY(number.bold && number.monospace);
    const CellContent total = s.view->model()->cell(0, BillingView::TotalColumn);
    QVERIFY(total.bold);
    QCOMPARE(total.color, QColor::fromRgba(AppTheme::kBlue));
    const QList<CellAction> actions = s.view->model()->cell(0, BillingView::ActionsColumn).actions;
    QCOMPARE(actions.size(), 2);
    QCOMPARE(actions[0].toolTip, QStringLiteral("Print / Save PDF Tax Invoice"));
    QCOMPARE(actions[1].toolTip, QStringLiteral("Dispatch Invoice by Email"));

    // The second row is the paid one, so its 7,069.00 is the collected amount. The other two make
    // up the pending 22,179.50, and 7,069.00 + 22,179.50 = 29,248.50.
    QCOMPARE(s.view->totalCard()->value(), QStringLiteral("$29,248.50"));
    QCOMPARE(s.view->collectedCard()->value(), QStringLiteral("$7,069.00"));
    QCOMPARE(s.view->pendingCard()->value(), QStringLiteral("$22,179.50"));
    QCOMPARE(s.view->table()->minimumContentWidth(), 950);
}

void TestBillingView::revenueSplitsPaidFromEverythingElse() {
    // Collected is 100 + 0.25 = 100.25. Pending takes everything else, including the lower-case
    // "paid", the unknown word and the negative amount: 10 + 1000 + 5 - 20 = 995. No invoice is
    // left out, so the two parts add up to the total of 1,095.25.
    const QList<BillingInvoice> invoices{
        invoiceWithStatus("PAID", 100),     invoiceWithStatus("paid", 10),
        invoiceWithStatus("OVERDUE", 1000), invoiceWithStatus("DISPATCHED", 5),
        invoiceWithStatus("REFUNDED", -20), invoiceWithStatus("PAID", 0.25)};
    const BillingView::Revenue revenue = BillingView::revenueOf(invoices);
    QCOMPARE(revenue.collected, 100.25); // only the exact word
    QCOMPARE(revenue.pending, 995.0);
    QCOMPARE(revenue.total, revenue.collected + revenue.pending);
}

void TestBillingView::cardWidthRule_data() {
    QTest::addColumn<int>("rowWidth");
    QTest::addColumn<int>("cardWidth");
    QTest::addColumn<bool>("oneLine");
    // The limit itself still stacks the cards; they share a line only above it.
    QTest::newRow("exactly 800: one card per line") << 800 << 800 << false;
    // Three cards and two gaps fill the row: 3 x 266 = 798 leaves 32, which is two gaps of 16. The
    // wide row follows the same sum, 3 x 400 + 32 = 1232.
    QTest::newRow("830: three of 266") << 830 << 266 << true;
    QTest::newRow("narrow") << 500 << 500 << false;
    QTest::newRow("wide") << 1232 << 400 << true;
}

void TestBillingView::cardWidthRule() {
    QFETCH(int, rowWidth);
    QFETCH(int, cardWidth);
    QFETCH(bool, oneLine);
    Screen s;
    // Layouts of a hidden window are not worked out, so the widths below would not be the real
    // ones without showing it.
    QVERIFY(s.show());
    // The page has 24-pixel margins on both sides.
    s.view->resize(rowWidth + 48, s.window.height());
    QWidget* row = s.view->cardRow();
    // The resize takes effect while events are processed, so the row and the first card are waited
    // for. Once the first card has its width the layout is done, and the other two can be compared
    // at once.
    QTRY_COMPARE(row->width(), rowWidth);
    QTRY_COMPARE(s.view->totalCard()->width(), cardWidth);
    const QList<MetricCard*> cards{s.view->totalCard(), s.view->collectedCard(), s.view->pendingCard()};
    for (MetricCard* card : cards)
        QCOMPARE(card->width(), cardWidth);
    // Equal y of the first and the third card means that all three stand on one line; stacked
    // cards differ.
    QCOMPARE(cards[0]->y() == cards[2]->y(), oneLine);
    // QRect::right() is x + width - 1, which is why 1 is taken off. A card at 0 with width 266 has
    // right() 265, so a next card at 282 gives 282 - 265 - 1 = 16.
    if (oneLine)
        QCOMPARE(cards[1]->x() - cards[0]->geometry().right() - 1, BillingView::kCardGap);
}

// The table and the document choose their colours by separate rules. The table has blue for ISSUED
// and DISPATCHED, red for OVERDUE and green for the rest, unknown words included. The document has
// green for PAID and blue for the rest. Both compare the exact word, so "issued" counts as
// unknown.
void TestBillingView::statusColours_data() {
    QTest::addColumn<QString>("status");
    QTest::addColumn<QRgb>("table");
    QTest::addColumn<QRgb>("preview");
    QTest::newRow("issued") << "ISSUED" << AppTheme::kBlue << AppTheme::kBlue;
    QTest::newRow("dispatched") << "DISPATCHED" << AppTheme::kBlue << AppTheme::kBlue;
    QTest::newRow("overdue") << "OVERDUE" << AppTheme::kRed << AppTheme::kBlue;
    QTest::newRow("paid") << "PAID" << AppTheme::kGreen << AppTheme::kGreen;
    QTest::newRow("unknown word") << "WRITTEN_OFF" << AppTheme::kGreen << AppTheme::kBlue;
    QTest::newRow("lower case is another word") << "issued" << AppTheme::kGreen << AppTheme::kBlue;
    QTest::newRow("empty") << "" << AppTheme::kGreen << AppTheme::kBlue;
}

void TestBillingView::statusColours() {
    QFETCH(QString, status);
    QFETCH(QRgb, table);
    QFETCH(QRgb, preview);
    Screen s;
    // Replaces the whole list, leaving the invoice under test in row 0.
    s.engine.invoices = {invoiceWithStatus(status)};
    s.view->refresh();
    const CellContent badge = s.view->model()->cell(0, BillingView::StatusColumn);
    QVERIFY(badge.badge);
    QCOMPARE(badge.text, status); // exactly as stored
    QCOMPARE(badge.color, QColor::fromRgba(table));
    // The document is built straight from the invoice and the airport, without opening a dialog,
    // so its colour rule is tested apart from the table's.
    const InvoiceDocument document(s.engine.invoices.first(), s.engine.airport);
    QCOMPARE(document.status, status);
    QCOMPARE(document.statusColor, QColor::fromRgba(preview));
}

void TestBillingView::narrowPageFitsInEveryLanguage_data() {
    QTest::addColumn<QString>("language");
    // The code doubles as the row name, so a failure names the language it happened in.
    for (const char* code : {"en", "ar", "es", "fr", "de", "zh"})
        QTest::newRow(code) << QString::fromLatin1(code);
}

void TestBillingView::narrowPageFitsInEveryLanguage() {
    QFETCH(QString, language);
    Screen s;
    // Switched before the window is shown, so the first layout already uses the translated texts.
    s.engine.switchLanguage(language);
    QVERIFY(s.show());
    // The content area of the compact shell: nothing may make the page wider than it.
    s.view->resize(420, s.window.height());
    auto* scroll = s.view->findChild<QScrollArea*>(QStringLiteral("billingScroll"));
    // A page whose minimum width is too large would stay wider than the viewport, and the user
    // would have to scroll sideways. Equal widths rule that out.
    QTRY_COMPARE(scroll->widget()->width(), scroll->viewport()->width());
    QPushButton* button = s.view->generateButton();
    // Maps the button's right edge into viewport coordinates, because the button's own x is
    // relative to its parent.
    QVERIFY(button->mapTo(scroll->viewport(), QPoint(button->width(), 0)).x() <= scroll->viewport()->width());
    QVERIFY(s.view->minimumSizeHint().width() <= 420);
}

// ---- Generate dialog -----------------------------------------------------------------------

void TestBillingView::issueWithStartingTexts() {
    Screen s;
    s.view->generateButton()->click();
    auto* dialog = s.view->findChild<FormDialog*>(QStringLiteral("generateInvoiceDialog"));
    QVERIFY(dialog);
    // Comparing the complete hash also proves that the dialog has no further fields. The numbers
    // are still texts here and are converted only when the invoice is issued.
    QCOMPARE(dialog->values(), (QHash<QString, QString>{{"airlineCode", "EK"},
                                                        {"airlineName", "Emirates"},
                                                        {"aircraftType", "A380-800"},
                                                        {"mtowTonnes", "575.0"},
                                                        {"parkingHours", "3.5"}}));
    // Created after the dialog has opened, so it counts just the notification caused by issuing.
    QSignalSpy changed(&s.engine, &QelEngine::changed);
    QTest::mouseClick(dialog->primaryButton(), Qt::LeftButton);
    QCOMPARE(changed.count(), 1);

    QCOMPARE(s.view->model()->rowCount(), 4);
    // A new invoice goes to the front of the list, so it is row 0 and the earlier ones move down.
    QCOMPARE(s.cell(0, BillingView::InvoiceColumn), QStringLiteral("INV-DXB-2026-1003"));
    QCOMPARE(s.cell(0, BillingView::AirlineColumn), QStringLiteral("Emirates (EK)"));
    QCOMPARE(s.cell(0, BillingView::AircraftColumn), QStringLiteral("A380-800 (575.0T)"));
    QCOMPARE(s.cell(0, BillingView::LandingFeeColumn), QStringLiteral("$4,887.50"));
    // Parking costs 125 an hour, so 3.5 hours make 437.50, and the column holds a further 250.00
    // on top: 687.50.
    QCOMPARE(s.cell(0, BillingView::ParkingColumn), QStringLiteral("$687.50"));
    // The total covers more than the two fee columns beside it: 4,887.50 + 687.50 is 5,575.00, not
    // 11,025.00.
    QCOMPARE(s.cell(0, BillingView::TotalColumn), QStringLiteral("$11,025.00"));
    QCOMPARE(s.cell(0, BillingView::StatusColumn), QStringLiteral("ISSUED"));
    QCOMPARE(s.view->totalCard()->value(), QStringLiteral("$40,273.50"));   // 29,248.50 + 11,025
    QCOMPARE(s.view->pendingCard()->value(), QStringLiteral("$33,204.50")); // 22,179.50 + 11,025
    QCOMPARE(s.view->collectedCard()->value(), QStringLiteral("$7,069.00"));
    QCOMPARE(s.view->countBadge()->text(), QStringLiteral("4 Invoices"));

    // A new opening starts from the starting texts again.
    s.view->generateButton()->click();
    // The first dialog may still exist, since closed dialogs are deleted later through the event
    // loop. Children are listed in the order they were added, so the last one is the dialog just
    // opened.
    const QList<FormDialog*> open =
        s.view->findChildren<FormDialog*>(QStringLiteral("generateInvoiceDialog"));
    QCOMPARE(open.last()->value(QStringLiteral("mtowTonnes")), QStringLiteral("575.0"));
}

void TestBillingView::issueReadsTheFields_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("mtow");
    QTest::addColumn<QString>("hours");
    QTest::addColumn<QString>("storedCode");
    QTest::addColumn<double>("storedMtow");
    QTest::addColumn<double>("parkingFee");
    // Text that isn't a number and empty text both take the defaults. Two default hours at 125
    // give the parking fee of 250.
    QTest::newRow("letters and empty fall back to 150 t and 2 h") << "EK"
                                                                  << "abc"
                                                                  << ""
                                                                  << "EK" << 150.0 << 250.0;
    QTest::newRow("code trimmed and upper-cased") << " ba "
                                                  << "254"
                                                  << "1"
                                                  << "BA" << 254.0 << 125.0;
    // Spaces and tabs around a number are ignored: "\t4 " is read as 4 hours, 4 x 125 = 500.
    QTest::newRow("numbers with outer spaces") << "LH"
                                               << "  12.5 "
                                               << "\t4 "
                                               << "LH" << 12.5 << 500.0;
    // A comma is not accepted, either for thousands or for decimals. The whole text is then
    // replaced by the default: "1,000" becomes 150 tonnes, not 1 or 1000.
    QTest::newRow("grouped digits are not a number") << "LH"
                                                     << "1,000"
                                                     << "2,5"
                                                     << "LH" << 150.0 << 250.0;
    // "inf" and "nan" can be converted to a double, so a successful conversion alone is not
    // enough; the value must also be finite.
    QTest::newRow("not finite falls back") << "LH"
                                           << "inf"
                                           << "nan"
                                           << "LH" << 150.0 << 250.0;
    // The fallback depends on whether the text is a finite number, not on its size. An empty
    // airline code has no fallback and stays empty.
    QTest::newRow("zero and negative pass as they are") << ""
                                                        << "-5"
                                                        << "0"
                                                        << "" << -5.0 << 0.0;
}

void TestBillingView::issueReadsTheFields() {
    QFETCH(QString, code);
    QFETCH(QString, mtow);
    QFETCH(QString, hours);
    QFETCH(QString, storedCode);
    QFETCH(double, storedMtow);
    QFETCH(double, parkingFee);
    Screen s;
    FormDialog* dialog = s.view->_showGenerateInvoiceDialog();
    dialog->lineEdit(QStringLiteral("airlineCode"))->setText(code);
    // The name and the type carry outer spaces in each row, so the trimming of these two fields is
    // tested along with the numbers.
    dialog->lineEdit(QStringLiteral("airlineName"))->setText(QStringLiteral("  British Airways "));
    dialog->lineEdit(QStringLiteral("aircraftType"))->setText(QStringLiteral(" B787-9"));
    dialog->lineEdit(QStringLiteral("mtowTonnes"))->setText(mtow);
    dialog->lineEdit(QStringLiteral("parkingHours"))->setText(hours);
    QTest::mouseClick(dialog->primaryButton(), Qt::LeftButton);

    // The issued invoice is the first in the list. The reference stays valid because nothing
    // changes the list after this point.
    const BillingInvoice& issued = s.engine.invoices.first();
    QCOMPARE(issued.airlineCode, storedCode);
    QCOMPARE(issued.airlineName, QStringLiteral("British Airways"));
    QCOMPARE(issued.aircraftType, QStringLiteral("B787-9"));
    QCOMPARE(issued.mtowTonnes, storedMtow);
    // The fee for parking alone, without the further amount that the table's column adds to it.
    QCOMPARE(issued.parkingFee, parkingFee);
}

void TestBillingView::cancelIssuesNothing() {
    Screen s;
    // A QPointer turns null when its object is deleted. That lets the last line wait for the
    // deletion, which happens only once the event loop runs.
    QPointer<FormDialog> dialog = s.view->_showGenerateInvoiceDialog();
    QSignalSpy changed(&s.engine, &QelEngine::changed);
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(s.engine.invoices.size(), 3);
    QTRY_VERIFY(!dialog);
}

// ---- Print preview, PDF and printing -------------------------------------------------------

void TestBillingView::previewLaysOutTheInvoice() {
    Screen s;
    // clickAction needs the real position of the row's icons, so the window has to be laid out
    // first.
    QVERIFY(s.show());
    FormDialog* dialog = s.clickAction(1, BillingView::kPrintActionId, QStringLiteral("printPreviewDialog"));
    QVERIFY(dialog);
    auto* preview = dialog->findChild<InvoiceDocumentView*>();
    QVERIFY(preview);
    QCOMPARE(preview->width(), 580);
    QVERIFY(preview->height() > 400);

    const InvoiceDocument& d = preview->document();
    QCOMPARE(d.issuerName, QStringLiteral("Dubai International Airport"));
    QCOMPARE(d.issuerCodes, QStringLiteral("DXB / OMDB \u2022 International Airport Authority"));
    QCOMPARE(d.issuerPlace,
             QStringLiteral("Dubai, United Arab Emirates \u2022 Terminal Commercial Directorate"));
    QCOMPARE(d.billToName, QStringLiteral("British Airways (BA)"));
    QCOMPARE(d.accountingLine, QStringLiteral("Accounting: billing@ba.airline.example"));
    QCOMPARE(d.invoiceNumberLine, QStringLiteral("INVOICE NO: INV-DXB-2026-1048"));
    QCOMPARE(d.dueDateLine, QStringLiteral("Due Date: 2026-11-17"));
    QCOMPARE(d.aircraftLine, QStringLiteral("Aircraft: B787-9 (254.0T MTOW)"));
    // The four lines come to 2,159.00 + 500.00 + 250.00 + 0.00 = 2,909.00, well below the total of
    // 7,069.00, so the check of the total can tell a stored amount from a summed one. The first
    // line is 254.0 x 8.50.
    QCOMPARE(d.charges.size(), 4);
    QCOMPARE(d.charges[0].rateBasis, QStringLiteral("254.0 Tonnes MTOW"));
    QCOMPARE(d.charges[0].amount, QStringLiteral("$2,159.00"));
    QCOMPARE(d.charges[1].amount, QStringLiteral("$500.00"));
    QCOMPARE(d.charges[2].amount, QStringLiteral("$250.00"));
    QCOMPARE(d.charges[3].amount, QStringLiteral("$0.00 (Exempt)"));
    // The stored total, not the sum of the lines above it.
    QCOMPARE(d.totalAmount, QStringLiteral("$7,069.00"));
    QCOMPARE(d.beneficiaryLine, QStringLiteral("Beneficiary: Dubai International Airport Revenue Authority"));
    QCOMPARE(d.referenceLine,
             QStringLiteral("Swift / IBAN: AERO-DXB-TREASURY-8820 \u2022 Reference: INV-DXB-2026-1048"));

    // "Close" only closes.
    QPointer<FormDialog> guard(dialog);
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    QTRY_VERIFY(!guard);
    // No file name was asked for and no message was set, so closing is not reported as a cancelled
    // print or save.
    QCOMPARE(s.saveDialogs, 0);
    QCOMPARE(s.snack(), QString());
}

void TestBillingView::longTextsWrapInsideTheDocument() {
    Screen s;
    // A copy, so the changes below don't reach the engine's list. The unchanged document is built
    // first and serves as the measure for the height.
    BillingInvoice invoice = s.engine.invoices.first();
    const InvoiceDocument usual(invoice, s.engine.airport);
    // With no space to break at, this only fits if the line is broken inside the word.
    invoice.airlineName = QString(300, u'W');                      // one unbroken word
    invoice.status = QStringLiteral("AWAITING_REMITTANCE_ADVICE"); // a long badge
    AirportProfile airport = s.engine.airport;
    // 23 characters repeated 12 times make 276, with spaces, so this text can wrap between words.
    airport.name = QStringLiteral("Very Long Airport Name ").repeated(12);
    const InvoiceDocument document(invoice, airport);
    QVERIFY(document.height() > usual.height());

    // Nothing is drawn beyond the document's width.
    QImage image(800, static_cast<int>(document.height()) + 20, QImage::Format_RGB32);
    // The image is wider than the document, so anything drawn too far right lands on white and is
    // found below instead of being cut off at the image's edge.
    image.fill(Qt::white);
    {
        // The block ends the painter before the pixels are read. paint() returns the height it
        // used, which must match the height worked out beforehand, or the page would be sized
        // wrongly.
        QPainter painter(&image);
        QCOMPARE(document.paint(painter), document.height());
    }
    for (int y = 0; y < image.height(); ++y) {
        // Starts one pixel beyond the document's width, so ink in the column right at the edge is
        // let through.
        for (int x = static_cast<int>(InvoiceDocument::kWidth) + 1; x < image.width(); ++x)
            QVERIFY2(image.pixel(x, y) == qRgb(255, 255, 255),
                     qPrintable(QStringLiteral("ink at %1,%2").arg(x).arg(y)));
    }

    // Still one page on paper.
    const QString pdf = s.folder.filePath(QStringLiteral("long.pdf"));
    // The document is written without a screen or a dialog, and ok() tells whether that succeeded.
    QVERIFY(writeInvoicePdf(document, pdf).ok());
    READ_PDF_OR_END_TEST(pdf);
    QCOMPARE(pdfPages(pdf), 1);
}

void TestBillingView::savePdfWritesTheDocument() {
    Screen s;
    // Nothing creates the "saved" folder beforehand, so the writing has to make it. The file name
    // contains a space.
    s.chosenPdf = s.folder.filePath(QStringLiteral("saved/invoice 1048.pdf"));
    QPointer<FormDialog> dialog = s.view->_showPrintInvoiceDialog(s.engine.invoices.at(1));
    // Found by its object name because the primary button of this dialog is the one that prints.
    auto* save = dialog->findChild<QPushButton*>(QStringLiteral("savePdfButton"));
    QVERIFY(save);
    QTest::mouseClick(save, Qt::LeftButton);
    QTRY_VERIFY(!dialog);
    QCOMPARE(s.saveDialogs, 1);

    // Checked before the macro so that it applies on every platform.
    QCOMPARE(fileStart(s.chosenPdf, 5), QByteArray("%PDF-"));
    READ_PDF_OR_END_TEST(s.chosenPdf);
    QCOMPARE(pdfPages(s.chosenPdf), 1);
    const QString text = pdfText(s.chosenPdf);
    QVERIFY2(text.contains(QStringLiteral("INV-DXB-2026-1048")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("British Airways (BA)")));
    // The amount must be in the PDF as text that can be extracted, so a page holding only a
    // picture of the invoice would fail here.
    QVERIFY(text.contains(QStringLiteral("$7,069.00")));
    QVERIFY(text.contains(QStringLiteral("254.0 Tonnes")));
    QCOMPARE(s.snack(), QStringLiteral("Tax Invoice INV-DXB-2026-1048 saved to %1.").arg(s.chosenPdf));
}

void TestBillingView::savePdfCancelledOrFailingSaysSo() {
    Screen s;
    // An empty path is how the save hook reports that the user cancelled.
    s.chosenPdf.clear();
    s.view->saveInvoicePdf(s.engine.invoices.first());
    QCOMPARE(s.snack(), QStringLiteral("Saving of Tax Invoice INV-DXB-2026-1049 cancelled."));

    // A folder that cannot exist: its parent is a file.
    QFile blocker(s.folder.filePath(QStringLiteral("plain-file")));
    // Opening for writing creates the file, which then occupies the name the folder would need.
    // This fails regardless of the user's rights, whereas a folder protected by permissions would
    // not stop an administrator.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    s.chosenPdf = s.folder.filePath(QStringLiteral("plain-file/invoice.pdf"));
    s.view->saveInvoicePdf(s.engine.invoices.first());
    // Only the start of the message is compared; the text from the path onwards is left open.
    QVERIFY2(s.snack().startsWith(QStringLiteral("Tax Invoice INV-DXB-2026-1049 could not be saved to ")),
             qPrintable(s.snack()));
    QCOMPARE(s.snackBar.currentMessage().background, QColor::fromRgba(AppTheme::kError));
    QVERIFY(!QFile::exists(s.chosenPdf));
}

void TestBillingView::printGoesThroughThePrinter() {
    Screen s;
    const QString output = s.folder.filePath(QStringLiteral("printed.pdf"));
    // Starts with the opposite of the expected value, so the later check also proves that the hook
    // was called.
    QPageLayout::Orientation orientation = QPageLayout::Landscape;
    // Stands in for the print dialog: the user picks "print to file".
    s.printDialog = [&](QPrinter& printer) {
        // Records the orientation as offered, before the settings below change the printer.
        // Returning true stands for the user's consent, after which the document is painted onto
        // this same printer.
        orientation = printer.pageLayout().orientation();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(output);
        return true;
    };
    QPointer<FormDialog> dialog = s.view->_showPrintInvoiceDialog(s.engine.invoices.first());
    QTest::mouseClick(dialog->primaryButton(), Qt::LeftButton);
    QTRY_VERIFY(!dialog);

    QCOMPARE(orientation, QPageLayout::Portrait); // offered A4 portrait
    READ_PDF_OR_END_TEST(output);
    QCOMPARE(pdfPages(output), 1);
    const QString text = pdfText(output);
    QVERIFY2(text.contains(QStringLiteral("INVOICE NO: INV-DXB-2026-1049")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Emirates (EK)")));
    QVERIFY(text.contains(QStringLiteral("$14,597.50")));
    // Because the printer wrote to a file, the message names that file with the same words as
    // saving does.
    QCOMPARE(s.snack(), QStringLiteral("Tax Invoice INV-DXB-2026-1049 saved to %1.").arg(output));
}

void TestBillingView::printCancelledSaysSo() {
    Screen s;
    // Returning false means the user closed the print dialog, so the printer is left unused and
    // the message says so.
    s.printDialog = [](QPrinter&) { return false; };
    s.view->printInvoiceDocument(s.engine.invoices.first());
    QCOMPARE(s.snack(), QStringLiteral("Printing of Tax Invoice INV-DXB-2026-1049 cancelled."));
}

// ---- E-mail dispatch -----------------------------------------------------------------------

void TestBillingView::emailDialogStartingTexts() {
    Screen s;
    QVERIFY(s.show());
    FormDialog* dialog = s.clickAction(1, BillingView::kEmailActionId, QStringLiteral("emailDispatchDialog"));
    QVERIFY(dialog);
    // A different address from the one on the document's accounting line, although both belong to
    // the same airline.
    QCOMPARE(dialog->value(QStringLiteral("recipient")), QStringLiteral("disbursements@ba.airline.example"));
    QCOMPARE(dialog->value(QStringLiteral("cc")),
             QStringLiteral("finance-archive@dxb.airport-authority.example"));
    QCOMPARE(dialog->value(QStringLiteral("subject")),
             QStringLiteral("[OFFICIAL INVOICE] Dubai International Airport (DXB) - Flight Tariff Invoice "
                            "INV-DXB-2026-1048"));
    // The summary writes the amount without a thousands separator, while the table and the
    // document show $7,069.00.
    QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("summaryAmount"))->text(),
             QStringLiteral("AMOUNT: $7069.00"));
    QCOMPARE(dialog->findChild<ElidedLabel*>(QStringLiteral("summaryAircraft"))->text(),
             QStringLiteral("Aircraft: B787-9 (254.0T) \u2022 Due: 2026-11-17"));
    QCOMPARE(dialog->findChild<ElidedLabel*>(QStringLiteral("summaryAttachment"))->text(),
             QStringLiteral("Attached: INV-DXB-2026-1048.pdf (ICAO Compliant)"));

    // Cancel changes nothing.
    QSignalSpy changed(&s.engine, &QelEngine::changed);
    // The spy is created after the dialog has opened, so it covers only the cancelling.
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(s.engine.invoices.at(1).status, QStringLiteral("PAID"));
}

void TestBillingView::dispatchHandsTheMessageToTheMailProgram() {
    Screen s;
    // Must be registered before the button is clicked, because the address is handed over during
    // the dispatch.
    MailProgram mail;
    QPointer<FormDialog> dialog = s.view->_showEmailDispatchDialog(s.engine.invoices.at(1)); // PAID
    // A plus sign is easily turned into a space when an address is decoded, so this recipient
    // shows that it survives the trip.
    dialog->lineEdit(QStringLiteral("recipient"))->setText(QStringLiteral("ap+billing@ba.example"));
    QSignalSpy changed(&s.engine, &QelEngine::changed);
    QTest::mouseClick(dialog->primaryButton(), Qt::LeftButton);
    QTRY_VERIFY(!dialog);

    // The file is named after the invoice number and put in the dispatch folder set through the
    // output hooks, without asking for a name.
    const QString pdf = s.folder.filePath(QStringLiteral("outbox/INV-DXB-2026-1048.pdf"));
    QCOMPARE(fileStart(pdf, 5), QByteArray("%PDF-"));
    READ_PDF_OR_END_TEST(pdf);
    QVERIFY(pdfText(pdf).contains(QStringLiteral("INV-DXB-2026-1048")));

    QCOMPARE(mail.urls().size(), 1);
    const QUrl url = mail.urls().first();
    QCOMPARE(url.scheme(), QStringLiteral("mailto"));
    // The path of a mailto: address holds the recipient, while cc, subject and body travel as
    // query items.
    QCOMPARE(url.path(QUrl::FullyDecoded), QStringLiteral("ap+billing@ba.example"));
    const QUrlQuery query(url);
    QCOMPARE(query.queryItemValue(QStringLiteral("cc"), QUrl::FullyDecoded),
             QStringLiteral("finance-archive@dxb.airport-authority.example"));
    QCOMPARE(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
             QStringLiteral("[OFFICIAL INVOICE] Dubai International Airport (DXB) - Flight Tariff Invoice "
                            "INV-DXB-2026-1048"));
    const QString body = query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded);
    // The mail carries no attachment, so its text has to tell where the PDF lies, written with the
    // platform's own separators.
    QVERIFY2(body.contains(QDir::toNativeSeparators(pdf)), qPrintable(body));
    QVERIFY(body.contains(QStringLiteral("Total due: $7,069.00")));

    // Marked through the engine, once, so every screen sees it; the table and the cards follow.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(s.engine.invoices.at(1).status, QStringLiteral("DISPATCHED"));
    QCOMPARE(s.cell(1, BillingView::StatusColumn), QStringLiteral("DISPATCHED"));
    QCOMPARE(s.view->model()->cell(1, BillingView::StatusColumn).color, QColor::fromRgba(AppTheme::kBlue));
    // This invoice was PAID before. The status is overwritten by DISPATCHED, so its amount moves
    // from collected to pending: 22,179.50 + 7,069.00 = 29,248.50.
    QCOMPARE(s.view->collectedCard()->value(), QStringLiteral("$0.00"));
    QCOMPARE(s.view->pendingCard()->value(), QStringLiteral("$29,248.50"));
    QCOMPARE(s.snack(), QStringLiteral("Invoice INV-DXB-2026-1048 handed to your mail program for "
                                       "ap+billing@ba.example. Attach the PDF saved at %1.")
                            .arg(QDir::toNativeSeparators(pdf)));
}

void TestBillingView::dispatchWithoutMailProgramChangesNothing() {
#if defined(_WIN32)
    QSKIP("Windows always has a program for mailto: addresses (under Wine, its browser)");
#endif
    Screen s;
    // No handler: the headless platform opens no mail program.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("openUrl")));
    // The warning announced above is required, not just tolerated: Qt Test fails the test if it
    // doesn't arrive.
    QSignalSpy changed(&s.engine, &QelEngine::changed);
    // The empty third argument means no copy. The result is false because the hand-over failed,
    // and the status is set only after a successful one, so no notification is sent.
    const bool dispatched = s.view->dispatchInvoice(s.engine.invoices.first(), QStringLiteral("a@ek.example"),
                                                    {}, QStringLiteral("Invoice"));
    QVERIFY(!dispatched);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(s.engine.invoices.first().status, QStringLiteral("ISSUED"));
    QVERIFY2(
        s.snack().startsWith(QStringLiteral("No mail program could be opened, so invoice INV-DXB-2026-1049 "
                                            "was not dispatched and stays ISSUED.")),
        qPrintable(s.snack()));
    QCOMPARE(s.snackBar.currentMessage().background, QColor::fromRgba(AppTheme::kError));
}

void TestBillingView::headerFieldsWithLineBreaksAreRefused_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // In a mail header a line break ends the field, so the text after it would count as a further
    // field, here a Bcc. CR LF, a single LF and a single CR are each refused, and so is a NUL. The
    // message begins with the label of the field concerned.
    QTest::newRow("recipient CR LF") << "recipient"
                                     << "ap@ba.example\r\nBcc: all@x.example"
                                     << "Recipient Email must be on one line";
    QTest::newRow("cc LF") << "cc"
                           << "archive@dxb.example\nBcc: all@x.example"
                           << "CC must be on one line";
    QTest::newRow("subject CR") << "subject"
                                << "Invoice\rBcc: all@x.example"
                                << "Email Subject Line must be on one line";
    QTest::newRow("recipient NUL") << "recipient" << QStringLiteral("ap@ba.example") + QChar(0)
                                   << "Recipient Email must be on one line";
}

void TestBillingView::headerFieldsWithLineBreaksAreRefused() {
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, message);
    Screen s;
    MailProgram mail;
    FormDialog* dialog = s.view->_showEmailDispatchDialog(s.engine.invoices.first());
    // The field keeps the control characters it is given, so the refusal has to come when the
    // button is clicked.
    dialog->lineEdit(field)->setText(text);
    QTest::mouseClick(dialog->primaryButton(), Qt::LeftButton);

    QVERIFY(dialog->isVisible()); // stays open to be corrected
    auto* problem = dialog->findChild<QLabel*>(QStringLiteral("dispatchProblem"));
    // Checked with isHidden() because the label exists from the start and is only revealed when
    // there is something to report.
    QVERIFY(!problem->isHidden());
    QVERIFY2(problem->text().startsWith(message), qPrintable(problem->text()));
    // The fields are checked before anything else is done: no address was handed over, the status
    // is unchanged, and even the folder for the PDF was not created.
    QVERIFY(mail.urls().isEmpty());
    QCOMPARE(s.engine.invoices.first().status, QStringLiteral("ISSUED"));
    QVERIFY(!QFile::exists(s.folder.filePath(QStringLiteral("outbox"))));
}

void TestBillingView::mailtoEncodesEveryPart() {
    // Each part contains characters with a meaning of their own in an address: ? starts the query,
    // & and = separate its items, # starts a fragment and % starts an encoded byte. The recipient
    // and the body also imitate further items, and the subject adds letters and digits beyond
    // ASCII.
    const MailMessage message{
        .to = QStringLiteral("a@x.example?bcc=evil@y.example&subject=x, b@x.example"),
        .cc = QStringLiteral("c#d@x.example"),
        .subject = QStringLiteral("Tariffs & fees = 100% + tax #1 \u2014 Z\u00fcrich \u0661\u0662"),
        .body = QStringLiteral("line one\nline two&body=replaced"),
    };
    const QUrl url = mailtoUrl(message);
    QVERIFY(url.isValid());
    const QByteArray encoded = url.toEncoded();
    // The ? & and = inside the recipient become %3F, %26 and %3D, so the first plain ? is the one
    // that starts the query. The @ and the comma between the two recipients stay as they are.
    QVERIFY2(encoded.startsWith("mailto:a@x.example%3Fbcc%3Devil@y.example%26subject%3Dx,%20b@x.example?"),
             encoded.constData());
    // The body's line break is sent as CR LF, although the message was given a single LF.
    QVERIFY(encoded.contains("%0D%0A"));
    const QUrlQuery query(url);
    QStringList keys;
    for (const auto& item : query.queryItems())
        keys << item.first;
    // Exactly three items in this order. A bcc or a second subject or body would mean that text
    // from a part had been read as an item of its own.
    QCOMPARE(keys, (QStringList{"cc", "subject", "body"}));
    // Encoding must not lose anything: decoded again, each part equals what was given, apart from
    // the body's line break.
    QCOMPARE(url.path(QUrl::FullyDecoded), message.to);
    QCOMPARE(query.queryItemValue(QStringLiteral("cc"), QUrl::FullyDecoded), message.cc);
    QCOMPARE(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), message.subject);
    QCOMPARE(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded),
             QStringLiteral("line one\r\nline two&body=replaced"));

    // No copy: no cc part at all.
    MailMessage toOnly;
    toOnly.to = QStringLiteral("a@x.example");
    QVERIFY(!QUrlQuery(mailtoUrl(toOnly)).hasQueryItem(QStringLiteral("cc")));
}

void TestBillingView::pdfFileNameStaysInItsFolder_data() {
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("plain") << "INV-DXB-2026-1049"
                           << "INV-DXB-2026-1049.pdf";
    // Each slash becomes an underscore, giving ".._.._etc_passwd", and the leading dots are
    // dropped, leaving "_.._etc_passwd". With no separator left, the remaining dots can't lead to
    // another folder.
    QTest::newRow("parent folders") << "../../etc/passwd"
                                    << "_.._etc_passwd.pdf";
    // The colon and the backslashes are replaced on every platform, so the name is the same
    // wherever the test runs.
    QTest::newRow("windows path") << "C:\\Temp\\x"
                                  << "C__Temp_x.pdf";
    QTest::newRow("spaces and letters beyond ASCII") << "INV \u00dcBER/1"
                                                     << "INV__BER_1.pdf";
    // Dropping the leading dots leaves nothing, so the fixed name "invoice" is used, as it is for
    // an empty number.
    QTest::newRow("only dots") << "..."
                               << "invoice.pdf";
    QTest::newRow("empty") << ""
                           << "invoice.pdf";
    // Windows reserves this name for a device, in lower case and with an extension too. The
    // underscore in front makes it an ordinary file name.
    QTest::newRow("device name") << "con"
                                 << "_con.pdf";
    // Cut to 120 characters before ".pdf" is added, so the extension is kept.
    QTest::newRow("long") << QString(300, u'A') << QString(120, u'A') + ".pdf";
}

void TestBillingView::pdfFileNameStaysInItsFolder() {
    QFETCH(QString, number);
    QFETCH(QString, fileName);
    QCOMPARE(invoicePdfFileName(number), fileName);

    // The dispatch writes it inside its folder, whatever the number.
    Screen s;
    // Without a handler the dispatch would return false, and the check of its result below would
    // fail.
    MailProgram mail;
    // A copy gets the odd number, so the engine's own list keeps its three invoices as they were.
    BillingInvoice invoice = s.engine.invoices.first();
    invoice.invoiceNumber = number;
    QVERIFY(s.view->dispatchInvoice(invoice, QStringLiteral("a@x.example"), {}, QStringLiteral("Invoice")));
    const QDir outbox(s.folder.filePath(QStringLiteral("outbox")));
    // Exactly one file with the expected name, and in the next line nothing beside the outbox in
    // the folder above it, so the number didn't place a file one level up either.
    QCOMPARE(outbox.entryList(QDir::Files), QStringList{fileName});
    QCOMPARE(QDir(s.folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"outbox"});
}

// Creates the application object and runs the test class. The .moc include after it is needed
// because the classes with Q_OBJECT are defined in this source file and not in a header.
QTEST_MAIN(TestBillingView)
#include "tst_billing_view.moc"
