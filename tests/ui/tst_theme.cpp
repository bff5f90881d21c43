// The theme: status colours, fonts, the embedded icon font, and what the style sheet
// actually draws for the opt-in looks (cards, fields, primary buttons, tabs).

#include "theme/app_theme.h"
#include "widgets/buttons.h"
#include "widgets/card.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRawFont>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTabBar>
#include <QTest>
#include <QVBoxLayout>

using qel::AppTheme;

namespace {

// Grabs the widget with its children and converts the picture to ARGB32, so a pixel reads as plain
// 0xAARRGGBB and can be compared exactly with the QRgb constants of AppTheme. The tests index the
// picture with widget coordinates, which match its pixels only at a device pixel ratio of 1.
QImage render(QWidget* widget) {
    return widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

// Qt Test runs the private slots in declaration order, after initTestCase, and calls a slot once
// per row when a slot with the same name plus "_data" supplies rows. The tests share only the
// theme installed on the application. Each builds its own widgets on the stack, so no test depends
// on what another one drew.
class TestTheme : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void statusColor_data();
    void statusColor();
    void fontFamilies();
    void iconFontIsEmbeddedAndShapesLigatures();
    void cardLook();
    void textFieldLook();
    void passwordIsMaskedWithTheFieldsOwnFont();
    void primaryButtonLook();
    void comboBoxShowsArrow();
    void dropDownListShowsEveryEntry_data();
    void dropDownListShowsEveryEntry();
    void scrollBarsAreThinWithoutArrows();
    void tabBarLook();
    void lightThemeIsComplete();
};

// Runs once before the other slots. The widgets below set no colours or fonts themselves, so their
// pixel and font checks hold only because the theme is already on the application.
void TestTheme::initTestCase() {
    AppTheme::install(*qApp);
}

// The rows fix the matching rule: letter case is ignored, but otherwise the text must match
// exactly, and whatever does not match gives slate. A new status needs a row here in the colour
// group it belongs to.
void TestTheme::statusColor_data() {
    QTest::addColumn<QString>("status");
    QTest::addColumn<QRgb>("expected");
    QTest::newRow("ON TIME") << "ON TIME" << AppTheme::kGreen;
    QTest::newRow("SCHEDULED") << "SCHEDULED" << AppTheme::kGreen;
    QTest::newRow("ARRIVED") << "ARRIVED" << AppTheme::kGreen;
    QTest::newRow("LANDED") << "LANDED" << AppTheme::kGreen;
    QTest::newRow("BOARDING") << "BOARDING" << AppTheme::kBlue;
    QTest::newRow("ACTIVE") << "ACTIVE" << AppTheme::kBlue;
    QTest::newRow("APPROACHING") << "APPROACHING" << AppTheme::kBlue;
    QTest::newRow("DEPARTED") << "DEPARTED" << AppTheme::kAmber;
    QTest::newRow("AIRBORNE") << "AIRBORNE" << AppTheme::kAmber;
    QTest::newRow("GATE CLOSED") << "GATE CLOSED" << AppTheme::kAmber;
    QTest::newRow("DELAYED") << "DELAYED" << AppTheme::kOrange;
    QTest::newRow("CANCELLED") << "CANCELLED" << AppTheme::kRed;
    // Case folding applies to names of one word and of two, so "Gate Closed" gives the same amber
    // as "GATE CLOSED".
    QTest::newRow("lower case boarding") << "boarding" << AppTheme::kBlue;
    QTest::newRow("mixed case Gate Closed") << "Gate Closed" << AppTheme::kAmber;
    QTest::newRow("mixed case Delayed") << "Delayed" << AppTheme::kOrange;
    // From here on nothing is normalised: a hyphen, an underscore, a missing or doubled space and
    // a space at either end all miss the match. " DELAYED" is therefore slate, not orange.
    QTest::newRow("hyphenated GATE-CLOSED") << "GATE-CLOSED" << AppTheme::kSlate;
    QTest::newRow("GATECLOSED without space") << "GATECLOSED" << AppTheme::kSlate;
    QTest::newRow("leading space") << " DELAYED" << AppTheme::kSlate;
    QTest::newRow("trailing space") << "DELAYED " << AppTheme::kSlate;
    QTest::newRow("two inner spaces") << "GATE  CLOSED" << AppTheme::kSlate;
    // Empty text is valid input and takes the same slate as an unknown status.
    QTest::newRow("empty") << "" << AppTheme::kSlate;
    QTest::newRow("CANCELED with one L") << "CANCELED" << AppTheme::kSlate;
    QTest::newRow("DIVERTED") << "DIVERTED" << AppTheme::kSlate;
    QTest::newRow("ON_TIME with underscore") << "ON_TIME" << AppTheme::kSlate;
}

void TestTheme::statusColor() {
    QFETCH(QString, status);
    QFETCH(QRgb, expected);
    // rgba() includes the alpha byte, so a colour with the right red, green and blue but not fully
    // opaque would fail as well.
    QCOMPARE(AppTheme::getStatusColor(status).rgba(), expected);
}

void TestTheme::fontFamilies() {
    const QStringList families = AppTheme::fontFamilies();
    QCOMPARE(families.first(), QStringLiteral("Segoe UI"));
    // families() returns the families asked for, not the one the system resolved, so this holds on
    // a machine without Segoe UI too.
    QCOMPARE(QApplication::font().families().first(), QStringLiteral("Segoe UI"));
    // pixelSize() is -1 for a font sized in points, so this also proves that the size was set in
    // pixels.
    QCOMPARE(QApplication::font().pixelSize(), 14);
#ifdef Q_OS_LINUX
    // Without the design font, the fallbacks must exist for Latin, Arabic and Chinese text.
    const QStringList installed = QFontDatabase::families();
    // Each family must pass two tests: the theme asks for it, and the machine has it installed.
    // The family name doubles as the failure message, which shows at once which one is absent.
    for (const char* needed : {"Noto Sans", "Noto Sans Arabic", "Noto Sans CJK SC"}) {
        QVERIFY2(families.contains(QLatin1String(needed)), needed);
        QVERIFY2(installed.contains(QLatin1String(needed)), needed);
    }
#endif
}

void TestTheme::iconFontIsEmbeddedAndShapesLigatures() {
    const QString family = AppTheme::iconFontFamily();
    // The family name differs from the file name in the resource path, so fonts must be requested
    // through iconFontFamily() and not by a name derived from the file.
    QCOMPARE(family, QStringLiteral("Corvane QEL Icons"));
    QVERIFY(QFile::exists(QStringLiteral(":/qel/fonts/MaterialIcons-Regular.ttf")));
    // A ligature name shapes into one square glyph, not a run of letters.
    const QFontMetrics metrics(AppTheme::iconFont(24));
    // The name has 14 characters. Drawn as separate letters they would need far more than 24
    // pixels, so an advance of at most 24 shows that the ligature was applied.
    QVERIFY(metrics.horizontalAdvance(QStringLiteral("flight_takeoff")) <= 24);
    QVERIFY(metrics.horizontalAdvance(QStringLiteral("luggage")) <= 24);
}

void TestTheme::cardLook() {
    QWidget page;
    page.setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(&page);
    // The margin keeps the card off the page's edges, so the point (5, 5) read below lies on bare
    // page.
    layout->setContentsMargins(20, 20, 20, 20);
    auto* card = new qel::Card(&page);
    card->setFixedSize(200, 120);
    layout->addWidget(card);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    const QImage image = render(&page);
    // Points are taken relative to where the layout really put the card. The offset of 100 is the
    // middle of its 200 pixel width, well away from the rounded corners.
    const QPoint origin = card->geometry().topLeft();
    QCOMPARE(image.pixel(origin + QPoint(100, 60)), 0xFFFFFFFFu);          // white fill
    QCOMPARE(image.pixel(origin + QPoint(100, 0)), AppTheme::kCardBorder); // 1px border
    // Border colour in row 0 and white in row 1 together prove that the border is exactly one
    // pixel thick.
    QCOMPARE(image.pixel(origin + QPoint(100, 1)), 0xFFFFFFFFu);
    QCOMPARE(image.pixel(origin + QPoint(0, 0)), AppTheme::kPageBackground); // rounded corner
    QCOMPARE(image.pixel(QPoint(5, 5)), AppTheme::kPageBackground);          // page background
}

void TestTheme::textFieldLook() {
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    auto* field = new QLineEdit(&page);
    // The second field exists to hold the focus while the first is drawn at rest; a lone field
    // could take the focus itself and show the focused border.
    auto* other = new QLineEdit(&page);
    field->setFixedWidth(200);
    layout->addWidget(field);
    layout->addWidget(other);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    other->setFocus();
    // Focus arrives through the event loop and needs an active window, so the test polls instead
    // of checking once.
    QTRY_VERIFY(other->hasFocus());

    QImage image = render(field);
    // Half way down, the left edge is straight, so columns 0, 1 and 2 read the border and then the
    // fill without touching a rounded corner.
    const int midY = field->height() / 2;
    QCOMPARE(image.pixel(field->width() / 2, midY), AppTheme::kFieldFill);
    QCOMPARE(image.pixel(0, midY), AppTheme::kCardBorder);
    QCOMPARE(image.pixel(1, midY), AppTheme::kFieldFill);

    page.activateWindow();
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());
    image = render(field);
    // With focus the border grows from one pixel to two: columns 0 and 1 are primary and the fill
    // starts at column 2, where at rest it started at column 1.
    QCOMPARE(image.pixel(0, midY), AppTheme::kPrimary);
    QCOMPARE(image.pixel(1, midY), AppTheme::kPrimary);
    QCOMPARE(image.pixel(2, midY), AppTheme::kFieldFill);
    // The field is empty and has no placeholder, so no text is drawn whose pixels could be read;
    // the palette is checked instead.
    QCOMPARE(field->palette().color(QPalette::PlaceholderText).rgba(), AppTheme::kLabel);
    QCOMPARE(field->palette().color(QPalette::Text).rgba(), AppTheme::kText);
}

