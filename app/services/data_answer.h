#pragma once

// Reading the answer of a data request (flights, resources, invoices, bags, FBO movements,
// ramp tasks) into records, in one function that runs on a worker thread.
//
// A flights answer of a large hub holds 100,000 flights and more (tens of megabytes). The
// answer is read straight from its bytes with simdjson, the records built under the same
// reading rules as fromJson (models/record_fields.h), repeated texts shared between records
// and repeated date-times converted once. Whatever the fast reader does not handle exactly as
// Qt's JSON reader would (a body in another charset, invalid JSON, escapes or numbers outside
// the JSON grammar that Qt tolerates) is read again the way the small answers are, with
// QJsonDocument, so both ways give the same records and the same failure texts.
//
// What an answer may cost is bounded by its request's limits (request_limits.h): a list longer
// than maxListRecords, or an answer whose reading would hold more than maxAnswerMemory, is
// refused as unreadable before its records are made. The memory counted is what grows with the
// answer: the reader's index of it while it lives, the records and the texts and date-times made
// for them or, for an answer left to Qt's reader, an upper estimate of its document.

#include "models/models.h"
#include "services/backend_client.h"

#include <QCoroTask>

#include <QByteArray>
#include <QDateTime>
#include <QLatin1StringView>
#include <QList>
#include <QString>

#include <functional>
#include <variant>

namespace qel::backend {

enum class RecordKind { Flight, Stand, Gate, Counter, Carousel, Invoice, Bag, FboMovement, RampTask };

// The records of one list, of the type its RecordKind names.
using RecordList = std::variant<QList<FlightRecord>, QList<ResourceStand>, QList<ResourceGate>,
                                QList<ResourceCounter>, QList<ResourceCarousel>, QList<BillingInvoice>,
                                QList<BrsBag>, QList<FboMovement>, QList<RampServiceTask>>;

// One array under "data" that a request reads.
struct ListRequest {
    QLatin1StringView key;
    RecordKind kind;
};

// Every list the data requests ask for, under its key: the keys the backend's answers use.
const QList<ListRequest>& allListRequests();

struct ListOutcome {
    bool present = false; // the key is under "data" with a value that is not null
    RecordList records;   // the elements in array order, when present and readable
    QString failure;      // why the list cannot be read, e.g. "\"flights\" element 3: ..."; empty if it can
};

struct DataAnswer {
    QString failure;          // the whole answer is unusable (charset, JSON, envelope, a limit of
                              // what it may cost); empty if not
    bool success = false;     // "success" is the JSON value true
    bool hasData = false;     // "data" is present and not null
    QList<ListOutcome> lists; // when success and hasData: one per ListRequest, in their order
    int httpStatus = 0;       // of the answer, when it came over HTTP (getDataAnswer)
    bool readFast = false;    // read by the fast reader (for tests and benchmarks)
    qsizetype chunksReadEarly = 0; // of the fast reader's chunks, those read while it was still
                                   // cutting them (for tests and benchmarks)
};

// Reads `body` (with the answer's Content-Type; at least kAnswerPadding spare bytes after it
// spare a copy) as the envelope of a data answer and, when
// "success" is true and "data" an object, every requested list under it. Date-times that are
// missing or unreadable fall back to `now` as each record's rules say. Of `limits`, the record
// count and the memory bound the reading. Never throws: failures are in the result, worded as
// the data load logs them.
DataAnswer readDataAnswer(const QByteArray& body, const QByteArray& contentType,
                          const QList<ListRequest>& lists, const QDateTime& now,
                          const RequestLimits& limits = {});

// GETs a data answer and reads it with readDataAnswer on a worker thread, so that a list of
// any length never holds up the user interface. `now` is asked on the calling thread once the
// answer is in. A request that got no HTTP answer is a GatewayError.
QCoro::Task<DataAnswer> getDataAnswer(NetworkTransport& transport, QString url, Headers headers,
                                      QList<ListRequest> lists, std::function<QDateTime()> now,
                                      RequestLimits limits = {});

// The same, always through QJsonDocument and fromJson: the reference the fast reader is held
// to, and its fallback.
DataAnswer readDataAnswerWithQt(const QByteArray& body, const QByteArray& contentType,
                                const QList<ListRequest>& lists, const QDateTime& now,
                                const RequestLimits& limits = {});

} // namespace qel::backend
