#pragma once

// The apron process console of the selected stand: a dark card with a header strip (stand,
// flight, tail, gate status, off-block times), the milestone timeline with the passenger
// handling track, and the equipment selector panel with the next-flight box. Wider than
// kSideBySideWidth, timeline and panel sit side by side; otherwise the panel is under the
// timeline. Built once; setTurnaround() rewrites it in place.

#include "models/models.h"
#include "views/acdm/tap_panel.h"

#include <QFrame>
#include <QList>
#include <QString>

class QBoxLayout;
class QLabel;

namespace qel {

class Badge;
class ElidedLabel;
class IconLabel;
class ProgressStrip;
class WrapRow;

// One line of the timeline: a status circle, the label and, at the far right, the time (and
// a touch icon on the steps that switch equipment).
class TimelineStepRow : public TapPanel {
    Q_OBJECT

public:
    TimelineStepRow(int index, const QString& label, bool interactive, QWidget* parent = nullptr);

    void setState(bool done, const QString& time);
    int index() const { return _index; }
    bool isDone() const { return _done; }
    QString label() const;
    QString timeText() const;
    QColor timeColor() const;

private:
    int _index;
    bool _done = false;
    bool _hasState = false;
    QWidget* _marker;
    ElidedLabel* _label;
    QLabel* _time;
};

// One equipment selector: icon, title, description and the on/off badge, bordered in the
// badge's colour. A tap switches the equipment.
class EquipmentSelectorRow : public TapPanel {
    Q_OBJECT

public:
    EquipmentSelectorRow(const QString& key, const QString& icon, const QString& title,
                         const QString& description, QWidget* parent = nullptr);

    void setState(bool set, const QString& stateText);
    QString key() const { return _key; }
    bool isSet() const { return _set; }
    Badge* stateBadge() const { return _badge; }

private:
    QString _key;
    bool _set = false;
    bool _hasState = false;
    IconLabel* _icon;
    Badge* _badge;
};

class ApronConsole : public QFrame {
    Q_OBJECT

public:
    // Timeline and panel sit side by side only on a console wider than this.
    static constexpr int kSideBySideWidth = 900;

    explicit ApronConsole(QWidget* parent = nullptr);

    void setTurnaround(const TurnaroundMilestone& turnaround);

    bool isSideBySide() const { return _sideBySide; }
    TimelineStepRow* step(int index) const { return _steps.value(index); }
    EquipmentSelectorRow* selector(const QString& key) const;
    QWidget* timeline() const { return _timeline; }
    QWidget* selectorPanel() const { return _panel; }
    ProgressStrip* passengerBar() const { return _passengerBar; }
    QLabel* passengerText() const { return _passengerText; }
    Badge* gateStatusBadge() const { return _gateStatus; }

signals:
    // A selector row or an interactive timeline step was tapped; `key` names the equipment.
    void equipmentToggleRequested(const QString& key);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* _buildHeaderStrip();
    QWidget* _buildMilestoneGanttGrid();
    QWidget* _buildEquipmentSelectorsPanel();
    QWidget* _buildNextFlightBox();
    void _applyWidth();

    bool _sideBySide = false;
    bool _layoutChosen = false;

    Badge* _stand = nullptr;
    ElidedLabel* _flightLine = nullptr;
    Badge* _gateStatus = nullptr;
    QLabel* _times = nullptr;

    QBoxLayout* _body = nullptr;
    QWidget* _timeline = nullptr;
    QWidget* _verticalRule = nullptr;
    QWidget* _horizontalRule = nullptr;
    QWidget* _panel = nullptr;
    QList<TimelineStepRow*> _steps;
    QList<EquipmentSelectorRow*> _selectors;
    QLabel* _passengerText = nullptr;
    ProgressStrip* _passengerBar = nullptr;
};

} // namespace qel
