#pragma once

// Choice chips: rounded checkable buttons, one selected at a time within a ChipGroup.

#include <QColor>
#include <QList>
#include <QPushButton>
#include <QString>
#include <QWidget>

class QButtonGroup;

namespace qel {

class FlowLayout;

class ChoiceChip : public QPushButton {
    Q_OBJECT

public:
    // `text` is shown as it stands ("&" included, it marks no shortcut).
    explicit ChoiceChip(const QString& text, const QString& icon = {}, QWidget* parent = nullptr);

    // Colours the chip after `accent` instead of the theme's primary colour: selected, it is
    // filled with the accent, with a white bold label and a white check mark; otherwise it is
    // white with a dark label and a light grey border.
    void setAccentColor(const QColor& accent);
    QColor accentColor() const { return _accent; }

private:
    void updateCheckMark();

    QColor _accent;
};

struct ChipOption {
    QString value = {};
    QString label = {};
    QString icon = {};
};

class ChipGroup : public QWidget {
    Q_OBJECT

public:
    explicit ChipGroup(const QList<ChipOption>& options, const QString& selectedValue = {},
                       QWidget* parent = nullptr);

    QString selectedValue() const;
    // Selects the chip of `value` (none when no chip has it). Emits selectionChanged when the
    // selection changes.
    void setSelectedValue(const QString& value);
    void setOptionLabel(const QString& value, const QString& label);

    QList<ChoiceChip*> chips() const { return _chips; }
    ChoiceChip* chip(const QString& value) const;

signals:
    void selectionChanged(const QString& value);
    // A chip was clicked, whether it was selected already or not.
    void optionClicked(const QString& value);

private:
    QList<ChipOption> _options;
    QList<ChoiceChip*> _chips;
    QButtonGroup* _group;
    QString _selected;
};

} // namespace qel
