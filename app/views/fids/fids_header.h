#pragma once

// The header row of a flight information board: the brand (airport code and titles) at the
// start, the owner's controls and the clock at the end. When the row is too narrow for all
// three, the controls and the clock move to a second line under the brand, and on a very
// narrow board to a line each. The header's minimum width is that of its widest part in the
// narrowest arrangement, whatever arrangement it shows now, so a board can always be made
// narrower than it is (the window's minimum width never depends on the current width).

#include <QWidget>

namespace qel {

class FidsHeader : public QWidget {
    Q_OBJECT

public:
    static constexpr int kSpacing = 16;

    FidsHeader(QWidget* brand, QWidget* controls, QWidget* clock, QWidget* parent = nullptr);

    // The width the brand asks for beside the controls, kept the same while the languages
    // rotate so the header does not change its arrangement at every step.
    void setBrandWidth(int width);
    // How many lines the parts take at the current width: 1, 2 or 3.
    int lines() const { return linesFor(width()); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int linesFor(int width) const;
    void place();

    QWidget* _brand;
    QWidget* _controls;
    QWidget* _clock;
    int _brandWidth = 0;
};

} // namespace qel
