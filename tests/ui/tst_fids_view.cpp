// The flight information boards: the operator's board inside the shell (rows, status words in
// the board language, the six-second rotation and its pause) and the unattended kiosk (its
// English start, the type flips in step with the languages, the window going full screen and
// coming back, and closing with the board underneath).

#include "services/qel_engine.h"
#include "support/memory_stores.h"
#include "theme/app_theme.h"
#include "views/fids/fids_board.h"
#include "views/fids/fids_board_delegate.h"
#include "views/fids/fids_board_model.h"
#include "views/fids/fids_board_style.h"
#include "views/fids/fids_header.h"
#include "views/fids/fids_kiosk_screen.h"
#include "views/fids/fids_view.h"
#include "views/shell/main_shell.h"
#include "widgets/elided_label.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtMath>

#include <climits>
#include <memory>
#include <numeric>
#include <utility>

using namespace qel;
using test::makeTestEngine;
using test::TestEngine;

namespace {

// 10:05:09 UTC is 14:05:09 in Dubai, the local time zone of these tests (see main).
const QDateTime kNow(QDate(2025, 3, 14), QTime(10, 5, 9), Qt::UTC);

// Wraps a literal as a present value, which is what separates code("  ") and code("") from
// std::nullopt in the flight lists: the first two are stored texts that happen to be blank, the
// last is no text at all. The cells test expects "--" for both kinds.
OptionalText code(const char* value) {
    return QString::fromUtf8(value);
}

// `place` and `iata` name the far end of the route; Dubai fills the other end, chosen by type. The
// comparison is exact, so any text other than "DEPARTURE", including a lower-case one, gets the
// arrival layout with Dubai as destination.
FlightRecord flight(qint64 id, const char* number, const char* type, const char* place, const char* iata,
                    OptionalText gate, OptionalText belt, OptionalText stand, const char* status,
                    const char* airline = "Emirates") {
    FlightRecord f;
    f.id = id;
    f.flightNumber = QString::fromUtf8(number);
    f.airlineName = QString::fromUtf8(airline);
    f.flightType = QString::fromUtf8(type);
    const bool departure = f.flightType == QLatin1String("DEPARTURE");
    f.originIata = departure ? QStringLiteral("DXB") : QString::fromUtf8(iata);
    f.originName = departure ? QStringLiteral("Dubai") : QString::fromUtf8(place);
    f.destinationIata = departure ? QString::fromUtf8(iata) : QStringLiteral("DXB");
    f.destinationName = departure ? QString::fromUtf8(place) : QStringLiteral("Dubai");
    // Ten minutes per id after 14:00 local time: id 1 gives 14:10 and id 3 gives 14:30, the texts
    // cells_data expects. QTime wraps at midnight while the date stays fixed, so id 60 reads 00:00
    // of the same day; the 300-flight list of the scroll test passes that point.
    f.scheduledTime = QDateTime(QDate(2025, 3, 14), QTime(14, 0).addSecs(id * 600), Qt::LocalTime);
    // The optionals are taken by value and moved on, so a caller can hand in std::nullopt or a
    // temporary from code() without a copy.
    f.gateCode = std::move(gate);
    f.carouselCode = std::move(belt);
    f.standCode = std::move(stand);
    f.status = QString::fromUtf8(status);
    return f;
}

// Ids 1, 3 and 5 are departures and ids 2 and 4 arrivals, interleaved so that a filter on type has
// something to skip. Tests address rows by position in the filtered list (row 1 of the departures
// is BA 108, id 3) and expect three and two rows, so a change of order or number here changes
// their expectations too.
QList<FlightRecord> testFlights() {
    return {
        flight(1, "EK 001", "DEPARTURE", "London Heathrow", "LHR", code("A-01"), std::nullopt, code("A1"),
               "BOARDING"),
        flight(2, "SQ 494", "ARRIVAL", "Singapore Changi", "SIN", std::nullopt, code("Belt 2"), code("B14"),
               "APPROACHING", "Singapore Airlines"),
        flight(3, "BA 108", "DEPARTURE", "London Heathrow", "LHR", std::nullopt, std::nullopt, std::nullopt,
               "GATE CLOSED", "British Airways"),
        flight(4, "FZ 742", "ARRIVAL", "Hamad Int Doha", "DOH", std::nullopt, std::nullopt, code("R21"),
               "LANDED", "flydubai"),
        flight(5, "LH 631", "DEPARTURE", "Frankfurt", "FRA", code("  "), std::nullopt, code(""), "DELAYED",
               "Lufthansa"),
        // Types are compared exactly: a lower-case type is on neither board.
        flight(6, "QR 1", "departure", "Doha", "DOH", code("C-01"), std::nullopt, code("C1"), "SCHEDULED"),
    };
}

AirportProfile dubai() {
    AirportProfile airport;
    airport.iataCode = QStringLiteral("DXB");
    airport.name = QStringLiteral("Dubai International");
    airport.city = QStringLiteral("Dubai");
    return airport;
}

// Fires the timer's timeout signal by name, so a rotation step needs no six-second wait. The call
// does not look at whether the timer is running: a stopped one delivers its tick as well, which
// kioskTicksAfterCloseChangeNothing relies on. Zero steps do nothing, giving the data rows their
// starting state.
void step(QTimer* timer, int steps = 1) {
    for (int i = 0; i < steps; ++i)
        QMetaObject::invokeMethod(timer, "timeout");
}

QString cell(const FidsBoardModel* model, int row, int column, int role = Qt::DisplayRole) {
    return model->index(row, column).data(role).toString();
}

// Returned as QRgb so that it compares directly with the fids:: colour constants; rgba() keeps the
// alpha channel in that comparison.
QRgb cellColor(const FidsBoardModel* model, int row, int column, int role = Qt::ForegroundRole) {
    return model->index(row, column).data(role).value<QColor>().rgba();
}

QString heading(const FidsBoardModel* model, int column) {
    return model->headerData(column, Qt::Horizontal).toString();
}

// The operator's board in a window of its own, on an engine with the test flights and a fixed
// clock.
struct Board {
    // The clock lambda captures `this` and reads `now` at each call, so a test moves the engine's
    // time by assigning to b.now. For the same reason a Board has to stay at the address where it
    // was built.
    explicit Board(QList<FlightRecord> flights = testFlights(), int width = 1280,
                   Qt::LayoutDirection direction = Qt::LeftToRight) {
        test = makeTestEngine([this] { return now; });
        // Flights and airport go in before the view is built, so a test can read rows and header
        // texts straight after construction. Texts changed later need a refresh() of the view to
        // appear.
        engine().flights = std::move(flights);
        engine().airport = dubai();
        window = std::make_unique<QWidget>();
        // Set on the window before the view exists; child widgets inherit the direction from their
        // parent, so this stands in for a shell running right to left.
        window->setLayoutDirection(direction);
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        view = new FidsView(engine(), window.get());
        layout->addWidget(view);
        window->resize(width, 720);
        // Shown because isVisible() is true for a child only when its ancestors are shown too; the
        // checks on the empty line, the headings and the kiosk would otherwise fail regardless of
        // the board's own state.
        window->show();
    }

    QelEngine& engine() { return *test.engine; }
    FidsBoardModel* model() const { return view->board()->model(); }
    QString title() const { return view->board()->titleLabel()->text(); }

    QDateTime now = kNow;
    // Declared before `window`, so it is destroyed after it: the view in the window holds on to
    // the engine, which must outlive it. `now` comes earlier still, since the engine's clock reads
    // it.
    TestEngine test;
    std::unique_ptr<QWidget> window;
    // Not owned here: the window is its parent and deletes it.
    FidsView* view = nullptr;
};

// The shell in a window, as the root shows it, with the engine refreshing it.
struct Shell {
    // The startup name, the flights and demo mode are set on the engine before MainShell is
    // constructed, because startupNamesOpenTheBoard reads the chosen screen directly afterwards.
    explicit Shell(const QString& startupScreen = QStringLiteral("FIDS"), int width = 1280) {
        test = makeTestEngine([] { return kNow; });
        engine().flights = testFlights();
        engine().defaultStartupScreen = startupScreen;
        engine().enterDemoMode();
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        shell = new MainShell(engine(), window.get());
        layout->addWidget(shell);
        // The pointer is tested inside the lambda at each call because the shell can be deleted
        // while the engine lives on, as the sign-out case of kioskClosesWithTheBoard does. A
        // change announced after that finds a null QPointer and does nothing.
        engine().addListener(shell, [this] {
            if (shell)
                shell->refresh();
        });
        window->resize(width, 720);
        window->show();
    }

