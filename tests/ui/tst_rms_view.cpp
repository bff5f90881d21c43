// The resource screen: what each tile kind shows, what its button does through
// allocateResource, the use lines when the aircraft type, destination or origin is missing,
// the grid geometry, and refresh keeping the selected tab and the tiles.

#include "support/memory_stores.h"

#include "localization/app_localizations.h"
#include "theme/app_theme.h"
#include "views/rms/rms_tiles.h"
#include "views/rms/rms_view.h"
#include "widgets/badge.h"
#include "widgets/elided_label.h"
#include "widgets/material_icon.h"
#include "widgets/tile_grid_layout.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace qel;

namespace {

// Marks absence in the string columns of the data tables: an unset OptionalText going in, a hidden
// or missing label coming out. It differs from an empty string, so a row can pass "" as a value
// that is present but empty.
const QString kNone = QStringLiteral("<none>");

// Turns a table cell into an engine field: kNone becomes an unset value, while "" and blanks stay
// set values.
OptionalText optional(const QString& text) {
    return text == kNone ? OptionalText() : OptionalText(text);
}

// The reverse of optional(), so stored fields can be compared directly with table cells.
QString shown(const OptionalText& text) {
    return text.value_or(kNone);
}

// A screen on an engine whose four resource lists are replaced by the test's own.
struct Screen {
    // Declared before the window because members are destroyed in reverse order: the window and
    // its child view go first, while the engine they refer to still exists.
    test::TestEngine engine = test::makeTestEngine();
    QWidget window;
    RmsView* view = nullptr;