// The mask character (the black circle, or the bullet where the font has no circle, as Noto
// Sans has none) is one the field's own font has, so a password never needs a fallback font
// (whose look differs, and whose loading slowed the first sign-in screen).
void TestTheme::passwordIsMaskedWithTheFieldsOwnFont() {
    QLineEdit field;
    field.setEchoMode(QLineEdit::Password);
    field.setText(QStringLiteral("Seed-Pass"));
    // The field is never shown, so the style sheet's font and the style's mask character have to
    // be applied by hand before displayText() is read.
    field.ensurePolished();
    const QString shown = field.displayText();
    // "Seed-Pass" has nine characters, and the mask must show one sign for each.
    QCOMPARE(shown.size(), 9);
    const QChar mask = shown.at(0);
    QVERIFY2(mask == QChar(0x25CF) || mask == QChar(0x2022), qPrintable(QString::number(mask.unicode(), 16)));
    QCOMPARE(shown, QString(9, mask));
    // QRawFont looks in this one font without falling back to others, which is what makes the
    // check meaningful.
    QVERIFY(QRawFont::fromFont(field.font()).supportsCharacter(mask));
}

void TestTheme::primaryButtonLook() {
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    QPushButton* button = qel::makeButton(QStringLiteral("Schedule Flight"));
    layout->addWidget(button);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    button->clearFocus(); // the look at rest, without the keyboard's focus ring

    // Rendered within its page: a grab of the button alone fills its corners.
    const QImage image = render(&page);
    const QRect box = button->geometry();
    // Four pixels in from the left edge is past the border but still before the label, so this
    // reads the plain fill.
    QCOMPARE(image.pixel(box.left() + 4, box.center().y()), AppTheme::kPrimary);
    QCOMPARE(image.pixel(box.topLeft()), AppTheme::kPageBackground); // rounded corner
    QCOMPARE(button->font().weight(), QFont::Bold);
    QCOMPARE(button->font().pixelSize(), 14);
    QCOMPARE(button->font().letterSpacing(), 0.5);
    QCOMPARE(button->palette().color(QPalette::ButtonText).rgba(), 0xFFFFFFFFu);

    // The first button left variant and tone to their defaults and came out in the primary colour;
    // the same filled shape with the danger tone must be red.
    QPushButton* danger = qel::makeButton(QStringLiteral("Report Incident"), qel::ButtonVariant::Filled,
                                          qel::ButtonTone::Danger);
    layout->addWidget(danger);
    // A widget added to the layout of a visible page is shown later, from the event loop. The page
    // is then rendered again, as the earlier picture does not contain this button.
    QTRY_VERIFY(danger->isVisible());
    QCOMPARE(render(&page).pixel(danger->geometry().left() + 4, danger->geometry().center().y()),
             AppTheme::kRed);
}

