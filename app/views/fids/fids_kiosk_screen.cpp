/*
 * Covers the application window with a self-running board and gives the window back on leaving.
 * The constructor does all the opening: it builds the board and timer, fills the first page,
 * remembers the window's state and goes full screen. From then on each tick, or a refresh() from
 * outside, ends in _rebuild(), which reads the type and language held here. _open guards the way
 * out, so the window is restored once, by exit() or else by the destructor.
 */
#include "views/fids/fids_kiosk_screen.h"

#include "localization/app_localizations.h"
#include "services/qel_engine.h"
#include "views/fids/fids_board.h"
#include "views/fids/fids_board_style.h"
#include "widgets/material_icon.h"

#include <QEvent>
#include <QKeyEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace qel {

namespace {

constexpr int kExitIconSize = 28;
constexpr double kExitOpacity = 0.4;

} // namespace

FidsKioskScreen::FidsKioskScreen(QelEngine& engine, QWidget* window)
    : QWidget(window), _engine(engine), _window(window), _shownType(fids::kDeparture) {
    setObjectName(QStringLiteral("fidsKiosk"));
    // The same left-to-right page in every language, whatever the shell's direction.
    setLayoutDirection(Qt::LeftToRight);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    _board = new FidsBoard(fids::FidsBoardStyle::kiosk(), this);
    layout->addWidget(_board);
    // Two thirds of the title size: 36 gives 24 pixels.
    _languageBox = new FidsCodeBox(_board->style().titlePixelSize * 2 / 3, fids::kCellText);
    _board->addHeaderControl(_languageBox);

    _exitButton = new QToolButton(this);
    _exitButton->setObjectName(QStringLiteral("fidsExitButton"));
    _exitButton->setAutoRaise(true);
    QColor faint(Qt::white);
    faint.setAlphaF(kExitOpacity);
    _exitButton->setIcon(materialIcon(QStringLiteral("fullscreen_exit"), faint));
    _exitButton->setIconSize(QSize(kExitIconSize, kExitIconSize));
    _exitButton->setToolTip(QStringLiteral("Exit Fullscreen Kiosk Mode"));
    _exitButton->setAccessibleName(_exitButton->toolTip());
    _exitButton->setCursor(Qt::PointingHandCursor);
    connect(_exitButton, &QToolButton::clicked, this, &FidsKioskScreen::exit);

    _timer = new QTimer(this);
    _timer->setObjectName(QStringLiteral("fidsKioskTimer"));
    connect(_timer, &QTimer::timeout, this, &FidsKioskScreen::_onTick);
    _timer->start(fids::kLanguageStepMs);

    _rebuild();

    // Over everything in the window, following its size; the window goes full screen.
    _previousWindowState = window->windowState();
    // The kiosk is in no layout of the window, so eventFilter() has to follow the window's
    // resizes. The geometry is set only now because resizeEvent() places the exit button, which
    // must exist by then.
    window->installEventFilter(this);
    setGeometry(window->rect());
    raise();
    show();
    _exitButton->raise();
    // A window still marked as minimized would not appear, so that flag is dropped; other flags,
    // such as maximized, are kept.
    window->setWindowState((_previousWindowState & ~Qt::WindowMinimized) | Qt::WindowFullScreen);
    setFocus(Qt::OtherFocusReason);
}

FidsKioskScreen::~FidsKioskScreen() {
    if (_open)
        _restoreWindow();
}

QString FidsKioskScreen::languageCode() const {
    return fids::rotationLanguages().at(_languageIndex);
}

QString FidsKioskScreen::t(const QString& key) const {
    return AppLocalizations::t(key, languageCode());
}

void FidsKioskScreen::refresh() {
    if (_open)
        _rebuild();
}

void FidsKioskScreen::_onTick() {
    // A skipped tick advances neither the language nor the step count, so the pairing of types and
    // languages holds.
    if (!_open || !isVisible())
        return;
    _languageIndex = (_languageIndex + 1) % static_cast<int>(fids::rotationLanguages().size());
    ++_steps;
    // Steps 1 and 2 show departures in ar and fr, step 3 arrivals in es, and step 6 is back at
    // departures in en.
    if (_steps % kStepsPerTypeFlip == 0)
        _shownType = _shownType == fids::kDeparture ? fids::kArrival : fids::kDeparture;
    _rebuild();
}

void FidsKioskScreen::_rebuild() {
    _board->rebuild(_engine, _shownType, languageCode());
    _languageBox->setText(languageCode().toUpper());
}

void FidsKioskScreen::exit() {
    if (!_open)
        return;
    // Cleared first, so a second call made while the window is restored or closed() is handled
    // returns at once. Deletion waits for the event loop because the call may come from the exit
    // button's own click.
    _open = false;
    _timer->stop();
    _restoreWindow();
    hide();
    emit closed();
    deleteLater();
}

void FidsKioskScreen::_restoreWindow() {
    // The QPointer is null once the window has been destroyed, and then there is nothing to
    // restore.
    if (!_window)
        return;
    _window->removeEventFilter(this);
    _window->setWindowState(_previousWindowState);
}

bool FidsKioskScreen::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _window && event->type() == QEvent::Resize)
        setGeometry(_window->rect());
    return QWidget::eventFilter(watched, event);
}

void FidsKioskScreen::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        exit();
        return;
    }
    QWidget::keyPressEvent(event);
}

void FidsKioskScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    _placeExitButton();
}

// The button floats over the board outside the layout, so each resize must move it back to the
// bottom right corner.
void FidsKioskScreen::_placeExitButton() {
    const QSize size = _exitButton->sizeHint();
    _exitButton->setGeometry(width() - kExitButtonMargin - size.width(),
                             height() - kExitButtonMargin - size.height(), size.width(), size.height());
}

// Only two places take the focus, the kiosk itself and the exit button, so forward and backward
// are the same swap. Returning true stops Qt from looking for another widget.
bool FidsKioskScreen::focusNextPrevChild(bool) {
    if (_exitButton->hasFocus())
        setFocus(Qt::TabFocusReason);
    else
        _exitButton->setFocus(Qt::TabFocusReason);
    return true;
}

} // namespace qel
