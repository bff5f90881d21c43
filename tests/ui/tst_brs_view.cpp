// The baggage reconciliation screen: counters over every bag, the flight and status filters,
// what each cell reads, "Ramp Load", and the scan dialog (default tag, ULD choice, the tag
// typed with spaces, an unknown tag that keeps the dialog open).

#include "services/qel_engine.h"
#include "support/memory_stores.h"
#include "theme/app_theme.h"
#include "views/brs/bag_manifest.h"
#include "views/brs/brs_view.h"
#include "views/brs/scan_dialog.h"
#include "widgets/data_table.h"
#include "widgets/metric_card.h"
#include "widgets/metric_row.h"
#include "widgets/snack_bar_host.h"
#include "widgets/table_delegate.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace qel;

namespace {

// The millisecond part (457) gives the default tag "0125145700".
const QDateTime kNow(QDate(2026, 3, 9), QTime(14, 5, 12, 457), Qt::LocalTime);

// The demonstration bags, and one more for a flight outside the fixed filter list, without
// seat or container.
QList<BrsBag> testBags(const QList<BrsBag>& seeded) {
    // Works on a copy of the seeded list, so the caller assigns the result back. The extra bag
    // comes last, which fixes its place in every expected tag list.
    QList<BrsBag> bags = seeded;
    // The values are chosen for edge cases. The two nullopt fields are the seat and the container,
    // 17.26 must be rounded to show as 17.3 kg, and SORTED with a false authorization raises the
    // Cleared counter from 4 to 5 while Verified stays at 3.
    bags.append(BrsBag{QStringLiteral("0125770001"), QStringLiteral("QR 1"), QStringLiteral("Mina Farouk"),
                       QStringLiteral("QR77A"), std::nullopt, QStringLiteral("DOH"), 17.26, std::nullopt,
                       QStringLiteral("SORTED"), false});
    return bags;
}

// The screen in a window with the snack bar host, refreshed after every engine notification
// as the shell does. Wide enough that the table needs no horizontal scrolling.
struct Screen {
    // Member order matters. The engine reference is bound from test, so test has to be initialised
    // first, and since members are destroyed in reverse, the window and the view inside it go
    // while the engine still exists.
    test::TestEngine test = test::makeTestEngine([] { return kNow; });
    QelEngine& engine = *test.engine;
    QWidget window;
    BrsView* view = nullptr;
    SnackBarHost* snackBars = nullptr;
    // Counts the engine notifications received since construction. Tests expect 0 after a refused
    // or cancelled scan and 1 after a single ramp load.
    int notifications = 0;

    // The extra bag is added before the view is built, so the first fill already contains it and
    // no notification is needed. Pass false to work with the five seeded bags alone.
    explicit Screen(bool extraBag = true, QSize size = {1700, 900}) {
        if (extraBag)
            engine.bags = testBags(engine.bags);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        view = new BrsView(engine, &window);
        layout->addWidget(view);
        // The host is a child of the window but is not put in the layout, so it takes no room from
        // the view.
        snackBars = new SnackBarHost(&window);
        window.resize(size);
        // Assigning engine.bags directly does not run this listener. A test that replaces the list
        // on a live screen has to call notifyListeners() itself, as the long table test does.
        engine.addListener(view, [this] {
            ++notifications;
            view->refresh();
        });
    }

    // Tests that click painted buttons or measure geometry call this first, because a hidden
    // widget does not get its resize events until it is shown. The result is false when the window
    // is not exposed in time, so callers wrap it in QVERIFY.
    bool show() {
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }

    // Reads the tags from the table model, so the list follows the active filters and the row
    // order on screen.
    QStringList shownTags() const {
        QStringList tags;
        for (const BrsBag& bag : view->model()->records())
            tags.append(bag.bagTag);
        return tags;
    }
    // Gives -1 for a tag the filters hide or no bag carries, and cell() passes that on unchecked.
    // Ask only for tags that are currently shown.
    int rowOf(const QString& tag) const { return static_cast<int>(shownTags().indexOf(tag)); }
    CellContent cell(const QString& tag, int column) const { return view->model()->cell(rowOf(tag), column); }
    // Searches the engine's whole list, so it also finds bags the filters hide. The pointer leads
    // into that list and must be fetched again after the bags change.
    const BrsBag* bag(const QString& tag) const {
        for (const BrsBag& b : engine.bags) {
            if (b.bagTag == tag)
                return &b;
        }
        return nullptr;
    }
    QStringList counterValues() const {
        QStringList values;
        for (const MetricCard* card : view->counterRow()->cards())
            values.append(card->value());
        return values;
    }

