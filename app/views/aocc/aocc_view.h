#pragma once

// The operations control centre: the airport's identity, four key figures, the airfield
// weather and the operations incidents, with two actions (log an incident, send an airfield
// broadcast). Built once; refresh() rewrites the texts in place and adds or removes incident
// rows only when the number of incidents changes.

#include "views/engine_view.h"

#include <QList>
#include <QString>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace qel {

class Badge;
class ElidedLabel;
class FormDialog;
class MetricCardRow;
class ScreenHeader;
class SectionCard;

class AoccView : public EngineView {
    Q_OBJECT

public:
    // The key figure row shows four cards in a line when it is wider than this, else two.
    static constexpr int kKpiBreakpoint = 900;
    static constexpr int kKpiGap = 16;

    explicit AoccView(QelEngine& engine, QWidget* parent = nullptr);

    void refresh() override;

    // Open the dialogs without blocking and return them (they delete themselves on close).
    FormDialog* _showLogIncidentDialog();
    FormDialog* _showBroadcastDialog();

    // Texts of the figures, as shown.
    static QString standOccupancyText(qsizetype occupied, qsizetype total);
    static QString windText(qint64 directionDeg, double speedKts);

private:
    struct IncidentRow {
        QWidget* widget = nullptr;
        QWidget* divider = nullptr;
        Badge* severity = nullptr;
        QLabel* id = nullptr;
        QLabel* location = nullptr;
        QLabel* title = nullptr;
        QLabel* description = nullptr;
    };

    QString t(const QString& key) const;

    QWidget* _buildHeader();
    QWidget* _buildAirportCard();
    QWidget* _buildKpiRow();
    QWidget* _buildWeatherPanel();
    QWidget* _buildIncidentsPanel();
    QWidget* _buildWeatherStat(const QString& label, const QString& value, const QString& objectName);
    IncidentRow _buildIncidentRow();

    void _refreshIncidents();

    // Header
    ScreenHeader* _header = nullptr;
    QPushButton* _broadcastButton = nullptr;
    QPushButton* _logIncidentButton = nullptr;

    // Airport card
    QLabel* _airportCode = nullptr;
    ElidedLabel* _airportName = nullptr;
    QLabel* _airportPlace = nullptr;
    QLabel* _airportCodes = nullptr;

    // Key figures
    MetricCardRow* _kpiRow = nullptr;

    // Weather
    SectionCard* _weatherCard = nullptr;
    Badge* _defconBadge = nullptr;
    QLabel* _metarBox = nullptr;
    ElidedLabel* _windValue = nullptr;
    ElidedLabel* _temperatureValue = nullptr;
    ElidedLabel* _qnhValue = nullptr;

    // Incidents
    SectionCard* _incidentsCard = nullptr;
    Badge* _incidentCount = nullptr;
    QLabel* _allNormalLine = nullptr;
    QVBoxLayout* _incidentRowsLayout = nullptr;
    QList<IncidentRow> _incidentRows;
};

} // namespace qel
