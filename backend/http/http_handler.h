#pragma once

#include "http/http_message.h"

namespace qel::backend {

// What the HTTP layer hands requests to. Both calls run on the server's thread and must not
// throw.
class HttpHandler {
public:
    virtual ~HttpHandler() = default;
    virtual HttpResponse handle(const HttpRequest& request) = 0;
    // The answer for a request that could not be parsed or was refused before routing.
    virtual HttpResponse protocolError(int status, const QString& message) = 0;
};

} // namespace qel::backend
