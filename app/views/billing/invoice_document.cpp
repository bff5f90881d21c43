/*
 * Turns one invoice and the airport's profile into a tax invoice page and draws it with QPainter
 * at a fixed width and a height that follows from the text. The constructor prepares the invoice's
 * and airport's strings once; a single layout routine then walks down the page section by section,
 * carrying a y position. That routine runs with a painter to draw, or without one to learn the
 * height, so the two results agree as long as both use the same paint device. The preview widget
 * measures the document when it is built, fixes its own size to the result and paints the same
 * document on each paint event.
 */
#include "views/billing/invoice_document.h"

#include "theme/app_theme.h"
#include "views/billing/invoice_mail.h"
#include "widgets/formatters.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <cmath>

namespace qel {

namespace {

const QString kBullet = QStringLiteral("\u2022");

// Layout constants of the document, in logical pixels.
constexpr qreal kLogoSide = 56;
constexpr qreal kGap = 16;
constexpr qreal kSectionGap = 20;
constexpr qreal kColumnGap = 24;
constexpr qreal kCellPaddingX = 12;
constexpr qreal kCellPaddingY = 10;
constexpr qreal kBoxPadding = 14;
constexpr qreal kBadgePaddingX = 10;
constexpr qreal kBadgePaddingY = 4;
// Stands in for "no limit" when a natural width is measured: far wider than any page text, so
// width never forces a wrap.
constexpr qreal kUnboundedWidth = 1e6;

// The look of one piece of text. The constants below fill it by position, so a new member belongs
// at the end, with a default.
struct TextStyle {
    int pixelSize = 12;
    bool bold = false;
    QRgb color = AppTheme::kText;
    bool monospace = false;
};

const TextStyle kIssuerName{18, true, AppTheme::kText};
const TextStyle kSmall{12, false, AppTheme::kLabel};
const TextStyle kCaption{11, true, AppTheme::kLabel};
const TextStyle kBillToName{15, true, AppTheme::kText};
const TextStyle kInvoiceNumber{13, true, AppTheme::kText, true};
const TextStyle kDetail{12, false, AppTheme::kText};
const TextStyle kCell{12, false, AppTheme::kText};
const TextStyle kCellStrong{12, true, AppTheme::kText};
const TextStyle kTotal{15, true, AppTheme::kBlue};
const TextStyle kReference{11, false, AppTheme::kText, true};

// Sizes are set in pixels, not points, so text keeps its proportion to the layout constants, which
// are in the same unit, whatever resolution the device has.
QFont fontOf(const TextStyle& style) {
    QFont font = style.monospace ? AppTheme::monospaceFont(style.pixelSize) : AppTheme::defaultFont();
    font.setPixelSize(style.pixelSize);
    font.setBold(style.bold);
    return font;
}

// Draws through an optional painter: with none, only measures. Every measurement uses the
// fonts as they are on `device`, so the layout measured is the layout painted.
class DocumentPen {
public:
    // A null painter makes this a measuring pen: the drawing methods then do nothing, while text()
    // still lays out and returns the height. The device is needed in both cases because it decides
    // the font metrics.
    DocumentPen(QPainter* painter, const QPaintDevice* device) : _painter(painter), _device(device) {}

    bool painting() const { return _painter != nullptr; }
    QPainter* painter() const { return _painter; }

    // `text` wrapped into `width` (at word boundaries, or anywhere in a word longer than a
    // line) with its top-left corner at `topLeft`; returns its height.
    qreal text(const QString& text, const TextStyle& style, const QPointF& topLeft, qreal width,
               Qt::Alignment alignment = Qt::AlignLeft) const {
        QTextLayout layout(text, fontOf(style), const_cast<QPaintDevice*>(_device));
        QTextOption option(alignment);
        // The fallback to breaking inside a word keeps a long unbroken invoice number or reference
        // inside its column instead of running over the neighbouring one.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        option.setTextDirection(Qt::LeftToRight);
        layout.setTextOption(option);
        qreal height = 0;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width has to be set before the height is read or the next line is created, since
            // it decides how much text this line takes and where the next one starts. Three lines
            // of 15 pixels are placed at 0, 15 and 30, and 45 is returned.
            line.setLineWidth(width);
            line.setPosition(QPointF(0, height));
            height += line.height();
        }
        layout.endLayout();
        if (_painter) {
            // The pen colour stays set on the painter afterwards. That is harmless here because
            // each text sets its own, fill() and frame() save and restore around theirs, and
            // paint() restores the caller's state at the end.
            _painter->setPen(QColor::fromRgba(style.color));
            layout.draw(_painter, topLeft);
        }
        return height;
    }

