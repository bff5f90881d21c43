// Fuzz target: how the client reads an answer of the server: the body decoded by the charset
// of its content type, parsed as JSON, the envelope read, and a sign-in answer's token, user
// and airport taken from it. Every malformed answer must end in the readers' own exceptions.
// The same body read as a data answer must get the same verdict and records from the fast reader
// as from Qt's.

#include "models/models.h"
#include "reader_agreement.h"
#include "services/backend_client.h"

#include <cstdint>

using namespace qel;
using namespace qel::backend;

namespace {

const QByteArray kContentTypes[] = {
    "application/json",
    "application/json; charset=utf-8",
    "application/json; charset=\"UTF-16\"",
    "text/plain; charset=iso-8859-1",
    "application/json; charset=windows-1252",
    "application/json;charset=utf-32le",
    "text/html",
    "application/json; charset=no-such-charset",
    "",
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const QByteArray& contentType = kContentTypes[data[0] % std::size(kContentTypes)];
    const QByteArray body(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    qel::fuzz::requireAgreement(body, contentType);
    try {
        const Envelope envelope = readEnvelope(parseBody(body, contentType));
        (void)messageText(envelope.message);
        if (!envelope.hasData())
            return 0;
        const QJsonObject payload = envelope.dataObject();
        (void)optionalText(payload, "token");
        (void)optionalText(payload, "dataid");
        if (const auto user = optionalObject(payload, "user"))
            (void)UserProfile::fromJson(*user);
        if (const auto airport = optionalObject(payload, "airport"))
            (void)AirportProfile::fromJson(*airport);
    } catch (const GatewayError&) {
    } catch (const JsonTypeError&) {
    }
    return 0;
}
