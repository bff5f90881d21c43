// The flight operations screen: which flights the filters let through, what each cell
// reads, the status menu, and the flights the add-flight dialog schedules.

#include "services/qel_engine.h"
#include "support/memory_stores.h"
#include "theme/app_theme.h"
#include "views/aodb/add_flight_dialog.h"
#include "views/aodb/aodb_view.h"
#include "views/aodb/flight_filter.h"
#include "widgets/data_table.h"
#include "widgets/segmented_selector.h"
#include "widgets/table_delegate.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using namespace qel;

namespace {

// Every scheduled time in these tests derives from this fixed moment. flight() adds ten minutes
// per id and Screen hands it to the engine as its clock, so expected times can be written out:
// flight 2 leaves at 14:25, and a movement scheduled through the dialog falls one hour later, at
// 15:05.
const QDateTime kNow(QDate(2026, 3, 9), QTime(14, 5), Qt::LocalTime);

// Gives a value that is present even when the text is empty. text("") and std::nullopt are
// therefore two different stands or gates, and the screen shows them differently: an empty cell
// for the first, "-" for the second.
OptionalText text(const char* value) {
    return QString::fromUtf8(value);
}

// Fills the record by position, so the arguments below must stay in the order of FlightRecord's
// fields. Two values are not parameters: the scheduled time comes from the id (flight 4 is at
// 14:05 plus 40 minutes, 14:45), and the optional text after the gate, the carousel, is left
// unset.
FlightRecord flight(qint64 id, const char* number, const char* airline, const char* type,
                    const char* originIata, const char* originName, const char* destinationIata,
                    const char* destinationName, const char* aircraft, const char* registration,
                    OptionalText stand, OptionalText gate, qint64 booked, qint64 boarded,
                    const char* status) {
    return FlightRecord{id,
                        QString::fromUtf8(number),
                        QString::fromUtf8(airline),
                        QString::fromUtf8(type),
                        QString::fromUtf8(originIata),
                        QString::fromUtf8(originName),
                        QString::fromUtf8(destinationIata),
                        QString::fromUtf8(destinationName),
                        kNow.addSecs(id * 600),
                        QString::fromUtf8(aircraft),
                        QString::fromUtf8(registration),
                        std::move(stand),
                        std::move(gate),
                        std::nullopt,
                        booked,
                        boarded,
                        QString::fromUtf8(status)};
}

// The airport's movements for these tests. Registrations, aircraft types, stands, gates and
// statuses are texts that occur in none of the searched fields. Flight 8's type is written
// in lower case, which no type filter but "ALL" lets through.
QList<FlightRecord> testFlights() {
    // Flight 9 stands before flight 8, so a result sorted by id can be told from one that keeps
    // the engine's order. There are eight records with ids up to 9; the tests of new ids count on
    // that size, and the expected id lists on this order.
    return {
        flight(1, "EK 001", "Emirates", "DEPARTURE", "DXB", "Dubai", "LHR", "London Heathrow", "A380-800",
               "A6-EVS", text("A1"), text("A-01"), 489, 452, "BOARDING"),
        flight(2, "BA 108", "British Airways", "DEPARTURE", "DXB", "Dubai", "LHR", "London Heathrow",
               "B787-9", "G-ZBKA", text("C05"), std::nullopt, 214, 0, "SCHEDULED"),
        flight(3, "SQ 494", "Singapore Airlines", "ARRIVAL", "SIN", "Singapore Changi", "DXB", "Dubai",
               "A350-900", "9V-SMA", std::nullopt, std::nullopt, 290, 290, "APPROACHING"),
        flight(4, "EK 384", "Emirates", "ARRIVAL", "BKK", "Bangkok Suvarnabhumi", "DXB", "Dubai", "A380-800",
               "A6-EOZ", text("B14"), std::nullopt, 472, 300, "ARRIVED"),
        flight(5, "LH 631", "Lufthansa", "DEPARTURE", "DXB", "Dubai", "FRA", "Frankfurt", "A330-300",
               "D-AIKO", text(""), text("B-12"), 255, 0, "DELAYED"),
        flight(6, "FZ 742", "flydubai", "ARRIVAL", "DOH", "Hamad Int Doha", "DXB", "Dubai", "B737-MAX8",
               "A6-FMA", text("R21"), std::nullopt, 162, 0, "SCHEDULED"),
        flight(9, "LX 243", "Swiss", "DEPARTURE", "DXB", "Dubai", "ZRH", "Zürich", "A330-300", "HB-JHK",
               text("C07"), text("C-07"), 230, 20, "BOARDING"),
        flight(8, "QR 1", "Qatar Airways", "departure", "DXB", "Dubai", "DOH", "Hamad Int Doha", "A350-1000",
               "A7-ANA", std::nullopt, std::nullopt, 300, 12, "CANCELLED"),
    };
}

// The screen inside a parent, refreshed after every engine notification as the shell does.
struct Screen {
    // The engine must be declared before the parent widget. Members are destroyed in reverse
    // order, so the parent goes first and takes its child view with it while the engine that the
    // view refers to still exists. The reference below likewise needs this member to be built
    // already.
    test::TestEngine test = test::makeTestEngine([] { return kNow; });
    QelEngine& engine = *test.engine;
    QWidget parent;
    AodbView* view = nullptr;

