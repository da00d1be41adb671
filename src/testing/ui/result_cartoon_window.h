#pragma once
// CartoonForm: the result cartoon over the test window; the straps that failed blink between their OK picture
// and their low or high picture every half second.

#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <string>

namespace tribolog {

class ResultCartoonWindow : public QWidget {
    Q_OBJECT
public:
    ResultCartoonWindow(const std::string& wristStat, const std::string& leftStat, const std::string& rightStat,
                        QWidget* parent = nullptr);

    // True while the failed straps show their failure picture.
    bool ShowingFailures() const { return counter_ % 2 == 0; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BlinkTimer_Timer();
    void Paint();

    std::string stats_[3];
    QLabel* pictures_[3] = {};
    QTimer blinkTimer_;
    int counter_ = 1;
};

}  // namespace tribolog
