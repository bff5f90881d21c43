/*
 * Turns backend failures into sentences in the display language. Causes and data areas are mapped
 * to keys of the translation table, and the HTTP status or the cause is then put in place of the
 * text's %1. A data load message is built from the inside out: first the cause, then the line
 * around it.
 */
#include "localization/failure_texts.h"

#include "localization/app_localizations.h"

namespace qel {

namespace {

QString text(const char* key, const QString& languageCode) {
    return AppLocalizations::t(QString::fromLatin1(key), languageCode);
}

// The last area leaves the switch and shares the final return, so a value outside the enumeration
// also gets a valid key.
const char* areaKey(DataArea area) {
    switch (area) {
    case DataArea::Flights:
        return "load_failed_flights";
    case DataArea::Resources:
        return "load_failed_resources";
    case DataArea::Invoices:
        return "load_failed_invoices";
    case DataArea::Bags:
        return "load_failed_bags";
    case DataArea::FboMovements:
        return "load_failed_movements";
    case DataArea::RampTasks:
        break;
    }
    return "load_failed_tasks";
}

} // namespace

QString failureCauseText(const backend::BackendFailure& failure, const QString& languageCode) {
    using backend::FailureCause;
    // A status outside 2xx says more than the reader's complaint: a proxy's error page, a
    // gateway that is down.
    const bool errorStatus = failure.httpStatus >= 300;
    switch (failure.cause) {
    case FailureCause::Unreachable:
        return text("cause_unreachable", languageCode);
    case FailureCause::Untrusted:
        return text("cause_untrusted", languageCode);
    case FailureCause::TimedOut:
        return text("cause_timed_out", languageCode);
    case FailureCause::TooLarge:
        return text("cause_too_large", languageCode);
    case FailureCause::Unreadable:
        // An unreadable answer with status 502 is reported as an error page (HTTP 502), one with
        // status 200 as an answer that could not be read.
        return errorStatus ? text("cause_error_page", languageCode).arg(failure.httpStatus)
                           : text("cause_unreadable", languageCode);
    case FailureCause::Refused:
        return errorStatus ? text("cause_refused_status", languageCode).arg(failure.httpStatus)
                           : text("cause_refused", languageCode);
    case FailureCause::InvalidAddress:
        return text("cause_invalid_address", languageCode);
    case FailureCause::Cancelled:
        break;
    }
    return text("cause_cancelled", languageCode);
}

QString dataLoadFailureText(const QList<DataLoadFailure>& failures, const QString& languageCode) {
    if (failures.isEmpty())
        return QString();
    const QString cause = failureCauseText(failures.first().failure, languageCode);
    // Several failures get the general line, but only the first one's cause is told, so the order
    // of the list matters.
    const char* key = failures.size() == 1 ? areaKey(failures.first().area) : "load_failed_all";
    return text(key, languageCode).arg(cause);
}

} // namespace qel
