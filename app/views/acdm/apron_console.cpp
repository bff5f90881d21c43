/*
 * Shows one turnaround on a dark panel: a header strip, a staircase of process steps, the
 * equipment selectors and a box of fixed texts. The constructor makes one row per entry of
 * timelineSteps() and equipmentKinds(), and setTurnaround() later walks the same two lists and
 * addresses the rows by position, so order and length must stay the same between the two. Clicking
 * a row changes nothing on screen by itself: it emits equipmentToggleRequested with a key, and the
 * new state shows when setTurnaround() runs again. The frame's width decides whether timeline and
 * selectors stand side by side or one above the other.
 */
#include "views/acdm/apron_console.h"

#include "theme/app_theme.h"
#include "views/acdm/acdm_style.h"
#include "views/acdm/progress_strip.h"
#include "views/acdm/turnaround_rules.h"
#include "widgets/badge.h"
#include "widgets/elided_label.h"
#include "widgets/formatters.h"
#include "widgets/material_icon.h"
#include "widgets/rounded_panel.h"
#include "widgets/wrap_row.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>

namespace qel {

using namespace acdm;

namespace {

const QString kBullet = QStringLiteral("\u2022");
constexpr int kStepIndent = 10;
constexpr int kStepGap = 8;
// The vertical rule keeps this height and is aligned to the top; it does not follow the height of
// the columns beside it.
constexpr int kRuleHeight = 440;

// The status circle of a timeline step: filled green with a check mark when done, an empty
// grey ring with a dot otherwise.
class StepMarker : public QWidget {
public:
    explicit StepMarker(QWidget* parent) : QWidget(parent) { setFixedSize(20, 20); }

    void setDone(bool done) {
        // setTurnaround() calls this for each step on every refresh, so only a real change asks
        // for a repaint.
        if (done == _done)
            return;
        _done = done;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The inset leaves a circle 18 pixels wide in the 20 pixel widget. The ring's pen of 1.5
        // reaches 0.75 pixels beyond the circle and would be cut off at the edge without it.
        const QRectF circle = QRectF(rect()).adjusted(1, 1, -1, -1);
        if (_done) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(rgba(kFlagSet));
            painter.drawEllipse(circle);
            paintMaterialIcon(painter, circle, QStringLiteral("check"), 14, Qt::white);
        } else {
            painter.setPen(QPen(rgba(kConsoleDim), 1.5));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(circle);
            painter.setPen(rgba(kConsoleDim));
            painter.setFont(pixelFont(font(), 12, true));
            painter.drawText(circle, Qt::AlignCenter, kBullet);
        }
    }

private:
    bool _done = false;
};

// Sets font and colour on the widget itself, so that setState() can change them later with the
// same two helpers.
ElidedLabel* makeElided(const QString& text, int pixelSize, bool bold, QRgb color, QWidget* parent) {
    auto* label = new ElidedLabel(text, parent);
    setPixelFont(label, pixelSize, bold);
    setTextColor(label, rgba(color));
    return label;
}

} // namespace

// ---- Timeline step ----------------------------------------------------------------------

TimelineStepRow::TimelineStepRow(int index, const QString& label, bool interactive, QWidget* parent)
    : TapPanel(parent), _index(index) {
    setObjectName(QStringLiteral("timelineStep%1").arg(index));
    // A row that is not interactive also gets no tool tip and no touch icon, so nothing about it
    // suggests a click.
    setTappable(interactive);
    setRadius(6);
    setHoverColor(AppTheme::withOpacity(Qt::white, 0.06));
    setToolTip(interactive ? QStringLiteral("Toggle ") + label : QString());
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(10);
    _marker = new StepMarker(this);
    row->addWidget(_marker, 0, Qt::AlignVCenter);
    _label = makeElided(label, 12, false, kConsoleDim, this);
    _label->setObjectName(QStringLiteral("stepLabel"));
    row->addWidget(_label, 1);
    _time = makePlainLabel(QString(), 12, true, kConsoleDim, this);
    _time->setObjectName(QStringLiteral("stepTime"));
    // With a fixed-width font, times of the same length take the same width in each row and their
    // digits stay in columns.
    _time->setFont(AppTheme::monospaceFont(12));
    row->addWidget(_time, 0, Qt::AlignVCenter);
    // Every step keeps the icon's room, so the times of all steps line up.
    auto* touch = new IconLabel(QStringLiteral("touch_app"), 14, rgba(kConsoleTime), this);
    touch->setObjectName(QStringLiteral("stepTouchIcon"));
    touch->setFixedWidth(16);
    if (!interactive)
        touch->setIconName(QString());
    row->addWidget(touch, 0, Qt::AlignVCenter);
}

