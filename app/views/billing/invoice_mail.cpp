/*
 * Builds mailbox addresses by joining fixed text with a lower-cased code, tests header texts one
 * character at a time, and assembles a mailto: URL from a message. mailtoUrl() encodes each part
 * on its own before joining them. It does not call mailHeaderProblem(), so a caller that wants
 * that check has to run it first.
 */
#include "views/billing/invoice_mail.h"

#include <QByteArray>

namespace qel {

QString airlineBillingAddress(const QString& airlineCode) {
    return QStringLiteral("billing@") + airlineCode.toLower() + QStringLiteral(".airline.example");
}

QString airlineDisbursementAddress(const QString& airlineCode) {
    return QStringLiteral("disbursements@") + airlineCode.toLower() + QStringLiteral(".airline.example");
}

QString airportFinanceArchiveAddress(const QString& iataCode) {
    return QStringLiteral("finance-archive@") + iataCode.toLower() +
           QStringLiteral(".airport-authority.example");
}

std::optional<QString> mailHeaderProblem(const QString& fieldName, const QString& text) {
    for (const QChar c : text) {
        // Other_Control covers CR, LF, tab and NUL. U+2028 and U+2029 belong to Unicode categories
        // of their own, so they are compared by name. An empty text passes.
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator) {
            return QStringLiteral("%1 must be on one line, without line breaks or control characters.")
                .arg(fieldName);
        }
    }
    return std::nullopt;
}

namespace {

// Percent-encodes everything but the unreserved characters and `keep`.
QByteArray encoded(const QString& text, const QByteArray& keep = {}) {
    return QUrl::toPercentEncoding(text, keep);
}

} // namespace

QUrl mailtoUrl(const MailMessage& message) {
    // Addresses keep "@" readable and "," as the separator of several recipients.
    const QByteArray addressKeep = QByteArrayLiteral("@,");
    QByteArray url = QByteArrayLiteral("mailto:") + encoded(message.to, addressKeep);
    QList<QByteArray> query;
    if (!message.cc.isEmpty())
        query.append(QByteArrayLiteral("cc=") + encoded(message.cc, addressKeep));
    query.append(QByteArrayLiteral("subject=") + encoded(message.subject));
    QString body = message.body;
    // CR LF is folded to LF first, so that the next step cannot turn it into CR CR LF: "a\r\nb\nc"
    // ends as "a\r\nb\r\nc".
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    body.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    query.append(QByteArrayLiteral("body=") + encoded(body));
    url += '?' + query.join('&');
    return QUrl::fromEncoded(url, QUrl::StrictMode);
}

} // namespace qel
