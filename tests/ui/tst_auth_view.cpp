// The sign-in screen: its two forms, the trimmed values it sends, the answers it reports
// (against the reference backend and a scripted server on 127.0.0.1), the busy state and
// the demonstration.

#include "build_config.h"
#include "localization/app_localizations.h"
#include "root/corvane_qel_app.h"
#include "services/qel_engine.h"
#include "support/backend_process.h"
#include "support/fixture_http_server.h"
#include "support/gateway_fixture.h"
#include "support/log_capture.h"
#include "support/memory_stores.h"
#include "views/shell/main_shell.h"
#include "views/sign_in/auth_view.h"
#include "widgets/circular_spinner.h"
#include "widgets/note_box.h"
#include "widgets/snack_bar_host.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace qel;
using namespace qel::test;

namespace {

// Seeded into the server by initTestCase and typed by the tests that sign in as "admin", so both
// sides have to read this one constant.
const QString kSeedPassword = QStringLiteral("Seed-Pass-4821");
// The literal is read as alpha, red, green, blue: 0xFFB71C1C is opaque (FF) with red 183, green 28
// and blue 28. QColor equality compares alpha too, so the leading FF matters in the comparisons
// below.
const QColor kFailureRed = QColor::fromRgba(0xFFB71C1C);
const QColor kGreen = QColor::fromRgba(0xFF059669);
const QColor kBlue = QColor::fromRgba(0xFF0284C7);

// Default arguments are evaluated at each call, so a call that names no stores gets new, empty
// ones and nothing leaks from one test to the next. A caller that passes its own pointers keeps
// its share of them and can look into the stores, or change them, while the engine runs on the
// same objects.
EngineServices memoryServices(
    const QString& backendUrl,
    std::shared_ptr<MemoryPreferencesStore> preferences = std::make_shared<MemoryPreferencesStore>(),
    std::shared_ptr<MemorySecretStore> secrets = std::make_shared<MemorySecretStore>()) {
    EngineServices services;
    services.preferences = std::move(preferences);
    services.secrets = std::move(secrets);
    services.backendUrl = backendUrl;
    return services;
}

// The application root on memory stores, started and showing the sign-in screen.
class RootHarness {
public:
    // The initialiser reads preferences and secrets, which works only because both are declared
    // before root: members are built in declaration order, not in the order they are written here.
    explicit RootHarness(const QString& backendUrl) : root(memoryServices(backendUrl, preferences, secrets)) {
        root.resize(1280, 720);
        root.show();
    }

    // The sign-in screen is the home view and on screen, laid out, ready to be clicked.
    bool signInShown() {
        // The two waits run in this order: the window is waited for only once the home view is the
        // sign-in screen. Tests call this before child(), since a lookup made earlier would search
        // whatever view was home at that moment.
        return QTest::qWaitFor([&] { return root.homeKind() == CorvaneQelApp::HomeKind::SignIn; }) &&
               QTest::qWaitForWindowExposed(&root);
    }
    // Asks for the home view afresh at each call and gives null once that view is no longer an
    // AuthScreen. Tests use that null as the sign that the sign-in screen has been replaced.
    AuthScreen* screen() { return qobject_cast<AuthScreen*>(root.homeView()); }
    // Searches the current home view only, by type and object name together, and gives null when
    // either does not match. A pointer obtained here belongs to that view, so it must not be used
    // after the shell has taken the view's place.
    template <typename T> T* child(const char* name) {
        return root.homeView()->findChild<T*>(QLatin1String(name));
    }

    // Both stores have to stay above root. They are then built before it and released after it,
    // and the test can still read them through the harness while the application is alive.
    std::shared_ptr<MemoryPreferencesStore> preferences = std::make_shared<MemoryPreferencesStore>();
    std::shared_ptr<MemorySecretStore> secrets = std::make_shared<MemorySecretStore>();
    CorvaneQelApp root;
};

// A sign-in screen on its own in a window with the snack bar host: nothing replaces it
// after a successful sign-in, so the screen reports every answer.
class ScreenHarness {
public:
    // Builds the engine first, because the screen is given a reference to it. The screen and the
    // snack bar host are owned by the window through Qt parenting; the host is left out of the
    // layout, so it takes no room from the screen.
    explicit ScreenHarness(const QString& backendUrl) {
        test = makeTestEngine({}, backendUrl);
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        screen = new AuthScreen(*test.engine, window.get());
        layout->addWidget(screen);
        snackBars = new SnackBarHost(window.get());
        window->resize(1280, 900);
        window->show();
        // Laid out and on screen before the test clicks anything.
        exposed = QTest::qWaitForWindowExposed(window.get());
    }

    QelEngine& engine() { return *test.engine; }
    // Searches below the screen, not the window, so the snack bar host beside it cannot be found
    // this way; tests reach that through snackBars.
    template <typename T> T* child(const char* name) { return screen->findChild<T*>(QLatin1String(name)); }
    QPushButton* submit() { return child<QPushButton>("submitButton"); }
    // Clears first, because in a build with prefilled values the text would otherwise be added to
    // what is already there. The text goes in as single key presses, so it passes through the
    // field's input handling as a user's typing does.
    void type(const char* field, const QString& text) {
        QLineEdit* edit = child<QLineEdit>(field);
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    // Clicks the submit button and waits until the screen is no longer busy.
    bool submitAndWait() {
        // The click is delivered before mouseClick returns, so a request that starts has already
        // set the busy state when the wait begins. Without that the wait could succeed before
        // anything had happened. When nothing is started, the wait ends at once.
        QTest::mouseClick(submit(), Qt::LeftButton);
        return QTest::qWaitFor([&] { return !screen->isLoading(); }, 20000);
    }

    // Declared before window so that it is destroyed after it: the screen inside the window refers
    // to this engine and has to go first.
    TestEngine test;
    std::unique_ptr<QWidget> window;
    AuthScreen* screen = nullptr;
    SnackBarHost* snackBars = nullptr;
    // Kept as a result rather than checked in the constructor, where a failing QVERIFY would
    // return from the constructor alone and let the test run on. Each test that uses the harness
    // checks it first.
    bool exposed = false;
};

// A body that is not a JSON object gives an empty object, not an error. Lookups in it then return
// empty strings, so a malformed request shows up as a failed comparison in the test.
QJsonObject bodyOf(const RecordedRequest& request) {
    return QJsonDocument::fromJson(request.body).object();
}

// What a field starts with: a demonstration build's value, or nothing in a build made as the
// packages are (QEL_PREFILL_SIGN_IN off).
QString prefill(const char* value) {
    // Tests compare against this instead of fixed text, so the same test source passes in both
    // kinds of build.
    return build::kPrefillSignIn ? QString::fromUtf8(value) : QString();
}

} // namespace

// Runs the sign-in screen in two settings: RootHarness where the change to the shell matters,
// ScreenHarness where the screen has to stay and report. Qt Test calls the private slots in
// declaration order, with initTestCase before and cleanupTestCase after them, and a slot ending in
// _data supplies the rows for its namesake. Each test builds its own harness, so engine, stores
// and window start new, while the seeded server is shared by the tests that use _backendUrl. Tests
// that need an exact answer, a delay or silence script a FixtureHttpServer instead.
class TestAuthView : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void formsAndPrefill();
    void signInFormFitsTheWindowWithoutScrolling_data();
    void signInFormFitsTheWindowWithoutScrolling();
    void switchingModesKeepsTheFields();
    void registrationFieldsComeInPageOrderForTheKeyboard();
    void autoLoginToggledByBoxAndText();