    explicit Screen(QList<FlightRecord> flights = testFlights(), QSize size = {1030, 700}) {
        // Set before the view is built, since tests such as cells() read the table straight after
        // construction, with no notification in between.
        engine.flights = std::move(flights);
        parent.resize(size);
        view = new AodbView(engine, &parent);
        view->resize(size);
        // The callback holds a pointer to this Screen, so the object has to stay where it was
        // built; its widget member already rules out copying and moving. The view is given as the
        // listener's owner.
        engine.addListener(view, [this] { view->refresh(); });
    }

    // Shows the screen (needed before clicking into the table).
    bool show() {
        parent.show();
        // Returns false if the window system has not exposed the window within Qt's time limit, so
        // callers wrap the call in QVERIFY instead of going on with a table that has no geometry
        // yet.
        return QTest::qWaitForWindowExposed(&parent);
    }

    // Ids in row order, after filtering. Tests compare this list as a whole, which checks the
    // selection and the order at once.
    QList<qint64> shownIds() const {
        QList<qint64> ids;
        for (const FlightRecord& record : view->model()->records())
            ids.append(record.id);
        return ids;
    }

    // Gives -1 for a flight that the current filter hides. cellText(), cell() and openStatusMenu()
    // pass the row on unchecked, so ask them just for flights that are shown.
    int rowOf(qint64 id) const { return static_cast<int>(shownIds().indexOf(id)); }

    QString cellText(qint64 id, int column) const {
        return view->model()->index(rowOf(id), column).data(Qt::DisplayRole).toString();
    }

    // The whole content of the cell, with badge and colour, where cellText() reads nothing but the
    // display text.
    CellContent cell(qint64 id, int column) const { return view->model()->cell(rowOf(id), column); }

    // Looks in the engine's own list, so it also finds flights the filter hides. The pointer leads
    // into that list: use it at once, before a flight is added or the list is replaced. It is null
    // for an unknown id, which the tests do not check because they ask for ids they put in.
    const FlightRecord* engineFlight(qint64 id) const {
        for (const FlightRecord& record : engine.flights) {
            if (record.id == id)
                return &record;
        }
        return nullptr;
    }

    // Clicks the menu button of the flight's row; returns the menu it opened.
    QMenu* openStatusMenu(qint64 id) {
        // The button is painted by the delegate and is no widget of its own, so the click has to
        // go to the viewport, at the centre of the rectangle the delegate reports. That needs a
        // laid-out table: call show() first. An empty rectangle yields null, which callers catch
        // with QVERIFY.
        DataTable* table = view->table();
        const QModelIndex index = view->model()->index(rowOf(id), AodbView::ActionsColumn);
        const QRect button = TableDelegate::actionRect(table, index, AodbView::kMenuActionId);
        if (button.isEmpty())
            return nullptr;
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, button.center());
        return view->statusMenu();
    }

    AddFlightDialog* openDialog() {
        // click() runs the connected code before it returns, so the dialog can be fetched on the
        // next line. This holds as long as the dialog is opened without a blocking event loop;
        // with one, click() would not return until the dialog was closed.
        view->newFlightButton()->click();
        return view->addFlightDialog();
    }
};

// Compares the full label, so "Set DEPARTED" is not found by a part of it. Returns null when no
// entry matches.
QAction* menuEntry(QMenu* menu, const QString& label) {
    for (QAction* action : menu->actions()) {
        if (action->text() == label)
            return action;
    }
    return nullptr;
}

} // namespace

// Qt Test runs the private slots in the order of their declaration, after initTestCase(). A slot
// whose name ends in _data fills the table for the slot of the same name, which then runs once per
// row. Those two names must stay paired, or the test fetches columns that do not exist. Tests that
// need the screen build their own Screen, so no change to the flights carries over to the next
// test or row.
class TestAodbView : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void filter_data();
    void filter();
    void searchIgnoresTheCaseOfLettersOnly_data();
    void searchIgnoresTheCaseOfLettersOnly();
    void clearButtonEmptiesTheSearch();
    void headingsFollowTheLanguage();
    void rightToLeftReachesMenuAndDialog();
    void cells_data();
    void cells();
    void statusMenu_data();
    void statusMenu();
    void changedCellWidensItsColumn();
    void longNamesAreCutNotWidened();
    void scheduleFlight();
    void scheduledFlightsGetConsecutiveIds();
    void cancelAddsNothingAndReopeningStartsAfresh();
    void dialogScrollsInAShortWindow();
    void scheduledNames_data();
    void scheduledNames();
};

void TestAodbView::initTestCase() {
    // Done once before the first view exists, so that widgets are built and columns measured under
    // the application's theme.
    AppTheme::install(*qApp);
}