    QelEngine& engine() { return *test.engine; }
    // Null when the screen in front is not the board, hence the QVERIFY(s.board()) before tests
    // use it. The pointer is fetched again on each call rather than stored, since the shell may
    // switch screens.
    FidsView* board() const { return qobject_cast<FidsView*>(shell->currentScreen()); }

    TestEngine test;
    std::unique_ptr<QWidget> window;
    // A QPointer, unlike the raw `view` in Board, because one test deletes the shell itself. It is
    // cleared by that deletion, and the window deletes the shell in the other tests.
    QPointer<MainShell> shell;
};

} // namespace

// QTest runs the private slots in the order declared and feeds each X() from the rows of X_data()
// when there is one. The test functions build their own Board or Shell, so no rotation position,
// window state or flight change passes from one to the next, and a test can be run alone.
class TestFidsView : public QObject {
    Q_OBJECT

private slots:
    // The operator's board.
    void headerClockAndNotice();
    void rowsOfTheSelectedTypeInListOrder();
    void cells_data();
    void cells();
    void statusWords_data();
    void statusWords();
    void rotationStepsEverySixSeconds();
    void pauseKeepsTheLanguageUntilResumed();
    void emptyArrivalsShowTheLineUnderArrivalHeadings();
    void shellLanguageChangesNothingOnTheBoard();
    void refreshKeepsTheScrollPosition();
    void statusColours_data();
    void statusColours();
    void columnWidths_data();
    void columnWidths();
    void everyColumnInViewAndHeadingsWhole_data();
    void everyColumnInViewAndHeadingsWhole();
    void longTextsNeverWidenThePage();
    void cutLatinTextEndsInItsEllipsisRightToLeft();
    void headerArrangement_data();
    void headerArrangement();
    void compactShellIsNotHeldWide();
    void readingDirection();

    // The kiosk.
    void kioskStartsWithEnglishDepartures();
    void kioskRotation_data();
    void kioskRotation();
    void kioskCellsAndEmptyList();
    void kioskWindowStateRoundTrip_data();
    void kioskWindowStateRoundTrip();
    void kioskLeavesOnEscape();
    void kioskTicksAfterCloseChangeNothing();
    void kioskCoversTheWindow();
    void kioskClosesWithTheBoard_data();
    void kioskClosesWithTheBoard();
    void boardRotatesUnderTheKiosk();
    void startupNamesOpenTheBoard_data();
    void startupNamesOpenTheBoard();
};

// ---- The operator's board -----------------------------------------------------------------------

void TestFidsView::headerClockAndNotice() {
    Board b;
    FidsBoard* board = b.view->board();
    QCOMPARE(board->iataBox()->text(), QStringLiteral("DXB"));
    QCOMPARE(b.title(), QStringLiteral("DEPARTURES"));
    // Latin titles are spaced out by 3 px; rotationStepsEverySixSeconds checks that the spacing
    // goes to zero in Arabic and returns in French.
    QCOMPARE(board->titleLabel()->font().letterSpacing(), 3.0);
    QCOMPARE(board->subtitleLabel()->text(),
             QStringLiteral("Dubai International \u2022 TERMINAL OPERATIONS FIDS"));
    QCOMPARE(board->clockLabel()->text(), QStringLiteral("14:05:09"));
    QCOMPARE(board->clockCaptionLabel()->text(), QStringLiteral("UTC: 10:05 \u2022 LOC: Dubai"));
    QVERIFY(board->noticeLabel()->text().startsWith(
        QStringLiteral("PASSENGER NOTICE: Gate closes strictly 20 minutes prior to departure. ")));
    QVERIFY(board->noticeLabel()->text().endsWith(QStringLiteral("Current display language: EN")));
    QVERIFY(b.view->typeTab(QStringLiteral("DEPARTURE"))->isChecked());
    QVERIFY(!b.view->typeTab(QStringLiteral("ARRIVAL"))->isChecked());
    QCOMPARE(b.view->rotationButton()->toolTip(), QStringLiteral("Pause Language Cycle"));
    QCOMPARE(b.view->kioskButton()->toolTip(),
             QStringLiteral("Fullscreen TV Kiosk Mode (Smart TV / Concourse)"));
    QVERIFY(b.view->rotationTimer()->isActive());
    QCOMPARE(b.view->rotationTimer()->interval(), 6000);

    // No clock of its own: the time moves at the next rebuild.
    b.now = kNow.addSecs(75);
    QCOMPARE(board->clockLabel()->text(), QStringLiteral("14:05:09"));
    b.view->refresh();
    // 14:05:09 plus 75 seconds. The caption has no seconds, so only its minute moves, from 10:05
    // to 10:06.
    QCOMPARE(board->clockLabel()->text(), QStringLiteral("14:06:24"));
    QCOMPARE(board->clockCaptionLabel()->text(), QStringLiteral("UTC: 10:06 \u2022 LOC: Dubai"));
}

void TestFidsView::rowsOfTheSelectedTypeInListOrder() {
    Board b;
    FidsBoardModel* model = b.model();
    // Ids 1, 3 and 5. The lower-case "departure" of id 6 would make a fourth row if types were
    // compared without regard to case.
    QCOMPARE(model->rowCount(), 3);
    QCOMPARE(cell(model, 0, FidsBoardModel::FlightColumn), QStringLiteral("EK 001"));
    QCOMPARE(cell(model, 1, FidsBoardModel::FlightColumn), QStringLiteral("BA 108"));
    QCOMPARE(cell(model, 2, FidsBoardModel::FlightColumn), QStringLiteral("LH 631"));

    QTest::mouseClick(b.view->typeTab(QStringLiteral("ARRIVAL")), Qt::LeftButton);
    QCOMPARE(b.view->selectedType(), QStringLiteral("ARRIVAL"));
    QCOMPARE(model->rowCount(), 2);
    QCOMPARE(cell(model, 0, FidsBoardModel::FlightColumn), QStringLiteral("SQ 494"));
    QCOMPARE(cell(model, 1, FidsBoardModel::FlightColumn), QStringLiteral("FZ 742"));

    // A flight added by the engine appears at its place in the list.
    b.engine().flights.prepend(flight(7, "EK 900", "ARRIVAL", "Paris", "CDG", std::nullopt, code("Belt 9"),
                                      std::nullopt, "SCHEDULED"));
    b.view->refresh();
    QCOMPARE(model->rowCount(), 3);
    // Id 7 is scheduled for 15:10, after both other arrivals (14:20 and 14:40), yet it is expected
    // on top because it was put in front of the engine's list. The board keeps list order and does
    // not sort by time.
    QCOMPARE(cell(model, 0, FidsBoardModel::FlightColumn), QStringLiteral("EK 900"));
}

// The texts follow the column order: time, flight, airline, route, gate or belt, stand, status.
// The fifth column is shared: a departure shows its gate there, an arrival its belt.
void TestFidsView::cells_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("cells");
    QTest::newRow("departure") << "DEPARTURE" << 0
                               << QStringList{"14:10", "EK 001", "Emirates", "LONDON HEATHROW (LHR)",
                                              "A-01",  "A1",     "BOARDING"};
    QTest::newRow("departure without gate or stand")
        << "DEPARTURE" << 1 << QStringList{"14:30", "BA 108", "British Airways", "LONDON HEATHROW (LHR)",
                                           "--",    "--",     "GATE CLOSED"};
    QTest::newRow("blank gate and stand read as none")
        << "DEPARTURE" << 2
        << QStringList{"14:50", "LH 631", "Lufthansa", "FRANKFURT (FRA)", "--", "--", "DELAYED"};
    QTest::newRow("arrival with belt")
        << "ARRIVAL" << 0 << QStringList{"14:20",  "SQ 494", "Singapore Airlines", "SINGAPORE CHANGI (SIN)",
                                         "Belt 2", "B14",    "APPROACHING"};
    QTest::newRow("arrival without belt")
        << "ARRIVAL" << 1
        << QStringList{"14:40", "FZ 742", "flydubai", "HAMAD INT DOHA (DOH)", "--", "R21", "LANDED"};
}