    void signInAgainstTheBackendShowsTheShell_data();
    void signInAgainstTheBackendShowsTheShell();
    void signInSuccessMessageWhileTheScreenStays();
    void signInRefusedByTheBackend();
    void sessionThatCannotBeSavedIsSaidInTheLanguage_data();
    void sessionThatCannotBeSavedIsSaidInTheLanguage();
    void successWithoutUserIsReportedAsFailure();
    void valuesAreSentTrimmed_data();
    void valuesAreSentTrimmed();
    void busyWhileTheRequestRuns();
    void failureSaysItsCauseInTheLanguage_data();
    void failureSaysItsCauseInTheLanguage();
    void aSignInThatHangsCanBeCancelled();

    void registrationAgainstTheBackend();
    void registrationRefusedByTheBackend();

    void demoButtonEntersTheDemo();
    void demoDuringASignInSilencesTheAnswer();

    void withoutABackendSignInSaysSoAndTheDemoStays();

private:
    // Shared by the tests from initTestCase until cleanupTestCase. They count on its "admin"
    // account being there with kSeedPassword, so a test that needs other data starts a server of
    // its own, as registrationAgainstTheBackend does.
    std::unique_ptr<BackendProcess> _backend;
    // Read from the server after it has started, since only then is the address it serves on asked
    // for.
    QString _backendUrl;
};

// Seeds the data before the server starts, then keeps its address. A failed check here makes Qt
// Test skip the test functions, and the message carries the server program's own output to show
// why.
void TestAuthView::initTestCase() {
    _backend = std::make_unique<BackendProcess>(defaultBackendExecutable());
    BackendSeedOptions seed;
    seed.adminPassword = kSeedPassword;
    QVERIFY2(_backend->seed(seed), qPrintable(_backend->commandOutput()));
    BackendStartOptions start;
    // The tests talk plain HTTP and take their address from httpBaseUrl(), so no certificate is
    // involved.
    start.https = false;
    QVERIFY2(_backend->start(start), qPrintable(_backend->output()));
    _backendUrl = _backend->httpBaseUrl().toString();
}

// Lets go of the server as soon as the last test is done rather than when the test object itself
// is destroyed.
void TestAuthView::cleanupTestCase() {
    _backend.reset();
}

// ---- Layout -------------------------------------------------------------------------------------

