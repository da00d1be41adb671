// Names.txt lines as a station or a merge may find them, and the dates they hold.
#include "employees/employee_file.h"
#include "fuzz_support.h"

// Splits the input at newlines and parses each piece as an employee line; a record that parses is
// formatted and parsed again, so the formatter's own output is exercised too. Each piece is also
// tried as a date.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tribolog;
    const std::string_view text = fuzz::AsText(data, size);
    size_t start = 0;
    // Empty input still gives one empty line, and 64 rows bound the work per input.
    for (int row = 0; start <= text.size() && row < 64; ++row) {
        const size_t end = text.find('\n', start);
        const std::string_view line =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (auto record = ParseEmployeeLine(line, row, Date{2005, 3, 15})) {
            const std::string formatted = FormatEmployeeLine(*record);
            ParseEmployeeLine(formatted, row, Date{2005, 3, 15});
        }
        ParseDateText(line, 2005);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return 0;
}
