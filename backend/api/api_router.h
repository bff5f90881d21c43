#pragma once

// Maps "<base path><endpoint path>" and a method to an endpoint, and turns everything that
// is not a served request into an envelope: 404 for unknown paths, 405 for wrong methods, 503
// when the database cannot serve, 500 for internal failures.

#include "http/http_handler.h"

#include <QByteArray>
#include <QList>

#include <exception>
#include <functional>

namespace qel::backend {

class ApiRouter : public HttpHandler {
public:
    // Answers at once.
    using Endpoint = std::function<HttpResponse(const HttpRequest&)>;
    // Answers through `respond`, now or later (see HttpHandler). An exception it throws before
    // answering becomes a 500 answer.
    using DeferredEndpoint = std::function<void(const HttpRequest&, const HttpRequestContext&, HttpRespond)>;

    // `basePath` is "" or starts with '/' and has no trailing '/'.
    explicit ApiRouter(const QByteArray& basePath) : m_basePath(basePath) {}

    void add(const QByteArray& method, const QByteArray& path, Endpoint endpoint);
    void addDeferred(const QByteArray& method, const QByteArray& path, DeferredEndpoint endpoint);

    void handle(const HttpRequest& request, const HttpRequestContext& context, HttpRespond respond) override;
    HttpResponse protocolError(int status, const QString& message) override;

private:
    struct Route {
        QByteArray method;
        QByteArray path;
        DeferredEndpoint endpoint;
    };

    QByteArray m_basePath;
    QList<Route> m_routes;
};

// Logs an exception that escaped an endpoint (never its request's contents) and gives the 500
// answer for it; for a database that cannot serve now (StoreUnavailable), the 503 answer of
// storeUnavailable() instead.
HttpResponse internalError(const QByteArray& path, const std::exception& error);

// How long a client is told to wait when the database is unavailable.
constexpr int kStoreRetryAfterSeconds = 5;
// 503 with Retry-After: the database is down, unreachable or cannot write.
HttpResponse storeUnavailable();

// Runs `work`, answering 500 when it throws. For the parts of an endpoint that run later.
void answerOrFail(const QByteArray& path, const HttpRespond& respond, const std::function<void()>& work);

} // namespace qel::backend
