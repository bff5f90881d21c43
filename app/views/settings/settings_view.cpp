/*
 * Builds the settings screen as a scrolling page of cards and ties their controls to the engine.
 * The constructor creates every card first and then calls refresh(), which copies the engine's
 * state into the widgets. User input takes the opposite path: handlers hand the new value to the
 * engine, which holds the settings, while the view keeps little beyond the widgets, the language
 * of its titles and the column count of the airport details. The backend URL is the exception to
 * refresh(): its field is written at creation and after a successful save, so unfinished typing is
 * not overwritten.
 */
#include "views/settings/settings_view.h"

#include "build_config.h"
#include "localization/app_localizations.h"
#include "services/qel_engine.h"
#include "services/roles.h"
#include "theme/app_theme.h"
#include "views/settings/add_user_dialog.h"
#include "views/settings/backend_url.h"
#include "views/settings/personnel_card.h"
#include "widgets/buttons.h"
#include "widgets/elided_label.h"
#include "widgets/info_item.h"
#include "widgets/material_icon.h"
#include "widgets/note_box.h"
#include "widgets/reading_direction.h"
#include "widgets/rounded_panel.h"
#include "widgets/screen_header.h"
#include "widgets/scrolling_page.h"
#include "widgets/section_card.h"
#include "widgets/snack_bar_host.h"
#include "widgets/text.h"
#include "widgets/toggle_switch.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace qel {

namespace {

const QString kBullet = QStringLiteral("\u2022");

// Ignoring the width hint lets the text wrap to the width of its card; otherwise a long sentence
// could ask for more room than the page has.
QLabel* wrappingText(const QString& text, int pixelSize, bool bold, QRgb color, QWidget* parent) {
    QLabel* label = makePlainLabel(text, pixelSize, bold, color, parent);
    label->setWordWrap(true);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    alignToReadingDirection(label);
    return label;
}

// Wraps like wrappingText(), but takes its font and colour from the shared field label role
// instead of from arguments.
QLabel* fieldLabel(const QString& text, QWidget* parent) {
    QLabel* label = makeLabel(text, TextRole::FieldLabel, parent);
    label->setWordWrap(true);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    alignToReadingDirection(label);
    return label;
}

// A drop-down whose long entries are cut in the closed box instead of widening the page.
QComboBox* makeChoiceBox(const QString& objectName, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(objectName);
    // With this policy the size hint comes from the minimum contents length set next, 12
    // characters, and not from the longest entry. The Expanding policy then lets the box fill the
    // width that is really available.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(12);
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return box;
}

// Shows the entry whose data is `value`; a value that is no entry (a name stored by another
// version, say) shows as the box's placeholder rather than as some other entry.
void showValue(QComboBox* box, const QString& value) {
    // findData() gives -1 for a value without an entry, and setting index -1 clears the selection,
    // which is the state in which a combo box shows its placeholder. A stored value "old_screen"
    // that no entry carries would thus be displayed as "old_screen" with nothing selected.
    const int index = box->findData(value);
    if (box->currentIndex() != index) {
        // Keeps currentIndexChanged from being emitted while the box merely follows the engine, so
        // the change is not mistaken for a choice by the user.
        const QSignalBlocker block(box);
        box->setCurrentIndex(index);
    }
    // Set on every call, so the text of an unknown value is dropped again once a known one is
    // shown.
    box->setPlaceholderText(index < 0 ? value : QString());
}

} // namespace

// refresh() must stay behind all the builders and the creation of the personnel card, because it
// writes to their widgets without null checks. The addSection() calls fix the order of the cards
// on the page.
SettingsView::SettingsView(QelEngine& engine, QWidget* parent) : EngineView(engine, parent) {
    setObjectName(QStringLiteral("settingsView"));
    auto* page = ScrollingPage::fill(this);
    page->setObjectName(QStringLiteral("settingsScroll"));
    page->addSection(_buildHeader());
    page->addSection(_buildAirportCard());
    page->addSection(_buildBackendCard());
    page->addSection(_buildLanguageCard());
    page->addSection(_buildStartupCard());
    _personnel = new PersonnelCard(engine);
    connect(_personnel, &PersonnelCard::addUserRequested, this, [this] { _showAddUserDialog(); });
    page->addSection(_personnel);

    refresh();
}