    // Matches the entry's data, not its label. A value without an entry makes findData() return
    // -1, which clears the choice and leaves the previous filter active, so tests using this
    // should also check the resulting filter or rows.
    void chooseFilter(QComboBox* box, const QString& value) { box->setCurrentIndex(box->findData(value)); }

    // Clicks the painted "Ramp Load" button of the bag's row.
    bool clickRampLoad(const QString& tag) {
        // The button is painted by the delegate and is no widget of its own. Its rectangle is
        // therefore asked from the delegate, and the click goes to the table's viewport, whose
        // coordinates that rectangle uses.
        DataTable* table = view->table();
        const QModelIndex index = view->model()->index(rowOf(tag), BrsView::ActionColumn);
        const QRect button = TableDelegate::actionRect(table, index, BrsView::kRampLoadActionId);
        // An empty rectangle means there is no button to hit, for instance on a reconciled row.
        // Returning false lets the calling QVERIFY fail there instead of clicking a meaningless
        // point.
        if (button.isEmpty())
            return false;
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, button.center());
        return true;
    }

    // Relies on the dialog opening without blocking. With a nested event loop click() would not
    // return until the dialog closed, and there would be nothing left to hand back.
    ScanDialog* openScan() {
        view->scanButton()->click();
        return view->scanDialog();
    }
};

// Types through key events, as a user or a scanner would, so the field's editing signals fire. The
// selection makes the first key replace the old text; an empty string sends no key and leaves the
// old text in place.
void setTag(ScanDialog* dialog, const QString& text) {
    QLineEdit* edit = dialog->lineEdit(ScanDialog::kTagField);
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

} // namespace

// Apart from defaultTag, each test builds its own Screen, once per data row, so no bag, filter or
// dialog state carries over between tests. Qt Test pairs a function with its rows by the _data
// suffix, so the two names must change together.
class TestBrsView : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void headerAndCountersOnSeedBags();
    void filters_data();
    void filters();
    void clearedFilterChoiceKeepsTheFilter();
    void cells_data();
    void cells();
    void rampLoadReconcilesOneRow();
    void counterCardWidths_data();
    void counterCardWidths();
    void longTableScrollsInsideThePage();
    void narrowWindowKeepsThePageInside();

    void scanDialogStartsFromFixedValues();
    void defaultTag_data();
    void defaultTag();
    void scanReconcilesTheTrimmedTag();
    void unknownTagKeepsTheDialogOpen_data();
    void unknownTagKeepsTheDialogOpen();
    void uldKeptWhenTheChoiceIsCleared();
    void cancelChangesNothing();
    void scanDialogFollowsTheReadingDirection();
};

// Qt Test runs this once before the first test, so the theme is in place before any screen is
// built.
void TestBrsView::initTestCase() {
    AppTheme::install(*qApp);
}

// The five seeded bags are two LOADED_RAMP, one SORTED, one SCREENED and one CHECKED_IN. Cleared
// is 4 because the checked-in bag does not count; Verified is 3, the two loaded bags and the
// sorted one, which is already authorized.
void TestBrsView::headerAndCountersOnSeedBags() {
    Screen s(false);
    QCOMPARE(s.counterValues(), (QStringList{"5 Bags", "2 Loaded", "4 Cleared", "3 Verified"}));
    QStringList titles;
    for (const MetricCard* card : s.view->counterRow()->cards())
        titles.append(card->title());
    QCOMPARE(titles, (QStringList{"Total Registered Bags", "Ramp Loaded (IATA 753)",
                                  "Security Screened (EDS)", "Boarding Reconciled"}));
    QCOMPARE(s.view->counter(BrsView::LoadedCounter)->accent(), QColor::fromRgba(AppTheme::kGreen));
    QCOMPARE(s.view->counter(BrsView::ScreenedCounter)->accent(), QColor::fromRgba(AppTheme::kSecondary));
    QCOMPARE(s.view->itemCountLabel()->text(), QStringLiteral("5 items manifest"));
    QCOMPARE(s.view->model()->rowCount(), 5);
    QCOMPARE(s.view->model()->heading(BrsView::StatusColumn), QStringLiteral("IATA 753 Status"));
    QCOMPARE(s.view->scanButton()->text(), QStringLiteral("Handheld Scan Tag"));
}

