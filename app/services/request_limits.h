#pragma once

// Limits of one request to the backend. A backend that accepts the connection and then says
// nothing, or drips its answer a byte at a time, would otherwise hold a sign-in or a data load
// for ever; an answer of absurd size would take the machine's memory. A request that runs into a
// limit fails like a connection that broke (GatewayError), with a text that names the limit.
//
// Bytes alone do not bound what an answer costs: a list of empty objects is three bytes a record
// and several hundred bytes of memory once read. A data answer whose lists are longer, or whose
// reading would take more memory, than its limits allow is refused as unreadable before its
// records are made (data_answer.h).
//
// The engine takes its limits from the build settings (build_config.h); tests give small ones.

#include <QtGlobal>

#include <chrono>

namespace qel::backend {

struct RequestLimits {
    // How long the request may go without progress, from the start (connecting included):
    // progress is the request sent, the answer's head complete, and each piece of its body.
    // Zero: no limit.
    std::chrono::milliseconds idleTimeout{0};
    // How long the whole request may take, the answer's body included. Zero: no limit.
    std::chrono::milliseconds totalTimeout{0};
    // The largest answer body read, in bytes; a longer one is refused unread. Zero: no limit.
    qint64 maxAnswerBytes = 0;
    // The most records one list of a data answer may hold. Zero: no limit.
    qsizetype maxListRecords = 0;
    // The most memory reading one data answer may hold beside its bytes (the reader's index of
    // it, the records and their texts, or Qt's document of it), in bytes. Zero: no limit.
    qint64 maxAnswerMemory = 0;
};

} // namespace qel::backend
