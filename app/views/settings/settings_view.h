#pragma once

// The settings and administration screen: one scrolling page of cards, from the top the
// airport's profile, the backend (simulation switch, base URL, deployment checklist), the
// display language, start-up behaviour, and the personnel administration (PersonnelCard).
//
// Every change goes through an engine operation, and every switch and drop-down shows the
// engine's value as of the latest refresh: they hold no value of their own. The one piece
// of view state is the base URL field, filled from the engine when the screen is created.

#include "views/engine_view.h"
#include "views/settings/add_user_dialog.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <optional>

class QAction;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QToolButton;

namespace qel {

class ElidedLabel;
class InfoItem;
class NoteBox;
class PersonnelCard;
class ScreenHeader;
class SectionCard;
class SwitchRow;

class SettingsView : public EngineView {
    Q_OBJECT

public:
    // The airport's info items stand three to a line when the card is at least this wide.
    static constexpr int kInfoWideWidth = 560;

    explicit SettingsView(QelEngine& engine, QWidget* parent = nullptr);

    void refresh() override;

    // The copy button's action: the airport's name and codes to the clipboard.
    void _copyAirportDetails();
    // The save button's action: hands the field's text to the engine, unless it is an address
    // that would expose credentials or is none (then a message says why, and nothing is lost).
    void saveBackendUrl();
    // Opens the add-user dialog (window-modal, without blocking); it deletes itself on close.
    AddUserDialog* _showAddUserDialog();
    AddUserDialog* addUserDialog() const { return _addUserDialog; }

    // Parts, for tests and screenshots.
    QLabel* titleLabel() const;
    SectionCard* airportCard() const { return _airportCard; }
    QToolButton* copyButton() const { return _copyButton; }
    ElidedLabel* hubLine() const { return _hubLine; }
    const QList<InfoItem*>& infoItems() const { return _infoItems; }
    SwitchRow* simulationSwitch() const { return _simulation; }
    QLineEdit* backendUrlField() const { return _urlField; }
    QAction* saveUrlAction() const { return _saveUrl; }
    QLabel* backendUrlError() const { return _urlError; }
    NoteBox* deploymentChecklist() const { return _checklist; }
    QComboBox* languageBox() const { return _language; }
    SwitchRow* autoLoginSwitch() const { return _autoLogin; }
    QComboBox* startupScreenBox() const { return _startupScreen; }
    PersonnelCard* personnelCard() const { return _personnel; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString t(const QString& key) const;
    QWidget* _buildHeader();
    QWidget* _buildAirportCard();
    QWidget* _buildBackendCard();
    QWidget* _buildLanguageCard();
    QWidget* _buildStartupCard();
    void _layOutInfoItems();
    void _refreshAirport();
    void _refreshChoices();

    std::optional<QString> _textsLanguage;
    int _infoColumns = 0;

    ScreenHeader* _header = nullptr;
    SectionCard* _airportCard = nullptr;
    QToolButton* _copyButton = nullptr;
    ElidedLabel* _hubLine = nullptr;
    QWidget* _infoGrid = nullptr;
    QGridLayout* _infoLayout = nullptr;
    QList<InfoItem*> _infoItems;
    SwitchRow* _simulation = nullptr;
    QLineEdit* _urlField = nullptr;
    QAction* _saveUrl = nullptr;
    QLabel* _urlError = nullptr;
    NoteBox* _checklist = nullptr;
    QComboBox* _language = nullptr;
    SwitchRow* _autoLogin = nullptr;
    QComboBox* _startupScreen = nullptr;
    PersonnelCard* _personnel = nullptr;
    QPointer<AddUserDialog> _addUserDialog;
};

} // namespace qel