void TestBrsView::filters_data() {
    QTest::addColumn<QString>("flight");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QStringList>("tags");

    // Tags are listed in the engine's order, with the extra bag last. The lists are compared
    // element by element, so a change in row order fails the test too.
    const QStringList all = {"0125883912", "0125883913", "0125994012",
                             "0125994013", "0125330192", "0125770001"};
    QTest::newRow("ALL x ALL") << "ALL"
                               << "ALL" << all;
    QTest::newRow("EK 201 x ALL") << "EK 201"
                                  << "ALL" << QStringList{"0125883912", "0125883913"};
    QTest::newRow("EK 405 x SORTED") << "EK 405"
                                     << "SORTED" << QStringList{"0125994012"};
    // A combination without matches must give an empty table and the label "0 items manifest", not
    // fall back to a wider filter.
    QTest::newRow("EK 201 x SORTED") << "EK 201"
                                     << "SORTED" << QStringList{};
    QTest::newRow("SQ 495 x CHECKED_IN") << "SQ 495"
                                         << "CHECKED_IN" << QStringList{"0125330192"};
    QTest::newRow("EK 405 x LOADED_RAMP") << "EK 405"
                                          << "LOADED_RAMP" << QStringList{};
    QTest::newRow("ALL x LOADED_RAMP") << "ALL"
                                       << "LOADED_RAMP" << QStringList{"0125883912", "0125883913"};
    // The extra bag's flight is in no filter entry: it shows only under "ALL".
    QTest::newRow("ALL x SORTED, other flight included")
        << "ALL"
        << "SORTED" << QStringList{"0125994012", "0125770001"};
    QTest::newRow("ALL x SCREENED") << "ALL"
                                    << "SCREENED" << QStringList{"0125994013"};
}

void TestBrsView::filters() {
    QFETCH(QString, flight);
    QFETCH(QString, status);
    QFETCH(QStringList, tags);
    Screen s;
    s.chooseFilter(s.view->flightFilterBox(), flight);
    s.chooseFilter(s.view->statusFilterBox(), status);

    // Checked before the rows, so that a value missing from a filter box is reported as such and
    // not as a puzzling list of tags.
    QCOMPARE(s.view->flightFilter(), flight);
    QCOMPARE(s.view->statusFilter(), status);
    QCOMPARE(s.shownTags(), tags);
    QCOMPARE(s.view->itemCountLabel()->text(), QStringLiteral("%1 items manifest").arg(tags.size()));
    // The counters always count every bag.
    QCOMPARE(s.counterValues(), (QStringList{"6 Bags", "2 Loaded", "5 Cleared", "3 Verified"}));
}

void TestBrsView::clearedFilterChoiceKeepsTheFilter() {
    Screen s;
    s.chooseFilter(s.view->flightFilterBox(), QStringLiteral("EK 405"));
    s.chooseFilter(s.view->statusFilterBox(), QStringLiteral("SCREENED"));
    // Index -1 is what a combo box reports when nothing is chosen. The view must ignore it: EK 405
    // with SCREENED still leaves exactly one bag.
    s.view->flightFilterBox()->setCurrentIndex(-1);
    s.view->statusFilterBox()->setCurrentIndex(-1);
    QCOMPARE(s.view->flightFilter(), QStringLiteral("EK 405"));
    QCOMPARE(s.view->statusFilter(), QStringLiteral("SCREENED"));
    QCOMPARE(s.shownTags(), QStringList{"0125994013"});
}

