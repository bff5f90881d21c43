// The turnaround screen: the empty state, the stand chips and the selection repaired after
// a reload, the console's timeline steps and equipment selectors (taps go through the
// engine), its 900-pixel width rule, the service tiles' tap rule and colours, the status
// texts and colours, and a refresh after a simulation step keeping selection and scroll.

#include "support/memory_stores.h"

#include "localization/app_localizations.h"
#include "theme/app_theme.h"
#include "views/acdm/acdm_view.h"
#include "views/acdm/apron_console.h"
#include "views/acdm/progress_strip.h"
#include "views/acdm/turnaround_card.h"
#include "views/acdm/turnaround_rules.h"
#include "widgets/badge.h"
#include "widgets/card.h"
#include "widgets/choice_chips.h"
#include "widgets/elided_label.h"
#include "widgets/screen_header.h"

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace qel;

namespace {

// The engine's clock is fixed to this moment, so the expected times below can be written out as
// text.
const QDateTime kNow(QDate(2026, 3, 9), QTime(5, 30), Qt::LocalTime);

// Builds a turnaround whose times follow from its id: scheduled off-block is id times 10 minutes
// after kNow, then 5, 3 and 12 minutes are added in turn. Id 11 gives 07:20, 07:25, 07:28 and
// 07:40. PCA is the only equipment flag left off, so tests start with both states present.
TurnaroundMilestone turnaround(qint64 id, const QString& flight, const QString& stand,
                               const QString& status) {
    TurnaroundMilestone t;
    t.id = id;
    t.flightNumber = flight;
    t.inboundFlightNumber = flight + QStringLiteral("X");
    t.registration = QStringLiteral("A6-%1").arg(id);
    t.stand = stand;
    t.sobt = kNow.addSecs(id * 600);
    t.tobt = t.sobt.addSecs(300);
    t.tsat = t.tobt.addSecs(180);
    t.ttot = t.tsat.addSecs(720);
    t.deboarding = 100;
    t.cleaning = 60;
    t.catering = 45;
    t.fueling = 30;
    t.boarding = 0;
    t.status = status;
    t.chocksOn = true;
    t.gpuConnected = true;
    t.pbbConnected = true;
    t.cargoDoorsOpen = true;
    t.pcaConnected = false;
    return t;
}

// Returns equal values on each call, so a test can compare the engine's list with a fresh copy to
// show that nothing changed.
QList<TurnaroundMilestone> threeTurnarounds() {
    return {turnaround(11, QStringLiteral("EK 001"), QStringLiteral("A1"), QStringLiteral("BOARDING")),
            turnaround(12, QStringLiteral("EK 201"), QStringLiteral("A2"), QStringLiteral("BOARDING")),
            turnaround(13, QStringLiteral("LH 631"), QStringLiteral("B12"), QStringLiteral("SERVICING"))};
}

// The screen on an engine with the test's turnarounds, refreshed after every notification
// as the shell does.
struct Screen {
    // Declared before the window, so it is destroyed after it: the view inside the window holds a
    // reference to this engine.
    test::TestEngine engine = test::makeTestEngine([] { return kNow; });
    QWidget window;
    AcdmView* view = nullptr;
    int notifications = 0;