    // Starts from empty lists, so the tile indexes used by a test count only the records it adds.
    Screen() {
        e().stands.clear();
        e().gates.clear();
        e().counters.clear();
        e().carousels.clear();
    }
    QelEngine& e() { return *engine.engine; }
    // Call this after filling the engine's lists: the view shows what they hold when it is built,
    // and later direct edits need refresh(). No layout manages the view, so it is sized by hand.
    void build() {
        view = new RmsView(e(), &window);
        window.resize(1078, 900);
        view->resize(window.size());
    }
    // Only tests that depend on real layout or visibility call this. The function returns void
    // because QVERIFY leaves it with a plain return on failure.
    void show() {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

    // The index is the position in the list, not the record's id: the subject from addPair has id
    // 7 but is tile 1, for example "gateTile1". The result is null when there is no such tile.
    ResourceTile* tile(const QString& prefix, int index) const {
        return view->findChild<ResourceTile*>(prefix + QStringLiteral("Tile") + QString::number(index));
    }
};

// Tests isHidden() rather than isVisible(), because most tests never show the window and
// isVisible() would then be false for every label. A label that does not exist reads the same as a
// hidden one, kNone.
QString lineText(ResourceTile* tile, const QString& role) {
    auto* label = tile->findChild<QLabel*>(role);
    return label && !label->isHidden() ? label->text() : kNone;
}

// Same rule as lineText(), for the badge that carries a stand's flight.
QString chipText(ResourceTile* tile) {
    auto* chip = tile->findChild<Badge*>(QStringLiteral("flightChip"));
    return chip && !chip->isHidden() ? chip->text() : kNone;
}

// The record of `kind` with `id`: its status and flight number (desks have none).
struct Stored {
    QString status;
    QString flight;
};

// Searches by id, so the result does not depend on list order, and returns copies, so a snapshot
// taken before a click keeps the old values. Any kind other than stand, gate or desk is looked up
// among the carousels.
Stored stored(QelEngine& e, const QString& kind, qint64 id) {
    if (kind == QLatin1String("stand")) {
        for (const ResourceStand& r : e.stands)
            if (r.id == id)
                return {r.status, shown(r.flightNumber)};
    } else if (kind == QLatin1String("gate")) {
        for (const ResourceGate& r : e.gates)
            if (r.id == id)
                return {r.status, shown(r.flightNumber)};
    } else if (kind == QLatin1String("desk")) {
        for (const ResourceCounter& r : e.counters)
            if (r.id == id)
                return {r.status, kNone};
    } else {
        for (const ResourceCarousel& r : e.carousels)
            if (r.id == id)
                return {r.status, shown(r.flightNumber)};
    }
    // An unknown id gives two empty strings, which differ from kNone, so a lost record cannot pass
    // for one without a flight.
    return {};
}

// Two resources of `kind`: a bystander (id 1) first, then the subject (id 7) with `status`,
// `flight` and the value its use line names (aircraft type, destination or origin).
void addPair(QelEngine& e, const QString& kind, const QString& status, const QString& flight,
             const QString& named) {
    if (kind == QLatin1String("stand")) {
        // The bystander is already occupied by a flight of its own, so a button that released or
        // reassigned the wrong stand would visibly change it.
        e.stands.append({1, "A1", "T3", "CONTACT", "CAT_F", true, true, "OCCUPIED", QStringLiteral("QR 1"),
                         QStringLiteral("A350-900")});
        e.stands.append(
            {7, "R22", "T2", "REMOTE", "CAT_C", false, true, status, optional(flight), optional(named)});
    } else if (kind == QLatin1String("gate")) {
        e.gates.append(
            {1, "A-01", "T3", true, 450, "BOARDING", QStringLiteral("QR 1"), QStringLiteral("DOH")});
        // Its capacity is 280 against the bystander's 450, so the expected text "Seating Capacity:
        // 280 pax" also shows that the tile reads its own record.
        e.gates.append({7, "B-14", "T3", true, 280, status, optional(flight), optional(named)});
    } else if (kind == QLatin1String("desk")) {
        e.counters.append({1, "D-01", QStringLiteral("Emirates"), "FIRST", "OPEN"});
        // Desks have no flight field, so `flight` is ignored here and `named` becomes the assigned
        // airline.
        e.counters.append({7, "F-01", optional(named), "BAGGAGE_DROP", status});
    } else {
        e.carousels.append({1, "Belt 1", "ACTIVE", QStringLiteral("QR 1"), QStringLiteral("DOH")});
        e.carousels.append({7, "Belt 5", status, optional(flight), optional(named)});
    }
}

// The list must keep the order of the tabs, since the position is used as the tab index: "belt"
// gives 3. An unknown kind gives -1.
int tabOf(const QString& kind) {
    return QStringList{"stand", "gate", "desk", "belt"}.indexOf(kind);
}

} // namespace

class TestRmsView : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void titleAndTabs();
    void tileTexts();
    // Qt Test calls a slot ending in _data before the test of the same name, then runs that test
    // once for each row. The names must match exactly.
    void buttonTransitions_data();
    void buttonTransitions();
    void useLinesWithMissingValues_data();
    void useLinesWithMissingValues();
    void occupyingATypelessStandShowsTheFlightAlone();
    void gridGeometry_data();
    void gridGeometry();
    void emptyListShowsEmptyGrid();
    void refreshKeepsTabAndReusesTiles();
    void tabsAndTilesFitBesideTheSidebar();
};

// Runs once before the other tests, so every view is built with the theme already installed on the
// application.
void TestRmsView::initTestCase() {
    AppTheme::install(*qApp);
}

void TestRmsView::titleAndTabs() {
    Screen s;
    s.build();
    QCOMPARE(s.view->findChild<QLabel*>(QStringLiteral("rmsTitle"))->text(),
             QStringLiteral("RMS Asset Manager"));
    QCOMPARE(
        s.view->findChild<QLabel*>(QStringLiteral("rmsSubtitle"))->text(),
        QStringLiteral("Fixed & Mobile Terminal Resource Management \u2022 Dubai International Airport"));
    QTabWidget* tabs = s.view->tabController();
    QCOMPARE(tabs->count(), 4);
    QCOMPARE(tabs->currentIndex(), 0);
    // In tab order: the loops below pair key i with tab i.
    const QStringList keys{"stands_total", "gates_total", "counters_total", "belts_total"};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(tabs->tabText(i), AppLocalizations::t(keys[i], QStringLiteral("en")));
        QVERIFY(!tabs->tabIcon(i).isNull());
    }

    // The tab widget fetched before the switch is used again after it, so refresh() has to retitle
    // the existing tabs rather than build a new tab widget.
    s.e().switchLanguage(QStringLiteral("fr"));
    s.view->refresh();
    QCOMPARE(s.view->findChild<QLabel*>(QStringLiteral("rmsTitle"))->text(),
             AppLocalizations::t(QStringLiteral("nav_rms"), QStringLiteral("fr")));
    for (int i = 0; i < 4; ++i)
        QCOMPARE(tabs->tabText(i), AppLocalizations::t(keys[i], QStringLiteral("fr")));
}

