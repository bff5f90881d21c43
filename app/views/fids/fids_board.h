#pragma once

// FidsBoard: the dark departure-board page shared by the operator's FIDS board and the
// unattended kiosk. Top to bottom: the header (airport code box, title in the board language,
// subtitle, the owner's controls, the clock), the heading row and the flight rows (one table
// view over FidsBoardModel, painted by FidsBoardDelegate), the line shown when no flight is of
// the shown type, and the passenger notice. What differs between the two faces comes from the
// FidsBoardStyle it is built with.
//
// The board holds no rotation state: its owner says which type and language to show at each
// rebuild. Its columns keep their widths down to the width they need; a narrower board shrinks
// its columns and their type in proportion, so all seven stay in view (an unattended board has
// nobody to scroll it). Every text that comes from data is cut with an ellipsis, so the board
// never widens its page; headings are never cut.

#include "services/change_journal.h"
#include "views/fids/fids_board_style.h"

#include <QFont>
#include <QFrame>
#include <QHash>
#include <QHeaderView>
#include <QString>
#include <QTableView>
#include <QWidget>

#include <utility>

class QHBoxLayout;
class QLabel;

namespace qel {

class ElidedLabel;
class FidsBoardDelegate;
class FidsBoardModel;
class FidsHeader;
class QelEngine;

// A framed box with one short text in large capitals (the airport code, the kiosk's language).
// A text longer than the box may grow is cut with an ellipsis.
class FidsCodeBox : public QFrame {
    Q_OBJECT

public:
    FidsCodeBox(int pixelSize, QRgb color, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);

private:
    ElidedLabel* _label = nullptr;
};

// The heading row, painted as the rows are: the same padding, the same edge in both reading
// directions (so a heading sits over its cells on a right-to-left board as well), one baseline.
// A heading is never cut: one too wide for its column at the row's size takes the largest
// smaller size at which it fits.
class FidsBoardHeadings : public QHeaderView {
    Q_OBJECT

public:
    explicit FidsBoardHeadings(QWidget* parent = nullptr);

    void setSizes(const fids::FidsBoardSizes& sizes);

    // The font a heading is painted in, and where its text goes (in the header's coordinates).
    QFont headingFont(int logicalIndex) const;
    QRect textArea(int logicalIndex) const;
    // The width column `logicalIndex` needs for its heading at `pixelSize`, padding included.
    int neededWidth(int logicalIndex, int pixelSize) const;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    QString heading(int logicalIndex) const;
    // The row's font, or the largest smaller size at which `text` fits `room` pixels.
    QFont fittedFont(const QString& text, int room) const;

    QFont _font; // the row's size
    int _padding = 0;
    // Measured once a size: heading -> its width at the row's size; heading and room -> the
    // size it fits at.
    mutable QHash<QString, int> _advances;
    mutable QHash<std::pair<QString, int>, int> _fittedSizes;
    mutable QHash<std::pair<QString, int>, int> _neededWidths; // heading and size -> its width
};

// The heading row and the rows: the style's column widths, the status column taking the rest,
// all scaled down together when the board is narrower than they need.
class FidsBoardTable : public QTableView {
    Q_OBJECT

public:
    FidsBoardTable(const fids::FidsBoardStyle& style, QWidget* parent = nullptr);

    FidsBoardHeadings* headings() const { return _headings; }

    // The line in the middle of the empty list (hidden while there are rows, or for a face
    // without one).
    QLabel* emptyLabel() const { return _emptyLabel; }
    void updateEmptyLine();
    // Sizes the columns and their type for the width, and gives each heading of the language
    // shown the room it needs to stay readable.
    void fitColumns();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void applySizes(const fids::FidsBoardSizes& sizes);

    const fids::FidsBoardStyle& _style;
    fids::FidsBoardSizes _sizes;
    FidsBoardHeadings* _headings = nullptr;
    QLabel* _emptyLabel = nullptr;
};

class FidsBoard : public QWidget {
    Q_OBJECT

public:
    explicit FidsBoard(const fids::FidsBoardStyle& style, QWidget* parent = nullptr);

    const fids::FidsBoardStyle& style() const { return _style; }

    // Adds one of the owner's controls to the header, before the clock.
    void addHeaderControl(QWidget* control);

    // Re-reads the engine's flights, airport and clock, and shows the flights of `type` with
    // the texts of `languageCode`.
    void rebuild(const QelEngine& engine, const QString& type, const QString& languageCode);

    QString type() const;
    QString languageCode() const;

    // Parts, for tests and the benchmark.
    FidsCodeBox* iataBox() const { return _iata; }
    ElidedLabel* titleLabel() const { return _title; }
    ElidedLabel* subtitleLabel() const { return _subtitle; }
    QLabel* clockLabel() const { return _clock; }
    ElidedLabel* clockCaptionLabel() const { return _clockCaption; }
    FidsBoardTable* table() const { return _table; }
    FidsBoardModel* model() const { return _model; }
    FidsBoardDelegate* delegate() const { return _delegate; }
    QLabel* emptyLabel() const;
    ElidedLabel* noticeLabel() const { return _notice; } // null on the kiosk
    FidsHeader* header() const { return _header; }

private:
    QWidget* buildHeader();
    QWidget* buildFooter();
    void applyTitle(const QString& type, const QString& languageCode);
    // The width the title and its box ask for beside the controls, the same in every
    // language so the header does not change its arrangement as the languages rotate.
    int brandWidth() const;

    const fids::FidsBoardStyle& _style;
    FidsHeader* _header = nullptr;
    QHBoxLayout* _controlsLayout = nullptr;
    FidsCodeBox* _iata = nullptr;
    ElidedLabel* _title = nullptr;
    ElidedLabel* _subtitle = nullptr;
    QLabel* _clock = nullptr;
    ElidedLabel* _clockCaption = nullptr;
    FidsBoardTable* _table = nullptr;
    FidsBoardModel* _model = nullptr;
    FidsBoardDelegate* _delegate = nullptr;
    ElidedLabel* _notice = nullptr;
    mutable int _brandWidth = -1;
    ListMark _flightsMark; // the engine's flights as the rows last showed them
};

} // namespace qel
