#pragma once

// An engine on memory stores talking to a FixtureHttpServer on 127.0.0.1, with the debug
// log captured and the engine's notifications counted.

#include "support/fixture_http_server.h"
#include "support/log_capture.h"
#include "support/memory_stores.h"

#include <QSignalSpy>

#include <functional>
#include <memory>

namespace qel::test {

inline const QByteArray kApiPath = QByteArrayLiteral("/backend/api");

// {"success":true,"data":<data>}
inline QByteArray successEnvelope(const QByteArray& data) {
    return QByteArrayLiteral(R"({"success":true,"data":)") + data + '}';
}

class GatewayFixture {
public:
    // Plain HTTP unless `tls` is given; `clock` and `limits` as for makeTestEngine.
    explicit GatewayFixture(const QSslConfiguration* tls = nullptr, std::function<QDateTime()> clock = {},
                            std::optional<backend::RequestLimits> limits = std::nullopt) {
        listening = tls ? server.listenTls(*tls) : server.listen();
        test = makeTestEngine(std::move(clock), server.origin() + QString::fromLatin1(kApiPath), limits);
        notifications = std::make_unique<QSignalSpy>(test.engine.get(), &QelEngine::changed);
    }

    QelEngine& engine() { return *test.engine; }
    MemoryPreferencesStore& preferences() { return *test.preferences; }
    MemorySecretStore& secrets() { return *test.secrets; }
    int notificationCount() const { return static_cast<int>(notifications->count()); }

    // The answer to `endpoint` below the API base, e.g. "/auth/login.php".
    void answer(const QByteArray& endpoint, CannedResponse response) {
        server.setResponse(kApiPath + endpoint, std::move(response));
    }
    void answerJson(const QByteArray& endpoint, const QByteArray& body, int status = 200) {
        answer(endpoint, CannedResponse::json(body, status));
    }

    // Paths of the requests received so far, without the API base.
    QList<QByteArray> endpointsRequested() const {
        QList<QByteArray> endpoints;
        for (const RecordedRequest& request : server.requests) {
            endpoints.append(request.path.startsWith(kApiPath) ? request.path.mid(kApiPath.size())
                                                               : request.path);
        }
        return endpoints;
    }

    FixtureHttpServer server;
    bool listening = false;
    TestEngine test;
    LogCapture log;
    std::unique_ptr<QSignalSpy> notifications;
};

} // namespace qel::test
