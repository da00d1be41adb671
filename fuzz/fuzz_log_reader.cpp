// Log.txt as reports, merges and the database read it: any line ends, any lengths, any field contents. What the
// strict reader takes, the writer writes back as a line it reads as the same record.
#include "fuzz_support.h"
#include "logmerge/log_sort_key.h"
#include "station/log_record.h"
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
        if (const Result<TestRecord> record = ReadTestRecord(line)) {
            const std::string written = TestRecordLine(*record);
            const Result<TestRecord> again = ReadTestRecord(written);
            if (!again || !(*again == *record) || TestRecordLine(*again) != written) abort();
        }
    }
    return 0;
}
