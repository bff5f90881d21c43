#pragma once

// A tinted box with an optional icon and heading over lines of text: checklists, hints and
// rules inside a card. The lines wrap at the box's width; the box never widens the page.

#include "widgets/rounded_panel.h"

#include <QList>
#include <QString>
#include <QStringList>

class QLabel;

namespace qel {

class NoteBox : public RoundedPanel {
    Q_OBJECT

public:
    // Tinted after `accent`; `icon` and `heading` may be empty.
    NoteBox(const QColor& accent, const QString& icon, const QString& heading, const QStringList& lines,
            QWidget* parent = nullptr);

    QLabel* headingLabel() const { return _heading; }
    QList<QLabel*> lineLabels() const { return _lines; }
    QStringList lines() const;

private:
    QLabel* _heading = nullptr;
    QList<QLabel*> _lines;
};

} // namespace qel