    // The height `text` takes wrapped into `width`; never paints.
    qreal textHeight(const QString& text, const TextStyle& style, qreal width) const {
        // Runs text() itself on a pen without a painter, so a measured height cannot drift from
        // the painted one when the wrapping rules change.
        return DocumentPen(nullptr, _device).text(text, style, {}, width);
    }

    // The width of one unwrapped line of `text`.
    qreal textWidth(const QString& text, const TextStyle& style) const {
        QTextLayout layout(text, fontOf(style), const_cast<QPaintDevice*>(_device));
        layout.beginLayout();
        qreal width = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(kUnboundedWidth);
            // Text that still breaks into several lines counts with its widest one.
            width = qMax(width, line.naturalTextWidth());
        }
        layout.endLayout();
        return width;
    }

    void fill(const QRectF& rect, QRgb color, qreal radius = 0) const {
        if (!_painter)
            return;
        _painter->save();
        // Without an outline the shape covers just the rectangle, so neighbouring fills do not
        // overlap.
        _painter->setPen(Qt::NoPen);
        _painter->setBrush(QColor::fromRgba(color));
        _painter->drawRoundedRect(rect, radius, radius);
        _painter->restore();
    }

    void frame(const QRectF& rect, QRgb color, qreal radius = 0) const {
        if (!_painter)
            return;
        _painter->save();
        _painter->setPen(QPen(QColor::fromRgba(color), 1));
        _painter->setBrush(Qt::NoBrush);
        // A stroke is centred on its path, so the path is moved in by half the line width to keep
        // the whole border inside the rectangle. For a rectangle from 0 to 100 the path runs from
        // 0.5 to 99.5 and the ink covers 0 to 1 and 99 to 100.
        _painter->drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        _painter->restore();
    }

    // Drawn as a filled strip occupying y to y + 1, not as a stroked line centred on y. A caller
    // that continues below it has to add that 1 itself.
    void rule(qreal x, qreal y, qreal width, QRgb color = AppTheme::kDivider) const {
        fill(QRectF(x, y, width, 1), color);
    }

    // A Material icon as a filled outline (a path, not text, so that it reads the same on
    // every device and adds no stray words to the text of a PDF).
    void icon(const QString& name, const QRectF& rect, const QColor& color) const {
        if (!_painter)
            return;
        // The icon's pixel size is the rectangle's height, cut to a whole number; the width only
        // affects centring.
        const QFont font = AppTheme::iconFont(static_cast<int>(rect.height()));
        QPainterPath glyph;
        glyph.addText(0, 0, font, name);
        const QRectF bounds = glyph.boundingRect();
        // With no outline for this name there is nothing to centre, and the icon is left out.
        if (bounds.isEmpty())
            return;
        _painter->save();
        _painter->setRenderHint(QPainter::Antialiasing);
        // The text was placed with its baseline at the origin, and where the shape lies around
        // that point depends on the font. Moving the centre of its bounds onto the rectangle's
        // centre removes that dependence.
        _painter->fillPath(glyph.translated(rect.center() - bounds.center()), color);
        _painter->restore();
    }

private:
    QPainter* _painter;
    const QPaintDevice* _device;
};

// A tinted badge (text in the colour on a 12 % fill of it) with its top-right corner at
// `topRight`, at most `maxWidth` wide (a longer word wraps inside it); returns its size.
QSizeF statusBadge(const DocumentPen& pen, const QString& text, const QColor& color, const QPointF& topRight,
                   qreal maxWidth) {
    const TextStyle style{11, true, color.rgba()};
    // Rounding up and adding 1 keeps a word that just fits from wrapping through a rounding
    // difference. A natural width of 41.3 gives 43, and with 10 of padding on each side a badge 63
    // wide, unless maxWidth is smaller.
    const qreal textWidth = qMin(std::ceil(pen.textWidth(text, style)) + 1, maxWidth - 2 * kBadgePaddingX);
    const QSizeF size(textWidth + 2 * kBadgePaddingX,
                      pen.textHeight(text, style, textWidth) + 2 * kBadgePaddingY);
    if (pen.painting()) {
        // The badge is anchored by its right corner, so its left edge is known only once the size
        // has been worked out.
        const QRectF rect(topRight.x() - size.width(), topRight.y(), size.width(), size.height());
        pen.fill(rect, AppTheme::withOpacity(color, AppTheme::kTintOpacity).rgba(), 6);
        pen.text(text, style, rect.topLeft() + QPointF(kBadgePaddingX, kBadgePaddingY), textWidth,
                 Qt::AlignHCenter);
    }
    return size;
}

} // namespace

