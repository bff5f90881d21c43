#pragma once

// A one-line label for a figure: a text too wide for the label is drawn smaller, down to
// minimumPixelSize, and below that cut with an ellipsis (at the end of the text, whatever the
// layout direction), the whole text then in the tool tip. It never wraps onto a second line,
// and asks for no width of its own beyond an ellipsis, so a narrow card keeps its height.
// text() stays the whole text; alignment() is followed as a QLabel does.

#include <QFont>
#include <QLabel>

namespace qel {

class FittedLabel : public QLabel {
    Q_OBJECT

public:
    explicit FittedLabel(const QString& text = {}, QWidget* parent = nullptr);

    // The smallest pixel size the text is drawn at before it is cut (at most the font's).
    void setMinimumPixelSize(int pixelSize);
    int minimumPixelSize() const { return _minimumPixelSize; }

    // Sets the text and refreshes the tool tip (QLabel::setText is not virtual).
    void setFittedText(const QString& text);

    // The font and text as drawn at the current width.
    QFont shownFont() const;
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return false; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Fit {
        QFont font;
        QString text;
    };
    Fit fit() const;
    void updateToolTip();

    int _minimumPixelSize = 12;
};

} // namespace qel
