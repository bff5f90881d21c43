#pragma once

// A table taken out of the program, as the table shows it (its filters applied; columns of
// buttons left out), the headings first: as a CSV file a spreadsheet opens as it is, or printed.
//
// CSV: UTF-8 with a
// byte-order mark, so that spreadsheets read Arabic and Chinese; RFC 4180 quoting, lines ended
// by CR LF; a value that a spreadsheet would run as a formula (it starts with = + - @, a tab or
// a carriage return) is made inert with a leading apostrophe.

#include <QByteArray>
#include <QString>

class QAbstractItemModel;

namespace qel {

QByteArray tableToCsv(const QAbstractItemModel& model);

// The same rows as an HTML table under `title`, for printing (QTextDocument); texts escaped.
QString tableToHtml(const QAbstractItemModel& model, const QString& title);

// One field of a CSV line, quoted where it has to be and made inert.
QByteArray csvField(const QString& value);

} // namespace qel