void TestFidsView::cells() {
    QFETCH(QString, type);
    QFETCH(int, row);
    QFETCH(QStringList, cells);
    Board b;
    b.view->selectType(type);
    for (int column = 0; column < FidsBoardModel::ColumnCount; ++column)
        QCOMPARE(cell(b.model(), row, column), cells.at(column));
    // The flight number is amber in every data row, whatever the status; the status colours have a
    // test of their own.
    QCOMPARE(cellColor(b.model(), row, FidsBoardModel::FlightColumn), fids::kAmber);
    const auto statusAlignment = b.model()
                                     ->index(row, FidsBoardModel::StatusColumn)
                                     .data(Qt::TextAlignmentRole)
                                     .value<Qt::Alignment>();
    // Tested as a single bit, since the alignment is a set of flags and may carry a vertical part
    // beside the horizontal one.
    QVERIFY(statusAlignment & Qt::AlignRight);
}

// `steps` is both the number of ticks and the index in the rotation. Words with a translation
// change with it, and "delayed" finds the same German word as "DELAYED". The loop at the end adds
// 18 rows, three words in six languages, that must stay as stored.
void TestFidsView::statusWords_data() {
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("steps"); // 0 en, 1 ar, 2 fr, 3 es, 4 zh, 5 de
    QTest::addColumn<QString>("shown");
    QTest::newRow("BOARDING, en") << "BOARDING" << 0 << "BOARDING";
    QTest::newRow("BOARDING, ar") << "BOARDING" << 1 << QStringLiteral("صعود الركاب");
    QTest::newRow("DELAYED, ar") << "DELAYED" << 1 << QStringLiteral("متأخرة");
    QTest::newRow("CANCELLED, fr") << "CANCELLED" << 2 << QStringLiteral("ANNULÉ");
    QTest::newRow("BOARDING, zh") << "BOARDING" << 4 << QStringLiteral("正在登机");
    QTest::newRow("DELAYED, de") << "DELAYED" << 5 << QStringLiteral("VERSPÄTET");
    QTest::newRow("lower-case word, de") << "delayed" << 5 << QStringLiteral("VERSPÄTET");
    for (int steps = 0; steps < 6; ++steps) {
        // Taken from the board's own list, so the row names follow the rotation order if it
        // changes. The joined name is a temporary that lives to the end of the newRow statement.
        const QByteArray language = fids::rotationLanguages().at(steps).toLatin1();
        QTest::newRow(("GATE CLOSED, " + language).constData()) << "GATE CLOSED" << steps << "GATE CLOSED";
        QTest::newRow(("ON TIME, " + language).constData()) << "ON TIME" << steps << "ON TIME";
        QTest::newRow(("SCHEDULED, " + language).constData()) << "SCHEDULED" << steps << "SCHEDULED";
    }
}

void TestFidsView::statusWords() {
    QFETCH(QString, status);
    QFETCH(int, steps);
    QFETCH(QString, shown);
    // A single departure, so row 0 is the flight under test. The bytes of toUtf8() live until the
    // end of this statement, by which time flight() has copied them into a QString.
    Board b({flight(1, "EK 001", "DEPARTURE", "Paris", "CDG", code("A1"), std::nullopt, code("A1"),
                    status.toUtf8().constData())});
    step(b.view->rotationTimer(), steps);
    QCOMPARE(cell(b.model(), 0, FidsBoardModel::StatusColumn), shown);
}

void TestFidsView::rotationStepsEverySixSeconds() {
    Board b;
    QStringList seen;
    // The code is noted before the step, so the list opens with the starting language and its
    // seventh entry proves the wrap from index 5 back to 0. The seventh step then moves on to
    // index 1.
    for (int i = 0; i < 7; ++i) {
        seen << b.view->languageCode();
        step(b.view->rotationTimer());
    }
    QCOMPARE(seen, (QStringList{"en", "ar", "fr", "es", "zh", "de", "en"}));

    // Seven shown, so the board is in Arabic: no letter spacing, headings in Arabic.
    QCOMPARE(b.view->languageCode(), QStringLiteral("ar"));
    QCOMPARE(b.title(), QStringLiteral("المغادرون"));
    // Arabic letters join up, and spacing between them would pull the words apart.
    QCOMPARE(b.view->board()->titleLabel()->font().letterSpacing(), 0.0);
    QCOMPARE(heading(b.model(), FidsBoardModel::RouteColumn), QStringLiteral("الوجهة"));
    b.view->selectType(QStringLiteral("ARRIVAL"));
    QCOMPARE(b.title(), QStringLiteral("القادمون"));
    QCOMPARE(b.view->languageIndex(), 1); // a type change keeps the language

    step(b.view->rotationTimer()); // French: letter spacing again
    QCOMPARE(b.title(), QStringLiteral("ARRIVÉES"));
    QCOMPARE(b.view->board()->titleLabel()->font().letterSpacing(), 3.0);
    // With arrivals selected the gate column carries the belt heading, here in French.
    QCOMPARE(heading(b.model(), FidsBoardModel::GateColumn), QStringLiteral("TAPIS"));
    QCOMPARE(b.view->t(QStringLiteral("status")), QStringLiteral("Statut")); // the board's language
    QVERIFY(b.view->board()->noticeLabel()->text().endsWith(QStringLiteral(": FR")));
    // The tabs and the fixed texts stay English.
    QCOMPARE(b.view->typeTab(QStringLiteral("ARRIVAL"))->text(), QStringLiteral("ARRIVALS"));
    QCOMPARE(b.view->board()->subtitleLabel()->text(),
             QStringLiteral("Dubai International \u2022 TERMINAL OPERATIONS FIDS"));
}

void TestFidsView::pauseKeepsTheLanguageUntilResumed() {
    Board b;
    step(b.view->rotationTimer(), 2);
    QCOMPARE(b.view->languageCode(), QStringLiteral("fr"));

    QTest::mouseClick(b.view->rotationButton(), Qt::LeftButton);
    // The pause is a flag the view consults when a tick arrives; stopping the timer is not how it
    // is done, as the next check on the timer shows.
    QVERIFY(!b.view->isRotating());
    QCOMPARE(b.view->rotationButton()->toolTip(), QStringLiteral("Resume Language Cycle"));
    QVERIFY(b.view->rotationTimer()->isActive()); // keeps running, skipping its steps
    step(b.view->rotationTimer(), 4);
    // The four ticks are dropped, not saved up. Had they counted, the board would stand at (2 + 4)
    // mod 6 = 0, English; it is still at index 2, and the first tick after resuming goes to index
    // 3, Spanish.
    QCOMPARE(b.view->languageCode(), QStringLiteral("fr"));
    QCOMPARE(b.title(), QStringLiteral("DÉPARTS"));

    QTest::mouseClick(b.view->rotationButton(), Qt::LeftButton);
    QVERIFY(b.view->isRotating());
    QCOMPARE(b.view->rotationButton()->toolTip(), QStringLiteral("Pause Language Cycle"));
    QCOMPARE(b.view->languageCode(), QStringLiteral("fr"));
    step(b.view->rotationTimer());
    QCOMPARE(b.view->languageCode(), QStringLiteral("es"));
    QCOMPARE(b.title(), QStringLiteral("SALIDAS"));
}

void TestFidsView::emptyArrivalsShowTheLineUnderArrivalHeadings() {
    QList<FlightRecord> departuresOnly = testFlights();
    // Removes the exact "ARRIVAL" records. Four flights remain, of which three are departures and
    // one, with its lower-case type, belongs to neither list, so the arrivals board really is
    // empty.
    departuresOnly.removeIf([](const FlightRecord& f) { return f.flightType == QLatin1String("ARRIVAL"); });
    Board b(departuresOnly);
    QLabel* line = b.view->board()->emptyLabel();
    QVERIFY(!line->isVisible());

    QTest::mouseClick(b.view->typeTab(QStringLiteral("ARRIVAL")), Qt::LeftButton);
    // An empty list hides neither title nor headings: the checks that follow want them present and
    // switched to their arrival wording, with the line of text below.
    QCOMPARE(b.model()->rowCount(), 0);
    QVERIFY(line->isVisible());
    QCOMPARE(line->text(), QStringLiteral("NO SCHEDULED MOVEMENTS"));
    QCOMPARE(b.title(), QStringLiteral("ARRIVALS"));
    QCOMPARE(heading(b.model(), FidsBoardModel::RouteColumn), QStringLiteral("ORIGIN"));
    QCOMPARE(heading(b.model(), FidsBoardModel::GateColumn), QStringLiteral("BELT"));
    QVERIFY(b.view->board()->table()->horizontalHeader()->isVisible());

    // The line stays English in every board language.
    step(b.view->rotationTimer(), 4);
    QCOMPARE(line->text(), QStringLiteral("NO SCHEDULED MOVEMENTS"));
    // Four steps from English lead to Chinese. The heading has followed while the line has not,
    // which shows that the rebuild did take place.
    QCOMPARE(heading(b.model(), FidsBoardModel::RouteColumn), QStringLiteral("始发地"));

    QTest::mouseClick(b.view->typeTab(QStringLiteral("DEPARTURE")), Qt::LeftButton);
    QVERIFY(!line->isVisible());
}

