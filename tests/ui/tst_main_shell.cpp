// The main shell: which sidebar entries each role sees, the width breakpoints, right to
// left for Arabic, the default startup screen, the airport chip, the clock and mode badge,
// and the user area with sign-out.

#include "root/corvane_qel_app.h"
#include "build_config.h"
#include "localization/app_localizations.h"
#include "services/qel_engine.h"
#include "support/memory_stores.h"
#include "theme/app_theme.h"
#include "views/shell/data_state_bar.h"
#include "views/shell/main_shell.h"
#include "views/shell/shell_drawer.h"
#include "views/shell/shell_sidebar.h"
#include "views/shell/shell_top_bar.h"
#include "widgets/badge.h"
#include "widgets/data_table.h"
#include "widgets/elided_label.h"
#include "widgets/material_icon.h"
#include "widgets/rounded_panel.h"
#include "widgets/snack_bar_host.h"
#include "widgets/wrap_label.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QComboBox>
#include <QCoroSignal>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include <memory>

using namespace qel;
using namespace qel::test;

namespace {

// A shell in a window with the application's snack bar host, refreshed synchronously after
// every engine notification the way the root refreshes it.
class ShellHarness {
public:
    explicit ShellHarness(const std::function<void(QelEngine&)>& prepare = {}, int width = 1280) {
        test = makeTestEngine([this] { return now; });
        if (prepare)
            prepare(engine());
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        shell = new MainShell(engine(), window.get());
        layout->addWidget(shell);
        snackBars = new SnackBarHost(window.get());
        engine().addListener(shell, [this] { shell->refresh(); });
        window->resize(width, 720);
        window->show();
    }

    QelEngine& engine() { return *test.engine; }
    ShellTopBar& top() { return *shell->topBar(); }
    ShellSidebar& side() { return *shell->sidebar(); }

    // Resizes the window and waits until the shell has the new width.
    bool resizeTo(int width) {
        window->resize(width, 720);
        return QTest::qWaitFor([&] { return shell->width() == width; });
    }

    QDateTime now = QDateTime(QDate(2025, 3, 14), QTime(13, 41, 27));
    TestEngine test;
    std::unique_ptr<QWidget> window;
    MainShell* shell = nullptr;
    SnackBarHost* snackBars = nullptr;
};

QString visibleEntries(const ShellSidebar& sidebar) {
    QString mask;
    for (int index = 0; index < 10; ++index)
        mask += sidebar.navItem(index)->isHidden() ? QLatin1Char('-') : QLatin1Char('x');
    return mask;
}

// A secret store whose removals wait until the test opens the gate (a slow credential
// service during sign-out).
class Gate : public QObject {
    Q_OBJECT
signals:
    void opened();
};

class GatedRemovalSecretStore final : public SecretStore {
public:
    Gate gate;
    bool open = false;

    void release() {
        open = true;
        emit gate.opened();
    }

    QCoro::Task<std::optional<QString>> read(QString) override { co_return std::nullopt; }
    QCoro::Task<> write(QString, QString) override { co_return; }
    QCoro::Task<> remove(QString) override {
        if (!open)
            co_await qCoro(&gate, &Gate::opened);
    }
};

} // namespace

class TestMainShell : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void keyboardShortcuts();
    void aboutDialogCopiesDiagnostics();
    void sidebarEntriesFollowTheRole_data();
    void sidebarEntriesFollowTheRole();
    void hiddenEntriesTakeNoSpace();
    void outlinedIconsDrawOnlyTheContour();

    void breakpoints_data();
    void breakpoints();
    void hiddenSidebarStaysHiddenThroughANarrowSpell();
    void drawerOpensSelectsAndCloses();
    void screensNeverRaiseTheWindowsMinimumWidth_data();
    void screensNeverRaiseTheWindowsMinimumWidth();
    void sidebarContentFitsItsPanel_data();
    void sidebarContentFitsItsPanel();
    void navLabelsKeepTheirAbbreviation_data();
    void navLabelsKeepTheirAbbreviation();
    void languagePickerListsEveryLanguage();

    void arabicTurnsTheShellRightToLeftAndBack();

    void defaultStartupScreen_data();
    void defaultStartupScreen();
    void inaccessibleDefaultIsRetriedAtEveryUpdate();
    void roleChangeAppliesThePendingDefaultOnlyOnce();

    void selectingAScreenRecreatesIt();
    void refreshUpdatesInPlace();

    void airportChipCopiesTheAirportName();
    void clockAndModeBadgeFollowTheEngine();
    void clockTicksEverySecondOnTheEngineClock();
    void clockSeparatorStaysBetweenTheTimes_data();
    void clockSeparatorStaysBetweenTheTimes();
    void userArea_data();
    void userArea();
    void exitDemoSignsOutWithoutMessage();
    void dataStateIsSaidWithARetry_data();
    void dataStateIsSaidWithARetry();
    void signOutMessageOnlyWhileTheShellStays();
};

void TestMainShell::initTestCase() {
    AppTheme::install(*qApp); // sizes and drop-down lists as the user sees them
}

// ---- Roles ------------------------------------------------------------------------------------

