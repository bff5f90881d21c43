#pragma once

// A one-line label that cuts its text with an ellipsis when it is wider than the label
// (at the end of the text, whatever the layout direction). The full text stays available
// as text() and as the tool tip while it is cut.

#include <QString>
#include <QWidget>

namespace qel {

class ElidedLabel : public QWidget {
    Q_OBJECT

public:
    explicit ElidedLabel(const QString& text = {}, QWidget* parent = nullptr);

    QString text() const { return _text; }
    void setText(const QString& text);
    // The text as it is drawn at the current width.
    QString displayedText() const;
    void setAlignment(Qt::Alignment alignment);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updateToolTip();

    QString _text;
    Qt::Alignment _alignment = Qt::AlignLeading | Qt::AlignVCenter;
};

} // namespace qel