void TestFidsView::shellLanguageChangesNothingOnTheBoard() {
    Board b;
    // Switches the engine's language, the one the shell shows, and not the board's rotation index.
    // If the board took its language from here, row 2 would read VERSPÄTET instead of DELAYED.
    b.engine().switchLanguage(QStringLiteral("de"));
    b.view->refresh();
    QCOMPARE(b.title(), QStringLiteral("DEPARTURES"));
    QCOMPARE(heading(b.model(), FidsBoardModel::TimeColumn), QStringLiteral("TIME"));
    QCOMPARE(cell(b.model(), 2, FidsBoardModel::StatusColumn), QStringLiteral("DELAYED"));
    QCOMPARE(b.view->board()->layoutDirection(), Qt::LeftToRight);
}

void TestFidsView::refreshKeepsTheScrollPosition() {
    // Long enough to scroll well past one window, with row n holding id n + 1 so that a flight can
    // be found again by its row.
    QList<FlightRecord> many;
    for (int id = 1; id <= 300; ++id)
        many.append(flight(id, "EK 1", "DEPARTURE", "Paris", "CDG", code("A1"), std::nullopt, code("A1"),
                           "BOARDING"));
    Board b(many);
    QScrollBar* bar = b.view->board()->table()->verticalScrollBar();
    // Ensures that the 2000 set next is not clamped. It also shows that the bar counts pixels: by
    // whole rows, 300 flights could not reach a maximum above 300.
    QVERIFY(bar->maximum() > 2000);
    bar->setValue(2000);

    step(b.view->rotationTimer());
    QCOMPARE(bar->value(), 2000);
    // Id 150 sits in row 149. One changed text and one row fewer make this refresh a real change
    // of content, and the position must survive it just as it survived the language step.
    b.engine().updateFlightStatus(150, QStringLiteral("DELAYED"));
    b.engine().flights.removeLast();
    b.view->refresh();
    QCOMPARE(b.model()->rowCount(), 299);
    QCOMPARE(bar->value(), 2000);
    // Arabic, since one rotation step came before; it proves the new status arrived while the
    // scroll position held.
    QCOMPARE(cell(b.model(), 149, FidsBoardModel::StatusColumn), QStringLiteral("متأخرة"));

    // Another type is another list: it starts at the top.
    b.view->selectType(QStringLiteral("ARRIVAL"));
    b.view->selectType(QStringLiteral("DEPARTURE"));
    // The arrivals list is empty here, so the detour cannot have scrolled anywhere; what counts is
    // that returning to the departures does not bring back the old 2000.
    QCOMPARE(bar->value(), 0);
}

// The board and the kiosk colour the same word by different rules: DELAYED is orange on one and
// red on the other, and FINAL CALL is green on one and amber on the other. Colours go by the exact
// stored word, so "delayed" ends up green on both, although the translation lookup accepts it in
// lower case.
void TestFidsView::statusColours_data() {
    QTest::addColumn<QString>("status");
    QTest::addColumn<QRgb>("board");
    QTest::addColumn<QRgb>("kiosk");
    QTest::newRow("BOARDING") << "BOARDING" << fids::kAmber << fids::kAmber;
    QTest::newRow("ACTIVE") << "ACTIVE" << fids::kAmber << fids::kGreen;
    QTest::newRow("FINAL CALL") << "FINAL CALL" << fids::kGreen << fids::kAmber;
    QTest::newRow("GATE CLOSED") << "GATE CLOSED" << fids::kOrange << fids::kGreen;
    QTest::newRow("DELAYED") << "DELAYED" << fids::kOrange << fids::kRed;
    QTest::newRow("CANCELLED") << "CANCELLED" << fids::kRed << fids::kRed;
    QTest::newRow("SCHEDULED") << "SCHEDULED" << fids::kGreen << fids::kGreen;
    QTest::newRow("lower case is another word") << "delayed" << fids::kGreen << fids::kGreen;
}

void TestFidsView::statusColours() {
    QFETCH(QString, status);
    QFETCH(QRgb, board);
    QFETCH(QRgb, kiosk);
    Board b({flight(1, "EK 001", "DEPARTURE", "Paris", "CDG", code("A1"), std::nullopt, code("A1"),
                    status.toUtf8().constData())});
    QCOMPARE(cellColor(b.model(), 0, FidsBoardModel::StatusColumn), board);
    // The time cell carries the status colour under AccentRole, so the two must change together.
    QCOMPARE(cellColor(b.model(), 0, FidsBoardModel::TimeColumn, FidsBoardModel::AccentRole), board);

    FidsKioskScreen* screen = b.view->openKiosk();
    // Three checks cover English, Arabic and French, the languages the kiosk pairs with
    // departures. The step after the last check flips it to arrivals, where this one-flight list
    // has no row 0 left to read.
    for (int steps = 0; steps < 3; ++steps) { // the same colour in every language
        QCOMPARE(cell(screen->board()->model(), 0, FidsBoardModel::StatusColumn), status);
        QCOMPARE(cellColor(screen->board()->model(), 0, FidsBoardModel::StatusColumn), kiosk);
        step(screen->rotationTimer());
    }
}

// The six widths leave out the status column, which takes whatever remains but has a minimum. The
// board therefore needs 820 + 160 = 980 px for full size and the kiosk 1040 + 170 = 1210 px, so of
// the two widths tested 1600 fits both and 700 fits neither.
void TestFidsView::columnWidths_data() {
    QTest::addColumn<bool>("kiosk");
    QTest::addColumn<QList<int>>("widths");
    QTest::addColumn<int>("minimumStatus");
    QTest::newRow("board") << false << QList<int>{100, 120, 180, 240, 90, 90} << 160;
    QTest::newRow("kiosk") << true << QList<int>{130, 150, 220, 300, 120, 120} << 170;
}

void TestFidsView::columnWidths() {
    QFETCH(bool, kiosk);
    QFETCH(QList<int>, widths);
    QFETCH(int, minimumStatus);
    Board b;
    FidsBoard* board = b.view->board();
    QWidget* page = b.window.get();
    // The kiosk is a child of the window, so it is resized directly; the window under it is full
    // screen and keeps its own size.
    if (kiosk) {
        FidsKioskScreen* screen = b.view->openKiosk();
        QApplication::processEvents(); // the window's own full-screen resize comes first
        board = screen->board();
        page = screen;
    }
    FidsBoardTable* table = board->table();
    QHeaderView* headings = table->horizontalHeader();
    const int fixed = std::accumulate(widths.begin(), widths.end(), 0);
    const int designCell = board->style().cellPixelSize;

    for (const int width : {1600, 700}) {
        page->resize(width, 720);
        QTRY_COMPARE(board->width(), width);
        QVERIFY(!table->verticalScrollBar()->isVisible()); // a few rows: all the width is the rows'
        // The viewport is measured, not the page, because its width is what the columns share.
        // With all 700 px available the board's scale is 700 / 980, about 0.71, which takes the
        // 100 px time column to about 71 px.
        const int rowWidth = table->viewport()->width();
        // Full size while the columns fit; narrower, all of them shrink in the same proportion.
        const qreal scale = qMin(1.0, rowWidth / static_cast<qreal>(fixed + minimumStatus));
        int first = 0;
        for (int column = 0; column < widths.size(); ++column) {
            // Scaled widths are rarely whole numbers, so a pixel either way is allowed for
            // rounding. At scale 1 there is nothing to round and the next block asks for the exact
            // design widths.
            QVERIFY2(qAbs(headings->sectionSize(column) - widths.at(column) * scale) <= 1.0,
                     qPrintable(QStringLiteral("width %1, column %2: %3")
                                    .arg(width)
                                    .arg(column)
                                    .arg(headings->sectionSize(column))));
            first += headings->sectionSize(column);
        }
        if (scale == 1.0) {
            for (int column = 0; column < widths.size(); ++column)
                QCOMPARE(headings->sectionSize(column), widths.at(column));
        }
        // The status column absorbs the rounding of the other six, so the columns add up to the
        // viewport exactly, with neither a gap at the end nor a pixel to scroll.
        QCOMPARE(headings->sectionSize(FidsBoardModel::StatusColumn), rowWidth - first);
        QVERIFY(headings->sectionSize(FidsBoardModel::StatusColumn) >= qFloor(minimumStatus * scale));
        // Nothing to scroll sideways, and the type shrinks with the columns.
        QCOMPARE(table->horizontalScrollBar()->maximum(), 0);
        // The cell font follows the same factor as the columns. If it kept its design size on a
        // narrow page, texts would be cut sooner the narrower the board became.
        QCOMPARE(board->delegate()->cellFont(FidsBoardModel::FlightColumn).pixelSize(),
                 qRound(designCell * scale));
    }
}