void TestMainShell::sidebarEntriesFollowTheRole_data() {
    QTest::addColumn<QString>("role"); // empty: demo mode without a user
    QTest::addColumn<QString>("visible");
    QTest::newRow("demo, no user") << QString() << "xxxxxxxxxx";
    QTest::newRow("SUPERADMIN") << "SUPERADMIN"
                                << "xxxxxxxxxx";
    QTest::newRow("AIRPORT_DIRECTOR") << "AIRPORT_DIRECTOR"
                                      << "xxxxxxxxxx";
    QTest::newRow("AOCC_DIRECTOR") << "AOCC_DIRECTOR"
                                   << "xxxxx---xx";
    QTest::newRow("OPERATOR") << "OPERATOR"
                              << "xxxx------";
    QTest::newRow("RAMP_OFFICER") << "RAMP_OFFICER"
                                  << "----x-x-x-";
    QTest::newRow("GROUND_HANDLER") << "GROUND_HANDLER"
                                    << "----x-x-x-";
    QTest::newRow("BRS_AGENT") << "BRS_AGENT"
                               << "---x--x---";
    QTest::newRow("BILLING_OFFICER") << "BILLING_OFFICER"
                                     << "-x---x---x";
    QTest::newRow("FINANCE") << "FINANCE"
                             << "-x---x---x";
    QTest::newRow("FBO_MANAGER") << "FBO_MANAGER"
                                 << "--x--x-x--";
    QTest::newRow("FIDS_KIOSK") << "FIDS_KIOSK"
                                << "---x------";
    QTest::newRow("unknown word") << "AUDITOR"
                                  << "xxxxxxxxxx";
    QTest::newRow("lower case is matched upper-cased") << "fids_kiosk"
                                                       << "---x------";
}

void TestMainShell::sidebarEntriesFollowTheRole() {
    QFETCH(QString, role);
    QFETCH(QString, visible);
    ShellHarness h([](QelEngine& engine) { engine.enterDemoMode(); });
    QCOMPARE(visibleEntries(h.side()), QStringLiteral("xxxxxxxxxx"));
    if (!role.isEmpty())
        h.engine().setUserRole(role); // a notification: the shell follows at once
    QCOMPARE(visibleEntries(h.side()), visible);

    // The three section captions stay whatever the role hides.
    const QList<QLabel*> captions = h.side().sectionCaptions();
    QCOMPARE(captions.size(), 3);
    QCOMPARE(captions.at(0)->text(), QStringLiteral("CORE QEL MODULES"));
    QCOMPARE(captions.at(1)->text(), QStringLiteral("ENTERPRISE SUITES"));
    QCOMPARE(captions.at(2)->text(), QStringLiteral("INFRASTRUCTURE"));
    for (QLabel* caption : captions)
        QVERIFY(caption->isVisible());

    // The drawer's copy of the sidebar shows the same entries.
    QVERIFY(h.resizeTo(900));
    h.shell->openDrawer();
    QCOMPARE(visibleEntries(*h.shell->drawer()->sidebar()), visible);
}

void TestMainShell::hiddenEntriesTakeNoSpace() {
    ShellHarness h;
    QTRY_VERIFY(h.side().navItem(9)->isVisible());
    const int fullOffset = h.side().sectionCaptions().at(2)->mapTo(&h.side(), QPoint()).y();
    h.engine().setUserRole(QStringLiteral("FIDS_KIOSK"));
    // Eight entries are gone above the last caption, each with all of its height.
    const int entryHeight = h.side().navItem(9)->height();
    QTRY_COMPARE(h.side().sectionCaptions().at(2)->mapTo(&h.side(), QPoint()).y(),
                 fullOffset - 8 * entryHeight);
}

void TestMainShell::outlinedIconsDrawOnlyTheContour() {
    // Entries that are not selected show the outlined icon: the glyph's contour without its
    // fill. Count the inked pixels of the same glyph in both styles.
    const auto inked = [](IconStyle style) {
        QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        paintMaterialIcon(painter, QRectF(0, 0, 48, 48), QStringLiteral("dashboard"), 48, Qt::black, style);
        painter.end();
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += qAlpha(image.pixel(x, y)) > 128 ? 1 : 0;
        return count;
    };
    const int filled = inked(IconStyle::Filled);
    const int outlined = inked(IconStyle::Outlined);
    QVERIFY2(outlined > 50, qPrintable(QString::number(outlined)));
    QVERIFY2(outlined < filled * 2 / 3, qPrintable(QStringLiteral("%1 vs %2").arg(outlined).arg(filled)));
}

// ---- Breakpoints --------------------------------------------------------------------------------

void TestMainShell::breakpoints_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("narrow");
    QTest::addColumn<bool>("compact");
    QTest::newRow("1280") << 1280 << false << false;
    QTest::newRow("exactly 960 is not narrow") << 960 << false << false;
    QTest::newRow("959 is narrow") << 959 << true << false;
    QTest::newRow("exactly 640 is not compact") << 640 << true << false;
    QTest::newRow("639 is compact") << 639 << true << true;
    QTest::newRow("400") << 400 << true << true;
}

void TestMainShell::breakpoints() {
    QFETCH(int, width);
    QFETCH(bool, narrow);
    QFETCH(bool, compact);
    ShellHarness h([](QelEngine& engine) { engine.setUserRole(QStringLiteral("OPERATOR")); });
    QVERIFY(h.resizeTo(width));
    QCOMPARE(h.shell->isNarrow(), narrow);
    QCOMPARE(h.shell->isCompact(), compact);

    // Narrow: the drawer's menu button replaces the sidebar and its toggle; clock and mode go.
    QCOMPARE(h.side().isVisible(), !narrow);
    QCOMPARE(h.top().sidebarToggle()->isVisible(), !narrow);
    QCOMPARE(h.top().drawerButton()->isVisible(), narrow);
    QCOMPARE(h.top().drawerButton()->toolTip(), QStringLiteral("Open Operational Menu"));
    QCOMPARE(h.top().clockBox()->isVisible(), !narrow);
    QCOMPARE(h.top().modeBadge()->isVisible(), !narrow);

    // Compact: the subtitle, the airport chip and the user's name and role go; the avatar and
    // the sign-out button stay, and the title gets smaller.
    QCOMPARE(h.top().subtitleLabel()->isVisible(), !compact);
    QCOMPARE(h.top().airportChip()->isVisible(), !compact);
    QCOMPARE(h.top().userDetails()->isVisible(), !compact);
    QVERIFY(h.top().avatar()->isVisible());
    QVERIFY(h.top().signOutButton()->isVisible());
    QVERIFY(h.top().titleLabel()->isVisible());
    QVERIFY(h.top().languagePicker()->isVisible());
    QCOMPARE(h.top().titleLabel()->font().pixelSize(), compact ? 14 : 16);
    QCOMPARE(h.top().height(), 64);

    // Nothing in the bar holds the window wider than asked.
    QCOMPARE(h.window->width(), width);
}