QString SettingsView::t(const QString& key) const {
    return AppLocalizations::t(key, engine().languageCode);
}

QLabel* SettingsView::titleLabel() const {
    return _header->titleLabel();
}

// ---- Building ----------------------------------------------------------------------------

QWidget* SettingsView::_buildHeader() {
    // The title is left out here because it is translated; refresh() sets it together with the
    // title of the airport card.
    _header = new ScreenHeader;
    _header->setSubtitle(QStringLiteral("Cloud Operational Gateway, Airport Hub & System Preferences"));
    return _header;
}

QWidget* SettingsView::_buildAirportCard() {
    _airportCard = new SectionCard(QStringLiteral("flight_takeoff"), QString());
    _airportCard->setObjectName(QStringLiteral("airportCard"));
    _copyButton = makeIconButton(QStringLiteral("content_copy"), QStringLiteral("Copy Airport Details"),
                                 QColor::fromRgba(AppTheme::kPrimary));
    _copyButton->setObjectName(QStringLiteral("copyAirportButton"));
    _airportCard->addHeaderWidget(_copyButton);
    connect(_copyButton, &QToolButton::clicked, this, &SettingsView::_copyAirportDetails);

    const QColor primary = QColor::fromRgba(AppTheme::kPrimary);
    auto* hub = new RoundedPanel(AppTheme::withOpacity(primary, 0.06), AppTheme::withOpacity(primary, 0.2),
                                 10, _airportCard);
    auto* hubRow = new QHBoxLayout(hub);
    hubRow->setContentsMargins(14, 10, 14, 10);
    _hubLine = new ElidedLabel(QString(), hub);
    _hubLine->setObjectName(QStringLiteral("airportHubLine"));
    _hubLine->setFont(pixelFont(_hubLine->font(), 14, true));
    // The palette is copied, changed in the text colour alone and set again, so the label keeps
    // its other colours.
    QPalette palette = _hubLine->palette();
    palette.setColor(QPalette::WindowText, primary);
    _hubLine->setPalette(palette);
    // A long airport or city name is cut to the panel's width instead of widening the card.
    _hubLine->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    hubRow->addWidget(_hubLine);
    _airportCard->contentLayout()->addWidget(hub);

    _infoGrid = new QWidget(_airportCard);
    _infoGrid->setObjectName(QStringLiteral("airportInfo"));
    // The order is a contract with _refreshAirport(), which fills these items by index 0 to 4, and
    // with _layOutInfoItems(), which places them in the same sequence. A label added or moved here
    // needs the matching change there.
    for (const char* label : {"Official Name", "IATA / ICAO", "Location", "Active Runways", "Terminals"}) {
        auto* item = new InfoItem(QString::fromLatin1(label), QString(), _infoGrid);
        _infoItems.append(item);
    }
    // The number of columns depends on the width of the grid itself and not of the window, so its
    // own resize events are watched. The direct call that follows gives the items a layout before
    // the first such event arrives.
    _infoGrid->installEventFilter(this);
    _layOutInfoItems();
    _airportCard->contentLayout()->addWidget(_infoGrid);
    return _airportCard;
}