    explicit Screen(QList<TurnaroundMilestone> turnarounds = threeTurnarounds(), QSize size = {1280, 2600}) {
        // Filled before the view is built and without a notification, so the view starts with the
        // list and the counter starts at 0.
        e().turnarounds = std::move(turnarounds);
        view = new AcdmView(e(), &window);
        // Counts first, then refreshes. Tests look at the widgets right after notifyListeners(),
        // so they depend on this running within that call.
        e().addListener(view, [this] {
            ++notifications;
            view->refresh();
        });
        window.resize(size);
        // The window has no layout, so the view must be given its size separately.
        view->resize(size);
        window.show();
        // The isVisible() checks need a window that is really shown. A failure here only warns,
        // and the test's own checks then decide.
        if (!QTest::qWaitForWindowExposed(&window))
            qWarning("window not exposed");
    }
    QelEngine& e() { return *engine.engine; }
    ApronConsole* console() const { return view->console(); }
    // Looks the entry up again at each call. Do not keep the reference while the list is replaced
    // or grows, since it would then point to old storage.
    TurnaroundMilestone& stored(qsizetype index) { return e().turnarounds[index]; }
    // Sends a real left click to the widget's centre instead of calling a handler, so a row that
    // ignores clicks is tested as the user meets it.
    void tap(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }
};

// A missing badge gives an empty string, so the comparison fails with a readable message instead
// of a crash.
QString badgeText(QWidget* parent, const QString& name) {
    auto* badge = parent->findChild<Badge*>(name);
    return badge ? badge->text() : QString();
}

QString elidedText(QWidget* parent, const QString& name) {
    auto* label = parent->findChild<ElidedLabel*>(name);
    return label ? label->text() : QString();
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in "_data" supplies the rows for the
// one without the ending. Tests build their own widgets and engine data, so they do not depend on
// the order in which they run.
class TestAcdmView : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void emptyListShowsOnlyHeaderCountAndEmptyCard();
    void chipsConsoleAndCardsFollowTheList();
    void selectingAChipShowsItsTurnaround();
    void selectionRepairedWhenAReloadShortensTheList();
    void equipmentStepsAndSelectors_data();
    void equipmentStepsAndSelectors();
    void fixedStepsAreDoneAndIgnoreTaps();
    void staircaseIndentsFromTheLeftInBothDirections_data();
    void staircaseIndentsFromTheLeftInBothDirections();
    void passengerTrack_data();
    void passengerTrack();
    void consoleWidthRule_data();
    void consoleWidthRule();
    void statusTextsAndColours_data();
    void statusTextsAndColours();
    void cardTextsAndTimes();
    void tileTaps_data();
    void tileTaps();
    void refreshAfterSimulationStepKeepsSelectionAndScroll();
    void narrowWindowKeepsThePageWithin();
};

void TestAcdmView::initTestCase() {
    // Runs once before the other slots, so that all widgets are created under the application's
    // theme.
    AppTheme::install(*qApp);
}

void TestAcdmView::emptyListShowsOnlyHeaderCountAndEmptyCard() {
    // The list must be given explicitly, because the default argument is the three sample
    // turnarounds.
    Screen s(QList<TurnaroundMilestone>{});
    QCOMPARE(s.view->header()->titleLabel()->text(), AppLocalizations::t(QStringLiteral("nav_acdm"), "en"));
    QCOMPARE(
        s.view->header()->subtitleLabel()->text(),
        QStringLiteral(
            "Collaborative Decision Making & Airside Stand Process Tracker (ICAO / Eurocontrol Standard)"));
    QCOMPARE(badgeText(s.view, QStringLiteral("telemetryBadge")),
             QStringLiteral("STAND TELEMETRY & AVDGS: LIVE"));
    QCOMPARE(s.view->aircraftCount()->text(), QStringLiteral("0 Aircraft on Stand"));
    QVERIFY(s.view->emptyCard()->isVisible());
    QVERIFY(!s.view->standSelector()->isVisible());
    QVERIFY(!s.console()->isVisible());
    QVERIFY(s.view->cards().isEmpty());
    QVERIFY(s.view->standChips().isEmpty());
}

void TestAcdmView::chipsConsoleAndCardsFollowTheList() {
    Screen s;
    QStringList chips;
    for (ChoiceChip* chip : s.view->standChips())
        chips << chip->text();
    QCOMPARE(chips,
             (QStringList{QStringLiteral("STAND A1 \u2022 EK 001"), QStringLiteral("STAND A2 \u2022 EK 201"),
                          QStringLiteral("STAND B12 \u2022 LH 631")}));
    // Nothing has been tapped yet, so the first chip is selected from the start.
    QVERIFY(s.view->standChips().at(0)->isChecked());
    QCOMPARE(s.view->aircraftCount()->text(), QStringLiteral("3 Aircraft on Stand"));
    QVERIFY(!s.view->emptyCard()->isVisible());
    QCOMPARE(s.view->cards().size(), 3);
    QCOMPARE(s.view->cards().at(2)->titleText(), QStringLiteral("LH 631 (Inbound: LH 631X)"));

    // A turnaround more and one less: chips and cards follow, the others stay the same widgets.
    ChoiceChip* firstChip = s.view->standChips().at(0);
    // These pointers are kept to prove that widgets are reused and not rebuilt. If a refresh
    // deleted them, the text checks at the end would read freed memory, so the pointer comparisons
    // come first.
    TurnaroundCard* firstCard = s.view->cards().at(0);
    s.e().turnarounds.append(
        turnaround(14, QStringLiteral("QR 1"), QStringLiteral("C3"), QStringLiteral("BOARDING")));
    s.e().notifyListeners();
    QCOMPARE(s.view->standChips().size(), 4);
    QCOMPARE(s.view->standChips().at(3)->text(), QStringLiteral("STAND C3 \u2022 QR 1"));
    QCOMPARE(s.view->aircraftCount()->text(), QStringLiteral("4 Aircraft on Stand"));
    // Widgets stay with their position, not with their turnaround. After the first entry is
    // removed, the chip that showed A1 shows A2, and it is the surplus at the end that goes.
    s.e().turnarounds.removeFirst();
    s.e().notifyListeners();
    QCOMPARE(s.view->standChips().size(), 3);
    QCOMPARE(s.view->cards().size(), 3);
    QCOMPARE(s.view->standChips().at(0), firstChip);
    QCOMPARE(s.view->cards().at(0), firstCard);
    QCOMPARE(firstChip->text(), QStringLiteral("STAND A2 \u2022 EK 201"));
    QCOMPARE(firstCard->titleText(), QStringLiteral("EK 201 (Inbound: EK 201X)"));
}

void TestAcdmView::selectingAChipShowsItsTurnaround() {
    Screen s;
    QCOMPARE(elidedText(s.console(), QStringLiteral("consoleFlight")),
             QStringLiteral("EK 001 \u2022 Tail: A6-11"));
    s.tap(s.view->standChips().at(2));
    QCOMPARE(s.view->selectedStandIndex(), 2);
    QVERIFY(s.view->standChips().at(2)->isChecked());
    QVERIFY(!s.view->standChips().at(0)->isChecked());
    QCOMPARE(badgeText(s.console(), QStringLiteral("consoleStand")), QStringLiteral("STAND B12"));
    QCOMPARE(elidedText(s.console(), QStringLiteral("consoleFlight")),
             QStringLiteral("LH 631 \u2022 Tail: A6-13"));
    // Id 13 is scheduled 130 minutes after 05:30, which is 07:40, and its target time is five
    // minutes later.
    QCOMPARE(s.console()->findChild<QLabel*>(QStringLiteral("consoleTimes"))->text(),
             QStringLiteral("SOBT 07:40 \u2022 TOBT 07:45"));

    // Equipment taps go to the turnaround in the console, not to the first one.
    s.tap(s.console()->selector(QStringLiteral("GPU")));
    QVERIFY(!s.stored(2).gpuConnected);
    QVERIFY(s.stored(0).gpuConnected);

    // Tapping the chip already selected changes nothing.
    const int before = s.notifications;
    s.tap(s.view->standChips().at(2));
    QCOMPARE(s.view->selectedStandIndex(), 2);
    QCOMPARE(s.notifications, before);
}

void TestAcdmView::selectionRepairedWhenAReloadShortensTheList() {
    Screen s;
    s.tap(s.view->standChips().at(2));
    QCOMPARE(s.view->selectedStandIndex(), 2);

    // The selected index 2 is now past the end of a list with one entry. The refresh must bring it
    // back to 0 before the console looks up its turnaround.
    s.e().turnarounds = {
        turnaround(40, QStringLiteral("BA 108"), QStringLiteral("C05"), QStringLiteral("BOARDING"))};
    s.e().notifyListeners();
    QCOMPARE(s.view->selectedStandIndex(), 0);
    QCOMPARE(s.view->standChips().size(), 1);
    QVERIFY(s.view->standChips().at(0)->isChecked());
    QCOMPARE(badgeText(s.console(), QStringLiteral("consoleStand")), QStringLiteral("STAND C05"));
    QCOMPARE(elidedText(s.console(), QStringLiteral("consoleFlight")),
             QStringLiteral("BA 108 \u2022 Tail: A6-40"));
    // The flag starts as connected, so one tap must clear it. This shows that taps, and not only
    // the texts, follow the repaired selection.
    s.tap(s.console()->selector(QStringLiteral("PBB")));
    QVERIFY(!s.stored(0).pbbConnected);
}

// One row for each of the five steps that can be switched, with the texts and times for both
// states. The steps not listed, 0 to 4 and 8, are covered by fixedStepsAreDoneAndIgnoreTaps. The
// column types must match what the test fetches.
void TestAcdmView::equipmentStepsAndSelectors_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("initiallySet");
    QTest::addColumn<QString>("setText");
    QTest::addColumn<QString>("clearText");
    QTest::addColumn<QString>("timeWhenSet");
    QTest::addColumn<QString>("timeWhenClear");

