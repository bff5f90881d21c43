/*
 * Builds the turnaround page once and from then on copies the engine's turnaround list into it.
 * refresh() is the single path for data: it corrects the selected index, then updates chips,
 * console, count and cards, and shows the empty card when the list has no entries. Position ties
 * the parts together: chip i, its button group id and card i belong to turnaround i. A chip click
 * changes only the index and refreshes, while console and card requests go to the engine with a
 * turnaround id, so a changed value appears with the next refresh().
 */
#include "views/acdm/acdm_view.h"

#include "localization/app_localizations.h"
#include "services/qel_engine.h"
#include "theme/app_theme.h"
#include "views/acdm/apron_console.h"
#include "views/acdm/turnaround_card.h"
#include "views/acdm/turnaround_rules.h"
#include "widgets/badge.h"
#include "widgets/card.h"
#include "widgets/choice_chips.h"
#include "widgets/reading_direction.h"
#include "widgets/screen_header.h"
#include "widgets/scrolling_page.h"
#include "widgets/text.h"
#include "widgets/wrap_row.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace qel {

// The row of stand chips: one line that scrolls sideways when the chips are wider than the
// page, exactly as tall as the chips (plus the scroll bar while it is needed).
class StandChipStrip : public QScrollArea {
public:
    explicit StandChipStrip(QWidget* parent) : QScrollArea(parent) {
        setObjectName(QStringLiteral("standChipStrip"));
        setProperty("page", true);
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The size hint depends on whether the chips overflow, which is known only after layout.
        // Without this call the strip would keep its old height when the bar appears, and the bar
        // would take room from the chips.
        connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this] { updateGeometry(); });
    }

    QSize sizeHint() const override {
        // Counts as zero until setWidget() has been called. With chips 32 high and a bar 10 high,
        // the hint is 42 while there is something to scroll and 32 otherwise.
        const int content = widget() ? widget()->sizeHint().height() : 0;
        const bool scrolls = horizontalScrollBar()->maximum() > 0;
        return {100, content + (scrolls ? horizontalScrollBar()->sizeHint().height() : 0)};
    }
    // Zero width lets the page become narrower than the chips, so they scroll instead of widening
    // it.
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }
};

AcdmView::AcdmView(QelEngine& engine, QWidget* parent) : EngineView(engine, parent) {
    setObjectName(QStringLiteral("acdmView"));
    _scroll = ScrollingPage::fill(this);
    _scroll->setObjectName(QStringLiteral("acdmScroll"));
    QWidget* page = _scroll->content();

    _header = new ScreenHeader(page);
    _header->setSubtitle(QStringLiteral(
        "Collaborative Decision Making & Airside Stand Process Tracker (ICAO / Eurocontrol Standard)"));
    BadgeSpec live;
    live.text = QStringLiteral("STAND TELEMETRY & AVDGS: LIVE");
    live.color = QColor::fromRgba(AppTheme::kGreen);
    live.style = BadgeStyle::TintedOutlined;
    live.icon = QStringLiteral("sensors");
    live.pixelSize = 12;
    auto* liveBadge = new Badge(live);
    liveBadge->setObjectName(QStringLiteral("telemetryBadge"));
    _header->addAction(liveBadge);
    _scroll->addSection(_header);

    _scroll->addSection(_buildStandSelector());

    _console = new ApronConsole(page);
    connect(_console, &ApronConsole::equipmentToggleRequested, this, [this](const QString& key) {
        // The id is read when the signal arrives, so the request goes to the turnaround of the
        // latest refresh(). this-> is needed because the constructor's parameter hides the member
        // function engine().
        this->engine().toggleTurnaroundEquipment(_consoleTurnaroundId, key);
    });
    _scroll->addSection(_console);

    _scroll->addSection(_buildListHeading());
    _cardLayout = new QVBoxLayout;
    _cardLayout->setSpacing(16);
    _scroll->addSection(_cardLayout);
    _emptyCard = new Card(page, 32);
    _emptyCard->setObjectName(QStringLiteral("emptyTurnarounds"));
    auto* emptyText = makeLabel(QStringLiteral("No turnarounds currently active at gates."),
                                TextRole::Subtitle, _emptyCard);
    emptyText->setAlignment(Qt::AlignCenter);
    emptyText->setWordWrap(true);
    _emptyCard->contentLayout()->addWidget(emptyText);
    _scroll->addSection(_emptyCard);

    // Must come last: refresh() uses the widgets built above without checking for null.
    refresh();
}

