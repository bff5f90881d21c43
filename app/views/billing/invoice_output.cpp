/*
 * Puts an invoice document on one page of a paged device, by the same route for PDF files and
 * printers. writeInvoicePdf() and printInvoice() each prepare their own device and then hand it to
 * paintInvoicePage(), which measures the document, settles on one scale and paints.
 */
#include "views/billing/invoice_output.h"

#include "views/billing/invoice_document.h"

#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

namespace qel {

namespace {

constexpr qsizetype kMaxFileNameLength = 120;

} // namespace

QPageLayout invoicePageLayout() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                       QPageLayout::Millimeter);
}

QString invoicePdfFileName(const QString& invoiceNumber) {
    QString name;
    name.reserve(invoiceNumber.size());
    for (const QChar c : invoiceNumber) {
        // isLetterOrNumber() alone accepts letters of other scripts too, so the ASCII test narrows
        // it: "INV/7" becomes "INV_7".
        const bool asciiLetterOrDigit = c.unicode() < 128 && c.isLetterOrNumber();
        name += asciiLetterOrDigit || c == u'.' || c == u'-' || c == u'_' ? c : QChar(u'_');
    }
    // Leading dots would hide the file, or make "." and "..".
    while (name.startsWith(u'.'))
        name.remove(0, 1);
    name.truncate(kMaxFileNameLength);
    if (name.isEmpty())
        name = QStringLiteral("invoice");
    // Device names that Windows will not open as files, whatever their extension.
    static const QRegularExpression reserved(QStringLiteral("^(CON|PRN|AUX|NUL|COM[0-9]|LPT[0-9])(\\..*)?$"),
                                             QRegularExpression::CaseInsensitiveOption);
    // The pattern needs the end of the name or a dot after the device word, so "con" and "com1.x"
    // get the underscore while "CONTROL" stays as it is.
    if (reserved.match(name).hasMatch())
        name.prepend(u'_');
    return name + QStringLiteral(".pdf");
}

QString defaultInvoiceFolder() {
    QString base = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    return QDir(base).filePath(QStringLiteral("Corvane QEL Invoices"));
}

bool paintInvoicePage(const InvoiceDocument& document, QPagedPaintDevice& device) {
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // The painter's origin is the printable area's top-left corner; its size is the device's.
    const qreal pageWidth = device.width();
    const qreal pageHeight = device.height();
    // Measured with the target's fonts, because wrapping depends on them. The result is in the
    // document's own units, so it is multiplied by the scale before it is compared with the page
    // height.
    const qreal documentHeight = document.height(&device);
    // On a printable area 5800 wide and 8000 high the scale starts at 5800 / 580 = 10. A document
    // 900 high would then need 9000, so the scale drops to 8000 / 900, about 8.9.
    qreal scale = pageWidth / InvoiceDocument::kWidth;
    if (documentHeight * scale > pageHeight)
        scale = pageHeight / documentHeight; // one page, even for unusually long texts
    // The shift comes before the scaling, so it is in device units. It is zero when the document
    // fills the width, and centres it when the height forced a smaller scale.
    painter.translate((pageWidth - InvoiceDocument::kWidth * scale) / 2, 0);
    painter.scale(scale, scale);
    document.paint(painter);
    return painter.end();
}

PdfResult writeInvoicePdf(const InvoiceDocument& document, const QString& path) {
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        return {QStringLiteral("the folder %1 cannot be created")
                    .arg(QDir::toNativeSeparators(info.absolutePath()))};
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {file.errorString()};
    bool painted = false;
    {
        // The inner scope destroys the writer before the file is committed or cancelled, so
        // nothing is still attached to the file by then.
        QPdfWriter writer(&file);
        writer.setTitle(QStringLiteral("Tax Invoice ") + document.invoice.invoiceNumber);
        writer.setCreator(QStringLiteral("Corvane QEL"));
        // The layout has to be set before painting starts, since paintInvoicePage() reads the page
        // size from the device.
        writer.setPageLayout(invoicePageLayout());
        painted = paintInvoicePage(document, writer);
    }
    if (!painted) {
        file.cancelWriting();
        return {QStringLiteral("the PDF document could not be drawn")};
    }
    if (!file.commit())
        return {file.errorString()};
    return {};
}

bool printInvoice(const InvoiceDocument& document, QPrinter& printer) {
    printer.setDocName(QStringLiteral("Tax Invoice ") + document.invoice.invoiceNumber);
    printer.setCreator(QStringLiteral("Corvane QEL"));
    // No page layout is set here, so the one already chosen on the printer stays in force.
    return paintInvoicePage(document, printer);
}

} // namespace qel
