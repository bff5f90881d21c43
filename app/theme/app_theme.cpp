#include "theme/app_theme.h"

#include "widgets/desktop_behaviour.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QRawFont>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

#include <array>
#include <utility>

// Q_INIT_RESOURCE declares the initialiser at the enclosing namespace, so it is called from
// file scope: the compiled resource lives in a static library and would otherwise be dropped
// by the linker.
static void qelInitEmbeddedResources() {
    Q_INIT_RESOURCE(qel_icons);
}

namespace qel {

namespace {

constexpr auto kIconFontResource = ":/qel/fonts/MaterialIcons-Regular.ttf";
constexpr auto kIconFontFallbackFamily = "Corvane QEL Icons"; // the family the build gives it

// Six digits without the alpha, for colours used at full strength: 0xFF0284C7 gives "#0284c7".
QString hex(QRgb rgb) {
    return QColor::fromRgba(rgb).name(QColor::HexRgb);
}

// #AARRGGBB, which the style sheet parser reads with its alpha.
QString hexAlpha(QRgb rgb, double opacity) {
    // For an opaque colour, 0.08 gives an alpha of 20 out of 255, so the text starts with "#14".
    return AppTheme::withOpacity(QColor::fromRgba(rgb), opacity).name(QColor::HexArgb);
}

// A colour variant that a widget picks with its "tone" property. Buttons and progress bars get
// their rules by looping over the same list, so a tone added there reaches both.
struct Tone {
    const char* name; // nullptr: the default (primary) tone, matched without [tone]
    QRgb color;
};

constexpr std::array<Tone, 6> kTones{{
    {nullptr, AppTheme::kPrimary},
    {"danger", AppTheme::kRed},
    {"success", AppTheme::kGreen},
    {"warning", AppTheme::kAmber},
    {"secondary", AppTheme::kSecondary},
    {"neutral", AppTheme::kSlate},
}};

// The suffix goes last because a state or sub-control must follow the attribute selectors:
// "danger" with ":hover" gives QPushButton[variant="filled"][tone="danger"]:hover. The default
// tone adds no condition, so its rule also matches toned widgets; theirs wins by having one more
// attribute. A widget with an unknown tone therefore shows the primary colour.
QString toneSelector(const char* base, const Tone& tone, const char* suffix = "") {
    QString selector = QString::fromLatin1(base);
    if (tone.name)
        selector += QStringLiteral("[tone=\"%1\"]").arg(QLatin1String(tone.name));
    return selector + QLatin1String(suffix);
}

QString buttonRules() {
    QString css;
    // Plain buttons (dialog "Cancel" and the like) read as text buttons in the primary colour.
    css +=
        QStringLiteral("QPushButton { background: transparent; color: %1; border: none; border-radius: 10px;"
                       " padding: 9px 16px; font-size: 14px; font-weight: 600; }\n"
                       "QPushButton:hover { background: %2; }\n"
                       "QPushButton:pressed { background: %3; }\n"
                       "QPushButton:disabled { color: %4; }\n"
                       // The focus ring (focus_ring.h) shows the keyboard focus; the style's own
                       // dotted frame inside the label would be a second, fainter mark.
                       "QPushButton, QCheckBox, QToolButton { outline: none; }\n")
            .arg(hex(AppTheme::kPrimary), hexAlpha(AppTheme::kPrimary, 0.08),
                 hexAlpha(AppTheme::kPrimary, 0.16), hex(AppTheme::kMutedText));
    for (const Tone& tone : kTones) {
        const QColor color = QColor::fromRgba(tone.color);
        const QString c = color.name();
        css += QStringLiteral("%1 { background: %2; color: #ffffff; border: none; border-radius: 10px;"
                              " padding: 10px 20px; font-size: 14px; font-weight: 700; }\n")
                   .arg(toneSelector("QPushButton[variant=\"filled\"]", tone), c);
        css += QStringLiteral("%1 { background: %2; }\n")
                   .arg(toneSelector("QPushButton[variant=\"filled\"]", tone, ":hover"),
                        color.darker(112).name());
        css += QStringLiteral("%1 { background: %2; }\n")
                   .arg(toneSelector("QPushButton[variant=\"filled\"]", tone, ":pressed"),
                        color.darker(125).name());
        css +=
            QStringLiteral("%1 { background: #ffffff; color: %2; border: 1px solid %2; border-radius: 10px;"
                           " padding: 9px 18px; font-size: 14px; font-weight: 600; }\n")
                .arg(toneSelector("QPushButton[variant=\"outlined\"]", tone), c);
        css += QStringLiteral("%1 { background: %2; }\n")
                   .arg(toneSelector("QPushButton[variant=\"outlined\"]", tone, ":hover"),
                        AppTheme::withOpacity(color, 0.08).name(QColor::HexArgb));
        css += QStringLiteral("%1 { background: transparent; color: %2; border: none; }\n")
                   .arg(toneSelector("QPushButton[variant=\"text\"]", tone), c);
        css += QStringLiteral("%1 { background: %2; }\n")
                   .arg(toneSelector("QPushButton[variant=\"text\"]", tone, ":hover"),
                        AppTheme::withOpacity(color, 0.08).name(QColor::HexArgb));
    }
    css += QStringLiteral("QPushButton[variant=\"filled\"]:disabled { background: %1; color: #ffffff; }\n"
                          "QPushButton[variant=\"outlined\"]:disabled { color: %1; border-color: %2; }\n")
               .arg(hex(AppTheme::kMutedText), hex(AppTheme::kCardBorder));
    return css;
}

// Drop-down lists open as a plain list under the field. The menu-like pop-up that the
// Fusion style uses otherwise (the current entry over the field) measures its height with
// the field's padding and the list's frame differently from how it lays them out, which
// leaves the last entry half cut; the plain list is sized from its rows alone. The
// borderless variant [flat="true"] (the top bar's language picker) is styled here too, so
// that no combo box carries a style sheet of its own.
QString comboPopupRules() {
    // The :selected rule follows :hover so that the current entry keeps its stronger tint under
    // the mouse. The flat variant repeats its border and padding for :focus: with the extra state
    // it outweighs the general QComboBox:focus rule of styleSheet(), so a focused picker gains no
    // 2px frame and its text does not move.
    return QStringLiteral(
               "QComboBox { combobox-popup: 0; }\n"
               "QComboBox QAbstractItemView::item { min-height: 32px; padding: 0px 10px; border: none;"
               " border-radius: 6px; color: %1; }\n"
               "QComboBox QAbstractItemView::item:hover { background: %3; }\n"
               "QComboBox QAbstractItemView::item:selected { background: %2; color: %4; }\n"
               "QComboBox[flat=\"true\"] { background: transparent; border: none; padding: 6px 4px 6px 8px;"
               " font-weight: 600; }\n"
               "QComboBox[flat=\"true\"]:hover { background: %3; border-radius: 8px; }\n"
               "QComboBox[flat=\"true\"]:focus { border: none; padding: 6px 4px 6px 8px; }\n")
        .arg(hex(AppTheme::kText), hexAlpha(AppTheme::kPrimary, AppTheme::kTintOpacity),
             hexAlpha(AppTheme::kPrimary, 0.06), hex(AppTheme::kPrimary));
}

// Thin rounded scroll bars without arrows, in the theme's muted colours, for every
// scrolling view of the application.
QString scrollBarRules() {
    // Each chained arg() fills the lowest marker left, so the calls must stay in marker order. The
    // handle has a 2px margin on both sides, which leaves the extent less 4 pixels to draw; half
    // of that as radius rounds the ends fully. An extent of 12, for instance, gives a handle 8px
    // thick with a radius of 4.
    return QStringLiteral(
               "QScrollBar:vertical { background: transparent; width: %1px; margin: 0px; border: none; }\n"
               "QScrollBar:horizontal { background: transparent; height: %1px; margin: 0px; border: none; }\n"
               "QScrollBar::handle:vertical { background: %2; border-radius: %3px; min-height: 32px;"
               " margin: 2px; }\n"
               "QScrollBar::handle:horizontal { background: %2; border-radius: %3px; min-width: 32px;"
               " margin: 2px; }\n"
               "QScrollBar::handle:hover { background: %4; }\n"
               "QScrollBar::handle:pressed { background: %5; }\n"
               "QScrollBar::add-line, QScrollBar::sub-line { width: 0px; height: 0px; border: none;"
               " background: none; }\n"
               "QScrollBar::add-page, QScrollBar::sub-page { background: none; }\n"
               "QAbstractScrollArea::corner { background: transparent; border: none; }\n")
        .arg(AppTheme::kScrollBarExtent)
        .arg(hexAlpha(AppTheme::kMutedText, 0.55))
        .arg((AppTheme::kScrollBarExtent - 4) / 2)
        .arg(hexAlpha(AppTheme::kSlate, 0.55))
        .arg(hexAlpha(AppTheme::kSlate, 0.75));
}

QString progressRules() {
    // Equal minimum and maximum heights fix the bar at 8px, and the radius is half of that. The
    // transparent text colour hides the percentage, which would not fit.
    QString css =
        QStringLiteral("QProgressBar { background: %1; border: none; border-radius: 4px;"
                       " min-height: 8px; max-height: 8px; text-align: center; color: transparent; }\n")
            .arg(hex(AppTheme::kCardBorder));
    for (const Tone& tone : kTones)
        css += QStringLiteral("%1 { background: %2; border-radius: 4px; }\n")
                   .arg(toneSelector("QProgressBar", tone, "::chunk"), hex(tone.color));
    return css;
}

// What a password field shows for each character: Qt's black circle (U+25CF) where the
// theme's font has one (Segoe UI), else the bullet (U+2022), which Noto Sans has. Qt asks
// whether the font has the circle through its fallback fonts, so on a font without it the
// check loaded them while the sign-in screen was being made, and the circles were drawn in
// another font than the rest of the field. QRawFont looks at the theme's font alone.
QString passwordMaskRules() {
    // The theme's font is asked for directly because install() builds the style sheet before it
    // sets the application font. An empty result leaves Qt's own mask character in place.
    if (QRawFont::fromFont(AppTheme::defaultFont()).supportsCharacter(QChar(0x25CF)))
        return {};
    // The property takes the character code in decimal: 8226 is 0x2022.
    return QStringLiteral("QLineEdit { lineedit-password-character: 8226; }\n");
}

} // namespace

// Scales the alpha the colour already has instead of replacing it: an opaque colour at 0.5 becomes
// half transparent, and one already at 0.5 drops to 0.25. The opacity is expected between 0 and 1.
QColor AppTheme::withOpacity(const QColor& color, double opacity) {
    QColor result = color;
    result.setAlphaF(static_cast<float>(color.alphaF() * opacity));
    return result;
}

// Matches the whole word without regard to case: "boarding" gives blue. Nothing is trimmed, so
// "boarding " with a trailing space falls through to slate, as do an empty text and any unlisted
// status.
QColor AppTheme::getStatusColor(const QString& status) {
    static const std::array<std::pair<QString, QRgb>, 12> kStatusColors{{
        {QStringLiteral("ON TIME"), kGreen},
        {QStringLiteral("SCHEDULED"), kGreen},
        {QStringLiteral("ARRIVED"), kGreen},
        {QStringLiteral("LANDED"), kGreen},
        {QStringLiteral("BOARDING"), kBlue},
        {QStringLiteral("ACTIVE"), kBlue},
        {QStringLiteral("APPROACHING"), kBlue},
        {QStringLiteral("DEPARTED"), kAmber},
        {QStringLiteral("AIRBORNE"), kAmber},
        {QStringLiteral("GATE CLOSED"), kAmber},
        {QStringLiteral("DELAYED"), kOrange},
        {QStringLiteral("CANCELLED"), kRed},
    }};
    const QString word = status.toUpper();
    for (const auto& [known, color] : kStatusColors) {
        if (word == known)
            return QColor::fromRgba(color);
    }
    return QColor::fromRgba(kSlate);
}

// The order is the order of preference. Later families also supply characters that the earlier
// ones lack, which is why the Arabic and Chinese fonts stand behind the Latin ones.
QStringList AppTheme::fontFamilies() {
    return {QStringLiteral("Segoe UI"),          QStringLiteral("Noto Sans"),
            QStringLiteral("DejaVu Sans"),       QStringLiteral("Noto Sans Arabic"),
            QStringLiteral("Noto Naskh Arabic"), QStringLiteral("Noto Sans CJK SC"),
            QStringLiteral("Microsoft YaHei")};
}

// The size is in pixels to agree with the 14px of the style sheet rules. The style hint guides
// Qt's choice when none of the listed families is installed.
QFont AppTheme::defaultFont() {
    QFont font;
    font.setFamilies(fontFamilies());
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(14);
    return font;
}

// Fixed pitch is requested besides the family names so that a substitute font still keeps columns
// aligned. The size must be above zero; QFont rejects other values.
QFont AppTheme::monospaceFont(int pixelSize) {
    QFont font;
    font.setFamilies({QStringLiteral("Cascadia Mono"), QStringLiteral("Consolas"),
                      QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Noto Sans Mono")});
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPixelSize(pixelSize);
    return font;
}

QString AppTheme::iconFontFamily() {
    // The initialiser runs once and its result serves the rest of the process, so the font is
    // registered a single time. A failure is remembered too: later calls return the fallback name
    // without trying again.
    static const QString family = [] {
        // The font lies in the embedded resources, so they must be registered before it is opened.
        initResources();
        const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(kIconFontResource));
        // A failed load gives the id -1, for which this list is empty. Otherwise the family name
        // is taken from the font itself.
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (families.isEmpty()) {
            qWarning("The icon font could not be loaded from the embedded resources");
            return QString::fromLatin1(kIconFontFallbackFamily);
        }
        return families.first();
    }();
    return family;
}

QFont AppTheme::iconFont(int pixelSize) {
    QFont font(iconFontFamily());
    font.setPixelSize(pixelSize);
    // Without this, Qt would fill a missing icon with a glyph of some other font, which could show
    // an unrelated symbol.
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

QPalette AppTheme::palette() {
    QPalette p;
    const QColor text = QColor::fromRgba(kText);
    const QColor surface = QColor::fromRgba(kSurface);
    p.setColor(QPalette::Window, QColor::fromRgba(kPageBackground));
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, surface);
    p.setColor(QPalette::AlternateBase, QColor::fromRgba(kPageBackground));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::PlaceholderText, QColor::fromRgba(kLabel));
    p.setColor(QPalette::Button, surface);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::Highlight, QColor::fromRgba(kPrimary));
    p.setColor(QPalette::HighlightedText, QColor::fromRgba(kOnPrimary));
    p.setColor(QPalette::Link, QColor::fromRgba(kPrimary));
    // The same colours as the QToolTip rule in styleSheet() (#1e293b with white); change both
    // together.
    p.setColor(QPalette::ToolTipBase, QColor(0x1E, 0x29, 0x3B));
    p.setColor(QPalette::ToolTipText, Qt::white);
    p.setColor(QPalette::Mid, QColor::fromRgba(kCardBorder));
    // setColor() without a group sets all groups, so the disabled colours have to come after the
    // general ones or they would be overwritten.
    p.setColor(QPalette::Disabled, QPalette::Text, QColor::fromRgba(kMutedText));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor::fromRgba(kMutedText));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor::fromRgba(kMutedText));
    return p;
}

