/*
 * Collects the fields of a new staff account and adds the entry to the engine's roster. The
 * constructor builds the form and wires the flow: checkNames is the submit check, and
 * createAccount runs on the form's submitted signal, relying on that check for a non-empty
 * username and full name. The typed password is not read, and done() wipes it.
 */
#include "views/settings/add_user_dialog.h"

#include "build_config.h"
#include "services/qel_engine.h"
#include "services/roles.h"
#include "theme/app_theme.h"
#include "widgets/reading_direction.h"
#include "widgets/snack_bar_host.h"
#include "widgets/text.h"

#include <QLabel>
#include <QLineEdit>

namespace qel {

namespace {

QList<FieldChoice> roleChoices() {
    QList<FieldChoice> choices;
    for (const roles::OfferedRole& role : roles::offeredRoles())
        choices.append({QString(role.word), QString(role.accountLabel)});
    return choices;
}

QLabel* makeNote(const QString& text, QRgb color, QWidget* parent) {
    QLabel* label = makePlainLabel(text, 12, false, color, parent);
    label->setWordWrap(true);
    alignToReadingDirection(label);
    return label;
}

} // namespace

AddUserDialog::AddUserDialog(QelEngine& engine, QWidget* parent)
    : FormDialog(QStringLiteral("Add Personnel Account"), parent, kContentWidth,
                 QStringLiteral("person_add")),
      _engine(engine) {
    setObjectName(QStringLiteral("addUserDialog"));
    addText(
        QStringLiteral("Create an airport personnel or terminal account. Their accessible navigation menu "
                       "items will be automatically scoped to their designated role."));
    addField({.key = kFullName, .label = QStringLiteral("Full Name / Terminal Station Name")});
    addRow({{.key = kUsername, .label = QStringLiteral("Username")},
            {.key = kEmail, .label = QStringLiteral("Email Address")}});
    addField({.key = kPassword, .label = QStringLiteral("Password")});
    _passwordNote = makeNote(QStringLiteral("The account is added to this session's roster. Its sign-in "
                                            "password is set on the backend: the password typed here is "
                                            "not stored or sent."),
                             AppTheme::kLabel, nullptr);
    _passwordNote->setObjectName(QStringLiteral("passwordNote"));
    addWidget(_passwordNote);
    addField({.key = kRole,
              .label = QStringLiteral("Operational Role & Scope"),
              .initial = QStringLiteral("OPERATOR"),
              .kind = FieldKind::Choice,
              .choices = roleChoices()});
    _error = makeNote(kMissingNameMessage, AppTheme::kError, nullptr);
    _error->setObjectName(QStringLiteral("addUserError"));
    // Hidden from the start; checkNames shows it when a name is missing and hides it again once
    // both are filled in.
    _error->hide();
    addWidget(_error);

    QLineEdit* password = passwordField();
    password->setEchoMode(QLineEdit::Password);
    // This replaces the field's whole set of hints, including those setEchoMode put there, so the
    // hidden-text flag is repeated.
    password->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText |
                                  Qt::ImhNoAutoUppercase);
    // The e-mail hint shows the address an account without one gets.
    connect(lineEdit(kUsername), &QLineEdit::textChanged, this, [this](const QString& typed) {
        // Uses the same trimming and the same function as createAccount, so the hint matches the
        // address that is stored: typing " jdoe " hints at jdoe followed by @ and the staff
        // domain. An empty username clears the hint, since the address would have nothing before
        // the @.
        const QString username = typed.trimmed();
        lineEdit(kEmail)->setPlaceholderText(username.isEmpty() ? QString() : placeholderEmail(username));
    });

    setActions(QStringLiteral("Create Account"));
    setSubmitCheck([this](const FormDialog&) { return checkNames(); });
    connect(this, &FormDialog::submitted, this, &AddUserDialog::createAccount);
}

QString AddUserDialog::placeholderEmail(const QString& username) {
    return username + QLatin1Char('@') + QString::fromUtf8(build::kStaffEmailDomain);
}

QLineEdit* AddUserDialog::passwordField() const {
    return lineEdit(kPassword);
}

// Both values are trimmed first, so a name made of spaces counts as missing. The e-mail may stay
// empty because createAccount fills it in.
bool AddUserDialog::checkNames() {
    const bool complete = !value(kUsername).trimmed().isEmpty() && !value(kFullName).trimmed().isEmpty();
    _error->setVisible(!complete);
    if (!complete)
        showSnackBar(kMissingNameMessage);
    return complete;
}

void AddUserDialog::createAccount() {
    const QString username = value(kUsername).trimmed();
    const QString fullName = value(kFullName).trimmed();
    QString email = value(kEmail).trimmed();
    if (email.isEmpty())
        email = placeholderEmail(username);
    const QString role = value(kRole);
    _engine.addAirportUser(username, email, fullName, role);
    showSnackBar(QStringLiteral("Personnel account created for %1 (%2)").arg(fullName, role));
}

// QDialog's accept() and reject() both pass through done(), so the password is wiped whether the
// form is submitted or cancelled. It happens before the base class finishes the dialog.
void AddUserDialog::done(int result) {
    // setText (unlike clear) also drops the field's undo history, which would hold the text.
    passwordField()->setText(QString());
    FormDialog::done(result);
}

} // namespace qel