// A row gives the type filter, the keys typed, the ids expected in table order, and whether the
// clear button shows. The button follows the trimmed text, not the typed one: three spaces leave
// it hidden.
void TestAodbView::filter_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<qint64>>("expected");
    QTest::addColumn<bool>("clearButton");

    const QString all = QStringLiteral("ALL");
    const QString departure = QStringLiteral("DEPARTURE");
    const QString arrival = QStringLiteral("ARRIVAL");
    QTest::newRow("everything") << all << "" << QList<qint64>{1, 2, 3, 4, 5, 6, 9, 8} << false;
    // Flights 1, 2, 5 and 9 are written "DEPARTURE"; flight 8 is "departure" and stays out.
    QTest::newRow("departures, type compared exactly")
        << departure << "" << QList<qint64>{1, 2, 5, 9} << false;
    QTest::newRow("arrivals") << arrival << "" << QList<qint64>{3, 4, 6} << false;
    QTest::newRow("destination code in lower case") << all << "lhr" << QList<qint64>{1, 2} << true;
    QTest::newRow("origin code in lower case") << all << "sin" << QList<qint64>{3} << true;
    // Flight 6 comes from DOH and flight 8 goes there, so a filter that looked at one end of the
    // route would lose one of them.
    QTest::newRow("code as origin and destination") << all << "doh" << QList<qint64>{6, 8} << true;
    QTest::newRow("airline prefix, lower case") << all << "emir" << QList<qint64>{1, 4} << true;
    QTest::newRow("airline prefix, mixed case") << all << "BriT" << QList<qint64>{2} << true;
    QTest::newRow("airline prefix, upper case") << all << "FLYDU" << QList<qint64>{6} << true;
    QTest::newRow("flight number") << all << "ek 3" << QList<qint64>{4} << true;
    QTest::newRow("destination name") << all << "heathrow" << QList<qint64>{1, 2} << true;
    QTest::newRow("origin name") << all << "Suvarnabhumi" << QList<qint64>{4} << true;
    // Needs case folding beyond ASCII: "Ü" in the search has to meet the "ü" of "Zürich".
    QTest::newRow("accented name, upper-case search") << all << "ZÜR" << QList<qint64>{9} << true;
    QTest::newRow("plain letters within an accented name") << all << "RICH" << QList<qint64>{9} << true;
    // The next five searches are texts that do occur in the test flights, but in fields the filter
    // must leave alone. An empty result with a visible clear button is what tells them from a
    // search that was ignored.
    QTest::newRow("registration not searched") << all << "A6-EVS" << QList<qint64>{} << true;
    QTest::newRow("aircraft type not searched") << all << "B787" << QList<qint64>{} << true;
    QTest::newRow("stand not searched") << all << "R21" << QList<qint64>{} << true;
    QTest::newRow("gate not searched") << all << "B-12" << QList<qint64>{} << true;
    QTest::newRow("status not searched") << all << "approaching" << QList<qint64>{} << true;
    QTest::newRow("spaces only count as empty")
        << all << "   " << QList<qint64>{1, 2, 3, 4, 5, 6, 9, 8} << false;
    QTest::newRow("spaces only keep the type") << arrival << "  " << QList<qint64>{3, 4, 6} << false;
    QTest::newRow("surrounding spaces are trimmed") << all << "  lhr " << QList<qint64>{1, 2} << true;
    // Two spaces typed, one in "EK 001": trimming works on the ends and must not collapse what
    // lies between.
    QTest::newRow("inner spaces are kept") << all << "ek  0" << QList<qint64>{} << true;
    QTest::newRow("arrivals with search") << arrival << "emirates" << QList<qint64>{4} << true;
    QTest::newRow("arrivals with a departure's code") << arrival << "lhr" << QList<qint64>{} << true;
    // Each of the eight flights has DXB at one end of its route, so the search alone would let
    // them all through. The type filter cuts them down to four, which shows that both conditions
    // must hold.
    QTest::newRow("departures with search") << departure << "dxb" << QList<qint64>{1, 2, 5, 9} << true;
}

void TestAodbView::filter() {
    QFETCH(QString, type);
    QFETCH(QString, typed);
    QFETCH(QList<qint64>, expected);
    QFETCH(bool, clearButton);

    Screen screen;
    // The window stays hidden in this test. QTest sends the key events to the field directly, and
    // the checks below ask for the view's state, not for what is on the display.
    screen.view->typeSelector()->setSelectedValue(type);
    QTest::keyClicks(screen.view->searchField(), typed);

    QCOMPARE(screen.view->typeFilter(), type);
    // The view keeps the trimmed text while the field still holds what was typed: "  lhr " is
    // searched as "lhr".
    QCOMPARE(screen.view->searchText(), typed.trimmed());
    QCOMPARE(screen.shownIds(), expected);
    // The empty state must agree with the table: it shows exactly when no flight passed the
    // filters.
    QCOMPARE(screen.view->showsEmptyState(), expected.isEmpty());
    QCOMPARE(screen.view->clearSearchAction()->isVisible(), clearButton);
}

// The search compares letters without their case, and nothing else: ASCII punctuation that
// sits 32 code points from another must not match it, and a name outside ASCII is compared
// after Unicode lower-casing (the Kelvin sign lower-cases to "k").
void TestAodbView::searchIgnoresTheCaseOfLettersOnly_data() {
    QTest::addColumn<QString>("airline");
    QTest::addColumn<QString>("search");
    QTest::addColumn<bool>("found");

    QTest::newRow("letters, other case") << "Emirates" << "RATES" << true;
    // A match that ends on the last letter: "tar" starts at index 2 of the five letters of
    // "Qatar", the last place where it still fits.
    QTest::newRow("at the very end") << "Qatar" << "tar" << true;
    QTest::newRow("longer than the name") << "Qatar" << "qatar airways" << false;
    // Comparison from index 0 of "aaab" agrees for two letters and fails on the third. The match
    // is at index 1, so a search that skipped past the letters already compared would miss it.
    QTest::newRow("a repeated start") << "aaab" << "aab" << true;
    // "[" is 0x5B and "{" is 0x7B; they differ in the bit 0x20, just as "A" and "a" do. Setting
    // that bit without first checking for a letter would make them equal. The rows with "@" (0x40)
    // and "^" (0x5E) cover the same trap.
    QTest::newRow("brackets are not braces") << "Ops [night]" << "{night}" << false;
    QTest::newRow("braces") << "Ops {night}" << "{NIGHT}" << true;
    QTest::newRow("at sign is not a backquote") << "A@B" << "a`b" << false;
    QTest::newRow("caret is not a tilde") << "X^Y" << "x~y" << false;
    QTest::newRow("digits and spaces") << "Flight 3 Ops" << "T 3 O" << true;
    QTest::newRow("name outside ASCII") << "\u212Aelvin Air" << "kelvin" << true;
    // Case is ignored, accents are not: "ü" does not match a plain "U".
    QTest::newRow("search outside ASCII") << "ZURICH" << "z\u00FCrich" << false;
}

