#pragma once

// Requests to the backend over Qt Network: one QNetworkAccessManager, whose connections are
// kept alive between requests, TLS peers verified as tls_trust.h says.

#include "services/transport.h"

#include <memory>

namespace qel::backend {

class NetworkTransport final : public Transport {
public:
    NetworkTransport();
    // Ends the requests still in flight first (abortAll), so that no coroutine is left waiting
    // on a reply that its manager would delete without finishing.
    ~NetworkTransport() override;

    QCoro::Task<Exchange> exchange(QByteArray method, QString url, Headers headers, QByteArray body,
                                   RequestLimits limits) override;
    void abortAll() override;
    QNetworkAccessManager* manager() override { return _manager.get(); }

private:
    std::unique_ptr<QNetworkAccessManager> _manager;
};

} // namespace qel::backend
