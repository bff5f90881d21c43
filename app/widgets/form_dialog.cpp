/*
 * Builds a modal dialog from field descriptions and reads the entries back by key. The constructor
 * lays out the title row, the scrolling body and a hidden action row; addRow(), addText() and
 * addWidget() then fill the body from top to bottom, and setActions() supplies the buttons.
 * makeField() records each input under its key in a hash, which value(), values() and the typed
 * getters consult. The primary button goes through submit(), which accepts only if the check
 * passes, while Cancel and the close button reject. Showing the dialog dims the parent's window
 * with a backdrop, and hiding or destroying it takes that away.
 */
#include "widgets/form_dialog.h"

#include "theme/app_theme.h"
#include "widgets/material_icon.h"
#include "widgets/reading_direction.h"
#include "widgets/text.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace qel {

namespace {

// A scroll area as tall as its content, up to a limit; taller content scrolls.
class FittingScrollArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override {
        // The body has a fixed width; its layout's hint alone would be narrower.
        QSize hint = widget() ? widget()->sizeHint().expandedTo(widget()->minimumSize()) : QSize(0, 0);
        // Wrapped paragraphs are as tall as the body's fixed width makes them; the plain size
        // hint measures them at some other width.
        if (widget() && widget()->hasHeightForWidth())
            hint.setHeight(widget()->heightForWidth(widget()->minimumWidth()));
        // Content 300 px tall asks for 300, content 900 px tall asks for 560 and scrolls.
        hint.setHeight(qMin(hint.height(), 560));
        // Room for the scroll bar is asked for even when none is needed, so that its appearance
        // does not cover part of the fixed-width body.
        hint.rwidth() += verticalScrollBar()->sizeHint().width();
        return hint;
    }
};

} // namespace

FormDialog::FormDialog(const QString& title, QWidget* parent, int contentWidth, const QString& titleIcon)
    : QDialog(parent) {
    setWindowTitle(title);
    // A frame of its own, whatever the window manager draws around it (or does not).
    setAttribute(Qt::WA_StyledBackground);
    // The type selector keeps the border off the fields and buttons, which inherit this style
    // sheet.
    setStyleSheet(QStringLiteral("QDialog { border: 1px solid %1; }").arg(QColor::fromRgba(AppTheme::kCardBorder).name()));
    setModal(true);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 20, 24, 20);
    outer->setSpacing(16);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(10);
    if (!titleIcon.isEmpty())
        titleRow->addWidget(new IconLabel(titleIcon, 24, QColor::fromRgba(AppTheme::kPrimary), this));
    auto* titleLabel = makeLabel(title, TextRole::Section, this);
    alignToReadingDirection(titleLabel);
    titleLabel->setObjectName(QStringLiteral("dialogTitle"));
    titleLabel->setWordWrap(true);
    titleRow->addWidget(titleLabel, 1);
    _close = new QToolButton(this);
    _close->setAutoRaise(true);
    _close->setIcon(materialIcon(QStringLiteral("close"), QColor::fromRgba(AppTheme::kSlate)));
    _close->setIconSize(QSize(20, 20));
    _close->setToolTip(QStringLiteral("Close"));
    _close->hide();
    connect(_close, &QToolButton::clicked, this, &QDialog::reject);
    titleRow->addWidget(_close);
    outer->addLayout(titleRow);

    auto* bodyWidget = new QWidget;
    bodyWidget->setFixedWidth(contentWidth);
    _body = new QVBoxLayout(bodyWidget);
    _body->setContentsMargins(0, 0, 0, 0);
    _body->setSpacing(14);
    auto* scroll = new FittingScrollArea(this);
    _scroll = scroll;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    // The scroll area takes ownership of the body widget, which was made without a parent.
    scroll->setWidget(bodyWidget);
    // The horizontal scroll bar is switched off, so anything narrower than this would leave part
    // of the body out of reach.
    scroll->setMinimumWidth(contentWidth + scroll->verticalScrollBar()->sizeHint().width());
    scroll->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    outer->addWidget(scroll, 1);

    _actionRow = new QWidget(this);
    auto* actions = new QHBoxLayout(_actionRow);
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(8);
    // The leading stretch pushes the buttons to the end of the row. It also counts as item 0 when
    // addAction() looks up an index.
    actions->addStretch(1);
    outer->addWidget(_actionRow);
    _actionRow->hide();
}

