// Log.txt as reports and merges read it: any line ends, any lengths, any field contents.
#include "fuzz_support.h"
#include "logmerge/log_sort_key.h"
#include "station/log_record_fields.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tribolog;
    const std::string path = fuzz::AsFile("Log.txt", data, size);
    LineReader reader(path);
    std::string_view line;
    std::string previous;
    while (reader.Next(line)) {
        TestRecordFields fields;
        ReadTestRecordFields(line, fields);
        LogLineParts parts;
        SplitLogLine(line, parts);
        const std::string_view key = LogSortKey(line);
        LogKeyBefore(key, previous, LogMergeOrder::YearThenKey);
        LogKeyBefore(previous, key, LogMergeOrder::KeyOnly);
        previous.assign(key);
    }
    return 0;
}
