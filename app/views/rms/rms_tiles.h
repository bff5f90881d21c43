#pragma once

// The tiles of the resource screen: what a stand, gate, desk or belt tile shows and what its
// one button does (TileContent, built by the four describe functions from a record), and the
// tile widget that shows a TileContent and reports button presses.

#include "models/models.h"
#include "widgets/card.h"

#include <QColor>
#include <QList>
#include <QString>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace qel {

class Badge;
class ElidedLabel;
class IconLabel;

// One call of allocateResource: the resource kind ("stand", "gate", "counter", "carousel"),
// its id, the new status and the flight number to store (none clears it).
struct ResourceAction {
    QString kind;
    qint64 id = 0;
    QString status;
    OptionalText flightNumber;
};

enum class TileLineTone {
    Plain,    // slate
    Emphasis, // bold, primary colour (a flight in progress)
    Ready     // green (a stand ready for the next aircraft)
};

struct TileLine {
    QString role; // object name of the line's label ("terminalLine", "useLine", ...)
    QString text;
    TileLineTone tone = TileLineTone::Plain;
};

struct TileContent {
    QString title;
    QString category; // small chip after the title (stands); empty: none
    QString status;
    QColor statusColor;
    QList<TileLine> lines;
    QString flightChip; // chip with a plane icon under the lines (occupied stands); empty: none
    bool fuelHydrant = false;
    bool power400Hz = false;
    QString buttonText;
    bool releases = false; // the button takes the resource out of its working state
    ResourceAction action;
};

// What each tile shows for a record, and what its button does. When the record is in its
// working state the button returns it to its resting state; from any other state it puts it
// to work ("MAINTENANCE" stands and "CLOSED" gates included).
TileContent describeStand(const ResourceStand& stand);
TileContent describeGate(const ResourceGate& gate);
TileContent describeDesk(const ResourceCounter& desk);
TileContent describeBelt(const ResourceCarousel& belt);

class ResourceTile : public Card {
    Q_OBJECT

public:
    explicit ResourceTile(QWidget* parent = nullptr);

    void setContent(const TileContent& content);
    const TileContent& content() const { return _content; }
    QPushButton* button() const { return _button; }

signals:
    // The button was pressed; carries the action of the content shown at that moment.
    void actionRequested(const qel::ResourceAction& action);

private:
    QLabel* lineLabel(qsizetype index);

    TileContent _content;
    bool _hasContent = false;
    ElidedLabel* _title;
    Badge* _category;
    Badge* _status;
    QVBoxLayout* _lineLayout;
    QList<QLabel*> _lines;
    Badge* _flightChip;
    IconLabel* _fuelIcon;
    IconLabel* _powerIcon;
    QPushButton* _button;
};

} // namespace qel
