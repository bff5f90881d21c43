#pragma once

// The heading row of a DataTable. Headings are 13 px bold, 12 px in from the sides of their
// section, over their cells in either direction (labels are aligned at the absolute side the
// delegate mirrors cells to), in the model's heading colour when it gives one. A heading wider
// than its section wraps at its spaces onto a second line (the whole row then grows by a
// line), and one that does not fit on two lines is cut with an ellipsis and shows whole in a
// tool tip.

#include <QFontMetrics>
#include <QHeaderView>

#include <optional>

namespace qel {

class TableHeader : public QHeaderView {
    Q_OBJECT

public:
    static constexpr int kHeadingPadding = 12;
    static constexpr int kHeadingPixelSize = 13;

    explicit TableHeader(QWidget* parent = nullptr);

    // The narrowest section in which the heading of `logicalIndex` is whole on at most two
    // lines (the width of its longer line at the best break, with the section's padding),
    // given the section's width for the heading on one line (sectionSizeHint, which asks the
    // style and is not cheap).
    int wrappedSectionWidth(int logicalIndex, int oneLineWidth) const;
    // Whether the heading of `logicalIndex` takes two lines at its section's width.
    bool isHeadingWrapped(int logicalIndex) const;
    // Whether the heading of `logicalIndex` does not fit its section even on two lines.
    bool isHeadingCut(int logicalIndex) const;
    // Whether some heading takes two lines (the row is then a line taller).
    bool hasTwoLines() const { return _twoLines; }

    // Counts the lines again after sections were resized or headings changed.
    void updateLineCount();

    QSize sizeHint() const override;

signals:
    // The row became a line taller or shorter: the table lays its rows out again.
    void lineCountChanged();

protected:
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    bool viewportEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString heading(int logicalIndex) const;
    QFont headingFont() const;
    const QFontMetrics& headingMetrics() const;
    // The lines `text` is drawn in at `width` (text area, without padding): one, or two split
    // at the last space that lets the first fit, the last one cut when it is still too wide.
    static QStringList lines(const QString& text, int width, const QFontMetrics& metrics);
    bool isHeadingWrapped(int logicalIndex, const QFontMetrics& metrics) const;

    bool _twoLines = false;
    mutable std::optional<QFontMetrics> _metrics; // of headingFont(), made when first needed
};

} // namespace qel
