#pragma once

// A table as a CSV file a spreadsheet opens as it is: the rows and columns as the table shows
// them (its filters applied; columns of buttons left out), the headings first. UTF-8 with a
// byte-order mark, so that spreadsheets read Arabic and Chinese; RFC 4180 quoting, lines ended
// by CR LF; a value that a spreadsheet would run as a formula (it starts with = + - @, a tab or
// a carriage return) is made inert with a leading apostrophe.

#include <QByteArray>
#include <QString>

class QAbstractItemModel;

namespace qel {

QByteArray tableToCsv(const QAbstractItemModel& model);

// One field of a CSV line, quoted where it has to be and made inert.
QByteArray csvField(const QString& value);

} // namespace qel
