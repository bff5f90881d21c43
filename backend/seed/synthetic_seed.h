#pragma once

// Generated records for load and scale tests. Each row is computed from its index alone, so the
// same counts always give the same data (apart from times, which follow the seeding moment), and
// rows can be produced one at a time without holding them all in memory.

#include "store/account_store.h"
#include "store/record_store.h"

#include <QDateTime>

namespace qel::backend {

// `index` counts from 0; `id` is the record id to store.
RecordRow syntheticFlight(qint64 index, qint64 id, const Airport& airport, const QDateTime& t0);
RecordRow syntheticBag(qint64 index, qint64 id, const QDateTime& t0);
RecordRow syntheticInvoice(qint64 index, qint64 id, const Airport& airport, const QDateTime& t0);

} // namespace qel::backend
