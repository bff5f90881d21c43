// Fuzz target: the client's record readers. The input is a JSON object (one record) or an
// array of them; every reader reads every object, as each list of the data answers would.
// Values of any type, out-of-range numbers and odd date-times must be read or refused with
// JsonTypeError, never crash.

#include "models/models.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cstdint>

using namespace qel;

namespace {

void readAll(const QJsonObject& json, const QDateTime& now) {
    auto attempt = [](auto read) {
        try {
            read();
        } catch (const JsonTypeError&) {
        }
    };
    attempt([&] { (void)FlightRecord::fromJson(json, now); });
    attempt([&] { (void)ResourceStand::fromJson(json); });
    attempt([&] { (void)ResourceGate::fromJson(json); });
    attempt([&] { (void)ResourceCounter::fromJson(json); });
    attempt([&] { (void)ResourceCarousel::fromJson(json); });
    attempt([&] { (void)BillingInvoice::fromJson(json); });
    attempt([&] { (void)BrsBag::fromJson(json, now); });
    attempt([&] { (void)FboMovement::fromJson(json, now); });
    attempt([&] { (void)RampServiceTask::fromJson(json, now); });
    attempt([&] { (void)AirportProfile::fromJson(json); });
    attempt([&] { (void)UserProfile::fromJson(json); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QJsonDocument document = QJsonDocument::fromJson(
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    // A fixed moment, so that a finding reproduces.
    static const QDateTime now = QDateTime::fromSecsSinceEpoch(1'797'327'900, Qt::UTC);
    if (document.isObject())
        readAll(document.object(), now);
    else if (document.isArray())
        for (const QJsonValue& value : document.array())
            if (value.isObject())
                readAll(value.toObject(), now);
    return 0;
}