void TestRmsView::tileTexts() {
    Screen s;
    // The two stands carry opposite flags: the first has fuel without power, the second power
    // without fuel. A tile that swapped the two icons would fail on both.
    s.e().stands = {
        {1, "A1", "T3", "CONTACT", "CAT_E", true, false, "AVAILABLE", std::nullopt, std::nullopt},
        {2, "R21", "T2", "REMOTE", "CAT_C_NARROW", false, true, "AVAILABLE", std::nullopt, std::nullopt}};
    s.e().gates = {{1, "F-08", "T2", false, 180, "AVAILABLE", std::nullopt, std::nullopt}};
    s.e().counters = {{1, "D-04", QStringLiteral("Emirates"), "BAGGAGE_DROP", "OPEN"}};
    s.e().carousels = {{1, "Belt 3", "IDLE", std::nullopt, std::nullopt}};
    s.build();

    ResourceTile* stand = s.tile(QStringLiteral("stand"), 0);
    QCOMPARE(stand->findChild<ElidedLabel*>(QStringLiteral("tileTitle"))->text(), QStringLiteral("Bay A1"));
    QCOMPARE(stand->findChild<Badge*>(QStringLiteral("tileCategory"))->text(), QStringLiteral("CAT E"));
    QCOMPARE(lineText(stand, QStringLiteral("terminalLine")), QStringLiteral("Terminal: T3 \u2022 CONTACT"));
    QVERIFY(!stand->findChild<IconLabel*>(QStringLiteral("tileFuelIcon"))->isHidden());
    QVERIFY(stand->findChild<IconLabel*>(QStringLiteral("tilePowerIcon"))->isHidden());
    ResourceTile* remote = s.tile(QStringLiteral("stand"), 1);
    // Two underscores in CAT_C_NARROW show that each one becomes a space, not just the first.
    QCOMPARE(remote->findChild<Badge*>(QStringLiteral("tileCategory"))->text(),
             QStringLiteral("CAT C NARROW"));
    QVERIFY(remote->findChild<IconLabel*>(QStringLiteral("tileFuelIcon"))->isHidden());
    QVERIFY(!remote->findChild<IconLabel*>(QStringLiteral("tilePowerIcon"))->isHidden());

    ResourceTile* gate = s.tile(QStringLiteral("gate"), 0);
    QCOMPARE(gate->findChild<ElidedLabel*>(QStringLiteral("tileTitle"))->text(), QStringLiteral("Gate F-08"));
    // The false flag in the gate record is what makes this a "Bus Gate".
    QCOMPARE(lineText(gate, QStringLiteral("terminalLine")), QStringLiteral("Terminal: T2 \u2022 Bus Gate"));

    ResourceTile* desk = s.tile(QStringLiteral("desk"), 0);
    QCOMPARE(desk->findChild<ElidedLabel*>(QStringLiteral("tileTitle"))->text(), QStringLiteral("Desk D-04"));
    QCOMPARE(lineText(desk, QStringLiteral("airlineLine")), QStringLiteral("Airline: Emirates"));
    // Unlike the stand category, the desk class is shown as stored, underscore included.
    QCOMPARE(lineText(desk, QStringLiteral("classLine")), QStringLiteral("Class: BAGGAGE_DROP"));

    ResourceTile* belt = s.tile(QStringLiteral("belt"), 0);
    // A belt's name is its whole title, while the other three kinds put "Bay", "Gate" or "Desk"
    // before theirs.
    QCOMPARE(belt->findChild<ElidedLabel*>(QStringLiteral("tileTitle"))->text(), QStringLiteral("Belt 3"));
}

