// What users of desktop programs take for granted, built once for the whole kit.

#include "theme/app_theme.h"
#include "widgets/buttons.h"
#include "widgets/table_export.h"
#include "widgets/data_table.h"
#include "widgets/form_dialog.h"
#include "widgets/table_model.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardPaths>
#include <QSpontaneKeyEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

using namespace qel;

namespace {

// A page taller than its scroll area, with one control at its top.
struct ScrollingPage {
    // The area is a member rather than a pointer, so it dies with this object and takes the page
    // and the control on it along.
    QScrollArea area;
    // Borrowed: once it is added to the layout, the page owns the control, so nobody else may
    // delete it.
    QWidget* control = nullptr;

    explicit ScrollingPage(QWidget* c) : control(c) {
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        layout->addWidget(control);
        // The spacing alone is ten times the height of the area, so the scroll bar has a range to
        // move in whatever control is on the page.
        layout->addSpacing(2000);
        area.setWidget(page);
        // The page then follows the width of the area but is not squeezed below the minimum height
        // of its layout, so it still overflows.
        area.setWidgetResizable(true);
        area.resize(300, 200);
        area.show();
    }

    // One notch of the wheel, down, over the control, as the window system delivers it (Qt
    // offers only such a notch to the parents of a widget that ignores it).
    void scrollOverControl() {
        const QPointF at = QPointF(control->rect().center());
        // Angles come in eighths of a degree: 120 is the usual 15 degree notch, and a negative y
        // turns the wheel towards the user, which scrolls down.
        QWheelEvent wheel(at, control->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&wheel); // sendEvent() would make it not spontaneous
        qApp->notify(control, &wheel);
    }
};

using ControlFactory = std::function<QWidget*()>;
using ValueOf = std::function<QString(QWidget*)>;

// WCAG's contrast ratio of two colours (1 to 21).
double contrast(QColor a, QColor b) {
    const auto luminance = [](QColor c) {
        // Undoes the sRGB transfer curve, since luminance is a sum of linear light: 0 stays 0 and
        // 1 stays 1, with a straight line for the darkest values.
        const auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        // The weights add up to 1, so luminance runs from 0 for black to 1 for white.
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    // The 0.05 on both sides keeps the divisor above zero: white against black gives 1.05 / 0.05 =
    // 21.
    const double la = luminance(a) + 0.05;
    const double lb = luminance(b) + 0.05;
    // The lighter colour goes on top, so the order of the arguments does not matter and equal
    // colours give 1.
    return la > lb ? la / lb : lb / la;
}

} // namespace

// Qt Test keeps the cells of a data table as meta-type values, so a type of ours must be declared
// here before addColumn() and QFETCH can use it.
Q_DECLARE_METATYPE(ControlFactory)
Q_DECLARE_METATYPE(ValueOf)
Q_DECLARE_METATYPE(qel::FieldKind)

class TestDesktopBehaviour : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once, before the first test, so the tests below all see the application
    // with the theme installed.
    void initTestCase() { AppTheme::install(*qApp); }

    // Qt Test pairs each test with the function of the same name plus _data and runs the test once
    // for every row that function adds.
    void wheelOverUnfocusedControlScrollsThePage_data();
    void wheelOverUnfocusedControlScrollsThePage();
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void keyboardFocusIsClearlyVisible_data();
    void keyboardFocusIsClearlyVisible();
    void dialogOpensInItsFirstField_data();
    void dialogOpensInItsFirstField();
    void dialogDimsTheWindowBehind();
    void csvFields_data();
    void csvFields();
    void tableExportsAsShown();
    void tablePrintsAsShown();
};

