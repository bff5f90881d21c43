#pragma once

// Which backend base URLs the program accepts, from the settings screen and from an
// installation's configuration alike. Every sign-in posts the password to the base URL and
// every data request carries the session token, so an address that would send them
// unencrypted over the network, or that is no web address at all, is refused instead of
// being used silently. Plain http:// stays possible for a backend on this computer
// (development, the local reference server), where nothing crosses a network.

#include <QString>

namespace qel {

enum class BackendUrlVerdict {
    Acceptable,  // empty, https://, or http:// to this computer
    NotAUrl,     // no http(s) scheme, no host, spaces, a query or a fragment
    Unencrypted, // http:// to another computer
};

// The verdict on `text` as typed; surrounding white space is ignored (the engine trims it).
// Empty is acceptable: it means that no backend is configured.
BackendUrlVerdict checkBackendUrl(const QString& text);

// Whether `host`, as QUrl gives it, names this computer: localhost or a loopback address
// (127.x.x.x, ::1, ::ffff:127.x.x.x).
bool isLoopbackHost(const QString& host);

// The base URL of the backend host this program was built for, "https://<host>/backend/api";
// empty when the build names no host.
QString builtInBackendUrl();

} // namespace qel
