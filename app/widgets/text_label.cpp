/*
 * Remembers label heights in four slots that hold for one snapshot of the text, font, wrapping and
 * margins.
 */
#include "widgets/text_label.h"

#include <QEvent>

namespace qel {

TextLabel::TextLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

bool TextLabel::_inputsUnchanged() const {
    return text() == _text && wordWrap() == _wordWrap && font() == _font && margin() == _margin &&
           indent() == _indent && contentsMargins() == _contents;
}

int TextLabel::heightForWidth(int width) const {
    if (!_inputsUnchanged()) {
        // Old heights go together with the snapshot they were measured under.
        _entries.fill(Entry{});
        _text = text();
        _font = font();
        _contents = contentsMargins();
        _margin = margin();
        _indent = indent();
        _wordWrap = wordWrap();
    }
    for (const Entry& entry : _entries) {
        if (entry.width == width)
            return entry.height;
    }
    const int height = QLabel::heightForWidth(width);
    _entries[_next] = Entry{width, height};
    // Slots are reused in turn: starting from slot 0, a fifth new width replaces the first.
    _next = (_next + 1) % _entries.size();
    return height;
}

// The snapshot does not include the style, so this change has to empty the slots itself.
void TextLabel::changeEvent(QEvent* event) {
    // A style change can alter what the label draws around its text.
    if (event->type() == QEvent::StyleChange)
        _entries.fill(Entry{});
    QLabel::changeEvent(event);
}

} // namespace qel
