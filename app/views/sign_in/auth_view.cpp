#include "views/sign_in/auth_view.h"

#include "build_config.h"
#include "localization/app_localizations.h"
#include "localization/failure_texts.h"
#include "services/qel_engine.h"
#include "theme/app_theme.h"
#include "widgets/badge.h"
#include "widgets/brand_logo.h"
#include "widgets/buttons.h"
#include "widgets/card.h"
#include "widgets/circular_spinner.h"
#include "widgets/material_icon.h"
#include "widgets/note_box.h"
#include "widgets/pressable_accessible.h"
#include "widgets/rounded_panel.h"
#include "widgets/snack_bar_host.h"
#include "widgets/text.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

#include <chrono>

namespace qel {

namespace {

constexpr int kFormWidth = 460;

// Snack bar colours of the sign-in answers.
constexpr QRgb kFailureBackground = 0xFFB71C1C; // red 900

// Where an administrator names the backend of this computer's installation.
QString backendSettingPlace() {
    const QString file = QString::fromUtf8(build::kClientConfigFile);
    return file.isEmpty() ? QStringLiteral("for this computer") : QStringLiteral("as backend_url in ") + file;
}

QAccessibleInterface* modeTabAccessible(const QString&, QObject* object);

// One of the two mode tabs: raised (white, blue text) when it is the current mode, flat
// (grey text) otherwise.
class ModeTab : public QAbstractButton {
public:
    ModeTab(const QString& text, QWidget* parent) : QAbstractButton(parent) {
        static const bool accessible = [] {
            QAccessible::installFactory(modeTabAccessible);
            return true;
        }();
        (void)accessible;
        setText(text);
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFont(pixelFont(font(), 14, true));
    }

    QSize sizeHint() const override { return {fontMetrics().horizontalAdvance(text()) + 24, 40}; }
    QSize minimumSizeHint() const override { return {48, 40}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (isChecked()) {
            const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(15, 23, 42, 20)); // a soft drop shadow under the raised tab
            painter.drawRoundedRect(box.translated(0, 1), 9, 9);
            painter.setPen(QPen(rgba(AppTheme::kCardBorder), 1));
            painter.setBrush(Qt::white);
            painter.drawRoundedRect(box, 9, 9);
        }
        painter.setPen(isChecked() ? rgba(AppTheme::kPrimary) : rgba(AppTheme::kSlate));
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignCenter,
                         fontMetrics().elidedText(text(), Qt::ElideRight, width() - 12));
    }
};

// A screen reader meets the two modes as the tabs they are (a checkable button would be read as
// a check box): named by their text, selected when current, pressed to switch.
QAccessibleInterface* modeTabAccessible(const QString&, QObject* object) {
    auto* tab = dynamic_cast<ModeTab*>(object);
    if (!tab)
        return nullptr;
    return new PressableAccessible(tab, QAccessible::PageTab, [tab] { return tab->text(); });
}

// A labelled text field: the label over a filled field, with an optional leading icon.
struct Field {
    QWidget* box;
    QLabel* label;
    QLineEdit* edit;
};

Field makeField(const QString& label, const QString& objectName, const char* prefill, QWidget* parent,
                const QString& icon = {}) {
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* caption = makeLabel(label, TextRole::FieldLabel, box);
    column->addWidget(caption);
    auto* edit = new QLineEdit(QString::fromUtf8(prefill), box);
    edit->setObjectName(objectName);
    edit->setCursorPosition(0); // long prefills show their beginning
    edit->setMinimumHeight(40);
    edit->setAccessibleName(label);
    if (!icon.isEmpty())
        edit->addAction(materialIcon(icon, rgba(AppTheme::kSlate)), QLineEdit::LeadingPosition);
    column->addWidget(edit);
    caption->setBuddy(edit);
    return {box, caption, edit};
}

QHBoxLayout* makePair(QWidget* first, QWidget* second) {
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(first, 1);
    row->addWidget(second, 1);
    return row;
}

} // namespace

const QString AuthScreen::kMissingUserMessage =
    QStringLiteral("Sign-in answer did not include a user account. Please contact your administrator.");
const QString AuthScreen::kNoBackendHeading = QStringLiteral("No backend server is configured");