InvoiceDocument::InvoiceDocument(const BillingInvoice& source, const AirportProfile& airport)
    : invoice(source) {
    issuerName = airport.name;
    issuerCodes = QStringLiteral("%1 / %2 %3 International Airport Authority")
                      .arg(airport.iataCode, airport.icaoCode, kBullet);
    issuerPlace = QStringLiteral("%1, %2 %3 Terminal Commercial Directorate")
                      .arg(airport.city, airport.country, kBullet);
    status = invoice.status;
    statusColor = statusColorFor(invoice.status);

    billToHeading = QStringLiteral("BILL TO (AIRLINE / OPERATOR):");
    // Passing both values to one arg() call replaces the markers in a single pass, so a name that
    // itself contains "%2" is printed as it is. Chained calls would substitute into it.
    billToName = QStringLiteral("%1 (%2)").arg(invoice.airlineName, invoice.airlineCode);
    billToDepartment = QStringLiteral("Flight Operations & Disbursements Dept.");
    accountingLine = QStringLiteral("Accounting: ") + airlineBillingAddress(invoice.airlineCode);

    const QString tonnes = formatShortestDecimal(invoice.mtowTonnes);
    invoiceNumberLine = QStringLiteral("INVOICE NO: ") + invoice.invoiceNumber;
    dueDateLine = QStringLiteral("Due Date: ") + invoice.dueDate;
    aircraftLine = QStringLiteral("Aircraft: %1 (%2T MTOW)").arg(invoice.aircraftType, tonnes);
    tariffLine = QStringLiteral("Tariff Schedule: ICAO Doc 9082 Standard");

    // The first three amounts come from the invoice; the last row is fixed text and reads no
    // invoice field. Rows are drawn in this order, and adding one makes the document taller
    // without any change to the layout code.
    charges = {
        {QStringLiteral("Runway Landing & Lighting Fee"), tonnes + QStringLiteral(" Tonnes MTOW"),
         formatMoney(invoice.landingFee)},
        {QStringLiteral("Apron Stand Parking Fee"), QStringLiteral("Standard Occupancy Rate"),
         formatMoney(invoice.parkingFee)},
        {QStringLiteral("Aerobridge / Jetbridge Connection"), QStringLiteral("Hydraulic Passenger Bridge"),
         formatMoney(invoice.aerobridgeFee)},
        {QStringLiteral("Passenger Facility & Terminal Security"), QStringLiteral("Airport Concourse PFC"),
         QStringLiteral("$0.00 (Exempt)")},
    };
    // The stored total, not the sum of the lines: generated invoices also carry charges
    // that have no line of their own.
    totalLabel = QStringLiteral("TOTAL AERONAUTICAL DUE:");
    totalAmount = formatMoney(invoice.totalAmount);

    remittanceHeading = QStringLiteral("REMITTANCE & WIRE INSTRUCTIONS:");
    beneficiaryLine = QStringLiteral("Beneficiary: %1 Revenue Authority").arg(airport.name);
    referenceLine = QStringLiteral("Swift / IBAN: AERO-%1-TREASURY-8820 %2 Reference: %3")
                        .arg(airport.iataCode, kBullet, invoice.invoiceNumber);
}

// The comparison is exact and case-sensitive: "PAID" is green, and anything else, "OVERDUE" and an
// empty status included, is blue. This mapping is separate from BillingView::statusColor(), so a
// change to one does not reach the other.
QColor InvoiceDocument::statusColorFor(const QString& status) {
    return QColor::fromRgba(status == QLatin1String("PAID") ? AppTheme::kGreen : AppTheme::kBlue);
}

// Pass the device that will be painted on; another one may have different font metrics, wrap the
// text elsewhere and give a different height.
qreal InvoiceDocument::height(const QPaintDevice* device) const {
    return layOut(nullptr, device);
}

// Draws from the painter's current origin in the document's own units, so position and scale are
// set by the caller's transform beforehand. Returns the same value as height() for the painter's
// device.
qreal InvoiceDocument::paint(QPainter& painter) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setLayoutDirection(Qt::LeftToRight);
    const qreal height = layOut(&painter, painter.device());
    painter.restore();
    return height;
}

