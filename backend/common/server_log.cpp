/*
 * Writes each log line to standard error in one call, stamped with local time to the millisecond,
 * then flushes.
 */
#include "common/server_log.h"

#include <QDateTime>

#include <cstdio>

namespace qel::backend {

void serverLog(const QString& line) {
    const QByteArray text =
        QDateTime::currentDateTime().toString(Qt::ISODateWithMs).toUtf8() + ' ' + line.toUtf8() + '\n';
    std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
    std::fflush(stderr);
}

} // namespace qel::backend