void TestRmsView::buttonTransitions_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("flight");
    QTest::addColumn<QString>("named"); // aircraft type, destination, origin or desk airline
    QTest::addColumn<QRgb>("badgeColour");
    // Object name of the label that must hold useText. The value "flightChip" makes the test read
    // the chip instead of a text line.
    QTest::addColumn<QString>("useRole");
    QTest::addColumn<QString>("useText");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("newStatus");
    QTest::addColumn<QString>("newFlight");
    QTest::addColumn<QString>("nextButton");

    // Any stand status other than OCCUPIED tried here offers "Occupy Bay", maintenance included,
    // and pressing it assigns EK 101.
    QTest::newRow("stand under maintenance") << "stand"
                                             << "MAINTENANCE" << kNone << kNone << AppTheme::kRed << "useLine"
                                             << "Ready for next aircraft arrival"
                                             << "Occupy Bay"
                                             << "OCCUPIED"
                                             << "EK 101"
                                             << "Release Bay";
    QTest::newRow("available stand") << "stand"
                                     << "AVAILABLE" << kNone << kNone << AppTheme::kGreen << "useLine"
                                     << "Ready for next aircraft arrival"
                                     << "Occupy Bay"
                                     << "OCCUPIED"
                                     << "EK 101"
                                     << "Release Bay";
    // Releasing clears the flight as well as the status, hence kNone as the new flight.
    QTest::newRow("occupied stand is released") << "stand"
                                                << "OCCUPIED"
                                                << "QR 8"
                                                << "B787-9" << AppTheme::kBlue << "flightChip"
                                                << "QR 8 (B787-9)"
                                                << "Release Bay"
                                                << "AVAILABLE" << kNone << "Occupy Bay";
    // Badge and button follow the status, but the use line follows the flight: an occupied stand
    // without one still reads as ready, yet its button releases it.
    QTest::newRow("occupied stand without flight")
        << "stand"
        << "OCCUPIED" << kNone << kNone << AppTheme::kBlue << "useLine"
        << "Ready for next aircraft arrival"
        << "Release Bay"
        << "AVAILABLE" << kNone << "Occupy Bay";
    // QR 8 is stored but not shown, because the chip needs the OCCUPIED status. Occupying then
    // replaces QR 8 with EK 101 rather than keeping it.
    QTest::newRow("re-occupying assigns EK 101 whatever was there")
        << "stand"
        << "RESERVED"
        << "QR 8"
        << "B787-9" << AppTheme::kGreen << "useLine"
        << "Ready for next aircraft arrival"
        << "Occupy Bay"
        << "OCCUPIED"
        << "EK 101"
        << "Release Bay";

    QTest::newRow("closed gate") << "gate"
                                 << "CLOSED" << kNone << kNone << AppTheme::kSlate << "useLine"
                                 << "Seating Capacity: 280 pax"
                                 << "Open Boarding"
                                 << "BOARDING"
                                 << "EK 001"
                                 << "Close Gate";
    QTest::newRow("available gate") << "gate"
                                    << "AVAILABLE" << kNone << kNone << AppTheme::kGreen << "useLine"
                                    << "Seating Capacity: 280 pax"
                                    << "Open Boarding"
                                    << "BOARDING"
                                    << "EK 001"
                                    << "Close Gate";
    // Closing a boarding gate leads to AVAILABLE, not CLOSED, and drops the flight.
    QTest::newRow("boarding gate closes") << "gate"
                                          << "BOARDING"
                                          << "BA 108"
                                          << "LHR" << AppTheme::kBlue << "useLine"
                                          << "Boarding Flight: BA 108 to LHR"
                                          << "Close Gate"
                                          << "AVAILABLE" << kNone << "Open Boarding";

    // The new flight is kNone for desks because stored() reports that for every desk it finds.
    QTest::newRow("open desk") << "desk"
                               << "OPEN" << kNone << "flydubai" << AppTheme::kGreen << "airlineLine"
                               << "Airline: flydubai"
                               << "Close Desk"
                               << "CLOSED" << kNone << "Open Desk";
    QTest::newRow("closed desk without airline")
        << "desk"
        << "CLOSED" << kNone << kNone << AppTheme::kRed << "airlineLine"
        << "Airline: Unassigned"
        << "Open Desk"
        << "OPEN" << kNone << "Close Desk";

    // An active belt needs a flight before it names a delivery; with none it shows the same
    // standby text as an idle belt.
    QTest::newRow("active belt without flight") << "belt"
                                                << "ACTIVE" << kNone << kNone << AppTheme::kGreen << "useLine"
                                                << "Standby for incoming flight"
                                                << "Set Idle"
                                                << "IDLE" << kNone << "Activate Belt";
    QTest::newRow("active belt") << "belt"
                                 << "ACTIVE"
                                 << "SQ 494"
                                 << "SIN" << AppTheme::kGreen << "useLine"
                                 << "Delivering luggage for: SQ 494 from SIN"
                                 << "Set Idle"
                                 << "IDLE" << kNone << "Activate Belt";
    QTest::newRow("idle belt") << "belt"
                               << "IDLE" << kNone << kNone << AppTheme::kSlate << "useLine"
                               << "Standby for incoming flight"
                               << "Activate Belt"
                               << "ACTIVE"
                               << "EK 384"
                               << "Set Idle";
}

