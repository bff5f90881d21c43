#pragma once

// The aeronautical tax invoice as a document: its texts, taken from one invoice and the
// airport, and the one painter that lays them out. The print preview, the printer and the
// PDF file all draw through paint(), so what is printed is what was previewed. The document
// is an English form and is always laid out left to right, whatever the display language.

#include "models/models.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

class QPainter;
class QPaintDevice;

namespace qel {

// One line of the charges table.
struct InvoiceChargeLine {
    QString description;
    QString rateBasis;
    QString amount;
};

struct InvoiceDocument {
    // Width of the document in logical pixels; the height follows the texts.
    static constexpr qreal kWidth = 580;

    InvoiceDocument() = default;
    InvoiceDocument(const BillingInvoice& invoice, const AirportProfile& airport);

    BillingInvoice invoice;

    // Issuer block
    QString issuerName;
    QString issuerCodes;
    QString issuerPlace;
    QString status;
    QColor statusColor;
    // Bill-to column
    QString billToHeading;
    QString billToName;
    QString billToDepartment;
    QString accountingLine;
    // Invoice column (right-aligned)
    QString invoiceNumberLine;
    QString dueDateLine;
    QString aircraftLine;
    QString tariffLine;
    // Charges table
    QList<InvoiceChargeLine> charges;
    QString totalLabel;
    QString totalAmount;
    // Remittance box
    QString remittanceHeading;
    QString beneficiaryLine;
    QString referenceLine;

    // The status badge's colour on the document: green for "PAID", blue for every other word.
    static QColor statusColorFor(const QString& status);

    // The document's height at kWidth, measured with the fonts of `device` (the screen when
    // null). Long texts wrap, so the height grows with them.
    qreal height(const QPaintDevice* device = nullptr) const;
    // Paints the document with its top-left corner at the painter's origin, kWidth wide, in
    // vector form (text stays text on a printer or PDF); returns the height painted.
    qreal paint(QPainter& painter) const;

private:
    qreal layOut(QPainter* painter, const QPaintDevice* device) const;
};

// The preview: the document drawn at its natural size.
class InvoiceDocumentView : public QWidget {
    Q_OBJECT

public:
    explicit InvoiceDocumentView(InvoiceDocument document, QWidget* parent = nullptr);

    const InvoiceDocument& document() const { return _document; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return false; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    InvoiceDocument _document;
};

} // namespace qel
