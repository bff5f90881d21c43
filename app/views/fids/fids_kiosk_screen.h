#pragma once

// FidsKioskScreen: the unattended flight information board for a concourse television. It
// covers the whole application window, which goes full screen while it is open and returns to
// its previous state when it closes. It needs no operator: it flips between departures and
// arrivals every 18 seconds and steps through six languages every 6 seconds, always starting
// with departures in English. Its only control is a faint exit button; Escape leaves as well.
//
// Both rotations run on one six-second timer, the type flipping at every third step: the two
// can never drift apart, and at each 18-second mark the language step and the type flip show
// in the same rebuild (departures in en, ar, fr; arrivals in es, zh, de).

#include <QPointer>
#include <QString>
#include <QWidget>

class QTimer;
class QToolButton;

namespace qel {

class FidsBoard;
class FidsCodeBox;
class QelEngine;

class FidsKioskScreen : public QWidget {
    Q_OBJECT

public:
    // Language steps per type flip: 18 seconds.
    static constexpr int kStepsPerTypeFlip = 3;
    static constexpr int kExitButtonMargin = 16;

    // Opens over `window` (the application's top-level window) and makes it full screen.
    FidsKioskScreen(QelEngine& engine, QWidget* window);
    // Restores the window's state if the kiosk is still open.
    ~FidsKioskScreen() override;

    // Re-reads the engine's flights, airport and clock.
    void refresh();
    // Leaves the kiosk, as the exit button and Escape do: restores the window, emits closed()
    // and deletes the kiosk later. Timer ticks after this change nothing.
    void exit();
    bool isOpen() const { return _open; }

    QString shownType() const { return _shownType; }
    int languageIndex() const { return _languageIndex; }
    QString languageCode() const;
    // A text of the translation table in the kiosk language.
    QString t(const QString& key) const;

    // The six-second timer: tests step the kiosk by emitting its timeout.
    QTimer* rotationTimer() const { return _timer; }
    FidsBoard* board() const { return _board; }
    FidsCodeBox* languageBox() const { return _languageBox; }
    QToolButton* exitButton() const { return _exitButton; }

signals:
    // The user left the kiosk.
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Tab stays inside the kiosk: the application under it is out of reach while it is open.
    bool focusNextPrevChild(bool next) override;

private:
    void _onTick();
    void _rebuild();
    void _restoreWindow();
    void _placeExitButton();

    QelEngine& _engine;
    QPointer<QWidget> _window;
    Qt::WindowStates _previousWindowState;
    bool _open = true;

    QString _shownType;
    int _languageIndex = 0;
    int _steps = 0;

    QTimer* _timer = nullptr;
    FidsBoard* _board = nullptr;
    FidsCodeBox* _languageBox = nullptr;
    QToolButton* _exitButton = nullptr;
};

} // namespace qel