void TestBrsView::cells_data() {
    QTest::addColumn<QString>("tag");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("color");

    // A default-constructed QColor is invalid. Rows expecting it check that the cell names no
    // colour of its own.
    const QColor none;
    const QColor amber = QColor::fromRgba(AppTheme::kAmber);
    QTest::newRow("tag") << "0125883912" << int(BrsView::TagColumn) << "0125883912" << none;
    QTest::newRow("flight in blue") << "0125994012" << int(BrsView::FlightColumn) << "EK 405"
                                    << QColor::fromRgba(AppTheme::kBlue);
    QTest::newRow("passenger") << "0125994013" << int(BrsView::PassengerColumn) << "Dr. Noreen Tsai" << none;
    QTest::newRow("seat and PNR") << "0125883912" << int(BrsView::SeatColumn) << "02A \u2022 PNR74A" << none;
    QTest::newRow("no seat") << "0125770001" << int(BrsView::SeatColumn) << "-- \u2022 QR77A" << none;
    QTest::newRow("weight with a decimal") << "0125883912" << int(BrsView::WeightColumn) << "23.5 kg" << none;
    QTest::newRow("whole weight keeps one decimal")
        << "0125883913" << int(BrsView::WeightColumn) << "21.0 kg" << none;
    QTest::newRow("weight rounded to one decimal")
        << "0125770001" << int(BrsView::WeightColumn) << "17.3 kg" << none;
    QTest::newRow("container") << "0125994012" << int(BrsView::UldColumn) << "AKE-20811"
                               << QColor::fromRgba(AppTheme::kLabel);
    QTest::newRow("no container") << "0125330192" << int(BrsView::UldColumn) << "BULK HOLD"
                                  << QColor::fromRgba(AppTheme::kLabel);
    QTest::newRow("loaded badge") << "0125883912" << int(BrsView::StatusColumn) << "LOADED RAMP"
                                  << QColor::fromRgba(AppTheme::kGreen);
    QTest::newRow("sorted badge") << "0125994012" << int(BrsView::StatusColumn) << "SORTED"
                                  << QColor::fromRgba(AppTheme::kBlue);
    QTest::newRow("screened badge") << "0125994013" << int(BrsView::StatusColumn) << "SCREENED"
                                    << QColor::fromRgba(AppTheme::kSecondary);
    QTest::newRow("checked-in badge") << "0125330192" << int(BrsView::StatusColumn) << "CHECKED IN" << amber;
    QTest::newRow("reconciled") << "0125883913" << int(BrsView::ActionColumn) << "Reconciled"
                                << QColor::fromRgba(AppTheme::kGreen);
    // The empty text is more than an expected value: cells() takes it as the sign that this row
    // must offer a button and no icon.
    QTest::newRow("not reconciled: a button, no text")
        << "0125994012" << int(BrsView::ActionColumn) << "" << QColor::fromRgba(AppTheme::kGreen);
}

void TestBrsView::cells() {
    QFETCH(QString, tag);
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(QColor, color);
    Screen s;
    const CellContent cell = s.cell(tag, column);
    QCOMPARE(cell.text, text);
    QCOMPARE(cell.color, color);
    QCOMPARE(cell.badge, column == BrsView::StatusColumn);
    if (column == BrsView::ActionColumn) {
        // Derived from the expected text, not from the cell, so the icon and the button are
        // checked against the data row.
        const bool reconciled = !text.isEmpty();
        QCOMPARE(cell.icon, reconciled ? QStringLiteral("check_circle") : QString());
        // The size is compared before first() is called below. QCOMPARE returns from the function
        // on failure, so first() is not reached with an empty list.
        QCOMPARE(cell.actions.size(), reconciled ? 0 : 1);
        if (!reconciled) {
            QCOMPARE(cell.actions.first().text, QStringLiteral("Ramp Load"));
            QCOMPARE(cell.actions.first().style, ActionStyle::Outlined);
        }
    }
}