// The rows carry factories, not widgets, so each control is made inside its test run and owned by
// that page. The cast in valueOf must match the type that make returns in the same row.
void TestDesktopBehaviour::wheelOverUnfocusedControlScrollsThePage_data() {
    QTest::addColumn<ControlFactory>("make");
    QTest::addColumn<ValueOf>("valueOf");
    // The list starts at its first entry, so a downward notch has somewhere to go: from English to
    // Arabic.
    QTest::newRow("drop-down") << ControlFactory([] {
        auto* combo = new QComboBox;
        combo->addItems({QStringLiteral("English"), QStringLiteral("Arabic"), QStringLiteral("Chinese")});
        return combo;
    }) << ValueOf([](QWidget* w) { return static_cast<QComboBox*>(w)->currentText(); });
    // Starting in mid-range keeps the value clear of both limits, where a step could be swallowed
    // and look like an ignored wheel.
    QTest::newRow("spin box") << ControlFactory([] {
        auto* spin = new QSpinBox;
        spin->setRange(0, 100);
        spin->setValue(50);
        return spin;
    }) << ValueOf([](QWidget* w) { return QString::number(static_cast<QSpinBox*>(w)->value()); });
    QTest::newRow("decimal spin box") << ControlFactory([] {
        auto* spin = new QDoubleSpinBox;
        spin->setRange(0, 100);
        spin->setValue(50);
        return spin;
    }) << ValueOf([](QWidget* w) { return QString::number(static_cast<QDoubleSpinBox*>(w)->value()); });
}

// A notch over a drop-down or spin box without focus scrolls the page and changes nothing, and
// does not give the control the focus; once the user has focused it, the wheel changes it.
void TestDesktopBehaviour::wheelOverUnfocusedControlScrollsThePage() {
    QFETCH(ControlFactory, make);
    QFETCH(ValueOf, valueOf);
    ScrollingPage page(make());
    QVERIFY(QTest::qWaitForWindowExposed(&page.area));
    page.area.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&page.area));
    // Activating the window focuses the first control; the user has moved on to the page.
    page.area.setFocus(Qt::MouseFocusReason);
    // A precondition: with the focus still on the control, the first notch would be allowed to
    // change it.
    QVERIFY(!page.control->hasFocus());
    const QString before = valueOf(page.control);
    // Starting from 0 makes the later check for a value above 0 proof that the notch moved the
    // page.
    QCOMPARE(page.area.verticalScrollBar()->value(), 0);

    page.scrollOverControl();
    QCOMPARE(valueOf(page.control), before);
    // Under Qt's WheelFocus policy the notch itself would focus the control, and the next notch
    // would then change its value.
    QVERIFY(!page.control->hasFocus());
    QVERIFY(page.area.verticalScrollBar()->value() > 0);

    page.control->setFocus(Qt::TabFocusReason);
    QVERIFY(page.control->hasFocus());
    // The event is sent straight to the control, so it arrives even though the page has already
    // scrolled.
    page.scrollOverControl();
    // Any change will do here, such as 50 to 49 in the spin box; the size of the step is left to
    // Qt.
    QVERIFY(valueOf(page.control) != before);
}

void TestDesktopBehaviour::enterPressesTheFocusedButton_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("pressed");
    QTest::newRow("button, Enter") << QStringLiteral("button") << int(Qt::Key_Return) << true;
    // Qt has two codes: Key_Return for the main key and Key_Enter for the one on the keypad, so
    // each needs its own row.
    QTest::newRow("button, keypad Enter") << QStringLiteral("button") << int(Qt::Key_Enter) << true;
    QTest::newRow("tool button") << QStringLiteral("tool") << int(Qt::Key_Return) << true;
    QTest::newRow("check box keeps Enter for its dialog")
        << QStringLiteral("check") << int(Qt::Key_Return) << false;
}