QString AppTheme::styleSheet() {
    const QString primary = hex(kPrimary);
    const QString border = hex(kCardBorder);
    const QString fill = hex(kFieldFill);
    const QString label = hex(kLabel);
    const QString text = hex(kText);
    const QString tint = hexAlpha(kPrimary, kTintOpacity);
    const QString tintBorder = hexAlpha(kPrimary, kTintBorderOpacity);

    QString css;
    css += QStringLiteral("QDialog { background: #ffffff; }\n");
    css += QStringLiteral(
               "QFrame[card=\"true\"] { background: #ffffff; border: 1px solid %1; border-radius: 12px; }\n")
               .arg(border);
    css += QStringLiteral("QScrollArea[page=\"true\"] { background: transparent; border: none; }\n"
                          "QScrollArea[page=\"true\"] > QWidget > QWidget { background: transparent; }\n");

    // Filled text fields; the focused border is 2px (style sheets draw whole pixels), and the
    // padding shrinks by the extra pixel so the text does not move. The text colour comes from
    // the palette: a style-sheet colour would also recolour the hint (palette PlaceholderText).
    css += QStringLiteral(
               "QLineEdit, QPlainTextEdit, QTextEdit, QComboBox, QSpinBox, QDoubleSpinBox {"
               " background: %1; border: 1px solid %2; border-radius: 10px; padding: 9px 12px;"
               " font-size: 14px; selection-background-color: %4; selection-color: #ffffff; }\n"
               "QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus, QComboBox:focus,"
               " QSpinBox:focus, QDoubleSpinBox:focus { border: 2px solid %4; padding: 8px 11px; }\n"
               "QLineEdit:disabled, QPlainTextEdit:disabled, QTextEdit:disabled, QComboBox:disabled"
               " { color: %5; }\n"
               "QComboBox::drop-down { subcontrol-origin: padding; subcontrol-position: center right;"
               " width: 24px; border: none; }\n"
               "QComboBox::down-arrow { image: url(:/qel/icons/arrow_drop_down); width: 20px; height: "
               "20px; }\n"
               "QComboBox QAbstractItemView { background: #ffffff; border: 1px solid %2; padding: 4px;"
               " selection-background-color: %6; selection-color: %3; outline: none; }\n")
               .arg(fill, border, text, primary, hex(kMutedText), tint);
    css += comboPopupRules();
    css += passwordMaskRules();
    css += QStringLiteral("QLabel[fieldLabel=\"true\"] { color: %1; font-size: 14px; }\n").arg(label);

    css += QStringLiteral("QLabel[textRole=\"title\"] { color: %1; font-size: 24px; font-weight: 700; }\n"
                          "QLabel[textRole=\"section\"] { color: %1; font-size: 16px; font-weight: 700; }\n"
                          "QLabel[textRole=\"body\"] { color: %1; font-size: 14px; }\n"
                          "QLabel[textRole=\"subtitle\"] { color: %2; font-size: 14px; }\n"
                          "QLabel[textRole=\"caption\"] { color: %2; font-size: 11px; font-weight: 700; }\n")
               .arg(text, label);

    css += buttonRules();

    css += QStringLiteral(
               "QPushButton[chip=\"true\"] { background: #ffffff; color: %1; border: 1px solid %2;"
               " border-radius: 16px; padding: 6px 14px; font-size: 13px; font-weight: 600; }\n"
               "QPushButton[chip=\"true\"]:hover { background: %5; }\n"
               "QPushButton[chip=\"true\"]:checked { background: %3; color: %4; border: 1px solid %6; }\n")
               .arg(label, border, tint, primary, hex(kFieldFill), tintBorder);

    css += QStringLiteral(
               "QPushButton[segment] { background: #ffffff; color: %1; border: 1px solid %2;"
               " border-radius: 0px; padding: 8px 16px; font-size: 14px; font-weight: 600; }\n"
               "QPushButton[segment]:hover { background: %5; }\n"
               "QPushButton[segment=\"middle\"], QPushButton[segment=\"right\"] { border-left: none; }\n"
               "QPushButton[segment=\"left\"] { border-top-left-radius: 10px; border-bottom-left-radius: "
               "10px; }\n"
               "QPushButton[segment=\"right\"] { border-top-right-radius: 10px;"
               " border-bottom-right-radius: 10px; }\n"
               "QPushButton[segment=\"only\"] { border-radius: 10px; }\n"
               "QPushButton[segment]:checked { background: %3; color: %4; font-weight: 700; }\n")
               .arg(label, border, tint, primary, hex(kFieldFill));

    css += QStringLiteral(
               "QTabWidget::pane { border: none; }\n"
               "QTabBar::tab { background: transparent; color: %1; font-size: 14px; font-weight: 500;"
               " padding: 12px 20px; border: none; border-bottom: 2px solid transparent; }\n"
               "QTabBar::tab:hover { background: %3; }\n"
               "QTabBar::tab:selected { color: %2; font-weight: 700; border-bottom: 2px solid %2; }\n")
               .arg(label, primary, hexAlpha(kPrimary, 0.06));

    css +=
        QStringLiteral("QTableView { background: #ffffff; border: none; gridline-color: %1;"
                       " selection-background-color: transparent; selection-color: %3; outline: none; }\n"
                       "QHeaderView { background: %2; border: none; }\n"
                       "QHeaderView::section { background: %2; color: %3; font-size: 13px; font-weight: 700;"
                       " padding: 10px 12px; border: none; border-bottom: 1px solid %1; }\n")
            .arg(border, hex(kHeadingFill), text);

    css += progressRules();
    css += scrollBarRules();

    css +=
        QStringLiteral("QMenu { background: #ffffff; border: 1px solid %1; padding: 4px; }\n"
                       "QMenu::item { padding: 8px 24px 8px 16px; color: %2; }\n"
                       "QMenu::item:selected { background: %3; }\n"
                       "QMenu::separator { height: 1px; background: %1; margin: 4px 8px; }\n"
                       "QToolTip { background: #1e293b; color: #ffffff; border: none; padding: 6px 8px; }\n")
            .arg(border, text, tint);
    return css;
}

