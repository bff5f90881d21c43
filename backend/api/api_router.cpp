#include "api/api_router.h"

#include "api/envelope.h"
#include "common/server_log.h"

#include <exception>

namespace qel::backend {

void ApiRouter::add(const QByteArray& method, const QByteArray& path, Endpoint endpoint) {
    m_routes.append(Route{method, m_basePath + path, std::move(endpoint)});
}

HttpResponse ApiRouter::handle(const HttpRequest& request) {
    QByteArray allowed;
    for (const Route& route : m_routes) {
        if (route.path != request.path)
            continue;
        if (route.method != request.method) {
            allowed += (allowed.isEmpty() ? "" : ", ") + route.method;
            continue;
        }
        try {
            return route.endpoint(request);
        } catch (const std::exception& error) {
            serverLog(QStringLiteral("Internal error on %1: %2")
                          .arg(QString::fromLatin1(request.path), QString::fromUtf8(error.what())));
            return failureEnvelope(500, QStringLiteral("Internal server error."));
        }
    }
    if (!allowed.isEmpty()) {
        HttpResponse response = failureEnvelope(
            405, QStringLiteral("Method not allowed; use %1.").arg(QString::fromLatin1(allowed)));
        response.headers.append({"Allow", allowed});
        return response;
    }
    return failureEnvelope(404, QStringLiteral("Unknown endpoint."));
}

HttpResponse ApiRouter::protocolError(int status, const QString& message) {
    return failureEnvelope(status, message);
}

} // namespace qel::backend
