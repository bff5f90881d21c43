/*
 * Presents the flights of one type as table rows, with headings and statuses in the board
 * language. setBoard() is the entry point: a new type rebuilds the rows, while the same type only
 * applies the listed changes, and a new language announces just the texts it affects. The view
 * then reads cells through data(), which formats them on demand; translated statuses are cached
 * until the language changes.
 */
#include "views/fids/fids_board_model.h"

#include "localization/app_localizations.h"
#include "widgets/formatters.h"

#include <QColor>

namespace qel {

namespace {

const QString kNone = QStringLiteral("--");

// Only the test trims; a code that passes is returned as stored.
QString codeOrNone(const OptionalText& code) {
    // A blank code reads as a fault on a display board; it shows like a missing one.
    return code && !code->trimmed().isEmpty() ? *code : kNone;
}

} // namespace

// Starts on departures in the first rotation language, so that list must not be empty.
FidsBoardModel::FidsBoardModel(const fids::FidsBoardStyle& style, QObject* parent)
    : SyncedTableModel(parent), _style(style), _type(fids::kDeparture),
      _language(fids::rotationLanguages().constFirst()) {}

void FidsBoardModel::setBoard(const QList<FlightRecord>& flights, const ListChanges& changes,
                              const QString& type, const QString& languageCode) {
    const bool languageChanged = languageCode != _language;
    if (languageChanged) {
        _language = languageCode;
        // The cache is keyed by status alone, so its texts belong to one language. It is emptied
        // before the row updates below, because a view may read cells again as soon as it is
        // notified.
        _statusTexts.clear();
    }
    const auto ofType = [&type](const FlightRecord& flight) { return flight.flightType == type; };

    // The first call takes this branch even when the type equals the initial one, since no rows
    // have been loaded yet.
    if (type != _type || !_shown) {
        _type = type;
        _shown = true;
        _rows.reset(flights, ofType, rowEvents());
        // The route and gate headings depend on the type, so they change with it. A language
        // change on the same call is covered as well, as the rows are reset.
        emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
        return;
    }

    _rows.sync(flights, ofType, changes, rowEvents());
    // Untranslated statuses do not depend on the language and need no repaint. The row check keeps
    // index() from being asked for row -1 on an empty board.
    if (languageChanged && _style.translateStatus && rowCount() > 0)
        emit dataChanged(index(0, StatusColumn), index(rowCount() - 1, StatusColumn), {Qt::DisplayRole});
    if (languageChanged)
        emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

QString FidsBoardModel::heading(int column) const {
    const bool departures = _type == fids::kDeparture;
    // The order must match the column enum. The two null entries are the route and gate columns,
    // whose keys depend on the type and are chosen before the table is read.
    static const char* const keys[ColumnCount] = {"time",  "flight", "airline", nullptr,
                                                  nullptr, "stand",  "status"};
    QString key;
    if (column == RouteColumn)
        key = departures ? QStringLiteral("destination") : QStringLiteral("origin");
    else if (column == GateColumn)
        key = departures ? QStringLiteral("gate") : QStringLiteral("belt");
    else if (column >= 0 && column < ColumnCount)
        key = QString::fromLatin1(keys[column]);
    return AppLocalizations::t(key, _language).toUpper();
}

// Each status is translated once per language. The key is the status in lower case, so "DELAYED"
// is looked up as "delayed" and the result is put back in capitals.
QString FidsBoardModel::statusText(const QString& status) const {
    if (!_style.translateStatus)
        return status;
    auto found = _statusTexts.constFind(status);
    if (found == _statusTexts.constEnd())
        found = _statusTexts.insert(status, AppLocalizations::t(status.toLower(), _language).toUpper());
    return *found;
}

// The type decides which end of the flight is shown: departures give the destination and gate,
// arrivals the origin and carousel. A route reads like "London (LHR)".
QString FidsBoardModel::cellText(const FlightRecord& flight, int column) const {
    const bool departures = _type == fids::kDeparture;
    switch (column) {
    case TimeColumn:
        return formatTime(flight.scheduledTime);
    case FlightColumn:
        return flight.flightNumber;
    case AirlineColumn:
        return flight.airlineName;
    case RouteColumn: {
        const QString route =
            departures ? flight.destinationName + QStringLiteral(" (") + flight.destinationIata + u')'
                       : flight.originName + QStringLiteral(" (") + flight.originIata + u')';
        return _style.upperCaseRoute ? route.toUpper() : route;
    }
    case GateColumn:
        return codeOrNone(departures ? flight.gateCode : flight.carouselCode);
    case StandColumn:
        return codeOrNone(flight.standCode);
    case StatusColumn:
        return statusText(flight.status);
    default:
        return {};
    }
}

// The table is flat: a valid parent is a cell, and cells have no children.
int FidsBoardModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(_rows.size());
}

int FidsBoardModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant FidsBoardModel::data(const QModelIndex& index, int role) const {
    // Checked before flightAt(), so a stale index past the last row gives an empty value and not a
    // read outside the list.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= ColumnCount)
        return {};
    const FlightRecord& flight = flightAt(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return cellText(flight, index.column());
    case Qt::ForegroundRole:
        if (index.column() == FlightColumn)
            return QColor::fromRgba(fids::kAmber);
        // The status text and the accent bar take their colour from the same function, so they
        // agree.
        if (index.column() == StatusColumn)
            return QColor::fromRgba(_style.statusColor(flight.status));
        if (index.column() == AirlineColumn)
            return QColor::fromRgba(fids::kMutedCellText);
        return QColor::fromRgba(fids::kCellText);
    case Qt::TextAlignmentRole:
        // Stored as Qt::Alignment, the type the delegate asks for when it reads the value back.
        return QVariant::fromValue((index.column() == StatusColumn ? Qt::AlignRight : Qt::AlignLeft) |
                                   Qt::AlignVCenter);
    // Does not depend on the column, although the delegate asks for it only in the time column.
    case AccentRole:
        return QColor::fromRgba(_style.statusColor(flight.status));
    default:
        return {};
    }
}

QVariant FidsBoardModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return heading(section);
    case Qt::TextAlignmentRole:
        // Mirrors the alignment of the cells, so each heading sits on the same side as its
        // column's texts.
        return QVariant::fromValue((section == StatusColumn ? Qt::AlignRight : Qt::AlignLeft) |
                                   Qt::AlignVCenter);
    default:
        return {};
    }
}

} // namespace qel
