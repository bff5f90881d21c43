/*
 * Walks a model's cells through its public roles and builds one string, either CSV bytes or an
 * HTML table. Both builders settle the column list once, before the headings, and reuse it for
 * each row, so headings and values stay aligned. Rows come in the model's own order, and the model
 * is only read.
 */
#include "widgets/table_export.h"

#include "widgets/table_model.h"

#include <QAbstractItemModel>
#include <QList>

namespace qel {

namespace {

// Only the text of a cell is taken, so a subtitle, icon or badge style does not reach the export.
// A model that gives no CellContent falls back to its display text.
QString cellText(const QAbstractItemModel& model, int row, int column) {
    const QModelIndex index = model.index(row, column);
    const QVariant cell = index.data(TableModel::CellRole);
    if (cell.canConvert<CellContent>())
        return cell.value<CellContent>().text;
    return index.data(Qt::DisplayRole).toString();
}

// Every column but those of buttons only, which have nothing to export.
QList<int> exportedColumns(const QAbstractItemModel& model) {
    // Null for a model that is not a TableModel, and then all its columns are kept.
    const auto* table = qobject_cast<const TableModel*>(&model);
    QList<int> columns;
    for (int column = 0; column < model.columnCount(); ++column) {
        if (!table || !table->holdsButtonsOnly(column))
            columns.append(column);
    }
    return columns;
}

QString headingText(const QAbstractItemModel& model, int column) {
    // A heading wrapped onto two lines is one heading.
    return model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().simplified();
}

} // namespace

QByteArray csvField(const QString& value) {
    QString text = value;
    // Must come before quoting, so that the apostrophe lands inside the quotes: =A1,"x" becomes
    // '=A1,"x" and then "'=A1,""x""". A negative number is marked too: -5 is written as '-5.
    if (!text.isEmpty() && (text.front() == u'=' || text.front() == u'+' || text.front() == u'-' ||
                            text.front() == u'@' || text.front() == u'\t' || text.front() == u'\r'))
        text.prepend(u'\'');
    const bool quoted = text.contains(u',') || text.contains(u'"') || text.contains(u'\n') || text.contains(u'\r');
    if (!quoted)
        return text.toUtf8();
    text.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return '"' + text.toUtf8() + '"';
}

QByteArray tableToCsv(const QAbstractItemModel& model) {
    const QList<int> columns = exportedColumns(model);
    QByteArray csv("\xEF\xBB\xBF");
    const auto line = [&csv, &columns](const auto& fieldOf) {
        for (qsizetype i = 0; i < columns.size(); ++i) {
            // The separator is added outside csvField, which would otherwise quote it as part of a
            // value.
            if (i > 0)
                csv += ',';
            csv += csvField(fieldOf(columns[i]));
        }
        csv += "\r\n";
    };
    line([&model](int column) { return headingText(model, column); });
    for (int row = 0; row < model.rowCount(); ++row)
        line([&model, row](int column) { return cellText(model, row, column); });
    return csv;
}

QString tableToHtml(const QAbstractItemModel& model, const QString& title) {
    const QList<int> columns = exportedColumns(model);
    QString html = QStringLiteral("<h2>") + title.toHtmlEscaped() +
                   QStringLiteral("</h2><table border=\"1\" cellspacing=\"0\" cellpadding=\"4\" width=\"100%\"><tr>");
    for (const int column : columns)
        html += QStringLiteral("<th align=\"left\">") + headingText(model, column).toHtmlEscaped() + QStringLiteral("</th>");
    html += QStringLiteral("</tr>");
    for (int row = 0; row < model.rowCount(); ++row) {
        html += QStringLiteral("<tr>");
        for (const int column : columns)
            html += QStringLiteral("<td>") + cellText(model, row, column).toHtmlEscaped() + QStringLiteral("</td>");
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

} // namespace qel