QWidget* SettingsView::_buildBackendCard() {
    auto* card = new SectionCard(QStringLiteral("cloud"), QStringLiteral("Cloud Server Backend API Gateway"));
    card->setObjectName(QStringLiteral("backendCard"));
    QVBoxLayout* column = card->contentLayout();

    _simulation =
        new SwitchRow(QStringLiteral("Live Telemetry Simulation Engine (Offline Demo)"),
                      QStringLiteral("Runs continuous automated flight departures, boarding, and A-CDM "
                                     "servicing without requiring remote server."),
                      card);
    _simulation->setObjectName(QStringLiteral("simulationSwitch"));
    // The handler asks the engine for the change; the switch is set from the engine's
    // isSimulationActive in refresh(), so what it shows follows the engine.
    connect(_simulation, &SwitchRow::toggleRequested, this,
            [this](bool on) { engine().toggleSimulation(on); });
    column->addWidget(_simulation);

    auto* field = new QVBoxLayout;
    field->setSpacing(6);
    QLabel* urlLabel = fieldLabel(QStringLiteral("Backend API Base URL"), card);
    field->addWidget(urlLabel);
    // Filled from the engine once, at creation. refresh() leaves the field alone, since writing to
    // it there would wipe out an address the user is still typing.
    _urlField = new QLineEdit(engine().backendUrl, card);
    urlLabel->setBuddy(_urlField);
    _urlField->setAccessibleName(urlLabel->text());
    _urlField->setObjectName(QStringLiteral("backendUrlField"));
    _urlField->setPlaceholderText(QString::fromUtf8(build::kBackendUrlExample));
    // These hints guide on-screen keyboards and other input methods; they do not validate what is
    // entered. That is done by checkBackendUrl() on saving.
    _urlField->setInputMethodHints(Qt::ImhUrlCharactersOnly | Qt::ImhNoAutoUppercase);
    _saveUrl =
        _urlField->addAction(materialIcon(QStringLiteral("save"), QColor::fromRgba(AppTheme::kPrimary)),
                             QLineEdit::TrailingPosition);
    _saveUrl->setObjectName(QStringLiteral("saveBackendUrl"));
    _saveUrl->setToolTip(QStringLiteral("Save Backend API URL"));
    // The icon inside the field and the Return key lead to the same method, so both go through the
    // same check.
    connect(_saveUrl, &QAction::triggered, this, &SettingsView::saveBackendUrl);
    connect(_urlField, &QLineEdit::returnPressed, this, &SettingsView::saveBackendUrl);
    field->addWidget(_urlField);
    _urlError = wrappingText(QString(), 12, false, AppTheme::kError, card);
    _urlError->setObjectName(QStringLiteral("backendUrlError"));
    _urlError->hide();
    // textEdited is emitted for the user's edits but not for setText(), so the message disappears
    // as soon as the user starts correcting the address.
    connect(_urlField, &QLineEdit::textEdited, _urlError, &QWidget::hide);
    field->addWidget(_urlError);
    column->addLayout(field);

    _checklist = new NoteBox(
        QColor::fromRgba(AppTheme::kSlate), QString(), QStringLiteral("Deployment Checklist:"),
        {QStringLiteral("1. Upload backend/ folder to your server public_html/ or subfolder."),
         QStringLiteral("2. Create database in your control panel and import backend/schema.sql."),
         QStringLiteral("3. Update credentials in backend/config/database.php."),
         QStringLiteral(
             "4. Every operational query is authenticated and scoped to the active airport facility via "
             "session token.")},
        card);
    _checklist->setObjectName(QStringLiteral("deploymentChecklist"));
    column->addWidget(_checklist);
    return card;
}

QWidget* SettingsView::_buildLanguageCard() {
    auto* card =
        new SectionCard(QStringLiteral("translate"), QStringLiteral("System Language & Regionalization"));
    card->setObjectName(QStringLiteral("languageCard"));
    auto* field = new QVBoxLayout;
    field->setSpacing(6);
    field->addWidget(fieldLabel(QStringLiteral("Active Language"), card));
    _language = makeChoiceBox(QStringLiteral("languageBox"), card);
    _language->setAccessibleName(QStringLiteral("Active Language"));
    for (const AppLanguage& language : AppLocalizations::supportedLanguages()) {
        // The closing space separates the bullet added for right-to-left languages: native name N
        // and English name E give "N (E) • RTL".
        QString text =
            language.nativeName + QStringLiteral(" (") + language.englishName + QStringLiteral(") ");
        if (language.isRtl)
            text += kBullet + QStringLiteral(" RTL");
        // The language code travels as item data: showValue() finds the entry by it and the
        // handler below reads it back, so the visible text can change freely.
        _language->addItem(text, language.code);
    }
    // activated is emitted when the user picks an entry and not when the index is set by code, so
    // refresh() cannot send the language back to the engine and start a loop.
    connect(_language, &QComboBox::activated, this,
            [this](int index) { engine().switchLanguage(_language->itemData(index).toString()); });
    field->addWidget(_language);
    card->contentLayout()->addLayout(field);
    return card;
}