QScrollArea* AcdmView::scrollArea() const {
    return _scroll;
}

QString AcdmView::t(const QString& key) const {
    return AppLocalizations::t(key, engine().languageCode);
}

QWidget* AcdmView::_buildStandSelector() {
    _standSelector = new QWidget;
    _standSelector->setObjectName(QStringLiteral("standSelector"));
    auto* column = new QVBoxLayout(_standSelector);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* label = makeLabel(QStringLiteral("SELECT ACTIVE APRON STAND:"), TextRole::Caption, _standSelector);
    alignToReadingDirection(label);
    column->addWidget(label);

    _chipStrip = new StandChipStrip(_standSelector);
    auto* chips = new QWidget;
    chips->setObjectName(QStringLiteral("standChips"));
    // The picked stand stands out more than the theme's tinted choice chip.
    chips->setStyleSheet(
        QStringLiteral(
            "QPushButton[chip=\"true\"] { color: %1; }"
            "QPushButton[chip=\"true\"]:checked { background: %2; color: #ffffff; border: 1px solid %2;"
            " font-weight: 700; }")
            .arg(QColor::fromRgba(AppTheme::kText).name(), QColor::fromRgba(AppTheme::kBlue).name()));
    _chipLayout = new QHBoxLayout(chips);
    _chipLayout->setContentsMargins(0, 0, 0, 0);
    _chipLayout->setSpacing(8);
    _chipLayout->addStretch(1);
    _chipStrip->setWidget(chips);
    column->addWidget(_chipStrip);

    _chipGroup = new QButtonGroup(this);
    _chipGroup->setExclusive(true);
    // idClicked follows clicks and not setChecked(), so _syncChips() can move the check mark
    // without coming back here.
    connect(_chipGroup, &QButtonGroup::idClicked, this, &AcdmView::_selectStand);
    return _standSelector;
}

QWidget* AcdmView::_buildListHeading() {
    auto* title = makeLabel(QStringLiteral("All Aircraft Turnaround Milestones & Servicing Progress"),
                            TextRole::Section);
    title->setWordWrap(true);
    alignToReadingDirection(title);
    _aircraftCount = makePlainLabel(QString(), 13, true, AppTheme::kLabel, nullptr);
    _aircraftCount->setObjectName(QStringLiteral("aircraftCount"));
    return new WrapRow(title, _aircraftCount, 16);
}

void AcdmView::_selectStand(int index) {
    if (index == _selectedStandIndex)
        return;
    _selectedStandIndex = index;
    refresh();
}

void AcdmView::refresh() {
    const QList<TurnaroundMilestone>& turnarounds = engine().turnarounds;
    // A reload may have shortened the list under the selection.
    if (_selectedStandIndex >= turnarounds.size())
        _selectedStandIndex = 0;
    // An empty list also leaves index 0, which is then no valid position, so at() below may run
    // only when this is true.
    const bool any = !turnarounds.isEmpty();

    // Set on each refresh and not once in the constructor, so that a changed language code reaches
    // the title.
    _header->setTitle(t(QStringLiteral("nav_acdm")));
    _syncChips();
    _standSelector->setVisible(any);
    _console->setVisible(any);
    if (any) {
        const TurnaroundMilestone& selected = turnarounds.at(_selectedStandIndex);
        // Remembered as an id because the same position may hold another turnaround after a
        // reload.
        _consoleTurnaroundId = selected.id;
        _console->setTurnaround(selected);
    }
    const QString count = QStringLiteral("%1 Aircraft on Stand").arg(turnarounds.size());
    _aircraftCount->setText(count);
    _syncCards();
    _emptyCard->setVisible(!any);
}