// The checked-in bag without a container, shown second under its flight, through its painted
// button: it is loaded into the default container, only its row is repainted, and three
// counters grow.
void TestBrsView::rampLoadReconcilesOneRow() {
    Screen s;
    QVERIFY(s.show());
    const QString tag = QStringLiteral("0125330192");
    // Both spies have to exist before the click, since a spy records only what is emitted after
    // its creation.
    QSignalSpy resets(s.view->model(), &QAbstractItemModel::modelAboutToBeReset);
    QSignalSpy changes(s.view->model(), &QAbstractItemModel::dataChanged);
    QVERIFY(s.clickRampLoad(tag));

    // Fetched after the click, so it shows the record as the engine now holds it.
    const BrsBag* bag = s.bag(tag);
    QCOMPARE(bag->status, QStringLiteral("LOADED_RAMP"));
    QCOMPARE(bag->uldContainer, OptionalText(QStringLiteral("AKE-10492")));
    QVERIFY(bag->authorizedToLoad);
    QCOMPARE(s.notifications, 1);
    QCOMPARE(s.cell(tag, BrsView::StatusColumn).text, QStringLiteral("LOADED RAMP"));
    QCOMPARE(s.cell(tag, BrsView::StatusColumn).color, QColor::fromRgba(AppTheme::kGreen));
    QCOMPARE(s.cell(tag, BrsView::ActionColumn).text, QStringLiteral("Reconciled"));
    QVERIFY(s.cell(tag, BrsView::ActionColumn).actions.isEmpty());
    QCOMPARE(s.cell(tag, BrsView::UldColumn).text, QStringLiteral("AKE-10492"));
    // The bag was checked in and not authorized, so it enters three counts at once: Loaded goes
    // from 2 to 3, Cleared from 5 to 6 and Verified from 3 to 4.
    QCOMPARE(s.counterValues(), (QStringList{"6 Bags", "3 Loaded", "6 Cleared", "4 Verified"}));
    // A model reset would make the table drop its selection and rebuild every row, so the refresh
    // has to report the change through dataChanged.
    QCOMPARE(resets.count(), 0);
    QCOMPARE(changes.count(), 1);
    // Arguments 0 and 1 of dataChanged are the top left and bottom right index. Both lying on the
    // bag's row proves that the reported range is one row high.
    QCOMPARE(changes.first().at(0).toModelIndex().row(), s.rowOf(tag));
    QCOMPARE(changes.first().at(1).toModelIndex().row(), s.rowOf(tag));

    // Reconciling an already counted bag (sorted and authorized) raises only "Loaded".
    QVERIFY(s.clickRampLoad(QStringLiteral("0125994012")));
    QCOMPARE(s.counterValues(), (QStringList{"6 Bags", "4 Loaded", "6 Cleared", "4 Verified"}));
    // This bag already had a container and keeps it. The default AKE-10492 was filled in above for
    // a bag that had none.
    QCOMPARE(s.bag(QStringLiteral("0125994012"))->uldContainer, OptionalText(QStringLiteral("AKE-20811")));
}

// Cards are 16 pixels apart and share the rest equally, rounded down. At 900 that is (900 - 16) /
// 2 = 442; at 901 it is (901 - 3 * 16) / 4 = 213.25, so 213. The pair 900 and 901 pins the width
// at which the row changes from two cards a line to four.
void TestBrsView::counterCardWidths_data() {
    QTest::addColumn<int>("rowWidth");
    QTest::addColumn<int>("cardWidth");
    QTest::addColumn<int>("lines");
    QTest::newRow("900: two to a line") << 900 << 442 << 2;
    QTest::newRow("901: four to a line") << 901 << 213 << 1;
    QTest::newRow("1248: four to a line") << 1248 << 300 << 1;
    QTest::newRow("552 (compact window): two to a line") << 552 << 268 << 2;
}

void TestBrsView::counterCardWidths() {
    QFETCH(int, rowWidth);
    QFETCH(int, cardWidth);
    QFETCH(int, lines);
    Screen s;
    QVERIFY(s.show());
    MetricCardRow* row = s.view->counterRow();
    // The row is resized directly, past the layout, to get the exact width of the data row. Its
    // height comes from heightForWidth(), so a second line of cards has room.
    row->resize(rowWidth, row->heightForWidth(rowWidth));
    // Cards on one line share the same y, so the number of different values is the number of
    // lines.
    QSet<int> tops;
    for (const MetricCard* card : row->cards()) {
        QCOMPARE(card->width(), cardWidth);
        tops.insert(card->y());
    }
    QCOMPARE(tops.size(), lines);
    const MetricCard* first = row->card(0);
    const MetricCard* second = row->card(1);
    QCOMPARE(second->x() - first->x(), cardWidth + 16);
}

