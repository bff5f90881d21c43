#pragma once

// A row of joined exclusive buttons; exactly one part is selected.

#include <QList>
#include <QString>
#include <QWidget>

class QButtonGroup;
class QPushButton;

namespace qel {

struct Segment {
    QString value = {};
    QString label = {};
    QString icon = {};
};

class SegmentedSelector : public QWidget {
    Q_OBJECT

public:
    // Starts with `selectedValue`, or the first segment when no segment has it.
    explicit SegmentedSelector(const QList<Segment>& segments, const QString& selectedValue = {},
                               QWidget* parent = nullptr);

    QString selectedValue() const { return _selected; }
    // Selects the segment of `value`; a value no segment has is ignored. Emits selectionChanged
    // when the selection changes.
    void setSelectedValue(const QString& value);
    void setSegmentLabel(const QString& value, const QString& label);

    QList<QPushButton*> buttons() const { return _buttons; }
    QPushButton* button(const QString& value) const;

signals:
    void selectionChanged(const QString& value);

protected:
    void changeEvent(QEvent* event) override;

private:
    int indexOf(const QString& value) const;
    void updateEdges();

    QList<Segment> _segments;
    QList<QPushButton*> _buttons;
    QButtonGroup* _group;
    QString _selected;
};

} // namespace qel
