#pragma once

// The fields of a registration, read from its JSON body and checked.

#include "api/json_body.h"

#include <QString>

#include <optional>
#include <variant>

namespace qel::backend {

struct RegistrationRequest {
    // The shortest password a registration accepts. Sign-in checks no length: passwords set
    // elsewhere (the seed command) keep working.
    static constexpr qsizetype kMinPasswordLength = 8;
    static constexpr qsizetype kMaxPasswordLength = 1024; // in UTF-16 units

    QString iataCode; // three letters, upper case
    QString icaoCode; // empty or four letters, upper case
    QString name;
    QString city;
    QString country;
    QString username; // without surrounding blanks
    QString email;
    QString fullName; // the username when none is given
    QString password;

    // The request, or the message that tells the client what is wrong.
    static std::variant<RegistrationRequest, QString> read(JsonBody& body);
    // Why a new username (without surrounding blanks) or password is not accepted, here and by
    // the operator's commands, if it is not. Whether the username is taken is not checked.
    static std::optional<QString> usernameProblem(const QString& username);
    static std::optional<QString> passwordProblem(const QString& password);
};

} // namespace qel::backend