void TestRmsView::buttonTransitions() {
    QFETCH(QString, kind);
    QFETCH(QString, status);
    QFETCH(QString, flight);
    QFETCH(QString, named);
    QFETCH(QRgb, badgeColour);
    QFETCH(QString, useRole);
    QFETCH(QString, useText);
    QFETCH(QString, button);
    QFETCH(QString, newStatus);
    QFETCH(QString, newFlight);
    QFETCH(QString, nextButton);

    Screen s;
    addPair(s.e(), kind, status, flight, named);
    s.build();
    // Taken before the click, to be compared with the same record afterwards.
    const Stored bystander = stored(s.e(), kind, 1);

    ResourceTile* tile = s.tile(kind, 1);
    QVERIFY(tile);
    auto* badge = tile->findChild<Badge*>(QStringLiteral("tileStatus"));
    QCOMPARE(badge->text(), status);
    // fromRgba keeps the alpha byte of the colour, which the QColor constructor taking a QRgb
    // would ignore.
    QCOMPARE(badge->color(), QColor::fromRgba(badgeColour));
    QCOMPARE(useRole == QLatin1String("flightChip") ? chipText(tile) : lineText(tile, useRole), useText);
    QCOMPARE(tile->button()->text(), button);

    int notifications = 0;
    // The lambda holds a reference to the local counter, so it must not be called after this
    // function returns. It is added after build(), so only the click is counted.
    s.e().addListener(s.view, [&notifications] { ++notifications; });
    tile->button()->click();
    // Checked straight after click() without running the event loop, so the engine has to notify
    // within the click itself, and exactly once.
    QCOMPARE(notifications, 1);
    const Stored after = stored(s.e(), kind, 7);
    QCOMPARE(after.status, newStatus);
    QCOMPARE(after.flight, newFlight);
    // Only the pressed resource changes; a desk keeps its airline.
    QCOMPARE(stored(s.e(), kind, 1).status, bystander.status);
    QCOMPARE(stored(s.e(), kind, 1).flight, bystander.flight);
    // The subject was appended second, so it sits at position 1 of the list.
    if (kind == QLatin1String("desk"))
        QCOMPARE(shown(s.e().counters.at(1).assignedAirline), named);

    s.view->refresh();
    // The tile must be the same object, which also keeps the badge pointer fetched before the
    // click valid for the next check.
    QCOMPARE(s.tile(kind, 1), tile);
    QCOMPARE(badge->text(), newStatus);
    QCOMPARE(tile->button()->text(), nextButton);
}

