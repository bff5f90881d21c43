#pragma once

// Which backend base URLs the settings screen saves. Every sign-in posts the password to
// the base URL and every data request carries the session token, so an address that would
// send them unencrypted over the network, or that is no web address at all, is refused with
// a message instead of being saved silently. Plain http:// stays possible for a backend on
// this computer (development, the local reference server), where nothing crosses a network.

#include <QString>

namespace qel {

enum class BackendUrlVerdict {
    Acceptable,  // empty, https://, or http:// to this computer
    NotAUrl,     // no http(s) scheme, no host, spaces, a query or a fragment
    Unencrypted, // http:// to another computer
};

// The verdict on `text` as typed; surrounding white space is ignored (the engine trims it).
BackendUrlVerdict checkBackendUrl(const QString& text);

// Whether `host` (as QUrl gives it) names this computer: localhost or a loopback address.
bool isLoopbackHost(const QString& host);

// The message shown when a URL is refused; empty for an acceptable one.
QString backendUrlProblem(BackendUrlVerdict verdict);

} // namespace qel