// Adds or removes chips at the end only, so the ids stay 0 to n-1. Going from 3 chips to 5
// turnarounds adds ids 3 and 4; going back removes those two. Labels and check marks are then
// compared before they are written, so an unchanged tick causes no new layout.
void AcdmView::_syncChips() {
    const QList<TurnaroundMilestone>& turnarounds = engine().turnarounds;
    bool resized = false;
    while (_chips.size() < turnarounds.size()) {
        auto* chip = new ChoiceChip(QString(), {}, _chipStrip->widget());
        chip->setObjectName(QStringLiteral("standChip%1").arg(_chips.size()));
        _chipGroup->addButton(chip, static_cast<int>(_chips.size()));
        // Before the stretch that keeps the chips at the leading edge.
        _chipLayout->insertWidget(static_cast<int>(_chips.size()), chip);
        _chips.append(chip);
        resized = true;
    }
    while (_chips.size() > turnarounds.size()) {
        // Later: the chip may be the one whose click led here.
        ChoiceChip* chip = _chips.takeLast();
        // Taken out at once, since deletion waits for the event loop and the next chip added would
        // get the same id. Hiding it frees its place in the layout meanwhile.
        _chipGroup->removeButton(chip);
        chip->hide();
        chip->deleteLater();
        resized = true;
    }
    for (qsizetype i = 0; i < turnarounds.size(); ++i) {
        const TurnaroundMilestone& t = turnarounds.at(i);
        const QString label = QStringLiteral("STAND %1 \u2022 %2").arg(t.stand, t.flightNumber);
        ChoiceChip* chip = _chips.at(i);
        if (chip->text() != label) {
            chip->setText(label);
            resized = true;
        }
        // After a click the group has already checked the right chip. This matters for the first
        // fill and when the index falls back to 0.
        if (chip->isChecked() != (i == _selectedStandIndex))
            chip->setChecked(i == _selectedStandIndex);
    }
    // The strip is as tall as its chips: its layout must ask again when they change.
    if (resized)
        _chipStrip->updateGeometry();
}

void AcdmView::_syncCards() {
    const QList<TurnaroundMilestone>& turnarounds = engine().turnarounds;
    while (_cards.size() < turnarounds.size()) {
        auto* card = new TurnaroundCard;
        card->setObjectName(QStringLiteral("turnaroundCard%1").arg(_cards.size()));
        // The id comes with the signal and is not captured, because a later setTurnaround() may
        // give this card another turnaround.
        connect(card, &TurnaroundCard::progressRequested, this,
                [this](qint64 id, const QString& service, qint64 value) {
                    const ServiceKind* kind = serviceKind(service);
                    if (!kind)
                        return;
                    TurnaroundProgress progress;
                    // The pointer to member selects the one field to write, so this handler serves
                    // each known service; the other fields keep their defaults.
                    progress.*(kind->progress) = value;
                    engine().updateTurnaroundProgress(id, progress);
                });
        _cardLayout->addWidget(card);
        _cards.append(card);
    }
    while (_cards.size() > turnarounds.size()) {
        // Later: the card may hold the tile whose tap led here.
        TurnaroundCard* card = _cards.takeLast();
        _cardLayout->removeWidget(card);
        card->hide();
        card->deleteLater();
    }
    // Both lists have the same length by now, so at(i) is in range.
    for (qsizetype i = 0; i < turnarounds.size(); ++i)
        _cards.at(i)->setTurnaround(turnarounds.at(i));
}

} // namespace qel