    QTest::newRow("chocks keep their time while off") << "CHOCKS" << 5 << "CHOCKS IN" << true << "ON"
                                                      << "OFF"
                                                      << "05:49"
                                                      << "05:49";
    QTest::newRow("gpu") << "GPU" << 6 << "FEGP / GPU CONNECTED" << true << "ON"
                         << "OFF"
                         << "05:51"
                         << "05:51";
    QTest::newRow("cargo reads open or closed")
        << "CARGO" << 7 << "CARGO / BAGGAGE DOORS OPEN" << true << "OPEN"
        << "CLOSED"
        << "05:53"
        << "05:53";
    QTest::newRow("pbb") << "PBB" << 9 << "AIRBRIDGE / STAIRS CONNECTED ON ARRIVAL" << true << "ON"
                         << "OFF"
                         << "05:56"
                         << "05:56";
    // The only row that starts clear, as turnaround() leaves PCA off, and the only one whose time
    // disappears when it is clear.
    QTest::newRow("pca pending until connected")
        << "PCA" << 10 << "PCA CONNECTED (AIR CONDITIONING)" << false << "ON"
        << "OFF"
        << "05:58"
        << "PENDING";
}

void TestAcdmView::equipmentStepsAndSelectors() {
    QFETCH(QString, key);
    QFETCH(int, step);
    QFETCH(QString, label);
    QFETCH(bool, initiallySet);
    QFETCH(QString, setText);
    QFETCH(QString, clearText);
    QFETCH(QString, timeWhenSet);
    QFETCH(QString, timeWhenClear);

    Screen s;
    TimelineStepRow* row = s.console()->step(step);
    EquipmentSelectorRow* selector = s.console()->selector(key);
    // Checked before use, because a wrong key or step number in a data row would otherwise be
    // dereferenced as null.
    QVERIFY(row && selector);
    QCOMPARE(row->label(), label);
    QVERIFY(row->isTappable());

    // Compares the timeline row and the selector against the same flag value, so a change that
    // reaches only one of them fails. Set is green and clear is red, for the badge and for the
    // border.
    auto check = [&](bool set) {
        QCOMPARE(row->isDone(), set);
        QCOMPARE(row->timeText(), set ? timeWhenSet : timeWhenClear);
        QCOMPARE(selector->isSet(), set);
        QCOMPARE(selector->stateBadge()->text(), set ? setText : clearText);
        const QRgb color = set ? 0xFF10B981 : 0xFFEF4444;
        QCOMPARE(selector->stateBadge()->color().rgba(), color);
        QCOMPARE(selector->border().rgba(), color);
    };
    check(initiallySet);
    // The timeline step and the selector switch the same flag of the same turnaround.
    s.tap(row);
    // The row's tap flips the flag, the first selector tap flips it back and the second flips it
    // again. The selector is thus tried in both directions, whatever state the data row starts
    // from.
    check(!initiallySet);
    s.tap(selector);
    check(initiallySet);
    s.tap(selector);
    check(!initiallySet);
    // Three taps, three notifications: each tap reaches the engine exactly once.
    QCOMPARE(s.notifications, 3);
    // Only the first turnaround's flag moved; the others keep theirs.
    QCOMPARE(s.stored(1).pcaConnected, false);
    QCOMPARE(s.stored(1).cargoDoorsOpen, true);
}

