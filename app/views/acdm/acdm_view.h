#pragma once

// The airside turnaround tracker: a chip per turnaround to pick a stand, the apron process
// console of the picked stand, and a card per turnaround with its A-CDM times and service
// progress. Equipment and progress change only through the engine's
// toggleTurnaroundEquipment and updateTurnaroundProgress.
//
// Built once; refresh() rewrites texts and values in place and adds or removes chips and
// cards only when the number of turnarounds changes, so the picked stand and the scroll
// position survive the simulation's ticks.

#include "views/engine_view.h"

#include <QList>

class QAbstractButton;
class QButtonGroup;
class QHBoxLayout;
class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace qel {

class ApronConsole;
class Card;
class ChoiceChip;
class ScreenHeader;
class ScrollingPage;
class StandChipStrip;
class TurnaroundCard;

class AcdmView : public EngineView {
    Q_OBJECT

public:
    explicit AcdmView(QelEngine& engine, QWidget* parent = nullptr);

    void refresh() override;

    // The position, in the engine's turnaround list, of the turnaround in the console.
    int selectedStandIndex() const { return _selectedStandIndex; }

    QScrollArea* scrollArea() const;
    ScreenHeader* header() const { return _header; }
    QWidget* standSelector() const { return _standSelector; }
    QList<ChoiceChip*> standChips() const { return _chips; }
    ApronConsole* console() const { return _console; }
    QLabel* aircraftCount() const { return _aircraftCount; }
    QList<TurnaroundCard*> cards() const { return _cards; }
    Card* emptyCard() const { return _emptyCard; }

private:
    QString t(const QString& key) const;

    QWidget* _buildStandSelector();
    QWidget* _buildListHeading();
    void _selectStand(int index);
    void _syncChips();
    void _syncCards();

    int _selectedStandIndex = 0;
    qint64 _consoleTurnaroundId = 0;

    ScrollingPage* _scroll = nullptr;
    ScreenHeader* _header = nullptr;
    QWidget* _standSelector = nullptr;
    StandChipStrip* _chipStrip = nullptr;
    QHBoxLayout* _chipLayout = nullptr;
    QButtonGroup* _chipGroup = nullptr;
    QList<ChoiceChip*> _chips;
    ApronConsole* _console = nullptr;
    QLabel* _aircraftCount = nullptr;
    QVBoxLayout* _cardLayout = nullptr;
    QList<TurnaroundCard*> _cards;
    Card* _emptyCard = nullptr;
};

} // namespace qel