void TestMainShell::hiddenSidebarStaysHiddenThroughANarrowSpell() {
    ShellHarness h;
    QToolButton* toggle = h.top().sidebarToggle();
    QCOMPARE(toggle->toolTip(), QStringLiteral("Hide Navigation Sidebar"));
    QTRY_VERIFY(h.side().isVisible());

    QTest::mouseClick(h.side().hideLink(), Qt::LeftButton);
    QVERIFY(h.shell->sidebarHidden());
    QVERIFY(!h.side().isVisible());
    QCOMPARE(toggle->toolTip(), QStringLiteral("Show Navigation Sidebar"));

    QVERIFY(h.resizeTo(900));
    QVERIFY(h.resizeTo(1280));
    QVERIFY(!h.side().isVisible());
    h.engine().switchLanguage(QStringLiteral("fr")); // a refresh changes nothing either
    QVERIFY(!h.side().isVisible());

    QTest::mouseClick(toggle, Qt::LeftButton);
    QVERIFY(h.side().isVisible());
    QCOMPARE(toggle->toolTip(), QStringLiteral("Hide Navigation Sidebar"));
    QTest::mouseClick(toggle, Qt::LeftButton);
    QVERIFY(!h.side().isVisible());
}

void TestMainShell::drawerOpensSelectsAndCloses() {
    ShellHarness h({}, 900);
    QTRY_VERIFY(h.top().drawerButton()->isVisible());
    QVERIFY(!h.shell->isDrawerOpen());

    QTest::mouseClick(h.top().drawerButton(), Qt::LeftButton);
    QVERIFY(h.shell->isDrawerOpen());
    ShellSidebar* drawer = h.shell->drawer()->sidebar();
    QVERIFY(drawer->isVisible());
    QCOMPARE(drawer->width(), ShellSidebar::kDrawerWidth);
    QCOMPARE(drawer->localClockLabel()->text(), QStringLiteral("LOC 13:41:27"));
    QCOMPARE(drawer->utcClockLabel()->text(),
             QStringLiteral("UTC ") + h.now.toUTC().toString(QStringLiteral("HH:mm")));
    QCOMPARE(drawer->findChild<QLabel*>(QStringLiteral("drawerTitle"))->text(),
             QStringLiteral("Corvane QEL"));

    // Engine notifications (a simulation tick, say) leave it open and move its clock.
    h.now = h.now.addSecs(5);
    h.engine().notifyListeners();
    QVERIFY(h.shell->isDrawerOpen());
    QCOMPARE(drawer->localClockLabel()->text(), QStringLiteral("LOC 13:41:32"));

    QTest::mouseClick(drawer->navItem(2), Qt::LeftButton);
    QCOMPARE(h.shell->selectedIndex(), 2);
    QCOMPARE(h.shell->currentScreenIndex(), 2);
    QVERIFY(!h.shell->isDrawerOpen());

    // A tap beside the panel closes it too; widening the window puts the sidebar back.
    h.shell->openDrawer();
    QTest::mouseClick(h.shell->drawer(), Qt::LeftButton, {}, QPoint(ShellSidebar::kDrawerWidth + 100, 300));
    QVERIFY(!h.shell->isDrawerOpen());
    h.shell->openDrawer();
    QVERIFY(h.resizeTo(1280));
    QVERIFY(!h.shell->isDrawerOpen());
    QVERIFY(h.side().isVisible());
    QVERIFY(h.side().navItem(2)->isSelected());
}

// ---- Right to left ------------------------------------------------------------------------------

void TestMainShell::screensNeverRaiseTheWindowsMinimumWidth_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << "en";
    QTest::newRow("Arabic") << "ar";
}

// At 600 wide, with long names in the data, every screen fits the window the user chose:
// none raises the window's minimum width, so the window never grows by itself.
void TestMainShell::screensNeverRaiseTheWindowsMinimumWidth() {
    QFETCH(QString, language);
    ShellHarness h(
        [&language](QelEngine& engine) {
            engine.switchLanguage(language);
            engine.airport.name = QStringLiteral("Aeropuerto Internacional ") + QString(60, QLatin1Char('X'));
            engine.logIncident(
                QString(150, QLatin1Char('W')), QStringLiteral("SEVERITYOFANUNUSUALLYLONGKIND"),
                QStringLiteral("https://ops.example.org/") + QString(80, QLatin1Char('p')), QString());
            FlightRecord flight = engine.flights.value(0);
            flight.airlineName = QString(90, QLatin1Char('A'));
            engine.addFlight(flight);
        },
        600);
    QTRY_COMPARE(h.shell->width(), 600);
    for (int index = 0; index < 10; ++index) {
        h.shell->selectIndex(index);
        QCoreApplication::processEvents();
        QVERIFY2(
            h.window->minimumSizeHint().width() <= 600,
            qPrintable(QStringLiteral("screen %1: %2").arg(index).arg(h.window->minimumSizeHint().width())));
        QCOMPARE(h.window->width(), 600);
        // The screen itself fits: the content area does not need to scroll sideways.
        QCOMPARE(h.shell->contentArea()->horizontalScrollBar()->maximum(), 0);
    }
}

void TestMainShell::sidebarContentFitsItsPanel_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("drawer");
    for (const char* language : {"en", "ar", "de", "zh"}) {
        QTest::addRow("%s, sidebar", language) << QString::fromLatin1(language) << false;
        QTest::addRow("%s, drawer", language) << QString::fromLatin1(language) << true;
    }
}