// Writes the time on each call but touches fonts and colours only when the step changes between
// open and done.
void TimelineStepRow::setState(bool done, const QString& time) {
    _time->setText(time);
    // _hasState lets the first call through even when the value equals the one _done started with.
    // After that, a refresh that brings only a new time stops here.
    if (_hasState && done == _done)
        return;
    _hasState = true;
    _done = done;
    // The member is used as a plain widget elsewhere because StepMarker is known only inside this
    // file. The cast holds because the constructor stores nothing else in it.
    static_cast<StepMarker*>(_marker)->setDone(done);
    setPixelFont(_label, 12, done);
    setTextColor(_label, rgba(done ? kConsoleText : kConsoleDim));
    setTextColor(_time, rgba(done ? kConsoleTime : kConsoleDim));
}

QString TimelineStepRow::label() const {
    return _label->text();
}

QString TimelineStepRow::timeText() const {
    return _time->text();
}

// Reads the colour back from the label's palette, so it reports what setTextColor() applied and
// not what the state implies.
QColor TimelineStepRow::timeColor() const {
    return _time->palette().color(_time->foregroundRole());
}

// ---- Equipment selector -------------------------------------------------------------------

EquipmentSelectorRow::EquipmentSelectorRow(const QString& key, const QString& icon, const QString& title,
                                           const QString& description, QWidget* parent)
    : TapPanel(parent), _key(key) {
    setObjectName(QStringLiteral("selector") + key);
    setRadius(10);
    setHoverColor(AppTheme::withOpacity(Qt::white, 0.05));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(12);
    _icon = new IconLabel(icon, 20, rgba(kConsoleMuted), this);
    row->addWidget(_icon, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(makeElided(title, 13, true, kConsoleText, this));
    auto* detail = makeElided(description, 11, false, kConsoleMuted, this);
    detail->setObjectName(QStringLiteral("selectorDescription"));
    texts->addWidget(detail);
    row->addLayout(texts, 1);
    BadgeSpec spec;
    spec.style = BadgeStyle::TintedOutlined;
    // Starts without text or a chosen colour; both come with the first setState(), so a row is
    // complete only after that call.
    _badge = new Badge(spec, this);
    _badge->setObjectName(QStringLiteral("selectorState"));
    row->addWidget(_badge, 0, Qt::AlignVCenter);
}

void EquipmentSelectorRow::setState(bool set, const QString& stateText) {
    _badge->setText(stateText);
    // The first call must get through even for a cleared flag: the constructor leaves the icon
    // grey and the badge uncoloured, and an early return would keep them so.
    if (_hasState && set == _set)
        return;
    _hasState = true;
    _set = set;
    const QColor color = rgba(set ? kFlagSet : kFlagClear);
    _badge->setColor(color);
    _icon->setColor(color);
    setColors(rgba(kConsoleRaised), color);
}

// ---- Console ------------------------------------------------------------------------------

ApronConsole::ApronConsole(QWidget* parent) : QFrame(parent) {
    // The style sheet below finds the frame by this name. Selecting by id keeps background and
    // border off the children; a rule for QFrame would also hit the labels, since QLabel derives
    // from QFrame.
    setObjectName(QStringLiteral("apronConsole"));
    setStyleSheet(
        QStringLiteral("#apronConsole { background: %1; border: 1px solid %2; border-radius: 16px; }")
            .arg(rgba(kConsoleFill).name(), rgba(kConsoleBorder).name()));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(16);
    column->addWidget(_buildHeaderStrip());
    column->addWidget(makeRule(kConsoleRule, Qt::Horizontal, 0, this));

    // A QBoxLayout is used because its direction can be changed later. Both rules stay in it
    // permanently, and _applyWidth() shows the one that suits the direction.
    _body = new QBoxLayout(QBoxLayout::TopToBottom);
    _body->setSpacing(20);
    _timeline = _buildMilestoneGanttGrid();
    _verticalRule = makeRule(kConsoleRule, Qt::Vertical, kRuleHeight, this);
    _horizontalRule = makeRule(kConsoleRule, Qt::Horizontal, 0, this);
    _panel = _buildEquipmentSelectorsPanel();
    _body->addWidget(_timeline);
    _body->addWidget(_verticalRule, 0, Qt::AlignTop);
    _body->addWidget(_horizontalRule);
    _body->addWidget(_panel);
    column->addLayout(_body);
    // Called last because it needs the layout, both halves and both rules. It makes a first choice
    // from the width at construction, which the first resize corrects if necessary.
    _applyWidth();
}

QWidget* ApronConsole::_buildHeaderStrip() {
    auto* start = new QWidget;
    auto* row = new QHBoxLayout(start);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    BadgeSpec stand;
    stand.color = QColor::fromRgba(AppTheme::kBlue);
    stand.style = BadgeStyle::Filled;
    stand.pixelSize = 12;
    _stand = new Badge(stand, start);
    _stand->setObjectName(QStringLiteral("consoleStand"));
    row->addWidget(_stand, 0, Qt::AlignVCenter);
    _flightLine = makeElided(QString(), 15, true, kConsoleText, start);
    _flightLine->setObjectName(QStringLiteral("consoleFlight"));
    row->addWidget(_flightLine, 0, Qt::AlignVCenter);
    _gateStatus = new Badge(QString(), QColor(), BadgeStyle::TintedOutlined, start);
    _gateStatus->setObjectName(QStringLiteral("consoleGateStatus"));
    row->addWidget(_gateStatus, 0, Qt::AlignVCenter);
    // Takes up the spare width, so the two badges and the flight line stay together at the start
    // of the row.
    row->addStretch(1);

    _times = makePlainLabel(QString(), 13, false, kConsoleMuted, nullptr);
    _times->setObjectName(QStringLiteral("consoleTimes"));
    _times->setFont(AppTheme::monospaceFont(13));
    return new WrapRow(start, _times, 16, this);
}

QWidget* ApronConsole::_buildMilestoneGanttGrid() {
    auto* timeline = new QWidget(this);
    timeline->setObjectName(QStringLiteral("milestoneTimeline"));
    auto* column = new QVBoxLayout(timeline);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* heading = new QHBoxLayout;
    heading->setSpacing(12);
    heading->addWidget(makeElided(QStringLiteral("TURNAROUND PROCESS MILESTONES & AVDGS TIMELINE"), 12, true,
                                  kConsoleMuted, timeline),
                       1);
    auto* audit = makePlainLabel(QStringLiteral("SEQUENCE AUDIT"), 10, true, kConsoleTime, timeline);
    heading->addWidget(audit, 0, Qt::AlignVCenter);
    column->addLayout(heading);
    column->addSpacing(14);

    // setTurnaround() reads this list again, so _steps must be filled in exactly this order.
    const QList<TimelineStep>& steps = timelineSteps();
    for (int i = 0; i < steps.size(); ++i) {
        const TimelineStep& spec = steps.at(i);
        // The staircase steps down towards the left edge's opposite side in every reading
        // direction: the indent is a physical left margin, which layouts do not mirror.
        auto* holder = new QWidget(timeline);
        auto* indent = new QHBoxLayout(holder);
        // Step 0 starts at 0 and step 3 at 30 pixels. The margin belongs to the holder and not to
        // the row's own layout, so the row's hover area moves along with its contents.
        indent->setContentsMargins(kStepIndent * i, 0, 0, 0);
        auto* step = new TimelineStepRow(i, spec.label, !spec.equipmentKey.isEmpty(), holder);
        indent->addWidget(step);
        // An empty key marks a step that no equipment flag controls. It was made not tappable
        // above and gets no connection here.
        if (!spec.equipmentKey.isEmpty()) {
            const QString key = spec.equipmentKey;
            // The selector rows emit this same signal, so a listener handles both ways of toggling
            // in one place.
            connect(step, &TapPanel::clicked, this, [this, key] { emit equipmentToggleRequested(key); });
        }
        _steps.append(step);
        column->addWidget(holder);
        column->addSpacing(kStepGap);
    }

    column->addSpacing(6);
    column->addWidget(makeRule(kConsoleRule, Qt::Horizontal, 0, timeline));
    column->addSpacing(12);
    auto* track = new QHBoxLayout;
    track->setSpacing(12);
    track->addWidget(
        makeElided(QStringLiteral("PASSENGER HANDLING TRACK"), 11, true, kConsoleMuted, timeline), 1);
    _passengerText = makePlainLabel(QString(), 12, true, kConsoleText, timeline);
    _passengerText->setObjectName(QStringLiteral("passengerTrackText"));
    track->addWidget(_passengerText);
    column->addLayout(track);
    column->addSpacing(8);
    _passengerBar = new ProgressStrip(10, rgba(kConsoleRaised), timeline);
    _passengerBar->setObjectName(QStringLiteral("passengerTrackBar"));
    _passengerBar->setColor(rgba(kFlagSet));
    column->addWidget(_passengerBar);
    // Extra height collects below the bar. Otherwise a taller selector panel alongside would pull
    // the steps apart.
    column->addStretch(1);
    return timeline;
}

QWidget* ApronConsole::_buildEquipmentSelectorsPanel() {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("equipmentPanel"));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto* heading = new QHBoxLayout;
    heading->setSpacing(8);
    heading->addWidget(new IconLabel(QStringLiteral("tune"), 18, rgba(kConsoleTime), panel));
    heading->addWidget(
        makeElided(QStringLiteral("EQUIPMENT SELECTORS & STATUS"), 12, true, kConsoleText, panel), 1);
    column->addLayout(heading);
    auto* hint = makePlainLabel(QStringLiteral("Click any selector to toggle live airside telemetry:"), 12,
                                false, kConsoleMuted, panel);
    hint->setWordWrap(true);
    column->addWidget(hint);
    column->addSpacing(4);

    for (const EquipmentKind& kind : equipmentKinds()) {
        auto* row = new EquipmentSelectorRow(kind.key, kind.icon, kind.title, kind.description, panel);
        // Copied because the lambda outlives the loop variable and needs a key of its own.
        const QString key = kind.key;
        connect(row, &TapPanel::clicked, this, [this, key] { emit equipmentToggleRequested(key); });
        // Position i here must match position i in equipmentKinds(), which setTurnaround() relies
        // on.
        _selectors.append(row);
        column->addWidget(row);
    }

    column->addSpacing(8);
    column->addWidget(makeRule(kConsoleRule, Qt::Horizontal, 0, panel));
    column->addSpacing(8);
    column->addWidget(_buildNextFlightBox());
    column->addStretch(1);
    return panel;
}

