#pragma once

// The shell's top bar (64 high, white, thin bottom rule), from the leading edge: the
// navigation button, the brand, the airport chip, a flexible gap, the clock with the mode
// badge, the language picker and the user area. Built once; refresh() updates it in place
// and setLayoutClass() applies the width breakpoints.

#include <QAbstractButton>
#include <QDateTime>
#include <QString>
#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QTimer;
class QToolButton;

namespace qel {

class Badge;
class ElidedLabel;
class RoundedPanel;

// A rounded chip with a leading icon and a text, clickable as a whole. The text is cut with
// an ellipsis when the chip gets less than its natural width.
class ShellChipButton : public QAbstractButton {
    Q_OBJECT

public:
    ShellChipButton(QString icon, QWidget* parent = nullptr);
    void setLabel(const QString& label);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString _icon;
};

// The circular avatar with one letter.
class AvatarCircle : public QWidget {
    Q_OBJECT

public:
    explicit AvatarCircle(int diameter = 32, QWidget* parent = nullptr);
    QString letter() const { return _letter; }
    void setLetter(const QString& letter);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString _letter;
};

// What the top bar shows; the shell fills it from the engine at each refresh.
struct TopBarState {
    QString languageCode;
    QString iataCode;
    QString city;
    QDateTime now;
    bool simulationActive = false;
    bool hasUser = false;
    QString fullName;
    QString role;
};

class ShellTopBar : public QWidget {
    Q_OBJECT

public:
    static constexpr int kHeight = 64;

    explicit ShellTopBar(QWidget* parent = nullptr);

    void refresh(const TopBarState& state);
    // The breakpoints: which controls show and the brand's text size.
    void setLayoutClass(bool narrow, bool compact, bool sidebarHidden);

    // The clock's time source (the engine's clock). While the bar is shown, the clock texts
    // are rewritten at every whole second from it, and nothing else is touched; a clock that
    // waits for the next engine notification shows a wrong time.
    void setClock(std::function<QDateTime()> clock);
    // Rewrites the clock texts from the clock now (what each timer tick does).
    void tickClock();
    QTimer* clockTimer() const { return _clockTimer; } // test seam: invoke its timeout

    // The avatar letter for a full name: its first character in upper case, "U" when empty.
    static QString avatarLetter(const QString& fullName);

    QToolButton* drawerButton() const { return _drawerButton; }
    QToolButton* sidebarToggle() const { return _sidebarToggle; }
    QLabel* titleLabel() const { return _title; }
    Badge* proBadge() const { return _proBadge; }
    QLabel* subtitleLabel() const { return _subtitle; }
    ShellChipButton* airportChip() const { return _airportChip; }
    QWidget* clockBox() const { return _clockBox; }
    QLabel* localClockLabel() const { return _localClock; }
    // The "•" between the two times: a label of its own, so that it stays between them
    // when the bar runs right to left.
    QLabel* clockSeparator() const { return _clockSeparator; }
    QLabel* utcClockLabel() const { return _utcClock; }
    Badge* modeBadge() const { return _modeBadge; }
    QComboBox* languagePicker() const { return _languagePicker; }
    QPushButton* exitDemoButton() const { return _exitDemo; }
    RoundedPanel* userChip() const { return _userChip; }
    AvatarCircle* avatar() const { return _avatar; }
    QWidget* userDetails() const { return _userDetails; }
    ElidedLabel* userNameLabel() const { return _userName; }
    Badge* roleBadge() const { return _roleBadge; }
    QToolButton* signOutButton() const { return _signOut; }

signals:
    // After each clock tick, with the time shown.
    void clockTicked(const QDateTime& now);
    void drawerRequested();
    void sidebarToggleRequested();
    void airportChipClicked();
    void languagePicked(const QString& code);
    void exitDemoRequested();
    void signOutRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void showTime(const QDateTime& now);
    void scheduleClockTick(const QDateTime& now);

    QToolButton* _drawerButton;
    QToolButton* _sidebarToggle;
    QLabel* _title;
    Badge* _proBadge;
    QLabel* _subtitle;
    ShellChipButton* _airportChip;
    QWidget* _clockBox;
    QLabel* _localClock;
    QLabel* _clockSeparator;
    QLabel* _utcClock;
    QTimer* _clockTimer;
    std::function<QDateTime()> _clock;
    Badge* _modeBadge;
    QComboBox* _languagePicker;
    QPushButton* _exitDemo;
    RoundedPanel* _userChip;
    AvatarCircle* _avatar;
    QWidget* _userDetails;
    ElidedLabel* _userName;
    Badge* _roleBadge;
    QToolButton* _signOut;
    bool _hasUser = false;
    bool _compact = false;
    bool _narrow = false;
    bool _sidebarHidden = false;
};

} // namespace qel