void TestAodbView::searchIgnoresTheCaseOfLettersOnly() {
    QFETCH(QString, airline);
    QFETCH(QString, search);
    QFETCH(bool, found);
    // The other texts of the record stay at their defaults, so the airline name decides the
    // result. The filter is called without a view, and the type has no influence because "ALL"
    // accepts it.
    FlightRecord record;
    record.flightType = QStringLiteral("DEPARTURE");
    record.airlineName = airline;
    QCOMPARE(FlightFilter(QStringLiteral("ALL"), search).accepts(record), found);
}

void TestAodbView::clearButtonEmptiesTheSearch() {
    Screen screen;
    screen.view->typeSelector()->setSelectedValue(QStringLiteral("DEPARTURE"));
    // No test flight contains "zzz", so the table is empty before the button is used.
    QTest::keyClicks(screen.view->searchField(), QStringLiteral("zzz"));
    QVERIFY(screen.view->showsEmptyState());
    QVERIFY(screen.view->clearSearchAction()->isVisible());

    screen.view->clearSearchAction()->trigger();
    QCOMPARE(screen.view->searchField()->text(), QString());
    QCOMPARE(screen.view->searchText(), QString());
    QVERIFY(!screen.view->clearSearchAction()->isVisible());
    QVERIFY(!screen.view->showsEmptyState());
    // Clearing drops the search but keeps the type filter: the departures come back, not all eight
    // flights.
    QCOMPARE(screen.shownIds(), (QList<qint64>{1, 2, 5, 9}));
}

void TestAodbView::headingsFollowTheLanguage() {
    Screen screen;
    // One entry per column, in the order of the view's column numbers, as the loop uses the column
    // as index. A new or moved column needs the same change here.
    const QStringList english = {"Flight", "Airline", "ROUTE",      "Time",   "Aircraft",
                                 "Stand",  "Gate",    "Passengers", "Status", "ACTIONS"};
    for (int column = 0; column < AodbView::ColumnCount; ++column)
        QCOMPARE(screen.view->model()->heading(column), english[column]);
    QCOMPARE(screen.view->typeSelector()->button(QStringLiteral("ALL"))->text(),
             QStringLiteral("All Flights"));
    QCOMPARE(screen.view->subtitleLabel()->text(),
             QStringLiteral("Real-time flight movements \u2022 %1 (%2)")
                 .arg(screen.engine.airport.name, screen.engine.airport.iataCode));

    // No refresh is called by hand: the switch has to reach the view through the engine's
    // listeners. "ROUTE", "ACTIONS" and "All Flights" are fixed texts and read the same in German.
    screen.engine.switchLanguage(QStringLiteral("de"));
    QCOMPARE(screen.view->model()->heading(AodbView::FlightColumn), QStringLiteral("Flug"));
    QCOMPARE(screen.view->model()->heading(AodbView::StandColumn), QStringLiteral("Position"));
    QCOMPARE(screen.view->model()->heading(AodbView::RouteColumn), QStringLiteral("ROUTE"));
    QCOMPARE(screen.view->model()->heading(AodbView::ActionsColumn), QStringLiteral("ACTIONS"));
    QCOMPARE(screen.view->typeSelector()->button(QStringLiteral("DEPARTURE"))->text(),
             QStringLiteral("Abflüge"));
    QCOMPARE(screen.view->typeSelector()->button(QStringLiteral("ALL"))->text(),
             QStringLiteral("All Flights"));
}

// The shell turns its content right to left; the menu and the dialog are windows of their
// own and must follow the screen, and English texts sit at the start (right) side.
void TestAodbView::rightToLeftReachesMenuAndDialog() {
    Screen screen;
    // The language field is set directly, so the listeners are told by hand two lines below. The
    // parent's direction changes in between, so that the refresh already sees both.
    screen.engine.languageCode = QStringLiteral("ar");
    screen.parent.setLayoutDirection(Qt::RightToLeft);
    screen.engine.notifyListeners();
    QVERIFY(screen.show());
    // In a right-to-left widget Qt mirrors a plain AlignRight to the left edge. AlignAbsolute
    // switches the mirroring off, so both flags must be set for the English subtitle to sit on the
    // right. testFlags() asks for the two together.
    QVERIFY(screen.view->subtitleLabel()->alignment().testFlags(Qt::AlignRight | Qt::AlignAbsolute));

    QMenu* menu = screen.openStatusMenu(1);
    QVERIFY(menu);
    QCOMPARE(menu->layoutDirection(), Qt::RightToLeft);
    menu->close();
    AddFlightDialog* dialog = screen.openDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->layoutDirection(), Qt::RightToLeft);
    QCOMPARE(screen.view->model()->heading(AodbView::StatusColumn), QStringLiteral("الحالة"));
}

