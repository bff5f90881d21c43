#pragma once

namespace qel::backend {

class SqliteDatabase;

// Sets the connection options and creates every table that does not exist yet.
void applySchema(SqliteDatabase& db);

} // namespace qel::backend
