// The control-centre screen: its figures, weather texts and incident rows as read from the
// engine, the key-figure row's width rule, in-place refresh, and the two dialogs.

#include "support/memory_stores.h"

#include "localization/app_localizations.h"
#include "theme/app_theme.h"
#include "views/aocc/aocc_view.h"
#include "widgets/badge.h"
#include "widgets/elided_label.h"
#include "widgets/form_dialog.h"
#include "widgets/metric_card.h"
#include "widgets/wrap_label.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QTest>

using namespace qel;

namespace {

// Sets only the id, a code built from it (id 3 gives S3) and the status. The other fields keep
// their defaults, since the occupancy figure is tested by status alone.
ResourceStand standWithStatus(qint64 id, const QString& status) {
    ResourceStand stand;
    stand.id = id;
    stand.standCode = QStringLiteral("S%1").arg(id);
    stand.status = status;
    return stand;
}

// Leaves everything but id and type at the defaults, so a movement test differs between flights
// only in the type string.
FlightRecord flightOfType(qint64 id, const QString& type) {
    FlightRecord flight;
    flight.id = id;
    flight.flightType = type;
    return flight;
}

// An engine with the demonstration data and a view on it, shown at a size that leaves the
// page unscrolled.
struct Screen {
    // Declared before the window and the view because members are built in this order and
    // destroyed in reverse. The window goes first at the end and takes its child view with it,
    // while the engine the view refers to still exists.
    test::TestEngine engine = test::makeTestEngine();
    QWidget window;
    // Not deleted here: the window is passed as parent, and a Qt parent deletes its children.
    AoccView* view;

    // The window gets no layout, so the view does not follow its size. Both are sized by hand, and
    // a test that needs another width has to resize the view itself.
    Screen() : view(new AoccView(*engine.engine, &window)) {
        window.resize(1280, 2400);
        view->resize(window.size());
    }

    // Gives tests the live engine. They write its fields directly and then call refresh() on the
    // view before reading the widgets again.
    QelEngine& e() { return *engine.engine; }
    // Searches the view's whole widget tree by object name and type and returns the first match,
    // or null. Most callers use the result unchecked, so the warning puts the missing name in the
    // log before a null pointer is used.
    template <typename T> T* find(const QString& name) const {
        T* widget = view->findChild<T*>(name);
        if (!widget)
            qWarning("no widget named %s", qPrintable(name));
        return widget;
    }
    MetricCard* kpi(const QString& name) const { return find<MetricCard>(name); }
    // Looks for an ElidedLabel first, through findChild so that a miss there prints no warning,
    // and then for any QLabel of that name. If neither exists the result is an empty string, so a
    // comparison with a real text fails instead of crashing.
    QString text(const QString& name) const {
        if (auto* elided = view->findChild<ElidedLabel*>(name))
            return elided->text();
        auto* label = find<QLabel>(name);
        return label ? label->text() : QString();
    }

    // click() runs the button's handler before it returns, and the dialog is then looked up under
    // the view. This works only while the handler opens the dialog without blocking; a nested
    // exec() would keep click() from returning. The result is null if no dialog was opened.
    FormDialog* openLogIncidentDialog() {
        find<QPushButton>(QStringLiteral("logIncidentButton"))->click();
        return find<FormDialog>(QStringLiteral("logIncidentDialog"));
    }
};

} // namespace

// Qt Test runs each private slot as a test and pairs a slot with the one of the same name ending
// in _data, running it once per row. Each test builds its own Screen, so changes to an engine or a
// widget do not reach the next test or row.
class TestAoccView : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void headerAndAirportCard();
    void standOccupancy_data();
    void standOccupancy();
    void movementsCountEveryTypeButFootnoteOnlyTwo();
    void otpKeepsOneDecimalForWholeValues();
    void windRoundsToWholeKnots_data();
    void windRoundsToWholeKnots();
    void weatherPanelTexts();
    void incidentRowsInListOrderWithSeverityColours();
    void noIncidentsShowsAllNormalLine();
    void incidentWithoutDescriptionLeavesNoGap();
    void longTextNeverWidensThePage_data();
    void longTextNeverWidensThePage();
    void refreshReusesRowsAndAddsOnlyNewOnes();
    void languageChangesOnlyTranslatedTexts();
    void kpiRowWidthRule_data();
    void kpiRowWidthRule();
    void headerWrapsOnNarrowWidths();
    void textsFollowTheReadingDirection();

    void logIncidentDialogStartsFromInitialValues();
    void submitIncident_data();
    void submitIncident();
    void cancelStoresNothing();
    void broadcastDialogSendsNothing();
};

// Runs once before the other slots, so the theme is already on the application when the first
// Screen builds its widgets.
void TestAoccView::initTestCase() {
    AppTheme::install(*qApp);
}

