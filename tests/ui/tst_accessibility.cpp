// Screen readers: every control a user can reach on every screen of the shell, in English and
// in Arabic, has the name a sighted user reads (its text, its label or its tool tip) and its
// true role. The test walks the QAccessible tree as an assistive technology does.

#include "services/qel_engine.h"
#include "support/memory_stores.h"
#include "theme/app_theme.h"
#include "views/shell/main_shell.h"
#include "views/sign_in/auth_view.h"
#include "widgets/snack_bar_host.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

using namespace qel;
using namespace qel::test;

namespace {

bool isInteractive(QAccessible::Role role) {
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::PageTab:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::Table:
    case QAccessible::List:
    case QAccessible::Link:
        return true;
    default:
        return false;
    }
}

// "role 'name' (class objectName)" of every reachable control without a name, under `node`.
void collectUnnamed(QAccessibleInterface* node, QStringList& unnamed, int depth = 0) {
    if (!node || depth > 60)
        return;
    const QAccessible::State state = node->state();
    if (state.invisible || state.offscreen)
        return;
    // Qt on Linux reads a drop-down's current choice as its name; Windows' screen readers need a
    // name of its own, so a drop-down counts as named only by its accessible name or a label.
    QString name = node->text(QAccessible::Name).trimmed();
    if (node->role() == QAccessible::ComboBox && node->object()) {
        auto* box = static_cast<QWidget*>(node->object());
        name = box->accessibleName();
    }
    if (isInteractive(node->role()) && !state.disabled && name.isEmpty()) {
        QObject* object = node->object();
        unnamed << QStringLiteral("%1 (%2 \"%3\")")
                       .arg(QString::number(node->role(), 16),
                            object ? QString::fromLatin1(object->metaObject()->className()) : QStringLiteral("?"),
                            object ? object->objectName() : QString());
    }
    // The cells of a table are its own business; its name is what matters here.
    if (node->role() == QAccessible::Table)
        return;
    for (int i = 0; i < node->childCount(); ++i)
        collectUnnamed(node->child(i), unnamed, depth + 1);
}

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { AppTheme::install(*qApp); }

    void everyControlHasAName_data() {
        QTest::addColumn<int>("screen");
        QTest::addColumn<QString>("language");
        for (int screen = 0; screen < 10; ++screen)
            for (const char* language : {"en", "ar"})
                QTest::addRow("screen %d, %s", screen, language) << screen << QString::fromLatin1(language);
    }

    void everyControlHasAName() {
        QFETCH(int, screen);
        QFETCH(QString, language);
        TestEngine test = makeTestEngine();
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* shell = new MainShell(*test.engine, &window);
        layout->addWidget(shell);
        new SnackBarHost(&window);
        test.engine->addListener(&window, [shell] { shell->refresh(); });
        test.engine->switchLanguage(language);
        window.resize(1280, 720);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        shell->selectIndex(screen);
        QCoreApplication::processEvents();

        QStringList unnamed;
        collectUnnamed(QAccessible::queryAccessibleInterface(&window), unnamed);
        QVERIFY2(unnamed.isEmpty(), qPrintable(QStringLiteral("\n") + unnamed.join(QLatin1Char('\n'))));
    }

    // The sign-in screen: every control named; the two modes are tabs, the current one selected;
    // Tab visits only controls a user can see, and comes round to where it started.
    void signInScreen() {
        TestEngine test = makeTestEngine();
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new AuthScreen(*test.engine, &window));
        new SnackBarHost(&window);
        window.resize(1280, 720);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        QStringList unnamed;
        collectUnnamed(QAccessible::queryAccessibleInterface(&window), unnamed);
        QVERIFY2(unnamed.isEmpty(), qPrintable(QStringLiteral("\n") + unnamed.join(QLatin1Char('\n'))));

        for (const char* name : {"signInTab", "registerTab"}) {
            auto* tab = window.findChild<QAbstractButton*>(QString::fromLatin1(name));
            QVERIFY(tab);
            QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(tab);
            QCOMPARE(reader->role(), QAccessible::PageTab);
            QCOMPARE(reader->text(QAccessible::Name), tab->text());
            QCOMPARE(bool(reader->state().selected), tab->isChecked());
        }

        QWidget* start = QApplication::focusWidget();
        QVERIFY(start);
        QStringList stops;
        for (int press = 0; press < 40; ++press) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* stop = QApplication::focusWidget();
            QVERIFY(stop);
            stops << QString::fromLatin1(stop->metaObject()->className()) + QLatin1Char(' ') + stop->objectName();
            QVERIFY2(stop->isVisible() && !stop->size().isEmpty(),
                     qPrintable(QStringLiteral("an invisible Tab stop: ") + stops.last()));
            if (stop == start)
                break;
        }
        QCOMPARE(QApplication::focusWidget(), start);
    }
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
