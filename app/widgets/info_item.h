#pragma once

// A labelled value: a small grey label above the value in bold (profile cards). The value
// is one line; a value too long for its place is cut with an ellipsis and shown whole in the
// tool tip.

#include <QString>
#include <QWidget>

class QLabel;

namespace qel {

class ElidedLabel;

class InfoItem : public QWidget {
    Q_OBJECT

public:
    explicit InfoItem(const QString& label = {}, const QString& value = {}, QWidget* parent = nullptr);

    QString label() const;
    QString value() const;
    void setLabel(const QString& label);
    void setValue(const QString& value);

    ElidedLabel* valueLabel() const { return _value; }

private:
    ElidedLabel* _label;
    ElidedLabel* _value;
};

} // namespace qel
