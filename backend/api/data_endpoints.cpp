/*
 * Answers a list request in two steps: the session manager decides from the two headers, then a
 * refusal becomes a failure envelope, while a grant yields the airport whose id selects the
 * records.
 */
#include "api/data_endpoints.h"

#include "api/envelope.h"

namespace qel::backend {

HttpResponse DataEndpoints::serve(const HttpRequest& request, const std::vector<ListKey>& lists) {
    const auto decision = m_sessions.authorize(request.header("authorization"), request.header("x-data-id"));
    if (const auto* refused = std::get_if<SessionManager::Refused>(&decision))
        return failureEnvelope(refused->httpStatus, refused->message);
    const Airport& airport = std::get<SessionManager::Granted>(decision).airport;

    auto writeLists = [&](JsonWriter& json) {
        json.beginObject();
        for (const ListKey& list : lists) {
            json.key(QLatin1String(list.key));
            m_records.writeList(json, *list.table, airport.id,
                                list.withDataId
                                    ? RecordStore::ExtraTexts{{QLatin1String("dataid"), airport.dataId}}
                                    : RecordStore::ExtraTexts{});
        }
        json.endObject();
    };
    // writeLists runs before successEnvelope returns, so capturing `airport` and `lists` by
    // reference is enough; it must not be kept for later.
    return successEnvelope(writeLists, QStringLiteral("OK"));
}

} // namespace qel::backend
