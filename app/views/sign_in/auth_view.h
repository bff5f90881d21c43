#pragma once

// AuthScreen: the sign-in screen. Three ways in: sign in to the backend with an existing
// account, register a new airport together with its administrator, or enter the offline
// demonstration. The screen validates and stores nothing itself: it hands the trimmed
// fields to the engine and reports the answer in a snack bar. When the engine then has a
// user (or demo mode), the root replaces this screen by the shell.

#include "views/engine_view.h"

#include <QCoroTask>
#include <QString>

class QAbstractButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace qel {

class CircularSpinner;

class AuthScreen : public EngineView {
    Q_OBJECT

public:
    explicit AuthScreen(QelEngine& engine, QWidget* parent = nullptr);
    ~AuthScreen() override;

    void refresh() override;

    bool isRegisterMode() const { return _isRegisterMode; }
    bool isLoading() const { return _isLoading; }
    bool autoLogin() const { return _autoLogin; }
    void setRegisterMode(bool registering);
    QWidget* noBackendNote() const { return _noBackendNote; }

    // Shown when a sign-in answer reports success but names no user: nobody is signed in,
    // so this is reported as the failure it is.
    static const QString kMissingUserMessage;
    // Heading of the note shown, and start of the message given at sign-in, while the engine
    // has no backend URL.
    static const QString kNoBackendHeading;

private:
    // Sends the form in the current mode. Ends when the engine has answered; after that it
    // touches the screen only if the screen is still shown.
    QCoro::Task<> _submit();
    void _setLoading(bool loading);
    void _applyMode();
    void _buildRegistrationFields();
    void _enterDemo();
    bool _isStillShown() const;

    bool _isRegisterMode = false;
    bool _isLoading = false;
    bool _autoLogin = true;

    QLabel* _title = nullptr;
    QLabel* _subtitle = nullptr;
    QAbstractButton* _signInTab = nullptr;
    QAbstractButton* _registerTab = nullptr;
    QLabel* _heading = nullptr;
    QLabel* _explanation = nullptr;
    QWidget* _noBackendNote = nullptr;
    QVBoxLayout* _body = nullptr;           // the card's column
    int _registrationIndex = 0;             // where the registration block goes in it
    QWidget* _registrationFields = nullptr; // built on first use, with the six fields below
    QLineEdit* _iata = nullptr;
    QLineEdit* _icao = nullptr;
    QLineEdit* _airportName = nullptr;
    QLineEdit* _city = nullptr;
    QLineEdit* _country = nullptr;
    QLineEdit* _fullName = nullptr;
    QLabel* _usernameLabel = nullptr;
    QLineEdit* _username = nullptr;
    QWidget* _emailBox = nullptr;
    QLineEdit* _email = nullptr;
    QLineEdit* _password = nullptr;
    QCheckBox* _autoLoginBox = nullptr;
    QPushButton* _submitButton = nullptr;
    QPushButton* _cancelButton = nullptr;
    CircularSpinner* _spinner = nullptr;
    QPushButton* _demoButton = nullptr;
};

} // namespace qel
