#pragma once

// The simulated handheld scan: the agent types or accepts a bag tag and picks the ULD
// container the bag goes into. "Verify & Reconcile" reconciles the bag with that tag and
// closes; a tag that no bag carries is said plainly and the dialog stays open with the text,
// so that the agent can correct it (telling a loader that an unknown bag was authorized for
// the aircraft would report a failure as success).

#include "widgets/form_dialog.h"

#include <QDateTime>
#include <QString>

class QLabel;

namespace qel {

class QelEngine;

// The tag the dialog offers at `now`: "0125" and m x 100 + 100000, where m is the millisecond
// of the local time (m = 0 gives "0125100000", m = 999 "0125199900").
QString defaultScanTag(const QDateTime& now);

class ScanDialog : public FormDialog {
    Q_OBJECT

public:
    static inline const QString kTagField = QStringLiteral("bagTag");
    static inline const QString kUldField = QStringLiteral("uld");

    explicit ScanDialog(QelEngine& engine, QWidget* parent = nullptr);

    // The container the bag will be assigned: the last one chosen (a cleared choice keeps it).
    QString uldChoice() const { return _uldChoice; }
    // The message shown under the tag field, empty while there is none.
    QString errorText() const;

signals:
    // A bag was reconciled from the tag as typed (untrimmed).
    void reconciled(const QString& typedTag);

private:
    bool check();
    void showError(const QString& text);

    QelEngine& _engine;
    QString _uldChoice;
    QLabel* _error;
};

} // namespace qel
