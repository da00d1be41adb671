#pragma once
// The receive side of the tester link as a state machine over byte buffers, free of ports and timers: the caller
// feeds what the port delivered and the expiry of the 2-second reading timer, and acts on the answer (start the
// timer, restart the leave timer, evaluate the collected text).

#include <string>
#include <string_view>

namespace tribolog {

enum class FrameAnswer {
    Ignored,   // nothing collected: no reading wanted, nothing arrived, or noise before a reading
    NeedMore,  // the reading is not complete yet (or an evaluation is running and the characters only wait)
    Valid,     // a complete reading: evaluate `text`
    Invalid,   // the reading ended (timer ran out) or arrived malformed: evaluate `text` as a communications failure
};

struct FrameStep {
    FrameAnswer answer = FrameAnswer::Ignored;
    bool restartLeaveTimer = false;  // characters arrived while no evaluation runs: keep the test window open
    bool startReadingTimer = false;  // the first characters of a reading: it has 2 seconds to complete
    std::string text;                // the collected characters (shown in "Received:"); the reading for Valid/Invalid
};

class TesterInput {
public:
    // True while the press-the-button prompt is loaded; characters that arrive otherwise stay in the port.
    bool ReadingWanted = false;

    // The characters the port delivered in one receive event.
    FrameStep Receive(std::string_view bytes);
    // The 2-second reading timer ran out.
    FrameStep TimedOut();
    // An evaluation starts (from a reading, or from the simulation window): later readings are not judged.
    void BeginEvaluation() { busy_ = true; }
    // Re-arms for a new reading.
    void Reset();

    bool ReadingBusy() const { return busy_; }
    bool ReadingTimedOut() const { return timedOut_; }
    bool AwaitingFirstChars() const { return awaitingFirst_; }
    const std::string& Text() const { return input_; }

private:
    FrameStep HandOver(FrameStep step);

    std::string input_;
    bool busy_ = false;
    bool timedOut_ = false;
    bool awaitingFirst_ = true;
};

}  // namespace tribolog