void TestRmsView::useLinesWithMissingValues_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("flight");
    QTest::addColumn<QString>("named");
    QTest::addColumn<QString>("expected");
    QTest::newRow("stand with type") << "stand"
                                     << "EK 101"
                                     << "A380-800"
                                     << "EK 101 (A380-800)";
    QTest::newRow("stand without type") << "stand"
                                        << "EK 101" << kNone << "EK 101";
    // A type made only of spaces counts as missing; otherwise the chip would read "EK 101 (  )".
    QTest::newRow("stand with blank type") << "stand"
                                           << "EK 101"
                                           << "  "
                                           << "EK 101";
    QTest::newRow("gate with destination") << "gate"
                                           << "EK 001"
                                           << "LHR"
                                           << "Boarding Flight: EK 001 to LHR";
    QTest::newRow("gate without destination") << "gate"
                                              << "EK 001" << kNone << "Boarding Flight: EK 001";
    // An empty destination is set but has no text, so the " to " part must go, just as it does for
    // an unset one.
    QTest::newRow("gate with empty destination") << "gate"
                                                 << "EK 001"
                                                 << ""
                                                 << "Boarding Flight: EK 001";
    QTest::newRow("belt with origin") << "belt"
                                      << "EK 384"
                                      << "BKK"
                                      << "Delivering luggage for: EK 384 from BKK";
    QTest::newRow("belt without origin") << "belt"
                                         << "EK 384" << kNone << "Delivering luggage for: EK 384";
}

void TestRmsView::useLinesWithMissingValues() {
    QFETCH(QString, kind);
    QFETCH(QString, flight);
    QFETCH(QString, named);
    QFETCH(QString, expected);
    // The status in which each kind names its flight. In other statuses the use line shows its
    // idle text, whatever flight is stored.
    const QString working = kind == QLatin1String("stand")  ? QStringLiteral("OCCUPIED")
                            : kind == QLatin1String("gate") ? QStringLiteral("BOARDING")
                                                            : QStringLiteral("ACTIVE");
    Screen s;
    addPair(s.e(), kind, working, flight, named);
    s.build();
    ResourceTile* tile = s.tile(kind, 1);
    // A stand shows its flight in the chip and hides the use line; gates and belts write it into
    // the use line.
    if (kind == QLatin1String("stand")) {
        QCOMPARE(chipText(tile), expected);
        QCOMPARE(lineText(tile, QStringLiteral("useLine")), kNone);
    } else {
        QCOMPARE(lineText(tile, QStringLiteral("useLine")), expected);
    }
}

// Occupying sets a flight but no aircraft type, so the chip must read "EK 101" with no brackets
// after it.
void TestRmsView::occupyingATypelessStandShowsTheFlightAlone() {
    Screen s;
    addPair(s.e(), QStringLiteral("stand"), QStringLiteral("AVAILABLE"), kNone, kNone);
    s.build();
    ResourceTile* tile = s.tile(QStringLiteral("stand"), 1);
    QCOMPARE(chipText(tile), kNone);
    tile->button()->click();
    s.view->refresh();
    QCOMPARE(chipText(tile), QStringLiteral("EK 101"));
    QCOMPARE(lineText(tile, QStringLiteral("useLine")), kNone);
}

void TestRmsView::gridGeometry_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<int>("maxWidth");
    QTest::addColumn<int>("height");
    QTest::newRow("stands") << 0 << "stand" << 320 << 180;
    QTest::newRow("gates") << 1 << "gate" << 320 << 170;
    QTest::newRow("desks") << 2 << "desk" << 280 << 150;
    QTest::newRow("belts") << 3 << "belt" << 320 << 160;
}