// Shared by height() and paint(). Nothing here may make a position depend on whether a painter is
// present, or the measured height would no longer match the drawing.
qreal InvoiceDocument::layOut(QPainter* painter, const QPaintDevice* device) const {
    const DocumentPen pen(painter, device);
    const qreal width = kWidth;
    qreal y = 0;

    // 1. Issuer: logo, airport texts, status badge at the right.
    {
        // The badge comes first because its width limits the issuer texts beside it. It may take
        // up to 30 % of the page, and its size is returned when only measuring too.
        const QSizeF badge = statusBadge(pen, status, statusColor, QPointF(width, 0), width * 0.3);
        pen.fill(QRectF(0, 0, kLogoSide, kLogoSide), AppTheme::kPrimary, 12);
        // An inset of 14 on each side centres a 28 pixel icon in the 56 pixel logo square.
        pen.icon(QStringLiteral("flight_takeoff"), QRectF(14, 14, kLogoSide - 28, kLogoSide - 28), Qt::white);
        const qreal textX = kLogoSide + kGap;
        const qreal textWidth = width - textX - kGap - badge.width();
        qreal textY = 2;
        textY += pen.text(issuerName, kIssuerName, {textX, textY}, textWidth) + 4;
        textY += pen.text(issuerCodes, kSmall, {textX, textY}, textWidth) + 2;
        textY += pen.text(issuerPlace, kSmall, {textX, textY}, textWidth);
        // The section ends below its tallest part, so it is at least 56 high and grows when a long
        // airport name wraps.
        y = std::max({kLogoSide, textY, badge.height()});
    }

    // 2. Rule.
    y += kSectionGap;
    pen.rule(0, y, width);
    y += 1 + kSectionGap;

    // 3. Bill-to at the left, the invoice's particulars at the right edge.
    {
        const qreal columnWidth = (width - kColumnGap) / 2;
        // The two columns advance separately from the same top, and the longer one decides where
        // the section ends.
        qreal left = y;
        left += pen.text(billToHeading, kCaption, {0, left}, columnWidth) + 6;
        left += pen.text(billToName, kBillToName, {0, left}, columnWidth) + 4;
        left += pen.text(billToDepartment, kSmall, {0, left}, columnWidth) + 2;
        left += pen.text(accountingLine, kSmall, {0, left}, columnWidth);

        const qreal rightX = columnWidth + kColumnGap;
        qreal right = y;
        right +=
            pen.text(invoiceNumberLine, kInvoiceNumber, {rightX, right}, columnWidth, Qt::AlignRight) + 6;
        right += pen.text(dueDateLine, kDetail, {rightX, right}, columnWidth, Qt::AlignRight) + 2;
        right += pen.text(aircraftLine, kDetail, {rightX, right}, columnWidth, Qt::AlignRight) + 2;
        right += pen.text(tariffLine, kDetail, {rightX, right}, columnWidth, Qt::AlignRight);
        y = std::max(left, right);
    }

    // 4. Charges table: description 3 parts, rate basis 1, total 1 (right-aligned).
    y += kSectionGap + 4;
    {
        // Kept for the frame, which can be drawn only when the height of all rows is known.
        const qreal top = y;
        const qreal unit = width / 5;
        const qreal columnX[3] = {0, 3 * unit, 4 * unit};
        const qreal columnWidth[3] = {3 * unit, unit, unit};
        // Text is inset on both sides of its column; measuring and drawing both use this width, so
        // they wrap alike.
        const auto cellWidth = [&](int column) { return columnWidth[column] - 2 * kCellPaddingX; };
        const auto cellX = [&](int column) { return columnX[column] + kCellPaddingX; };

        // Each row is measured first, then its shading drawn, then its texts.
        const auto row = [&](const QStringList& texts, const TextStyle* styles, QRgb shade, bool ruleAbove) {
            // The tallest of the three cells sets the row's height, so one wrapped description
            // pushes the whole next row down.
            qreal height = 0;
            for (int c = 0; c < 3; ++c)
                height = qMax(height, pen.textHeight(texts[c], styles[c], cellWidth(c)));
            height += 2 * kCellPaddingY;
            // A shade of 0 means no background at all, as the charge rows use.
            if (shade != 0)
                pen.fill(QRectF(0, y, width, height), shade);
            if (ruleAbove)
                pen.rule(0, y, width);
            for (int c = 0; c < 3; ++c) {
                pen.text(texts[c], styles[c], {cellX(c), y + kCellPaddingY}, cellWidth(c),
                         c == 2 ? Qt::AlignRight : Qt::AlignLeft);
            }
            // y is captured by reference, so each call moves the layout on and rows must be added
            // from top to bottom.
            y += height;
        };

        const TextStyle headingStyles[3] = {kCaption, kCaption, kCaption};
        row({QStringLiteral("DESCRIPTION OF CHARGE"), QStringLiteral("RATE BASIS"), QStringLiteral("TOTAL")},
            headingStyles, AppTheme::kHeadingFill, false);
        const TextStyle lineStyles[3] = {kCell, {11, false, AppTheme::kLabel}, kCellStrong};
        for (const InvoiceChargeLine& charge : charges)
            row({charge.description, charge.rateBasis, charge.amount}, lineStyles, 0, true);

        // Closing line: the label across the first two columns, the total at the right.
        {
            const qreal labelWidth = 4 * unit - 2 * kCellPaddingX;
            const qreal labelHeight = pen.textHeight(totalLabel, kCellStrong, labelWidth);
            // The label is in a smaller font than the total, so both are measured and the label is
            // centred in the row. With a label 14 high and a total 18 high the row is 38, the
            // label starts 12 below its top and the total 10.
            const qreal height =
                qMax(labelHeight, pen.textHeight(totalAmount, kTotal, cellWidth(2))) + 2 * kCellPaddingY;
            pen.fill(QRectF(0, y, width, height), AppTheme::kHeadingFill);
            pen.rule(0, y, width);
            pen.text(totalLabel, kCellStrong, {kCellPaddingX, y + (height - labelHeight) / 2}, labelWidth);
            pen.text(totalAmount, kTotal, {cellX(2), y + kCellPaddingY}, cellWidth(2), Qt::AlignRight);
            y += height;
        }
        // Drawn last, so that the row fills do not cover the border.
        pen.frame(QRectF(0, top, width, y - top), AppTheme::kCardBorder, 6);
    }

    // 5. Remittance box with a bank icon.
    y += kSectionGap;
    {
        const qreal top = y;
        const qreal iconSide = 24;
        const qreal textX = kBoxPadding + iconSide + 12;
        const qreal textWidth = width - textX - kBoxPadding;
        qreal textY = top + kBoxPadding;
        // The box is painted beneath its texts, so its height has to be known before they are
        // drawn. The gaps of 6 and 4 repeat those used in the drawing below and must be changed
        // together with them.
        const qreal contentHeight = pen.textHeight(remittanceHeading, kCaption, textWidth) + 6 +
                                    pen.textHeight(beneficiaryLine, kDetail, textWidth) + 4 +
                                    pen.textHeight(referenceLine, kReference, textWidth);
        // The icon sets the minimum: 24 plus 14 of padding above and below makes at least 52.
        const qreal height = qMax(contentHeight, iconSide) + 2 * kBoxPadding;
        pen.fill(QRectF(0, top, width, height), AppTheme::kPageBackground, 8);
        pen.frame(QRectF(0, top, width, height), AppTheme::kCardBorder, 8);
        pen.icon(QStringLiteral("account_balance"),
                 QRectF(kBoxPadding, top + kBoxPadding, iconSide, iconSide),
                 QColor::fromRgba(AppTheme::kLabel));
        textY += pen.text(remittanceHeading, kCaption, {textX, textY}, textWidth) + 6;
        textY += pen.text(beneficiaryLine, kDetail, {textX, textY}, textWidth) + 4;
        pen.text(referenceLine, kReference, {textX, textY}, textWidth);
        y = top + height;
    }
    // Rounded up to a whole pixel, so a caller that converts to int does not cut off the last row:
    // 700.2 becomes 701.
    return std::ceil(y);
}

// ---- Preview --------------------------------------------------------------------------------

InvoiceDocumentView::InvoiceDocumentView(InvoiceDocument document, QWidget* parent)
    : QWidget(parent), _document(std::move(document)) {
    setObjectName(QStringLiteral("invoiceDocument"));
    setLayoutDirection(Qt::LeftToRight);
    // Measured on this widget, the device paintEvent() later draws on. It happens once, so a
    // document whose texts changed afterwards would keep the old size.
    const auto height = static_cast<int>(_document.height(this));
    setFixedSize(static_cast<int>(InvoiceDocument::kWidth), height);
}

// Reports the fixed size, because a plain QWidget without a layout has no valid size hint of its
// own.
QSize InvoiceDocumentView::sizeHint() const {
    return size();
}

void InvoiceDocumentView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The whole document is painted each time; Qt clips the drawing to the region that needs
    // updating.
    _document.paint(painter);
}

} // namespace qel