// Nothing in the sidebar is wider than its panel: no caption or title runs out of the
// panel's leading side in a right-to-left layout, and the scroll bar takes its own strip.
void TestMainShell::sidebarContentFitsItsPanel() {
    QFETCH(QString, language);
    QFETCH(bool, drawer);
    ShellHarness h([&language](QelEngine& engine) { engine.switchLanguage(language); }, drawer ? 900 : 1280);
    ShellSidebar* sidebar = &h.side();
    if (drawer) {
        QTRY_VERIFY(h.shell->isNarrow());
        h.shell->openDrawer();
        sidebar = h.shell->drawer()->sidebar();
    }
    QTRY_VERIFY(sidebar->isVisible());
    auto* scroll = sidebar->findChild<QScrollArea*>();
    QWidget* content = sidebar->findChild<QWidget*>(QStringLiteral("sidebarContent"));
    QTRY_VERIFY(content->width() > 0);
    QVERIFY2(content->minimumSizeHint().width() <= scroll->viewport()->width(),
             qPrintable(QString::number(content->minimumSizeHint().width())));
    QCOMPARE(content->width(), scroll->viewport()->width());
    for (QLabel* caption : sidebar->sectionCaptions()) {
        const QRect inContent(caption->mapTo(content, QPoint()), caption->size());
        QVERIFY(content->rect().contains(inContent));
        // English captions start at the panel's leading edge, like the entries.
        const Qt::Alignment side = QStyle::visualAlignment(caption->layoutDirection(), caption->alignment()) &
                                   Qt::AlignHorizontal_Mask;
        QVERIFY(side & (language == QLatin1String("ar") ? Qt::AlignRight : Qt::AlignLeft));
    }
}

void TestMainShell::navLabelsKeepTheirAbbreviation_data() {
    QTest::addColumn<QString>("language");
    for (const char* language : {"en", "ar", "es", "fr", "de", "zh"})
        QTest::newRow(language) << QString::fromLatin1(language);
}

// A label too long for one line goes on two, and only then is cut in its middle: the
// module's abbreviation (at the start or the end, by language) stays in view, and a label
// not shown whole on one line is the entry's tool tip.
void TestMainShell::navLabelsKeepTheirAbbreviation() {
    QFETCH(QString, language);
    ShellHarness h([&language](QelEngine& engine) { engine.switchLanguage(language); });
    QTRY_VERIFY(h.side().isVisible());
    const char* abbreviations[] = {"AOCC", "AODB", "RMS", "FIDS", "A-CDM"};
    for (int index = 0; index < 5; ++index) {
        ShellNavItem* item = h.side().navItem(index);
        QStringList lines = item->displayedLines();
        QVERIFY(lines.size() == 1 || lines.size() == 2);
        for (QString& line : lines)
            line.replace(QChar(0x2011), QLatin1Char('-')); // drawn with a non-breaking hyphen
        const QString abbreviation = QString::fromLatin1(abbreviations[index]);
        QVERIFY2(std::any_of(lines.cbegin(), lines.cend(),
                             [&](const QString& line) { return line.contains(abbreviation); }),
                 qPrintable(lines.join(QLatin1Char('|'))));
        const bool whole = lines.size() == 1 && lines.first() == item->text();
        QCOMPARE(item->toolTip(), whole ? QString() : item->text());
    }
}

// The open list of languages shows all six, none cut.
void TestMainShell::languagePickerListsEveryLanguage() {
    ShellHarness h;
    QComboBox* picker = h.top().languagePicker();
    QTRY_VERIFY(picker->isVisible());
    picker->showPopup();
    QAbstractItemView* list = picker->view();
    QTRY_VERIFY(list->isVisible());
    QCOMPARE(picker->count(), 6);
    QVERIFY(!list->verticalScrollBar()->isVisible());
    for (int row = 0; row < picker->count(); ++row) {
        const QRect entry = list->visualRect(list->model()->index(row, 0));
        QVERIFY2(list->viewport()->rect().contains(entry), qPrintable(picker->itemText(row)));
    }
    picker->hidePopup();
}

void TestMainShell::arabicTurnsTheShellRightToLeftAndBack() {
    ShellHarness h;
    QComboBox* picker = h.top().languagePicker();
    QCOMPARE(picker->count(), 6);
    const QStringList names{QStringLiteral("English"), QStringLiteral("العربية"),
                            QStringLiteral("Español"), QStringLiteral("Français"),
                            QStringLiteral("Deutsch"), QStringLiteral("简体中文")};
    for (int i = 0; i < names.size(); ++i)
        QCOMPARE(picker->itemText(i), names.at(i));
    QCOMPARE(picker->currentText(), QStringLiteral("English"));
    QTRY_VERIFY(h.side().isVisible());
    QCOMPARE(h.side().x(), 0);

    // Picking the second entry by keyboard, as a user would.
    picker->setFocus();
    QTest::keyClick(picker, Qt::Key_Down);
    QCOMPARE(h.engine().languageCode, QStringLiteral("ar"));
    QCOMPARE(h.shell->layoutDirection(), Qt::RightToLeft);
    QCOMPARE(picker->currentText(), QStringLiteral("العربية"));
    // The sidebar stands at the right and the bar runs from the right; the labels follow.
    QTRY_COMPARE(h.side().x(), h.shell->width() - h.side().width());
    QVERIFY(h.top().drawerButton()->x() > h.top().languagePicker()->x() ||
            h.top().sidebarToggle()->x() > h.top().languagePicker()->x());
    QVERIFY(h.side().navItem(0)->text().endsWith(QStringLiteral("(AOCC)")));
    QCOMPARE(h.side().navItem(6)->text(), QStringLiteral("BRS Baggage 753"));

    picker->setFocus();
    QTest::keyClick(picker, Qt::Key_Down);
    QCOMPARE(h.engine().languageCode, QStringLiteral("es"));
    QCOMPARE(h.shell->layoutDirection(), Qt::LeftToRight);
    QTRY_COMPARE(h.side().x(), 0);
    QVERIFY(h.top().sidebarToggle()->x() < h.top().languagePicker()->x());

    // Set from elsewhere (the settings screen): the picker follows.
    h.engine().switchLanguage(QStringLiteral("ar"));
    QCOMPARE(h.shell->layoutDirection(), Qt::RightToLeft);
    h.engine().switchLanguage(QStringLiteral("zh"));
    QCOMPARE(h.shell->layoutDirection(), Qt::LeftToRight);
    QCOMPARE(picker->currentText(), QStringLiteral("简体中文"));
}

