// GENREPORTS.TXT as a supervisor may write it: read, rendered, and read back.
#include "base/date_formats.h"
#include "fuzz_support.h"
#include "scheduler/schedule_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tribolog;
    static const auto formats = MakeDateFormatsFor("C");
    const ScheduleReadResult read = ParseSchedule(fuzz::AsText(data, size), *formats, 2005);
    const std::string text = RenderSchedule(read.table, *formats);
    ParseSchedule(text, *formats, 2005);
    return 0;
}
