// Fuzz target: the reference server's incremental HTTP request parser. The input is cut into
// chunks whose sizes come from the input itself, as a network would deliver it; the requests
// parsed from the chunks must be exactly those parsed from the whole input at once, and every
// request must satisfy what the connection relies on.

#include "http/http_request_parser.h"

#include <QList>

#include <cstdint>
#include <cstdlib>

using namespace qel::backend;

namespace {

struct Outcome {
    QList<HttpRequest> requests;
    bool failed = false;
    int status = 0;
};

void require(bool condition) {
    if (!condition)
        std::abort();
}

void check(const HttpRequest& request, const HttpLimits& limits) {
    require(!request.method.isEmpty());
    require(request.path.startsWith('/'));
    require(request.minorVersion == 0 || request.minorVersion == 1);
    require(request.body.size() <= limits.maxBodyBytes);
    for (const auto& [name, value] : request.headers) {
        require(!name.isEmpty() && name == name.toLower());
        require(!value.contains('\n') && !value.contains('\r') && !value.contains('\0'));
    }
    (void)request.keepAlive();
}

// Feeds `bytes` in chunks (one size for all, or the whole when 0) and collects what comes out.
Outcome parse(const QByteArray& bytes, qsizetype chunk, const HttpLimits& limits) {
    HttpRequestParser parser(limits);
    Outcome outcome;
    qsizetype offset = 0;
    for (;;) {
        const auto status = parser.next();
        if (status == HttpRequestParser::Status::Complete) {
            outcome.requests.append(parser.takeRequest());
            check(outcome.requests.back(), limits);
            continue;
        }
        if (status == HttpRequestParser::Status::Failed) {
            outcome.failed = true;
            outcome.status = parser.error().status;
            require(outcome.status >= 400 && outcome.status < 600);
            require(parser.next() == HttpRequestParser::Status::Failed); // stays failed
            return outcome;
        }
        if (parser.inBody())
            require(parser.bodyLength() >= 0 && parser.bodyLength() <= limits.maxBodyBytes);
        (void)parser.takeContinueRequest();
        if (offset >= bytes.size())
            return outcome;
        const qsizetype take = chunk > 0 ? chunk : bytes.size();
        parser.feed(bytes.mid(offset, take));
        offset += take;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    // The first byte picks the chunk size, the second small or default limits.
    const qsizetype chunk = data[0] % 17;
    HttpLimits limits;
    if (data[1] & 1) {
        limits.maxHeaderBytes = 64 + data[1];
        limits.maxBodyBytes = data[1];
    }
    const QByteArray bytes(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));

    const Outcome whole = parse(bytes, 0, limits);
    const Outcome chunked = parse(bytes, chunk, limits);
    require(whole.requests.size() == chunked.requests.size());
    for (qsizetype i = 0; i < whole.requests.size(); ++i) {
        const HttpRequest& a = whole.requests[i];
        const HttpRequest& b = chunked.requests[i];
        require(a.method == b.method && a.path == b.path && a.query == b.query && a.headers == b.headers &&
                a.body == b.body && a.minorVersion == b.minorVersion);
    }
    // A head over the limit may be noticed before its end when fed in pieces, but a verdict on
    // the bytes both have seen must agree.
    if (whole.failed && chunked.failed)
        require(whole.status == chunked.status || whole.status == 431 || chunked.status == 431);
    return 0;
}