// ---- Default startup screen ---------------------------------------------------------------------

void TestMainShell::defaultStartupScreen_data() {
    QTest::addColumn<QString>("startupName");
    QTest::addColumn<QString>("role"); // empty: demo mode without a user
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("applied");
    QTest::newRow("AOCC, demo") << "AOCC" << QString() << 0 << true;
    QTest::newRow("rms in lower case") << "rms" << QString() << 2 << true;
    QTest::newRow("FIDS_FULLSCREEN") << "FIDS_FULLSCREEN"
                                     << "OPERATOR" << 3 << true;
    QTest::newRow("BILLING for BILLING_OFFICER") << "BILLING"
                                                 << "BILLING_OFFICER" << 5 << true;
    QTest::newRow("unknown name selects 0") << "RADAR"
                                            << "OPERATOR" << 0 << true;
    QTest::newRow("empty name selects 0") << "" << QString() << 0 << true;
    QTest::newRow("AODB not open to FBO_MANAGER") << "AODB"
                                                  << "FBO_MANAGER" << 0 << false;
    QTest::newRow("SETTINGS not open to FIDS_KIOSK") << "SETTINGS"
                                                     << "FIDS_KIOSK" << 0 << false;
}

void TestMainShell::defaultStartupScreen() {
    QFETCH(QString, startupName);
    QFETCH(QString, role);
    QFETCH(int, selected);
    QFETCH(bool, applied);
    ShellHarness h([&](QelEngine& engine) {
        engine.defaultStartupScreen = startupName;
        if (role.isEmpty())
            engine.enterDemoMode();
        else
            engine.setUserRole(role);
    });
    QCOMPARE(h.shell->selectedIndex(), selected);
    QCOMPARE(h.shell->defaultScreenApplied(), applied);
    QCOMPARE(h.shell->currentScreenIndex(), selected);
    QVERIFY(h.shell->currentScreen());
    QVERIFY(h.side().navItem(selected)->isSelected());
}

void TestMainShell::inaccessibleDefaultIsRetriedAtEveryUpdate() {
    ShellHarness h([](QelEngine& engine) {
        engine.defaultStartupScreen = QStringLiteral("AODB");
        engine.setUserRole(QStringLiteral("FBO_MANAGER"));
    });
    QCOMPARE(h.shell->selectedIndex(), 0);
    QVERIFY(!h.shell->defaultScreenApplied());
    // Screen 0 stays in the content area although its entry is hidden for this role.
    QCOMPARE(h.shell->currentScreenIndex(), 0);
    QVERIFY(h.side().navItem(0)->isHidden());

    h.engine().switchLanguage(QStringLiteral("de")); // an update that changes nothing about access
    QCOMPARE(h.shell->selectedIndex(), 0);
    QVERIFY(!h.shell->defaultScreenApplied());

    // A new default name is tried at the next update, while none has been applied.
    QCoro::waitFor(h.engine().setDefaultStartupScreen(QStringLiteral("FBO")));
    QCOMPARE(h.shell->selectedIndex(), 7);
    QVERIFY(h.shell->defaultScreenApplied());
    QCOMPARE(h.shell->currentScreenIndex(), 7);
}

void TestMainShell::roleChangeAppliesThePendingDefaultOnlyOnce() {
    ShellHarness h([](QelEngine& engine) {
        engine.defaultStartupScreen = QStringLiteral("AOCC");
        engine.setUserRole(QStringLiteral("BILLING_OFFICER"));
    });
    QVERIFY(!h.shell->defaultScreenApplied());
    QTRY_VERIFY(h.side().navItem(9)->isVisible());
    QTest::mouseClick(h.side().navItem(9), Qt::LeftButton); // the settings screen
    QCOMPARE(h.shell->selectedIndex(), 9);

    // The role simulator picks SUPERADMIN: the pending default takes the shell to screen 0.
    h.engine().setUserRole(QStringLiteral("SUPERADMIN"));
    QCOMPARE(h.shell->selectedIndex(), 0);
    QVERIFY(h.shell->defaultScreenApplied());
    QCOMPARE(h.shell->currentScreenIndex(), 0);

    // Once applied, role changes never move the selection, even to a screen the role lacks.
    QTest::mouseClick(h.side().navItem(4), Qt::LeftButton);
    h.engine().setUserRole(QStringLiteral("BILLING_OFFICER"));
    QCOMPARE(h.shell->selectedIndex(), 4);
    QCOMPARE(h.shell->currentScreenIndex(), 4);
    QVERIFY(h.side().navItem(4)->isHidden());
    QCoro::waitFor(h.engine().setDefaultStartupScreen(QStringLiteral("BILLING")));
    QCOMPARE(h.shell->selectedIndex(), 4);
}

// ---- Content area -------------------------------------------------------------------------------

void TestMainShell::selectingAScreenRecreatesIt() {
    ShellHarness h;
    QTRY_VERIFY(h.side().navItem(1)->isVisible());
    QTest::mouseClick(h.side().navItem(1), Qt::LeftButton);
    const QPointer<EngineView> first = h.shell->currentScreen();
    QVERIFY(first);
    QCOMPARE(h.shell->currentScreenIndex(), 1);
    QVERIFY(h.side().navItem(1)->isSelected());
    QVERIFY(!h.side().navItem(0)->isSelected());

    // Selecting the shown screen again keeps it; refreshes keep it.
    QTest::mouseClick(h.side().navItem(1), Qt::LeftButton);
    h.engine().notifyListeners();
    QCOMPARE(h.shell->currentScreen(), first.data());

    QTest::mouseClick(h.side().navItem(2), Qt::LeftButton);
    QVERIFY(first.isNull()); // destroyed with its view state
    QTest::mouseClick(h.side().navItem(1), Qt::LeftButton);
    QVERIFY(h.shell->currentScreen());
    QCOMPARE(h.shell->currentScreenIndex(), 1);
    QVERIFY(h.shell->currentScreen()->isVisible());
}

