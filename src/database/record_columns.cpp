/*
 * Turns a test record into nine column texts, writes those texts as part of a COPY row, and reads
 * nine such texts back into a record. Both directions share one layout: three identity columns,
 * three results, then three readings.
 */
#include "database/record_columns.h"

#include "base/copy_text.h"
#include "base/text_codec.h"

namespace tribolog {

RecordColumns ColumnsOf(const TestRecord& record) {
    RecordColumns c;
    c.employee = Cp1252ToVisibleUtf8(record.name);
    c.employeeId = Cp1252ToVisibleUtf8(record.id);
    c.testedAt = FormatIsoDateTime({record.date, record.time});
    for (size_t s = 0; s < kStraps.size(); ++s) {
        // A communications failure has no strap values: the results become "ComFail", "*", "*" and
        // the readings three "*".
        if (record.comFail) {
            c.results[s] = s == 0 ? "ComFail" : "*";
            c.readings[s] = "*";
        } else {
            c.results[s] = StatusCode(kStraps[s], record.straps[s].status);
            c.readings[s] = ReadingText(record.straps[s].megohms);
        }
    }
    return c;
}

void AppendCopyColumns(std::string& copy, const RecordColumns& c, size_t* testedAt) {
    for (const std::string* field : {&c.employee, &c.employeeId, &c.testedAt, &c.results[0], &c.results[1],
                                     &c.results[2], &c.readings[0], &c.readings[1], &c.readings[2]}) {
        copy += '\t';
        // Taken after the tab and counted from the start of the whole buffer: with an empty
        // buffer, employee "A" and ID "7", it is 5.
        if (testedAt && field == &c.testedAt) *testedAt = copy.size();
        AppendCopyField(copy, *field);
    }
}

Result<TestRecord> RecordOfColumns(const std::vector<std::string>& row) {
    const Failure odd{"a row no test line could have written"};
    if (row.size() != 9) return odd;
    TestRecord record;
    record.name = VisibleUtf8ToCp1252(row[0]);
    record.id = VisibleUtf8ToCp1252(row[1]);
    const auto at = ParseIsoDateTime(row[2]);
    if (!at) return odd;
    record.date = at->date;
    record.time = at->time;
    // The first result alone marks a communications failure; the other five columns must then be
    // "*", or the row is refused.
    if (row[3] == "ComFail") {
        for (size_t i = 4; i < 9; ++i) {
            if (row[i] != "*") return odd;
        }
        record.comFail = true;
        return record;
    }
    for (size_t s = 0; s < kStraps.size(); ++s) {
        // Strap s has its result at 3 + s and its reading at 6 + s, so the left heel (s = 1) uses
        // columns 4 and 7.
        const auto status = StatusOfCode(kStraps[s], row[3 + s]);
        if (!status || !ReadReadingText(row[6 + s], record.straps[s].megohms)) return odd;
        record.straps[s].status = *status;
    }
    return record;
}

}  // namespace tribolog
