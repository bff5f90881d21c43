/*
 * Builds one checkable button for each segment and lets an exclusive button group keep a single
 * one checked. A button's id in the group is its index in both _buttons and _segments, so the
 * lists must stay in the same order. Clicks and setSelectedValue() both end in the group's
 * idToggled handler, which stores the new value before it emits selectionChanged. updateEdges()
 * tags each button with its place in the row for the style sheet.
 */
#include "widgets/segmented_selector.h"

#include "theme/app_theme.h"
#include "widgets/material_icon.h"

#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>

namespace qel {

SegmentedSelector::SegmentedSelector(const QList<Segment>& segments, const QString& selectedValue,
                                     QWidget* parent)
    : QWidget(parent), _segments(segments), _group(new QButtonGroup(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    _group->setExclusive(true);
    for (int i = 0; i < segments.size(); ++i) {
        auto* button = new QPushButton(segments[i].label, this);
        button->setCheckable(true);
        button->setCursor(Qt::PointingHandCursor);
        if (!segments[i].icon.isEmpty()) {
            button->setIcon(materialIcon(segments[i].icon, QColor::fromRgba(AppTheme::kLabel)));
            button->setIconSize(QSize(16, 16));
        }
        _buttons.append(button);
        _group->addButton(button, i);
        layout->addWidget(button);
    }
    updateEdges();
    const int initial = indexOf(selectedValue);
    if (!_buttons.isEmpty()) {
        const int index = initial >= 0 ? initial : 0;
        _buttons[index]->setChecked(true);
        // The group's handler is connected only further down, so this first selection emits
        // nothing and has to be stored by hand. With no segments the selection stays empty.
        _selected = _segments[index].value;
    }
    connect(_group, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        // A switch toggles two buttons, the old one off and the new one on; only the second
        // counts, so one switch emits one signal.
        if (!checked || _segments[id].value == _selected)
            return;
        _selected = _segments[id].value;
        emit selectionChanged(_selected);
    });
}

int SegmentedSelector::indexOf(const QString& value) const {
    for (int i = 0; i < _segments.size(); ++i) {
        // If two segments share a value, the first one is found.
        if (_segments[i].value == value)
            return i;
    }
    return -1;
}

QPushButton* SegmentedSelector::button(const QString& value) const {
    const int index = indexOf(value);
    return index >= 0 ? _buttons[index] : nullptr;
}

void SegmentedSelector::setSelectedValue(const QString& value) {
    const int index = indexOf(value);
    if (index >= 0)
        _buttons[index]->setChecked(true); // the group's handler stores it and emits
}

void SegmentedSelector::setSegmentLabel(const QString& value, const QString& label) {
    if (QPushButton* target = button(value))
        target->setText(label);
}

void SegmentedSelector::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LayoutDirectionChange)
        updateEdges();
    QWidget::changeEvent(event);
}

// The style sheet rounds physical left and right corners, so the end parts swap in a
// right-to-left layout.
void SegmentedSelector::updateEdges() {
    // Three segments are tagged left, middle, right, or right, middle, left when the layout runs
    // right to left.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int count = static_cast<int>(_buttons.size());
    for (int i = 0; i < count; ++i) {
        QString edge = QStringLiteral("middle");
        if (count == 1)
            edge = QStringLiteral("only");
        else if (i == 0)
            edge = rtl ? QStringLiteral("right") : QStringLiteral("left");
        else if (i == count - 1)
            edge = rtl ? QStringLiteral("left") : QStringLiteral("right");
        // A style sheet does not re-evaluate a property selector when the property changes, hence
        // the repolish, done only for buttons whose tag really changed.
        if (_buttons[i]->property("segment").toString() != edge) {
            _buttons[i]->setProperty("segment", edge);
            AppTheme::repolish(_buttons[i]);
        }
    }
}

} // namespace qel
