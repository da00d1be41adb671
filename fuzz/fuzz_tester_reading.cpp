// Bytes from the combo tester's serial line: framing, parsing and judging.
#include "fuzz_support.h"
#include "station/employee_record.h"
#include "station/station_config.h"
#include "testing/reading_evaluation.h"
#include "testing/tester_input.h"
#include "testing/tester_reading.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tribolog;
    const std::string_view bytes = fuzz::AsText(data, size);
    TesterInput input;
    input.ReadingWanted = true;
    // The bytes arrive in pieces of 1 to 16 characters.
    for (size_t at = 0; at < bytes.size();) {
        // The byte at the cursor sets the length: 'A' (65) gives 1 + 65 % 16 = 2 characters. The
        // added 1 keeps the loop moving, and substr shortens a last piece that would run past the
        // end.
        const size_t piece = 1 + static_cast<unsigned char>(bytes[at]) % 16;
        const FrameStep step = input.Receive(bytes.substr(at, piece));
        // A judged frame, good or bad, is cleared so that the next piece starts a new one.
        if (step.answer == FrameAnswer::Valid || step.answer == FrameAnswer::Invalid) input.Reset();
        input.ReadingWanted = true;
        at += piece;
    }
    input.TimedOut();
    ParseTesterReading(bytes);
    EmployeeRecord employee;
    StationConfig config;
    EvaluateTesterReading(bytes, employee, config);
    // The second evaluation runs the same bytes against explicit wrist limits and a negative
    // FootRequired.
    employee.WristMin = 0.75f;
    employee.WristMax = 10;
    employee.FootRequired = -1;
    EvaluateTesterReading(bytes, employee, config);
    return 0;
}