// Reads the texts without calling refresh(), so the view's constructor must already have filled
// them from the demonstration data.
void TestAoccView::headerAndAirportCard() {
    Screen s;
    QCOMPARE(s.text(QStringLiteral("aoccTitle")), QStringLiteral("AOCC Nerve Center"));
    QCOMPARE(s.text(QStringLiteral("airportLine")),
             QStringLiteral("Dubai International Airport (DXB / OMDB) \u2022 Dubai, United Arab Emirates"));
    QCOMPARE(s.find<QPushButton>(QStringLiteral("broadcastButton"))->text(),
             QStringLiteral("Broadcast Alert"));
    QCOMPARE(s.find<QPushButton>(QStringLiteral("logIncidentButton"))->text(),
             QStringLiteral("Report Incident"));
    QCOMPARE(s.text(QStringLiteral("airportBadgeCode")), QStringLiteral("DXB"));
    QCOMPARE(s.text(QStringLiteral("airportName")), QStringLiteral("Dubai International Airport"));
    QCOMPARE(s.text(QStringLiteral("airportPlace")),
             QStringLiteral("Dubai, United Arab Emirates \u2022 Terminal Headquarters"));
    QCOMPARE(s.text(QStringLiteral("airportCodes")), QStringLiteral("ICAO: OMDB \u2022 IATA: DXB"));
}

void TestAoccView::standOccupancy_data() {
    // The types given here must match what the rows stream in and what QFETCH asks for. Plain
    // string literals are stored as QString, so they fit the QString columns.
    QTest::addColumn<QStringList>("statuses");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("footnote");
    // With no stands the share has a divisor of zero; the card must still show 0.0% and not an
    // undefined number.
    QTest::newRow("no stands") << QStringList{} << "0.0%"
                               << "0 of 0 Bays Active";
    // 3 / 8 is 0.375, which one decimal shows exactly as 37.5%.
    QTest::newRow("3 of 8") << QStringList{"OCCUPIED",  "AVAILABLE", "OCCUPIED",  "MAINTENANCE",
                                           "AVAILABLE", "OCCUPIED",  "AVAILABLE", "AVAILABLE"}
                            << "37.5%"
                            << "3 of 8 Bays Active";
    QTest::newRow("1 of 3 rounds to a tenth") << QStringList{"OCCUPIED", "AVAILABLE", "AVAILABLE"} << "33.3%"
                                              << "1 of 3 Bays Active";
    // 2 / 3 is 66.66...%, so this row tells rounding (66.7) from cutting off (66.6), which the 1
    // of 3 row cannot do.
    QTest::newRow("2 of 3 rounds up") << QStringList{"OCCUPIED", "OCCUPIED", "AVAILABLE"} << "66.7%"
                                      << "2 of 3 Bays Active";
    // Only the exact string OCCUPIED counts. The lower-case and mixed-case forms and the one with
    // a trailing space do not, which leaves 1 of 4, or 25.0%; all four still count as bays.
    QTest::newRow("case-sensitive status")
        << QStringList{"occupied", "Occupied", "OCCUPIED", "OCCUPIED "} << "25.0%"
        << "1 of 4 Bays Active";
    QTest::newRow("all occupied") << QStringList{"OCCUPIED", "OCCUPIED"} << "100.0%"
                                  << "2 of 2 Bays Active";
}

void TestAoccView::standOccupancy() {
    QFETCH(QStringList, statuses);
    QFETCH(QString, value);
    QFETCH(QString, footnote);
    Screen s;
    // The demonstration stands are removed first, so both the count and the total come from the
    // row's statuses alone.
    s.e().stands.clear();
    for (int i = 0; i < statuses.size(); ++i)
        s.e().stands.append(standWithStatus(i + 1, statuses[i]));
    s.view->refresh();
    MetricCard* card = s.kpi(QStringLiteral("kpiStandOccupancy"));
    QCOMPARE(card->title(), QStringLiteral("Stand Occupancy"));
    QCOMPARE(card->value(), value);
    QCOMPARE(card->footnote(), footnote);
}

void TestAoccView::movementsCountEveryTypeButFootnoteOnlyTwo() {
    Screen s;
    // All five flights count in the value. The footnote matches the type exactly: flights 1 and 3
    // are departures and flight 2 is the arrival, while the lower-case type and TECHNICAL appear
    // in neither part, so 2 and 1 do not add up to 5.
    s.e().flights = {flightOfType(1, QStringLiteral("DEPARTURE")), flightOfType(2, QStringLiteral("ARRIVAL")),
                     flightOfType(3, QStringLiteral("DEPARTURE")),
                     flightOfType(4, QStringLiteral("departure")),
                     flightOfType(5, QStringLiteral("TECHNICAL"))};
    s.view->refresh();
    MetricCard* card = s.kpi(QStringLiteral("kpiMovements"));
    QCOMPARE(card->title(), QStringLiteral("Active Movements"));
    QCOMPARE(card->value(), QStringLiteral("5"));
    QCOMPARE(card->footnote(), QStringLiteral("2 Dep \u2022 1 Arr"));

    // The test sets no baggage input, so these texts must appear whatever the flights are.
    MetricCard* baggage = s.kpi(QStringLiteral("kpiBaggage"));
    QCOMPARE(baggage->title(), QStringLiteral("Baggage Throughput"));
    QCOMPARE(baggage->value(), QStringLiteral("4,820 /hr"));
    QCOMPARE(baggage->footnote(), QStringLiteral("BHS Sortation Efficiency 99.8%"));
}