void TestMainShell::refreshUpdatesInPlace() {
    ShellHarness h;
    QLabel* title = h.top().titleLabel();
    ShellNavItem* entry = h.side().navItem(0);
    EngineView* screen = h.shell->currentScreen();
    QCOMPARE(title->text(), QStringLiteral("Corvane QEL"));
    QCOMPARE(entry->text(), QStringLiteral("AOCC Nerve Center"));
    h.engine().switchLanguage(QStringLiteral("de"));
    h.engine().setUserRole(QStringLiteral("OPERATOR"));
    // The same widgets, with new texts.
    QCOMPARE(h.top().titleLabel(), title);
    QCOMPARE(h.side().navItem(0), entry);
    QCOMPARE(h.shell->currentScreen(), screen);
    QCOMPARE(entry->text(), QStringLiteral("AOCC Leitstelle"));
    QCOMPARE(h.side().navItem(7)->text(), QStringLiteral("FBO VIP Terminal"));
}

// ---- Top bar ------------------------------------------------------------------------------------

void TestMainShell::airportChipCopiesTheAirportName() {
    ShellHarness h;
    h.engine().airport.name = QStringLiteral("Dubai International Airport");
    h.engine().airport.iataCode = QStringLiteral("DXB");
    h.engine().airport.icaoCode = QStringLiteral("OMDB");
    h.engine().airport.city = QStringLiteral("Dubai");
    h.engine().notifyListeners();
    ShellChipButton* chip = h.top().airportChip();
    QCOMPARE(chip->text(), QStringLiteral("DXB • Dubai"));
    QCOMPARE(h.side().hubCodesLabel()->text(), QStringLiteral("DXB / OMDB"));
    QCOMPARE(h.side().hubNameLabel()->text(), QStringLiteral("Dubai International Airport"));

    QGuiApplication::clipboard()->clear();
    QSignalSpy shown(h.snackBars, &SnackBarHost::messageShown);
    QTest::mouseClick(chip, Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Dubai International Airport (DXB)"));
    QCOMPARE(shown.count(), 1);
    QCOMPARE(h.snackBars->currentMessage().text, QStringLiteral("Copied: Dubai International Airport (DXB)"));
    QCOMPARE(h.snackBars->currentMessage().duration, std::chrono::milliseconds(4000));
    QVERIFY(h.snackBars->isShowingMessage());
}

void TestMainShell::clockAndModeBadgeFollowTheEngine() {
    ShellHarness h;
    QCOMPARE(h.top().localClockLabel()->text(), QStringLiteral("LOC 13:41:27"));
    QCOMPARE(h.top().clockSeparator()->text(), QStringLiteral("\u2022"));
    QCOMPARE(h.top().utcClockLabel()->text(),
             QStringLiteral("UTC ") + h.now.toUTC().toString(QStringLiteral("HH:mm")));
    QCOMPARE(h.top().modeBadge()->text(), QStringLiteral("CLOUD API"));
    QCOMPARE(h.top().modeBadge()->color(), QColor::fromRgba(0xFF0284C7));
    QVERIFY(h.top().modeBadge()->spec().dot);

    // A refresh reads the clock too.
    h.now = QDateTime(QDate(2025, 3, 14), QTime(23, 5, 9));
    h.engine().toggleSimulation(true);
    QCOMPARE(h.top().localClockLabel()->text(), QStringLiteral("LOC 23:05:09"));
    QCOMPARE(h.top().modeBadge()->text(), QStringLiteral("SIM LIVE"));
    QCOMPARE(h.top().modeBadge()->color(), QColor::fromRgba(0xFF059669));
    h.engine().toggleSimulation(false);
    QCOMPARE(h.top().modeBadge()->text(), QStringLiteral("CLOUD API"));
}

// The clock moves at every second on its own timer, read from the engine's clock, without
// an engine notification (nothing else is rebuilt); the drawer's clock moves with it.
void TestMainShell::clockTicksEverySecondOnTheEngineClock() {
    ShellHarness h;
    QTimer* timer = h.top().clockTimer();
    QTRY_VERIFY(timer->isActive());
    QVERIFY(timer->interval() <= 1005);
    QSignalSpy notifications(&h.engine(), &QelEngine::changed);
    QLabel* local = h.top().localClockLabel();

    h.now = h.now.addMSecs(1250); // 13:41:28.250
    QMetaObject::invokeMethod(timer, "timeout");
    QCOMPARE(local->text(), QStringLiteral("LOC 13:41:28"));
    QCOMPARE(h.top().utcClockLabel()->text(),
             QStringLiteral("UTC ") + h.now.toUTC().toString(QStringLiteral("HH:mm")));
    QCOMPARE(notifications.count(), 0);
    // The next tick comes just after the next whole second.
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 1000 - 250 + 5);

    h.now = QDateTime(QDate(2025, 3, 14), QTime(13, 42, 0, 3));
    QMetaObject::invokeMethod(timer, "timeout");
    QCOMPARE(local->text(), QStringLiteral("LOC 13:42:00"));

    QVERIFY(h.resizeTo(900));
    h.shell->openDrawer();
    h.now = h.now.addSecs(7);
    QMetaObject::invokeMethod(timer, "timeout");
    QCOMPARE(h.shell->drawer()->sidebar()->localClockLabel()->text(), QStringLiteral("LOC 13:42:07"));
    QCOMPARE(notifications.count(), 0);

    // A shell out of sight runs no timer.
    h.window->hide();
    QVERIFY(!timer->isActive());
}

