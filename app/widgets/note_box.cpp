/*
 * Builds the whole box once, in the constructor: a row holds the optional icon beside a column,
 * and the column stacks the optional heading over one wrapping label for each line. The labels are
 * kept so that their current texts can be read back later.
 */
#include "widgets/note_box.h"

#include "theme/app_theme.h"
#include "widgets/material_icon.h"
#include "widgets/reading_direction.h"
#include "widgets/text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace qel {

namespace {

QLabel* wrappingLabel(const QString& text, int pixelSize, bool bold, QRgb color, QWidget* parent) {
    QLabel* label = makePlainLabel(text, pixelSize, bold, color, parent);
    label->setWordWrap(true);
    // Ignored takes the label's width hint out of the layout, so a long text wraps at the width it
    // is given instead of asking for more.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    alignToReadingDirection(label);
    return label;
}

} // namespace

NoteBox::NoteBox(const QColor& accent, const QString& icon, const QString& heading, const QStringList& lines,
                 QWidget* parent)
    : RoundedPanel(AppTheme::withOpacity(accent, 0.06), AppTheme::withOpacity(accent, 0.22), 10, parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(12);
    if (!icon.isEmpty())
        row->addWidget(new IconLabel(icon, 20, accent, this), 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(6);
    if (!heading.isEmpty()) {
        _heading = wrappingLabel(heading, 14, true, AppTheme::kText, this);
        _heading->setObjectName(QStringLiteral("noteHeading"));
        column->addWidget(_heading);
    }
    for (const QString& line : lines) {
        QLabel* label = wrappingLabel(line, 13, false, AppTheme::kSlate, this);
        label->setObjectName(QStringLiteral("noteLine"));
        _lines.append(label);
        column->addWidget(label);
    }
    // The labels ask for no width of their own, so they depend on this stretch, which hands the
    // column all the width the icon leaves.
    row->addLayout(column, 1);
}

QStringList NoteBox::lines() const {
    QStringList texts;
    for (const QLabel* label : _lines)
        texts.append(label->text());
    return texts;
}

} // namespace qel