void TestTheme::comboBoxShowsArrow() {
    // Read by its content: an SVG, or a picture where the build has no Qt SVG.
    QVERIFY(!QImage(QStringLiteral(":/qel/icons/arrow_drop_down")).isNull());
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    auto* combo = new QComboBox(&page);
    combo->addItems({QStringLiteral("LOW"), QStringLiteral("MEDIUM")});
    combo->setFixedWidth(200);
    layout->addWidget(combo);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // The arrow is drawn in slate near the trailing edge, on the field's fill.
    const QImage image = render(combo);
    // In a 200 pixel wide picture this scans columns 170 to 197, leaving out the last two so that
    // the border is not read. Only exact slate counts; the blended edge pixels of the arrow do
    // not, hence the low threshold.
    int arrowPixels = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = image.width() - 30; x < image.width() - 2; ++x)
            arrowPixels += image.pixel(x, y) == AppTheme::kSlate ? 1 : 0;
    QVERIFY2(arrowPixels >= 6, qPrintable(QString::number(arrowPixels)));
    // Column 160 lies between the text and the arrow and must show the bare fill.
    QCOMPARE(image.pixel(image.width() - 40, image.height() / 2), AppTheme::kFieldFill);
}

void TestTheme::dropDownListShowsEveryEntry_data() {
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<bool>("flat");
    QTest::newRow("two entries") << QStringList{QStringLiteral("Departure"), QStringLiteral("Arrival")}
                                 << false;
    QTest::newRow("four entries") << QStringList{QStringLiteral("LOW"), QStringLiteral("MEDIUM"),
                                                 QStringLiteral("HIGH"), QStringLiteral("CRITICAL")}
                                  << false;
    // Entries in Latin, Arabic and Chinese script can draw on fonts of different heights, so a
    // list height worked out from one row alone could fall short here.
    QTest::newRow("six entries, flat")
        << QStringList{QStringLiteral("English"),  QStringLiteral("العربية"), QStringLiteral("Español"),
                       QStringLiteral("Français"), QStringLiteral("Deutsch"), QStringLiteral("简体中文")}
        << true;
}

