// qel_screenshots: renders the sign-in screen, the shell and the finished screens off screen
// into PNG files, so that anyone can look at them after a change (scripts/screenshots runs it).
//
//   QT_QPA_PLATFORM=offscreen qel_screenshots <output folder>
//   qel_screenshots --look <output folder>   the tour of look_tour.cpp (run it under
//                                            xvfb-run -a with QT_QPA_PLATFORM=xcb)
//   qel_screenshots --every-screen <output folder> [--languages en,ar,de]
//                                            every screen of the shell at 1280, 900 and 600
//                                            wide (1000 high), in each language given
//
// The application runs as it does for the user (root, theme, demonstration data) on
// in-memory stores, a fixed clock and a backend address that refuses connections, so the
// pictures are the same on every run.

#include "localization/app_localizations.h"
#include "look_tour.h"
#include "root/corvane_qel_app.h"
#include "services/qel_engine.h"
#include "services/roles.h"
#include "theme/app_theme.h"
#include "views/acdm/acdm_view.h"
#include "views/billing/billing_view.h"
#include "views/billing/invoice_document.h"
#include "views/billing/invoice_output.h"
#include "views/brs/brs_view.h"
#include "views/brs/scan_dialog.h"
#include "views/fbo/fbo_view.h"
#include "views/fids/fids_kiosk_screen.h"
#include "views/fids/fids_view.h"
#include "views/ramp/ramp_view.h"
#include "views/settings/personnel_card.h"
#include "views/settings/settings_view.h"
#include "views/shell/main_shell.h"
#include "views/shell/shell_top_bar.h"
#include "views/sign_in/auth_view.h"
#include "widgets/choice_chips.h"
#include "widgets/data_table.h"
#include "widgets/form_dialog.h"
#include "widgets/snack_bar_host.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextStream>
#include <QTimer>
#include <QVariant>

#include <cstdio>
#include <functional>
#include <utility>

using namespace qel;

namespace {

class MemoryPreferences final : public PreferencesStore {
public:
    std::optional<bool> getBool(const QString& key) override {
        return _values.contains(key) ? std::optional<bool>(_values.value(key).toBool()) : std::nullopt;
    }
    std::optional<QString> getString(const QString& key) override {
        return _values.contains(key) ? std::optional<QString>(_values.value(key).toString()) : std::nullopt;
    }
    bool contains(const QString& key) override { return _values.contains(key); }
    void setBool(const QString& key, bool value) override { _values.insert(key, value); }
    void setString(const QString& key, const QString& value) override { _values.insert(key, value); }
    void remove(const QString& key) override { _values.remove(key); }

private:
    QHash<QString, QVariant> _values;
};

class MemorySecrets final : public SecretStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override {
        if (!_values.contains(key))
            co_return std::nullopt;
        co_return _values.value(key);
    }
    QCoro::Task<> write(QString key, QString value) override {
        _values.insert(key, value);
        co_return;
    }
    QCoro::Task<> remove(QString key) override {
        _values.remove(key);
        co_return;
    }

private:
    QHash<QString, QString> _values;
};

