#pragma once
// Small builders shared by the settings windows: named controls, so a control is found by the name the
// windows' descriptions use.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QString>

namespace tribolog::forms {

template <typename W>
W* Named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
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

}  // namespace tribolog::forms