// A day's worth of bags: the table stays within the page's visible height and scrolls its
// rows itself, so its heading row stays in sight.
void TestBrsView::longTableScrollsInsideThePage() {
    // Starts from the seeded bags alone, in a window 800 high that 2000 rows cannot fit into.
    Screen s(false, {1700, 800});
    QList<BrsBag> bags;
    for (int i = 0; i < 2000; ++i) {
        // Cycles through the seeded bags, so flights and statuses repeat in a fixed pattern. Each
        // copy gets its own ten-character tag, for example i = 7 gives "0126000007".
        BrsBag bag = s.engine.bags.at(i % s.engine.bags.size());
        bag.bagTag = QStringLiteral("0126%1").arg(i, 6, 10, QLatin1Char('0'));
        bags.append(bag);
    }
    s.engine.bags = bags;
    s.engine.notifyListeners();
    QVERIFY(s.show());
    DataTable* table = s.view->table();
    // Waited for, because layout changes are applied through posted events and need not be done
    // when show() returns.
    QTRY_VERIFY(table->height() <= s.view->page()->viewport()->height());
    QVERIFY(table->height() >= 240);
    QVERIFY(table->verticalScrollBar()->maximum() > 0);

    // Few rows: as tall as they are, no inner scrolling.
    s.chooseFilter(s.view->flightFilterBox(), QStringLiteral("SQ 495"));
    // The copies for SQ 495 are all CHECKED_IN, so adding SORTED leaves no row. This is the
    // smallest table there can be, and it must drop below the 240 pixels that the long table had
    // to keep.
    s.chooseFilter(s.view->statusFilterBox(), QStringLiteral("SORTED"));
    QCOMPARE(s.view->model()->rowCount(), 0);
    QTRY_COMPARE(table->verticalScrollBar()->maximum(), 0);
    QVERIFY(table->height() < 240);
}

// Narrowed to the compact window width, the screen lets the window shrink and its page fits
// the viewport: nothing on it asks for more width (the table scrolls sideways instead).
void TestBrsView::narrowWindowKeepsThePageInside() {
    Screen s;
    QVERIFY(s.show());
    s.window.resize(600, 720);
    QScrollArea* page = s.view->page();
    // A window cannot be made smaller than the minimum its layout asks for. Reaching 600 is
    // therefore a check in itself: a view demanding more would hold the window wider.
    QTRY_COMPARE(s.window.width(), 600);
    QTRY_VERIFY(page->widget()->width() <= page->viewport()->width());
    QVERIFY(s.view->minimumSizeHint().width() <= 600);
    QVERIFY(s.view->table()->horizontalScrollBar()->maximum() > 0);
}

void TestBrsView::scanDialogStartsFromFixedValues() {
    Screen s;
    ScanDialog* dialog = s.openScan();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Simulate Optical Handheld Scan"));
    QCOMPARE(dialog->value(ScanDialog::kTagField), QStringLiteral("0125145700"));
    QCOMPARE(dialog->uldChoice(), QStringLiteral("AKE-10492"));
    QStringList containers;
    QComboBox* uld = dialog->comboBox(ScanDialog::kUldField);
    for (int i = 0; i < uld->count(); ++i)
        containers.append(uld->itemText(i));
    QCOMPARE(containers, (QStringList{"AKE-10492", "AKE-20811", "AKE-33019", "BULK-HOLD-R1"}));
    // Shown as "Verify & Reconcile" (a single ampersand would mark a shortcut and vanish).
    QCOMPARE(dialog->primaryButton()->text(), QStringLiteral("Verify && Reconcile"));

    // What was typed and chosen is not kept for the next opening.
    setTag(dialog, QStringLiteral("0125994012"));
    // Index 2 is AKE-33019, which differs from the default, so a choice carried over to the next
    // opening would be noticed.
    uld->setCurrentIndex(2);
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    // Waits until the view has let go of the first dialog, so the pointer fetched next belongs to
    // a new opening.
    QTRY_VERIFY(!s.view->scanDialog());
    dialog = s.openScan();
    QVERIFY(dialog);
    QCOMPARE(dialog->value(ScanDialog::kTagField), QStringLiteral("0125145700"));
    QCOMPARE(dialog->uldChoice(), QStringLiteral("AKE-10492"));
    QCOMPARE(dialog->value(ScanDialog::kUldField), QStringLiteral("AKE-10492"));
}