void TestMainShell::clockSeparatorStaysBetweenTheTimes_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("left to right") << "en";
    QTest::newRow("right to left") << "ar";
}

// The "•" sits between the local and the UTC time in either direction.
void TestMainShell::clockSeparatorStaysBetweenTheTimes() {
    QFETCH(QString, language);
    ShellHarness h;
    h.engine().switchLanguage(language);
    QTRY_VERIFY(h.top().clockBox()->isVisible());
    QWidget* box = h.top().clockBox();
    auto centre = [box](QWidget* w) { return w->mapTo(box, w->rect().center()).x(); };
    const bool rightToLeft = language == QLatin1String("ar");
    auto inOrder = [&] {
        const int local = centre(h.top().localClockLabel());
        const int bullet = centre(h.top().clockSeparator());
        const int utc = centre(h.top().utcClockLabel());
        return rightToLeft ? utc < bullet && bullet < local : local < bullet && bullet < utc;
    };
    QTRY_VERIFY(inOrder());
}

void TestMainShell::userArea_data() {
    QTest::addColumn<QString>("fullName");
    QTest::addColumn<QString>("letter");
    QTest::newRow("first letter upper-cased") << "operations duty"
                                              << "O";
    QTest::newRow("empty name") << ""
                                << "U";
    QTest::newRow("accented") << "élodie Marchand"
                              << "É";
    QTest::newRow("Arabic") << "خالد"
                            << "خ";
}

void TestMainShell::userArea() {
    QFETCH(QString, fullName);
    QFETCH(QString, letter);
    ShellHarness h;
    // Demo mode without a user: only the way out.
    QTRY_VERIFY(h.top().exitDemoButton()->isVisible());
    QCOMPARE(h.top().exitDemoButton()->text(), QStringLiteral("Exit Demo / Sign In"));
    QVERIFY(!h.top().userChip()->isVisible());
    QVERIFY(!h.top().signOutButton()->isVisible());

    h.engine().switchActiveUser(UserProfile{41, QStringLiteral("duty"), QStringLiteral("duty@example.org"),
                                            fullName, QStringLiteral("RAMP_OFFICER")});
    QVERIFY(!h.top().exitDemoButton()->isVisible());
    QVERIFY(h.top().userChip()->isVisible());
    QCOMPARE(h.top().avatar()->letter(), letter);
    QCOMPARE(h.top().userNameLabel()->text(), fullName);
    QCOMPARE(h.top().roleBadge()->text(), QStringLiteral("RAMP_OFFICER"));
    QCOMPARE(h.top().roleBadge()->color(), QColor::fromRgba(0xFF059669));
    QCOMPARE(h.top().signOutButton()->toolTip(), QStringLiteral("Sign Out Session"));
    QVERIFY(h.top().signOutButton()->isVisible());
}

// The airport's data being loaded, or not loadable, is said under the top bar in the display
// language, with a Retry that loads again; empty tables say the same. The demonstration's data
// is always there, so nothing is said of it.
void TestMainShell::dataStateIsSaidWithARetry_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << QStringLiteral("en");
    QTest::newRow("ar") << QStringLiteral("ar");
}

void TestMainShell::dataStateIsSaidWithARetry() {
    QFETCH(QString, language);
    ShellHarness h([&](QelEngine& e) { e.switchLanguage(language); }, 900);
    QVERIFY(QTest::qWaitForWindowExposed(h.window.get()));
    const auto t = [&](const char* key) { return AppLocalizations::t(QString::fromLatin1(key), language); };
    DataStateBar* bar = h.shell->dataStateBar();
    QVERIFY(!bar->isVisible());

    // The test engine's backend refuses connections: the load fails, every part of it.
    QCoro::Task<> load = h.engine().fetchFromBackend();
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->textLabel()->text(), t("data_loading"));
    QVERIFY(!bar->retryButton()->isVisible());
    QCOMPARE(DataTable::emptyText(), t("table_loading"));
    QVERIFY(QTest::qWaitFor([&] { return load.isReady(); }, 20000));

    QVERIFY(bar->isVisible());
    QCOMPARE(bar->textLabel()->text(), t("load_failed_all").arg(t("cause_unreachable")));
    QVERIFY(bar->retryButton()->isVisible());
    QCOMPARE(bar->retryButton()->text(), t("retry"));
    QCOMPARE(DataTable::emptyText(), t("table_empty"));
    // The strip sits between the top bar and the screen, as wide as the window, text wrapped.
    QCOMPARE(bar->width(), h.shell->width());
    QVERIFY(bar->geometry().top() >= h.top().geometry().bottom());
    QVERIFY(!bar->textLabel()->isCut());

    // Retry loads again (and fails again here, which is said again).
    QSignalSpy loads(&h.engine(), &QelEngine::dataLoadChanged);
    QTest::mouseClick(bar->retryButton(), Qt::LeftButton);
    QVERIFY(h.engine().isFetchingData);
    QVERIFY(QTest::qWaitFor([&] { return !h.engine().isFetchingData; }, 20000));
    QCOMPARE(loads.count(), 2);
    QVERIFY(bar->isVisible());

    // Dismissed, it stays away until another load fails.
    QTest::mouseClick(bar->dismissButton(), Qt::LeftButton);
    QVERIFY(!bar->isVisible());
    h.engine().enterDemoMode();
    QCoro::waitFor(h.engine().fetchFromBackend());
    QVERIFY(!bar->isVisible());
}

