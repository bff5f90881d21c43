#include "services/backend_url.h"

#include "build_config.h"

#include <QHostAddress>
#include <QUrl>

#include <algorithm>

namespace qel {

bool isLoopbackHost(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

BackendUrlVerdict checkBackendUrl(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return BackendUrlVerdict::Acceptable;
    // Endpoint paths are appended to the base: a query or fragment would swallow them, and
    // inner white space is a typing slip rather than part of an address.
    if (trimmed.contains(QLatin1Char('?')) || trimmed.contains(QLatin1Char('#')) ||
        std::any_of(trimmed.cbegin(), trimmed.cend(), [](QChar c) { return c.isSpace(); }))
        return BackendUrlVerdict::NotAUrl;
    const QUrl url(trimmed, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"https" && scheme != u"http") || url.host().isEmpty())
        return BackendUrlVerdict::NotAUrl;
    if (scheme == u"http" && !isLoopbackHost(url.host()))
        return BackendUrlVerdict::Unencrypted;
    return BackendUrlVerdict::Acceptable;
}

QString builtInBackendUrl() {
    const QString host = QString::fromUtf8(build::kBackendHost).trimmed();
    if (host.isEmpty())
        return {};
    return QStringLiteral("https://") + host + QStringLiteral("/backend/api");
}

} // namespace qel
