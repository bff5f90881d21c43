#pragma once

// The two faces of the flight information board: the operator's board inside the shell and
// the unattended kiosk on a concourse television. Both are the same widget (FidsBoard) and the
// same model and delegate; everything in which they differ is written down here, once.

#include <QRgb>
#include <QString>
#include <QStringList>

#include <array>

namespace qel::fids {

inline const QString kDeparture = QStringLiteral("DEPARTURE");
inline const QString kArrival = QStringLiteral("ARRIVAL");

// The languages a board rotates through, in order (not the order of the shell's picker).
const QStringList& rotationLanguages();
// Six seconds per language: a full cycle takes 36 seconds.
inline constexpr int kLanguageStepMs = 6000;

// Colours of the board, brighter than the application's status palette: they are read from
// across a hall on a black background.
inline constexpr QRgb kBoardBackground = 0xFF000000;
inline constexpr QRgb kRowEven = 0xFF0A0D12;
inline constexpr QRgb kRowOdd = 0xFF141A23;
inline constexpr QRgb kHeadingBackground = 0xFF0F141B;
inline constexpr QRgb kHeadingText = 0xFF8B98A9;
inline constexpr QRgb kFrame = 0xFF334155;
inline constexpr QRgb kCellText = 0xFFF1F5F9;
inline constexpr QRgb kMutedCellText = 0xFFCBD5E1;
inline constexpr QRgb kCaptionText = 0xFF94A3B8;
inline constexpr QRgb kAmber = 0xFFFBBF24;
inline constexpr QRgb kOrange = 0xFFFB923C;
inline constexpr QRgb kRed = 0xFFF87171;
inline constexpr QRgb kGreen = 0xFF4ADE80;
inline constexpr QRgb kCyan = 0xFF22D3EE;
inline constexpr QRgb kBlue = 0xFF38BDF8;
inline constexpr QRgb kGrey = 0xFF94A3B8;

// The operator's board: status and leading bar, tested on the stored status in this order:
// BOARDING / ACTIVE amber, GATE CLOSED / DELAYED orange, CANCELLED red, anything else green.
QRgb boardStatusColor(const QString& status);
// The kiosk: BOARDING / FINAL CALL amber, anything else green; then DELAYED / CANCELLED red.
QRgb kioskStatusColor(const QString& status);

struct FidsBoardStyle {
    enum class Face { Board, Kiosk };
    Face face = Face::Board;

    // Widths of the first six columns (time, flight, airline, destination or origin, gate or
    // belt, stand); the status column takes the rest, but never less than minimumStatusWidth.
    // On a board narrower than that the columns and their type shrink together (FidsBoardSizes),
    // so every column stays in view: nobody scrolls an unattended board.
    std::array<int, 6> columnWidths{};
    int minimumStatusWidth = 0;

    int rowHeight = 0; // including the gap below each row
    int rowGap = 0;
    int cellPixelSize = 0;
    int headingPixelSize = 0;
    int headingHeight = 0;
    int cellPadding = 0;
    bool leadingBar = false;      // a bar in the status colour at the row's leading edge
    bool translateStatus = false; // the status in the board language, or as stored
    bool upperCaseRoute = false;  // "DUBAI (DXB)" or "Dubai (DXB)"
    QRgb (*statusColor)(const QString& status) = nullptr;

    int margin = 0;
    int iataPixelSize = 0;
    int titlePixelSize = 0;
    int clockPixelSize = 0;
    // Letter spacing of the title; none in Arabic, whose letters join.
    qreal titleLetterSpacing = 0;
    QRgb departuresTitleColor = 0;
    QRgb arrivalsTitleColor = 0;
    QString subtitleSuffix;  // after the airport's name
    QString emptyText;       // when no flight is of the shown type; empty: nothing
    bool showFooter = false; // the passenger notice with the board language
    bool showsCity = false;  // "UTC: 09:41 • LOC: Dubai" or "UTC 09:41 • LOC TIME"

    int columnWidth(int column) const { return columnWidths.at(static_cast<std::size_t>(column)); }
    // The width the columns take at their design widths: the first six and the status column's
    // minimum. Below it the board shrinks in proportion.
    int naturalWidth() const;
    QRgb titleColor(const QString& type) const {
        return type == kDeparture ? departuresTitleColor : arrivalsTitleColor;
    }
    QString clockCaption(const QString& utcTime, const QString& city) const;

    static const FidsBoardStyle& board();
    static const FidsBoardStyle& kiosk();
};

// The sizes of a board's rows and headings at one scale: the style's own at full width, and
// smaller in the same proportion as the columns on a board too narrow for them, so that the
// board looks the same, only smaller.
struct FidsBoardSizes {
    qreal scale = 1;
    int rowHeight = 0; // including the gap below each row
    int rowGap = 0;
    int cellPixelSize = 0;
    int headingPixelSize = 0;
    int headingHeight = 0;
    int cellPadding = 0;

    static FidsBoardSizes of(const FidsBoardStyle& style, qreal scale);
    // The scale at which the columns of `style` fill `width`: 1 when they fit at their design
    // widths.
    static qreal scaleFor(const FidsBoardStyle& style, int width);
    // The width of `column` when the columns are scaled by `scale` (rounded so that the first
    // columns add up to their scaled total, with no pixel lost or gained along the row).
    static int columnWidth(const FidsBoardStyle& style, qreal scale, int column);
};

// The passenger notice at the foot of the operator's board, ending with the board language.
QString passengerNotice(const QString& languageCode);

} // namespace qel::fids
