#pragma once
// PressForm: the small prompt that tells the employee to press the tester's button. While it is loaded the test
// window accepts tester input; its animation plays forward, holds on the last picture and plays back. It never
// takes the keyboard from the test window, and a window manager can neither close nor minimise it on its own.

#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace tribolog {

class PressButtonWindow : public QWidget {
    Q_OBJECT
public:
    // `showRockerLine`: the "Select rocker switch position" line, for an employee with neither strap required.
    // `readingWanted` is called with true when the prompt loads and with false when it unloads.
    PressButtonWindow(bool showRockerLine, std::function<void(bool)> readingWanted, QWidget* parent = nullptr);
    ~PressButtonWindow() override;

    // The picture shown now (0..4).
    int Picture() const;
    // Stops the animation and stops accepting tester input (also done on closing and destruction).
    void Unload();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void AnimationTimer_Timer();

    std::function<void(bool)> readingWanted_;
    QLabel* picture_ = nullptr;
    QTimer animationTimer_;
    int counter_ = 0;
    int direction_ = 1;
    bool loaded_ = false;
};

}  // namespace tribolog
