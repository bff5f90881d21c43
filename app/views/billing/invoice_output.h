#pragma once

// Putting an invoice document on paper or into a PDF file: one A4 page, the document scaled
// to the page's printable width (and down further if it would run off the page), drawn in
// vector form by the document's own painter.

#include <QPageLayout>
#include <QString>

class QPagedPaintDevice;
class QPrinter;

namespace qel {

struct InvoiceDocument;

// A file name for the invoice's PDF made from its number: letters, digits, ".", "-" and "_"
// are kept, anything else becomes "_", so the name cannot leave the folder it is put in
// ("INV-DXB-2026-1049" -> "INV-DXB-2026-1049.pdf", "../x" -> "_x.pdf" after the leading
// dots go). Never empty; at most 120 characters before ".pdf".
QString invoicePdfFileName(const QString& invoiceNumber);

// The folder the e-mail dispatch writes its PDF files into: "Invoices" in the user's
// documents folder, or in the application's data folder when there is no documents folder.
QString defaultInvoiceFolder();

// A4 portrait with 15 mm margins: the page a PDF is written on and the printer's starting
// page (the print dialog may change it).
QPageLayout invoicePageLayout();

// The outcome of writing a PDF: empty on success, otherwise why it failed.
struct PdfResult {
    QString error;
    bool ok() const { return error.isEmpty(); }
};

// Writes the document as a one-page A4 PDF to `path`, replacing the file only once the
// whole document is written (a failure leaves an existing file as it was). Creates the
// folder when it is missing.
PdfResult writeInvoicePdf(const InvoiceDocument& document, const QString& path);

// Prints the document on `printer` (set up by the print dialog, or for PDF output); false
// when the printer cannot be started.
bool printInvoice(const InvoiceDocument& document, QPrinter& printer);

// Draws the document on one page of an already configured device.
bool paintInvoicePage(const InvoiceDocument& document, QPagedPaintDevice& device);

} // namespace qel