void TestAoccView::otpKeepsOneDecimalForWholeValues() {
    Screen s;
    // The card is fetched once and read again after refresh(), so refresh() has to update the
    // existing card; replacing it would leave this pointer dangling.
    MetricCard* card = s.kpi(QStringLiteral("kpiOtp"));
    QCOMPARE(card->title(), QStringLiteral("On-Time Performance"));
    QCOMPARE(card->value(), QStringLiteral("98.4%"));
    QCOMPARE(card->footnote(), QStringLiteral("Target > 95.0% (ICAO Grade A)"));
    // A whole number is the case where a shortest-form conversion would drop the decimal and show
    // 95%.
    s.e().otpRate = 95;
    s.view->refresh();
    QCOMPARE(card->value(), QStringLiteral("95.0%"));
}

void TestAoccView::windRoundsToWholeKnots_data() {
    // The rows below cast the direction to qint64 because Qt Test requires the streamed type to be
    // exactly the column's type; a plain int would be rejected.
    QTest::addColumn<qint64>("direction");
    QTest::addColumn<double>("speed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("whole") << qint64(130) << 9.0 << QStringLiteral("130\u00B0 @ 9 kts");
    QTest::newRow("below half") << qint64(130) << 9.49 << QStringLiteral("130\u00B0 @ 9 kts");
    // 12.5 separates rounding halves up, which gives 13, from rounding halves to the even number,
    // which would give 12.
    QTest::newRow("half rounds up") << qint64(270) << 12.5 << QStringLiteral("270\u00B0 @ 13 kts");
    // A speed of 0.2 rounds to 0, and the direction is still printed rather than replaced by a
    // word for calm.
    QTest::newRow("calm") << qint64(0) << 0.2 << QStringLiteral("0\u00B0 @ 0 kts");
}

void TestAoccView::windRoundsToWholeKnots() {
    QFETCH(qint64, direction);
    QFETCH(double, speed);
    QFETCH(QString, expected);
    Screen s;
    s.e().windDirectionDeg = direction;
    s.e().windSpeedKts = speed;
    s.view->refresh();
    QCOMPARE(s.text(QStringLiteral("weatherWind")), expected);
}

void TestAoccView::weatherPanelTexts() {
    Screen s;
    // The report has to come through unchanged behind its METAR prefix.
    s.e().metar = QStringLiteral("OMDB 181000Z 31012KT 9999 FEW040 38/12 Q1009");
    s.e().temperatureC = 38;
    s.e().qnhHpa = 1009;
    s.e().defconLevel = QStringLiteral("BRAVO (ELEVATED)");
    s.view->refresh();
    QCOMPARE(s.text(QStringLiteral("weatherTitle")), QStringLiteral("Airfield METAR Weather"));
    QCOMPARE(s.find<Badge>(QStringLiteral("defconBadge"))->text(),
             QStringLiteral("DEFCON: BRAVO (ELEVATED)"));
    QLabel* metar = s.find<QLabel>(QStringLiteral("metarBox"));
    QCOMPARE(metar->text(), QStringLiteral("METAR: OMDB 181000Z 31012KT 9999 FEW040 38/12 Q1009"));
    // QFontInfo describes the font the system really chose, not the one requested, so this fails
    // if the fixed-pitch request falls back to a proportional font.
    QVERIFY(QFontInfo(metar->font()).fixedPitch());
    QCOMPARE(s.text(QStringLiteral("weatherTemperature")), QStringLiteral("38\u00B0C (Dewpoint 18\u00B0C)"));
    QCOMPARE(s.text(QStringLiteral("weatherQnh")), QStringLiteral("1009 hPa (29.88 inHg)"));
    QCOMPARE(s.text(QStringLiteral("weatherRunway")), QStringLiteral("30R (Dep) / 30L (Arr)"));
    QCOMPARE(s.text(QStringLiteral("weatherFriction")), QStringLiteral("0.84 Nominal (Dry)"));
}

void TestAoccView::incidentRowsInListOrderWithSeverityColours() {
    Screen s;
    // The two lists run in parallel. HIGH and CRITICAL share red, MEDIUM is amber, and LOW is
    // blue; the lower-case "high" and the unknown word also end up blue, which shows that matching
    // is case-sensitive and that blue is the fallback.
    const QStringList severities{"HIGH", "CRITICAL", "MEDIUM", "LOW", "high", "UNKNOWN"};
    const QList<QRgb> colours{AppTheme::kRed,  AppTheme::kRed,  AppTheme::kAmber,
                              AppTheme::kBlue, AppTheme::kBlue, AppTheme::kBlue};
    s.e().incidents.clear();
    // The braces fill an incident in the order id, title, severity, location, description. The
    // index goes into every text except the severity, so a row showing another incident's data is
    // noticed.
    for (int i = 0; i < severities.size(); ++i)
        s.e().incidents.append({QStringLiteral("INC-2026-%1").arg(1000 + i),
                                QStringLiteral("Title %1").arg(i), severities[i],
                                QStringLiteral("Place %1").arg(i), QStringLiteral("Text %1").arg(i)});
    s.view->refresh();

    QCOMPARE(s.find<Badge>(QStringLiteral("incidentCountBadge"))->text(), QStringLiteral("6 Active"));
    QCOMPARE(s.find<Badge>(QStringLiteral("incidentCountBadge"))->color(), QColor::fromRgba(AppTheme::kRed));
    // isHidden() reports whether the widget itself was hidden. isVisible() would be false for
    // every widget here, because this test never shows the window.
    QVERIFY(s.find<QLabel>(QStringLiteral("allNormalLine"))->isHidden());
    const QList<QWidget*> rows = s.view->findChildren<QWidget*>(QStringLiteral("incidentRow"));
    QCOMPARE(rows.size(), severities.size());
    // Rows stand top to bottom in list order.
    QList<QWidget*> byPosition = rows;
    // findChildren() follows the object tree, which need not match the order on screen, so the
    // rows are sorted by their vertical position before being compared with the list.
    std::sort(byPosition.begin(), byPosition.end(), [](QWidget* a, QWidget* b) {
        return a->mapToGlobal(QPoint()).y() < b->mapToGlobal(QPoint()).y();
    });
    for (int i = 0; i < severities.size(); ++i) {
        QWidget* row = byPosition[i];
        // The search starts at the row, not at the view, because the labels have the same object
        // names in every row.
        auto* badge = row->findChild<Badge*>(QStringLiteral("incidentSeverity"));
        QCOMPARE(badge->text(), severities[i]);
        QCOMPARE(badge->color(), QColor::fromRgba(colours[i]));
        QCOMPARE(badge->spec().style, BadgeStyle::TintedOutlined);
        auto* id = row->findChild<QLabel*>(QStringLiteral("incidentId"));
        QCOMPARE(id->text(), QStringLiteral("INC-2026-%1").arg(1000 + i));
        QVERIFY(QFontInfo(id->font()).fixedPitch());
        QCOMPARE(row->findChild<QLabel*>(QStringLiteral("incidentLocationBullet"))->text(),
                 QStringLiteral("\u2022"));
        QCOMPARE(row->findChild<QLabel*>(QStringLiteral("incidentLocation"))->text(),
                 QStringLiteral("Place %1").arg(i));
        auto* title = row->findChild<QLabel*>(QStringLiteral("incidentTitle"));
        QCOMPARE(title->text(), QStringLiteral("Title %1").arg(i));
        QVERIFY(title->font().bold());
        QCOMPARE(row->findChild<QLabel*>(QStringLiteral("incidentDescription"))->text(),
                 QStringLiteral("Text %1").arg(i));
    }
}

void TestAoccView::incidentWithoutDescriptionLeavesNoGap() {
    Screen s;
    // The two incidents differ only in id and description, so any difference in the space at the
    // bottom of their rows comes from the missing description.
    s.e().incidents = {{QStringLiteral("INC-1"), QStringLiteral("Same title"), QStringLiteral("LOW"),
                        QStringLiteral("Apron"), QString()},
                       {QStringLiteral("INC-2"), QStringLiteral("Same title"), QStringLiteral("LOW"),
                        QStringLiteral("Apron"), QStringLiteral("Described")}};
    s.view->refresh();
    // Shown so that the layouts assign real positions and heights, which the measurements below
    // depend on.
    s.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s.window));
    const QList<QWidget*> rows = s.view->findChildren<QWidget*>(QStringLiteral("incidentRow"));
    QCOMPARE(rows.size(), 2);
    // The row without a description is recognised by its empty label, so the test does not depend
    // on the order in which findChildren() returns the rows.
    QWidget* bare = rows.at(0)->findChild<QLabel*>(QStringLiteral("incidentDescription"))->text().isEmpty()
                        ? rows.at(0)
                        : rows.at(1);
    QWidget* described = bare == rows.at(0) ? rows.at(1) : rows.at(0);
    // An empty but visible label could still claim its spacing in the layout; hiding it takes it
    // out.
    QVERIFY(bare->findChild<QLabel*>(QStringLiteral("incidentDescription"))->isHidden());
    // The bare row ends under its title with the margin that ends the other row under its
    // description.
    auto bottomOf = [](QWidget* row, const char* name) {
        // Maps the label's lower edge into the row's coordinates, which also works if the label
        // sits in a nested widget. For example, a label at y 30 with a height of 20 ends at 50,
        // and in a row 62 high that leaves 12 below it.
        auto* label = row->findChild<QLabel*>(QLatin1String(name));
        return label->mapTo(row, QPoint(0, label->height())).y();
    };
    // The layout may settle only after further events, so the height is polled instead of read
    // once.
    QTRY_VERIFY(bare->height() > 0);
    QCOMPARE(bare->height() - bottomOf(bare, "incidentTitle"),
             described->height() - bottomOf(described, "incidentDescription"));
}

