#pragma once

// The two readers of a data answer must agree: the fast one (simdjson) and the reference (Qt's
// JSON reader and fromJson) give the same verdict, the same failure texts and the same records
// for any body. A disagreement is a finding: both verdicts are printed and the target aborts.

#include "services/data_answer.h"

#include <cstdio>
#include <cstdlib>

namespace qel::fuzz {

// A fixed moment, so that a finding reproduces.
inline const QDateTime& fixedNow() {
    static const QDateTime now = QDateTime::fromSecsSinceEpoch(1'797'327'900, Qt::UTC);
    return now;
}

inline QByteArray describe(const backend::DataAnswer& answer) {
    QByteArray text =
        "failure=[" + answer.failure.toUtf8() + "] success=" + QByteArray::number(answer.success) +
        " hasData=" + QByteArray::number(answer.hasData) + " fast=" + QByteArray::number(answer.readFast);
    for (const backend::ListOutcome& list : answer.lists) {
        const qsizetype count = std::visit([](const auto& records) { return records.size(); }, list.records);
        text += " | present=" + QByteArray::number(list.present) + " records=" + QByteArray::number(count) +
                " failure=[" + list.failure.toUtf8() + "]";
    }
    return text;
}

inline bool agree(const backend::DataAnswer& a, const backend::DataAnswer& b) {
    if (a.failure != b.failure || a.success != b.success || a.hasData != b.hasData ||
        a.lists.size() != b.lists.size())
        return false;
    for (qsizetype i = 0; i < a.lists.size(); ++i) {
        const backend::ListOutcome& x = a.lists.at(i);
        const backend::ListOutcome& y = b.lists.at(i);
        if (x.present != y.present || x.failure != y.failure || !(x.records == y.records))
            return false;
    }
    return true;
}

// Reads `body` with both readers and aborts when they differ.
inline void requireAgreement(const QByteArray& body, const QByteArray& contentType) {
    const backend::DataAnswer fast =
        backend::readDataAnswer(body, contentType, backend::allListRequests(), fixedNow());
    const backend::DataAnswer reference =
        backend::readDataAnswerWithQt(body, contentType, backend::allListRequests(), fixedNow());
    if (agree(fast, reference))
        return;
    std::fprintf(stderr, "The readers disagree.\ncontent type: %s\nQt:   %s\nfast: %s\n",
                 contentType.constData(), describe(reference).constData(), describe(fast).constData());
    std::abort();
}

} // namespace qel::fuzz
