#pragma once

// "Add Personnel Account": a new entry of the airport's staff roster, with the role that
// scopes its navigation. The account lives in this session's roster only (no operation sends
// it anywhere), so the password field is there for the staff member's account on the
// backend, where sign-in passwords are set: the dialog says so, never reads the typed
// password, and clears it when it closes.

#include "widgets/form_dialog.h"

#include <QString>

class QLabel;
class QLineEdit;

namespace qel {

class QelEngine;

class AddUserDialog : public FormDialog {
    Q_OBJECT

public:
    static constexpr int kContentWidth = 480;
    static inline const QString kFullName = QStringLiteral("fullName");
    static inline const QString kUsername = QStringLiteral("username");
    static inline const QString kEmail = QStringLiteral("email");
    static inline const QString kPassword = QStringLiteral("password");
    static inline const QString kRole = QStringLiteral("role");
    static inline const QString kMissingNameMessage = QStringLiteral("Please enter name and username.");

    explicit AddUserDialog(QelEngine& engine, QWidget* parent = nullptr);

    // The address given to an account created without one.
    static QString placeholderEmail(const QString& username);

    QLineEdit* passwordField() const;
    QLabel* passwordNote() const { return _passwordNote; }
    QLabel* errorLabel() const { return _error; }

    void done(int result) override;

private:
    bool checkNames();
    void createAccount();

    QelEngine& _engine;
    QLabel* _passwordNote = nullptr;
    QLabel* _error = nullptr;
};

} // namespace qel
