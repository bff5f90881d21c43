#pragma once

// The kit's label (makeLabel, makePlainLabel): a QLabel that remembers its height for the last
// few widths it was asked about. A wrapping label is asked its height for the same widths over
// and over while nested layouts settle (minimum and preferred heights, each box layout in
// turn), and QLabel lays the whole text out again every time.

#include <QFont>
#include <QLabel>
#include <QMargins>

#include <array>

namespace qel {

class TextLabel : public QLabel {
    Q_OBJECT

public:
    explicit TextLabel(const QString& text = {}, QWidget* parent = nullptr);

    int heightForWidth(int width) const override;

protected:
    void changeEvent(QEvent* event) override;

private:
    // What a height depends on besides the width; a difference empties the memory.
    bool _inputsUnchanged() const;

    struct Entry {
        int width = -1;
        int height = 0;
    };
    mutable std::array<Entry, 4> _entries;
    mutable std::size_t _next = 0;
    mutable QString _text;
    mutable QFont _font;
    mutable QMargins _contents;
    mutable int _margin = 0;
    mutable int _indent = 0;
    mutable bool _wordWrap = false;
};

} // namespace qel