namespace {

// Where a heading is painted: its font, and the rect its text is given (in the header's
// coordinates).
QFont headingFont(const FidsBoard* board, int column) {
    return board->table()->headings()->headingFont(column);
}

QRect headingTextArea(const FidsBoard* board, int column) {
    return board->table()->headings()->textArea(column);
}

// The leftmost and rightmost columns of `image` within `rect` holding ink: pixels clearly unlike
// `background` (faint anti-aliasing does not count). Empty when there is none.
std::pair<int, int> inkSpan(const QImage& image, const QRect& rect, QRgb background) {
    // Starting values turned the wrong way round, so that without ink the result has left greater
    // than right; callers test left <= right before using either edge. The columns returned count
    // from the image's edge, not from that of `rect`.
    int left = INT_MAX;
    int right = INT_MIN;
    // Clipping keeps pixel() within the image when a cell reaches past the visible viewport.
    // `rect` is taken as image pixels, which equal widget coordinates at a device pixel ratio of
    // 1.
    const QRect inside = rect & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            const int difference =
                qMax(qAbs(qRed(pixel) - qRed(background)),
                     qMax(qAbs(qGreen(pixel) - qGreen(background)), qAbs(qBlue(pixel) - qBlue(background))));
            if (difference > 48) {
                left = qMin(left, x);
                right = qMax(right, x);
            }
        }
    }
    return {left, right};
}

} // namespace

void TestFidsView::everyColumnInViewAndHeadingsWhole_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("kiosk");
    QTest::addColumn<QString>("language");
    // Three widths, two surfaces and three languages make 18 rows. German and Arabic join English
    // for different reasons: Arabic also mirrors the shell, and German is a language the kiosk
    // pairs with arrivals.
    for (const int width : {600, 900, 1280}) {
        for (const bool kiosk : {false, true}) {
            for (const char* language : {"en", "de", "ar"}) {
                const QString name =
                    QStringLiteral("%1, %2, %3").arg(kiosk ? "kiosk" : "board").arg(width).arg(language);
                QTest::newRow(qPrintable(name)) << width << kiosk << QString::fromLatin1(language);
            }
        }
    }
}

// The board inside the shell (whose sidebar takes its room, and which lays the board out right
// to left in Arabic) and the kiosk over the whole window: every column's heading and cells are
// in view without scrolling, no heading is cut at the size it is painted in, and each heading
// sits over its cells, its text on the same edge as theirs.
void TestFidsView::everyColumnInViewAndHeadingsWhole() {
    QFETCH(int, width);
    QFETCH(bool, kiosk);
    QFETCH(QString, language);
    Shell s(QStringLiteral("FIDS"), width);
    // The shell in the same language: its sidebar takes its room, and Arabic turns the board round.
    s.engine().switchLanguage(language);
    QTRY_COMPARE(s.shell->layoutDirection(),
                 language == QLatin1String("ar") ? Qt::RightToLeft : Qt::LeftToRight);
    QVERIFY(s.board());
    FidsBoard* board = s.board()->board();
    // What the user can see of the shell's content. A board wider than this area would still have
    // correct column geometry of its own, so the rects are compared with the area and not just
    // with the table.
    QWidget* visible = s.shell->contentArea()->viewport();
    QStringList types;
    if (kiosk) {
        FidsKioskScreen* screen = s.board()->openKiosk();
        QApplication::processEvents(); // the window's own full-screen resize comes first
        s.window->resize(width, 720);
        QTRY_COMPARE(screen->width(), width);
        // The kiosk pairs departures with en and ar, arrivals with de.
        while (screen->languageCode() != language)
            step(screen->rotationTimer());
        board = screen->board();
        visible = screen;
        types << screen->shownType();
    } else {
        QTRY_COMPARE(s.window->width(), width);
        // Ends because the tested codes are all in the rotation: English needs no step, Arabic one
        // and German five. The kiosk loop above ends for the same reason.
        while (s.board()->languageCode() != language)
            step(s.board()->rotationTimer());
        types << QStringLiteral("DEPARTURE") << QStringLiteral("ARRIVAL");
    }
    QCOMPARE(board->languageCode(), language);

    FidsBoardTable* table = board->table();
    QHeaderView* headings = table->horizontalHeader();
    FidsBoardModel* model = board->model();
    const QWidget* window = s.window.get();
    // Table, headings and visible area have different parents, so their rects are mapped into the
    // window's coordinates before they are compared.
    const QRect shown(visible->mapTo(window, QPoint(0, 0)), visible->size());
    for (const QString& type : types) {
        if (!kiosk)
            s.board()->selectType(type);
        QCOMPARE(model->type(), type);
        // Lets pending layout and resize events run after the type change, since the rects and the
        // grabbed images below must show the settled table.
        QApplication::processEvents();
        QVERIFY(model->rowCount() > 0);
        const QRect rows(table->viewport()->mapTo(window, QPoint(0, 0)), table->viewport()->size());
        QVERIFY2(shown.contains(rows), qPrintable(QStringLiteral("rows %1,%2 %3 wide, shown %4,%5 %6 wide")
                                                      .arg(rows.x())
                                                      .arg(rows.y())
                                                      .arg(rows.width())
                                                      .arg(shown.x())
                                                      .arg(shown.y())
                                                      .arg(shown.width())));
        QCOMPARE(table->horizontalScrollBar()->maximum(), 0);

        // Grabbed once per type, then measured column by column. Both images are in viewport
        // coordinates, so section and cell rects apply to them without mapping.
        const QImage headingImage = headings->viewport()->grab().toImage();
        const QImage rowImage = table->viewport()->grab().toImage();
        for (int column = 0; column < FidsBoardModel::ColumnCount; ++column) {
            const QString text = model->headerData(column, Qt::Horizontal).toString();
            const QString where = QStringLiteral("%1 %2 (\"%3\")").arg(type).arg(column).arg(text);
            // In view: the heading's and the cells' rects, in the window's coordinates.
            const QRect section(headings->sectionViewportPosition(column), 0, headings->sectionSize(column),
                                headings->viewport()->height());
            const QRect heading(headings->viewport()->mapTo(window, section.topLeft()), section.size());
            const QRect cellInRows = table->visualRect(model->index(0, column));
            const QRect cell(table->viewport()->mapTo(window, cellInRows.topLeft()), cellInRows.size());
            QVERIFY2(section.width() > 0 && rows.left() <= heading.left() && heading.right() <= rows.right(),
                     qPrintable(where));
            QVERIFY2(rows.left() <= cell.left() && cell.right() <= rows.right(), qPrintable(where));
            // Over its cells.
            QCOMPARE(heading.left(), cell.left());
            QCOMPARE(heading.right(), cell.right());

            // Whole: the text fits the room it is given, in the font it is painted in.
            const QRect area = headingTextArea(board, column);
            const int advance = QFontMetrics(headingFont(board, column)).horizontalAdvance(text);
            QVERIFY2(area.left() >= section.left() && area.right() <= section.right(), qPrintable(where));
            QVERIFY2(advance <= area.width(),
                     qPrintable(QStringLiteral("%1: %2 px in %3").arg(where).arg(advance).arg(area.width())));
            // And still readable: no heading below 9 px (or the row's size, on a board whose
            // headings are smaller than that).
            const int rowSize = board->table()->headings()->headingFont(FidsBoardModel::TimeColumn).pixelSize();
            QVERIFY2(headingFont(board, column).pixelSize() >= qMin(9, rowSize),
                     qPrintable(QStringLiteral("%1: %2 px").arg(where).arg(headingFont(board, column).pixelSize())));

            // On the same edge as the cells' text: the leading one, the status's trailing one.
            const auto [headingLeft, headingRight] = inkSpan(headingImage, section, fids::kHeadingBackground);
            // Past the leading bar at the row's edge.
            const int bar = FidsBoardDelegate::kLeadingBarWidth + 1;
            const auto [cellLeft, cellRight] =
                inkSpan(rowImage, cellInRows.adjusted(bar, 0, -bar, 0), fids::kRowEven);
            QVERIFY2(headingLeft <= headingRight && cellLeft <= cellRight, qPrintable(where));
            const bool trailing = column == FidsBoardModel::StatusColumn;
            // Two reversals that cancel out: texts start at the left, a right-to-left board flips
            // that, and the status column flips it again. In Arabic, then, the status is compared
            // at its left edge and the other columns at their right.
            const bool atRight = (table->layoutDirection() == Qt::RightToLeft) != trailing;
            const int headingEdge = atRight ? headingRight : headingLeft;
            const int cellEdge = atRight ? cellRight : cellLeft;
            // Glyphs' side bearings differ by a pixel or two.
            QVERIFY2(qAbs(headingEdge - cellEdge) <= 3,
                     qPrintable(QStringLiteral("%1: heading's text at %2, cells' at %3")
                                    .arg(where)
                                    .arg(headingEdge)
                                    .arg(cellEdge)));
        }
    }
}

