#include "testing/tester_input.h"

#include "testing/tester_reading.h"

namespace tribolog {

FrameStep TesterInput::Receive(std::string_view bytes) {
    FrameStep step;
    if (!ReadingWanted) return step;
    input_.append(bytes);
    if (input_.empty()) return step;
    // A reading always starts with "W=". Anything else is line noise, or the rest of a reading that began before
    // the station re-armed (its start was discarded then): its only other "W" is in "M<W<", never followed by "=".
    // A lone "W" waits for the character that decides.
    if (input_[0] != 'W' || (input_.size() > 1 && input_[1] != '=')) {
        input_.clear();
        return step;
    }
    if (input_.size() == 1) {
        step.answer = FrameAnswer::NeedMore;  // not yet known to be a reading: no timer runs for it
        step.text = input_;
        return step;
    }
    step.restartLeaveTimer = !busy_;
    step.text = input_;
    step.answer = FrameAnswer::NeedMore;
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