AuthScreen::AuthScreen(QelEngine& engine, QWidget* parent) : EngineView(engine, parent) {
    setObjectName(QStringLiteral("authScreen"));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("authScroll"));
    scroll->setProperty("page", true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    outer->addWidget(scroll);

    // The form column, at most kFormWidth wide, centred both ways on the page. Stretches
    // rather than alignment flags centre it, so that wrapped texts get their full height.
    auto* page = new QWidget(scroll);
    auto* pageColumn = new QVBoxLayout(page);
    // The vertical rhythm is tight enough for the sign-in form to fit a 1280 x 720 window
    // without scrolling; the longer registration form scrolls.
    pageColumn->setContentsMargins(24, 12, 24, 12);
    pageColumn->setSpacing(0);
    pageColumn->addStretch(1);
    auto* centred = new QHBoxLayout;
    centred->addStretch(1);
    auto* form = new QWidget(page);
    form->setMaximumWidth(kFormWidth);
    centred->addWidget(form, 100);
    centred->addStretch(1);
    pageColumn->addLayout(centred);
    pageColumn->addStretch(1);
    scroll->setWidget(page);

    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // 1. Brand header.
    column->addWidget(new BrandLogo(48, form), 0, Qt::AlignHCenter);
    column->addSpacing(8);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    titleRow->addStretch();
    _title = makePlainLabel({}, 28, true, AppTheme::kText, form);
    _title->setObjectName(QStringLiteral("authTitle"));
    titleRow->addWidget(_title);
    BadgeSpec pro;
    pro.text = QStringLiteral("PRO");
    pro.color = rgba(AppTheme::kPrimary);
    pro.style = BadgeStyle::Filled;
    pro.pixelSize = 11;
    auto* proBadge = new Badge(pro, form);
    proBadge->setObjectName(QStringLiteral("authProBadge"));
    proBadge->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    titleRow->addWidget(proBadge);
    titleRow->addStretch();
    column->addLayout(titleRow);
    column->addSpacing(2);
    _subtitle = makePlainLabel({}, 14, false, AppTheme::kSlate, form);
    _subtitle->setObjectName(QStringLiteral("authSubtitle"));
    _subtitle->setAlignment(Qt::AlignCenter);
    column->addWidget(_subtitle);
    column->addSpacing(14);

    // 2. The card with the form.
    auto* card = new Card(form, 20);
    card->setObjectName(QStringLiteral("authCard"));
    QVBoxLayout* body = card->contentLayout();
    body->setSpacing(12);
    column->addWidget(card);

    // 2.1 Mode switch.
    auto* track = new RoundedPanel(rgba(AppTheme::kFieldFill), {}, 12, card);
    auto* tabs = new QHBoxLayout(track);
    tabs->setContentsMargins(4, 4, 4, 4);
    tabs->setSpacing(4);
    _signInTab = new ModeTab(QStringLiteral("Personnel Sign In"), track);
    _signInTab->setObjectName(QStringLiteral("signInTab"));
    _registerTab = new ModeTab(QStringLiteral("Register Airport Hub"), track);
    _registerTab->setObjectName(QStringLiteral("registerTab"));
    tabs->addWidget(_signInTab, 1);
    tabs->addWidget(_registerTab, 1);
    auto* tabGroup = new QButtonGroup(this);
    tabGroup->addButton(_signInTab);
    tabGroup->addButton(_registerTab);
    connect(_signInTab, &QAbstractButton::clicked, this, [this] { setRegisterMode(false); });
    connect(_registerTab, &QAbstractButton::clicked, this, [this] { setRegisterMode(true); });
    body->addWidget(track);

    // 2.2 Heading and explanation.
    auto* headingBox = new QVBoxLayout;
    headingBox->setSpacing(6);
    _heading = makePlainLabel({}, 20, true, AppTheme::kText, card);
    _heading->setObjectName(QStringLiteral("authHeading"));
    _explanation = makePlainLabel({}, 13, false, AppTheme::kSlate, card);
    _explanation->setObjectName(QStringLiteral("authExplanation"));
    _explanation->setWordWrap(true);
    headingBox->addWidget(_heading);
    headingBox->addWidget(_explanation);
    body->addLayout(headingBox);

    // Without a backend a sign-in cannot succeed; say so before anyone types a password. The
    // note stands in for the explanation (which invites a sign-in) and says it in one paragraph,
    // so the demonstration button it points to stays in view at 1280 x 720.
    _noBackendNote =
        new NoteBox(QColor::fromRgba(AppTheme::kAmber), QStringLiteral("cloud_off"), kNoBackendHeading,
                    {QStringLiteral("Your administrator sets it ") + backendSettingPlace() +
                     QStringLiteral(". Meanwhile, try the demo below.")},
                    card);
    _noBackendNote->layout()->setContentsMargins(16, 10, 16, 10);
    _noBackendNote->setObjectName(QStringLiteral("noBackendNote"));
    body->addWidget(_noBackendNote);

    // 2.3 Fields. The registration block is hidden in sign-in mode, and built the first time
    // the registration form is shown (most starts never show it); the username, e-mail and
    // password fields are shared by both modes, so what is typed in one mode stays in the other.
    _body = body;
    _registrationIndex = body->count();

    const Field username =
        makeField(QStringLiteral("Username or Email Address"), QStringLiteral("usernameField"),
                  build::kPrefillUsername, card, QStringLiteral("person"));
    const Field email =
        makeField(QStringLiteral("Email Address"), QStringLiteral("emailField"), build::kPrefillEmail, card);
    body->addLayout(makePair(username.box, email.box));
    _usernameLabel = username.label;
    _username = username.edit;
    _emailBox = email.box;
    _email = email.edit;

    // 2.4 Password, obscured.
    const Field password = makeField(QStringLiteral("Password"), QStringLiteral("passwordField"),
                                     build::kPrefillPassword, card, QStringLiteral("lock"));
    password.edit->setEchoMode(QLineEdit::Password);
    body->addWidget(password.box);
    _password = password.edit;

    // 2.5 Auto-login; the text toggles the box as well.
    _autoLoginBox = new QCheckBox(QStringLiteral("Enable Auto-Login on this device"), card);
    _autoLoginBox->setObjectName(QStringLiteral("autoLoginBox"));
    _autoLoginBox->setChecked(_autoLogin);
    _autoLoginBox->setCursor(Qt::PointingHandCursor);
    connect(_autoLoginBox, &QCheckBox::toggled, this, [this](bool checked) { _autoLogin = checked; });
    body->addWidget(_autoLoginBox);

    // 2.6 Submit, with a spinner in place of its text while a request runs.
    _submitButton = makeButton({}, ButtonVariant::Filled, ButtonTone::Primary, {}, card);
    _submitButton->setObjectName(QStringLiteral("submitButton"));
    _submitButton->setMinimumHeight(44);
    _submitButton->setDefault(true);
    auto* spinnerLayout = new QHBoxLayout(_submitButton);
    spinnerLayout->setContentsMargins(0, 0, 0, 0);
    _spinner = new CircularSpinner(20, Qt::white, _submitButton);
    _spinner->setObjectName(QStringLiteral("submitSpinner"));
    spinnerLayout->addWidget(_spinner, 0, Qt::AlignCenter);
    _spinner->hide();
    connect(_submitButton, &QPushButton::clicked, this, [this] { _submit(); });
    connect(_username, &QLineEdit::returnPressed, _submitButton, &QPushButton::click);
    connect(_password, &QLineEdit::returnPressed, _submitButton, &QPushButton::click);
    body->addWidget(_submitButton);
    // A sign-in that hangs can be given up (Escape does the same).
    _cancelButton = makeButton({}, ButtonVariant::Text, ButtonTone::Neutral, {}, card);
    _cancelButton->setObjectName(QStringLiteral("cancelSignInButton"));
    _cancelButton->hide();
    connect(_cancelButton, &QPushButton::clicked, this, [this] { this->engine().cancelSignIn(); });
    auto* cancelKey = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    cancelKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(cancelKey, &QShortcut::activated, _cancelButton, [this] {
        if (_cancelButton->isVisible())
            _cancelButton->click();
    });
    body->addWidget(_cancelButton, 0, Qt::AlignHCenter);

    // 2.7 "OR" divider.
    auto* orRow = new QHBoxLayout;
    orRow->setSpacing(12);
    orRow->addWidget(makeDivider(card), 1);
    auto* orLabel = makeLabel(QStringLiteral("OR"), TextRole::Caption, card);
    orLabel->setObjectName(QStringLiteral("orLabel"));
    orRow->addWidget(orLabel);
    orRow->addWidget(makeDivider(card), 1);
    body->addLayout(orRow);

    // 2.8 The demonstration. Like the mode tabs it stays enabled while a request runs.
    _demoButton =
        makeButton(QStringLiteral("Explore Interactive Demo (Dubai DXB Telemetry)"), ButtonVariant::Outlined,
                   ButtonTone::Primary, QStringLiteral("play_arrow"), card);
    _demoButton->setObjectName(QStringLiteral("demoButton"));
    _demoButton->setMinimumHeight(42);
    _demoButton->setAutoDefault(false);
    connect(_demoButton, &QPushButton::clicked, this, &AuthScreen::_enterDemo);
    body->addWidget(_demoButton);

    _applyMode();
    refresh();
}

