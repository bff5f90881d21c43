/*
 * Supplies the fixed looks of the two flight boards and the arithmetic that shrinks them to a
 * narrow width. The two styles are each built once, on first use, and handed out by const
 * reference, so callers share one copy. To size a board, take the scale from scaleFor, which
 * compares the width with the style's naturalWidth, then pass that same scale to
 * FidsBoardSizes::of and to columnWidth so that type, rows and columns shrink together. Status
 * colours are reached through the function pointer held in each style.
 */
#include "views/fids/fids_board_style.h"

#include <numeric>

namespace qel::fids {

const QStringList& rotationLanguages() {
    static const QStringList languages = {QStringLiteral("en"), QStringLiteral("ar"), QStringLiteral("fr"),
                                          QStringLiteral("es"), QStringLiteral("zh"), QStringLiteral("de")};
    return languages;
}

// The match is exact and case-sensitive, so a translated or lower-case status falls through to
// green.
QRgb boardStatusColor(const QString& status) {
    if (status == QLatin1String("BOARDING") || status == QLatin1String("ACTIVE"))
        return kAmber;
    if (status == QLatin1String("GATE CLOSED") || status == QLatin1String("DELAYED"))
        return kOrange;
    if (status == QLatin1String("CANCELLED"))
        return kRed;
    return kGreen;
}

QRgb kioskStatusColor(const QString& status) {
    QRgb color =
        status == QLatin1String("BOARDING") || status == QLatin1String("FINAL CALL") ? kAmber : kGreen;
    if (status == QLatin1String("DELAYED") || status == QLatin1String("CANCELLED"))
        color = kRed;
    return color;
}

QString FidsBoardStyle::clockCaption(const QString& utcTime, const QString& city) const {
    // Both values go into one arg() call, so a "%1" inside the city text is not itself replaced.
    if (showsCity)
        return QStringLiteral("UTC: %1 \u2022 LOC: %2").arg(utcTime, city);
    return QStringLiteral("UTC %1 \u2022 LOC TIME").arg(utcTime);
}

int FidsBoardStyle::naturalWidth() const {
    // For the board this is 820 + 160 = 980, for the kiosk 1040 + 170 = 1210.
    return std::accumulate(columnWidths.begin(), columnWidths.end(), 0) + minimumStatusWidth;
}

FidsBoardSizes FidsBoardSizes::of(const FidsBoardStyle& style, qreal scale) {
    // The floor of 1 keeps a size from rounding to zero at a very small scale.
    const auto scaled = [scale](int size) { return qMax(1, qRound(size * scale)); };
    FidsBoardSizes sizes;
    sizes.scale = scale;
    // A style without a gap skips the floor of 1, which would otherwise open a one-pixel gap
    // between its rows.
    sizes.rowGap = style.rowGap > 0 ? scaled(style.rowGap) : 0;
    sizes.rowHeight = scaled(style.rowHeight);
    sizes.cellPixelSize = scaled(style.cellPixelSize);
    sizes.headingPixelSize = scaled(style.headingPixelSize);
    sizes.headingHeight = scaled(style.headingHeight);
    sizes.cellPadding = scaled(style.cellPadding);
    return sizes;
}

qreal FidsBoardSizes::scaleFor(const FidsBoardStyle& style, int width) {
    const int natural = style.naturalWidth();
    // The first test also keeps the division below from dividing by zero.
    if (natural <= 0 || width >= natural)
        return 1;
    // A board given 490 of its 980 pixels gets 0.5; a negative width counts as 0.
    return qMax(0, width) / static_cast<qreal>(natural);
}

int FidsBoardSizes::columnWidth(const FidsBoardStyle& style, qreal scale, int column) {
    int before = 0;
    for (int c = 0; c < column; ++c)
        before += style.columnWidth(c);
    // Rounds the column's two edges, not its width. At scale 0.75 the board's last two 90-pixel
    // columns have edges 480, 548 and 615, so they take 68 and 67, together the exact 135; rounded
    // singly they would take 136. The column must be 0 to 5, as the array's at() throws beyond
    // that.
    return qRound((before + style.columnWidth(column)) * scale) - qRound(before * scale);
}

const FidsBoardStyle& FidsBoardStyle::board() {
    static const FidsBoardStyle style = [] {
        FidsBoardStyle s;
        s.face = Face::Board;
        s.columnWidths = {100, 120, 180, 240, 90, 90};
        // The widest status word ("EMBARQUEMENT") with its padding; with the margins, the
        // columns fit beside the sidebar of a 1280-pixel window without scrolling.
        s.minimumStatusWidth = 160;
        s.rowHeight = 46;
        s.rowGap = 0;
        s.cellPixelSize = 16;
        s.headingPixelSize = 12;
        s.headingHeight = 34;
        s.cellPadding = 12;
        s.leadingBar = true;
        s.translateStatus = true;
        s.upperCaseRoute = true;
        s.statusColor = &boardStatusColor;
        s.margin = 16;
        s.iataPixelSize = 30;
        s.titlePixelSize = 24;
        s.clockPixelSize = 30;
        s.titleLetterSpacing = 3;
        s.departuresTitleColor = kCellText;
        s.arrivalsTitleColor = kCellText;
        s.subtitleSuffix = QStringLiteral(" \u2022 TERMINAL OPERATIONS FIDS");
        s.emptyText = QStringLiteral("NO SCHEDULED MOVEMENTS");
        s.showFooter = true;
        s.showsCity = true;
        return s;
    }();
    return style;
}

const FidsBoardStyle& FidsBoardStyle::kiosk() {
    static const FidsBoardStyle style = [] {
        FidsBoardStyle s;
        s.face = Face::Kiosk;
        s.columnWidths = {130, 150, 220, 300, 120, 120};
        // With the margins, the kiosk's columns fit a 1280-pixel television without scrolling.
        s.minimumStatusWidth = 170;
        // The 8 is the row gap set on the next line, leaving 64 pixels for the row itself; change
        // both together.
        s.rowHeight = 64 + 8;
        s.rowGap = 8;
        s.cellPixelSize = 22;
        s.headingPixelSize = 15;
        s.headingHeight = 44;
        s.cellPadding = 14;
        s.leadingBar = false;
        s.translateStatus = false;
        s.upperCaseRoute = false;
        s.statusColor = &kioskStatusColor;
        s.margin = 24;
        s.iataPixelSize = 44;
        s.titlePixelSize = 36;
        s.clockPixelSize = 44;
        s.titleLetterSpacing = 0;
        s.departuresTitleColor = kAmber;
        s.arrivalsTitleColor = kCyan;
        s.subtitleSuffix = QStringLiteral(" \u2022 TERMINAL FLIGHT DISPLAY");
        s.showFooter = false;
        s.showsCity = false;
        return s;
    }();
    return style;
}

// Only the language code varies: "ar" ends the notice with "AR", while the sentence stays in
// English.
QString passengerNotice(const QString& languageCode) {
    return QStringLiteral(
               "PASSENGER NOTICE: Gate closes strictly 20 minutes prior to departure. Please ensure "
               "baggage meets IATA hand-carry guidelines. Current display language: ") +
           languageCode.toUpper();
}

} // namespace qel::fids