void TestAuthView::formsAndPrefill() {
    // No request is made in this test, so an address where nobody answers is enough. It still
    // counts as a configured backend, which keeps the note hidden.
    ScreenHarness h(kUnreachableBackend);
    QVERIFY(h.exposed);
    QVERIFY(h.child<QWidget>("noBackendNote")->isHidden()); // a backend is configured
    QCOMPARE(h.child<QLabel>("authTitle")->text(), QStringLiteral("Corvane QEL"));
    QCOMPARE(h.child<QLabel>("authSubtitle")->text(), QStringLiteral("Next-Gen Halvern"));
    QVERIFY(!h.screen->isRegisterMode());

    // Sign-in form.
    QCOMPARE(h.child<QLabel>("authHeading")->text(), QStringLiteral("Airport Operations Gateway"));
    QCOMPARE(h.child<QLabel>("authExplanation")->text(),
             QStringLiteral("Sign in with your verified operational credentials to connect directly to your "
                            "airport console."));
    // The registration block is not shown (it is built when first asked for).
    auto* registrationFields = h.child<QWidget>("registrationFields");
    // Either state is accepted: the block does not exist yet, or it exists but is not shown. The
    // null check has to come first.
    QVERIFY(!registrationFields || !registrationFields->isVisible());
    QVERIFY(!h.child<QLineEdit>("emailField")->isVisible());
    // The same two field objects serve both forms. The pointers are kept across the click on the
    // register tab, and the username field is later asked for its new accessible name: "Username
    // or Email Address" becomes "Username".
    QLineEdit* username = h.child<QLineEdit>("usernameField");
    QLineEdit* password = h.child<QLineEdit>("passwordField");
    QCOMPARE(username->accessibleName(), QStringLiteral("Username or Email Address"));
    QCOMPARE(username->text(), prefill(build::kPrefillUsername));
    QCOMPARE(password->text(), prefill(build::kPrefillPassword));
    // A demonstration build fills in its administrator; a package offers nobody's account.
    QCOMPARE(username->text().isEmpty(), !build::kPrefillSignIn);
    QCOMPARE(password->text().isEmpty(), !build::kPrefillSignIn);
    QVERIFY(h.child<QCheckBox>("autoLoginBox")->isChecked());
    QCOMPARE(password->echoMode(), QLineEdit::Password);
    QCOMPARE(h.submit()->text(), QStringLiteral("Sign In to Airport Operations"));
    QCOMPARE(h.child<QPushButton>("demoButton")->text(),
             QStringLiteral("Explore Interactive Demo (Dubai DXB Telemetry)"));
    QCOMPARE(h.child<QLabel>("orLabel")->text(), QStringLiteral("OR"));
    auto* signInTab = h.child<QAbstractButton>("signInTab");
    auto* registerTab = h.child<QAbstractButton>("registerTab");
    QCOMPARE(signInTab->text(), QStringLiteral("Personnel Sign In"));
    QCOMPARE(registerTab->text(), QStringLiteral("Register Airport Hub"));
    QVERIFY(signInTab->isChecked());

    // Registration form.
    QTest::mouseClick(registerTab, Qt::LeftButton);
    QVERIFY(h.screen->isRegisterMode());
    QVERIFY(registerTab->isChecked() && !signInTab->isChecked());
    QCOMPARE(h.child<QLabel>("authHeading")->text(), QStringLiteral("Register New Airport Facility"));
    QCOMPARE(
        h.child<QLabel>("authExplanation")->text(),
        QStringLiteral("Register your airport facility to provision dedicated flight operations tables & "
                       "resources."));
    QVERIFY(h.child<QWidget>("registrationFields")->isVisible());
    QCOMPARE(username->accessibleName(), QStringLiteral("Username"));
    QCOMPARE(h.submit()->text(), QStringLiteral("Register Airport Hub"));
    // Pairs each field of the registration block with the build constant it starts from. A new
    // prefilled field needs a row here to be covered.
    const QList<std::pair<const char*, const char*>> prefills{
        {"iataField", build::kPrefillIata},
        {"icaoField", build::kPrefillIcao},
        {"airportNameField", build::kPrefillAirportName},
        {"cityField", build::kPrefillCity},
        {"countryField", build::kPrefillCountry},
        {"fullNameField", build::kPrefillFullName},
        {"emailField", build::kPrefillEmail},
    };
    for (const auto& [field, value] : prefills) {
        QLineEdit* edit = h.child<QLineEdit>(field);
        // Tests the pointer before using it, so a renamed or absent field fails with its object
        // name instead of crashing the run.
        QVERIFY2(edit && edit->isVisible(), field);
        QCOMPARE(edit->text(), prefill(value));
        // The comparison above would also pass if a build with prefilling on had an empty
        // constant. This line rules that out: the text is empty exactly when prefilling is off.
        QVERIFY2(edit->text().isEmpty() == !build::kPrefillSignIn, field);
    }
    QCOMPARE(h.child<QLineEdit>("iataField")->accessibleName(), QStringLiteral("IATA Code (e.g. DXB, JFK)"));
    QCOMPARE(h.child<QLineEdit>("icaoField")->accessibleName(), QStringLiteral("ICAO Code (e.g. KJFK)"));
    QCOMPARE(h.child<QLineEdit>("airportNameField")->accessibleName(),
             QStringLiteral("Official Airport Name"));
    // The caption is found by its text, so every label is looked at and one visible match is
    // enough. Requiring visibility keeps a hidden label with the same words from counting.
    bool captionFound = false;
    for (QLabel* label : h.screen->findChildren<QLabel*>())
        captionFound |= label->text() == QStringLiteral("Administrator Credentials:") && label->isVisible();
    QVERIFY(captionFound);

    // The title follows the display language.
    h.engine().switchLanguage(QStringLiteral("zh"));
    // The screen stands alone here, without the application root around it, so the test asks it to
    // read its texts again after the language change.
    h.screen->refresh();
    // Two checks together: the brand name still leads the title, and the rest differs from the
    // English text. Either alone would pass for an untranslated title or for one that lost the
    // name.
    QVERIFY(h.child<QLabel>("authTitle")->text().startsWith(QStringLiteral("Corvane")));
    QVERIFY(h.child<QLabel>("authTitle")->text() != QStringLiteral("Corvane QEL"));
}

// At the window's starting size (1280 x 720) the whole sign-in form, from the title to the
// demonstration button, is in view without scrolling, in every language.
void TestAuthView::signInFormFitsTheWindowWithoutScrolling_data() {
    // The columns must match the order and types of the values streamed below. Six languages with
    // two rows each give twelve runs; an empty backendUrl marks the runs without a backend.
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("backendUrl");
    for (const char* code : {"en", "ar", "fr", "es", "zh", "de"}) {
        QTest::addRow("%s", code) << QString::fromLatin1(code)
                                  << QStringLiteral("https://127.0.0.1:1/backend/api");
        // Without a backend the form also shows its note, and the demonstration it points to.
        QTest::addRow("%s without backend", code) << QString::fromLatin1(code) << QString();
    }
}

void TestAuthView::signInFormFitsTheWindowWithoutScrolling() {
    QFETCH(QString, language);
    QFETCH(QString, backendUrl);
    RootHarness h(backendUrl);
    QVERIFY(h.signInShown());
    h.root.engine().switchLanguage(language);
    // The title serves as the signal that the new language has reached the screen. Measuring
    // before that could measure the English layout.
    QTRY_COMPARE(h.child<QLabel>("authTitle")->text(),
                 AppLocalizations::t(QStringLiteral("app_title"), language));
    QCOMPARE(h.child<NoteBox>("noBackendNote")->isVisible(), backendUrl.isEmpty());
    QVERIFY(QTest::qWaitForWindowExposed(&h.root));
    auto* scroll = h.child<QScrollArea>("authScroll");
    QVERIFY(scroll);
    // Waits until the scroll area fills the whole window height, because the scroll range read
    // next means nothing before the layout has settled.
    QTRY_COMPARE(scroll->height(), 720);
    // The maximum is how far the content reaches beyond the visible part: content 760 high in a
    // viewport of 720 would give 40. Zero means that nothing is left to scroll to.
    QCOMPARE(scroll->verticalScrollBar()->maximum(), 0);
    auto* demo = h.child<QPushButton>("demoButton");
    QVERIFY(demo->isVisible());
    // Translates the button's rectangle into viewport coordinates; mapTo needs the viewport to be
    // an ancestor of the button. The whole rectangle has to fit: a button at y 690 with height 44
    // would end at 733, past the last row 719, and fail.
    const QRect demoInView(demo->mapTo(scroll->viewport(), QPoint(0, 0)), demo->size());
    QVERIFY2(scroll->viewport()->rect().contains(demoInView),
             qPrintable(QStringLiteral("demo button at %1,%2 %3x%4")
                            .arg(demoInView.x())
                            .arg(demoInView.y())
                            .arg(demoInView.width())
                            .arg(demoInView.height())));
}

