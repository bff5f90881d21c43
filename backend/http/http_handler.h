#pragma once

#include "http/http_message.h"

#include <QHostAddress>

#include <functional>

namespace qel::backend {

// Delivers the answer to one request. Call it once, on the server's thread; it may be called
// before handle() returns or later (after work on another thread). Calling it after the
// connection has gone is harmless.
using HttpRespond = std::function<void(HttpResponse)>;

// What the HTTP layer knows about a request besides its bytes.
struct HttpRequestContext {
    // The client's address: the connection's peer, or the client that a trusted proxy names
    // (ConnectionLimits::trustedProxies).
    QHostAddress peer;
};

// What the HTTP layer hands requests to. All calls run on the server's thread and must not
// throw. A connection hands over its next request only after the previous one was answered,
// so answers go out in request order.
class HttpHandler {
public:
    virtual ~HttpHandler() = default;
    virtual void handle(const HttpRequest& request, const HttpRequestContext& context,
                        HttpRespond respond) = 0;
    // The answer for a request that could not be parsed or was refused before routing.
    virtual HttpResponse protocolError(int status, const QString& message) = 0;
};

} // namespace qel::backend
