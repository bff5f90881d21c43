/*
 * Reads a registration's fields, normalises them and checks them one after another, returning the
 * first problem as a message for the client. All fields are read before the first check, because
 * the body collects type errors during reading.
 */
#include "api/registration_request.h"

#include "common/username.h"

#include <QRegularExpression>

namespace qel::backend {

namespace {

constexpr qsizetype kMaxUsernameLength = 64;
constexpr qsizetype kMaxPasswordLength = 1024;
constexpr qsizetype kMaxTextLength = 200;

// Expects trimmed, upper-case text. The trimming matters because `$` also matches before a final
// line break, so "AB" plus a line break would pass as three letters.
bool allLetters(const QString& text, qsizetype length) {
    static const QRegularExpression letters(QStringLiteral("^[A-Z]+$"));
    return text.size() == length && letters.match(text).hasMatch();
}

} // namespace

std::variant<RegistrationRequest, QString> RegistrationRequest::read(JsonBody& body) {
    RegistrationRequest r;
    // Normalised before the check, so " dxb " is accepted as "DXB".
    r.iataCode = body.text("iata_code").trimmed().toUpper();
    r.icaoCode = body.text("icao_code").trimmed().toUpper();
    r.name = body.text("name").trimmed();
    r.city = body.text("city").trimmed();
    r.country = body.text("country").trimmed();
    r.username = body.text("username").trimmed();
    r.email = body.text("email").trimmed();
    r.fullName = body.text("full_name").trimmed();
    // Not trimmed, unlike the other fields: blanks at either end are part of the password.
    r.password = body.text("password");

    // Must come before the other checks. A field of the wrong type reads as empty, so a numeric
    // username would otherwise be reported as missing.
    if (!body.wronglyTyped().isEmpty())
        return QStringLiteral("Field %1 must be text.").arg(body.wronglyTyped().front());
    if (!allLetters(r.iataCode, 3))
        return QStringLiteral("The IATA code must be three letters.");
    if (!r.icaoCode.isEmpty() && !allLetters(r.icaoCode, 4))
        return QStringLiteral("The ICAO code must be four letters.");
    if (r.username.isEmpty())
        return QStringLiteral("A username is required.");
    if (r.username.size() > kMaxUsernameLength)
        return QStringLiteral("The username is too long (at most %1 characters).").arg(kMaxUsernameLength);
    if (hasInvisibleCharacters(r.username))
        return QStringLiteral("The username must not contain control characters or invisible characters.");
    if (r.password.isEmpty())
        return QStringLiteral("A password is required.");
    // Counted in characters as people see them, not in UTF-16 units.
    if (r.password.toUcs4().size() < kMinPasswordLength)
        return QStringLiteral("The password is too short (at least %1 characters).").arg(kMinPasswordLength);
    if (r.password.size() > kMaxPasswordLength)
        return QStringLiteral("The password is too long (at most %1 characters).").arg(kMaxPasswordLength);
    // The pairs hold pointers, so the texts are not copied. These fields may be empty; just their
    // length is limited.
    for (const auto& [field, value] :
         {std::pair{"name", &r.name}, std::pair{"city", &r.city}, std::pair{"country", &r.country},
          std::pair{"email", &r.email}, std::pair{"full_name", &r.fullName}}) {
        if (value->size() > kMaxTextLength)
            return QStringLiteral("Field %1 is too long (at most %2 characters).")
                .arg(QLatin1String(field))
                .arg(kMaxTextLength);
    }
    // Filled in last; a username has at most 64 characters, so it also fits the limit of 200.
    if (r.fullName.isEmpty())
        r.fullName = r.username;
    return r;
}

} // namespace qel::backend