// The passenger cell depends on the exact type. "DEPARTURE" reads boarded/booked, so flight 1
// gives "452/489"; other types read the booked number alone. Flight 4 proves that it is the booked
// one, with 472 booked and 300 boarded, which flight 3 with 290 of each could not.
void TestAodbView::cells_data() {
    QTest::addColumn<qint64>("id");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("expected");

    QTest::newRow("flight number") << qint64(1) << int(AodbView::FlightColumn) << "EK 001";
    QTest::newRow("airline") << qint64(3) << int(AodbView::AirlineColumn) << "Singapore Airlines";
    QTest::newRow("route") << qint64(3) << int(AodbView::RouteColumn) << "SIN \u2794 DXB";
    QTest::newRow("time of day") << qint64(2) << int(AodbView::TimeColumn) << "14:25";
    QTest::newRow("aircraft and registration")
        << qint64(1) << int(AodbView::AircraftColumn) << "A380-800 (A6-EVS)";
    QTest::newRow("departure passengers") << qint64(1) << int(AodbView::PaxColumn) << "452/489";
    QTest::newRow("departure, nobody boarded") << qint64(2) << int(AodbView::PaxColumn) << "0/214";
    QTest::newRow("arrival passengers, all boarded") << qint64(3) << int(AodbView::PaxColumn) << "290 pax";
    QTest::newRow("arrival passengers, some boarded") << qint64(4) << int(AodbView::PaxColumn) << "472 pax";
    QTest::newRow("lower-case type is not a departure") << qint64(8) << int(AodbView::PaxColumn) << "300 pax";
    QTest::newRow("stand") << qint64(4) << int(AodbView::StandColumn) << "B14";
    // The missing stand of flight 3 reads "-", while the empty stand of flight 5 stays empty. The
    // dialog saves blank fields as empty texts, so the difference is seen in real use.
    QTest::newRow("no stand") << qint64(3) << int(AodbView::StandColumn) << "-";
    QTest::newRow("empty stand") << qint64(5) << int(AodbView::StandColumn) << "";
    QTest::newRow("gate") << qint64(5) << int(AodbView::GateColumn) << "B-12";
    QTest::newRow("no gate") << qint64(2) << int(AodbView::GateColumn) << "-";
    QTest::newRow("status") << qint64(5) << int(AodbView::StatusColumn) << "DELAYED";
}

void TestAodbView::cells() {
    QFETCH(qint64, id);
    QFETCH(int, column);
    QFETCH(QString, expected);
    Screen screen;
    QCOMPARE(screen.cellText(id, column), expected);
}

void TestAodbView::statusMenu_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("status");
    // The rows come from the view's own list, so a new entry gets a run by itself. The fixed list
    // of labels in statusMenu() then fails until it is extended too, which keeps an entry from
    // changing unnoticed.
    for (const AodbView::StatusChange& change : AodbView::statusChanges())
        QTest::newRow(qPrintable(change.label)) << change.label << change.status;
}

// Through the painted menu button of one arrival, shown in the second row of the arrivals, so
// a menu that used the row number or the list position would change another flight.
void TestAodbView::statusMenu() {
    QFETCH(QString, entry);
    QFETCH(QString, status);
    Screen screen;
    QVERIFY(screen.show());
    screen.view->typeSelector()->setSelectedValue(QStringLiteral("ARRIVAL"));
    // The arrivals are 3, 4 and 6, so flight 4 is in row 1. In the engine's full list, index 1 is
    // flight 2 and flight 4 has index 3; each wrong way of finding the flight therefore hits a
    // different record or none.
    QCOMPARE(screen.rowOf(4), 1);
    // Created after the filter was set, so that signals from filtering are not counted as part of
    // the status change.
    QSignalSpy resets(screen.view->model(), &QAbstractItemModel::modelAboutToBeReset);
    QSignalSpy changes(screen.view->model(), &QAbstractItemModel::dataChanged);

    QMenu* menu = screen.openStatusMenu(4);
    QVERIFY(menu);
    QTRY_VERIFY(menu->isVisible());
    QStringList labels;
    for (const QAction* action : menu->actions())
        labels.append(action->text());
    QCOMPARE(labels, (QStringList{"Set ON TIME", "Set BOARDING", "Set GATE CLOSED", "Set DEPARTED",
                                  "Set LANDED", "Set DELAYED", "Set CANCELLED"}));
    // An arrival is offered all seven entries, departure states included; none is greyed out by
    // type or current status.
    for (const QAction* action : menu->actions())
        QVERIFY(action->isEnabled());

    QAction* action = menuEntry(menu, entry);
    QVERIFY(action);
    action->trigger();

    // Flight 4 starts as "ARRIVED", which none of the labels names, so a run cannot pass with the
    // old status left in place.
    QCOMPARE(screen.engineFlight(4)->status, status);
    // A fresh copy of the flights serves as the reference, because the engine's list has been
    // changed by now.
    const QList<FlightRecord> others = testFlights();
    for (const FlightRecord& other : others) {
        if (other.id != 4)
            QCOMPARE(screen.engineFlight(other.id)->status, other.status);
    }
    // The badge reads the new word in its colour, and the table was updated in place.
    const CellContent badge = screen.cell(4, AodbView::StatusColumn);
    QCOMPARE(badge.text, status);
    QVERIFY(badge.badge);
    QCOMPARE(badge.color, AppTheme::getStatusColor(status));
    // Updated in place: no reset, and only the changed row is announced.
    QCOMPARE(resets.count(), 0);
    // One signal whose first and last index are both in row 1. A refresh that announced the whole
    // table would end in row 2, the last of the three arrivals.
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.first().at(0).toModelIndex().row(), 1);
    QCOMPARE(changes.first().at(1).toModelIndex().row(), 1);
}