// Outside dialogs Qt presses a focused button with Space only; Enter presses it too.
void TestDesktopBehaviour::enterPressesTheFocusedButton() {
    QFETCH(QString, kind);
    QFETCH(int, key);
    QFETCH(bool, pressed);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    QAbstractButton* button = nullptr;
    if (kind == QLatin1String("button"))
        button = new QPushButton(QStringLiteral("Save"));
    else if (kind == QLatin1String("tool"))
        button = new QToolButton;
    else
        button = new QCheckBox(QStringLiteral("Auto-login"));
    layout->addWidget(button);
    layout->addWidget(new QLineEdit);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    button->setFocus(Qt::TabFocusReason);
    // Set up after the focus change, so only clicks caused by the key are counted.
    QSignalSpy clicked(button, &QAbstractButton::clicked);

    // A real keypad Enter arrives with the keypad modifier, so the test sends it too.
    QTest::keyClick(button, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    if (pressed) {
        // wait() returns true only for a signal that comes after it is called. The click must
        // therefore come later from the event loop; one emitted inside keyClick() would already be
        // in the spy and the wait would time out.
        QVERIFY(clicked.wait());
    } else {
        // Lets queued events run first, so a click that the key had posted would show up in the
        // count.
        QCoreApplication::processEvents();
        QCOMPARE(clicked.size(), 0);
        // Checked apart from the signal, because a box can change state through setChecked()
        // without emitting clicked.
        QVERIFY(!button->isChecked());
    }
}

void TestDesktopBehaviour::keyboardFocusIsClearlyVisible_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QColor>("background");
    const QColor card = Qt::white;
    const QColor board(0x0F, 0x17, 0x2A); // the display board's navy
    // Seven kinds on two backgrounds make fourteen rows; a ring that stands out on white may
    // vanish on navy, and the other way round.
    for (const char* kind : {"filled", "outlined", "text", "icon", "check", "flat combo", "chip"}) {
        QTest::addRow("%s on a card", kind) << QString::fromLatin1(kind) << card;
        QTest::addRow("%s on the board", kind) << QString::fromLatin1(kind) << board;
    }
}

