// Fuzz target: the client's record readers. The input is a JSON object (one record) or an
// array of them; every reader reads every object, as each list of the data answers would.
// Values of any type, out-of-range numbers and odd date-times must be read or refused with
// JsonTypeError, never crash. The input, as it stands, is also every list of a data answer:
// the fast reader must give the same verdict and records as Qt's.

#include "models/models.h"
#include "reader_agreement.h"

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

// The input as the value of every list of a data answer: itself when it starts as an array,
// otherwise in brackets (one element).
QByteArray dataAnswerOf(const QByteArray& input) {
    qsizetype first = 0;
    while (first < input.size() && QByteArrayView(" \t\r\n").contains(input.at(first)))
        ++first;
    const QByteArray list = first < input.size() && input.at(first) == '[' ? input : '[' + input + ']';
    QByteArray body = R"({"success":true,"data":{)";
    bool firstList = true;
    for (const qel::backend::ListRequest& request : qel::backend::allListRequests()) {
        if (!firstList)
            body += ',';
        firstList = false;
        body += '"' + QByteArray(request.key.data(), request.key.size()) + "\":" + list;
    }
    return body + "}}";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    qel::fuzz::requireAgreement(dataAnswerOf(input), "application/json");
    const QJsonDocument document = QJsonDocument::fromJson(input);
    const QDateTime& now = qel::fuzz::fixedNow();
    if (document.isObject())
        readAll(document.object(), now);
    else if (document.isArray())
        for (const QJsonValue& value : document.array())
            if (value.isObject())
                readAll(value.toObject(), now);
    return 0;
}