void TestMainShell::exitDemoSignsOutWithoutMessage() {
    CorvaneQelApp root(makeMemoryServices());
    root.resize(1280, 720);
    root.show();
    QTRY_COMPARE(root.homeKind(), CorvaneQelApp::HomeKind::SignIn);
    root.engine().enterDemoMode();
    QTRY_COMPARE(root.homeKind(), CorvaneQelApp::HomeKind::Shell);
    auto* shell = qobject_cast<MainShell*>(root.homeView());
    QVERIFY(shell);
    QSignalSpy shown(root.snackBars(), &SnackBarHost::messageShown);
    QPushButton* exit = shell->topBar()->exitDemoButton();
    QTRY_VERIFY(exit->isVisible());
    QTest::mouseClick(exit, Qt::LeftButton);
    QVERIFY(!root.engine().isDemoMode);
    QTRY_COMPARE(root.homeKind(), CorvaneQelApp::HomeKind::SignIn);
    QCOMPARE(shown.count(), 0);
}

void TestMainShell::signOutMessageOnlyWhileTheShellStays() {
    auto secrets = std::make_shared<GatedRemovalSecretStore>();
    CorvaneQelApp root(makeMemoryServices(secrets));
    root.resize(1280, 720);
    root.show();
    QTRY_COMPARE(root.homeKind(), CorvaneQelApp::HomeKind::SignIn);
    root.engine().setUserRole(QStringLiteral("OPERATOR"));
    QTRY_COMPARE(root.homeKind(), CorvaneQelApp::HomeKind::Shell);
    QPointer<MainShell> shell = qobject_cast<MainShell*>(root.homeView());
    QSignalSpy shown(root.snackBars(), &SnackBarHost::messageShown);

    // The usual case: the sign-in screen replaces the shell before the sign-out finishes.
    QTest::mouseClick(shell->topBar()->signOutButton(), Qt::LeftButton);
    QVERIFY(!root.engine().currentUser);
    QTRY_COMPARE(root.homeKind(), CorvaneQelApp::HomeKind::SignIn);
    secrets->release();
    QTRY_VERIFY(shell.isNull());
    QCOMPARE(shown.count(), 0);

    // The shell is still there when the sign-out finishes (demo mode was entered meanwhile,
    // before the root rebuilt): then it confirms the sign-out.
    secrets->open = false;
    root.engine().setUserRole(QStringLiteral("OPERATOR"));
    QTRY_COMPARE(root.homeKind(), CorvaneQelApp::HomeKind::Shell);
    shell = qobject_cast<MainShell*>(root.homeView());
    QTest::mouseClick(shell->topBar()->signOutButton(), Qt::LeftButton);
    root.engine().enterDemoMode();
    secrets->release();
    QTRY_COMPARE(shown.count(), 1);
    QCOMPARE(root.snackBars()->currentMessage().text, QStringLiteral("Logged out session successfully."));
    QCOMPARE(root.snackBars()->currentMessage().duration, std::chrono::milliseconds(4000));
    QCOMPARE(root.homeView(), shell.data());
}

// Ctrl+1 ... Ctrl+0 open the screens the role reaches (and nothing else); Ctrl+F goes to the
// screen's search field; F1 lists the shortcuts.
void TestMainShell::keyboardShortcuts() {
    ShellHarness h([](QelEngine& engine) { engine.setUserRole(QStringLiteral("OPERATOR")); });
    QVERIFY(QTest::qWaitForWindowActive(h.window.get()));
    const QString reached = visibleEntries(h.side());
    const int shown = int(reached.indexOf(QLatin1Char('x'), 1));
    const int hidden = int(reached.indexOf(QLatin1Char('-')));
    QVERIFY2(shown > 0 && hidden >= 0, qPrintable(reached));
    const auto digit = [](int index) { return Qt::Key(Qt::Key_0 + (index == 9 ? 0 : index + 1)); };

    QTest::keyClick(h.window.get(), digit(shown), Qt::ControlModifier);
    QCOMPARE(h.shell->currentScreenIndex(), shown);
    QTest::keyClick(h.window.get(), digit(hidden), Qt::ControlModifier);
    QCOMPARE(h.shell->currentScreenIndex(), shown);

    if (reached.at(1) == QLatin1Char('x')) {
        QTest::keyClick(h.window.get(), Qt::Key_2, Qt::ControlModifier);
        QCOMPARE(h.shell->currentScreenIndex(), 1);
        QTest::keyClick(h.window.get(), Qt::Key_F, Qt::ControlModifier);
        QVERIFY(QApplication::focusWidget());
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("searchField"));
    }

    QTest::keyClick(h.window.get(), Qt::Key_F1);
    auto* dialog = h.shell->findChild<QDialog*>(QStringLiteral("shortcutsDialog"));
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isVisible());
    bool listsScreens = false;
    for (const QLabel* label : dialog->findChildren<QLabel*>())
        listsScreens = listsScreens || label->text().contains(QKeySequence(Qt::CTRL | Qt::Key_1).toString(QKeySequence::NativeText));
    QVERIFY(listsScreens);
    dialog->reject();
}

// The About dialog says which build runs where, against which backend, and copies it.
void TestMainShell::aboutDialogCopiesDiagnostics() {
    ShellHarness h([](QelEngine& engine) { engine.backendUrl = QStringLiteral("https://ops.example.org/backend/api"); });
    QVERIFY(QTest::qWaitForWindowExposed(h.window.get()));
    h.shell->showAbout();
    auto* dialog = h.shell->findChild<QDialog*>(QStringLiteral("aboutDialog"));
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isVisible());
    const QString text = h.shell->diagnostics();
    for (const QString& part : {QStringLiteral("Corvane QEL ") + QString::fromLatin1(build::kVersion) + QLatin1Char('+'),
                                QStringLiteral("Qt ") + QString::fromLatin1(qVersion()),
                                QStringLiteral("Backend: https://ops.example.org/backend/api")})
        QVERIFY2(text.contains(part), qPrintable(text));
    auto* copy = dialog->findChild<QPushButton*>(QStringLiteral("copyDiagnostics"));
    QVERIFY(copy);
    copy->click();
    QCOMPARE(QGuiApplication::clipboard()->text(), text);
    dialog->reject();
}

QTEST_MAIN(TestMainShell)
#include "tst_main_shell.moc"
