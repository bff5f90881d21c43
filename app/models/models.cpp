/*
 * Turns QJsonObject values into record structs and writes the airport and user profiles back to
 * JSON. Most fromJson functions wrap the object in a QtObject, give that to QtRules and let a read
 * function from record_fields.h choose keys, order and defaults; UserProfile picks its own keys
 * here. QtObject::find answers with a QtValue that carries its kind next to typed accessors.
 * Writing goes two ways: toJson fills a QJsonObject, toJsonText joins the text by hand. No state
 * outlives a call.
 */
#include "models/models.h"

#include "models/record_fields.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QVariant>

namespace qel {

namespace json {

// Integer and Double share one wording, so a message built from it does not tell them apart.
// Missing breaks out to the last return, which also covers a value outside the enum.
QString kindName(JsonKind kind) {
    switch (kind) {
    case JsonKind::Missing:
        break;
    case JsonKind::Null:
        return QStringLiteral("null");
    case JsonKind::Boolean:
        return QStringLiteral("a boolean");
    case JsonKind::Integer:
    case JsonKind::Double:
        return QStringLiteral("a number");
    case JsonKind::String:
        return QStringLiteral("a string");
    case JsonKind::Array:
        return QStringLiteral("an array");
    case JsonKind::Object:
        return QStringLiteral("an object");
    }
    return QStringLiteral("an undefined value");
}

} // namespace json

namespace {

using json::JsonKind;

// A value of a QJsonObject under the reading rules. Qt keeps a number either as a 64-bit
// integer or as a double; its reader turns integral doubles into integers already.
class QtValue {
public:
    // The kind is settled once, here. The switch must look at _value, since the parameter has
    // already been moved from.
    explicit QtValue(QJsonValue value) : _value(std::move(value)) {
        switch (_value.type()) {
        case QJsonValue::Null:
            _kind = JsonKind::Null;
            break;
        case QJsonValue::Bool:
            _kind = JsonKind::Boolean;
            break;
        case QJsonValue::Double:
            // QJsonValue reports every number as Double, so the variant's type has to reveal how
            // it is stored: 5 gives LongLong and becomes Integer, 5.5 becomes Double.
            _kind = _value.toVariant().typeId() == QMetaType::LongLong ? JsonKind::Integer : JsonKind::Double;
            break;
        case QJsonValue::String:
            _kind = JsonKind::String;
            break;
        case QJsonValue::Array:
            _kind = JsonKind::Array;
            break;
        case QJsonValue::Object:
            _kind = JsonKind::Object;
            break;
        case QJsonValue::Undefined:
            _kind = JsonKind::Missing;
            break;
        }
    }

