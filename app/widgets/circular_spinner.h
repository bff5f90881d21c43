#pragma once

#include <QColor>
#include <QWidget>

class QTimer;

namespace qel {

// An indeterminate circular progress indicator: an arc that turns while visible.
class CircularSpinner : public QWidget {
    Q_OBJECT

public:
    explicit CircularSpinner(int diameter = 36, QColor color = QColor(0xFF0284C7), QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int _diameter;
    QColor _color;
    int _angle = 0;
    QTimer* _timer;
};

} // namespace qel
