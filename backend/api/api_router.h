#pragma once

// Maps "<base path><endpoint path>" and a method to an endpoint, and turns everything that
// is not a served request into an envelope: 404 for unknown paths, 405 for wrong methods, 500
// for internal failures.

#include "http/http_handler.h"

#include <QByteArray>
#include <QList>

#include <functional>

namespace qel::backend {

class ApiRouter : public HttpHandler {
public:
    using Endpoint = std::function<HttpResponse(const HttpRequest&)>;

    // `basePath` is "" or starts with '/' and has no trailing '/'.
    explicit ApiRouter(const QByteArray& basePath) : m_basePath(basePath) {}

    void add(const QByteArray& method, const QByteArray& path, Endpoint endpoint);

    HttpResponse handle(const HttpRequest& request) override;
    HttpResponse protocolError(int status, const QString& message) override;

private:
    struct Route {
        QByteArray method;
        QByteArray path;
        Endpoint endpoint;
    };

    QByteArray m_basePath;
    QList<Route> m_routes;
};

} // namespace qel::backend
