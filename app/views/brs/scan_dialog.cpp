#include "views/brs/scan_dialog.h"

#include "services/qel_engine.h"
#include "theme/app_theme.h"
#include "views/brs/bag_manifest.h"
#include "widgets/reading_direction.h"
#include "widgets/text.h"

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace qel {

namespace {

constexpr int kContentWidth = 420;
constexpr qsizetype kShownTagLength = 24;

} // namespace

// Adding 100000 keeps the number at six digits for every millisecond from 0 to 999, so with the
// four-digit prefix the tag has the ten digits the prompt asks for.
QString defaultScanTag(const QDateTime& now) {
    const int millisecond = now.toLocalTime().time().msec();
    return QStringLiteral("0125") + QString::number(millisecond * 100 + 100000);
}

ScanDialog::ScanDialog(QelEngine& engine, QWidget* parent)
    : FormDialog(QStringLiteral("Simulate Optical Handheld Scan"), parent, kContentWidth,
                 QStringLiteral("qr_code_scanner")),
      _engine(engine), _uldChoice(QString::fromLatin1(kDefaultUldContainer)) {
    setObjectName(QStringLiteral("scanDialog"));
    addText(QStringLiteral(
        "Enter or scan 10-digit IATA barcode tag to verify positive passenger reconciliation:"));
    addField({.key = kTagField,
              .label = QStringLiteral("Bag Tag Number"),
              .initial = defaultScanTag(engine.now())});
    lineEdit(kTagField)->setFont(AppTheme::monospaceFont(15));

    _error = makePlainLabel(QString(), 13, false, AppTheme::kError, this);
    _error->setObjectName(QStringLiteral("scanError"));
    _error->setWordWrap(true);
    alignToReadingDirection(_error);
    // The message has its room from the start (two lines: a cut tag and the sentence), so that
    // the fields and buttons below do not jump when it appears.
    _error->setMinimumHeight(2 * _error->fontMetrics().lineSpacing());
    _error->setAlignment(_error->alignment() | Qt::AlignTop);
    addWidget(_error);

    QList<FieldChoice> choices;
    for (const QString& container : uldContainers())
        choices.append({container, container});
    addField({.key = kUldField,
              .label = QStringLiteral("Assign ULD Container"),
              .initial = _uldChoice,
              .kind = FieldKind::Choice,
              .choices = choices});
    QComboBox* uld = comboBox(kUldField);
    connect(uld, &QComboBox::currentIndexChanged, this, [this, uld](int index) {
        if (index >= 0) // a cleared choice keeps the container chosen before
            _uldChoice = uld->itemData(index).toString();
    });

    // "&&": a single ampersand on a button marks a keyboard shortcut and is not shown.
    setActions(QStringLiteral("Verify && Reconcile"), QStringLiteral("Cancel"), ButtonTone::Primary,
               QStringLiteral("verified"));
    setSubmitCheck([this](const FormDialog&) { return check(); });
    connect(this, &FormDialog::submitted, this, [this] {
        const QString typed = value(kTagField);
        _engine.reconcileBag(typed.trimmed(), _uldChoice);
        emit reconciled(typed);
    });
    connect(lineEdit(kTagField), &QLineEdit::textEdited, this, [this] { showError(QString()); });
}

QString ScanDialog::errorText() const {
    return _error->text();
}

// Passes when a bag carries the trimmed tag; otherwise says why, and the dialog stays open.
bool ScanDialog::check() {
    const QString tag = value(kTagField).trimmed();
    if (tag.isEmpty()) {
        showError(QStringLiteral("Enter or scan a bag tag number."));
        return false;
    }
    // The match is exact, so a tag typed without its leading zero is unknown.
    const bool known = std::any_of(_engine.bags.cbegin(), _engine.bags.cend(),
                                   [&tag](const BrsBag& bag) { return bag.bagTag == tag; });
    if (!known) {
        // A pasted run of text is cut, so that the message stays a message.
        const QString shown = tag.size() > kShownTagLength ? tag.left(kShownTagLength) + QChar(0x2026) : tag;
        showError(QStringLiteral("No bag with tag %1 found. Check the tag number.").arg(shown));
        // With the whole tag selected, the next scan or keystroke replaces it.
        lineEdit(kTagField)->setFocus();
        lineEdit(kTagField)->selectAll();
        return false;
    }
    showError(QString());
    return true;
}

void ScanDialog::showError(const QString& text) {
    if (_error->text() == text)
        return;
    _error->setText(text);
    if (!text.isEmpty()) {
        QAccessibleEvent alert(_error, QAccessible::Alert);
        QAccessible::updateAccessibility(&alert);
    }
    // Only a message longer than its room grows the dialog, rather than scrolling the fields
    // out of sight.
    if (isVisible() && _error->heightForWidth(_error->width()) > _error->height())
        fitToContent();
}

} // namespace qel