void TestRmsView::gridGeometry() {
    QFETCH(int, tab);
    QFETCH(QString, prefix);
    QFETCH(int, maxWidth);
    QFETCH(int, height);
    Screen s;
    // Enough tiles for the grid to be taller than the 900 pixel window, which the scroll bar check
    // below relies on.
    const int count = 24;
    for (qint64 id = 1; id <= count; ++id) {
        s.e().stands.append(
            {id, "S", "T1", "CONTACT", "CAT_C", true, true, "AVAILABLE", std::nullopt, std::nullopt});
        s.e().gates.append({id, "G", "T1", true, 100, "AVAILABLE", std::nullopt, std::nullopt});
        s.e().counters.append({id, "D", std::nullopt, "ECONOMY", "OPEN"});
        s.e().carousels.append({id, "Belt", "IDLE", std::nullopt, std::nullopt});
    }
    s.build();
    s.view->tabController()->setCurrentIndex(tab);
    s.show();
    auto* scroll = s.view->findChild<QScrollArea*>(prefix + QStringLiteral("Grid"));
    // The tab change and the layout take effect through events, so the test waits until the last
    // tile is visible before measuring.
    QTRY_VERIFY(s.tile(prefix, count - 1)->isVisible());
    // Six rows of tiles do not fit in the window: the grid scrolls.
    QTRY_VERIFY(scroll->verticalScrollBar()->maximum() > 0);
    // Read only once the scroll range is known to be above zero, because a scroll bar that takes
    // up room narrows the content and the tile widths derive from this value.
    const int available = scroll->widget()->width();

    // Tiles in one column share their x, so the number of distinct x values is the number of
    // columns.
    QSet<int> xs;
    for (int i = 0; i < count; ++i)
        xs.insert(s.tile(prefix, i)->x());
    const int columns = static_cast<int>(xs.size());
    // Also guards the division by columns - 1 below.
    QVERIFY(columns > 1);
    // The fewest columns that keep every tile at most maxWidth wide, sharing the width.
    const int expectedWidth = (available - RmsView::kGap * (columns - 1)) / columns;
    // Together these two checks fix the column count. With 1000 pixels, a gap of 20 and a maximum
    // of 320, three columns give (1000 - 40) / 3 = 320, which fits, while two give (1000 - 20) / 2
    // = 490, which is too wide.
    QVERIFY(expectedWidth <= maxWidth);
    QVERIFY((available - RmsView::kGap * (columns - 2)) / (columns - 1) > maxWidth);
    for (int i = 0; i < count; ++i) {
        ResourceTile* tile = s.tile(prefix, i);
        QCOMPARE(tile->height(), height);
        QCOMPARE(tile->width(), expectedWidth);
        // Integer division gives the row. With four columns, tile 5 is in row 1 and starts at gap
        // + height + gap, so there is one gap above the first row too.
        QCOMPARE(tile->y(), RmsView::kGap + (i / columns) * (height + RmsView::kGap));
        // QRect::right() is the last pixel inside the tile, x + width - 1, hence the extra 1
        // before the gap. The first column starts at 0, with no margin on the left.
        if (i % columns > 0)
            QCOMPARE(tile->x(), s.tile(prefix, i - 1)->geometry().right() + 1 + RmsView::kGap);
        else
            QCOMPARE(tile->x(), 0);
    }
}

void TestRmsView::emptyListShowsEmptyGrid() {
    Screen s;
    addPair(s.e(), QStringLiteral("gate"), QStringLiteral("AVAILABLE"), kNone, kNone);
    s.build();
    // The stand list stays empty while gates exist, so the empty grid must still have its content
    // widget, with no tiles in it.
    QCOMPARE(s.view->findChild<QScrollArea*>(QStringLiteral("standGrid"))
                 ->widget()
                 ->findChildren<ResourceTile*>()
                 .size(),
             0);
    QCOMPARE(s.view->findChild<QScrollArea*>(QStringLiteral("gateGrid"))
                 ->widget()
                 ->findChildren<ResourceTile*>()
                 .size(),
             2);
}