bool waitFor(const std::function<bool()>& condition, int timeoutMs = 5000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Scrolls the settings page so that `widget` is in view.
void scrollSettingsTo(QWidget& root, QWidget* widget) {
    if (auto* scroll = root.findChild<QScrollArea*>(QStringLiteral("settingsScroll")))
        scroll->ensureWidgetVisible(widget, 0, 24);
}

class Shooter {
public:
    explicit Shooter(QString folder) : _folder(std::move(folder)) {}

    bool save(QWidget& window, const QString& name) {
        // Let pending layout requests and deferred deletions run before the picture.
        for (int round = 0; round < 5; ++round) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        const QString path = QDir(_folder).filePath(name + QStringLiteral(".png"));
        if (!window.grab().save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return false;
        }
        std::printf("%s\n", qPrintable(path));
        return true;
    }

    const QString& folder() const { return _folder; }

private:
    QString _folder;
};

// The billing screen in English and Arabic, wide and narrow, and its three dialogs.
bool shootBilling(CorvaneQelApp& root, MainShell& shell, Shooter& shooter) {
    bool ok = true;
    root.resize(1280, 720);
    shell.selectIndex(5);
    ok &= shooter.save(root, QStringLiteral("billing-en-1280x720"));
    root.resize(900, 720);
    ok &= shooter.save(root, QStringLiteral("billing-en-900x720"));
    root.resize(600, 720);
    ok &= shooter.save(root, QStringLiteral("billing-en-600x720"));
    root.resize(1280, 720);
    root.engine().switchLanguage(QStringLiteral("ar"));
    waitFor([&] { return shell.layoutDirection() == Qt::RightToLeft; });
    ok &= shooter.save(root, QStringLiteral("billing-ar-1280x720"));
    root.resize(900, 720);
    ok &= shooter.save(root, QStringLiteral("billing-ar-900x720"));
    root.resize(1280, 720);

    auto* billing = shell.findChild<BillingView*>();
    if (!billing) {
        std::fprintf(stderr, "the billing screen did not appear\n");
        return false;
    }
    const BillingInvoice invoice = root.engine().invoices.constFirst();
    const auto shootDialog = [&](FormDialog* dialog, const QString& name) {
        waitFor([dialog] { return dialog->isVisible(); });
        ok &= shooter.save(*dialog, name);
        dialog->close();
    };
    shootDialog(billing->_showEmailDispatchDialog(invoice), QStringLiteral("billing-email-dialog-ar"));
    root.engine().switchLanguage(QStringLiteral("en"));
    waitFor([&] { return shell.layoutDirection() == Qt::LeftToRight; });
    shootDialog(billing->_showGenerateInvoiceDialog(), QStringLiteral("billing-generate-dialog-en"));
    shootDialog(billing->_showPrintInvoiceDialog(invoice), QStringLiteral("billing-print-preview-en"));
    shootDialog(billing->_showEmailDispatchDialog(invoice), QStringLiteral("billing-email-dialog-en"));

    // The printed document, as the PDF file the screen writes (scripts/screenshots renders it).
    const QString pdf = QDir(shooter.folder()).filePath(QStringLiteral("billing-invoice.pdf"));
    const PdfResult written = writeInvoicePdf(InvoiceDocument(invoice, root.engine().airport), pdf);
    if (!written.ok()) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(pdf), qPrintable(written.error));
        return false;
    }
    std::printf("%s\n", qPrintable(pdf));
    return ok;
}

// Emits a board or kiosk timer's timeout `steps` times, as the six-second ticks would.
void step(QTimer* timer, int steps) {
    for (int i = 0; i < steps; ++i)
        QMetaObject::invokeMethod(timer, "timeout");
}