void TestAcdmView::fixedStepsAreDoneAndIgnoreTaps() {
    TurnaroundMilestone bare =
        turnaround(1, QStringLiteral("EK 001"), QStringLiteral("A1"), QStringLiteral("BOARDING"));
    // With all five flags off, a step that is still done can only be a fixed one.
    bare.chocksOn = bare.gpuConnected = bare.pbbConnected = bare.cargoDoorsOpen = bare.pcaConnected = false;
    Screen s({bare});
    // Steps 5 to 9 keep a time although they are not done, and only the last reads PENDING. Chocks
    // show 05:49 here for id 1 and in the equipment rows for id 11, so the times do not follow the
    // turnaround's own schedule.
    const QStringList times = {"05:35", "05:40", "05:42", "05:45", "05:48",  "05:49",
                               "05:51", "05:53", "05:55", "05:56", "PENDING"};
    for (int i = 0; i < kTimelineStepCount; ++i) {
        TimelineStepRow* row = s.console()->step(i);
        // Steps 0 to 4 and step 8 have no equipment flag behind them: they count as done and
        // cannot be tapped. The other five depend on a flag, and all of those are off here.
        const bool fixed = i <= 4 || i == 8;
        QCOMPARE(row->isTappable(), !fixed);
        QCOMPARE(row->isDone(), fixed);
        QCOMPARE(row->timeText(), times.at(i));
        // Done steps show their time in light blue and open ones in grey, even where the time
        // itself is known.
        QCOMPARE(row->timeColor().rgba(), fixed ? 0xFF7DD3FC : 0xFF64748B);
    }
    QCOMPARE(s.console()->step(8)->label(), QStringLiteral("APU_SHUTDOWN"));
    // One tap in the leading group of fixed steps and one on the single fixed step between the
    // switchable ones. A count of 0 shows that neither reached the engine.
    s.tap(s.console()->step(0));
    s.tap(s.console()->step(8));
    QCOMPARE(s.notifications, 0);
}

