/*
 * Answers a list request in four steps: authorize it, choose the thread, write the lists as JSON
 * into a reused buffer, then record the size and respond. The size is remembered per first table
 * and airport, and it decides both the room reserved next time and whether a reader thread is
 * worth using. Reader jobs run only answer(), while the session check and the size table stay with
 * the thread that calls serve.
 */
#include "api/data_endpoints.h"

#include "api/api_router.h"
#include "api/envelope.h"

namespace qel::backend {

namespace {

// Answers kept for their memory: one per reader, and as many again for those being sent.
int buffersToKeep(const ListReaders* readers) {
    // Without readers the server's thread counts as one, which gives two buffers; two readers give
    // four.
    return 2 * (readers ? readers->threadCount() : 1);
}

constexpr int kKeepBuffersMs = 10'000;

// An answer that was small last time is built on the server's thread: handing a few kilobytes
// to a reader thread and back costs more than building them.
constexpr qsizetype kBuiltHereBelowBytes = 64 * 1024;

} // namespace

DataEndpoints::DataEndpoints(RecordStore& records, SessionManager& sessions,
                             std::unique_ptr<ListReaders> readers)
    : m_records(records), m_sessions(sessions), m_buffers(buffersToKeep(readers.get())),
      m_readers(std::move(readers)) {
    // Starting a running timer restarts it, so the buffers are dropped ten seconds after the last
    // large answer, not after the first.
    m_releaseBuffers.setSingleShot(true);
    m_releaseBuffers.setInterval(kKeepBuffersMs);
    QObject::connect(&m_releaseBuffers, &QTimer::timeout, [this] { m_buffers.clear(); });
}

HttpResponse DataEndpoints::answer(RecordStore& records, const std::vector<ListKey>& lists,
                                   const Airport& airport, qsizetype expectedBytes) {
    auto writeLists = [&](JsonWriter& json) {
        json.beginObject();
        for (const ListKey& list : lists) {
            json.key(QLatin1String(list.key));
            records.writeList(json, *list.table, airport.id,
                              list.withDataId
                                  ? RecordStore::ExtraTexts{{QLatin1String("dataid"), airport.dataId}}
                                  : RecordStore::ExtraTexts{});
        }
        json.endObject();
    };
    HttpResponse response =
        successEnvelope(writeLists, QStringLiteral("OK"), 200, m_buffers.take(expectedBytes));
    m_buffers.keep(response.body);
    return response;
}

// A body too small to be kept does not postpone the release, so small requests alone let the timer
// run out.
void DataEndpoints::answered(const AnswerKey& key, const HttpResponse& response) {
    m_lastAnswerBytes[key] = response.body.size();
    if (response.body.size() >= AnswerBuffers::kSmallestKept)
        m_releaseBuffers.start();
}

qsizetype DataEndpoints::expectedBytes(const AnswerKey& key) const {
    // An unknown key reads as 0, so a first answer reserves nothing in advance. Otherwise a
    // sixteenth is added for growth: 1,600,000 bytes last time asks for 1,700,000.
    const qsizetype last = m_lastAnswerBytes.value(key);
    return last + last / 16;
}

void DataEndpoints::serve(const HttpRequest& request, const HttpRespond& respond,
                          const std::vector<ListKey>& lists) {
    const auto decision = m_sessions.authorize(request.header("authorization"), request.header("x-data-id"));
    if (const auto* refused = std::get_if<SessionManager::Refused>(&decision))
        return respond(failureEnvelope(refused->httpStatus, refused->message));
    // The airport comes from the granted decision, not from the request's header, and is copied
    // because a reader's job can outlive this call.
    const Airport airport = std::get<SessionManager::Granted>(decision).airport;
    // The first table stands for the whole set of lists, so two endpoints that start with the same
    // table would share one remembered size.
    const AnswerKey key{lists.empty() ? nullptr : lists.front().table, airport.id};

    const auto last = m_lastAnswerBytes.constFind(key);
    // With no remembered size the answer counts as large and goes to a reader, if there are any.
    const bool small = last != m_lastAnswerBytes.cend() && *last < kBuiltHereBelowBytes;
    if (!m_readers || small) {
        HttpResponse response = answer(m_records, lists, airport, expectedBytes(key));
        answered(key, response);
        return respond(std::move(response));
    }
    // The job gets copies of what it reads: the session and the size table stay on this thread.
    auto response = std::make_shared<HttpResponse>();
    // Both callbacks share the response object: the job fills it, and the completion reads it only
    // when no failure is reported.
    m_readers->submit([this, response, lists, airport, expected = expectedBytes(key)](
                          RecordStore& records) { *response = answer(records, lists, airport, expected); },
                      [this, response, key, path = request.path, respond](std::exception_ptr failure) {
                          // Rethrowing inside this callable lets answerOrFail meet a reader's
                          // exception just as it would one thrown by respond.
                          answerOrFail(path, respond, [&] {
                              if (failure)
                                  std::rethrow_exception(failure);
                              // The size must be recorded before the next line moves the body
                              // away.
                              answered(key, *response);
                              respond(std::move(*response));
                          });
                      });
}

} // namespace qel::backend