// Whatever the control and whatever it sits on, the keyboard focus is seen: along every side of
// the control something changes by at least 3:1 when it takes the focus from Tab. The mouse
// gives no ring.
void TestDesktopBehaviour::keyboardFocusIsClearlyVisible() {
    QFETCH(QString, kind);
    QFETCH(QColor, background);
    QWidget window;
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, background);
    window.setPalette(palette);
    auto* layout = new QVBoxLayout(&window);
    // The margin leaves bare window around the control, where a ring can be drawn and the samples
    // below can reach 4 px outside it.
    layout->setContentsMargins(24, 24, 24, 24);
    // Holds the focus while the first picture is taken, so that the control is seen without it.
    auto* before = new QLineEdit;
    layout->addWidget(before);
    QWidget* control = nullptr;
    if (kind == u"filled" || kind == u"outlined" || kind == u"text") {
        const ButtonVariant variant = kind == u"filled"     ? ButtonVariant::Filled
                                      : kind == u"outlined" ? ButtonVariant::Outlined
                                                            : ButtonVariant::Text;
        control = makeButton(QStringLiteral("Assign Stand"), variant, ButtonTone::Primary);
    } else if (kind == u"icon") {
        control = makeIconButton(QStringLiteral("logout"), QStringLiteral("Sign Out Session"), QColor(0x475569));
    } else if (kind == u"check") {
        control = new QCheckBox(QStringLiteral("Enable Auto-Login on this device"));
    } else if (kind == u"flat combo") {
        auto* combo = new QComboBox;
        combo->addItems({QStringLiteral("English"), QStringLiteral("Deutsch")});
        // Set before the window is shown, so a style that reads the property while polishing the
        // widget finds it.
        combo->setProperty("flat", true);
        control = combo;
    } else {
        auto* chip = new QPushButton(QStringLiteral("Departures"));
        chip->setProperty("chip", true);
        chip->setCheckable(true);
        control = chip;
    }
    // Left alignment keeps the control at its own width instead of filling the row, so there is
    // background to sample on its right.
    layout->addWidget(control, 0, Qt::AlignLeft);
    layout->addStretch();
    window.resize(420, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    before->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    const QImage unfocused = window.grab().toImage();

    control->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    const QImage focused = window.grab().toImage();
    // The pictures are in device pixels while geometry is in logical ones, so every sampled point
    // is scaled by this ratio.
    const qreal ratio = focused.devicePixelRatio();
    // The control is a direct child of the window, so its geometry is already in the coordinates
    // of the picture.
    const QRect r = control->geometry();
    // The strongest change on a short line across each side, from inside the control to 4 px
    // outside it.
    const auto strongestAcross = [&](QPoint inside, QPoint step) {
        // 1 is the contrast of a pixel that did not change.
        double best = 1;
        // Eight samples starting 3 px inside: on the left side they run from r.left() + 3 to
        // r.left() - 4.
        for (int i = 0; i < 8; ++i) {
            // At a ratio of 2 the logical point (27, 40) is read at pixel (54, 80).
            const QPoint p = (inside + step * i) * ratio;
            best = std::max(best, contrast(unfocused.pixelColor(p), focused.pixelColor(p)));
        }
        return best;
    };
    const QPoint middle = r.center();
    const double left = strongestAcross(QPoint(r.left() + 3, middle.y()), QPoint(-1, 0));
    const double right = strongestAcross(QPoint(r.right() - 3, middle.y()), QPoint(1, 0));
    const double top = strongestAcross(QPoint(middle.x(), r.top() + 3), QPoint(0, -1));
    const double bottom = strongestAcross(QPoint(middle.x(), r.bottom() - 3), QPoint(0, 1));
    // The strongest sample counts within a side, but the weakest side decides, so a ring missing
    // on one edge fails the row.
    QVERIFY2(std::min({left, right, top, bottom}) >= 3.0,
             qPrintable(QStringLiteral("left %1, right %2, top %3, bottom %4")
                            .arg(left, 0, 'f', 2)
                            .arg(right, 0, 'f', 2)
                            .arg(top, 0, 'f', 2)
                            .arg(bottom, 0, 'f', 2)));

    // Given by a click, the focus shows no ring.
    before->setFocus(Qt::MouseFocusReason);
    // The focus went to the line edit in between because setFocus() on a widget that already has
    // it sends no new focus event, and the control would not learn of the mouse reason.
    control->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    const QImage clicked = window.grab().toImage();
    // Two pixels above the top edge, where a ring outside the control would pass; the colour must
    // match the unfocused picture exactly.
    const QPoint outside = QPoint(middle.x(), r.top() - 2) * ratio;
    QCOMPARE(clicked.pixelColor(outside), unfocused.pixelColor(outside));
}

void TestDesktopBehaviour::dialogOpensInItsFirstField_data() {
    QTest::addColumn<FieldKind>("firstKind");
    QTest::newRow("a text field first") << FieldKind::Text;
    QTest::newRow("a drop-down first") << FieldKind::Choice;
}

// The user types at once; the fields carry their labels' names for screen readers.
void TestDesktopBehaviour::dialogOpensInItsFirstField() {
    QFETCH(FieldKind, firstKind);
    FormDialog dialog(QStringLiteral("Log New Operations Incident"));
    dialog.addField({.key = "severity",
                     .label = "Severity",
                     .initial = "LOW",
                     .kind = firstKind,
                     .choices = {{"LOW", "LOW"}, {"HIGH", "HIGH"}}});
    dialog.addField({.key = "title", .label = "Incident Title"});
    dialog.setActions(QStringLiteral("Submit Alert"));
    // open() returns at once, unlike exec(), so the test can go on while the dialog is up.
    dialog.open();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // field() must return the very widget that takes the focus, not a container around it.
    QCOMPARE(QApplication::focusWidget(), dialog.field(QStringLiteral("severity")));
    QCOMPARE(dialog.field(QStringLiteral("title"))->accessibleName(), QStringLiteral("Incident Title"));
    dialog.reject();
}