void TestAcdmView::staircaseIndentsFromTheLeftInBothDirections_data() {
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::newRow("left to right") << Qt::LeftToRight;
    QTest::newRow("right to left") << Qt::RightToLeft;
}

// Checks the pixel position of each row: the left edge moves in by 10 pixels per step while the
// right edge stays at the timeline's edge. The same numbers must hold when the layout direction is
// reversed, which would normally mirror them.
void TestAcdmView::staircaseIndentsFromTheLeftInBothDirections() {
    QFETCH(Qt::LayoutDirection, direction);
    Screen s;
    s.view->setLayoutDirection(direction);
    // Lets the layout work caused by the new direction finish; otherwise the old positions would
    // be measured.
    QApplication::processEvents();
    QWidget* timeline = s.console()->timeline();
    // A negative value means that there is no row above yet, so the spacing check is skipped for
    // the first step.
    int previousBottom = -1;
    for (int i = 0; i < kTimelineStepCount; ++i) {
        TimelineStepRow* row = s.console()->step(i);
        const QRect box(row->mapTo(timeline, QPoint(0, 0)), row->size());
        QCOMPARE(box.left(), 10 * i);
        // QRect::right() is the last pixel inside the rectangle, so in a timeline 600 wide each
        // row must end at 599.
        QCOMPARE(box.right(), timeline->width() - 1);
        // Each step below the one before, with 8 pixels between them.
        if (previousBottom >= 0)
            QCOMPARE(box.top(), previousBottom + 1 + 8);
        // Also the last pixel inside the row. After a row ending at 39, pixels 40 to 47 are the
        // gap and the next row starts at 48, which is why the check above adds 1 and then 8.
        previousBottom = box.bottom();
    }
}

// The bar's fill is the sum of both percentages over 200: 50 and 25 give 75 / 200 = 0.375. In the
// last row 180 and 90 give 1.35, limited to 1.0. Limiting each value first would give 190 / 200 =
// 0.95, so the row also fixes that the sum is what gets limited. The text keeps the raw numbers.
void TestAcdmView::passengerTrack_data() {
    QTest::addColumn<qint64>("deboarding");
    QTest::addColumn<qint64>("boarding");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("fill");
    QTest::newRow("deboarded, none boarded")
        << qint64(100) << qint64(0) << "100% Deboarded \u2022 0% Boarded" << 0.5;
    QTest::newRow("both done") << qint64(100) << qint64(100) << "100% Deboarded \u2022 100% Boarded" << 1.0;
    QTest::newRow("nothing yet") << qint64(0) << qint64(0) << "0% Deboarded \u2022 0% Boarded" << 0.0;
    QTest::newRow("part way") << qint64(50) << qint64(25) << "50% Deboarded \u2022 25% Boarded" << 0.375;
    // Values from outside that were never clamped still give a bar within its track.
    QTest::newRow("beyond the range")
        << qint64(180) << qint64(90) << "180% Deboarded \u2022 90% Boarded" << 1.0;
}

