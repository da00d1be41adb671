/*
 * Collects the tester's characters until a full reading has arrived or the timer has run out, then
 * hands the text over once. The busy flag blocks a second handover until Reset, while further
 * characters are still collected.
 */
#include "testing/tester_input.h"

#include "testing/tester_reading.h"

namespace tribolog {

FrameStep TesterInput::Receive(std::string_view bytes) {
    FrameStep step;
    if (!ReadingWanted) return step;
    input_.append(bytes);
    if (input_.empty()) return step;
    // A reading always starts with "W"; anything else is line noise.
    if (input_[0] != 'W') {
        input_.clear();
        return step;
    }
    step.restartLeaveTimer = !busy_;
    step.text = input_;
    step.answer = FrameAnswer::NeedMore;
    // Once the timer has run out, a short text no longer waits for more. The timer is requested
    // only with the first characters after a Reset.
    if (input_.size() < static_cast<size_t>(kReadingLength) && !timedOut_) {
        if (awaitingFirst_) {
            step.startReadingTimer = true;
            awaitingFirst_ = false;
        }
        return step;
    }
    if (busy_) return step;
    return HandOver(std::move(step));
}

FrameStep TesterInput::TimedOut() {
    timedOut_ = true;
    FrameStep step;
    step.text = input_;
    if (busy_) return step;
    return HandOver(std::move(step));
}

FrameStep TesterInput::HandOver(FrameStep step) {
    busy_ = true;
    // A text cut short by the timer fails the parser's layout check and so becomes Invalid.
    step.answer = ParseTesterReading(input_).ComFail ? FrameAnswer::Invalid : FrameAnswer::Valid;
    return step;
}

void TesterInput::Reset() {
    busy_ = false;
    input_.clear();
    timedOut_ = false;
    awaitingFirst_ = true;
}

}  // namespace tribolog
