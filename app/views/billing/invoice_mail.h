#pragma once

// The e-mail side of an invoice: the mailbox addresses built from airline and airport codes,
// the check of the fields that become mail headers, and the mailto: address that hands a
// message to the user's mail program.

#include <QString>
#include <QUrl>

#include <optional>

namespace qel {

// The airline's accounts mailbox named on the invoice: "billing@<code>.airline.example".
QString airlineBillingAddress(const QString& airlineCode);
// The airline's disbursements mailbox, the e-mail's default recipient:
// "disbursements@<code>.airline.example".
QString airlineDisbursementAddress(const QString& airlineCode);
// The airport's finance archive, the e-mail's default copy:
// "finance-archive@<iata>.airport-authority.example".
QString airportFinanceArchiveAddress(const QString& iataCode);

// Why a text cannot become a mail header (it holds a line break or another control
// character, which could add headers of its own), or nothing when it can. `fieldName` is
// put in the message.
std::optional<QString> mailHeaderProblem(const QString& fieldName, const QString& text);

struct MailMessage {
    QString to; // one address, or several separated by commas
    QString cc; // may be empty
    QString subject;
    QString body; // lines separated by "\n"
};

// "mailto:<to>?cc=...&subject=...&body=..." with every part percent-encoded, so that no
// text can close its part and start another ("?", "&", "=", "#" and "+" arrive as
// written); line breaks in the body are sent as CR LF. Only the commas between several
// recipients stay as they are.
QUrl mailtoUrl(const MailMessage& message);

} // namespace qel