// Builds all three parts anew at each call; nothing is applied until install() does so.
ThemeData AppTheme::lightTheme() {
    return ThemeData{palette(), defaultFont(), styleSheet()};
}

// An installation may bring fonts of its own, in data/fonts beside the executable: the Windows
// package brings the Noto fonts of the Latin and Arabic texts, which a Windows machine may lack.
// They join the font database before the theme picks its fonts.
static void addInstalledFonts() {
    const QDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/data/fonts"));
    for (const QString& name : folder.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files)) {
        if (QFontDatabase::addApplicationFont(folder.filePath(name)) < 0)
            qWarning().noquote() << "Cannot read the font" << folder.filePath(name);
    }
}

void AppTheme::install(QApplication& app) {
    initResources();
    installDesktopBehaviour(app);
    addInstalledFonts();
    iconFontFamily();
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);
    const ThemeData theme = lightTheme();
    QApplication::setFont(theme.font);
    QApplication::setPalette(theme.palette);
    app.setStyleSheet(theme.styleSheet);
}

// Attribute selectors are evaluated when a widget is polished, so changing "tone" from "success"
// to "danger" shows no effect until the old rules are dropped and matched again. The order
// matters, and update() then asks for the repaint. The widget must not be null, and its children
// are not repolished here.
void AppTheme::repolish(QWidget* widget) {
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

void initResources() {
    // The static flag makes repeated calls harmless, so iconFontFamily() and install() can each
    // call this without knowing which comes first.
    static const bool done = [] {
        qelInitEmbeddedResources();
        return true;
    }();
    (void)done;
}

} // namespace qel