// The three digits of the millisecond stand between "01251" and "00". They are padded with zeros,
// so 1 gives "0125100100" and the tag keeps its ten characters.
void TestBrsView::defaultTag_data() {
    QTest::addColumn<int>("millisecond");
    QTest::addColumn<QString>("tag");
    QTest::newRow("0") << 0 << "0125100000";
    QTest::newRow("1") << 1 << "0125100100";
    QTest::newRow("457") << 457 << "0125145700";
    QTest::newRow("999") << 999 << "0125199900";
}

void TestBrsView::defaultTag() {
    QFETCH(int, millisecond);
    QFETCH(QString, tag);
    // Date and time differ from kNow on purpose: 457 gives the same tag in both places, so only
    // the millisecond counts.
    QCOMPARE(defaultScanTag(QDateTime(QDate(2026, 1, 1), QTime(23, 59, 59, millisecond), Qt::LocalTime)),
             tag);
}

// " 0125994013 " with spaces: the bag with the trimmed tag is reconciled into the chosen
// container, and the confirmation quotes the text as typed.
void TestBrsView::scanReconcilesTheTrimmedTag() {
    Screen s;
    QSignalSpy shown(s.snackBars, &SnackBarHost::messageShown);
    ScanDialog* dialog = s.openScan();
    QVERIFY(dialog);
    setTag(dialog, QStringLiteral(" 0125994013 "));
    dialog->comboBox(ScanDialog::kUldField)->setCurrentIndex(2);
    QTest::mouseClick(dialog->primaryButton(), Qt::LeftButton);

    QTRY_VERIFY(!s.view->scanDialog());
    const BrsBag* bag = s.bag(QStringLiteral("0125994013"));
    QCOMPARE(bag->status, QStringLiteral("LOADED_RAMP"));
    QCOMPARE(bag->uldContainer, OptionalText(QStringLiteral("AKE-33019")));
    QVERIFY(bag->authorizedToLoad);
    QCOMPARE(shown.count(), 1);
    // The two spaces after "Tag" are one from the message and one typed; the same holds before
    // "reconciled".
    QCOMPARE(shown.first().first().toString(),
             QStringLiteral("Tag  0125994013  reconciled and authorized for ramp loading."));
    QCOMPARE(s.cell(QStringLiteral("0125994013"), BrsView::ActionColumn).text, QStringLiteral("Reconciled"));
    // The bag was screened but not authorized, so Loaded and Verified each rise by one while
    // Cleared stays at 5.
    QCOMPARE(s.counterValues(), (QStringList{"6 Bags", "3 Loaded", "5 Cleared", "4 Verified"}));
}

void TestBrsView::unknownTagKeepsTheDialogOpen_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown tag") << "0125000000"
                                 << "No bag with tag 0125000000 found. Check the tag number.";
    QTest::newRow("unknown tag with spaces") << "  0125883 "
                                             << "No bag with tag 0125883 found. Check the tag number.";
    QTest::newRow("inner space is not trimmed") << "0125 994013"
                                                << "No bag with tag 0125 994013 found. Check the tag number.";
    // The typed text has 50 characters. The message keeps the first 24 and adds an ellipsis, while
    // the field itself keeps the full text.
    QTest::newRow("long paste is cut in the message")
        << "01259940130125994013012599401301259940130125994013"
        << "No bag with tag 012599401301259940130125\u2026 found. Check the tag number.";
    // Trimming leaves nothing to look up, so the message asks for a tag instead of quoting an
    // empty one.
    QTest::newRow("spaces only") << "   "
                                 << "Enter or scan a bag tag number.";
}

