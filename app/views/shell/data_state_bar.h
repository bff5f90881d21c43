#pragma once

// The strip under the top bar that tells the truth about the airport's data: that it is being
// loaded, or that (part of) it could not be loaded, with a Retry. Hidden while neither; a
// failure the user dismissed stays hidden until another load fails.

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;
class QToolButton;

namespace qel {

class CircularSpinner;
class WrapLabel;

struct DataState {
    bool loading = false;
    QString failureText; // empty: nothing failed
    QString languageCode;

    bool operator==(const DataState&) const = default;
};

class DataStateBar : public QWidget {
    Q_OBJECT

public:
    explicit DataStateBar(QWidget* parent = nullptr);

    void setState(const DataState& state);
    const DataState& state() const { return _state; }

    WrapLabel* textLabel() const { return _text; }
    QPushButton* retryButton() const { return _retry; }
    QToolButton* dismissButton() const { return _dismiss; }

signals:
    void retryRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void _apply();

    DataState _state;
    bool _dismissed = false;
    CircularSpinner* _spinner;
    QLabel* _icon;
    WrapLabel* _text;
    QPushButton* _retry;
    QToolButton* _dismiss;
};

} // namespace qel
