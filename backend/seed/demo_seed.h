#pragma once

// The demonstration airport (Dubai International, data id "APT-DXB-9021") with its users and
// operational lists. Every date-time is the seeding moment plus or minus a fixed number of
// seconds, so a freshly seeded database looks current.

#include "store/account_store.h"
#include "store/record_store.h"

#include <QDateTime>
#include <QList>

#include <vector>

namespace qel::backend {

struct SeedUser {
    QString username;
    QString email;
    QString fullName;
    QString role;
};

struct SeedList {
    const RecordTable* table;
    QList<RecordRow> rows;
};

struct DemoDataSet {
    Airport airport;
    QList<SeedUser> users;
    std::vector<SeedList> lists;
};

DemoDataSet demoDataSet(const QDateTime& t0);

} // namespace qel::backend
