#pragma once

// The keyboard focus made visible on every control that draws none of its own: the style sheet
// gives buttons, tool buttons, check boxes, chips and the borderless drop-downs flat looks
// without a focus frame. One ring, drawn just outside the focused control (so the control's own
// look and size never change), two-tone so that it stands out by well over 3:1 on white cards
// and on the dark display board alike: a dark blue line with a white halo.
//
// It shows for focus that came from the keyboard (Tab, a shortcut, the program moving it) and
// not for a click, as desktop toolkits do; text fields and tables keep their own focus marks.

#include <QPointer>
#include <QWidget>

namespace qel {

class FocusRing : public QWidget {
    Q_OBJECT

public:
    // Ring colours: the line (5.9:1 on white) and its halo.
    static constexpr QRgb kLine = 0xFF0369A1;
    static constexpr QRgb kHalo = 0xFFFFFFFF;
    // How far outside the control the ring reaches.
    static constexpr int kOutset = 4;

    // Whether `widget` shows focus only through the ring.
    static bool wantsRing(const QWidget* widget);

    // The one ring, made on first use.
    static FocusRing* instance();

    // Puts the ring around `target` (none: hides it).
    void follow(QWidget* target);
    QWidget* target() const { return _target; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    FocusRing();
    void place();

    QPointer<QWidget> _target;
};

} // namespace qel
