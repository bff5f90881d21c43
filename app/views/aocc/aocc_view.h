#pragma once

// The operations control centre: the airport's identity, four key figures, the airfield
// weather and the operations incidents, with two actions (log an incident, send an airfield
// broadcast). Built once; refresh() rewrites the texts in place and adds or removes incident
// rows only when the number of incidents changes.

#include "views/engine_view.h"

#include <QList>
#include <QString>

class QBoxLayout;
class QGridLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace qel {

class Badge;
class ElidedLabel;
class FormDialog;
class MetricCard;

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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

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
    MetricCard* _buildKpiCard(const QString& icon, const QColor& color, const QString& label,
                              const QString& value, const QString& footnote);
    QWidget* _buildWeatherStat(const QString& label, const QString& value, const QString& objectName);
    IncidentRow _buildIncidentRow();

    void _updateHeaderWrap();
    void _updateKpiColumns();
    void _refreshIncidents();

    // Header
    QWidget* _header = nullptr;
    QBoxLayout* _headerLayout = nullptr;
    QWidget* _headerTitles = nullptr;
    QWidget* _headerActions = nullptr;
    QLabel* _title = nullptr;
    ElidedLabel* _airportLine = nullptr;
    QPushButton* _broadcastButton = nullptr;
    QPushButton* _logIncidentButton = nullptr;

    // Airport card
    QLabel* _airportCode = nullptr;
    ElidedLabel* _airportName = nullptr;
    QLabel* _airportPlace = nullptr;
    QLabel* _airportCodes = nullptr;

    // Key figures
    QWidget* _kpiRow = nullptr;
    QGridLayout* _kpiLayout = nullptr;
    int _kpiColumns = 0;
    QList<MetricCard*> _kpiCards;

    // Weather
    QLabel* _weatherTitle = nullptr;
    Badge* _defconBadge = nullptr;
    QLabel* _metarBox = nullptr;
    ElidedLabel* _windValue = nullptr;
    ElidedLabel* _temperatureValue = nullptr;
    ElidedLabel* _qnhValue = nullptr;

    // Incidents
    QLabel* _incidentsTitle = nullptr;
    Badge* _incidentCount = nullptr;
    QLabel* _allNormalLine = nullptr;
    QVBoxLayout* _incidentRowsLayout = nullptr;
    QList<IncidentRow> _incidentRows;
};

} // namespace qel