AuthScreen::~AuthScreen() = default;

void AuthScreen::refresh() {
    const QString& language = engine().languageCode;
    _title->setText(AppLocalizations::t(QStringLiteral("app_title"), language));
    _subtitle->setText(AppLocalizations::t(QStringLiteral("app_subtitle"), language));
    _applyMode();
}

void AuthScreen::setRegisterMode(bool registering) {
    _isRegisterMode = registering;
    _applyMode();
}

void AuthScreen::_buildRegistrationFields() {
    QWidget* card = _body->parentWidget();
    _registrationFields = new QWidget(card);
    _registrationFields->setObjectName(QStringLiteral("registrationFields"));
    _registrationFields->hide(); // until _applyMode shows it, laid out with the rest
    auto* registration = new QVBoxLayout(_registrationFields);
    registration->setContentsMargins(0, 0, 0, 0);
    registration->setSpacing(12);
    const Field iata = makeField(QStringLiteral("IATA Code (e.g. DXB, JFK)"), QStringLiteral("iataField"),
                                 build::kPrefillIata, _registrationFields);
    const Field icao = makeField(QStringLiteral("ICAO Code (e.g. KJFK)"), QStringLiteral("icaoField"),
                                 build::kPrefillIcao, _registrationFields);
    registration->addLayout(makePair(iata.box, icao.box));
    const Field name = makeField(QStringLiteral("Official Airport Name"), QStringLiteral("airportNameField"),
                                 build::kPrefillAirportName, _registrationFields);
    registration->addWidget(name.box);
    const Field city = makeField(QStringLiteral("City"), QStringLiteral("cityField"), build::kPrefillCity,
                                 _registrationFields);
    const Field country = makeField(QStringLiteral("Country"), QStringLiteral("countryField"),
                                    build::kPrefillCountry, _registrationFields);
    registration->addLayout(makePair(city.box, country.box));
    registration->addWidget(makeDivider(_registrationFields));
    auto* credentials = makePlainLabel(QStringLiteral("Administrator Credentials:"), 13, true,
                                       AppTheme::kText, _registrationFields);
    registration->addWidget(credentials);
    // The registration request has no field for the full name, so this field is shown and
    // kept but sent nowhere.
    const Field fullName = makeField(QStringLiteral("Full Name"), QStringLiteral("fullNameField"),
                                     build::kPrefillFullName, _registrationFields);
    registration->addWidget(fullName.box);
    _body->insertWidget(_registrationIndex, _registrationFields);
    _iata = iata.edit;
    _icao = icao.edit;
    _airportName = name.edit;
    _city = city.edit;
    _country = country.edit;
    _fullName = fullName.edit;
    // Keyboard order as on the page: the mode tabs, these fields, then the shared ones (made
    // later, they would otherwise come after the demonstration button).
    QWidget* previous = _registerTab;
    for (QWidget* next :
         {static_cast<QWidget*>(_iata), static_cast<QWidget*>(_icao), static_cast<QWidget*>(_airportName),
          static_cast<QWidget*>(_city), static_cast<QWidget*>(_country), static_cast<QWidget*>(_fullName)}) {
        QWidget::setTabOrder(previous, next);
        previous = next;
    }
}