// Types in one mode and reads in the other. Username and password are shared by both forms, so
// they must show the typed text at once, while the airport code has to survive being hidden and
// shown again. A switch that put the starting values back would fail here.
void TestAuthView::switchingModesKeepsTheFields() {
    ScreenHarness h(kUnreachableBackend);
    QVERIFY(h.exposed);
    QTest::mouseClick(h.child<QAbstractButton>("registerTab"), Qt::LeftButton);
    h.type("usernameField", QStringLiteral("new_director"));
    h.type("passwordField", QStringLiteral("Typed-In-Register"));
    h.type("iataField", QStringLiteral("LHR"));
    QTest::mouseClick(h.child<QAbstractButton>("signInTab"), Qt::LeftButton);
    QVERIFY(!h.screen->isRegisterMode());
    QCOMPARE(h.child<QLineEdit>("usernameField")->text(), QStringLiteral("new_director"));
    QCOMPARE(h.child<QLineEdit>("passwordField")->text(), QStringLiteral("Typed-In-Register"));
    QTest::mouseClick(h.child<QAbstractButton>("registerTab"), Qt::LeftButton);
    QCOMPARE(h.child<QLineEdit>("iataField")->text(), QStringLiteral("LHR"));
}

// The registration block is made when first shown; Tab still walks the form top to bottom.
void TestAuthView::registrationFieldsComeInPageOrderForTheKeyboard() {
    ScreenHarness h(kUnreachableBackend);
    QVERIFY(h.exposed);
    auto* registerTab = h.child<QAbstractButton>("registerTab");
    QTest::mouseClick(registerTab, Qt::LeftButton);
    // The shared username and password fields sit among fields that are made later. Qt adds a new
    // widget at the end of the focus chain, so without an explicit order the later ones would come
    // after the demonstration button. This list is the order on the page.
    const QList<const char*> expected{"iataField",     "icaoField",     "airportNameField", "cityField",
                                      "countryField",  "fullNameField", "usernameField",    "emailField",
                                      "passwordField", "autoLoginBox",  "submitButton",     "demoButton"};
    QWidget* current = registerTab;
    for (const char* name : expected) {
        // Follows the focus chain past labels, containers and hidden widgets to the next one that
        // can take focus. The step comes before the test so that the widget just matched is left
        // behind. The cancel button is hidden while no request runs and is therefore passed over.
        do {
            current = current->nextInFocusChain();
        } while (current->focusPolicy() == Qt::NoFocus || !current->isVisible());
        QCOMPARE(current->objectName(), QString::fromLatin1(name));
    }
}

void TestAuthView::autoLoginToggledByBoxAndText() {
    ScreenHarness h(kUnreachableBackend);
    QVERIFY(h.exposed);
    auto* box = h.child<QCheckBox>("autoLoginBox");
    QCOMPARE(box->text(), QStringLiteral("Enable Auto-Login on this device"));
    QVERIFY(h.screen->autoLogin());
    QVERIFY(box->isChecked());
    // The box starts checked, so this click turns it off and the next one turns it on again. Each
    // spot is proved by a change of its own.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2)); // the box
    QVERIFY(!h.screen->autoLogin());
    // The point is measured from the size hint, not from the actual width, because a layout may
    // stretch the widget beyond its text. With a hint of 240 the click lands at x 230, near the
    // end of the words.
    QTest::mouseClick(box, Qt::LeftButton, {},
                      QPoint(box->sizeHint().width() - 10, box->height() / 2)); // the text
    QVERIFY(h.screen->autoLogin());
}

// ---- Sign-in ------------------------------------------------------------------------------------

void TestAuthView::signInAgainstTheBackendShowsTheShell_data() {
    QTest::addColumn<bool>("autoLogin");
    QTest::newRow("remembered") << true;
    QTest::newRow("not remembered") << false;
}

void TestAuthView::signInAgainstTheBackendShowsTheShell() {
    QFETCH(bool, autoLogin);
    RootHarness h(_backendUrl);
    QVERIFY(h.signInShown());
    // Both spies are attached before the click, so no message or reply can slip past uncounted.
    QSignalSpy shown(h.root.snackBars(), &SnackBarHost::messageShown);
    QSignalSpy replies(h.root.engine().network(), &QNetworkAccessManager::finished);
    auto* username = h.child<QLineEdit>("usernameField");
    username->setText(QStringLiteral("admin"));
    h.child<QLineEdit>("passwordField")->setText(kSeedPassword);
    // The box starts checked, so only the "not remembered" row has to touch it.
    if (!autoLogin)
        h.child<QCheckBox>("autoLoginBox")->click();
    QTest::mouseClick(h.child<QPushButton>("submitButton"), Qt::LeftButton);

    // From here on the fields fetched above must not be used: they belonged to the screen that the
    // shell has replaced.
    QTRY_COMPARE_WITH_TIMEOUT(h.root.homeKind(), CorvaneQelApp::HomeKind::Shell, 20000);
    QVERIFY(h.root.engine().currentUser);
    QCOMPARE(h.root.engine().currentUser->username, QStringLiteral("admin"));
    QVERIFY(qobject_cast<MainShell*>(h.root.homeView()));
    // The sign-in and the six data requests after it finish; the screen that started them is
    // gone by then and says nothing.
    QTRY_COMPARE_WITH_TIMEOUT(replies.count(), 7, 20000);
    QVERIFY(!h.screen());
    QCOMPARE(shown.count(), 0);
    // The saved user is present exactly when auto-login was on: the "remembered" row expects true,
    // the other false. The store is the object the application writes to.
    QCOMPARE(h.preferences->values.contains(QString::fromLatin1(kPrefSavedUser)), autoLogin);
}

void TestAuthView::signInSuccessMessageWhileTheScreenStays() {
    ScreenHarness h(_backendUrl);
    QVERIFY(h.exposed);
    h.type("usernameField", QStringLiteral("admin"));
    h.type("passwordField", kSeedPassword);
    QVERIFY(h.submitAndWait());
    // Has to hold before the next line dereferences the user; a refused sign-in would otherwise
    // crash the test instead of failing it.
    QVERIFY(h.engine().currentUser);
    const UserProfile& user = *h.engine().currentUser;
    QCOMPARE(user.role, QStringLiteral("SUPERADMIN"));
    QCOMPARE(h.engine().airport.iataCode, QStringLiteral("DXB"));
    const SnackBarMessage& message = h.snackBars->currentMessage();
    // The expected text is put together from the engine's own user and airport, so it does not
    // depend on the seeded names. Only the role is written out, as it was checked just above.
    QCOMPARE(message.text, QStringLiteral("Logged in as ") + user.fullName +
                               QStringLiteral(" (SUPERADMIN) • ") + h.engine().airport.name);
    // An empty name would make the expected and the shown text agree all the same, so it is ruled
    // out separately.
    QVERIFY(!user.fullName.isEmpty());
    QCOMPARE(message.textColor, kGreen);
    QCOMPARE(message.background, QColor(Qt::white));
    QVERIFY(message.bold);
    QCOMPARE(message.duration, std::chrono::milliseconds(4000));
}

