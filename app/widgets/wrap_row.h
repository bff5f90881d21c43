#pragma once

// A row of two parts: `start` at the leading edge and `end` at the trailing edge (or right
// after `start`) while both fit side by side at their natural widths, otherwise `end` under
// `start` (at the leading edge). Screen headers use it for their actions, the turnaround console for its
// times. The row never asks for more width than the wider part's minimum.

#include <QWidget>

class QBoxLayout;

namespace qel {

class WrapRow : public QWidget {
    Q_OBJECT

public:
    enum class EndPlacement { Trailing, AfterStart };

    WrapRow(QWidget* start, QWidget* end, int spacing = 16, QWidget* parent = nullptr,
            EndPlacement placement = EndPlacement::Trailing);

    QWidget* startPart() const { return _start; }
    QWidget* endPart() const { return _end; }
    // True while `end` sits under `start`.
    bool isWrapped() const;

    // As narrow as the wrapped form: a row that still shows both parts side by side never
    // holds its parent wider than that.
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;

private:
    void updateWrap();

    QWidget* _start;
    QWidget* _end;
    QBoxLayout* _layout;
};

} // namespace qel