QWidget* ApronConsole::_buildNextFlightBox() {
    // Fixed texts: the stand's next scheduled arrival is not part of the turnaround data.
    auto* box = new RoundedPanel(rgba(kConsoleRaised), rgba(kConsoleRule), 10);
    box->setObjectName(QStringLiteral("nextFlightBox"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(4);
    column->addWidget(makePlainLabel(QStringLiteral("NEXT FLIGHT ON STAND"), 10, true, kConsoleMuted, box));
    auto* flight = makePlainLabel(QStringLiteral("BA 117 JFK"), 16, true, kConsoleText, box);
    // setFont() replaces the whole font made by makePlainLabel(), weight included, so bold is
    // applied again on top of the monospace family.
    flight->setFont(pixelFont(AppTheme::monospaceFont(16), 16, true));
    column->addWidget(flight);
    auto* line = new QHBoxLayout;
    auto* sobt = makePlainLabel(QStringLiteral("SOBT 08:20"), 12, false, kConsoleMuted, box);
    sobt->setFont(AppTheme::monospaceFont(12));
    line->addWidget(sobt);
    line->addStretch(1);
    auto* countdown = makePlainLabel(QStringLiteral("- 02:39"), 12, true, AppTheme::kAmber, box);
    countdown->setFont(pixelFont(AppTheme::monospaceFont(12), 12, true));
    line->addWidget(countdown);
    column->addLayout(line);
    return box;
}

// Compares the keys in turn and returns null when no row has the given one, so the caller has to
// check the result.
EquipmentSelectorRow* ApronConsole::selector(const QString& key) const {
    for (EquipmentSelectorRow* row : _selectors) {
        if (row->key() == key)
            return row;
    }
    return nullptr;
}

// Runs for each change of size, but _applyWidth() does work only when the width has crossed the
// limit.
void ApronConsole::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    _applyWidth();
}

void ApronConsole::_applyWidth() {
    // The limit itself still counts as narrow: at exactly kSideBySideWidth the halves are stacked.
    const bool sideBySide = width() > kSideBySideWidth;
    // _layoutChosen forces the first pass, which has to set the stretch factors and hide one rule.
    // Later, a resize that changes only the height, such as one caused by the switch itself, ends
    // here.
    if (_layoutChosen && sideBySide == _sideBySide)
        return;
    _layoutChosen = true;
    _sideBySide = sideBySide;
    _body->setDirection(sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // Side by side, 1000 pixels to share become 600 for the timeline and 400 for the panel, as far
    // as their minimum sizes allow. Stacked, the factors would act on the height, so they are set
    // to 0 and each half keeps its natural height.
    _body->setStretchFactor(_timeline, sideBySide ? 6 : 0);
    _body->setStretchFactor(_panel, sideBySide ? 4 : 0);
    _verticalRule->setVisible(sideBySide);
    _horizontalRule->setVisible(!sideBySide);
}

// Writes all values anew and keeps no reference to t, so the caller may change or drop it
// afterwards. Needs the rows made by the constructor.
void ApronConsole::setTurnaround(const TurnaroundMilestone& t) {
    _stand->setText(QStringLiteral("STAND ") + t.stand);
    // Passing the three strings in one arg() call replaces them in a single pass, so a percent
    // sign inside a flight number or registration is never taken for a place marker.
    _flightLine->setText(QStringLiteral("%1 %2 Tail: %3").arg(t.flightNumber, kBullet, t.registration));
    const QString gateStatus = QStringLiteral("GATE STATUS: ") + statusWordText(t.status);
    _gateStatus->setText(gateStatus);
    const QColor statusColor = turnaroundStatusColor(t.status);
    _gateStatus->setColor(statusColor);
    const QString times =
        QStringLiteral("SOBT %1 %2 TOBT %3").arg(formatTime(t.sobt), kBullet, formatTime(t.tobt));
    _times->setText(times);

    const QList<TimelineStep>& steps = timelineSteps();
    for (int i = 0; i < steps.size(); ++i) {
        const TimelineStepState state = timelineStepState(steps.at(i), t);
        _steps.at(i)->setState(state.done, state.time);
    }
    const QList<EquipmentKind>& kinds = equipmentKinds();
    for (int i = 0; i < kinds.size(); ++i) {
        const EquipmentKind& kind = kinds.at(i);
        // Evaluated once, so the row's colour and its text cannot disagree.
        const bool set = kind.isSet(t);
        _selectors.at(i)->setState(set, set ? kind.onText : kind.offText);
    }

    // A percent sign with no digit after it is left as it is, so 80 and 20 become "80% Deboarded",
    // the bullet and "20% Boarded".
    const QString passengers =
        QStringLiteral("%1% Deboarded %2 %3% Boarded").arg(t.deboarding).arg(kBullet).arg(t.boarding);
    _passengerText->setText(passengers);
    // Each of the two tracks fills half of the bar: deboarding 100 and boarding 50 give 150 / 200
    // = 0.75, and the bar is full when both reach 100.
    _passengerBar->setFraction(static_cast<double>(t.deboarding + t.boarding) / 200.0);
}

} // namespace qel
