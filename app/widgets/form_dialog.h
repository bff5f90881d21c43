#pragma once

// Dialog scaffolding: a title row, a scrolling body of labelled fields (one or several to a
// row) and free content, and a row of actions: Cancel and one primary action. Every opening
// builds a new dialog, so fields start from the values the screen gives.
//
//   FormDialog dialog(QStringLiteral("Log New Operations Incident"), this, 480);
//   dialog.addField({.key = "title", .label = "Incident Title", .hint = "e.g. Jetbridge Sensor Alert"});
//   dialog.addRow({{.key = "severity", .label = "Severity", .initial = "MEDIUM", .kind = FieldKind::Choice,
//                   .choices = {{"LOW", "LOW"}, {"MEDIUM", "MEDIUM"}}}, ...});
//   dialog.setActions(QStringLiteral("Submit Alert"));
//   dialog.setSubmitCheck([](const FormDialog& d) { return !d.value("title").isEmpty(); });
//   if (dialog.exec() == QDialog::Accepted) { ... dialog.value("title") ... }

#include "widgets/buttons.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace qel {

enum class FieldKind {
    Text,      // one line
    Number,    // one line with a numeric keyboard hint; the text is not validated
    MultiLine, // `lines` lines
    Choice     // drop-down of `choices`; the value is the chosen choice's value
};

struct FieldChoice {
    QString value = {};
    QString label = {};
};

struct FieldSpec {
    QString key = {};
    QString label = {};
    QString initial = {}; // the text, or the value of the initially chosen choice
    QString hint = {};
    FieldKind kind = FieldKind::Text;
    QList<FieldChoice> choices = {};
    int lines = 3;
};

class FormDialog : public QDialog {
    Q_OBJECT

public:
    explicit FormDialog(const QString& title, QWidget* parent = nullptr, int contentWidth = 480,
                        const QString& titleIcon = {});
    ~FormDialog() override;

    // A row of fields side by side, sharing the width equally.
    void addRow(const QList<FieldSpec>& fields);
    void addField(const FieldSpec& field) { addRow({field}); }
    // A paragraph of plain text.
    QLabel* addText(const QString& text);
    // Any other content (summary boxes, previews).
    void addWidget(QWidget* widget);

    // The action row: `cancelText` (left out when empty) closes with Rejected; the primary
    // button runs the submit check and closes with Accepted when it passes.
    void setActions(const QString& primaryText, const QString& cancelText = QStringLiteral("Cancel"),
                    ButtonTone tone = ButtonTone::Primary, const QString& primaryIcon = {});
    // One more button in the action row, just before the primary action (call after
    // setActions). It does not close the dialog by itself.
    QPushButton* addAction(const QString& text, ButtonVariant variant = ButtonVariant::Outlined,
                           ButtonTone tone = ButtonTone::Primary, const QString& icon = {});
    void setSubmitCheck(std::function<bool(const FormDialog&)> check);
    // A close button at the end of the title row.
    void setCloseButtonVisible(bool visible);
    // Fits the dialog to its content again (up to its maximum height; the body scrolls beyond
    // that), after content was shown or hidden while the dialog is open.
    void fitToContent();

    // The current text of a field (untrimmed), or the value of the chosen choice.
    QString value(const QString& key) const;
    QHash<QString, QString> values() const;

    QWidget* field(const QString& key) const { return _fields.value(key); }
    QLineEdit* lineEdit(const QString& key) const;
    QPlainTextEdit* textEdit(const QString& key) const;
    QComboBox* comboBox(const QString& key) const;

    QPushButton* primaryButton() const { return _primary; }
    QPushButton* cancelButton() const { return _cancel; }
    QToolButton* closeButton() const { return _close; }
    QVBoxLayout* bodyLayout() const { return _body; }

signals:
    // The primary action passed its check; emitted just before the dialog accepts.
    void submitted();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void submit();
    QWidget* makeField(const FieldSpec& spec);

    QVBoxLayout* _body;
    QScrollArea* _scroll;
    QWidget* _actionRow;
    QPushButton* _primary = nullptr;
    QPushButton* _cancel = nullptr;
    QToolButton* _close = nullptr;
    QHash<QString, QWidget*> _fields;
    QWidget* _firstField = nullptr;
    QPointer<QWidget> _backdrop; // over the window behind, while the dialog is shown
    std::function<bool(const FormDialog&)> _check;
};

} // namespace qel