void TestAuthView::signInRefusedByTheBackend() {
    RootHarness h(_backendUrl);
    QVERIFY(h.signInShown());
    // Kept to be compared after the refusal. The same pointer shows that the screen was left in
    // place and not rebuilt, which would have lost the typed text.
    AuthScreen* screen = h.screen();
    auto* username = h.child<QLineEdit>("usernameField");
    auto* password = h.child<QLineEdit>("passwordField");
    username->setText(QStringLiteral("admin"));
    password->setText(QStringLiteral("not-the-password"));
    QSignalSpy shown(h.root.snackBars(), &SnackBarHost::messageShown);
    QTest::mouseClick(h.child<QPushButton>("submitButton"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(shown.count(), 1, 20000);

    const SnackBarMessage& message = h.root.snackBars()->currentMessage();
    QCOMPARE(message.text, QStringLiteral("Invalid username or password."));
    QCOMPARE(message.textColor, QColor(Qt::white));
    QCOMPARE(message.background, kFailureRed);
    QVERIFY(message.bold);
    // The screen stays with everything typed, ready for another try.
    QCOMPARE(h.root.homeKind(), CorvaneQelApp::HomeKind::SignIn);
    QCOMPARE(h.screen(), screen);
    QVERIFY(!screen->isLoading());
    QCOMPARE(username->text(), QStringLiteral("admin"));
    QCOMPARE(password->text(), QStringLiteral("not-the-password"));
    QVERIFY(h.child<QPushButton>("submitButton")->isEnabled());
    QCOMPARE(h.child<QPushButton>("submitButton")->text(), QStringLiteral("Sign In to Airport Operations"));
}

// A remembered sign-in whose session the credential store cannot keep says so, in the display
// language, and leaves the user on the sign-in screen with nothing saved.
void TestAuthView::sessionThatCannotBeSavedIsSaidInTheLanguage_data() {
    QTest::addColumn<QString>("language");
    for (const QString& language : AppLocalizations::languageCodes())
        QTest::newRow(qPrintable(language)) << language;
}

void TestAuthView::sessionThatCannotBeSavedIsSaidInTheLanguage() {
    QFETCH(QString, language);
    RootHarness h(_backendUrl);
    QVERIFY(h.signInShown());
    // Set after the screen has come up, so the application starts on a working store, and before
    // the click, so saving the session meets the failure. The harness and the engine share this
    // one object.
    h.secrets->failing = true;
    h.root.engine().switchLanguage(language);
    // Precondition for the rest: the sign-in has to be a remembered one for the session to need
    // saving.
    QVERIFY(h.child<QCheckBox>("autoLoginBox")->isChecked());
    h.child<QLineEdit>("usernameField")->setText(QStringLiteral("admin"));
    h.child<QLineEdit>("passwordField")->setText(kSeedPassword);
    QSignalSpy shown(h.root.snackBars(), &SnackBarHost::messageShown);
    QTest::mouseClick(h.child<QPushButton>("submitButton"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(shown.count(), 1, 20000);

    const SnackBarMessage& message = h.root.snackBars()->currentMessage();
    QCOMPARE(message.text, AppLocalizations::t(QStringLiteral("session_not_saved"), language));
    // The connection failure text names the "Gateway". Its absence shows that a storage problem is
    // not passed off as a network problem.
    QVERIFY(!message.text.contains(QStringLiteral("Gateway")));
    QCOMPARE(message.background, kFailureRed);
    QCOMPARE(h.root.homeKind(), CorvaneQelApp::HomeKind::SignIn);
    // The whole store has to be empty, not just the saved user, so a language choice written there
    // by the switch above would fail this as well.
    QVERIFY(h.preferences->values.isEmpty());
    QVERIFY(h.secrets->values.isEmpty());
}

void TestAuthView::successWithoutUserIsReportedAsFailure() {
    FixtureHttpServer server;
    QVERIFY(server.listen());
    // The answer claims success and carries a token but no user. It matches by path alone, so what
    // the form sends does not matter.
    server.setResponse(kApiPath + "/auth/login.php",
                       CannedResponse::json(successEnvelope(R"({"token":"tok-without-user"})")));
    RootHarness h(server.origin() + QString::fromLatin1(kApiPath));
    QVERIFY(h.signInShown());
    AuthScreen* screen = h.screen();
    QSignalSpy shown(h.root.snackBars(), &SnackBarHost::messageShown);
    // The fields are submitted as they start. In a build without prefilled values that is an empty
    // form, so the test also relies on the screen sending one.
    QTest::mouseClick(h.child<QPushButton>("submitButton"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(shown.count(), 1, 20000);

    QCOMPARE(h.root.snackBars()->currentMessage().text, AuthScreen::kMissingUserMessage);
    QCOMPARE(h.root.snackBars()->currentMessage().background, kFailureRed);
    QCOMPARE(h.root.snackBars()->currentMessage().textColor, QColor(Qt::white));
    QVERIFY(!h.root.engine().currentUser);
    QCOMPARE(h.root.homeKind(), CorvaneQelApp::HomeKind::SignIn);
    QCOMPARE(h.screen(), screen);
    QVERIFY(!screen->isLoading());
}

void TestAuthView::valuesAreSentTrimmed_data() {
    QTest::addColumn<bool>("registering");
    QTest::newRow("sign-in") << false;
    QTest::newRow("registration") << true;
}

void TestAuthView::valuesAreSentTrimmed() {
    QFETCH(bool, registering);
    FixtureHttpServer server;
    QVERIFY(server.listen());
    // Both scripted answers refuse, so nobody is signed in and the fields can still be read at the
    // end. The sign-in answer brings its own message, which the screen is expected to show word
    // for word.
    server.setResponse(kApiPath + "/auth/login.php",
                       CannedResponse::json(R"({"success":false,"message":"Refused for the test."})"));
    server.setResponse(kApiPath + "/auth/register.php", CannedResponse::json(R"({"success":false})"));
    ScreenHarness h(server.origin() + QString::fromLatin1(kApiPath));
    QVERIFY(h.exposed);
    if (registering) {
        QTest::mouseClick(h.child<QAbstractButton>("registerTab"), Qt::LeftButton);
        h.type("iataField", QStringLiteral(" lhr "));
        h.type("icaoField", QStringLiteral("egll\t"));
        h.type("airportNameField", QStringLiteral("  Heathrow Airport "));
        h.type("cityField", QStringLiteral("London "));
        h.type("countryField", QStringLiteral(" United Kingdom"));
        h.type("emailField", QStringLiteral(" ops@example.org "));
        h.type("fullNameField", QStringLiteral("Ops Lead"));
    }
    h.type("usernameField", QStringLiteral("  ops_lead "));
    h.type("passwordField", QStringLiteral("Secret-Pass-9 "));
    QVERIFY(h.submitAndWait());

    // Checked before first() is called, which needs a non-empty list. It also shows that one click
    // sends one request.
    QCOMPARE(server.requests.size(), 1);
    const QJsonObject body = bodyOf(server.requests.first());
    // Typed as "  ops_lead " with two spaces before and one after, sent as "ops_lead". The
    // password loses its trailing space in the same way.
    QCOMPARE(body.value("username").toString(), QStringLiteral("ops_lead"));
    QCOMPARE(body.value("password").toString(), QStringLiteral("Secret-Pass-9"));
    if (registering) {
        QCOMPARE(server.requests.first().path, kApiPath + "/auth/register.php");
        // Codes go as typed apart from the trimming: the engine upper-cases where it must.
        QCOMPARE(body.value("iata_code").toString(), QStringLiteral("lhr"));
        QCOMPARE(body.value("icao_code").toString(), QStringLiteral("egll"));
        QCOMPARE(body.value("name").toString(), QStringLiteral("Heathrow Airport"));
        QCOMPARE(body.value("city").toString(), QStringLiteral("London"));
        QCOMPARE(body.value("country").toString(), QStringLiteral("United Kingdom"));
        QCOMPARE(body.value("email").toString(), QStringLiteral("ops@example.org"));
        // The full name was typed above but must not be in the request.
        QVERIFY(!body.contains("full_name"));
        QCOMPARE(h.snackBars->currentMessage().text,
                 QStringLiteral("Registration failed. Please verify airport data."));
        QCOMPARE(h.snackBars->currentMessage().duration, std::chrono::milliseconds(4000));
        // Unlike the refused sign-in, whose message is bold, a failed registration is shown in
        // normal weight.
        QVERIFY(!h.snackBars->currentMessage().bold);
    } else {
        QCOMPARE(server.requests.first().path, kApiPath + "/auth/login.php");
        QCOMPARE(h.snackBars->currentMessage().text, QStringLiteral("Refused for the test."));
    }
    // The fields keep what was typed.
    QCOMPARE(h.child<QLineEdit>("passwordField")->text(), QStringLiteral("Secret-Pass-9 "));
}

void TestAuthView::busyWhileTheRequestRuns() {
    FixtureHttpServer server;
    QVERIFY(server.listen());
    CannedResponse slow = CannedResponse::json(R"({"success":false,"message":"Slow refusal."})");
    slow.delayMs = 400; // the answer comes after the test has looked at the busy screen
    server.setResponse(kApiPath + "/auth/login.php", slow);
    ScreenHarness h(server.origin() + QString::fromLatin1(kApiPath));
    QVERIFY(h.exposed);
    QSignalSpy received(&server, &FixtureHttpServer::requestReceived);

    QTest::mouseClick(h.submit(), Qt::LeftButton);
    QVERIFY(h.screen->isLoading());
    QVERIFY(!h.submit()->isEnabled());
    // The spinner takes the place of the button's words while the request runs. The same check
    // after the mode switch below shows that changing the form does not bring the words back
    // early.
    QVERIFY(h.submit()->text().isEmpty());
    QVERIFY(h.child<CircularSpinner>("submitSpinner")->isVisible());
    // Modes and the demo stay available.
    QVERIFY(h.child<QAbstractButton>("registerTab")->isEnabled());
    QVERIFY(h.child<QPushButton>("demoButton")->isEnabled());
    QTest::mouseClick(h.child<QAbstractButton>("registerTab"), Qt::LeftButton);
    QVERIFY(h.screen->isRegisterMode());
    QVERIFY(h.submit()->text().isEmpty());
    // Return in a field cannot send a second request.
    QTest::keyClick(h.child<QLineEdit>("passwordField"), Qt::Key_Return);
    // Passes as soon as the first request is counted, so alone it would miss a second one arriving
    // later. The check on server.requests after the answer covers that.
    QTRY_COMPARE(received.count(), 1);

    QTRY_VERIFY_WITH_TIMEOUT(!h.screen->isLoading(), 20000);
    QCOMPARE(server.requests.size(), 1);
    QVERIFY(h.submit()->isEnabled());
    QVERIFY(!h.child<CircularSpinner>("submitSpinner")->isVisible());
    QCOMPARE(h.submit()->text(), QStringLiteral("Register Airport Hub")); // the mode picked meanwhile
    QCOMPARE(h.snackBars->currentMessage().text, QStringLiteral("Slow refusal."));
}

// The gateway sentence stays; the cause follows on a line of its own, in the display language.
void TestAuthView::failureSaysItsCauseInTheLanguage_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("reachable");
    QTest::addColumn<QString>("expectedCause");
    // Three languages with two causes each give six rows. The status 502 inserted into the first
    // cause has to be the one the scripted server sends in the test.
    for (const char* language : {"en", "ar", "de"}) {
        const QString code = QString::fromLatin1(language);
        QTest::addRow("%s, an error page from a proxy", language)
            << code << true
            << AppLocalizations::t(QStringLiteral("cause_error_page"), code).arg(502);
        QTest::addRow("%s, nobody listening", language)
            << code << false << AppLocalizations::t(QStringLiteral("cause_unreachable"), code);
    }
}

void TestAuthView::failureSaysItsCauseInTheLanguage() {
    QFETCH(QString, language);
    QFETCH(bool, reachable);
    QFETCH(QString, expectedCause);
    FixtureHttpServer server;
    QVERIFY(server.listen());
    server.setResponse(kApiPath + "/auth/login.php",
                       CannedResponse::json("<html><h1>502 Bad Gateway</h1></html>", 502, "text/html"));
    // The server listens in every row, but only the reachable rows are pointed at it; the others
    // use an address where nobody answers.
    ScreenHarness h(reachable ? server.origin() + QString::fromLatin1(kApiPath) : kUnreachableBackend);
    QVERIFY(h.exposed);
    // Comes before the submission so that the cause is worded in the row's language.
    h.engine().switchLanguage(language);

    QVERIFY(h.submitAndWait());

    // Comparing the whole list also fixes the number of lines at two. The first is the same
    // English sentence in every row; only the second follows the language.
    const QStringList lines = h.snackBars->currentMessage().text.split(QLatin1Char('\n'));
    QCOMPARE(lines, (QStringList{QStringLiteral("Unable to connect to Corvane Cloud Gateway. Please check "
                                                "internet connection."),
                                 expectedCause}));
    // Both lines are in view: the bar is as wide as the longer one needs, within the window.
    QLabel* label = h.snackBars->textLabel();
    // A line wider than the label's inner width would be wrapped or cut off, so each one is
    // measured in the label's own font.
    for (const QString& line : lines)
        QVERIFY(label->fontMetrics().horizontalAdvance(line) <= label->contentsRect().width());
}

// A sign-in that hangs is given up from the keyboard: Escape ends it at once, nobody is signed
// in, and the form is ready for another try.
void TestAuthView::aSignInThatHangsCanBeCancelled() {
    FixtureHttpServer server;
    QVERIFY(server.listen());
    CannedResponse hanging = CannedResponse::json(R"({"success":false})");
    hanging.neverAnswer = true;
    server.setResponse(kApiPath + "/auth/login.php", hanging);
    ScreenHarness h(server.origin() + QString::fromLatin1(kApiPath));
    QVERIFY(h.exposed);
    QSignalSpy received(&server, &FixtureHttpServer::requestReceived);
    // The button is there from the start but hidden, so one pointer serves before, during and
    // after the request.
    auto* cancel = h.child<QPushButton>("cancelSignInButton");
    QVERIFY(!cancel->isVisible());

    QTest::keyClick(h.child<QLineEdit>("passwordField"), Qt::Key_Return);
    QVERIFY(received.wait(5000));
    QVERIFY(h.screen->isLoading());
    QVERIFY(cancel->isVisible());
    QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
    // Focus has to be on the cancel button by now, because the Escape key below is sent to
    // whichever widget holds the focus, as a real key press would be. It also guarantees that
    // there is such a widget.
    QVERIFY(cancel->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);

    QTRY_VERIFY_WITH_TIMEOUT(!h.screen->isLoading(), 5000);
    QVERIFY(!cancel->isVisible());
    QVERIFY(h.submit()->isEnabled());
    // The scripted answer is held back for good, so leaving the busy state can only come from the
    // key press, and no user may result from it.
    QVERIFY(!h.engine().currentUser);
    QCOMPARE(h.snackBars->currentMessage().text, QStringLiteral("Sign-in cancelled."));
}

// ---- Registration -------------------------------------------------------------------------------

void TestAuthView::registrationAgainstTheBackend() {
    // A fresh server without the demonstration airport, so the prefilled username is free.
    BackendProcess fresh(defaultBackendExecutable());
    // The server is not seeded and belongs to this test alone. It is declared before the harness,
    // so the harness and its requests are gone before the server object is destroyed.
    BackendStartOptions start;
    start.https = false;
    QVERIFY2(fresh.start(start), qPrintable(fresh.output()));
    RootHarness h(fresh.httpBaseUrl().toString());
    QVERIFY(h.signInShown());
    QTest::mouseClick(h.child<QAbstractButton>("registerTab"), Qt::LeftButton);
    // The code is typed in lower case and the welcome text further down shows "(LHR)". Fields not
    // set here go out with their starting values.
    h.child<QLineEdit>("iataField")->setText(QStringLiteral("lhr"));
    h.child<QLineEdit>("icaoField")->setText(QStringLiteral("egll"));
    h.child<QLineEdit>("airportNameField")->setText(QStringLiteral("Heathrow Airport"));
    h.child<QLineEdit>("usernameField")->setText(QStringLiteral("heathrow_admin"));
    h.child<QLineEdit>("passwordField")->setText(QStringLiteral("Heathrow-Pass-77"));
    QSignalSpy shown(h.root.snackBars(), &SnackBarHost::messageShown);
    QTest::mouseClick(h.child<QPushButton>("submitButton"), Qt::LeftButton);

    QTRY_COMPARE_WITH_TIMEOUT(h.root.homeKind(), CorvaneQelApp::HomeKind::Shell, 20000);
    // One message in all: the welcome. A second would mean that the change to the shell reported
    // something as well.
    QCOMPARE(shown.count(), 1);
    const SnackBarMessage& message = h.root.snackBars()->currentMessage();
    QCOMPARE(message.text, QStringLiteral("Airport Registered! Welcome to Heathrow Airport (LHR)"));
    QCOMPARE(message.textColor, kBlue);
    QCOMPARE(message.background, QColor(Qt::white));
    QVERIFY(message.bold);
    // The message stays over the shell that replaced the sign-in screen.
    QVERIFY(h.root.snackBars()->isShowingMessage());
    QCOMPARE(h.root.engine().currentUser->username, QStringLiteral("heathrow_admin"));
}

void TestAuthView::registrationRefusedByTheBackend() {
    RootHarness h(_backendUrl);
    QVERIFY(h.signInShown());
    QTest::mouseClick(h.child<QAbstractButton>("registerTab"), Qt::LeftButton);
    // Only two fields are changed; the taken username is what the server is meant to refuse. The
    // code "ORD" is read back at the end to show that the form was kept.
    h.child<QLineEdit>("iataField")->setText(QStringLiteral("ORD"));
    h.child<QLineEdit>("usernameField")->setText(QStringLiteral("admin")); // taken on the seeded server
    QSignalSpy shown(h.root.snackBars(), &SnackBarHost::messageShown);
    QTest::mouseClick(h.child<QPushButton>("submitButton"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(shown.count(), 1, 20000);
    QCOMPARE(h.root.snackBars()->currentMessage().text,
             QStringLiteral("Registration failed. Please verify airport data."));
    QCOMPARE(h.root.homeKind(), CorvaneQelApp::HomeKind::SignIn);
    QVERIFY(h.screen()->isRegisterMode());
    QCOMPARE(h.child<QLineEdit>("iataField")->text(), QStringLiteral("ORD"));
}

// ---- Demonstration ------------------------------------------------------------------------------

void TestAuthView::demoButtonEntersTheDemo() {
    RootHarness h(kUnreachableBackend);
    QVERIFY(h.signInShown());
    QTest::mouseClick(h.child<QPushButton>("demoButton"), Qt::LeftButton);
    // Checked straight after the click without waiting, so the demonstration has to be on before
    // the click handler returns. The change to the shell may come later and is waited for.
    QVERIFY(h.root.engine().isDemoMode);
    const SnackBarMessage& message = h.root.snackBars()->currentMessage();
    QCOMPARE(message.text, QStringLiteral("Entered Interactive Demo Mode (Dubai DXB Operations Telemetry)"));
    QCOMPARE(message.duration, std::chrono::milliseconds(2000));
    QTRY_COMPARE(h.root.homeKind(), CorvaneQelApp::HomeKind::Shell);
    // The message lasts 2000 ms, so it should still be up when the shell appears. It belongs to
    // the application root, not to the view that was replaced.
    QVERIFY(h.root.snackBars()->isShowingMessage());
}

void TestAuthView::demoDuringASignInSilencesTheAnswer() {
    FixtureHttpServer server;
    QVERIFY(server.listen());
    CannedResponse slow = CannedResponse::json(R"({"success":false,"message":"Late refusal."})");
    // Leaves time for the click on the demonstration button to be handled before the refusal comes
    // back.
    slow.delayMs = 300;
    server.setResponse(kApiPath + "/auth/login.php", slow);
    RootHarness h(server.origin() + QString::fromLatin1(kApiPath));
    QVERIFY(h.signInShown());
    QSignalSpy replies(h.root.engine().network(), &QNetworkAccessManager::finished);
    QTest::mouseClick(h.child<QPushButton>("submitButton"), Qt::LeftButton);
    QTest::mouseClick(h.child<QPushButton>("demoButton"), Qt::LeftButton);
    // Attached after the demonstration was entered, so its own message is not counted. Whatever
    // this spy records would come from the sign-in left behind, and the count has to stay at zero.
    QSignalSpy shown(h.root.snackBars(), &SnackBarHost::messageShown);
    QTRY_COMPARE(h.root.homeKind(), CorvaneQelApp::HomeKind::Shell);
    QTRY_VERIFY(!h.screen()); // the sign-in screen is gone

    // The late refusal arrives and its handling has run: it did not replace the demo message.
    QTRY_COMPARE_WITH_TIMEOUT(replies.count(), 1, 20000);
    QCOMPARE(h.root.engine().isDemoMode, true);
    QCOMPARE(shown.count(), 0);
    QCOMPARE(h.root.snackBars()->currentMessage().text,
             QStringLiteral("Entered Interactive Demo Mode (Dubai DXB Operations Telemetry)"));
}

// ---- No backend configured ----------------------------------------------------------------------

void TestAuthView::withoutABackendSignInSaysSoAndTheDemoStays() {
    // Braces are needed: with parentheses the line would declare a function named h instead of
    // building a harness. The empty address stands for no backend.
    ScreenHarness h{QString()};
    QVERIFY(h.exposed);
    auto* note = h.child<QWidget>("noBackendNote");
    QVERIFY(note->isVisible());
    QVERIFY(h.child<QLabel>("authExplanation")->isHidden()); // the note takes its place
    // The static_cast checks nothing at run time, so the widget named "noBackendNote" has to be a
    // NoteBox.
    const QStringList lines = static_cast<NoteBox*>(note)->lines();
    QCOMPARE(static_cast<NoteBox*>(note)->headingLabel()->text(), AuthScreen::kNoBackendHeading);
    const QString configFile = QString::fromUtf8(build::kClientConfigFile);
    // A build may have no configuration file name. The hint is looked for only when there is one,
    // and the lines are joined first because the phrase may be split across two of them.
    if (!configFile.isEmpty())
        QVERIFY2(lines.join(u' ').contains(QStringLiteral("backend_url in ") + configFile),
                 qPrintable(lines.join(u' ')));

    // Registration still gives a local airport without a backend: no warning there.
    h.screen->setRegisterMode(true);
    QVERIFY(note->isHidden());
    QVERIFY(h.child<QLabel>("authExplanation")->isVisible());
    h.screen->setRegisterMode(false);
    QVERIFY(note->isVisible());

    // Signing in says plainly why it cannot work, and asks the engine for nothing.
    LogCapture log;
    h.type("usernameField", QStringLiteral("admin"));
    h.type("passwordField", QStringLiteral("secret"));
    QSignalSpy shown(h.snackBars, &SnackBarHost::messageShown);
    QTest::mouseClick(h.submit(), Qt::LeftButton);
    // Read right after the click, with no wait: the refusal is given inside the click handler,
    // since no request has to come back first.
    QCOMPARE(shown.count(), 1);
    const SnackBarMessage& message = h.snackBars->currentMessage();
    QVERIFY2(message.text.startsWith(AuthScreen::kNoBackendHeading), qPrintable(message.text));
    QVERIFY(message.text.contains(QStringLiteral("offline demo")));
    QCOMPARE(message.background, kFailureRed);
    QVERIFY(!h.screen->isLoading());
    QVERIFY(h.submit()->isEnabled());
    QVERIFY(!h.engine().currentUser);
    // The capture began before the fields were filled in, so anything logged since then would be
    // listed here and would fail the test.
    QVERIFY2(log.lines.isEmpty(), qPrintable(log.lines.join(u'\n')));

    // A URL set later (the settings screen, in the demonstration) takes the note away.
    h.engine().setBackendUrl(QStringLiteral("https://ops.example/backend/api"));
    // The screen reads the backend address again on refresh; the test calls it itself because no
    // application root is there to do so.
    h.screen->refresh();
    QVERIFY(note->isHidden());

    // The demonstration works as ever.
    QTest::mouseClick(h.child<QPushButton>("demoButton"), Qt::LeftButton);
    QVERIFY(h.engine().isDemoMode);
}

// Supplies main() with a QApplication, which the widgets need, and runs the slots. The moc include
// after it is required because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_MAIN(TestAuthView)
#include "tst_auth_view.moc"