// The FIDS board in three board languages, under the Arabic shell, at the compact width, and
// the kiosk at television sizes.
bool shootFids(CorvaneQelApp& root, MainShell& shell, Shooter& shooter) {
    bool ok = true;
    root.resize(1280, 720);
    root.snackBars()->dismiss();
    shell.selectIndex(3);
    auto* board = qobject_cast<FidsView*>(shell.currentScreen());
    if (!board)
        return false;
    ok &= shooter.save(root, QStringLiteral("fids-board-en-1280x720"));
    step(board->rotationTimer(), 1);
    ok &= shooter.save(root, QStringLiteral("fids-board-ar-1280x720"));
    step(board->rotationTimer(), 3);
    ok &= shooter.save(root, QStringLiteral("fids-board-zh-1280x720"));
    board->selectType(QStringLiteral("ARRIVAL"));
    board->setRotating(false);
    ok &= shooter.save(root, QStringLiteral("fids-board-arrivals-zh-paused-1280x720"));
    board->setRotating(true);
    board->selectType(QStringLiteral("DEPARTURE"));
    step(board->rotationTimer(), 2); // back to English
    root.engine().switchLanguage(QStringLiteral("ar"));
    waitFor([&] { return shell.layoutDirection() == Qt::RightToLeft; });
    ok &= shooter.save(root, QStringLiteral("fids-board-en-shell-ar-1280x720"));
    root.engine().switchLanguage(QStringLiteral("en"));
    waitFor([&] { return shell.layoutDirection() == Qt::LeftToRight; });
    root.resize(600, 720);
    ok &= shooter.save(root, QStringLiteral("fids-board-compact-600x720"));
    root.resize(1280, 720);

    // The board at the shell's three width classes in English, German (the longest headings:
    // "GEPÄCKBAND" over the arrivals' belts) and Arabic (under the Arabic shell, right to left).
    const auto stepTo = [](QTimer* timer, const std::function<QString()>& language, const QString& code) {
        for (int i = 0; i < 6 && language() != code; ++i)
            step(timer, 1);
    };
    for (const char* code : {"en", "de", "ar"}) {
        const QString language = QString::fromLatin1(code);
        const bool arabic = language == QLatin1String("ar");
        if (arabic) {
            root.engine().switchLanguage(language);
            waitFor([&] { return shell.layoutDirection() == Qt::RightToLeft; });
        }
        board = qobject_cast<FidsView*>(shell.currentScreen());
        if (!board)
            return false;
        stepTo(
            board->rotationTimer(), [board] { return board->languageCode(); }, language);
        const QString type =
            language == QLatin1String("de") ? QStringLiteral("ARRIVAL") : QStringLiteral("DEPARTURE");
        board->selectType(type);
        for (const int width : {1280, 900, 600}) {
            root.resize(width, 720);
            ok &= shooter.save(
                root, QStringLiteral("fids-board-%1-%2-%3x720").arg(language, type.toLower()).arg(width));
        }
        board->selectType(QStringLiteral("DEPARTURE"));
        root.resize(1280, 720);
        if (arabic) {
            root.engine().switchLanguage(QStringLiteral("en"));
            waitFor([&] { return shell.layoutDirection() == Qt::LeftToRight; });
        }
    }
    board = qobject_cast<FidsView*>(shell.currentScreen());
    if (!board)
        return false;

    // The window goes full screen (the off-screen platform's screen size); the kiosk is shown
    // at television sizes by sizing the page itself.
    FidsKioskScreen* kiosk = board->openKiosk();
    QCoreApplication::processEvents(); // the window's full-screen resize, before sizing the page
    for (const QSize size : {QSize(1280, 720), QSize(1920, 1080)}) {
        kiosk->resize(size);
        const QString suffix = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        ok &= shooter.save(*kiosk, QStringLiteral("fids-kiosk-departures-en-") + suffix);
        step(kiosk->rotationTimer(), 4);
        ok &= shooter.save(*kiosk, QStringLiteral("fids-kiosk-arrivals-zh-") + suffix);
        step(kiosk->rotationTimer(), 2);
    }
    // Narrower pages in English, Arabic and German (departures in the first two, arrivals in
    // German, as the kiosk pairs them).
    for (const char* code : {"en", "ar", "de"}) {
        const QString language = QString::fromLatin1(code);
        stepTo(
            kiosk->rotationTimer(), [kiosk] { return kiosk->languageCode(); }, language);
        for (const int width : {1280, 900, 600}) {
            kiosk->resize(width, 720);
            ok &= shooter.save(*kiosk, QStringLiteral("fids-kiosk-%1-%2-%3x720")
                                           .arg(language, kiosk->shownType().toLower())
                                           .arg(width));
        }
    }
    kiosk->exit();
    return ok;
}

} // namespace