void TestFidsView::longTextsNeverWidenThePage() {
    QList<FlightRecord> flights = testFlights();
    // Unbroken runs of one letter offer no place to wrap, so a label or cell that asked for its
    // full text width would push the page far beyond 600 px.
    flights[0].airlineName = QString(300, QLatin1Char('W'));
    flights[0].destinationName = QString(300, QLatin1Char('X'));
    flights[0].gateCode = QString(80, QLatin1Char('G'));
    Board b(flights, 600);
    b.engine().airport.name = QString(400, QLatin1Char('N'));
    b.engine().airport.city = QString(200, QLatin1Char('C'));
    b.engine().airport.iataCode = QString(60, QLatin1Char('I'));
    b.view->refresh();
    // A layout does not let its window shrink below its minimum size, so a long text leaking into
    // a size hint would show here first and then keep the view from reaching 600 px.
    QVERIFY2(b.window->minimumSizeHint().width() <= 600,
             qPrintable(QString::number(b.window->minimumSizeHint().width())));
    QTRY_COMPARE(b.view->width(), 600);

    ElidedLabel* subtitle = b.view->board()->subtitleLabel();
    QVERIFY(subtitle->displayedText().endsWith(QStringLiteral("…")));
    // Cutting affects only what is painted: text() still returns the whole string, and the tooltip
    // offers it to the reader.
    QCOMPARE(subtitle->toolTip(), subtitle->text());
    QVERIFY(b.view->board()->clockCaptionLabel()->displayedText().endsWith(QStringLiteral("…")));
    QVERIFY(b.view->board()->iataBox()->width() < 200);
    // Cells are cut at their column's width.
    FidsBoardDelegate* delegate = b.view->board()->delegate();
    const QString airline = cell(b.model(), 0, FidsBoardModel::AirlineColumn);
    // 180 px is the design width of the airline column, far too little for 300 letters.
    QVERIFY(
        delegate->displayedText(airline, FidsBoardModel::AirlineColumn, 180).endsWith(QStringLiteral("…")));
}

namespace {
// The ink of `image` (pixels unlike its top-left corner), cropped to its bounding box.
QImage inkOf(const QImage& image) {
    // The top-left pixel stands for the background, so callers have to leave that corner
    // unpainted. Cropping to the ink discards where the text stood, and two images compare equal
    // when the glyphs alone match.
    const QRgb background = image.pixel(0, 0);
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background)
                box |= QRect(x, y, 1, 1);
    return image.copy(box);
}
} // namespace

// A Latin name cut on a right-to-left board reads as on a left-to-right one, its "…" at its
// end: only its place in the cell differs.
void TestFidsView::cutLatinTextEndsInItsEllipsisRightToLeft() {
    QList<FlightRecord> flights = testFlights();
    flights[0].airlineName =
        QStringLiteral("Compagnie Nationale Transcontinentale de Transport Aérien Régional");
    Board b(flights);
    FidsBoardDelegate* delegate = b.view->board()->delegate();
    const QModelIndex index = b.model()->index(0, FidsBoardModel::AirlineColumn);
    // Paints one cell through the delegate into an image of its own, with no table involved, so
    // that the direction in the style option is the only difference between the two calls.
    auto paint = [&](Qt::LayoutDirection direction) {
        QImage image(240, 48, QImage::Format_ARGB32);
        image.fill(Qt::black);
        QStyleOptionViewItem option;
        option.rect = image.rect();
        option.direction = direction;
        QPainter painter(&image);
        delegate->paint(&painter, option, index);
        // Ended by hand because the image is read on the next line, while the painter would
        // otherwise stay active until the lambda returns.
        painter.end();
        return inkOf(image);
    };
    const QImage leftToRight = paint(Qt::LeftToRight);
    QVERIFY(!leftToRight.isNull());
    QCOMPARE(paint(Qt::RightToLeft), leftToRight);
}

// `lines` is the number of rows the header's three parts are spread over. The same width must give
// the same number in both directions.
void TestFidsView::headerArrangement_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<int>("lines");
    QTest::newRow("wide") << 1280 << Qt::LeftToRight << 1;
    QTest::newRow("wide, right to left") << 1280 << Qt::RightToLeft << 1;
    QTest::newRow("compact") << 600 << Qt::LeftToRight << 2;
    QTest::newRow("compact, right to left") << 600 << Qt::RightToLeft << 2;
    QTest::newRow("very narrow") << 380 << Qt::LeftToRight << 3;
}

void TestFidsView::headerArrangement() {
    QFETCH(int, width);
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(int, lines);
    Board b(testFlights(), width, direction);
    QTRY_COMPARE(b.view->width(), width);
    FidsHeader* header = b.view->board()->header();
    QCOMPARE(header->lines(), lines);
    // The parts never overlap and stay inside the header; the title keeps its start edge.
    const QList<QWidget*> parts = header->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    // The nested loop below compares each pair of parts once. The fixed number guards it: with
    // fewer direct children there would be fewer pairs, and the overlap check would pass with
    // little or nothing to compare.
    QCOMPARE(parts.size(), 3);
    for (int i = 0; i < parts.size(); ++i) {
        QVERIFY(header->rect().contains(parts.at(i)->geometry()));
        for (int j = i + 1; j < parts.size(); ++j)
            QVERIFY(!parts.at(i)->geometry().intersects(parts.at(j)->geometry()));
    }
    const QWidget* box = b.view->board()->iataBox();
    // The box is nested inside one of the parts, so its position has to be mapped up to the
    // header. QRect::right() is the last pixel inside the rect, which makes a box flush with the
    // right edge end at width - 1.
    const QRect title(box->mapTo(header, QPoint(0, 0)), box->size());
    if (direction == Qt::LeftToRight)
        QCOMPARE(title.left(), 0);
    else
        QCOMPARE(title.right(), header->width() - 1);
    // Rotating through the languages never changes the arrangement.
    for (int step = 0; step < 6; ++step) {
        ::step(b.view->rotationTimer());
        // The loop counter hides the helper of the same name, hence the leading :: on the call
        // above. Six steps go once round all languages, so titles of quite different lengths pass
        // through the same header.
        QCOMPARE(header->lines(), lines);
    }
}

void TestFidsView::compactShellIsNotHeldWide() {
    // From a wide window with the sidebar straight to the compact width: the board must not
    // hold the window wider than that, whatever the airport's texts.
    Shell s;
    s.engine().airport.name = QString(300, QLatin1Char('N'));
    s.engine().airport.city = QString(200, QLatin1Char('C'));
    s.shell->refresh();
    // Confirms the starting point: if the shell were narrow already, the resize below would not
    // exercise the change from the sidebar to the compact form.
    QVERIFY(!s.shell->isNarrow());
    s.window->resize(600, 720);
    QTRY_COMPARE(s.window->width(), 600);
    QTRY_VERIFY(s.shell->isCompact());
    QVERIFY(s.window->minimumSizeHint().width() <= 600);
    // The board gets the full 600 px, so in compact form nothing beside it takes any of the width.
    QCOMPARE(s.board()->width(), 600);
}