void TestAcdmView::passengerTrack() {
    QFETCH(qint64, deboarding);
    QFETCH(qint64, boarding);
    QFETCH(QString, text);
    QFETCH(double, fill);
    TurnaroundMilestone t =
        turnaround(1, QStringLiteral("EK 001"), QStringLiteral("A1"), QStringLiteral("BOARDING"));
    t.deboarding = deboarding;
    t.boarding = boarding;
    // The single turnaround is selected from the start, so the console shows it without a tap.
    Screen s({t});
    QCOMPARE(s.console()->passengerText()->text(), text);
    QCOMPARE(s.console()->passengerBar()->fraction(), fill);
}

void TestAcdmView::consoleWidthRule_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("sideBySide");
    // 900 and 901 pin down the limit: the two columns need a width greater than 900, and 900
    // itself still stacks.
    QTest::newRow("900 stacks") << 900 << false;
    QTest::newRow("901 side by side") << 901 << true;
    QTest::newRow("600 stacks") << 600 << false;
    QTest::newRow("1400 side by side") << 1400 << true;
}

void TestAcdmView::consoleWidthRule() {
    QFETCH(int, width);
    QFETCH(bool, sideBySide);
    QWidget window;
    // Wider than the widest row of 1400. Without a layout in the window, the console keeps the
    // size the test gives it.
    window.resize(1600, 1500);
    // Declared after its parent window, so it is destroyed first and leaves the window's list of
    // children. In the other order the window would try to delete an object on the stack.
    ApronConsole console(&window);
    console.setTurnaround(
        turnaround(1, QStringLiteral("EK 001"), QStringLiteral("A1"), QStringLiteral("BOARDING")));
    console.resize(width, 1400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Guards the rest of the test: if a minimum size widened the console beyond 900, the stacked
    // rows would be testing the wrong side of the limit.
    QCOMPARE(console.width(), width);
    QCOMPARE(console.isSideBySide(), sideBySide);
    QApplication::processEvents();
    const QRect timeline = console.timeline()->geometry();
    const QRect panel = console.selectorPanel()->geometry();
    // Widths in the ratio 6 to 4 make timeline * 4 equal to panel * 6, as with 540 and 360, where
    // both give 2160. The allowed difference of 60 corresponds to a panel 10 pixels off: 540 and
    // 350 give 2160 and 2100.
    if (sideBySide) {
        QCOMPARE(panel.top(), timeline.top());
        QVERIFY(panel.left() > timeline.right());
        // Six parts to four, give or take the rule between them.
        QVERIFY(qAbs(timeline.width() * 4 - panel.width() * 6) <= 60);
    } else {
        QVERIFY(panel.top() > timeline.bottom());
        QCOMPARE(panel.width(), timeline.width());
    }
}

// Two status words have their own colour and everything else falls back to blue. The text is the
// status with its underscores turned into spaces; ON_HOLD_ATC checks that more than one is
// replaced. The lower-case row shows that the words are matched exactly and that the text keeps
// its case.
void TestAcdmView::statusTextsAndColours_data() {
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRgb>("color");
    QTest::newRow("servicing amber") << "SERVICING"
                                     << "SERVICING" << AppTheme::kAmber;
    QTest::newRow("ready for push-back green") << "READY_PUSHBACK"
                                               << "READY PUSHBACK" << AppTheme::kGreen;
    QTest::newRow("boarding blue") << "BOARDING"
                                   << "BOARDING" << AppTheme::kBlue;
    QTest::newRow("other words blue") << "ON_HOLD_ATC"
                                      << "ON HOLD ATC" << AppTheme::kBlue;
    QTest::newRow("case matters") << "ready_pushback"
                                  << "ready pushback" << AppTheme::kBlue;
}

void TestAcdmView::statusTextsAndColours() {
    QFETCH(QString, status);
    QFETCH(QString, text);
    QFETCH(QRgb, color);
    // One status feeds both the card's badge and the console's gate badge, which must agree in
    // wording and colour.
    Screen s({turnaround(1, QStringLiteral("EK 001"), QStringLiteral("A1"), status)});
    Badge* card = s.view->cards().at(0)->statusBadge();
    QCOMPARE(card->text(), text);
    QCOMPARE(card->color().rgba(), color);
    QCOMPARE(s.console()->gateStatusBadge()->text(), QStringLiteral("GATE STATUS: ") + text);
    QCOMPARE(s.console()->gateStatusBadge()->color().rgba(), color);
}

void TestAcdmView::cardTextsAndTimes() {
    Screen s;
    TurnaroundCard* card = s.view->cards().at(0);
    QCOMPARE(card->turnaroundId(), qint64(11));
    QCOMPARE(badgeText(card, QStringLiteral("cardStand")), QStringLiteral("STAND A1"));
    QCOMPARE(card->titleText(), QStringLiteral("EK 001 (Inbound: EK 001X)"));
    QCOMPARE(card->tailText(), QStringLiteral("Tail: A6-11"));
    // Scheduled off-block, target off-block, start-up and take-off times for id 11: 05:30 plus 110
    // minutes, then 5, 3 and 12 minutes more. The accent colour checked in the loop belongs to
    // index 1, the target off-block time.
    const QStringList times = {"07:20", "07:25", "07:28", "07:40"};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(card->pill(i)->time(), times.at(i));
        // Only the target off-block time is in the accent colour.
        QCOMPARE(card->pill(i)->timeColor().rgba(), i == 1 ? AppTheme::kPrimary : AppTheme::kText);
    }
    QStringList tiles;
    for (const char* service : {"deboarding", "cleaning", "catering", "fueling", "boarding"})
        tiles << card->tile(QString::fromLatin1(service))->valueText();
    QCOMPARE(tiles, (QStringList{"100%", "60%", "45%", "30%", "0%"}));
}

