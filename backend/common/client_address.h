#pragma once

#include <QHostAddress>
#include <QString>

namespace qel::backend {

// The form in which per-client limits count a peer address: an IPv4 address as it is (also when
// it arrives IPv4-mapped on an IPv6 socket), an IPv6 address by its /64 prefix, the block a
// single customer's network gets, so that one client cannot step around a limit by changing the
// low bits of its address.
QString clientAddressKey(const QHostAddress& peer);

} // namespace qel::backend