void TestAoccView::longTextNeverWidensThePage_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("airportName");
    // The fixed part has 21 letters and 129 are added, making 150 with no space at which a line
    // could break.
    const QString word = QStringLiteral("HYDRAULICPRESSURELOSS") + QString(129, QLatin1Char('X'));
    const QString url = QStringLiteral("https://ops.example.org/airfield/incidents/taxiway-bravo-7/"
                                       "sensor-array?camera=north-east&zoom=4&archive=2025-03-14");
    // An empty airport name tells the test to keep the demonstration airport, so each row
    // stretches just one of the three texts.
    QTest::newRow("a 150-letter title") << word << QStringLiteral("Apron") << QString();
    QTest::newRow("a URL as location") << QStringLiteral("Sensor alert") << url << QString();
    QTest::newRow("a long airport name") << QStringLiteral("Sensor alert") << QStringLiteral("Apron")
                                         << QStringLiteral("International") + QString(140, QLatin1Char('X'));
}

// Text from users and the backend wraps or is cut; the page keeps the window's width, so the
// header buttons and the fourth key figure stay in view.
void TestAoccView::longTextNeverWidensThePage() {
    QFETCH(QString, title);
    QFETCH(QString, location);
    QFETCH(QString, airportName);
    Screen s;
    // Set before refresh(), which is what carries the new name into the header and the airport
    // card.
    if (!airportName.isEmpty())
        s.e().airport.name = airportName;
    s.e().logIncident(title, QStringLiteral("CRITICAL"), location, QString());
    s.view->refresh();
    s.window.resize(1030, 720);
    s.view->resize(s.window.size());
    s.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s.window));

    // A long word without spaces must not raise the page's own minimum width, or the page could
    // not shrink to the 600 tried below. The message prints the actual width on failure.
    QVERIFY2(s.view->minimumSizeHint().width() <= 600,
             qPrintable(QString::number(s.view->minimumSizeHint().width())));
    auto* scroll = s.find<QScrollArea>(QStringLiteral("aoccScroll"));
    // Starts wide and then narrows the same view, so widgets already laid out at 1030 must also
    // give way.
    for (const int width : {1030, 600}) {
        s.window.resize(width, 720);
        s.view->resize(s.window.size());
        // Equal widths mean that nothing pushes the page past the viewport sideways. The check is
        // repeated until it holds because the layout follows the resize through events.
        QTRY_COMPARE(scroll->widget()->width(), scroll->viewport()->width());
        const QRect visible = scroll->viewport()->rect();
        // These widgets sit furthest to the right. The baggage card ends its line whether the
        // figures stand four or two to a line.
        for (const char* name : {"broadcastButton", "logIncidentButton", "kpiBaggage"}) {
            auto* widget = s.find<QWidget>(QLatin1String(name));
            // Expressed in viewport coordinates so it can be compared with the visible area.
            // QRect::right() is x + width - 1 on both sides of the comparison, so a viewport 600
            // wide ends at 599.
            const QRect inViewport(widget->mapTo(scroll->viewport(), QPoint()), widget->size());
            QVERIFY2(inViewport.right() <= visible.right(), name);
        }
    }
    // At 600 wide the URL is cut (and shown whole in its tool tip); a title wraps and shows
    // every letter.
    auto* locationLabel = s.find<WrapLabel>(QStringLiteral("incidentLocation"));
    // The demonstration incidents have location labels of the same name, so comparing the text
    // also confirms that the label found belongs to the incident logged here.
    QCOMPARE(locationLabel->text(), location);
    // The length picks out the URL row: the URL is over 100 characters and has to be cut, while
    // "Apron" has 5 and must fit.
    QCOMPARE(locationLabel->isCut(), location.size() > 100);
    auto* titleLabel = s.find<WrapLabel>(QStringLiteral("incidentTitle"));
    QVERIFY(!titleLabel->isCut());
    // Spaces are removed from both sides because a space at a line break may not appear in either
    // line; what remains proves that no letter was lost.
    QCOMPARE(titleLabel->displayedLines().join(QString()).remove(QLatin1Char(' ')),
             QString(title).remove(QLatin1Char(' ')));
}