void AuthScreen::_applyMode() {
    if (_isRegisterMode && !_registrationFields)
        _buildRegistrationFields();
    _signInTab->setChecked(!_isRegisterMode);
    _registerTab->setChecked(_isRegisterMode);
    if (_isRegisterMode) {
        _heading->setText(QStringLiteral("Register New Airport Facility"));
        _explanation->setText(QStringLiteral("Register your airport facility to provision dedicated flight "
                                             "operations tables & resources."));
        _usernameLabel->setText(QStringLiteral("Username"));
    } else {
        _heading->setText(QStringLiteral("Airport Operations Gateway"));
        _explanation->setText(QStringLiteral("Sign in with your verified operational credentials to connect "
                                             "directly to your airport console."));
        _usernameLabel->setText(QStringLiteral("Username or Email Address"));
    }
    _username->setAccessibleName(_usernameLabel->text());
    if (_registrationFields)
        _registrationFields->setVisible(_isRegisterMode);
    _emailBox->setVisible(_isRegisterMode);
    // A registration without a backend still gives a local airport, so only sign-in warns.
    const bool noBackend = !_isRegisterMode && engine().backendUrl.isEmpty();
    _noBackendNote->setVisible(noBackend);
    _explanation->setVisible(!noBackend);
    _submitButton->setText(_isLoading        ? QString()
                           : _isRegisterMode ? QStringLiteral("Register Airport Hub")
                                             : QStringLiteral("Sign In to Airport Operations"));
}