    JsonKind kind() const { return _kind; }
    bool boolean() const { return _value.toBool(); }
    // toInteger() gives 0 for anything that is not an integral number; only kind() tells that 0
    // from a real one.
    qint64 integer() const { return _value.toInteger(); }
    double number() const { return _value.toDouble(); }
    QString string() const { return _value.toString(); }
    // Lends f the UTF-16 units and their count. The pointer belongs to the local text and dies on
    // return, so f must not keep it or return anything that points into it.
    template <typename F> auto withText(F f) const {
        const QString text = _value.toString();
        return f(reinterpret_cast<const char16_t*>(text.utf16()), text.size());
    }
    QDateTime dateTime() const { return parseIsoDateTime(_value.toString()); }

private:
    QJsonValue _value;
    JsonKind _kind = JsonKind::Missing;
};

// Holds a reference, not a copy: the QJsonObject must outlive this wrapper.
class QtObject {
public:
    explicit QtObject(const QJsonObject& json) : _json(json) {}
    // value() yields Undefined for an absent key, which becomes Missing, while an explicit null
    // stays Null.
    QtValue find(json::JsonKey key) const { return QtValue(_json.value(key.view())); }

private:
    const QJsonObject& _json;
};

using QtRules = json::JsonRules<QtObject>;

// The text form of a number in the role rule: an integral value as an integer, anything else
// in its shortest round-trip form.
QString numberText(const QJsonValue& value) {
    if (value.toVariant().typeId() == QMetaType::LongLong)
        return QString::number(value.toInteger());
    // A double that still has an integral value is printed without exponent or fraction; 2.5 falls
    // through to the last line and gives "2.5".
    const double number = value.toDouble();
    if (const std::optional<qint64> integral = json::integralValue(number))
        return QString::number(*integral);
    return QString::number(number, 'g', QLocale::FloatingPointShortest);
}

// A role value of any JSON type in its text form.
QString anyValueText(const QJsonValue& value) {
    // Arrays and objects keep their JSON form, so [1, 2] becomes "[1,2]". Null and Undefined end
    // in a null QString.
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double:
        return numberText(value);
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return QString();
}

// One value as compact JSON text.
QByteArray valueText(const QJsonValue& value) {
    // A QJsonDocument needs an array or object at its root, so the value travels in a one-element
    // array and the two brackets are cut off: 7 is written as [7] and returned as 7.
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

// A compact JSON object text with its members in the given order.
QString orderedObjectText(std::initializer_list<std::pair<const char*, QJsonValue>> members) {
    QByteArray text = "{";
    for (const auto& [key, value] : members) {
        // The opening brace is one byte, so a size above 1 means a member is already there and a
        // comma is due.
        if (text.size() > 1)
            text += ',';
        // The key goes through valueText as well, which adds its quotes and escapes. Members id 7
        // and role "X" give {"id":7,"role":"X"}.
        text += valueText(QJsonValue(QLatin1StringView(key)));
        text += ':';
        text += valueText(value);
    }
    text += '}';
    return QString::fromUtf8(text);
}

} // namespace

QDateTime parseIsoDateTime(const QString& text) {
    const std::optional<IsoDateTimeParts> parts =
        parseIsoDateTimeParts(reinterpret_cast<const char16_t*>(text.utf16()), text.size());
    // Text that does not parse comes back as an empty optional and leaves as an invalid QDateTime,
    // not as an exception.
    return parts ? toDateTime(*parts) : QDateTime();
}

// The wrapper is a named local, so it lives through the whole read. The fallback for
// scheduled_time comes from now, so passing a fixed moment makes the result repeatable.
FlightRecord FlightRecord::fromJson(const QJsonObject& json, const QDateTime& now) {
    const QtObject object(json);
    return json::readFlight(QtRules(object), json::ReadingMoment(now));
}

ResourceStand ResourceStand::fromJson(const QJsonObject& json) {
    const QtObject object(json);
    return json::readStand(QtRules(object));
}

ResourceGate ResourceGate::fromJson(const QJsonObject& json) {
    const QtObject object(json);
    return json::readGate(QtRules(object));
}

ResourceCounter ResourceCounter::fromJson(const QJsonObject& json) {
    const QtObject object(json);
    return json::readCounter(QtRules(object));
}

ResourceCarousel ResourceCarousel::fromJson(const QJsonObject& json) {
    const QtObject object(json);
    return json::readCarousel(QtRules(object));
}

BillingInvoice BillingInvoice::fromJson(const QJsonObject& json) {
    const QtObject object(json);
    return json::readInvoice(QtRules(object));
}

// The moment has no effect: readBag stores no date-time and only type-checks last_scanned_at.
BrsBag BrsBag::fromJson(const QJsonObject& json, const QDateTime& /*now*/) {
    const QtObject object(json);
    return json::readBag(QtRules(object));
}

// Here now matters through eta_etd, whose fallback lies two hours after it.
FboMovement FboMovement::fromJson(const QJsonObject& json, const QDateTime& now) {
    const QtObject object(json);
    return json::readFboMovement(QtRules(object), json::ReadingMoment(now));
}

RampServiceTask RampServiceTask::fromJson(const QJsonObject& json, const QDateTime& now) {
    const QtObject object(json);
    return json::readRampTask(QtRules(object), json::ReadingMoment(now));
}

AirportProfile AirportProfile::fromJson(const QJsonObject& json) {
    const QtObject object(json);
    return json::readAirport(QtRules(object));
}

// QJsonObject keeps its keys sorted: the insertion order below is the record's order, which
// toJsonText() keeps.
QJsonObject AirportProfile::toJson() const {
    // These are the key names readAirport looks up, so the result can be read back with fromJson.
    QJsonObject json;
    json.insert(QStringLiteral("dataid"), dataId);
    json.insert(QStringLiteral("iata_code"), iataCode);
    json.insert(QStringLiteral("icao_code"), icaoCode);
    json.insert(QStringLiteral("name"), name);
    json.insert(QStringLiteral("city"), city);
    json.insert(QStringLiteral("country"), country);
    json.insert(QStringLiteral("runways_count"), QJsonValue(runwaysCount));
    json.insert(QStringLiteral("terminals_count"), QJsonValue(terminalsCount));
    return json;
}

QString AirportProfile::toJsonText() const {
    // Keys and order are spelled out a second time. A field added to toJson() must be added here
    // too, or the two forms drift apart.
    return orderedObjectText({{"dataid", dataId},
                              {"iata_code", iataCode},
                              {"icao_code", icaoCode},
                              {"name", name},
                              {"city", city},
                              {"country", country},
                              {"runways_count", QJsonValue(runwaysCount)},
                              {"terminals_count", QJsonValue(terminalsCount)}});
}

UserProfile UserProfile::fromJson(const QJsonObject& json) {
    const QtObject object(json);
    const QtRules in(object);
    UserProfile r;
    r.id = in.integer("id", 0);
    r.username = in.text("username");
    r.email = in.text("email");
    const QJsonValue fullName = json.value(QLatin1StringView("full_name"));
    // Only an absent or null full_name is replaced by the username. An empty string counts as
    // present, and a number still throws JsonTypeError through in.text.
    r.fullName = fullName.isNull() || fullName.isUndefined() ? in.text("username") : in.text("full_name");
    const QJsonValue role = json.value(QLatin1StringView("role"));
    // Unlike the other texts, a present role may have any JSON type and never throws for it: "ops"
    // becomes "OPS", true becomes "TRUE" and 5 becomes "5".
    r.role =
        role.isNull() || role.isUndefined() ? QStringLiteral("SUPERADMIN") : anyValueText(role).toUpper();
    return r;
}

QJsonObject UserProfile::toJson() const {
    QJsonObject json;
    json.insert(QStringLiteral("id"), QJsonValue(id));
    json.insert(QStringLiteral("username"), username);
    json.insert(QStringLiteral("email"), email);
    json.insert(QStringLiteral("full_name"), fullName);
    json.insert(QStringLiteral("role"), role);
    return json;
}

QString UserProfile::toJsonText() const {
    // Must list the same members as toJson(); the order here is the order in the text.
    return orderedObjectText({{"id", QJsonValue(id)},
                              {"username", username},
                              {"email", email},
                              {"full_name", fullName},
                              {"role", role}});
}

} // namespace qel
