/*
 * Finds the endpoint for a request by comparing the exact path and method with the routes, in the
 * order they were added, and builds the error answers. Immediate endpoints are wrapped as deferred
 * ones, so handle() deals with a single kind. An endpoint runs inside answerOrFail(), which hands
 * an exception to internalError(), and that chooses between the 503 and the 500 answer.
 */
#include "api/api_router.h"

#include "api/envelope.h"
#include "common/server_log.h"
#include "store/database.h"

namespace qel::backend {

void ApiRouter::add(const QByteArray& method, const QByteArray& path, Endpoint endpoint) {
    addDeferred(method, path,
                [endpoint = std::move(endpoint)](const HttpRequest& request, const HttpRequestContext&,
                                                 const HttpRespond& respond) { respond(endpoint(request)); });
}

void ApiRouter::addDeferred(const QByteArray& method, const QByteArray& path, DeferredEndpoint endpoint) {
    m_routes.append(Route{method, m_basePath + path, std::move(endpoint)});
}

void ApiRouter::handle(const HttpRequest& request, const HttpRequestContext& context, HttpRespond respond) {
    QByteArray allowed;
    // One path can have several routes, one per method, so a wrong method rules out that route and
    // the search goes on. With GET and POST added for a path, a DELETE ends the loop with "GET,
    // POST" in `allowed`; an empty `allowed` means the path is unknown.
    for (const Route& route : m_routes) {
        if (route.path != request.path)
            continue;
        if (route.method != request.method) {
            allowed += (allowed.isEmpty() ? "" : ", ") + route.method;
            continue;
        }
        answerOrFail(request.path, respond, [&] { route.endpoint(request, context, respond); });
        return;
    }
    if (!allowed.isEmpty()) {
        HttpResponse response = failureEnvelope(
            405, QStringLiteral("Method not allowed; use %1.").arg(QString::fromLatin1(allowed)));
        response.headers.append({"Allow", allowed});
        respond(response);
        return;
    }
    respond(failureEnvelope(404, QStringLiteral("Unknown endpoint.")));
}

HttpResponse ApiRouter::protocolError(int status, const QString& message) {
    return failureEnvelope(status, message);
}

HttpResponse storeUnavailable() {
    // The store logs the outage itself, once, rather than once per request.
    HttpResponse response =
        failureEnvelope(503, QStringLiteral("The database is unavailable at the moment; try again shortly."));
    response.headers.append({QByteArray("Retry-After"), QByteArray::number(kStoreRetryAfterSeconds)});
    return response;
}

HttpResponse internalError(const QByteArray& path, const std::exception& error) {
    // Tested first, so that an outage skips the log line below.
    if (dynamic_cast<const StoreUnavailable*>(&error))
        return storeUnavailable();
    // The exception's text goes to the log alone; the client gets a fixed sentence.
    serverLog(QStringLiteral("Internal error on %1: %2")
                  .arg(QString::fromLatin1(path), QString::fromUtf8(error.what())),
              LogLevel::Error);
    return failureEnvelope(500, QStringLiteral("Internal server error."));
}

void answerOrFail(const QByteArray& path, const HttpRespond& respond, const std::function<void()>& work) {
    // `work` has to throw before it answers, not after: the catch answers through the same
    // `respond`.
    try {
        work();
    } catch (const std::exception& error) {
        respond(internalError(path, error));
    }
}

} // namespace qel::backend