// A tap adds 25 and stops at 100, while a value already at 100 or above goes back to 0. So 92
// becomes 100 and not 117, and 110 becomes 0. Each list holds the expected value after each tap in
// turn.
void TestAcdmView::tileTaps_data() {
    QTest::addColumn<QString>("service");
    QTest::addColumn<qint64>("start");
    QTest::addColumn<QList<qint64>>("afterEachTap");

    QTest::newRow("quarters from 0 and back")
        << "deboarding" << qint64(0) << QList<qint64>{25, 50, 75, 100, 0};
    QTest::newRow("75 to a green 100") << "catering" << qint64(75) << QList<qint64>{100, 0};
    QTest::newRow("100 wraps to a blue 0") << "fueling" << qint64(100) << QList<qint64>{0, 25};
    QTest::newRow("92 is clamped to 100, then 0") << "boarding" << qint64(92) << QList<qint64>{100, 0};
    QTest::newRow("above 100 from outside wraps") << "cleaning" << qint64(110) << QList<qint64>{0};
}

void TestAcdmView::tileTaps() {
    QFETCH(QString, service);
    QFETCH(qint64, start);
    QFETCH(QList<qint64>, afterEachTap);

    QList<TurnaroundMilestone> list = threeTurnarounds();
    // Selects the service's field through a member pointer, so one test body serves all five
    // services. The name in a data row must be one that serviceKind() knows, since its result is
    // dereferenced without a check.
    list[1].*(serviceKind(service)->value) = start;
    Screen s(list);
    // The middle turnaround is used, so a tap that went to the first or the last one would show up
    // below. The card and tile pointers are kept across taps, which relies on a refresh reusing
    // its widgets.
    TurnaroundCard* card = s.view->cards().at(1);
    ServiceProgressTile* tile = card->tile(service);
    QCOMPARE(tile->valueText(), QString::number(start) + QLatin1Char('%'));
    // A copy, not a reference, taken after the start value was set, so later taps cannot change
    // what is compared against.
    const TurnaroundMilestone before = s.stored(1);
    for (qint64 expected : afterEachTap) {
        s.tap(tile);
        QCOMPARE(s.stored(1).*(serviceKind(service)->value), expected);
        QCOMPARE(tile->valueText(), QString::number(expected) + QLatin1Char('%'));
        // Green stands for exactly 100; after the wrap to 0 the tile must be blue again.
        const QRgb color = expected == 100 ? AppTheme::kGreen : AppTheme::kBlue;
        QCOMPARE(tile->valueColor().rgba(), color);
        QCOMPARE(tile->bar()->color().rgba(), color);
        QCOMPARE(tile->bar()->fraction(), expected / 100.0);
    }
    // The other services of this turnaround, and the other turnarounds, are untouched.
    for (const ServiceKind& kind : serviceKinds()) {
        if (kind.name != service)
            QCOMPARE(s.stored(1).*(kind.value), before.*(kind.value));
    }
    QCOMPARE(s.stored(0), threeTurnarounds().at(0));
    QCOMPARE(s.stored(2), threeTurnarounds().at(2));
    // The status stays as it was even when a tap brings boarding to 100.
    QCOMPARE(s.stored(1).status, before.status);
}

