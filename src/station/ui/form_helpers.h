#pragma once
// Small builders shared by the windows: named controls, so a control is found by the name the windows'
// descriptions use, and font sizes that keep the family the style chose.

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QString>

namespace tribolog {

// A window that belongs to another (the employee editor, the report viewer, the help, the test window): a dialog to
// the window system, so that a window manager keeps it above the window it belongs to; a title and a close button,
// and no minimise button: some window managers (Openbox) minimise the owner with it, and a station has no task bar
// to bring either back.
inline constexpr Qt::WindowFlags kOwnedWindowFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
// A helper shown with the test window (the press-the-button prompt, the result cartoon): above it, without the
// keyboard (Esc and Enter stay with the test window), and with nothing a window manager could close or minimise.
inline constexpr Qt::WindowFlags kHelperWindowFlags =
    Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowDoesNotAcceptFocus;

}  // namespace tribolog

namespace tribolog::forms {

template <typename W>
W* Named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Sets the size (and weight) of the widget's font; 0 points leaves the size.
inline void SetFontSize(QWidget* widget, int points, bool bold = false) {
    QFont font = widget->font();
    if (points > 0) font.setPointSize(points);
    font.setBold(bold);
    widget->setFont(font);
}
inline QLabel* Label(const char* name, QWidget* parent, int points = 0, bool bold = false) {
    auto* label = Named(new QLabel(parent), name);
    if (points > 0 || bold) SetFontSize(label, points, bold);
    return label;
}
inline QLineEdit* Edit(const char* name, const QString& text, QWidget* parent) {
    return Named(new QLineEdit(text, parent), name);
}
inline QCheckBox* Check(const char* name, const QString& caption, bool checked, QWidget* parent) {
    auto* c = Named(new QCheckBox(caption, parent), name);
    c->setChecked(checked);
    return c;
}
inline QRadioButton* Option(const char* name, const QString& caption, QWidget* parent) {
    return Named(new QRadioButton(caption, parent), name);
}
inline QPushButton* Button(const char* name, const QString& caption, QWidget* parent) {
    auto* b = Named(new QPushButton(caption, parent), name);
    b->setAutoDefault(false);
    return b;
}

// The OK and Cancel row of a settings window, in the desktop's order: OK runs `ok` (which accepts the window
// when the entries are good), Cancel rejects. Other buttons join the row with QDialogButtonBox::ActionRole.
template <typename Window>
QDialogButtonBox* OkCancelRow(Window* window, void (Window::*ok)()) {
    auto* row = new QDialogButtonBox(window);
    row->addButton(Button("OKBut", "OK", window), QDialogButtonBox::AcceptRole);
    row->addButton(Button("CancelBut", "Cancel", window), QDialogButtonBox::RejectRole);
    QObject::connect(row, &QDialogButtonBox::accepted, window, ok);
    QObject::connect(row, &QDialogButtonBox::rejected, window, &QDialog::reject);
    return row;
}

}  // namespace tribolog::forms