void TestAoccView::noIncidentsShowsAllNormalLine() {
    Screen s;
    s.e().incidents.clear();
    s.view->refresh();
    QCOMPARE(s.find<Badge>(QStringLiteral("incidentCountBadge"))->text(), QStringLiteral("0 Active"));
    QLabel* line = s.find<QLabel>(QStringLiteral("allNormalLine"));
    QVERIFY(!line->isHidden());
    QCOMPARE(line->text(), QStringLiteral("All airfield operations running normally. No active incidents."));
    // Counted straight after refresh() with no event processing between, so the rows must already
    // have left the view. Rows merely scheduled with deleteLater() would still be found.
    QCOMPARE(s.view->findChildren<QWidget*>(QStringLiteral("incidentRow")).size(), 0);
}

void TestAoccView::refreshReusesRowsAndAddsOnlyNewOnes() {
    Screen s;
    // States the starting point the later counts rely on: two demonstration incidents, then three
    // after one is logged.
    QCOMPARE(s.e().incidents.size(), 2);
    const QList<QWidget*> before = s.view->findChildren<QWidget*>(QStringLiteral("incidentRow"));
    QCOMPARE(before.size(), 2);
    s.e().windSpeedKts = 14.0;
    s.view->refresh();
    // Compares pointers, so it passes only if the same row widgets are still there in the same
    // order. The wind text below shows that the refresh did take place.
    QCOMPARE(s.view->findChildren<QWidget*>(QStringLiteral("incidentRow")), before);
    QCOMPARE(s.text(QStringLiteral("weatherWind")), QStringLiteral("130\u00B0 @ 14 kts"));

    s.e().logIncident(QStringLiteral("Bird strike"), QStringLiteral("HIGH"), QStringLiteral("Runway 30L"),
                      QStringLiteral("Inspection under way."));
    s.view->refresh();
    const QList<QWidget*> after = s.view->findChildren<QWidget*>(QStringLiteral("incidentRow"));
    QCOMPARE(after.size(), 3);
    // Checks membership and not position, because the new row may come before or after the old
    // ones in the object tree.
    for (QWidget* row : before)
        QVERIFY(after.contains(row));
    QCOMPARE(s.find<Badge>(QStringLiteral("incidentCountBadge"))->text(), QStringLiteral("3 Active"));
}

