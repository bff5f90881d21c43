/*
 * Reads a registration out of a JSON body and gives back either a complete request or one message
 * that tells the client what to correct. The fields are all read and normalized before the checks
 * start, and the checks run in a fixed order, so a body with several mistakes reports the first of
 * them. The username and password rules are functions of their own because the operator's commands
 * apply them too.
 */
#include "api/registration_request.h"

#include "common/username.h"
#include "security/secret_memory.h"

#include <QRegularExpression>

namespace qel::backend {

namespace {

constexpr qsizetype kMaxUsernameLength = 64;
constexpr qsizetype kMaxTextLength = 200;

// The length is tested before the pattern, and the pattern takes only ASCII capitals, so callers
// pass text that is already in upper case.
bool allLetters(const QString& text, qsizetype length) {
    static const QRegularExpression letters(QStringLiteral("^[A-Z]+$"));
    return text.size() == length && letters.match(text).hasMatch();
}

// Characters as people count them: a pair of UTF-16 surrogates is one. Counted in place, so
// that the password is not copied.
qsizetype characterCount(const QString& text) {
    qsizetype count = 0;
    // A high and a low surrogate together take two steps of i but add one to count: a letter, an
    // emoji and a letter are four units and give 3. A lone surrogate counts as one.
    for (qsizetype i = 0; i < text.size(); ++i, ++count) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
    }
    return count;
}

// Reads and checks the fields into `r`; the message for the client when one is wrong.
std::optional<QString> readInto(RegistrationRequest& r, JsonBody& body) {
    r.iataCode = body.text("iata_code").trimmed().toUpper();
    r.icaoCode = body.text("icao_code").trimmed().toUpper();
    r.name = body.text("name").trimmed();
    r.city = body.text("city").trimmed();
    r.country = body.text("country").trimmed();
    r.username = body.text("username").trimmed();
    r.email = body.text("email").trimmed();
    r.fullName = body.text("full_name").trimmed();
    // Not trimmed, unlike the other fields: blanks at its ends are part of the password.
    r.password = body.text("password");

    if (!body.wronglyTyped().isEmpty())
        return QStringLiteral("Field %1 must be text.").arg(body.wronglyTyped().front());
    if (!allLetters(r.iataCode, 3))
        return QStringLiteral("The IATA code must be three letters.");
    if (!r.icaoCode.isEmpty() && !allLetters(r.icaoCode, 4))
        return QStringLiteral("The ICAO code must be four letters.");
    if (auto problem = RegistrationRequest::usernameProblem(r.username))
        return problem;
    if (auto problem = RegistrationRequest::passwordProblem(r.password))
        return problem;
    for (const auto& [field, value] :
         {std::pair{"name", &r.name}, std::pair{"city", &r.city}, std::pair{"country", &r.country},
          std::pair{"email", &r.email}, std::pair{"full_name", &r.fullName}}) {
        if (value->size() > kMaxTextLength)
            return QStringLiteral("Field %1 is too long (at most %2 characters).")
                .arg(QLatin1String(field))
                .arg(kMaxTextLength);
    }
    if (r.fullName.isEmpty())
        r.fullName = r.username;
    return std::nullopt;
}

} // namespace

std::optional<QString> RegistrationRequest::usernameProblem(const QString& username) {
    if (username.isEmpty())
        return QStringLiteral("A username is required.");
    if (username.size() > kMaxUsernameLength)
        return QStringLiteral("The username is too long (at most %1 characters).").arg(kMaxUsernameLength);
    if (hasInvisibleCharacters(username))
        return QStringLiteral("The username must not contain control characters or invisible characters.");
    return std::nullopt;
}

std::optional<QString> RegistrationRequest::passwordProblem(const QString& password) {
    if (password.isEmpty())
        return QStringLiteral("A password is required.");
    // The minimum counts characters and the maximum UTF-16 units: seven emoji are 14 units but
    // still too short.
    if (characterCount(password) < kMinPasswordLength)
        return QStringLiteral("The password is too short (at least %1 characters).").arg(kMinPasswordLength);
    if (password.size() > kMaxPasswordLength)
        return QStringLiteral("The password is too long (at most %1 characters).").arg(kMaxPasswordLength);
    return std::nullopt;
}

std::variant<RegistrationRequest, QString> RegistrationRequest::read(JsonBody& body) {
    RegistrationRequest r;
    if (auto problem = readInto(r, body)) {
        // After a refusal only the message leaves this function, so the password is wiped here; on
        // success it passes to the caller inside the request.
        wipeShared(r.password);
        return *problem;
    }
    return r;
}

} // namespace qel::backend
