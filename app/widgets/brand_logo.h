#pragma once

// The product logo: a white take-off icon on a rounded square with the blue brand gradient,
// drawn from the same vector source as the application icon (assets/brand/).

#include <QWidget>

namespace qel {

class BrandLogo : public QWidget {
    Q_OBJECT

public:
    // `side` is the square's edge in logical pixels.
    explicit BrandLogo(int side = 36, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace qel