void TestAoccView::languageChangesOnlyTranslatedTexts() {
    Screen s;
    s.e().switchLanguage(QStringLiteral("de"));
    s.view->refresh();
    // Expected texts come from the translation table by key, so the test checks which key each
    // widget uses and not the German wording itself.
    auto de = [](const char* key) {
        return AppLocalizations::t(QString::fromLatin1(key), QStringLiteral("de"));
    };
    QCOMPARE(s.text(QStringLiteral("aoccTitle")), de("nav_aocc"));
    QCOMPARE(s.find<QPushButton>(QStringLiteral("logIncidentButton"))->text(), de("log_incident"));
    QCOMPARE(s.kpi(QStringLiteral("kpiMovements"))->title(), de("active_flights"));
    QCOMPARE(s.kpi(QStringLiteral("kpiOtp"))->title(), de("otp_rate"));
    QCOMPARE(s.text(QStringLiteral("weatherTitle")), de("airfield_weather"));
    QCOMPARE(s.text(QStringLiteral("incidentsTitle")), de("active_incidents"));
    // Guards the comparisons above: if the lookup fell back to the English text, they would pass
    // even when the language switch did nothing.
    QVERIFY(de("nav_aocc") != QStringLiteral("AOCC Nerve Center"));
    // Everything else stays English.
    QCOMPARE(s.find<QPushButton>(QStringLiteral("broadcastButton"))->text(),
             QStringLiteral("Broadcast Alert"));
    QCOMPARE(s.kpi(QStringLiteral("kpiStandOccupancy"))->title(), QStringLiteral("Stand Occupancy"));
    QCOMPARE(s.kpi(QStringLiteral("kpiBaggage"))->title(), QStringLiteral("Baggage Throughput"));
}

// The limit of 900 belongs to the narrow side: 901 still gives four cards to a line, 900 already
// gives two.
void TestAoccView::kpiRowWidthRule_data() {
    QTest::addColumn<int>("rowWidth");
    QTest::addColumn<int>("perRow");
    QTest::newRow("wide") << 1100 << 4;
    QTest::newRow("just over the breakpoint") << 901 << 4;
    QTest::newRow("at the breakpoint") << 900 << 2;
    QTest::newRow("narrow") << 640 << 2;
}

void TestAoccView::kpiRowWidthRule() {
    QFETCH(int, rowWidth);
    QFETCH(int, perRow);
    Screen s;
    // The page has 24 on each side; the window is tall enough not to scroll.
    s.view->resize(rowWidth + 48, 2400);
    s.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s.window));
    QWidget* row = s.find<QWidget>(QStringLiteral("kpiRow"));
    QTRY_COMPARE(row->width(), rowWidth);

    // The gaps between cards are taken off before dividing. With a gap of 16, a row of 900 with
    // two cards gives (900 - 16) / 2 = 442. For 901 with four, 853 / 4 is cut to 213, which is why
    // the widths may differ by 1.
    const int expectedWidth = (rowWidth - AoccView::kKpiGap * (perRow - 1)) / perRow;
    // The order here is the order in which the cards must fill the lines, since the loop derives
    // each card's line and neighbour from its index.
    const QStringList names{"kpiMovements", "kpiOtp", "kpiStandOccupancy", "kpiBaggage"};
    QList<MetricCard*> cards;
    for (const QString& name : names)
        cards.append(s.kpi(name));
    for (int i = 0; i < cards.size(); ++i) {
        MetricCard* card = cards[i];
        QVERIFY2(qAbs(card->width() - expectedWidth) <= 1,
                 qPrintable(QStringLiteral("%1 is %2 wide").arg(names[i]).arg(card->width())));
        // Cards fill the lines in order, `perRow` to a line, 16 apart.
        QCOMPARE(card->y(), cards[(i / perRow) * perRow]->y());
        // The first card of a line has no neighbour to its left. QRect::right() is the last pixel
        // inside the card, so 1 is added to reach its edge: a card at 0 that is 442 wide has right
        // 441, and the next one starts at 441 + 1 + 16 = 458.
        if (i % perRow > 0)
            QVERIFY(qAbs(card->x() - (cards[i - 1]->geometry().right() + 1 + AoccView::kKpiGap)) <= 1);
    }
    // With two to a line, the third card must start no higher than the first one's bottom. The
    // comparisons in the loop look only within a line and would not notice both lines lying on top
    // of each other.
    QVERIFY(cards[perRow == 4 ? 3 : 2]->y() >= (perRow == 4 ? cards[0]->y() : cards[0]->geometry().bottom()));
}

void TestAoccView::headerWrapsOnNarrowWidths() {
    Screen s;
    s.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s.window));
    auto* title = s.find<QLabel>(QStringLiteral("aoccTitle"));
    auto* button = s.find<QPushButton>(QStringLiteral("logIncidentButton"));
    // At the starting width of 1280 the button begins above the title's lower edge, so it stands
    // beside the title. Both are mapped to the view because their own y values count from their
    // direct parents.
    QTRY_VERIFY(button->mapTo(s.view, QPoint()).y() <= title->mapTo(s.view, QPoint()).y() + title->height());

    // At 700 the button has to begin below the title's lower edge, the reverse of the condition
    // above. Only the view is resized, which is enough because the window does not control its
    // size.
    s.view->resize(700, 2400);
    QTRY_VERIFY(button->mapTo(s.view, QPoint()).y() > title->mapTo(s.view, QPoint()).y() + title->height());
}

