#pragma once

// The flight information display board inside the shell (FIDS): the departures or the arrivals
// of the engine on a dark board whose title, headings and status words rotate through six
// languages, one step every six seconds. The operator picks the type, pauses or resumes the
// rotation, and opens the unattended kiosk over the whole window.
//
// The board follows its own rotation, not the shell's display language; its reading direction
// is the shell's. Its state (type, rotation, language) lives as long as the view: leaving the
// screen and coming back starts again with departures in English.

#include "views/engine_view.h"

#include <QPointer>
#include <QString>

class QPushButton;
class QTimer;
class QToolButton;

namespace qel {

class FidsBoard;
class FidsKioskScreen;

class FidsView : public EngineView {
    Q_OBJECT

public:
    explicit FidsView(QelEngine& engine, QWidget* parent = nullptr);
    ~FidsView() override;

    void refresh() override;

    QString selectedType() const { return _selectedType; }
    bool isRotating() const { return _rotating; }
    int languageIndex() const { return _languageIndex; }
    // The board language: the rotation's entry at the language index.
    QString languageCode() const;
    // A text of the translation table in the board language (not the shell's).
    QString t(const QString& key) const;

    // What the type tabs, the rotation button and the kiosk button do.
    void selectType(const QString& type);
    void setRotating(bool rotating);
    // Opens the kiosk over the whole window (or returns the one already open).
    FidsKioskScreen* openKiosk();
    FidsKioskScreen* kiosk() const;

    // The six-second rotation timer: tests step the board by emitting its timeout.
    QTimer* rotationTimer() const { return _rotationTimer; }
    FidsBoard* board() const { return _board; }
    QPushButton* typeTab(const QString& type) const;
    QToolButton* rotationButton() const { return _rotationButton; }
    QToolButton* kioskButton() const { return _kioskButton; }

protected:
    void hideEvent(QHideEvent* event) override;

private:
    QPushButton* _buildTypeTab(const QString& label, const QString& type);
    void _startLanguageCycling();
    void _onRotationTick();
    void _rebuild();
    void _updateControls();
    void _closeKiosk();

    QString _selectedType;
    bool _rotating = true;
    int _languageIndex = 0;

    QTimer* _rotationTimer = nullptr;
    FidsBoard* _board = nullptr;
    QPushButton* _departuresTab = nullptr;
    QPushButton* _arrivalsTab = nullptr;
    QToolButton* _rotationButton = nullptr;
    QToolButton* _kioskButton = nullptr;
    QPointer<FidsKioskScreen> _kiosk;
};

} // namespace qel