// Every screen of the shell in each of `languages`, at the standard, narrow and compact widths.
bool shootEveryScreen(CorvaneQelApp& root, MainShell& shell, Shooter& shooter, const QStringList& languages) {
    bool ok = true;
    for (const QString& language : languages) {
        root.engine().switchLanguage(language);
        const auto direction = language == QLatin1String("ar") ? Qt::RightToLeft : Qt::LeftToRight;
        waitFor([&] { return shell.layoutDirection() == direction; });
        for (int index = 0; index < roles::kScreenCount; ++index) {
            shell.selectIndex(index);
            const QString name = QString(roles::screens()[std::size_t(index)].startupName).toLower();
            for (const int width : {1280, 900, 600}) {
                root.resize(width, 1000);
                const QString shot = QStringLiteral("%1-%2-%3x1000").arg(name, language).arg(width);
                ok &= shooter.save(root, shot);
                // Tables wider than their cards once more, scrolled to their far end.
                QList<QScrollBar*> scrolled;
                for (DataTable* table : shell.currentScreen()->findChildren<DataTable*>()) {
                    if (table->isVisible() && table->horizontalScrollBar()->maximum() > 0) {
                        table->horizontalScrollBar()->setValue(table->horizontalScrollBar()->maximum());
                        scrolled.append(table->horizontalScrollBar());
                    }
                }
                if (!scrolled.isEmpty()) {
                    ok &= shooter.save(root, shot + QStringLiteral("-scrolled"));
                    for (QScrollBar* bar : scrolled)
                        bar->setValue(0);
                }
            }
        }
    }
    return ok;
}

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QStringList arguments = application.arguments().mid(1);
    const bool look = arguments.removeAll(QStringLiteral("--look")) > 0;
    const bool everyScreen = arguments.removeAll(QStringLiteral("--every-screen")) > 0;
    QStringList languages = {QStringLiteral("en"), QStringLiteral("ar"), QStringLiteral("de")};
    if (const qsizetype option = arguments.indexOf(QStringLiteral("--languages")); option >= 0) {
        languages = arguments.value(option + 1).split(QLatin1Char(','), Qt::SkipEmptyParts);
        arguments.remove(option, qMin<qsizetype>(2, arguments.size() - option));
    }
    const QString folder = arguments.isEmpty() ? QStringLiteral("screenshots") : arguments.first();
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(folder));
        return 1;
    }
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    AppTheme::install(application);

    EngineServices services;
    services.preferences = std::make_shared<MemoryPreferences>();
    services.secrets = std::make_shared<MemorySecrets>();
    services.backendUrl = QStringLiteral("http://127.0.0.1:1/backend/api");
    const QDateTime fixedNow = QDateTime(QDate(2025, 3, 14), QTime(9, 41, 27), Qt::UTC);
    services.clock = [fixedNow] { return fixedNow; };
    if (look)
        return tools::runLookTour(folder, std::move(services));

    CorvaneQelApp root(std::move(services));
    root.resize(1280, 720);
    root.show();
    Shooter shooter(folder);
    bool ok = true;
    auto homeIs = [&root](CorvaneQelApp::HomeKind kind) {
        return [&root, kind] { return root.homeKind() == kind; };
    };

    if (!waitFor(homeIs(CorvaneQelApp::HomeKind::SignIn))) {
        std::fprintf(stderr, "the sign-in screen did not appear\n");
        return 1;
    }
    auto* auth = qobject_cast<AuthScreen*>(root.homeView());
    ok &= shooter.save(root, QStringLiteral("auth-sign-in-1280x720"));
    auth->setRegisterMode(true);
    ok &= shooter.save(root, QStringLiteral("auth-register-1280x720"));
    root.resize(1280, 1100);
    ok &= shooter.save(root, QStringLiteral("auth-register-1280x1100"));
    root.resize(1280, 720);
    auth->setRegisterMode(false);
    // The sign-in screen in Arabic, as after signing out of an Arabic session.
    root.engine().switchLanguage(QStringLiteral("ar"));
    QCoreApplication::processEvents();
    ok &= shooter.save(root, QStringLiteral("auth-sign-in-ar-1280x720"));
    root.engine().switchLanguage(QStringLiteral("en"));
    QCoreApplication::processEvents();

    // The answer of a remembered sign-in whose session the credential store cannot keep, as the
    // sign-in screen shows it, in English and in Arabic (the sign-in screen after a sign-out in
    // Arabic). The longest snack bar text of the sign-in.
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("ar")}) {
        root.engine().switchLanguage(language);
        QCoreApplication::processEvents();
        root.snackBars()->showMessage(
            SnackBarMessage{.text = AppLocalizations::t(QStringLiteral("session_not_saved"), language),
                            .textColor = Qt::white,
                            .background = QColor::fromRgba(0xFFB71C1C),
                            .bold = true});
        ok &= shooter.save(root, QStringLiteral("auth-session-not-saved-%1-1280x720").arg(language));
        root.resize(600, 720);
        ok &= shooter.save(root, QStringLiteral("auth-session-not-saved-%1-600x720").arg(language));
        root.resize(1280, 720);
        root.snackBars()->dismiss();
    }
    root.engine().switchLanguage(QStringLiteral("en"));

    root.engine().enterDemoMode();
    if (!waitFor(homeIs(CorvaneQelApp::HomeKind::Shell))) {
        std::fprintf(stderr, "the shell did not appear\n");
        return 1;
    }
    auto* shell = qobject_cast<MainShell*>(root.homeView());
    if (everyScreen)
        return shootEveryScreen(root, *shell, shooter, languages) ? 0 : 1;
    ok &= shooter.save(root, QStringLiteral("shell-demo-en-1280x720"));

    // A signed-in user instead of the demo's anonymous operator.
    root.engine().setUserRole(QStringLiteral("AOCC_DIRECTOR"));
    waitFor([&] { return root.engine().currentUser.has_value(); });
    QCoreApplication::processEvents();
    ok &= shooter.save(root, QStringLiteral("shell-user-en-1280x720"));

    root.engine().switchLanguage(QStringLiteral("ar"));
    waitFor([&] { return shell->layoutDirection() == Qt::RightToLeft; });
    ok &= shooter.save(root, QStringLiteral("shell-user-ar-1280x720"));
    root.engine().setUserRole(QStringLiteral("SUPERADMIN"));
    root.engine().switchLanguage(QStringLiteral("en"));
    waitFor([&] { return shell->layoutDirection() == Qt::LeftToRight; });

    root.resize(900, 720);
    QCoreApplication::processEvents();
    ok &= shooter.save(root, QStringLiteral("shell-narrow-900x720"));
    shell->openDrawer();
    ok &= shooter.save(root, QStringLiteral("shell-narrow-drawer-900x720"));
    shell->closeDrawer();

    root.resize(600, 720);
    QCoreApplication::processEvents();
    ok &= shooter.save(root, QStringLiteral("shell-compact-600x720"));

    root.resize(1280, 720);
    shell->setSidebarHidden(true);
    ok &= shooter.save(root, QStringLiteral("shell-sidebar-hidden-1280x720"));
    shell->setSidebarHidden(false);
    shell->selectIndex(9);
    shell->topBar()->airportChip()->click();
    ok &= shooter.save(root, QStringLiteral("shell-copied-snack-bar-1280x720"));

    // The settings screen: the top and the personnel part of the page, the whole page, the
    // narrow and compact widths, Arabic, and the add-user dialog.
    auto* settings = qobject_cast<SettingsView*>(shell->currentScreen());
    if (!settings) {
        std::fprintf(stderr, "screen 9 is not the settings screen\n");
        return 1;
    }
    ok &= shooter.save(root, QStringLiteral("settings-en-1280x720"));
    scrollSettingsTo(root, settings->personnelCard());
    ok &= shooter.save(root, QStringLiteral("settings-personnel-en-1280x720"));
    root.resize(1280, 3000);
    ok &= shooter.save(root, QStringLiteral("settings-page-en-1280x3000"));
    root.resize(900, 3100);
    ok &= shooter.save(root, QStringLiteral("settings-page-en-900x3100"));
    root.resize(600, 3400);
    ok &= shooter.save(root, QStringLiteral("settings-page-en-600x3400"));
    root.engine().switchLanguage(QStringLiteral("ar"));
    waitFor([&] { return shell->layoutDirection() == Qt::RightToLeft; });
    root.resize(1280, 3000);
    ok &= shooter.save(root, QStringLiteral("settings-page-ar-1280x3000"));
    root.resize(900, 720);
    scrollSettingsTo(root, settings->personnelCard());
    ok &= shooter.save(root, QStringLiteral("settings-personnel-ar-900x720"));
    root.resize(1280, 720);
    // Dialogs are shown whole: the off-screen platform's small screen would cut them to two thirds.
    if (AddUserDialog* dialog = settings->_showAddUserDialog()) {
        dialog->resize(dialog->sizeHint());
        ok &= shooter.save(*dialog, QStringLiteral("settings-add-user-ar"));
        dialog->close();
    }
    root.engine().switchLanguage(QStringLiteral("en"));
    waitFor([&] { return shell->layoutDirection() == Qt::LeftToRight; });
    if (AddUserDialog* dialog = settings->_showAddUserDialog()) {
        dialog->resize(dialog->sizeHint());
        ok &= shooter.save(*dialog, QStringLiteral("settings-add-user-en"));
        dialog->close();
    }
    ok &= shootBilling(root, *shell, shooter);
    // The airside screens in both reading directions, wide and narrow, and their whole page.
    if (SnackBarHost* host = SnackBarHost::instance())
        host->dismiss();
    const std::pair<int, QString> airside[] = {{4, QStringLiteral("acdm")}, {8, QStringLiteral("ramp")}};
    for (const auto& [index, name] : airside) {
        shell->selectIndex(index);
        for (const char* code : {"en", "ar"}) {
            const QString language = QString::fromLatin1(code);
            root.engine().switchLanguage(language);
            const auto direction = language == QLatin1String("ar") ? Qt::RightToLeft : Qt::LeftToRight;
            waitFor([&] { return shell->layoutDirection() == direction; });
            for (const QSize size : {QSize(1280, 720), QSize(900, 720), QSize(600, 720), QSize(1280, 2000)}) {
                root.resize(size);
                ok &= shooter.save(
                    root,
                    QStringLiteral("%1-%2-%3x%4").arg(name, language).arg(size.width()).arg(size.height()));
            }
        }
        root.engine().switchLanguage(QStringLiteral("en"));
        waitFor([&] { return shell->layoutDirection() == Qt::LeftToRight; });
    }

    shell->selectIndex(8);
    if (auto* ramp = qobject_cast<RampView*>(shell->currentScreen())) {
        FormDialog* dialog = ramp->_showDispatchModal();
        ok &= shooter.save(*dialog, QStringLiteral("ramp-dispatch-dialog"));
        dialog->reject();
    }

    // A-CDM while the simulation runs, on the second stand: six ticks.
    shell->selectIndex(4);
    root.resize(1280, 2000);
    if (auto* acdm = qobject_cast<AcdmView*>(shell->currentScreen()); acdm && acdm->standChips().size() > 1)
        acdm->standChips().at(1)->click();
    root.engine().toggleSimulation(true);
    for (int tick = 0; tick < 6; ++tick)
        root.engine().runSimulationStep();
    ok &= shooter.save(root, QStringLiteral("acdm-simulation-1280x2000"));
    root.resize(1280, 720);
    ok &= shooter.save(root, QStringLiteral("acdm-simulation-1280x720"));

    ok &= shootFids(root, *shell, shooter);
    // The flight database (1), resources (2), baggage (6) and FBO (7) screens, wide and
    // narrow, in English and Arabic.
    SnackBarHost::instance()->dismiss();
    for (const auto& [index, name] :
         {std::pair{1, "aodb"}, std::pair{2, "rms"}, std::pair{6, "brs"}, std::pair{7, "fbo"}}) {
        shell->selectIndex(index);
        for (const char* language : {"en", "ar"}) {
            root.engine().switchLanguage(QString::fromLatin1(language));
            for (const int width : {1280, 900}) {
                root.resize(width, 720);
                ok &= shooter.save(root, QStringLiteral("%1-%2-%3x720").arg(name, language).arg(width));
            }
        }
    }
    root.engine().switchLanguage(QStringLiteral("en"));
    root.resize(1280, 720);
    waitFor([&] { return shell->layoutDirection() == Qt::LeftToRight; });

    // Their dialogs: a scanned tag that no bag carries, then a known one; a VIP scheduling.
    shell->selectIndex(6);
    auto* brs = qobject_cast<BrsView*>(shell->currentScreen());
    ScanDialog* scan = brs->_showScanModal();
    scan->lineEdit(ScanDialog::kTagField)->setText(QStringLiteral("0125000000"));
    scan->primaryButton()->click();
    scan->resize(scan->sizeHint());
    ok &= shooter.save(*scan, QStringLiteral("brs-scan-unknown-tag"));
    scan->lineEdit(ScanDialog::kTagField)->setText(QStringLiteral("0125330192"));
    scan->primaryButton()->click();
    ok &= shooter.save(root, QStringLiteral("brs-scan-reconciled-1280x720"));
    shell->selectIndex(7);
    FormDialog* schedule = qobject_cast<FboView*>(shell->currentScreen())->_showScheduleFlightModal();
    schedule->resize(schedule->sizeHint());
    ok &= shooter.save(*schedule, QStringLiteral("fbo-schedule-dialog"));
    schedule->close();

    return ok ? 0 : 1;
}