void TestAoccView::textsFollowTheReadingDirection() {
    Screen s;
    // English texts on a right-to-left screen start at the right edge, like the layout.
    QList<QLabel*> labels{s.find<QLabel>(QStringLiteral("airportPlace")),
                          s.find<QLabel>(QStringLiteral("metarBox")),
                          s.kpi(QStringLiteral("kpiStandOccupancy"))->valueLabel(),
                          s.kpi(QStringLiteral("kpiBaggage"))->titleLabel()};
    // Each row is expected to have a description label even when it is hidden, so the lookup
    // result is added without a check.
    for (QWidget* row : s.view->findChildren<QWidget*>(QStringLiteral("incidentRow")))
        labels.append(row->findChild<QLabel*>(QStringLiteral("incidentDescription")));
    // visualAlignment() swaps left and right for a right-to-left label unless the alignment is
    // marked absolute. The mask then removes the vertical flags and the absolute flag, leaving a
    // value that can be compared with a plain AlignLeft or AlignRight.
    auto horizontal = [](QLabel* label) {
        return QStyle::visualAlignment(label->layoutDirection(), label->alignment()) &
               Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute;
    };
    // Set on the window only; child widgets inherit the direction unless they have one of their
    // own.
    s.window.setLayoutDirection(Qt::RightToLeft);
    for (QLabel* label : labels)
        QCOMPARE(horizontal(label), Qt::Alignment(Qt::AlignRight));
    // Switching the same labels back shows that they follow each change and do not fix their side
    // once.
    s.window.setLayoutDirection(Qt::LeftToRight);
    for (QLabel* label : labels)
        QCOMPARE(horizontal(label), Qt::Alignment(Qt::AlignLeft));
    // Centred text has no reading side, so mirroring must leave it centred.
    QCOMPARE(horizontal(s.find<QLabel>(QStringLiteral("allNormalLine"))), Qt::Alignment(Qt::AlignHCenter));
}

void TestAoccView::logIncidentDialogStartsFromInitialValues() {
    Screen s;
    // The second pass repeats every check after the first has left edits behind, so values kept
    // from an earlier opening would show up.
    for (int opening = 0; opening < 2; ++opening) {
        FormDialog* dialog = s.openLogIncidentDialog();
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Log New Operations Incident"));
        QCOMPARE(dialog->value(QStringLiteral("title")), QString());
        QCOMPARE(dialog->lineEdit(QStringLiteral("title"))->placeholderText(),
                 QStringLiteral("e.g. Jetbridge Sensor Alert"));
        QCOMPARE(dialog->value(QStringLiteral("severity")), QStringLiteral("MEDIUM"));
        QComboBox* severity = dialog->comboBox(QStringLiteral("severity"));
        QStringList choices;
        // Collected in full so that the comparison fixes the order of the choices as well as their
        // number.
        for (int i = 0; i < severity->count(); ++i)
            choices.append(severity->itemText(i));
        QCOMPARE(choices, (QStringList{"LOW", "MEDIUM", "HIGH", "CRITICAL"}));
        QComboBox* category = dialog->comboBox(QStringLiteral("category"));
        QCOMPARE(category->count(), 5);
        QCOMPARE(dialog->value(QStringLiteral("category")), QStringLiteral("TECHNICAL"));
        QCOMPARE(dialog->value(QStringLiteral("location")), QStringLiteral("Terminal 3 / Apron"));
        QCOMPARE(dialog->value(QStringLiteral("description")), QString());
        QCOMPARE(dialog->textEdit(QStringLiteral("description"))->placeholderText(),
                 QStringLiteral("Provide details for airfield response teams..."));
        QCOMPARE(dialog->primaryButton()->text(), QStringLiteral("Submit Alert"));
        QCOMPARE(dialog->cancelButton()->text(), QStringLiteral("Cancel"));

        // Edits of one opening do not carry over to the next.
        dialog->lineEdit(QStringLiteral("title"))->setText(QStringLiteral("Left over"));
        dialog->lineEdit(QStringLiteral("location"))->setText(QStringLiteral("Elsewhere"));
        // A QPointer turns null when its object is deleted. Waiting for that matters before the
        // next pass, because a closed dialog that still existed could be found by name in place of
        // the new one.
        QPointer<FormDialog> closed = dialog;
        dialog->cancelButton()->click();
        QTRY_VERIFY(closed.isNull());
    }
}

void TestAoccView::submitIncident_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("severity");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("logged");
    QTest::addColumn<QString>("storedTitle");
    QTest::addColumn<QString>("storedLocation");
    QTest::addColumn<QString>("storedDescription");
    // The three stored texts are only fillers here, since the test returns before reading them
    // when nothing is logged.
    QTest::newRow("empty title stays open") << QString() << "HIGH"
                                            << "Gate B"
                                            << "text" << false << QString() << QString() << QString();
    // Three spaces are not an empty title, so the form accepts them, and trimming then leaves an
    // empty string to be stored. The emptiness check therefore comes before the trimming.
    QTest::newRow("spaces-only title logs an empty title")
        << "   "
        << "MEDIUM"
        << "Terminal 3 / Apron" << QString() << true << QString() << "Terminal 3 / Apron" << QString();
    // Trimming covers tabs and line breaks as well as spaces, at the ends only; the spaces between
    // the words stay.
    QTest::newRow("texts are trimmed") << "  Bird strike on 30L \t"
                                       << "CRITICAL"
                                       << "  Runway 30L  "
                                       << "\n Crew inspecting. \n"
                                       << true << "Bird strike on 30L"
                                       << "Runway 30L"
                                       << "Crew inspecting.";
}