void TestFidsView::readingDirection() {
    // The board follows the shell's direction; the kiosk is left to right in every language.
    Board b(testFlights(), 1280, Qt::RightToLeft);
    QCOMPARE(b.view->board()->table()->layoutDirection(), Qt::RightToLeft);
    step(b.view->rotationTimer(), 2);
    // Two steps pass through Arabic to French, and neither language moves the direction: it comes
    // from the parent window, not from the words on display.
    QCOMPARE(b.view->board()->table()->layoutDirection(), Qt::RightToLeft);
    FidsKioskScreen* kiosk = b.view->openKiosk();
    QCOMPARE(kiosk->board()->table()->layoutDirection(), Qt::LeftToRight);
    step(kiosk->rotationTimer());
    QCOMPARE(kiosk->languageCode(), QStringLiteral("ar"));
    // Both influences are present, a right-to-left window and an Arabic kiosk, and the table still
    // keeps its left-to-right order.
    QCOMPARE(kiosk->board()->table()->layoutDirection(), Qt::LeftToRight);
}

// ---- The kiosk ----------------------------------------------------------------------------------

void TestFidsView::kioskStartsWithEnglishDepartures() {
    Board b;
    // Puts the board on arrivals in Spanish, different from the kiosk's start in both respects, so
    // a kiosk that copied the board's state would be caught.
    b.view->selectType(QStringLiteral("ARRIVAL"));
    step(b.view->rotationTimer(), 3);
    QCOMPARE(b.view->languageCode(), QStringLiteral("es"));

    QTest::mouseClick(b.view->kioskButton(), Qt::LeftButton);
    FidsKioskScreen* kiosk = b.view->kiosk();
    QVERIFY(kiosk);
    QVERIFY(kiosk->isVisible());
    QCOMPARE(kiosk->shownType(), QStringLiteral("DEPARTURE"));
    QCOMPARE(kiosk->languageCode(), QStringLiteral("en"));
    QCOMPARE(kiosk->board()->titleLabel()->text(), QStringLiteral("DEPARTURES"));
    QCOMPARE(kiosk->languageBox()->text(), QStringLiteral("EN"));
    QCOMPARE(kiosk->board()->subtitleLabel()->text(),
             QStringLiteral("Dubai International \u2022 TERMINAL FLIGHT DISPLAY"));
    QCOMPARE(kiosk->board()->clockLabel()->text(), QStringLiteral("14:05:09"));
    QCOMPARE(kiosk->board()->clockCaptionLabel()->text(), QStringLiteral("UTC 10:05 \u2022 LOC TIME"));
    QCOMPARE(kiosk->exitButton()->toolTip(), QStringLiteral("Exit Fullscreen Kiosk Mode"));
    // The kiosk has no passenger notice, so code shared by both boards must expect a null label
    // here.
    QVERIFY(!kiosk->board()->noticeLabel());
    // The board underneath keeps its own state.
    QCOMPARE(b.view->selectedType(), QStringLiteral("ARRIVAL"));
    QCOMPARE(b.view->languageCode(), QStringLiteral("es"));
}

// The language is the step count modulo 6, and the type changes after every third step, starting
// with departures. Step 9 gives 9 mod 6 = 3, Spanish, and 9 / 3 = 3, an odd number of flips, so
// arrivals. The rows past step 5 show that both cycles return together after six steps and do not
// drift apart.
void TestFidsView::kioskRotation_data() {
    QTest::addColumn<int>("steps"); // six seconds each
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QRgb>("titleColor");
    QTest::newRow("0 s") << 0 << "DEPARTURE"
                         << "en"
                         << "DEPARTURES" << fids::kAmber;
    QTest::newRow("6 s") << 1 << "DEPARTURE"
                         << "ar" << QStringLiteral("المغادرون") << fids::kAmber;
    QTest::newRow("12 s") << 2 << "DEPARTURE"
                          << "fr" << QStringLiteral("DÉPARTS") << fids::kAmber;
    QTest::newRow("18 s") << 3 << "ARRIVAL"
                          << "es"
                          << "LLEGADAS" << fids::kCyan;
    QTest::newRow("24 s") << 4 << "ARRIVAL"
                          << "zh" << QStringLiteral("进港航班") << fids::kCyan;
    QTest::newRow("30 s") << 5 << "ARRIVAL"
                          << "de" << QStringLiteral("ANKÜNFTE") << fids::kCyan;
    QTest::newRow("36 s") << 6 << "DEPARTURE"
                          << "en"
                          << "DEPARTURES" << fids::kAmber;
    QTest::newRow("54 s") << 9 << "ARRIVAL"
                          << "es"
                          << "LLEGADAS" << fids::kCyan;
    QTest::newRow("72 s") << 12 << "DEPARTURE"
                          << "en"
                          << "DEPARTURES" << fids::kAmber;
}

void TestFidsView::kioskRotation() {
    QFETCH(int, steps);
    QFETCH(QString, type);
    QFETCH(QString, language);
    QFETCH(QString, title);
    QFETCH(QRgb, titleColor);
    Board b;
    FidsKioskScreen* kiosk = b.view->openKiosk();
    QCOMPARE(kiosk->rotationTimer()->interval(), 6000);
    step(kiosk->rotationTimer(), steps);
    QCOMPARE(kiosk->shownType(), type);
    QCOMPARE(kiosk->languageCode(), language);
    QCOMPARE(kiosk->languageBox()->text(), language.toUpper());
    QCOMPARE(kiosk->t(QStringLiteral("time")).toUpper(),
             heading(kiosk->board()->model(), FidsBoardModel::TimeColumn));
    ElidedLabel* titleLabel = kiosk->board()->titleLabel();
    QCOMPARE(titleLabel->text(), title);
    // Colour follows the type and not the language: amber for departures, cyan for arrivals.
    QCOMPARE(titleLabel->palette().color(QPalette::WindowText).rgba(), titleColor);
    QCOMPARE(kiosk->board()->model()->rowCount(), type == QLatin1String("DEPARTURE") ? 3 : 2);
}

void TestFidsView::kioskCellsAndEmptyList() {
    QList<FlightRecord> departuresOnly = testFlights();
    departuresOnly.removeIf([](const FlightRecord& f) { return f.flightType == QLatin1String("ARRIVAL"); });
    Board b(departuresOnly);
    FidsKioskScreen* kiosk = b.view->openKiosk();
    FidsBoardModel* model = kiosk->board()->model();
    step(kiosk->rotationTimer()); // Arabic: statuses stay as stored, places are not upper-cased
    // The operator's board shows the same place as LONDON HEATHROW (LHR), so the two models format
    // the route column differently.
    QCOMPARE(cell(model, 0, FidsBoardModel::RouteColumn), QStringLiteral("London Heathrow (LHR)"));
    QCOMPARE(cell(model, 1, FidsBoardModel::StatusColumn), QStringLiteral("GATE CLOSED"));
    QCOMPARE(cell(model, 2, FidsBoardModel::StatusColumn), QStringLiteral("DELAYED"));
    QCOMPARE(cell(model, 1, FidsBoardModel::GateColumn), QStringLiteral("--"));
    QCOMPARE(heading(model, FidsBoardModel::StatusColumn), QStringLiteral("الحالة"));

    // No arrivals: only the headings, no line, until the type flips back.
    step(kiosk->rotationTimer(), 2);
    // One step and then two more reach index 3, Spanish, where the kiosk turns to arrivals.
    QCOMPARE(kiosk->shownType(), QStringLiteral("ARRIVAL"));
    QCOMPARE(model->rowCount(), 0);
    QVERIFY(!kiosk->board()->emptyLabel()->isVisible());
    QCOMPARE(heading(model, FidsBoardModel::RouteColumn), QStringLiteral("ORIGEN"));
    QCOMPARE(heading(model, FidsBoardModel::GateColumn), QStringLiteral("CINTA"));

    // An engine change reaches the kiosk at once, through the board's refresh.
    b.engine().flights.prepend(
        flight(9, "EK 77", "ARRIVAL", "Paris", "CDG", std::nullopt, std::nullopt, std::nullopt, "LANDED"));
    // The test refreshes only the board's view; the open kiosk is expected to follow within the
    // same call, with no step of its own timer.
    b.view->refresh();
    QCOMPARE(model->rowCount(), 1);
}

// A window that was full screen beforehand must stay so after the kiosk closes, so leaving cannot
// simply clear the full-screen flag; the earlier state has to be remembered.
void TestFidsView::kioskWindowStateRoundTrip_data() {
    QTest::addColumn<Qt::WindowStates>("before");
    QTest::newRow("normal") << Qt::WindowStates(Qt::WindowNoState);
    QTest::newRow("maximized") << Qt::WindowStates(Qt::WindowMaximized);
    QTest::newRow("already full screen") << Qt::WindowStates(Qt::WindowFullScreen);
}