// The open list is tall enough for all its entries: none is cut, nothing scrolls.
void TestTheme::dropDownListShowsEveryEntry() {
    QFETCH(QStringList, entries);
    QFETCH(bool, flat);
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    auto* combo = new QComboBox(&page);
    // The property is set before the combo box is shown, since a style sheet does not re-evaluate
    // a dynamic property that changes after polishing.
    combo->setProperty("flat", flat);
    combo->addItems(entries);
    // With the second entry current, a list that opened scrolled to the current entry would push
    // the first one out of view.
    combo->setCurrentIndex(1);
    layout->addWidget(combo);
    layout->addStretch(1);
    page.resize(300, 500);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    combo->showPopup();
    QAbstractItemView* list = combo->view();
    QTRY_VERIFY(list->isVisible());
    QCOMPARE(list->verticalScrollBar()->isVisible(), false);
    // The whole rectangle of an entry must lie inside the viewport, so a row cut by a single pixel
    // fails and is named in the message.
    for (int row = 0; row < combo->count(); ++row) {
        const QRect entry = list->visualRect(list->model()->index(row, 0));
        QVERIFY2(list->viewport()->rect().contains(entry), qPrintable(entries.at(row)));
    }
    combo->hidePopup();
}

// Every scroll bar is the theme's: thin, with no arrow buttons.
void TestTheme::scrollBarsAreThinWithoutArrows() {
    QScrollArea scroll;
    auto* content = new QWidget;
    // Content of 800 by 1600 in a window of 300 by 300 overflows both ways, so both scroll bars
    // must appear.
    content->setMinimumSize(800, 1600);
    scroll.setWidget(content);
    scroll.resize(300, 300);
    scroll.show();
    QVERIFY(QTest::qWaitForWindowExposed(&scroll));
    for (QScrollBar* bar : {scroll.verticalScrollBar(), scroll.horizontalScrollBar()}) {
        QTRY_VERIFY(bar->isVisible());
        // Thickness is measured across the bar: the width of a vertical one, the height of a
        // horizontal one.
        const int extent = bar->orientation() == Qt::Vertical ? bar->width() : bar->height();
        QCOMPARE(extent, AppTheme::kScrollBarExtent);
        // The option is filled by hand because QScrollBar::initStyleOption is protected. The style
        // needs the orientation, range and page step to place the parts of the bar.
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.orientation = bar->orientation();
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.sliderPosition = bar->sliderPosition();
        option.sliderValue = bar->value();
        option.pageStep = bar->pageStep();
        for (const auto arrow : {QStyle::SC_ScrollBarAddLine, QStyle::SC_ScrollBarSubLine})
            QVERIFY(bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, arrow, bar).isEmpty());
    }
}