void TestAcdmView::refreshAfterSimulationStepKeepsSelectionAndScroll() {
    // A window much lower than the page, so that there is something to scroll.
    Screen s(threeTurnarounds(), QSize(1100, 700));
    s.tap(s.view->standChips().at(1));
    QScrollBar* scroll = s.view->scrollArea()->verticalScrollBar();
    // Makes the test meaningful: with a smaller maximum, setValue(800) would be cut short and the
    // later comparison would fail for the wrong reason.
    QVERIFY(scroll->maximum() > 800);
    scroll->setValue(800);
    // Copies of the pointer lists. Comparing them later shows that the refresh kept the same
    // widgets in the same order, not just equal texts.
    const QList<TurnaroundCard*> cards = s.view->cards();
    const QList<ChoiceChip*> chips = s.view->standChips();
    ServiceProgressTile* catering = cards.at(1)->tile(QStringLiteral("catering"));

    // Written straight to the field, which notifies nobody, so the single notification counted
    // below comes from the step.
    s.e().isSimulationActive = true;
    s.e().runSimulationStep();
    // Gives pending layout work the chance to move the scroll position before it is checked.
    QApplication::processEvents();

    // The chip tap above is not part of this count: selecting a stand is a matter of the view
    // alone and does not notify the engine's listeners.
    QCOMPARE(s.notifications, 1);
    QCOMPARE(s.view->selectedStandIndex(), 1);
    QVERIFY(s.view->standChips().at(1)->isChecked());
    QCOMPARE(elidedText(s.console(), QStringLiteral("consoleFlight")),
             QStringLiteral("EK 201 \u2022 Tail: A6-12"));
    QCOMPARE(scroll->value(), 800);
    QCOMPARE(s.view->cards(), cards);
    QCOMPARE(s.view->standChips(), chips);
    // One step adds 4 to the sample's 45. The tile pointer was taken before the step, so this also
    // shows that the old widget was updated in place.
    QCOMPARE(catering->valueText(), QStringLiteral("49%"));
}

void TestAcdmView::narrowWindowKeepsThePageWithin() {
    // Long texts from outside must elide, not widen the page, in a compact window.
    TurnaroundMilestone t =
        turnaround(1, QStringLiteral("EK 001"), QStringLiteral("A1"), QStringLiteral("BOARDING"));
    // Letters without a space give no place to break the line, so the labels can only elide or
    // force the page wider.
    t.flightNumber = QString(120, QLatin1Char('W'));
    t.registration = QString(80, QLatin1Char('R'));
    t.inboundFlightNumber = QString(90, QLatin1Char('I'));
    t.status = QStringLiteral("SERVICING");
    // The long texts sit in the first turnaround, which is the selected one, so they reach its
    // chip and the console as well as its card.
    Screen s({t, threeTurnarounds().at(1)}, QSize(552, 900));
    QApplication::processEvents();
    QWidget* page = s.view->scrollArea()->widget();
    QVERIFY2(page->width() <= s.view->scrollArea()->viewport()->width(),
             qPrintable(QStringLiteral("page %1 wide in a %2 viewport")
                            .arg(page->width())
                            .arg(s.view->scrollArea()->viewport()->width())));
    // Checks the view's own minimum too: a larger one would keep a window from shrinking to 552,
    // even if the page fitted at the size forced here.
    QVERIFY(s.view->minimumSizeHint().width() <= 552);
    // 552 is below the 900-pixel limit, so the console must stack its two parts.
    QVERIFY(!s.console()->isSideBySide());
    // right() is the last pixel inside the card, so a card filling the page ends at width - 1 and
    // still passes.
    for (TurnaroundCard* card : s.view->cards())
        QVERIFY(card->geometry().right() < page->width());
}

// Supplies main() with the application object that qApp refers to in initTestCase. The include
// after it is needed because a Q_OBJECT class declared in a .cpp file must have its generated
// meta-object code compiled in that same file.
QTEST_MAIN(TestAcdmView)
#include "tst_acdm_view.moc"