// Only changed rows are measured again after a refresh; a longer text must still widen its
// column (up to the table's bound) so that it is not cut. (Wide enough that no column needs
// to give way.)
void TestAodbView::changedCellWidensItsColumn() {
    Screen screen(testFlights(), {1600, 700});
    QVERIFY(screen.show());
    DataTable* table = screen.view->table();
    const int before = table->columnWidth(AodbView::StatusColumn);
    // Changes the engine, not the model; the longer text reaches the table through the listener
    // that Screen registered.
    screen.engine.updateFlightStatus(4, QStringLiteral("HOLDING FOR A LATE CREW"));
    const QModelIndex cell = screen.view->model()->index(screen.rowOf(4), AodbView::StatusColumn);
    QStyleOptionViewItem option;
    // Takes the font and style data from the table, so that sizeHint() measures the text as the
    // table itself would.
    option.initFrom(table);
    const int needed = table->itemDelegate()->sizeHint(option, cell).width();
    // These two checks guard the test itself. If the text fitted the old width, the last check
    // would pass without any widening; if it needed more than the bound, the column would rightly
    // stay narrower than the text.
    QVERIFY2(needed > before, "the long status must need more than the fitted width");
    QVERIFY(needed < DataTable::kMaxFittedColumnWidth);
    QVERIFY(table->columnWidth(AodbView::StatusColumn) >= needed);
}

// One long airline name and aircraft type in a view narrower than the table's minimum width:
// their columns stop at their bound (the texts cut, whole in the tool tip), every other
// column keeps what its cells need, and the table scrolls sideways over its minimum width.
void TestAodbView::longNamesAreCutNotWidened() {
    QList<FlightRecord> flights = testFlights();
    const QString airline =
        QStringLiteral("Compagnie Nationale Transcontinentale de Transport Aérien Régional et International");
    // The temporary UTF-8 bytes live until the end of this statement, and flight() has copied them
    // into a QString by then.
    flights.prepend(flight(20, "XQ 4417", airline.toUtf8().constData(), "DEPARTURE", "DXB", "Dubai", "LHR",
                           "London Heathrow", "A350-1000ULR-EXTENDED-RANGE-DEMONSTRATOR", "A6-XQA",
                           text("A1"), text("A-01"), 489, 452, "BOARDING"));
    Screen screen(flights);
    QVERIFY(screen.show());
    DataTable* table = screen.view->table();
    auto total = [table] {
        int sum = 0;
        for (int c = 0; c < AodbView::ColumnCount; ++c)
            sum += table->columnWidth(c);
        return sum;
    };
    // Confirms the premise: the default 1030 pixels leave a viewport narrower than the table's
    // minimum. In a wider view the sideways scrolling below would prove nothing.
    QVERIFY(table->viewport()->width() < AodbView::kMinimumTableWidth);
    // Polled, since the scroll range may be settled only when later layout events have run.
    QTRY_VERIFY(table->horizontalScrollBar()->maximum() > 0);
    QVERIFY(total() >= AodbView::kMinimumTableWidth);
    QCOMPARE(table->fittedWidth(AodbView::AirlineColumn), DataTable::kMaxFittedColumnWidth);
    const int row = screen.rowOf(20);
    const QModelIndex airlineCell = screen.view->model()->index(row, AodbView::AirlineColumn);
    QVERIFY(table->tableDelegate()->isCellCut(table, airlineCell));
    // The tool tip has to give back the full name, because the cell no longer does.
    QCOMPARE(table->tableDelegate()->cellToolTip(table, airlineCell), airline);
    for (int column = 0; column < AodbView::ColumnCount; ++column) {
        QVERIFY(table->columnWidth(column) >= table->fittedWidth(column));
        // The two columns with overlong texts are left out here; in the rest, even the row of
        // flight 20 has to fit uncut.
        if (column != AodbView::AirlineColumn && column != AodbView::AircraftColumn)
            QVERIFY(!table->tableDelegate()->isCellCut(table, screen.view->model()->index(row, column)));
    }
}