void TestRmsView::refreshKeepsTabAndReusesTiles() {
    Screen s;
    addPair(s.e(), QStringLiteral("belt"), QStringLiteral("IDLE"), kNone, kNone);
    s.build();
    // A tab other than the first, so that a refresh falling back to tab 0 would be noticed.
    s.view->tabController()->setCurrentIndex(tabOf(QStringLiteral("belt")));
    ResourceTile* first = s.tile(QStringLiteral("belt"), 0);
    ResourceTile* second = s.tile(QStringLiteral("belt"), 1);

    // Edits the engine's list directly, bypassing its methods, so the refresh() below is what
    // brings the change to the screen.
    s.e().carousels[1].status = QStringLiteral("ACTIVE");
    s.view->refresh();
    QCOMPARE(s.view->tabController()->currentIndex(), tabOf(QStringLiteral("belt")));
    QCOMPARE(s.tile(QStringLiteral("belt"), 0), first);
    QCOMPARE(s.tile(QStringLiteral("belt"), 1), second);
    QCOMPARE(second->findChild<Badge*>(QStringLiteral("tileStatus"))->text(), QStringLiteral("ACTIVE"));

    // A longer list adds a tile and keeps the others; a shorter one drops the last.
    s.e().carousels.append({9, "Belt 9", "IDLE", std::nullopt, std::nullopt});
    s.view->refresh();
    QCOMPARE(s.tile(QStringLiteral("belt"), 0), first);
    QCOMPARE(s.tile(QStringLiteral("belt"), 1), second);
    QVERIFY(s.tile(QStringLiteral("belt"), 2));
    QCOMPARE(s.tile(QStringLiteral("belt"), 2)->findChild<ElidedLabel*>(QStringLiteral("tileTitle"))->text(),
             QStringLiteral("Belt 9"));

    // Tiles belong to positions, not records. With Belt 1 gone the list is Belt 5, Belt 9, so the
    // first tile stays and now shows Belt 5, while the third has no record left.
    s.e().carousels.removeFirst();
    s.view->refresh();
    QCOMPARE(s.tile(QStringLiteral("belt"), 0), first);
    QCOMPARE(first->findChild<ElidedLabel*>(QStringLiteral("tileTitle"))->text(), QStringLiteral("Belt 5"));
    // Polled rather than checked at once, which allows the surplus tile to be deleted later from
    // the event loop.
    QTRY_VERIFY(!s.tile(QStringLiteral("belt"), 2));
    QCOMPARE(s.view->tabController()->currentIndex(), tabOf(QStringLiteral("belt")));
}

// 960 wide, beside the sidebar: the four tabs stand in the bar without scroll arrows, and a
// grid whose tiles all fit does not scroll.
void TestRmsView::tabsAndTilesFitBesideTheSidebar() {
    Screen s;
    for (int i = 0; i < 4; ++i)
        s.e().counters.append({i + 1, QStringLiteral("D%1").arg(i), QStringLiteral("EK"),
                               QStringLiteral("ECONOMY"), QStringLiteral("OPEN")});
    s.build();
    // The width left of 960 once the sidebar has taken 250. The view is resized again by hand
    // because it does not follow the window.
    s.window.resize(710, 720);
    s.view->resize(s.window.size());
    s.show();
    QTabBar* bar = s.view->tabController()->tabBar();
    QTRY_VERIFY(bar->width() > 0);
    // Each tab must lie wholly within the bar; one cut off at the edge fails and is named by its
    // text.
    for (int i = 0; i < bar->count(); ++i)
        QVERIFY2(bar->rect().contains(bar->tabRect(i)), qPrintable(bar->tabText(i)));
    // QTabBar keeps its scroll arrows as tool button children even when they are not needed, so
    // they are checked for being invisible, not for being absent.
    for (QToolButton* arrow : bar->findChildren<QToolButton*>())
        QVERIFY(!arrow->isVisible());

    // The desk tab, the only one given tiles here. Its page is itself the scroll area, so the cast
    // below succeeds.
    s.view->tabController()->setCurrentIndex(2);
    auto* grid = qobject_cast<QScrollArea*>(s.view->tabController()->currentWidget());
    QVERIFY(grid);
    QTRY_VERIFY(grid->widget()->width() > 0);
    QVERIFY(!grid->verticalScrollBar()->isVisible());
}

// Supplies main() with a QApplication, which widgets need. The moc file is included after it
// because the Q_OBJECT class is declared in this source file, not in a header.
QTEST_MAIN(TestRmsView)
#include "tst_rms_view.moc"