// While a dialog is open the window behind is dimmed, all of it; closed, it is clear again.
void TestDesktopBehaviour::dialogDimsTheWindowBehind() {
    QWidget window;
    window.resize(800, 500);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* dialog = new FormDialog(QStringLiteral("Schedule VIP Flight"), &window);
    // Closing deletes the dialog, which is why it lives on the heap; the pointer must not be used
    // after reject().
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setActions(QStringLiteral("Schedule"));
    dialog->open();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    // Found by object name among the window's descendants, so renaming it in the dialog code
    // breaks this test.
    auto* backdrop = window.findChild<QWidget*>(QStringLiteral("dialogBackdrop"));
    QVERIFY(backdrop);
    QVERIFY(backdrop->isVisible());
    // Geometry is relative to the parent, so this holds when the backdrop sits at the window's
    // origin and has its full size.
    QCOMPARE(backdrop->geometry(), window.rect());
    dialog->reject();
    // The backdrop has to be gone, not just hidden. The macro keeps running events while it
    // retries, which gives a deferred deletion time to happen.
    QTRY_VERIFY(!window.findChild<QWidget*>(QStringLiteral("dialogBackdrop")));
}

void TestDesktopBehaviour::csvFields_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("field");
    QTest::newRow("plain") << QStringLiteral("EK 201") << QByteArray("EK 201");
    QTest::newRow("a comma") << QStringLiteral("Dubai, UAE") << QByteArray("\"Dubai, UAE\"");
    // The field gains one pair of quotes around it, and each quote inside becomes two.
    QTest::newRow("quotes doubled") << QStringLiteral("the \"A\" gate") << QByteArray("\"the \"\"A\"\" gate\"");
    QTest::newRow("a line break") << QStringLiteral("line one\nline two") << QByteArray("\"line one\nline two\"");
    QTest::newRow("Arabic as UTF-8") << QStringLiteral("\u062F\u0628\u064A") << QStringLiteral("\u062F\u0628\u064A").toUtf8();
    // The apostrophe goes in before the quoting, so it ends up inside the outer quotes, which are
    // needed here because the value itself holds quotes.
    QTest::newRow("a formula made inert") << QStringLiteral("=HYPERLINK(\"x\")")
                                          << QByteArray("\"'=HYPERLINK(\"\"x\"\")\"");
    // The apostrophe alone calls for no quoting, so the field stays bare.
    QTest::newRow("plus") << QStringLiteral("+1") << QByteArray("'+1");
    QTest::newRow("minus") << QStringLiteral("-2+3") << QByteArray("'-2+3");
    QTest::newRow("at") << QStringLiteral("@SUM(A1)") << QByteArray("'@SUM(A1)");
    // QByteArray compares null and empty as equal, so either result passes.
    QTest::newRow("empty") << QString() << QByteArray();
}

void TestDesktopBehaviour::csvFields() {
    QFETCH(QString, value);
    QFETCH(QByteArray, field);
    QCOMPARE(csvField(value), field);
}

namespace {
struct Bag {
    // Kept as text, so that the leading zero of a tag such as 0125883912 survives.
    QString tag;
    QString passenger;
};

// A bag tag, a passenger and a column of buttons, shown in `view`.
RecordTableModel<Bag>* bagTable(DataTable& view) {
    // The view is the model's parent and deletes it, so the returned pointer is good only while
    // the view lives. The third column has actions but no text, which marks it as the one that
    // exports and prints leave out.
    auto* model = new RecordTableModel<Bag>(
        {{.heading = QStringLiteral("Bag Tag"), .text = [](const Bag& b) { return b.tag; }},
         {.heading = QStringLiteral("Passenger"), .text = [](const Bag& b) { return b.passenger; }},
         {.heading = QStringLiteral("Action"),
          .actions = [](const Bag&) { return QList<CellAction>{{.id = QStringLiteral("load"), .text = QStringLiteral("Load")}}; }}},
        &view);
    view.setModel(model);
    return model;
}
} // namespace

