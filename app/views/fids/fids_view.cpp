#include "views/fids/fids_view.h"

#include "localization/app_localizations.h"
#include "services/qel_engine.h"
#include "views/fids/fids_board.h"
#include "views/fids/fids_board_style.h"
#include "views/fids/fids_kiosk_screen.h"
#include "widgets/material_icon.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace qel {

namespace {

constexpr int kControlIconSize = 22;

QToolButton* makeControl(QWidget* parent, const QString& objectName) {
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setProperty("fidsControl", true);
    button->setIconSize(QSize(kControlIconSize, kControlIconSize));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

void setControl(QToolButton* button, const QString& icon, QRgb color, const QString& toolTip) {
    button->setIcon(materialIcon(icon, QColor::fromRgba(color)));
    button->setToolTip(toolTip);
    button->setAccessibleName(toolTip);
}

} // namespace

FidsView::FidsView(QelEngine& engine, QWidget* parent)
    : EngineView(engine, parent), _selectedType(fids::kDeparture) {
    setObjectName(QStringLiteral("fidsView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    _board = new FidsBoard(fids::FidsBoardStyle::board(), this);
    layout->addWidget(_board);

    auto* tabs = new QWidget(_board);
    auto* tabRow = new QHBoxLayout(tabs);
    tabRow->setContentsMargins(0, 0, 0, 0);
    tabRow->setSpacing(4);
    _departuresTab = _buildTypeTab(QStringLiteral("DEPARTURES"), fids::kDeparture);
    _arrivalsTab = _buildTypeTab(QStringLiteral("ARRIVALS"), fids::kArrival);
    tabRow->addWidget(_departuresTab);
    tabRow->addWidget(_arrivalsTab);
    _board->addHeaderControl(tabs);

    _rotationButton = makeControl(_board, QStringLiteral("fidsRotationButton"));
    connect(_rotationButton, &QToolButton::clicked, this, [this] { setRotating(!_rotating); });
    _board->addHeaderControl(_rotationButton);
    _kioskButton = makeControl(_board, QStringLiteral("fidsKioskButton"));
    setControl(_kioskButton, QStringLiteral("fullscreen"), fids::kAmber,
               QStringLiteral("Fullscreen TV Kiosk Mode (Smart TV / Concourse)"));
    connect(_kioskButton, &QToolButton::clicked, this, [this] { openKiosk(); });
    _board->addHeaderControl(_kioskButton);

    _startLanguageCycling();
    _rebuild();
}

FidsView::~FidsView() {
    // The kiosk lives over the whole window, outside this view: it goes with the board.
    _closeKiosk();
}

QPushButton* FidsView::_buildTypeTab(const QString& label, const QString& type) {
    auto* tab = new QPushButton(label);
    tab->setObjectName(type == fids::kDeparture ? QStringLiteral("fidsDeparturesTab")
                                                : QStringLiteral("fidsArrivalsTab"));
    tab->setProperty("fidsTab", true);
    tab->setCheckable(true);
    tab->setCursor(Qt::PointingHandCursor);
    connect(tab, &QPushButton::clicked, this, [this, type] { selectType(type); });
    return tab;
}

void FidsView::_startLanguageCycling() {
    if (!_rotationTimer) {
        _rotationTimer = new QTimer(this);
        _rotationTimer->setObjectName(QStringLiteral("fidsRotationTimer"));
        connect(_rotationTimer, &QTimer::timeout, this, &FidsView::_onRotationTick);
    }
    _rotationTimer->start(fids::kLanguageStepMs);
}

void FidsView::_onRotationTick() {
    // A paused rotation keeps its timer running and simply skips the step.
    if (!_rotating)
        return;
    _languageIndex = (_languageIndex + 1) % static_cast<int>(fids::rotationLanguages().size());
    _rebuild();
}

QString FidsView::languageCode() const {
    return fids::rotationLanguages().at(_languageIndex);
}

QString FidsView::t(const QString& key) const {
    return AppLocalizations::t(key, languageCode());
}

QPushButton* FidsView::typeTab(const QString& type) const {
    return type == fids::kDeparture ? _departuresTab : _arrivalsTab;
}

void FidsView::refresh() {
    _rebuild();
    // The kiosk shows engine changes at once too, not only at its next step.
    if (_kiosk)
        _kiosk->refresh();
}

void FidsView::_rebuild() {
    _board->rebuild(engine(), _selectedType, languageCode());
    _updateControls();
}

void FidsView::_updateControls() {
    _departuresTab->setChecked(_selectedType == fids::kDeparture);
    _arrivalsTab->setChecked(_selectedType == fids::kArrival);
    if (_rotating)
        setControl(_rotationButton, QStringLiteral("language"), fids::kBlue,
                   QStringLiteral("Pause Language Cycle"));
    else
        setControl(_rotationButton, QStringLiteral("lock_clock"), fids::kGrey,
                   QStringLiteral("Resume Language Cycle"));
}

void FidsView::selectType(const QString& type) {
    _selectedType = type;
    _rebuild();
}

void FidsView::setRotating(bool rotating) {
    _rotating = rotating;
    _rebuild();
}

FidsKioskScreen* FidsView::openKiosk() {
    if (_kiosk)
        return _kiosk;
    _kiosk = new FidsKioskScreen(engine(), window());
    connect(_kiosk, &FidsKioskScreen::closed, this, [this] {
        _kiosk = nullptr; // it deletes itself later
        _rebuild();
        _kioskButton->setFocus(Qt::OtherFocusReason);
    });
    return _kiosk;
}

FidsKioskScreen* FidsView::kiosk() const {
    return _kiosk;
}

// Leaves the kiosk (restoring the window's state) and lets it delete itself later. Never
// delete it here: this runs from hide events, while Qt walks a copy of the window's children,
// and the kiosk is one of them.
void FidsView::_closeKiosk() {
    if (_kiosk)
        _kiosk->exit();
}

void FidsView::hideEvent(QHideEvent* event) {
    EngineView::hideEvent(event);
    // Hidden by the application (the shell or the root replacing it), not by minimising the
    // window: the kiosk must not outlive the board it was opened from. It is closed (the
    // window's state restored at once) and deleted later: this runs while Qt hides the
    // window's children one by one, and the kiosk is one of them.
    if (!event->spontaneous() && _kiosk)
        _kiosk->exit();
}

} // namespace qel
