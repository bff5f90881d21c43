#pragma once

// Figure cards.
//   Counter:  an icon on a tinted square, the value large in the accent colour and the title
//             small under it (the baggage, FBO and ramp counter cards).
//   Headline: the title at the top with the icon in a tinted square at the other end, the
//             value large and bold under it, and an optional footnote (the control-centre key
//             figures and the revenue cards).
// Values never wrap: a value too wide for its card is drawn smaller, then cut (FittedLabel).
// Screens set the card width themselves (see cardWidth() in flow_layout.h).

#include "widgets/card.h"
#include "widgets/fitted_label.h"

#include <QColor>
#include <QString>

class QLabel;

namespace qel {

class IconLabel;

class MetricCard : public Card {
    Q_OBJECT

public:
    enum class Layout { Counter, Headline };

    MetricCard(Layout layout, const QString& title, const QString& value, const QString& icon,
               const QColor& accent, QWidget* parent = nullptr);

    QString title() const;
    QString value() const;
    QString footnote() const;
    QColor accent() const { return _accent; }

    void setTitle(const QString& title);
    void setValue(const QString& value);
    void setFootnote(const QString& footnote); // empty hides it
    void setIcon(const QString& icon);
    void setAccent(const QColor& accent);
    // Headline cards draw the value in the text colour unless told otherwise.
    void setValueColor(const QColor& color);

    QLabel* titleLabel() const { return _title; }
    // The value, on one line: drawn smaller when too wide for the card, cut below that.
    FittedLabel* valueLabel() const { return _value; }

private:
    void applyColors();

    Layout _layout;
    QColor _accent;
    QColor _valueColor;
    QLabel* _title;
    FittedLabel* _value;
    QLabel* _footnote;
    QWidget* _iconBox;
    IconLabel* _icon;
};

} // namespace qel
