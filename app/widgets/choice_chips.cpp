#include "widgets/choice_chips.h"

#include "theme/app_theme.h"
#include "widgets/flow_layout.h"
#include "widgets/material_icon.h"

#include <QButtonGroup>

namespace qel {

ChoiceChip::ChoiceChip(const QString& text, const QString& icon, QWidget* parent)
    : QPushButton(text, parent) {
    setProperty("chip", true);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    if (!icon.isEmpty()) {
        setIcon(materialIcon(icon, QColor::fromRgba(AppTheme::kLabel)));
        setIconSize(QSize(16, 16));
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
    setSelectedValue(selectedValue);
    connect(_group, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (!checked || _options[id].value == _selected)
            return;
        _selected = _options[id].value;
        emit selectionChanged(_selected);
    });
}

QString ChipGroup::selectedValue() const {
    return _selected;
}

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
        target->setChecked(true);
    } else if (QAbstractButton* checked = _group->checkedButton()) {
        _group->setExclusive(false);
        checked->setChecked(false);
        _group->setExclusive(true);
    }
    if (newValue != _selected) {
        _selected = newValue;
        emit selectionChanged(_selected);
    }
}

void ChipGroup::setOptionLabel(const QString& value, const QString& label) {
    if (ChoiceChip* target = chip(value))
        target->setText(label);
}

} // namespace qel
