/*
 * Shows the state of the airport data load as a coloured strip that is hidden when there is
 * nothing to tell. The owner pushes a DataState through setState, which drops repeats, decides
 * whether an earlier dismissal still counts, and lets _apply set texts and visibility from the
 * stored state. Painting reads that same stored state. Retry is only signalled outwards, while
 * dismissing is handled here and leaves the state as it is.
 */
#include "views/shell/data_state_bar.h"

#include "localization/app_localizations.h"
#include "theme/app_theme.h"
#include "widgets/buttons.h"
#include "widgets/circular_spinner.h"
#include "widgets/material_icon.h"
#include "widgets/text.h"
#include "widgets/wrap_label.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

namespace qel {

namespace {

constexpr QRgb kLoadingTint = 0xFFE0F2FE; // sky 100
constexpr QRgb kFailureTint = 0xFFFEE2E2; // red 100
constexpr QRgb kFailureText = 0xFF991B1B; // red 800: 7:1 on its tint

QString t(const char* key, const QString& languageCode) {
    return AppLocalizations::t(QString::fromLatin1(key), languageCode);
}

} // namespace

DataStateBar::DataStateBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("dataStateBar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 6, 8, 6);
    row->setSpacing(10);
    _spinner = new CircularSpinner(16, QColor(AppTheme::kBlue), this);
    _icon = new IconLabel(QStringLiteral("error"), 20, QColor(AppTheme::kError), this);
    _text = new WrapLabel(QString(), this);
    _text->setObjectName(QStringLiteral("dataStateText"));
    setTextRole(_text, TextRole::Body);
    _retry = makeButton(QString(), ButtonVariant::Outlined, ButtonTone::Danger, QStringLiteral("refresh"), this);
    _retry->setObjectName(QStringLiteral("dataStateRetry"));
    _dismiss = makeIconButton(QStringLiteral("close"), QString(), QColor(kFailureText), this, 18);
    _dismiss->setObjectName(QStringLiteral("dataStateDismiss"));
    row->addWidget(_spinner, 0, Qt::AlignVCenter);
    row->addWidget(_icon, 0, Qt::AlignVCenter);
    // The only stretch factor in the row: the text takes the spare width, which keeps the buttons
    // at the trailing edge.
    row->addWidget(_text, 1, Qt::AlignVCenter);
    row->addWidget(_retry, 0, Qt::AlignVCenter);
    row->addWidget(_dismiss, 0, Qt::AlignVCenter);

    connect(_retry, &QPushButton::clicked, this, &DataStateBar::retryRequested);
    connect(_dismiss, &QToolButton::clicked, this, [this] {
        _dismissed = true;
        _apply();
    });
    // Needed because a first state equal to the default one returns early from setState and never
    // reaches _apply.
    hide();
}

void DataStateBar::setState(const DataState& state) {
    // Called at every engine notification (a simulation tick among them): nothing to redo
    // while the state stays.
    if (state == _state)
        return;
    // Another failure (or the same again after a retry) is shown even if the last was dismissed.
    if (state.loading || state.failureText != _state.failureText)
        _dismissed = false;
    // Must be worked out before _state is overwritten, as it compares the new text with the old
    // one.
    const bool announce = state.failureText != _state.failureText && !state.failureText.isEmpty();
    _state = state;
    _apply();
    if (announce && isVisible()) {
        // Screen readers hear of the failure without having to find the strip.
        QAccessibleEvent event(_text, QAccessible::Alert);
        QAccessible::updateAccessibility(&event);
    }
}

// Loading takes precedence over a failure text, so both together show the spinner and no buttons.
void DataStateBar::_apply() {
    const bool failed = !_state.loading && !_state.failureText.isEmpty();
    _spinner->setVisible(_state.loading);
    _icon->setVisible(failed);
    _retry->setVisible(failed);
    _dismiss->setVisible(failed);
    _text->setText(_state.loading ? t("data_loading", _state.languageCode) : _state.failureText);
    QPalette palette = _text->palette();
    palette.setColor(QPalette::WindowText, failed ? QColor(kFailureText) : QColor(AppTheme::kText));
    _text->setPalette(palette);
    _retry->setText(t("retry", _state.languageCode));
    _dismiss->setToolTip(t("dismiss", _state.languageCode));
    _dismiss->setAccessibleName(_dismiss->toolTip());
    setAccessibleName(_text->text());
    // Dismissal hides failures only. After a dismissed failure, a loading state shows the strip
    // and clears the flag in setState, so the same failure text arriving next is visible again.
    setVisible(_state.loading || (failed && !_dismissed));
    update();
}

// The failure test has to match the one in _apply, or the tint and the text colour would disagree.
void DataStateBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const bool failed = !_state.loading && !_state.failureText.isEmpty();
    painter.fillRect(rect(), QColor(failed ? kFailureTint : kLoadingTint));
    // A one-pixel line along the bottom edge: at height 40 it fills row 39.
    painter.fillRect(QRect(0, height() - 1, width(), 1), QColor(failed ? 0xFFFCA5A5 : 0xFFBAE6FD));
}

} // namespace qel