void TestAodbView::scheduleFlight() {
    Screen screen;
    const qsizetype before = screen.engine.flights.size();
    AddFlightDialog* dialog = screen.openDialog();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Schedule New Movement (AODB)"));
    QCOMPARE(dialog->comboBox(QStringLiteral("type"))->currentText(), QStringLiteral("Departure"));

    // Entry 1 of the list is the arrival; the dialog opens with "Departure" chosen.
    dialog->comboBox(QStringLiteral("type"))->setCurrentIndex(1);
    // The fields are filled with stray spaces and lower case on purpose. The flight number and the
    // airport codes are trimmed and turned to upper case, so "  ek 9 " becomes "EK 9"; airline,
    // aircraft type and registration are just trimmed and keep their letters.
    dialog->lineEdit(QStringLiteral("flightNumber"))->setText(QStringLiteral("  ek 9 "));
    dialog->lineEdit(QStringLiteral("airlineName"))->setText(QStringLiteral(" Emirates SkyCargo "));
    dialog->lineEdit(QStringLiteral("originIata"))->setText(QStringLiteral(" lhr"));
    dialog->lineEdit(QStringLiteral("destinationIata"))->setText(QStringLiteral("dxb "));
    dialog->lineEdit(QStringLiteral("aircraftType"))->setText(QStringLiteral(" B777F "));
    dialog->lineEdit(QStringLiteral("registration"))->setText(QStringLiteral(" A6-EFL "));
    dialog->lineEdit(QStringLiteral("standCode"))->setText(QStringLiteral("   "));
    dialog->lineEdit(QStringLiteral("gateCode"))->setText(QString());
    QTest::mouseClick(dialog->primaryButton(), Qt::LeftButton);

    // The view gives no dialog once it has closed. This is polled because closing may need the
    // event loop to run.
    QTRY_VERIFY(!screen.view->addFlightDialog());
    QCOMPARE(screen.engine.flights.size(), before + 1);
    const FlightRecord& added = screen.engine.flights.first();
    // The new id is the number of flights before the addition plus 10: 8 + 10 = 18. The record
    // goes to the front of the list, which is why first() is read here.
    QCOMPARE(added.id, before + 10);
    QCOMPARE(added.flightNumber, QStringLiteral("EK 9"));
    QCOMPARE(added.airlineName, QStringLiteral("Emirates SkyCargo"));
    QCOMPARE(added.flightType, QStringLiteral("ARRIVAL"));
    QCOMPARE(added.originIata, QStringLiteral("LHR"));
    QCOMPARE(added.destinationIata, QStringLiteral("DXB"));
    QCOMPARE(added.scheduledTime, kNow.addSecs(3600));
    QCOMPARE(added.aircraftType, QStringLiteral("B777F"));
    QCOMPARE(added.registration, QStringLiteral("A6-EFL"));
    // Blank input, be it spaces or nothing, is stored as a present but empty text. OptionalText()
    // on the carousel line is the other case, no value at all, and the two do not compare equal.
    QCOMPARE(added.standCode, OptionalText(QString()));
    QCOMPARE(added.gateCode, OptionalText(QString()));
    QCOMPARE(added.carouselCode, OptionalText());
    QCOMPARE(added.paxBooked, qint64(280));
    QCOMPARE(added.paxBoarded, qint64(0));
    QCOMPARE(added.status, QStringLiteral("SCHEDULED"));

    // First in the table; an empty stand is an empty cell, not "-".
    QCOMPARE(screen.shownIds().first(), added.id);
    QCOMPARE(screen.cellText(added.id, AodbView::StandColumn), QString());
    QCOMPARE(screen.cellText(added.id, AodbView::GateColumn), QString());
    QCOMPARE(screen.cellText(added.id, AodbView::PaxColumn), QStringLiteral("280 pax"));
}

void TestAodbView::scheduledFlightsGetConsecutiveIds() {
    Screen screen;
    const qsizetype before = screen.engine.flights.size();
    // The dialog is accepted with its initial values both times, so the two flights differ in
    // nothing but what the engine adds. Waiting for the first dialog to close keeps the second
    // round from getting the old one.
    for (int i = 0; i < 2; ++i) {
        AddFlightDialog* dialog = screen.openDialog();
        QVERIFY(dialog);
        QTest::mouseClick(dialog->primaryButton(), Qt::LeftButton);
        QTRY_VERIFY(!screen.view->addFlightDialog());
    }
    QCOMPARE(screen.engine.flights.size(), before + 2);
    // The first flight got 8 + 10 = 18 and was pushed to index 1 by the second, which got 9 + 10 =
    // 19. The id grows because the list does.
    QCOMPARE(screen.engine.flights.at(1).id, before + 10);
    QCOMPARE(screen.engine.flights.at(0).id, before + 11);
    // The initial values, as scheduled.
    const FlightRecord& added = screen.engine.flights.first();
    QCOMPARE(added.flightType, QStringLiteral("DEPARTURE"));
    QCOMPARE(added.flightNumber, QStringLiteral("EK 805"));
    QCOMPARE(added.airlineName, QStringLiteral("Emirates"));
    QCOMPARE(added.originIata, QStringLiteral("DXB"));
    QCOMPARE(added.destinationIata, QStringLiteral("SIN"));
    QCOMPARE(added.aircraftType, QStringLiteral("B777-300ER"));
    QCOMPARE(added.registration, QStringLiteral("A6-ENQ"));
    QCOMPARE(added.standCode, text("A3"));
    QCOMPARE(added.gateCode, text("A-03"));
    QCOMPARE(screen.cellText(added.id, AodbView::PaxColumn), QStringLiteral("0/280"));
}

