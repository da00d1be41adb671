// The command lines of the two companion programs, and the dates people type into the station's prompts.
#include "base/date_formats.h"
#include "base/text_codec.h"
#include "employees/leave_status.h"
#include "fuzz_support.h"
#include "logmerge/combiner_command_line.h"
#include "namesmerge/names_merge.h"
#include "reports/report_prompts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tribolog;
    static const auto us = MakeDateFormatsFor("C");
    static const auto german = MakeDateFormatsFor("de_DE");
    const std::string_view text = fuzz::AsText(data, size);
    ParseCombinerCommandLine(text);
    ParseNamesCommandLine(text);
    TerminalTextToCp1252(text);
    for (const DateFormats* formats : {us.get(), german.get()}) {
        ConvertGeneralDate(text, *formats, 2005);
        ParseLeaveDate(text, *formats, 2005);
    }
    return 0;
}
