#pragma once

// One card of the turnaround list: stand, flights and tail with the status badge; the four
// A-CDM times (SOBT, TOBT, TSAT, TTOT); and the five ground-service tiles that advance
// their service by a quarter per tap. Built once; setTurnaround() rewrites it in place.

#include "models/models.h"
#include "views/acdm/tap_panel.h"
#include "widgets/card.h"

#include <QList>
#include <QString>

class QGridLayout;
class QLabel;

namespace qel {

class Badge;
class ElidedLabel;
class ProgressStrip;

// A ground-service tile: icon, label, "<value>%" at the end and a thin bar. The number and
// the bar are green at exactly 100 and blue below.
class ServiceProgressTile : public TapPanel {
    Q_OBJECT

public:
    ServiceProgressTile(const QString& service, const QString& label, const QString& icon,
                        QWidget* parent = nullptr);

    void setValue(qint64 value);
    QString service() const { return _service; }
    qint64 value() const { return _value; }
    QString valueText() const;
    QColor valueColor() const;
    ProgressStrip* bar() const { return _bar; }

private:
    QString _service;
    qint64 _value = -1;
    QLabel* _valueLabel;
    ProgressStrip* _bar;
};

// A small label over a time in a large monospaced font.
class MilestonePill : public QWidget {
    Q_OBJECT

public:
    MilestonePill(const QString& label, bool isAccent, QWidget* parent = nullptr);
    void setTime(const QString& time);
    QString time() const;
    QColor timeColor() const;

private:
    QLabel* _time;
};

class TurnaroundCard : public Card {
    Q_OBJECT

public:
    explicit TurnaroundCard(QWidget* parent = nullptr);

    void setTurnaround(const TurnaroundMilestone& turnaround);
    qint64 turnaroundId() const { return _id; }

    Badge* statusBadge() const { return _status; }
    ServiceProgressTile* tile(const QString& service) const;
    MilestonePill* pill(int index) const { return _pills.value(index); }
    QString titleText() const;
    QString tailText() const;

signals:
    // A tile was tapped: the service's name and the value the tap asks for.
    void progressRequested(qint64 turnaroundId, const QString& service, qint64 value);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void _arrange(QGridLayout*& grid, QWidget* host, const QList<QWidget*>& cells, int columns);
    void _applyWidth();

    qint64 _id = 0;
    Badge* _stand;
    ElidedLabel* _title;
    ElidedLabel* _tail;
    Badge* _status;
    QWidget* _pillRow;
    QGridLayout* _pillGrid = nullptr;
    int _pillColumns = 0;
    QList<MilestonePill*> _pills;
    QWidget* _tileRow;
    QGridLayout* _tileGrid = nullptr;
    int _tileColumns = 0;
    QList<ServiceProgressTile*> _tiles;
};

} // namespace qel