QWidget* FormDialog::makeField(const FieldSpec& spec) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    QLabel* label = nullptr;
    if (!spec.label.isEmpty()) {
        label = makeLabel(spec.label, TextRole::FieldLabel, box);
        alignToReadingDirection(label);
        column->addWidget(label);
    }

    QWidget* input = nullptr;
    // Each kind must set the input, because the lines after the switch use it unconditionally; a
    // new kind needs a case of its own here, and value() must know its widget type.
    switch (spec.kind) {
    case FieldKind::Text:
    case FieldKind::Number: {
        auto* edit = new QLineEdit(spec.initial, box);
        edit->setPlaceholderText(spec.hint);
        if (spec.kind == FieldKind::Number)
            edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        input = edit;
        break;
    }
    case FieldKind::MultiLine: {
        auto* edit = new QPlainTextEdit(spec.initial, box);
        edit->setPlaceholderText(spec.hint);
        // Tab moves on to the next control instead of typing a tab character into the text.
        edit->setTabChangesFocus(true);
        const int lineHeight = edit->fontMetrics().lineSpacing();
        // Zero or negative line counts are treated as one. Three lines at a spacing of 16 px give
        // 3 * 16 + 24 = 72 px.
        edit->setFixedHeight(lineHeight * qMax(1, spec.lines) + 24);
        input = edit;
        break;
    }
    case FieldKind::Choice: {
        auto* combo = new QComboBox(box);
        for (const FieldChoice& choice : spec.choices)
            combo->addItem(choice.label, choice.value);
        const int initial = combo->findData(spec.initial);
        // An initial value that matches no choice falls back to the first one; with no choices at
        // all nothing is selected.
        combo->setCurrentIndex(initial >= 0 ? initial : (combo->count() > 0 ? 0 : -1));
        input = combo;
        break;
    }
    }
    input->setObjectName(spec.key);
    column->addWidget(input);
    // Keys must be unique within a dialog: a second field with the same key takes the place of the
    // first in the hash, though both stay on screen.
    _fields.insert(spec.key, input);
    if (!_firstField)
        _firstField = input;
    // A screen reader names the field by its label.
    if (label) {
        label->setBuddy(input);
        input->setAccessibleName(spec.label);
    }
    return box;
}

void FormDialog::hideEvent(QHideEvent* event) {
    // The backdrop belongs to the window behind, so hiding the dialog would not remove it.
    // Clearing it here also lets the next showing make a new one.
    delete _backdrop;
    _backdrop = nullptr;
    QDialog::hideEvent(event);
}

FormDialog::~FormDialog() {
    // Covers a dialog destroyed while still shown: by the time the base class hides it, the
    // hideEvent() above is no longer reached. If the window behind went first, the QPointer is
    // already null and this does nothing.
    delete _backdrop;
}

void FormDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The window behind is dimmed while the dialog is open, so that the dialog stands out from
    // the cards it opens over (and it is plain that they wait).
    if (QWidget* behind = parentWidget() ? parentWidget()->window() : nullptr; behind && !_backdrop) {
        _backdrop = new QWidget(behind);
        _backdrop->setObjectName(QStringLiteral("dialogBackdrop"));
        _backdrop->setAttribute(Qt::WA_StyledBackground);
        _backdrop->setStyleSheet(QStringLiteral("#dialogBackdrop { background: rgba(15, 23, 42, 90); }"));
        _backdrop->setGeometry(behind->rect());
        _backdrop->raise();
        _backdrop->show();
    }
    // The user types at once: the dialog opens with the focus in its first field.
    if (_firstField && !_firstField->hasFocus())
        _firstField->setFocus(Qt::OtherFocusReason);
}

void FormDialog::addRow(const QList<FieldSpec>& fields) {
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    for (const FieldSpec& spec : fields)
        row->addWidget(makeField(spec), 1);
    // Adding the row to the body's layout gives its field boxes, made without a parent, to the
    // body widget.
    _body->addLayout(row);
}

QLabel* FormDialog::addText(const QString& text) {
    auto* label = makeLabel(text, TextRole::Body);
    // Wrapping makes the height depend on the width, which is why the scroll area's size hint asks
    // for heightForWidth().
    label->setWordWrap(true);
    alignToReadingDirection(label);
    _body->addWidget(label);
    return label;
}