void TestTheme::tabBarLook() {
    QTabBar bar;
    bar.addTab(QStringLiteral("Aircraft Stands"));
    bar.addTab(QStringLiteral("Boarding Gates"));
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    const QImage image = render(&bar);
    // The first tab added to a QTabBar becomes the current one, so tab 0 is selected without a
    // call.
    const QRect selected = bar.tabRect(0);
    const QRect unselected = bar.tabRect(1);
    // The indicator runs along the selected tab's bottom edge only.
    QCOMPARE(image.pixel(selected.center().x(), selected.bottom()), AppTheme::kPrimary);
    QVERIFY(image.pixel(unselected.center().x(), unselected.bottom()) != AppTheme::kPrimary);
    // Label colours: some pixels of the selected label are primary, none of the other's.
    auto hasColor = [&image](const QRect& area, QRgb color) {
        // The scan stops short of the lowest three rows: with a bottom of 39 the last row read is
        // 36. The indicator is primary too and would otherwise pass for label text.
        for (int y = area.top(); y < area.bottom() - 2; ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (image.pixel(x, y) == color)
                    return true;
        return false;
    };
    QVERIFY(hasColor(selected, AppTheme::kPrimary));
    QVERIFY(hasColor(unselected, AppTheme::kLabel));
    QVERIFY(!hasColor(unselected, AppTheme::kPrimary));
}

void TestTheme::lightThemeIsComplete() {
    const qel::ThemeData theme = AppTheme::lightTheme();
    QCOMPARE(theme.palette.color(QPalette::Window).rgba(), AppTheme::kPageBackground);
    QCOMPARE(theme.palette.color(QPalette::Highlight).rgba(), AppTheme::kPrimary);
    QCOMPARE(theme.font.families().first(), QStringLiteral("Segoe UI"));
    QVERIFY(!theme.styleSheet.isEmpty());
    // The theme is built afresh here and must give the very text installed in initTestCase, so
    // building it has to be repeatable.
    QCOMPARE(qApp->styleSheet(), theme.styleSheet);
}

QTEST_MAIN(TestTheme)
#include "tst_theme.moc"