void TestFidsView::kioskWindowStateRoundTrip() {
    QFETCH(Qt::WindowStates, before);
    Board b;
    b.window->setWindowState(before);
    QCOMPARE(b.window->windowState(), before);

    // A QPointer, because leaving the kiosk deletes it some time later and the test waits for
    // exactly that.
    QPointer<FidsKioskScreen> kiosk = b.view->openKiosk();
    QVERIFY(b.window->windowState() & Qt::WindowFullScreen);
    QSignalSpy closed(kiosk.data(), &FidsKioskScreen::closed);
    QTest::mouseClick(kiosk->exitButton(), Qt::LeftButton);
    QCOMPARE(closed.count(), 1);
    QCOMPARE(b.window->windowState(), before);
    QVERIFY(!b.view->kiosk());
    QTRY_VERIFY(!kiosk);
    // Asked again after the deletion: the state was already restored on exit, and the destructor
    // must not change it a second time.
    QCOMPARE(b.window->windowState(), before);
}

void TestFidsView::kioskLeavesOnEscape() {
    Board b;
    b.window->activateWindow();
    // Keyboard focus is given only in an active window, so the focus checks have to wait for the
    // window system here.
    QVERIFY(QTest::qWaitForWindowActive(b.window.get()));
    QPointer<FidsKioskScreen> kiosk = b.view->openKiosk();
    QTRY_VERIFY(kiosk->hasFocus());
    // Tab keeps the focus inside the kiosk (the shell under it is out of reach), so Escape
    // always reaches it.
    QTest::keyClick(kiosk.data(), Qt::Key_Tab);
    QVERIFY(kiosk->exitButton()->hasFocus());
    QTest::keyClick(kiosk->exitButton(), Qt::Key_Tab);
    QVERIFY(kiosk->hasFocus());
    QTest::keyClick(kiosk.data(), Qt::Key_Tab);
    // Sent to the button and not to the kiosk: the key must work from whichever of the two focus
    // stops has the focus.
    QTest::keyClick(kiosk->exitButton(), Qt::Key_Escape);
    QVERIFY(!(b.window->windowState() & Qt::WindowFullScreen));
    QTRY_VERIFY(!kiosk);
    QVERIFY(!b.view->kiosk());
}

void TestFidsView::kioskTicksAfterCloseChangeNothing() {
    Board b;
    FidsKioskScreen* kiosk = b.view->openKiosk();
    step(kiosk->rotationTimer(), 2);
    // Leaving stops the timer at once, but the kiosk itself is deleted later. No events are
    // processed in the rest of this test, so the plain pointer still holds for the calls that
    // follow.
    kiosk->exit();
    QVERIFY(!kiosk->rotationTimer()->isActive());
    step(kiosk->rotationTimer(), 4); // ticks already on their way
    // Index 2 is French, reached before the exit. Four counted ticks would have moved it on to (2
    // + 4) mod 6 = 0, and the refresh afterwards must not move it either.
    QCOMPARE(kiosk->languageIndex(), 2);
    QCOMPARE(kiosk->shownType(), QStringLiteral("DEPARTURE"));
    kiosk->refresh();
    QCOMPARE(kiosk->board()->languageCode(), QStringLiteral("fr"));
}

void TestFidsView::kioskCoversTheWindow() {
    Board b;
    FidsKioskScreen* kiosk = b.view->openKiosk();
    // Parented to the window instead of the view, which is what lets it cover the shell's sidebar
    // as well as the board.
    QCOMPARE(kiosk->parentWidget(), b.window.get());
    QCOMPARE(kiosk->geometry(), b.window->rect());
    b.window->resize(1000, 640);
    QTRY_COMPARE(kiosk->geometry(), b.window->rect());
    const QRect exit = kiosk->exitButton()->geometry();
    // Width minus 1 is the last pixel column, and right() is the button's last one, so their
    // difference is the number of free pixels between them.
    QCOMPARE(kiosk->width() - 1 - exit.right(), FidsKioskScreen::kExitButtonMargin);
    QCOMPARE(kiosk->height() - 1 - exit.bottom(), FidsKioskScreen::kExitButtonMargin);
    QVERIFY(kiosk->exitButton()->isVisible());
}

void TestFidsView::kioskClosesWithTheBoard_data() {
    QTest::addColumn<QString>("change");
    QTest::newRow("another screen") << "screen";
    QTest::newRow("sign-out replaces the shell") << "shell";
    QTest::newRow("a role change keeps it") << "role";
}

void TestFidsView::kioskClosesWithTheBoard() {
    QFETCH(QString, change);
    Shell s;
    QVERIFY(s.board());
    QPointer<FidsKioskScreen> kiosk = s.board()->openKiosk();
    QVERIFY(s.window->windowState() & Qt::WindowFullScreen);
    // Watched separately from the kiosk: a timer that outlived its screen would go on ticking with
    // nothing left to update.
    QPointer<QTimer> timer = kiosk->rotationTimer();

    if (change == QLatin1String("screen")) {
        s.shell->selectIndex(0);
    } else if (change == QLatin1String("shell")) {
        // As the root does when the user signs out: hidden at once, deleted later.
        s.shell->hide();
        s.shell->deleteLater();
        // Checked without waiting: hiding the shell must already bring the window back, since the
        // deletion follows only when events are processed.
        QVERIFY(!(s.window->windowState() & Qt::WindowFullScreen));
    } else {
        s.engine().setUserRole(QStringLiteral("BRS_AGENT"));
        // The new user may arrive after the call returns, so the test waits for it. Only then has
        // the engine had its chance to refresh the shell, and the kiosk must have come through
        // that.
        QTRY_VERIFY(s.engine().currentUser.has_value());
        QVERIFY(kiosk);
        QVERIFY(s.window->windowState() & Qt::WindowFullScreen);
        return;
    }
    QTRY_VERIFY(!kiosk);
    QVERIFY(!timer);
    // The window began in the normal state, so both ways of losing the board must end there.
    QCOMPARE(s.window->windowState(), Qt::WindowStates(Qt::WindowNoState));
}

void TestFidsView::boardRotatesUnderTheKiosk() {
    Board b;
    QPointer<FidsKioskScreen> kiosk = b.view->openKiosk();
    // Two separate timers and indexes: the board goes to French (2) while the kiosk goes to
    // Spanish arrivals (3). On exit the board shows its own position, with nothing carried over
    // from the kiosk.
    step(b.view->rotationTimer(), 2);
    step(kiosk->rotationTimer(), 3);
    kiosk->exit();
    QCOMPARE(b.view->languageCode(), QStringLiteral("fr"));
    QCOMPARE(b.view->selectedType(), QStringLiteral("DEPARTURE"));
    QCOMPARE(b.title(), QStringLiteral("DÉPARTS"));

    // A new kiosk starts afresh.
    QTRY_VERIFY(!kiosk);
    FidsKioskScreen* again = b.view->openKiosk();
    QCOMPARE(again->languageCode(), QStringLiteral("en"));
    QCOMPARE(again->shownType(), QStringLiteral("DEPARTURE"));
}

// The names are matched without regard to case, as the last row shows.
void TestFidsView::startupNamesOpenTheBoard_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("FIDS") << "FIDS";
    QTest::newRow("FIDS_FULLSCREEN") << "FIDS_FULLSCREEN";
    QTest::newRow("lower case") << "fids_fullscreen";
}

void TestFidsView::startupNamesOpenTheBoard() {
    QFETCH(QString, name);
    Shell s(name);
    QCOMPARE(s.shell->currentScreenIndex(), 3);
    QVERIFY(s.board());
    // The full-screen name shows the same board; it does not open the kiosk.
    QVERIFY(!s.board()->kiosk());
    QVERIFY(!(s.window->windowState() & Qt::WindowFullScreen));
}

int main(int argc, char** argv) {
    // A local time zone away from UTC, so the board's local and UTC clocks differ. The Windows C
    // runtime, through which Qt converts local times there, reads only the POSIX form.
#if defined(_WIN32)
    qputenv("TZ", "GST-4");
#else
    // Set before QApplication exists and before any test converts a time. Dubai is four hours
    // ahead of UTC all year, so 10:05:09 becomes 14:05:09, the clock text the tests compare with.
    qputenv("TZ", "Asia/Dubai");
#endif
    // Has to exist before the first widget is built. The theme is installed on it once, ahead of
    // all tests, because the measured fonts and sizes depend on it.
    QApplication application(argc, argv);
    AppTheme::install(application);
    TestFidsView test;
    // Returns the number of failed tests, which becomes the exit code: zero means that all passed.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_fids_view.moc"