void AuthScreen::_setLoading(bool loading) {
    _isLoading = loading;
    _submitButton->setEnabled(!loading);
    _spinner->setVisible(loading);
    // A registration that cannot reach the backend registers the airport here: nothing to cancel.
    _cancelButton->setText(AppLocalizations::t(QStringLiteral("cancel"), engine().languageCode));
    _cancelButton->setVisible(loading && !_isRegisterMode);
    if (loading && _cancelButton->isVisible())
        _cancelButton->setFocus(); // the focused submit button is disabled now
    _applyMode();
}

bool AuthScreen::_isStillShown() const {
    // The root hides a home view it replaces before deleting it.
    return !isHidden();
}

QCoro::Task<> AuthScreen::_submit() {
    if (_isLoading)
        co_return; // the disabled button cannot be pressed twice; Return in a field could
    const QPointer<AuthScreen> self(this);
    QelEngine& engine = this->engine();
    const bool registering = _isRegisterMode;
    if (!registering && engine.backendUrl.isEmpty()) {
        showSnackBar(SnackBarMessage{.text = kNoBackendHeading + QStringLiteral(": sign-in is not possible. "
                                                                                "Explore the offline demo."),
                                     .textColor = Qt::white,
                                     .background = rgba(kFailureBackground),
                                     .bold = true});
        co_return;
    }
    _setLoading(true);

    if (!registering) {
        const QString username = _username->text().trimmed();
        const QString password = _password->text().trimmed();
        const LoginResult result = co_await engine.loginOnBackend(username, password, _autoLogin);
        // A successful sign-in normally has the shell in place by now: nothing more to say.
        if (!self || !self->_isStillShown())
            co_return;
        self->_setLoading(false);
        if (result.success && engine.currentUser) {
            const UserProfile& user = *engine.currentUser;
            showSnackBar(SnackBarMessage{.text = QStringLiteral("Logged in as ") + user.fullName +
                                                 QStringLiteral(" (") + user.role + QStringLiteral(") • ") +
                                                 engine.airport.name,
                                         .textColor = rgba(AppTheme::kGreen),
                                         .background = Qt::white,
                                         .bold = true});
        } else {
            // An answer that reports success without a user leaves nobody signed in; it is a
            // failure, not a success.
            // A session that could not be remembered is said in the display language: the user
            // has something to do about it (unlock the credential store, or untick Auto-Login).
            if (result.cancelled) {
                showSnackBar(AppLocalizations::t(QStringLiteral("sign_in_cancelled"), engine.languageCode));
                self->_submitButton->setFocus();
                co_return;
            }
            // The gateway sentence stays as it is; the cause, which the user may act on (trust
            // a certificate, check the address, call IT about an error page), follows below it.
            QString text =
                result.success ? kMissingUserMessage
                : result.sessionNotSaved
                    ? AppLocalizations::t(QStringLiteral("session_not_saved"), engine.languageCode)
                    : result.message;
            if (!result.success && result.failure)
                text += QLatin1Char('\n') + failureCauseText(*result.failure, engine.languageCode);
            showSnackBar(SnackBarMessage{
                .text = text, .textColor = Qt::white, .background = rgba(kFailureBackground), .bold = true});
        }
        co_return;
    }

    const QString iata = _iata->text().trimmed();
    const QString icao = _icao->text().trimmed();
    const QString name = _airportName->text().trimmed();
    const QString city = _city->text().trimmed();
    const QString country = _country->text().trimmed();
    const QString username = _username->text().trimmed();
    const QString email = _email->text().trimmed();
    const QString password = _password->text().trimmed();
    const bool registered =
        co_await engine.registerAirportOnBackend(iata, icao, name, city, country, username, email, password);
    if (!self || !self->_isStillShown())
        co_return;
    self->_setLoading(false);
    if (registered) {
        // The root shows the shell next; the message stays, as the root owns the snack bar.
        showSnackBar(SnackBarMessage{.text = QStringLiteral("Airport Registered! Welcome to ") +
                                             engine.airport.name + QStringLiteral(" (") +
                                             engine.airport.iataCode + QLatin1Char(')'),
                                     .textColor = rgba(AppTheme::kBlue),
                                     .background = Qt::white,
                                     .bold = true});
    } else {
        showSnackBar(QStringLiteral("Registration failed. Please verify airport data."));
    }
}

void AuthScreen::_enterDemo() {
    engine().enterDemoMode();
    showSnackBar(SnackBarMessage{
        .text = QStringLiteral("Entered Interactive Demo Mode (Dubai DXB Operations Telemetry)"),
        .duration = std::chrono::milliseconds(2000)});
}

} // namespace qel