void TestAodbView::cancelAddsNothingAndReopeningStartsAfresh() {
    Screen screen;
    const QList<FlightRecord> before = screen.engine.flights;
    AddFlightDialog* dialog = screen.openDialog();
    QVERIFY(dialog);
    // Edits a text field and the type, so that the second half can show that neither survives a
    // cancel.
    dialog->lineEdit(QStringLiteral("flightNumber"))->setText(QStringLiteral("XX 1"));
    dialog->comboBox(QStringLiteral("type"))->setCurrentIndex(1);
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    QTRY_VERIFY(!screen.view->addFlightDialog());
    QCOMPARE(screen.engine.flights.size(), before.size());

    dialog = screen.openDialog();
    QVERIFY(dialog);
    // Reads what the dialog would submit, without scheduling anything. The airline code is checked
    // here because the tests of the saved record do not look at it.
    const NewFlightForm form = dialog->form();
    QCOMPARE(form.flightType, QStringLiteral("DEPARTURE"));
    QCOMPARE(form.flightNumber, QStringLiteral("EK 805"));
    QCOMPARE(form.airlineCode, QStringLiteral("EK"));
    QCOMPARE(form.airlineName, QStringLiteral("Emirates"));
    QCOMPARE(form.originIata, QStringLiteral("DXB"));
    QCOMPARE(form.destinationIata, QStringLiteral("SIN"));
    QCOMPARE(form.aircraftType, QStringLiteral("B777-300ER"));
    QCOMPARE(form.registration, QStringLiteral("A6-ENQ"));
    QCOMPARE(form.standCode, QStringLiteral("A3"));
    QCOMPARE(form.gateCode, QStringLiteral("A-03"));
}

void TestAodbView::dialogScrollsInAShortWindow() {
    Screen screen(testFlights(), {1030, 360});
    QVERIFY(screen.show());
    AddFlightDialog* dialog = screen.openDialog();
    QVERIFY(dialog);
    // Waits for the dialog itself, not just its parent: the height and the scroll range mean
    // nothing before it has been laid out.
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QVERIFY(dialog->height() <= 360);
    auto* scroller = dialog->findChild<QScrollArea*>();
    QVERIFY(scroller);
    // A range above zero means that the form is taller than the space it got, so the fields scroll
    // and do not stretch the dialog beyond the 360 pixels of the screen.
    QVERIFY(scroller->verticalScrollBar()->maximum() > 0);
    QVERIFY(dialog->primaryButton()->isVisible());
}

// The dialog asks for codes, not names; the names come from flights already in the engine. A row
// gives the two codes as typed and the two names expected on the new record.
void TestAodbView::scheduledNames_data() {
    QTest::addColumn<QString>("origin");
    QTest::addColumn<QString>("destination");
    QTest::addColumn<QString>("originName");
    QTest::addColumn<QString>("destinationName");

    QTest::newRow("known as a destination") << "DXB"
                                            << "lhr"
                                            << "Dubai"
                                            << "London Heathrow";
    // Both codes occur as origins, of flights 4 and 3, though "SIN" is entered here as a
    // destination. The lookup thus has to search both ends of a route, and to clean " bkk " up
    // before it compares.
    QTest::newRow("known as an origin") << " bkk "
                                        << "SIN"
                                        << "Bangkok Suvarnabhumi"
                                        << "Singapore Changi";
    // With no flight to take a name from, the cleaned code stands in for it: "nrt" gives "NRT".
    QTest::newRow("code no flight has") << "DXB"
                                        << "nrt"
                                        << "Dubai"
                                        << "NRT";
    QTest::newRow("unknown origin, no fixed placeholder") << "xyz"
                                                          << "abc"
                                                          << "XYZ"
                                                          << "ABC";
    // Blank codes must not pick up a name from some record; the result is an empty name.
    QTest::newRow("empty codes") << ""
                                 << "  "
                                 << ""
                                 << "";
    // Flight 20 knows the code JED but carries no name; flight 21 names it.
    QTest::newRow("nameless flights are skipped") << "JED"
                                                  << "DXB"
                                                  << "Jeddah"
                                                  << "Dubai";
}

void TestAodbView::scheduledNames() {
    QFETCH(QString, origin);
    QFETCH(QString, destination);
    QFETCH(QString, originName);
    QFETCH(QString, destinationName);

    QList<FlightRecord> flights = testFlights();
    // Appended in this order on purpose: the flight without a name for JED comes first, so a
    // lookup that stopped at the first matching code would return an empty text instead of
    // "Jeddah".
    flights.append(flight(20, "SV 1", "Saudia", "ARRIVAL", "JED", "", "DXB", "Dubai", "A320", "HZ-1",
                          std::nullopt, std::nullopt, 1, 0, "SCHEDULED"));
    flights.append(flight(21, "SV 2", "Saudia", "DEPARTURE", "DXB", "Dubai", "JED", "Jeddah", "A320", "HZ-2",
                          std::nullopt, std::nullopt, 1, 0, "SCHEDULED"));
    Screen screen(flights);
    AddFlightDialog* dialog = screen.openDialog();
    QVERIFY(dialog);
    dialog->lineEdit(QStringLiteral("originIata"))->setText(origin);
    dialog->lineEdit(QStringLiteral("destinationIata"))->setText(destination);
    QTest::mouseClick(dialog->primaryButton(), Qt::LeftButton);
    QTRY_VERIFY(!screen.view->addFlightDialog());

    const FlightRecord& added = screen.engine.flights.first();
    QCOMPARE(added.originName, originName);
    QCOMPARE(added.destinationName, destinationName);
}

// Supplies main() and the QApplication behind the qApp used in initTestCase(). The moc file has to
// be included after it because the test class is declared in this source file and not in a header.
QTEST_MAIN(TestAodbView)
#include "tst_aodb_view.moc"