void TestAoccView::submitIncident() {
    QFETCH(QString, title);
    QFETCH(QString, severity);
    QFETCH(QString, location);
    QFETCH(QString, description);
    QFETCH(bool, logged);
    QFETCH(QString, storedTitle);
    QFETCH(QString, storedLocation);
    QFETCH(QString, storedDescription);

    Screen s;
    // A copy, not a reference, so it keeps the old contents when the engine's list grows.
    const QList<AoccIncident> before = s.e().incidents;
    FormDialog* dialog = s.openLogIncidentDialog();
    QVERIFY(dialog);
    dialog->lineEdit(QStringLiteral("title"))->setText(title);
    QComboBox* severityBox = dialog->comboBox(QStringLiteral("severity"));
    // Chosen by the item's data, not its visible text. findData() returns -1 for an unknown value,
    // which would clear the selection.
    severityBox->setCurrentIndex(severityBox->findData(severity));
    dialog->comboBox(QStringLiteral("category"))->setCurrentIndex(0);
    dialog->lineEdit(QStringLiteral("location"))->setText(location);
    dialog->textEdit(QStringLiteral("description"))->setPlainText(description);
    // Taken before the click, because a successful submit leads to the dialog being deleted; from
    // then on the raw pointer may be used only in the case where the form was refused.
    QPointer<FormDialog> open = dialog;
    dialog->primaryButton()->click();

    // A refused form must stay on screen and store nothing. It is then cancelled, which also shows
    // that it can still be closed normally.
    if (!logged) {
        QVERIFY(dialog->isVisible());
        QCOMPARE(s.e().incidents, before);
        dialog->cancelButton()->click();
        QTRY_VERIFY(open.isNull());
        return;
    }
    QTRY_VERIFY(open.isNull());
    QCOMPARE(s.e().incidents.size(), before.size() + 1);
    // The new incident goes to the front of the list. The check of mid(1) further down shows that
    // the earlier ones follow it unchanged and in their old order.
    const AoccIncident& added = s.e().incidents.first();
    QCOMPARE(added.title, storedTitle);
    QCOMPARE(added.severity, severity);
    QCOMPARE(added.location, storedLocation);
    QCOMPARE(added.description, storedDescription);
    QCOMPARE(s.e().incidents.mid(1), before);

    // After this refresh the badge must count the new incident too, so two demonstration incidents
    // become "3 Active".
    s.view->refresh();
    QCOMPARE(s.find<Badge>(QStringLiteral("incidentCountBadge"))->text(),
             QStringLiteral("%1 Active").arg(before.size() + 1));
}

void TestAoccView::cancelStoresNothing() {
    Screen s;
    const QList<AoccIncident> before = s.e().incidents;
    FormDialog* dialog = s.openLogIncidentDialog();
    // With a title filled in, the form could have been submitted, so it is the cancel button and
    // not the empty-title rule that keeps the incident out.
    dialog->lineEdit(QStringLiteral("title"))->setText(QStringLiteral("Not sent"));
    QPointer<FormDialog> open = dialog;
    dialog->cancelButton()->click();
    QTRY_VERIFY(open.isNull());
    QCOMPARE(s.e().incidents, before);
}

void TestAoccView::broadcastDialogSendsNothing() {
    Screen s;
    const QList<AoccIncident> before = s.e().incidents;
    int notifications = 0;
    // Counts each notification the engine sends from here on, so even a change that leaves the
    // incident list alone would be noticed.
    s.e().addListener(s.view, [&notifications] { ++notifications; });
    s.find<QPushButton>(QStringLiteral("broadcastButton"))->click();
    auto* dialog = s.find<FormDialog>(QStringLiteral("broadcastDialog"));
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Airfield Broadcast Broadcasted"));
    QStringList texts;
    // Gathers the text of all labels in the dialog, so the message is found without depending on
    // an object name or position.
    for (QLabel* label : dialog->findChildren<QLabel*>())
        texts.append(label->text());
    QVERIFY(texts.contains(
        QStringLiteral("Operational update sent to ATC, Ground Handling teams, and Terminal displays.")));
    // This dialog only informs, so it has no cancel button and the accessor returns null.
    QVERIFY(!dialog->cancelButton());
    QCOMPARE(dialog->primaryButton()->text(), QStringLiteral("OK"));
    QPointer<FormDialog> open = dialog;
    dialog->primaryButton()->click();
    QTRY_VERIFY(open.isNull());
    // Checked after the dialog is gone, so that opening, confirming and closing it are all
    // covered.
    QCOMPARE(notifications, 0);
    QCOMPARE(s.e().incidents, before);
}

// Supplies main(), which creates the application object and runs the test class. The .moc include
// after it is needed because a class with Q_OBJECT is defined in this .cpp and not in a header.
QTEST_MAIN(TestAoccView)
#include "tst_aocc_view.moc"