QWidget* SettingsView::_buildStartupCard() {
    auto* card = new SectionCard(QStringLiteral("auto_mode"),
                                 QStringLiteral("Operational Startup & Kiosk Automation"));
    card->setObjectName(QStringLiteral("startupCard"));
    QVBoxLayout* column = card->contentLayout();
    column->addWidget(
        wrappingText(QStringLiteral("Configure terminal behavior upon device launch, automatic session "
                                    "resumption, and default operational console."),
                     14, false, AppTheme::kLabel, card));

    _autoLogin =
        new SwitchRow(QStringLiteral("Auto-Login on System Launch"),
                      QStringLiteral("Automatically authenticate using saved credentials and connect "
                                     "directly to the airport database partition."),
                      card);
    _autoLogin->setObjectName(QStringLiteral("autoLoginSwitch"));
    connect(_autoLogin, &SwitchRow::toggleRequested, this, [this](bool on) { engine().setAutoLogin(on); });
    column->addWidget(_autoLogin);
    column->addWidget(makeDivider(card));

    auto* labelRow = new QHBoxLayout;
    labelRow->setSpacing(8);
    labelRow->addWidget(
        new IconLabel(QStringLiteral("desktop_windows"), 18, QColor::fromRgba(AppTheme::kLabel), card), 0,
        Qt::AlignTop);
    labelRow->addWidget(fieldLabel(QStringLiteral("Default Screen to Automatically Load on Startup"), card),
                        1);
    column->addLayout(labelRow);
    _startupScreen = makeChoiceBox(QStringLiteral("startupScreenBox"), card);
    _startupScreen->setAccessibleName(QStringLiteral("Default Screen to Automatically Load on Startup"));
    // As with the languages, the shown text and the stored name are kept apart; the name is what
    // the engine receives and what refresh() looks up.
    for (const roles::StartupChoice& choice : roles::startupChoices())
        _startupScreen->addItem(QString(choice.text), QString(choice.name));
    connect(_startupScreen, &QComboBox::activated, this, [this](int index) {
        engine().setDefaultStartupScreen(_startupScreen->itemData(index).toString());
    });
    column->addWidget(_startupScreen);
    return card;
}

// ---- Layout ----------------------------------------------------------------------------------

bool SettingsView::eventFilter(QObject* watched, QEvent* event) {
    // The widget already has its new width when the resize event is delivered, so the layout can
    // be chosen right here. The event is then passed to the base class and not swallowed, because
    // the grid still needs it to position its items.
    if (watched == _infoGrid && event->type() == QEvent::Resize)
        _layOutInfoItems();
    return EngineView::eventFilter(watched, event);
}

// Wide: name, codes and location on the first line, runways and terminals on the second.
// Narrower: two to a line in the same order.
void SettingsView::_layOutInfoItems() {
    const int columns = _infoGrid->width() >= kInfoWideWidth ? 3 : 2;
    // Resizing sends many events, and the grid is rebuilt just when the width crosses
    // kInfoWideWidth and the column count really changes.
    if (columns == _infoColumns)
        return;
    _infoColumns = columns;
    // A widget accepts one layout at a time, so the old one has to go before the new one is
    // created. Deleting a layout does not delete the widgets it arranged; the items stay children
    // of the grid and are placed anew. A fresh layout also carries no stretch over from a third
    // column that is no longer used.
    delete _infoLayout;
    _infoLayout = new QGridLayout(_infoGrid);
    _infoLayout->setContentsMargins(0, 4, 0, 0);
    _infoLayout->setHorizontalSpacing(24);
    _infoLayout->setVerticalSpacing(16);
    // With three columns, item 3 (runways) lands in row 3 / 3 = 1, column 3 % 3 = 0, and item 4
    // beside it. With two, item 2 starts row 1 and item 4 stands alone in row 2.
    for (int i = 0; i < _infoItems.size(); ++i)
        _infoLayout->addWidget(_infoItems[i], i / columns, i % columns);
    // Equal stretch gives the columns the same share of spare width whatever the length of their
    // texts.
    for (int c = 0; c < columns; ++c)
        _infoLayout->setColumnStretch(c, 1);
}

