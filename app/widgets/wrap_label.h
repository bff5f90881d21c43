#pragma once

// A multi-line plain-text label for text the application does not write itself: names,
// titles, locations and descriptions typed by users or sent by the backend. It wraps at
// word boundaries and, where one word is longer than the line (a 150-letter word, a URL),
// anywhere inside it, so such a text can never make its page wider: the label asks for a few
// characters of width at least, and its height follows the width it gets.
//
// It is a QLabel, so text roles (setTextRole), palettes, fonts and alignToReadingDirection
// apply as to any label; lines align to the start of the layout direction by default.
// setMaximumLineCount(n) stops after n lines with an ellipsis; the whole text is then the
// label's tool tip.

#include <QLabel>
#include <QStringList>

namespace qel {

class WrapLabel : public QLabel {
    Q_OBJECT

public:
    explicit WrapLabel(const QString& text = {}, QWidget* parent = nullptr);

    // 0 (the default): as many lines as the text needs.
    void setMaximumLineCount(int lines);
    int maximumLineCount() const { return _maximumLines; }

    // The lines as drawn at the current width, and whether the text was cut to fit
    // maximumLineCount().
    QStringList displayedLines() const;
    bool isCut() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct Lines {
        QStringList texts;
        int height = 0;
        bool cut = false;
    };
    // The text broken into lines for `width` pixels (cached for the last text, font and width).
    const Lines& linesFor(int width) const;
    int naturalWidth() const;

    int _maximumLines = 0;
    mutable QString _cachedText;
    mutable QFont _cachedFont;
    mutable int _cachedWidth = -1;
    mutable int _cachedMaximumLines = -1;
    mutable Lines _cachedLines;
};

} // namespace qel
