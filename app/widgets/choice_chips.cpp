/*
 * Builds checkable chips and keeps one at most selected in a group. A chip's position in the
 * option list is also its button id, which leads from a button signal back to the option's value.
 * Clicks and setSelectedValue both change the buttons first; `_selected` then follows and
 * selectionChanged is emitted once per change.
 */
#include "widgets/choice_chips.h"

#include "theme/app_theme.h"
#include "widgets/flow_layout.h"
#include "widgets/material_icon.h"

#include <QButtonGroup>

namespace qel {

namespace {

// A button reads "&" as the mark of a keyboard shortcut; chip labels ("Billing & Tariff") mean
// the character itself.
QString literalButtonText(QString text) {
    // "Billing & Tariff" becomes "Billing && Tariff", which the button draws with a single "&";
    // text() returns the doubled form.
    return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}

} // namespace

ChoiceChip::ChoiceChip(const QString& text, const QString& icon, QWidget* parent)
    : QPushButton(literalButtonText(text), parent) {
    setProperty("chip", true);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    if (!icon.isEmpty()) {
        setIcon(materialIcon(icon, QColor::fromRgba(AppTheme::kLabel)));
        setIconSize(QSize(16, 16));
    }
}

// From here on the icon slot belongs to the check mark: an icon given to the constructor is
// replaced or cleared.
void ChoiceChip::setAccentColor(const QColor& accent) {
    const bool first = !_accent.isValid();
    _accent = accent;
    // A widget's own style sheet wins over the application's chip rule.
    setStyleSheet(QStringLiteral("QPushButton { background: #ffffff; color: %1; border: 1px solid %2; }"
                                 "QPushButton:hover { background: %3; }"
                                 "QPushButton:checked { background: %4; color: #ffffff; border: 1px solid %4;"
                                 " font-weight: 700; }")
                      .arg(QColor::fromRgba(AppTheme::kText).name(),
                           QColor::fromRgba(AppTheme::kCardBorder).name(),
                           QColor::fromRgba(AppTheme::kFieldFill).name(), accent.name()));
    // Connected only once, as a further connection would run the update again on each toggle.
    if (first)
        connect(this, &QPushButton::toggled, this, &ChoiceChip::updateCheckMark);
    updateCheckMark();
}

void ChoiceChip::updateCheckMark() {
    if (isChecked()) {
        setIcon(materialIcon(QStringLiteral("check"), Qt::white));
        setIconSize(QSize(16, 16));
    } else {
        setIcon(QIcon());
    }
}

ChipGroup::ChipGroup(const QList<ChipOption>& options, const QString& selectedValue, QWidget* parent)
    : QWidget(parent), _options(options), _group(new QButtonGroup(this)) {
    auto* layout = new FlowLayout(this, 8, 8);
    _group->setExclusive(true);
    for (int i = 0; i < options.size(); ++i) {
        auto* chip = new ChoiceChip(options[i].label, options[i].icon, this);
        _chips.append(chip);
        _group->addButton(chip, i);
        layout->addWidget(chip);
    }
    // Runs before the connections below, so the handler does not see the initial selection;
    // setSelectedValue records it itself.
    setSelectedValue(selectedValue);
    connect(_group, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        // Moving from one chip to another also reports the old chip as unchecked, which is skipped
        // here. A click on the selected chip toggles nothing and reaches only optionClicked.
        if (!checked || _options[id].value == _selected)
            return;
        _selected = _options[id].value;
        emit selectionChanged(_selected);
    });
    connect(_group, &QButtonGroup::idClicked, this,
            [this](int id) { emit optionClicked(_options[id].value); });
}

QString ChipGroup::selectedValue() const {
    return _selected;
}

// With duplicate values the first chip wins.
ChoiceChip* ChipGroup::chip(const QString& value) const {
    for (int i = 0; i < _options.size(); ++i) {
        if (_options[i].value == value)
            return _chips[i];
    }
    return nullptr;
}

void ChipGroup::setSelectedValue(const QString& value) {
    ChoiceChip* target = chip(value);
    const QString newValue = target ? value : QString();
    if (target) {
        // Once the group is connected, this already updates `_selected` and emits through the
        // toggle handler, so the comparison at the end finds nothing left to do.
        target->setChecked(true);
    } else if (QAbstractButton* checked = _group->checkedButton()) {
        // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted for
        // that one step. The handler ignores unchecking, which leaves the signal to the code
        // below.
        _group->setExclusive(false);
        checked->setChecked(false);
        _group->setExclusive(true);
    }
    if (newValue != _selected) {
        _selected = newValue;
        emit selectionChanged(_selected);
    }
}

// Changes only the button's text; `_options` keeps the old label, and an unknown value is ignored.
void ChipGroup::setOptionLabel(const QString& value, const QString& label) {
    if (ChoiceChip* target = chip(value))
        target->setText(literalButtonText(label));
}

} // namespace qel
