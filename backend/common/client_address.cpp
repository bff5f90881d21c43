/*
 * Reduces a peer address to the text under which a client is counted.
 */
#include "common/client_address.h"

namespace qel::backend {

QString clientAddressKey(const QHostAddress& peer) {
    bool isIpv4 = false;
    const quint32 ipv4 = peer.toIPv4Address(&isIpv4);
    if (isIpv4)
        return QHostAddress(ipv4).toString();
    if (peer.protocol() != QAbstractSocket::IPv6Protocol)
        return peer.toString();
    Q_IPV6ADDR address = peer.toIPv6Address();
    // Bytes 8 to 15 are the low 64 bits: 2001:db8::1:2 becomes "2001:db8::/64".
    for (int i = 8; i < 16; ++i)
        address[i] = 0;
    return QHostAddress(address).toString() + QStringLiteral("/64");
}

} // namespace qel::backend
