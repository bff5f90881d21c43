#pragma once

// The JSON forms of an airport and a user in sign-in and registration answers.

#include "store/account_store.h"

#include <QJsonObject>

namespace qel::backend {

QJsonObject airportJson(const Airport& airport);
QJsonObject userJson(const User& user); // never includes the password hash

} // namespace qel::backend
