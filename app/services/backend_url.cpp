#include "services/backend_url.h"

#include "build_config.h"

#include <QUrl>

#include <algorithm>

namespace qel {

bool isLoopbackHost(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || host == u"::1")
        return true;
    // QUrl gives an address in one form whatever way it was typed ("127.1", "0x7f.0.0.1",
    // "[0:0:0:0:0:0:0:1]"): IPv4 as four decimal numbers, and an IPv4 address mapped into IPv6
    // as "::ffff:" and those four numbers. Every IPv4 address 127.x.x.x is this computer.
    QStringView address(host);
    if (address.startsWith(u"::ffff:"))
        address = address.sliced(7);
    const QList<QStringView> numbers = address.split(u'.');
    if (numbers.size() != 4)
        return false;
    for (const QStringView number : numbers) {
        bool ok = false;
        if (number.isEmpty() || number.size() > 3 || number.toUInt(&ok) > 255 || !ok ||
            !std::all_of(number.cbegin(), number.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
            return false;
    }
    return numbers.front() == u"127";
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
