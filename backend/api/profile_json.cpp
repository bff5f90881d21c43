/*
 * Copies chosen fields of the stored records into the JSON objects that clients receive. The
 * fields are listed one by one, so a new member of Airport or User stays out of the answers until
 * it is added here.
 */
#include "api/profile_json.h"

namespace qel::backend {

// Identifies the airport by its dataid; the id that the record lists are selected by is left out.
QJsonObject airportJson(const Airport& airport) {
    return QJsonObject{{"dataid", airport.dataId},
                       {"iata_code", airport.iataCode},
                       {"icao_code", airport.icaoCode},
                       {"name", airport.name},
                       {"city", airport.city},
                       {"country", airport.country},
                       {"runways_count", airport.runwaysCount},
                       {"terminals_count", airport.terminalsCount}};
}

QJsonObject userJson(const User& user) {
    return QJsonObject{{"id", user.id},
                       {"username", user.username},
                       {"email", user.email},
                       {"full_name", user.fullName},
                       {"role", user.role}};
}

} // namespace qel::backend