// The rows and columns as shown, headings first, the column of buttons left out; a BOM and CR LF.
void TestDesktopBehaviour::tableExportsAsShown() {
    DataTable view;
    RecordTableModel<Bag>* model = bagTable(view);
    model->setRecords({{QStringLiteral("0125883912"), QStringLiteral("Kellerby, Adrian")},
                       {QStringLiteral("0125883913"), QStringLiteral("=cmd")}});
    // The BOM stands in a literal of its own because a hex escape takes every hex digit that
    // follows: joined to "Bag", the last escape would swallow the B and the a.
    QCOMPARE(tableToCsv(*model), QByteArray("\xEF\xBB\xBF"
                                            "Bag Tag,Passenger\r\n"
                                            "0125883912,\"Kellerby, Adrian\"\r\n"
                                            "0125883913,'=cmd\r\n"));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("bags.csv"));
    // Stands in for the file dialog. A suggested name with another ending gets an empty path, so
    // the expected file is not written and opening it below fails. The path is captured by
    // reference and must outlive the export.
    view.setSaveFileChooser([&path](QWidget*, const QString& suggested) {
        return suggested.endsWith(QLatin1String("Bags.csv")) ? path : QString();
    });
    view.exportCsv(QStringLiteral("Bags"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Opened without the Text flag, so the CR LF endings are compared byte for byte.
    QCOMPARE(file.readAll(), tableToCsv(*model));
}

// Printed (here into a PDF) with its title, headings and rows, the column of buttons left out.
void TestDesktopBehaviour::tablePrintsAsShown() {
    DataTable view;
    RecordTableModel<Bag>* model = bagTable(view);
    // The markup in the name shows whether cell text is escaped; unescaped, it would turn bold
    // instead of being printed as written.
    model->setRecords({{QStringLiteral("0125883912"), QStringLiteral("Adrian <b>Kellerby</b>")}});
    const QString html = tableToHtml(*model, QStringLiteral("Bags & ULDs"));
    QVERIFY(html.contains(QLatin1String("<h2>Bags &amp; ULDs</h2>")));
    QVERIFY(html.contains(QLatin1String("<td>Adrian &lt;b&gt;Kellerby&lt;/b&gt;</td>")));
    // Searches the whole page, so the word may not turn up in a heading or anywhere else.
    QVERIFY(!html.contains(QLatin1String("Action")));

    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("bags.pdf"));
    // Stands in for the print dialog and points the printer at a PDF file, so the test needs no
    // real printer.
    view.setPrinterChooser([&pdf](QPrinter& printer, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    QVERIFY(view.printRows(QStringLiteral("Bags")));
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // A PDF file begins with this signature, so an empty file or another format fails here.
    QCOMPARE(file.read(5), QByteArray("%PDF-"));
    // Empty when the tool is not installed; the test is then skipped, but only after the checks
    // above have passed.
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        QSKIP("the PDF's text is read with poppler's pdftotext (Linux)");
    QProcess reader;
    // The dash makes pdftotext write to its standard output, which is read below.
    reader.start(pdftotext, {pdf, QStringLiteral("-")});
    // False if the tool could not be started or has not ended within 30 seconds.
    QVERIFY(reader.waitForFinished(30000));
    const QString text = QString::fromUtf8(reader.readAllStandardOutput());
    QVERIFY2(text.contains(QLatin1String("0125883912")) && text.contains(QLatin1String("Bag Tag")), qPrintable(text));
}

// Supplies main() with an application object; the moc output is included after it because the
// Q_OBJECT class is declared in this source and not in a header.
QTEST_MAIN(TestDesktopBehaviour)
#include "tst_desktop_behaviour.moc"
