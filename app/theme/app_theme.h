#pragma once

// The application's one light theme: palette constants, the flight status colours, fonts and
// the single style sheet through which screens opt into the shared look declaratively:
//
//   QFrame[card="true"]                      white card, radius 12, 1px border
//   QPushButton[variant="filled"|"outlined"|"text"] with optional [tone="danger"|"success"|
//                                            "warning"|"secondary"|"neutral"] (default primary)
//   QPushButton[chip="true"]                 choice chip (checkable)
//   QPushButton[segment="left"|"middle"|"right"|"only"]  segmented selector part
//   QLabel[textRole="title"|"subtitle"|"section"|"body"|"caption"]
//   QLabel[fieldLabel="true"]                label over a text field
//   QProgressBar[tone=...]                   progress colour
//   QScrollArea[page="true"]                 transparent page scroller
//   QComboBox[flat="true"]                   borderless drop-down (the top bar's picker)
// Text fields, combo boxes and their lists, tab bars, tables, menus, tool tips and scroll
// bars are styled for everyone.

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>
#include <QStringList>

class QApplication;
class QWidget;

namespace qel {

// Everything the root installs: built anew from the constants on every call.
struct ThemeData {
    QPalette palette;
    QFont font;
    QString styleSheet;
};

class AppTheme {
public:
    // Status palette (0xAARRGGBB).
    static constexpr QRgb kGreen = 0xFF059669;  // good / on schedule
    static constexpr QRgb kBlue = 0xFF0284C7;   // in progress
    static constexpr QRgb kAmber = 0xFFD97706;  // finished or closing
    static constexpr QRgb kOrange = 0xFFEA580C; // late
    static constexpr QRgb kRed = 0xFFDC2626;    // cancelled
    static constexpr QRgb kSlate = 0xFF475569;  // neutral default

    // Theme colours.
    static constexpr QRgb kPrimary = kBlue;
    static constexpr QRgb kOnPrimary = 0xFFFFFFFF;
    static constexpr QRgb kSecondary = 0xFF2563EB;
    static constexpr QRgb kError = kRed;
    static constexpr QRgb kSurface = 0xFFFFFFFF;
    static constexpr QRgb kPageBackground = 0xFFF8FAFC;
    static constexpr QRgb kCardBorder = 0xFFE2E8F0;
    static constexpr QRgb kFieldFill = 0xFFF1F5F9;
    static constexpr QRgb kLabel = kSlate;
    static constexpr QRgb kText = 0xFF0F172A;        // body text on white
    static constexpr QRgb kMutedText = 0xFF94A3B8;   // disabled, hints in tables
    static constexpr QRgb kHeadingFill = kFieldFill; // table heading row
    static constexpr QRgb kDivider = kCardBorder;

    // Thickness of every scroll bar (thin, rounded, no arrows).
    static constexpr int kScrollBarExtent = 10;

    // Opacity of tinted fills (badges, selected chips and navigation entries) and borders.
    static constexpr double kTintOpacity = 0.12;
    static constexpr double kTintBorderOpacity = 0.30;

    // `color` at the given opacity.
    static QColor withOpacity(const QColor& color, double opacity);

    // The colour of a flight status word: compared upper-cased and untrimmed with the known
    // words; anything else is slate.
    static QColor getStatusColor(const QString& status);

    // Font families in order of preference: the design font first, then families that carry
    // Latin, Arabic and Chinese glyphs on machines without it.
    static QStringList fontFamilies();
    static QFont defaultFont(); // 14px
    static QFont monospaceFont(int pixelSize = 13);

    // The family of the embedded Material Icons font, registered once on first use. The build
    // embeds it under a family of its own ("Corvane QEL Icons"), so that a copy of Material
    // Icons installed on the machine is never matched (nor loaded) in its place.
    static QString iconFontFamily();
    static QFont iconFont(int pixelSize);

    static QPalette palette();
    static QString styleSheet();
    static ThemeData lightTheme();

    // Initialises the embedded resources, loads the icon font and applies the Fusion style,
    // font, palette and style sheet to the whole application.
    static void install(QApplication& app);

    // Re-evaluates property-based style rules after `widget`'s dynamic properties changed.
    static void repolish(QWidget* widget);
};

// Registers the resources compiled into the static UI library (the icon font). Safe to call
// more than once.
void initResources();

} // namespace qel
