// The "look under real use" tour: every screen in English and Arabic at 1280, 960, 900,
// 700 and 600 wide, with long and unusual data (a 150-character word, a URL, a long airline
// name, an incident without description), the drawer, the sign-in and registration forms
// and open drop-down lists. Besides the pictures it prints a few facts that a picture shows
// poorly (the window's width after each screen, whether the sign-in page scrolls, what the
// first painted frame of the shell looked like).
//
// The root sits in a plain window with a layout, the way the host program holds it, so a
// screen that raises the minimum width grows the window as it would for the user.

#include "look_tour.h"

#include "root/corvane_qel_app.h"
#include "services/qel_engine.h"
#include "views/shell/main_shell.h"
#include "views/shell/shell_sidebar.h"
#include "views/shell/shell_top_bar.h"
#include "views/sign_in/auth_view.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cstdio>

namespace qel::tools {

namespace {

// Delivers posted events and then runs the event loop, six times over, because handling one event
// (a layout request, say) can post the next. A single pass could leave a picture with
// half-finished geometry. Each processEvents call stops taking new events after about 20 ms.
void settle() {
    for (int round = 0; round < 6; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

// Polls the condition while keeping the event loop running, so the work it waits for can go on.
// The condition is tested first, so one that already holds returns true without handling any
// event. The time is checked only between rounds, so a slow event handler can stretch the wait
// beyond timeoutMs.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 5000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Formats as position and size: a 1280 by 720 rectangle at the origin becomes "(0,0 1280x720)".
QString rectText(const QRect& r) {
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Records the geometry of the shell's parts at the first paint of anything inside it.
class FirstPaintProbe : public QObject {
public:
    // A filter on the application object sees events before the widgets themselves do, so the
    // shell's parts need not be known or even exist when the probe is built. The root is only read
    // for the report, and must outlive the probe.
    explicit FirstPaintProbe(QWidget* root) : _root(root) { qApp->installEventFilter(this); }
    ~FirstPaintProbe() override { qApp->removeEventFilter(this); }

    // Stays empty until a paint inside the shell is seen; a filled report also serves as the flag
    // that ends the recording.
    QString report;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!report.isEmpty() || event->type() != QEvent::Paint)
            return false;
        // Null for a watched object that is not a widget. The loop below then does not run, shell
        // stays null, and the function returns before widget is used.
        auto* widget = qobject_cast<QWidget*>(watched);
        MainShell* shell = nullptr;
        // Walks up from the painted widget, starting with the widget itself, to find out whether
        // it belongs to a shell. Paints elsewhere, such as on the sign-in screen, leave the report
        // empty so that a later one can fill it.
        for (QWidget* w = widget; w; w = w->parentWidget()) {
            if (auto* s = qobject_cast<MainShell*>(w))
                shell = s;
        }
        if (!shell)
            return false;
        // Taken before the paint is delivered, so these are the positions the first frame is drawn
        // with. The shell, top bar and sidebar rectangles are each relative to their own parent
        // widget.
        report =
            QStringLiteral("first painted widget %1; shell %2 in root %3; top bar %4; sidebar %5 (%6)")
                .arg(widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                                    : widget->objectName(),
                     rectText(shell->geometry()), rectText(_root->rect()),
                     rectText(shell->topBar()->geometry()), rectText(shell->sidebar()->geometry()),
                     shell->sidebar()->isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden"));
        // False lets the event go on to its widget; the probe only watches and must not swallow
        // the paint.
        return false;
    }

private:
    QWidget* _root;
};

class Tour {
public:
    // Keeps references to the window and the root, so both must outlive the tour.
    Tour(QString folder, QWidget& window, CorvaneQelApp& root)
        : _folder(std::move(folder)), _window(window), _root(root) {}

    // Turns false at the first picture that cannot be saved and is not set back. The tour carries
    // on after such a failure, and runLookTour turns this flag into its result.
    bool ok = true;

    // Pictures the whole window unless a target is given. It settles first, so callers may change
    // the screen and call this directly. The .png ending of the path selects the image format.
    void shot(const QString& name, QWidget* target = nullptr) {
        settle();
        const QString path = QDir(_folder).filePath(name + QStringLiteral(".png"));
        if (!(target ? target : &_window)->grab().save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            ok = false;
            return;
        }
        std::printf("%s\n", qPrintable(path));
    }

    void fact(const QString& text) { std::printf("  fact: %s\n", qPrintable(text)); }

    // The height is fixed at 720. The window's layout enforces its minimum size, so the window can
    // end up wider than asked; code that needs the real width reads it back from the window.
    void resizeTo(int width) {
        _window.resize(width, 720);
        settle();
    }

    // Null while the home view is something other than the shell, as it is during sign-in.
    MainShell* shell() const { return qobject_cast<MainShell*>(_root.homeView()); }

    // The keyboard alone: `stops` presses of Tab from where the focus is, a picture at each
    // stop, and a fact naming what has the focus.
    void tabThrough(const QString& name, int stops) {
        // activateWindow only asks the window system, which may answer late or not at all.
        // setActiveWindow makes Qt itself treat the window as active, which keyboard focus depends
        // on.
        _window.activateWindow();
        QApplication::setActiveWindow(&_window);
        // With no focus, or focus in another window, the window itself takes it, so the first Tab
        // starts from there.
        if (!QApplication::focusWidget() || QApplication::focusWidget()->window() != &_window)
            _window.setFocus(Qt::OtherFocusReason);
        settle();
        for (int stop = 1; stop <= stops; ++stop) {
            // Looked up again at each stop, because the previous press has moved the focus. The
            // key event goes straight to the widget, without the window system, and QWidget's own
            // handling of Tab moves the focus on.
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &_window;
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QApplication::sendEvent(target, &press);
            QWidget* focused = QApplication::focusWidget();
            fact(QStringLiteral("%1 Tab %2: %3 \"%4\"")
                     .arg(name)
                     .arg(stop)
                     .arg(focused ? QString::fromLatin1(focused->metaObject()->className()) : QStringLiteral("nothing"))
                     .arg(focused ? (focused->accessibleName().isEmpty() ? focused->objectName() : focused->accessibleName())
                                  : QString()));
            // The stop is padded to two digits so that the files sort in walking order: stop 3 of
            // "keyboard-signin" is saved as "keyboard-signin-tab03".
            shot(QStringLiteral("%1-tab%2").arg(name).arg(stop, 2, 10, QLatin1Char('0')));
        }
    }

    // Opens a combo box's list, pictures it and closes it again.
    void shootPopup(QComboBox* combo, const QString& name) {
        combo->showPopup();
        settle();
        QAbstractItemView* view = combo->view();
        const QModelIndex last = view->model()->index(combo->count() - 1, 0);
        // In viewport coordinates, so it can be compared with the viewport height in the fact: a
        // last entry at y 210 that is 30 high just fits a viewport 240 high, while a lower one is
        // cut off or needs scrolling.
        const QRect lastRect = view->visualRect(last);
        fact(QStringLiteral("%1: %2 entries, last entry %3 in a viewport %4 high, scroll bar %5")
                 .arg(name)
                 .arg(combo->count())
                 .arg(rectText(lastRect))
                 .arg(view->viewport()->height())
                 .arg(view->verticalScrollBar()->isVisible() ? QStringLiteral("shown")
                                                             : QStringLiteral("hidden")));
        // An open list lives in a popup window of its own, which a picture of the main window
        // would not contain.
        shot(name, view->window());
        combo->hidePopup();
        settle();
    }

private:
    QString _folder;
    QWidget& _window;
    CorvaneQelApp& _root;
};

QString scrollState(QScrollArea* scroll) {
    // Callers pass the result of findChild or a cast unchecked, so a missing scroll area becomes
    // text in the fact instead of a crash.
    if (!scroll)
        return QStringLiteral("no scroll area");
    // A range of 0 means the page fits in height; otherwise it is how far the page can scroll. A
    // page wider than its viewport does not fit sideways.
    return QStringLiteral("vertical scroll bar %1 (range %2), page %3 wide in a viewport %4 wide")
        .arg(scroll->verticalScrollBar()->isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden"))
        .arg(scroll->verticalScrollBar()->maximum())
        .arg(scroll->widget() ? scroll->widget()->width() : 0)
        .arg(scroll->viewport()->width());
}

void addLongTextData(QelEngine& engine) {
    // 21 letters and 129 times X make 150 characters without a space, so wrapping at word
    // boundaries cannot break the text.
    const QString word = QStringLiteral("HYDRAULICPRESSURELOSS") + QString(129, QLatin1Char('X'));
    engine.logIncident(QStringLiteral("Incident without a description"), QStringLiteral("LOW"),
                       QStringLiteral("Cargo Apron 2"), QString());
    engine.logIncident(word, QStringLiteral("CRITICAL"),
                       QStringLiteral("https://ops.example.org/airfield/incidents/taxiway-bravo-7/"
                                      "sensor-array?camera=north-east&zoom=4&archive=2025-03-14"),
                       QStringLiteral("Reported by the ramp supervisor through the mobile console."));
    // Works on a copy, so the listed flight stays as it is and the fields not set below keep its
    // values. The copy gets an id of its own before it is added.
    FlightRecord flight = engine.flights.value(0);
    flight.id = 9001;
    flight.flightNumber = QStringLiteral("XQ 4417");
    flight.airlineName =
        QStringLiteral("Compagnie Nationale Transcontinentale de Transport Aérien Régional et International");
    flight.aircraftType = QStringLiteral("A350-1000ULR-EXTENDED-RANGE-DEMONSTRATOR");
    engine.addFlight(flight);
}

} // namespace

// The order of the stages matters: the sign-in and registration pictures come first, since demo
// mode replaces that screen with the shell, and the long records are added once the shell is
// there. Returns 1 if the sign-in screen does not appear or a picture cannot be saved.
int runLookTour(const QString& folder, EngineServices services) {
    QWidget window;
    window.setWindowTitle(QStringLiteral("halvern"));
    auto* windowLayout = new QVBoxLayout(&window);
    // Without margins the root is as wide as the window, so the widths in the file names are the
    // widths the screens get.
    windowLayout->setContentsMargins(0, 0, 0, 0);
    // The window owns the root as its parent and deletes it when it goes out of scope at the end
    // of the function.
    auto* root = new CorvaneQelApp(std::move(services), &window);
    windowLayout->addWidget(root);
    window.setGeometry(10, 10, 1280, 720);
    window.show();
    Tour tour(folder, window, *root);

    if (!waitUntil([root] { return root->homeKind() == CorvaneQelApp::HomeKind::SignIn; })) {
        std::fprintf(stderr, "the sign-in screen did not appear\n");
        return 1;
    }
    auto* auth = qobject_cast<AuthScreen*>(root->homeView());
    for (const int width : {1280, 900, 600}) {
        tour.resizeTo(width);
        // The previous width ended on the registration form, so the mode is set back before each
        // sign-in picture.
        auth->setRegisterMode(false);
        tour.shot(QStringLiteral("signin-%1").arg(width));
        tour.fact(QStringLiteral("sign-in at %1x720: %2")
                      .arg(width)
                      .arg(scrollState(auth->findChild<QScrollArea*>(QStringLiteral("authScroll")))));
        auth->setRegisterMode(true);
        tour.shot(QStringLiteral("register-%1").arg(width));
        tour.fact(QStringLiteral("registration at %1x720: %2")
                      .arg(width)
                      .arg(scrollState(auth->findChild<QScrollArea*>(QStringLiteral("authScroll")))));
    }
    auth->setRegisterMode(false);
    tour.resizeTo(1280);
    tour.tabThrough(QStringLiteral("keyboard-signin"), 9);

    // Sign-in to shell, watching the first frame of the shell.
    {
        // Must exist before demo mode starts, or the first paint of the shell could pass unseen.
        // The block removes the filter again as soon as the report has been printed.
        FirstPaintProbe probe(root);
        root->engine().enterDemoMode();
        waitUntil([root] { return root->homeKind() == CorvaneQelApp::HomeKind::Shell; });
        settle();
        tour.fact(QStringLiteral("sign-in to shell: ") + probe.report);
    }
    root->engine().setUserRole(QStringLiteral("SUPERADMIN"));
    addLongTextData(root->engine());
    settle();

    // Two languages, five widths and ten screens give 100 pictures, named like "aocc-en-1280",
    // besides the extra ones for scrolled pages, tabs, drawer, lists and keyboard.
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("ar")}) {
        root->engine().switchLanguage(language);
        settle();
        for (const int width : {1280, 960, 900, 700, 600}) {
            tour.resizeTo(width);
            const QString suffix = QStringLiteral("%1-%2").arg(language).arg(width);
            MainShell* shell = tour.shell();
            // The width actually reached, which can be more than the one asked for. It is compared
            // after the ten screens to see whether one of them made the window grow.
            const int before = window.width();
            const QSize minimumBefore = window.minimumSizeHint();
            // The position in this list is the index passed to selectIndex, so the order must
            // follow the shell's screens, and the loop bound of 10 must match the number of names.
            const char* names[] = {"aocc",    "aodb", "rms", "fids", "acdm",
                                   "billing", "brs",  "fbo", "ramp", "settings"};
            for (int index = 0; index < 10; ++index) {
                shell->selectIndex(index);
                settle();
                tour.shot(QStringLiteral("%1-%2").arg(QLatin1String(names[index]), suffix));
                if (index == 0) {
                    auto* scroll =
                        shell->currentScreen()->findChild<QScrollArea*>(QStringLiteral("aoccScroll"));
                    tour.fact(QStringLiteral("AOCC %1: %2").arg(suffix, scrollState(scroll)));
                    if (scroll) {
                        // A picture shows only what is inside the viewport, so the lower end of
                        // the page needs a second one after scrolling down.
                        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
                        tour.shot(QStringLiteral("aocc-incidents-%1").arg(suffix));
                    }
                }
                if (index == 2) {
                    auto* tabs = shell->currentScreen()->findChild<QTabWidget*>(QStringLiteral("rmsTabs"));
                    // Only the tabs with index 2 and 3 are visited. The test of tabs in the loop
                    // condition skips the loop when the tab widget is not found.
                    for (int tab = 2; tabs && tab < 4; ++tab) {
                        tabs->setCurrentIndex(tab);
                        auto* scroll = qobject_cast<QScrollArea*>(tabs->currentWidget());
                        tour.shot(QStringLiteral("rms-tab%1-%2").arg(tab).arg(suffix));
                        tour.fact(
                            QStringLiteral("RMS tab %1 %2: %3").arg(tab).arg(suffix, scrollState(scroll)));
                    }
                }
                if (index == 9) {
                    auto* scroll =
                        shell->currentScreen()->findChild<QScrollArea*>(QStringLiteral("settingsScroll"));
                    for (const char* table : {"rosterTable", "permissionsMatrix"}) {
                        auto* widget = shell->currentScreen()->findChild<QWidget*>(QLatin1String(table));
                        if (scroll && widget) {
                            // Scrolls just far enough to show the table, with a margin of 120
                            // pixels above and below and none at the sides.
                            scroll->ensureWidgetVisible(widget, 0, 120);
                            tour.shot(QStringLiteral("settings-%1-%2").arg(QLatin1String(table), suffix));
                        }
                    }
                }
                // The window is not resized between screens, so growth caused by one screen also
                // shows in the facts of those after it. The two hints tell how far the required
                // minimum has moved since the first screen.
                tour.fact(QStringLiteral("window after %1 at %2: %3 wide (minimum size hint %4, was %5)")
                              .arg(QLatin1String(names[index]), suffix)
                              .arg(window.width())
                              .arg(window.minimumSizeHint().width())
                              .arg(minimumBefore.width()));
            }
            // Undoes such growth before the drawer is pictured: a window asked for 600 that went
            // from 600 to 640 is asked for 600 again.
            if (window.width() != before)
                tour.resizeTo(width);
            shell->selectIndex(0);
            if (width < MainShell::kNarrowWidth) {
                shell->openDrawer();
                tour.shot(QStringLiteral("drawer-%1").arg(suffix));
                shell->closeDrawer();
            }
            // The language list and the keyboard walk are done once per language, at the widest
            // size only; the walk alone adds 24 pictures.
            if (width == 1280) {
                tour.shootPopup(shell->topBar()->languagePicker(),
                                QStringLiteral("popup-language-%1").arg(language));
                shell->selectIndex(1);
                settle();
                tour.tabThrough(QStringLiteral("keyboard-aodb-") + language, 24);
                shell->selectIndex(0);
            }
        }
    }

    // Sidebar labels that do not fit.
    tour.resizeTo(1280);
    for (const QString& language : {QStringLiteral("es"), QStringLiteral("fr"), QStringLiteral("de")}) {
        root->engine().switchLanguage(language);
        settle();
        tour.shot(QStringLiteral("sidebar-%1-1280").arg(language));
    }
    // Back to English, so the dialogs below are pictured in that language.
    root->engine().switchLanguage(QStringLiteral("en"));
    settle();

    // Drop-down lists inside dialogs.
    MainShell* shell = tour.shell();
    shell->selectIndex(0);
    settle();
    if (auto* button = shell->currentScreen()->findChild<QPushButton*>(QStringLiteral("logIncidentButton"))) {
        // The lines below run only once click() returns, so the button must open its dialog
        // without blocking; a handler that called exec() would hold the tour here.
        button->click();
        settle();
        if (auto* dialog = shell->currentScreen()->findChild<QDialog*>(QStringLiteral("logIncidentDialog"))) {
            if (auto* severity = dialog->findChild<QComboBox*>(QStringLiteral("severity")))
                tour.shootPopup(severity, QStringLiteral("popup-severity"));
            // Closes the dialog the way cancelling does, without submitting the form.
            dialog->reject();
        }
    }
    shell->selectIndex(1);
    settle();
    if (auto* button = shell->currentScreen()->findChild<QPushButton*>(QStringLiteral("newFlightButton"))) {
        button->click();
        settle();
        // Searches by type instead of by object name, so it takes in all dialogs below the current
        // screen. Each one is rejected, whether or not it has a "type" list to picture.
        const auto dialogs = shell->currentScreen()->findChildren<QDialog*>();
        for (QDialog* dialog : dialogs) {
            if (auto* type = dialog->findChild<QComboBox*>(QStringLiteral("type")))
                tour.shootPopup(type, QStringLiteral("popup-flight-type"));
            dialog->reject();
        }
    }
    settle();
    // Only failed saves count here. A button, dialog or list that was not found just leaves its
    // picture out, and the facts are for reading and are not checked.
    return tour.ok ? 0 : 1;
}

} // namespace qel::tools