// ---- Refresh -----------------------------------------------------------------------------

void SettingsView::refresh() {
    const QelEngine& e = engine();
    // The two titles are looked up on the first call and again when the language differs from the
    // one they were made for; other refreshes skip the lookup.
    if (!_textsLanguage || *_textsLanguage != e.languageCode) {
        _textsLanguage = e.languageCode;
        _header->setTitle(t(QStringLiteral("nav_settings")));
        _airportCard->setTitle(t(QStringLiteral("airport_dataid")));
    }
    _refreshAirport();
    _simulation->setChecked(e.isSimulationActive);
    _autoLogin->setChecked(e.autoLoginEnabled);
    _refreshChoices();
    _personnel->refresh();
}

// The indexes follow the order of the labels in _buildAirportCard(). Each value is written anew
// from the engine's current profile, so a change of airport needs no special handling.
void SettingsView::_refreshAirport() {
    const AirportProfile& a = engine().airport;
    _hubLine->setText(
        QStringLiteral("AIRPORT HUB: %1 / %2 %3 %4").arg(a.iataCode, a.icaoCode, kBullet, a.city));
    _infoItems[0]->setValue(a.name);
    _infoItems[1]->setValue(a.iataCode + QStringLiteral(" / ") + a.icaoCode);
    _infoItems[2]->setValue(a.city + QStringLiteral(", ") + a.country);
    _infoItems[3]->setValue(QString::number(a.runwaysCount));
    _infoItems[4]->setValue(QString::number(a.terminalsCount));
}

// Both boxes go through showValue(), so a language or screen name without an entry stays visible
// as a placeholder and is not replaced by the first entry.
void SettingsView::_refreshChoices() {
    showValue(_language, engine().languageCode);
    showValue(_startupScreen, engine().defaultStartupScreen);
}

// ---- Actions -----------------------------------------------------------------------------

void SettingsView::_copyAirportDetails() {
    const AirportProfile& a = engine().airport;
    QGuiApplication::clipboard()->setText(QStringLiteral("%1 (%2/%3)").arg(a.name, a.iataCode, a.icaoCode));
    showSnackBar(QStringLiteral("Copied: %1 (%2)").arg(a.name, a.iataCode));
}

void SettingsView::saveBackendUrl() {
    const BackendUrlVerdict verdict = checkBackendUrl(_urlField->text());
    // A refused address leaves the engine's URL as it was and the typed text in the field, so the
    // user can correct it. The reason stays under the field until the next edit, after the snack
    // bar has gone.
    if (verdict != BackendUrlVerdict::Acceptable) {
        const QString problem = backendUrlProblem(verdict);
        _urlError->setText(problem);
        _urlError->show();
        SnackBarMessage message;
        message.text = problem;
        message.background = QColor::fromRgba(AppTheme::kError);
        showSnackBar(message);
        return;
    }
    // Removes the message of an earlier refusal also when the text was replaced by code, which
    // does not emit textEdited.
    _urlError->hide();
    engine().setBackendUrl(_urlField->text());
    // The field shows what was stored (the engine trims the text).
    _urlField->setText(engine().backendUrl);
    showSnackBar(QStringLiteral("Backend API URL saved"));
}

AddUserDialog* SettingsView::_showAddUserDialog() {
    // Closes a dialog that is still open, so that one at most is in use. The test relies on the
    // member reading null after a closed dialog has been deleted.
    if (_addUserDialog)
        _addUserDialog->close();
    auto* dialog = new AddUserDialog(engine(), this);
    // The dialog deletes itself after closing, so a caller must not keep the returned pointer
    // beyond that.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // A dialog is a window of its own and does not inherit the screen's reading direction.
    dialog->setLayoutDirection(layoutDirection());
    // Never taller than the window it belongs to: the fields scroll instead.
    dialog->setMaximumHeight(qMax(240, window()->height() - 48));
    // open() shows the dialog as window-modal and returns at once, without waiting for a result.
    // The caller therefore receives a dialog that is still on screen, and the member has to be set
    // so that the next call can find it.
    _addUserDialog = dialog;
    dialog->open();
    return dialog;
}

} // namespace qel