// A tag no bag carries is said plainly; the dialog stays open with the text as typed, no bag
// changes, and no confirmation is shown. Correcting the text then reconciles.
void TestBrsView::unknownTagKeepsTheDialogOpen() {
    QFETCH(QString, typed);
    QFETCH(QString, message);
    Screen s;
    // A snapshot by value: later changes to the engine's list do not reach it, so the comparison
    // below covers every bag.
    const QList<BrsBag> before = s.engine.bags;
    QSignalSpy shown(s.snackBars, &SnackBarHost::messageShown);
    ScanDialog* dialog = s.openScan();
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    setTag(dialog, typed);
    // Measured in dialog coordinates after the dialog is exposed, when its layout is settled.
    // Taken earlier, the position could differ for reasons unrelated to the message.
    const QPoint buttonBefore = dialog->primaryButton()->mapTo(dialog, QPoint());
    QTest::mouseClick(dialog->primaryButton(), Qt::LeftButton);

    QCOMPARE(s.view->scanDialog(), dialog);
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->errorText(), message);
    // The message had its room: the button the agent just pressed stays under the pointer.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(dialog->primaryButton()->mapTo(dialog, QPoint()), buttonBefore);
    QCOMPARE(dialog->value(ScanDialog::kTagField), typed);
    // The dialog grew with the message: the container field did not scroll out of sight.
    QTRY_COMPARE(dialog->findChild<QScrollArea*>()->verticalScrollBar()->maximum(), 0);
    // Unchanged bags and zero notifications together show that the refused scan neither altered a
    // record nor caused a needless refresh.
    QCOMPARE(s.engine.bags, before);
    QCOMPARE(s.notifications, 0);
    QCOMPARE(shown.count(), 0);

    // Typing clears the message; a known tag then goes through.
    setTag(dialog, QStringLiteral("0125330192"));
    QCOMPARE(dialog->errorText(), QString());
    QTest::mouseClick(dialog->primaryButton(), Qt::LeftButton);
    QTRY_VERIFY(!s.view->scanDialog());
    QCOMPARE(s.bag(QStringLiteral("0125330192"))->status, QStringLiteral("LOADED_RAMP"));
    QCOMPARE(shown.count(), 1);
}

void TestBrsView::uldKeptWhenTheChoiceIsCleared() {
    Screen s;
    ScanDialog* dialog = s.openScan();
    QVERIFY(dialog);
    QComboBox* uld = dialog->comboBox(ScanDialog::kUldField);
    // Moves off the default first. Keeping AKE-20811 after the choice is cleared then proves that
    // the last real choice is remembered, not that the dialog falls back to AKE-10492.
    uld->setCurrentIndex(1);
    uld->setCurrentIndex(-1);
    QCOMPARE(dialog->uldChoice(), QStringLiteral("AKE-20811"));
    setTag(dialog, QStringLiteral("0125330192"));
    QTest::mouseClick(dialog->primaryButton(), Qt::LeftButton);
    QTRY_VERIFY(!s.view->scanDialog());
    QCOMPARE(s.bag(QStringLiteral("0125330192"))->uldContainer, OptionalText(QStringLiteral("AKE-20811")));
}

void TestBrsView::cancelChangesNothing() {
    Screen s;
    const QList<BrsBag> before = s.engine.bags;
    QSignalSpy shown(s.snackBars, &SnackBarHost::messageShown);
    ScanDialog* dialog = s.openScan();
    QVERIFY(dialog);
    // A tag that does exist, so the bag stays unchanged because of Cancel and not because the
    // lookup failed.
    setTag(dialog, QStringLiteral("0125330192"));
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    QTRY_VERIFY(!s.view->scanDialog());
    QCOMPARE(s.engine.bags, before);
    QCOMPARE(s.notifications, 0);
    QCOMPARE(shown.count(), 0);
}

void TestBrsView::scanDialogFollowsTheReadingDirection() {
    Screen s;
    // Qt hands a widget's direction down to its children but not to children that are windows. The
    // dialog has to take it over explicitly, or it would open left to right here.
    s.window.setLayoutDirection(Qt::RightToLeft);
    ScanDialog* dialog = s.openScan();
    QVERIFY(dialog);
    QCOMPARE(dialog->layoutDirection(), Qt::RightToLeft);
}

// Supplies main() and the QApplication that initTestCase() uses through qApp. The moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestBrsView)
#include "tst_brs_view.moc"