void FormDialog::addWidget(QWidget* widget) {
    _body->addWidget(widget);
}

void FormDialog::setActions(const QString& primaryText, const QString& cancelText, ButtonTone tone,
                            const QString& primaryIcon) {
    // The cast relies on the constructor having given the action row a QHBoxLayout.
    auto* actions = static_cast<QHBoxLayout*>(_actionRow->layout());
    // A repeated call replaces both buttons, so pointers obtained earlier from cancelButton() and
    // primaryButton() no longer hold. Buttons from addAction() stay and end up before the new
    // pair.
    delete _cancel;
    delete _primary;
    _cancel = nullptr;
    if (!cancelText.isEmpty()) {
        _cancel = makeButton(cancelText, ButtonVariant::Text, ButtonTone::Neutral, {}, _actionRow);
        // Push buttons in a dialog are auto-default, and one with the focus would take over the
        // default role from the primary button.
        _cancel->setAutoDefault(false);
        connect(_cancel, &QPushButton::clicked, this, &QDialog::reject);
        actions->addWidget(_cancel);
    }
    _primary = makeButton(primaryText, ButtonVariant::Filled, tone, primaryIcon, _actionRow);
    _primary->setDefault(true);
    connect(_primary, &QPushButton::clicked, this, &FormDialog::submit);
    actions->addWidget(_primary);
    _actionRow->show();
}

QPushButton* FormDialog::addAction(const QString& text, ButtonVariant variant, ButtonTone tone,
                                   const QString& icon) {
    auto* actions = static_cast<QHBoxLayout*>(_actionRow->layout());
    auto* button = makeButton(text, variant, tone, icon, _actionRow);
    button->setAutoDefault(false);
    const int primaryIndex = _primary ? actions->indexOf(_primary) : -1;
    // With the stretch at 0, Cancel at 1 and the primary button at 2, the new button goes in at 2
    // and the primary moves to 3. A further one goes in at 3, so added buttons keep their call
    // order. Without a primary button it is appended.
    actions->insertWidget(primaryIndex >= 0 ? primaryIndex : actions->count(), button);
    _actionRow->show();
    return button;
}

void FormDialog::setSubmitCheck(std::function<bool(const FormDialog&)> check) {
    _check = std::move(check);
}

void FormDialog::setCloseButtonVisible(bool visible) {
    _close->setVisible(visible);
}

void FormDialog::fitToContent() {
    // The scroll area's size hint follows its content, but the dialog's layout keeps the hint
    // it measured until told otherwise.
    _scroll->updateGeometry();
    // Lays out again at once, so that adjustSize() works from the new hint and not from the old
    // one.
    layout()->activate();
    adjustSize();
}

// A failed check leaves the dialog open with its entries untouched and emits nothing. Slots
// connected directly to submitted() run before the dialog closes.
void FormDialog::submit() {
    if (_check && !_check(*this))
        return;
    emit submitted();
    accept();
}

QString FormDialog::value(const QString& key) const {
    // An unknown key yields a null widget, which fails each cast below and ends in an empty
    // string. A drop-down with nothing selected gives an empty string too.
    QWidget* widget = _fields.value(key);
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return edit->text();
    if (auto* edit = qobject_cast<QPlainTextEdit*>(widget))
        return edit->toPlainText();
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        return combo->currentData().toString();
    return {};
}

QHash<QString, QString> FormDialog::values() const {
    QHash<QString, QString> result;
    for (auto it = _fields.cbegin(); it != _fields.cend(); ++it)
        result.insert(it.key(), value(it.key()));
    return result;
}

// This getter and the two after it return null for an unknown key or a field of another kind. Text
// and Number fields are both line edits.
QLineEdit* FormDialog::lineEdit(const QString& key) const {
    return qobject_cast<QLineEdit*>(_fields.value(key));
}

QPlainTextEdit* FormDialog::textEdit(const QString& key) const {
    return qobject_cast<QPlainTextEdit*>(_fields.value(key));
}

QComboBox* FormDialog::comboBox(const QString& key) const {
    return qobject_cast<QComboBox*>(_fields.value(key));
}

} // namespace qel
