#pragma once

// The shell's navigation sidebar, in its two forms: the desktop column beside the content
// (250 wide, "NAVIGATION MENU" with a "Hide" link) and the drawer panel for narrow windows
// (280 wide, with the brand and the clock). Both list the ten screens in three sections and
// end with the airport hub box. The widgets are built once; refresh() updates them in place.

#include <QAbstractButton>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>

class QLabel;
class QVBoxLayout;

namespace qel {

class ElidedLabel;
class WrapLabel;

// One sidebar entry: an icon and a label. The selected entry has a light primary fill, a
// thin primary border, the filled icon in the primary colour and a bold dark label; the
// others show the outlined icon and the label in slate.
class ShellNavItem : public QAbstractButton {
    Q_OBJECT

public:
    ShellNavItem(int index, QString icon, QWidget* parent = nullptr);

    int index() const { return _index; }
    QString iconName() const { return _icon; }
    bool isSelected() const { return _selected; }
    void setSelected(bool selected);
    void setLabel(const QString& label);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The label as drawn at the current width: one line when it fits, otherwise two, and only
    // then cut, in its middle, so that both ends stay (the module's abbreviation stands at the
    // start or the end of the label, depending on the language). A label not shown whole on
    // one line is the entry's tool tip.
    QStringList displayedLines() const { return _lines; }

    // The lines of `label` drawn with `font` in `width` pixels, by the rule above.
    static QStringList labelLines(const QString& label, const QFont& font, int width);

protected:
    bool hitButton(const QPoint& position) const override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QRect textRect() const;
    QFont labelFont() const;
    void layOutLabel();

    int _index;
    QString _icon;
    bool _selected = false;
    bool _hovered = false;
    QStringList _lines;
};

// What the sidebar shows; the shell fills it from the engine at each refresh.
struct SidebarState {
    QString languageCode;
    int selectedIndex = 0;
    std::array<bool, 10> accessible{};
    QString iataCode;
    QString icaoCode;
    QString airportName;
    QDateTime now; // the drawer's clock
};

class ShellSidebar : public QWidget {
    Q_OBJECT

public:
    enum class Form { Desktop, Drawer };

    static constexpr int kDesktopWidth = 250;
    static constexpr int kDrawerWidth = 280;

    explicit ShellSidebar(Form form, QWidget* parent = nullptr);

    Form form() const { return _form; }
    void refresh(const SidebarState& state);
    // The drawer's clock texts for `now` (nothing in the desktop form).
    void showTime(const QDateTime& now);

    ShellNavItem* navItem(int index) const { return _items.at(index); }
    QList<QLabel*> sectionCaptions() const { return _captions; }
    QAbstractButton* hideLink() const { return _hideLink; } // desktop form only
    QLabel* localClockLabel() const { return _localClock; } // drawer form only
    QLabel* utcClockLabel() const { return _utcClock; }     // drawer form only
    QLabel* hubCodesLabel() const { return _hubCodes; }
    ElidedLabel* hubNameLabel() const { return _hubName; }

signals:
    void entrySelected(int index);
    void hideRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void _buildDrawerHeader(QVBoxLayout* column);
    void _buildDesktopHeader(QVBoxLayout* column);
    void _addSection(QVBoxLayout* column, const QString& caption, int first, int last);
    void _buildHubBox(QVBoxLayout* column);

    Form _form;
    QList<ShellNavItem*> _items;
    QList<QLabel*> _captions;
    QAbstractButton* _hideLink = nullptr;
    WrapLabel* _title = nullptr;
    WrapLabel* _subtitle = nullptr;
    QLabel* _localClock = nullptr;
    QLabel* _utcClock = nullptr;
    QLabel* _hubCodes = nullptr;
    ElidedLabel* _hubName = nullptr;
};

// The sidebar entry label of screen `index` in `languageCode`.
QString navLabel(int index, const QString& languageCode);

} // namespace qel
