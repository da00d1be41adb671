#include "reports/daily_log.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "base/byte_search.h"
#include "base/date_formats.h"
#include "base/date_text_cache.h"
#include "base/file_util.h"
#include "base/line_parts.h"
#include "reports/name_column.h"
#include "reports/report_request.h"
#include "reports/report_sink.h"
#include "reports/report_text.h"
#include "reports/work_group_filter.h"
#include "station/log_record_fields.h"
#include "station/station_config.h"

namespace tribolog {

std::string AlignLogLineRest(std::string_view rest) {
    std::string out(rest.size() + kAlignedRestGrowth, ' ');
    out.resize(static_cast<size_t>(WriteAlignedLogLineRest(out.data(), rest) - out.data()));
    return out;
}

namespace {

char* Put(char* to, std::string_view text) {
    std::memcpy(to, text.data(), text.size());
    return to + text.size();
}

bool IsFail(const char* f, const char* end) {
    return end - f >= 4 && f[0] == 'F' && f[1] == 'a' && f[2] == 'i' && f[3] == 'l';
}

// The first "Fail" in [begin, end), or end.
const char* FindFail(const char* begin, const char* end) {
    if (end - begin <= 64) {
        for (auto m = ByteMask64(begin, end, 'F'); m != 0; m &= m - 1) {
            if (IsFail(begin + __builtin_ctzll(m), end)) return begin + __builtin_ctzll(m);
        }
        return end;
    }
    for (const char* f = begin; (f = FindNthByte(f, end, 'F', 1)) != end; ++f) {
        if (IsFail(f, end)) return f;
    }
    return end;
}

}  // namespace

char* WriteAlignedLogLineRest(char* to, std::string_view rest) {
    // "ComFail" reads "Com": the text without the first "Fail", on the stack for any record's results. The
    // searches read the line where it lies: bytes just copied would be read back slowly.
    std::string_view s = rest;
    char cut[256];
    std::string longer;
    const char* const restEnd = rest.data() + rest.size();
    if (const char* f = FindFail(rest.data(), restEnd); f != restEnd) {
        const size_t at = static_cast<size_t>(f - rest.data());
        char* without = cut;
        if (rest.size() > sizeof cut) {
            longer.resize(rest.size());
            without = longer.data();
        }
        Put(Put(without, rest.substr(0, at)), rest.substr(at + 4));
        s = std::string_view(without, rest.size() - 4);
    }
    // The first six commas after the first character; alignment ends at the first one missing. Blanks go before
    // each of the first four commas, so a field and its comma take at least five places, and after each of the
    // fourth and fifth, so the next two fields end at least eight places after the comma before them.
    const char* const begin = s.data();
    const char* const end = begin + s.size();
    const unsigned long long commas = ByteMask64(begin, end, ',');  // of the first 64 bytes: a record's results
    auto commaAfter = [&](const char* after) {
        const size_t from = static_cast<size_t>(after - begin) + 1;
        if (from < 64) {
            if (const unsigned long long m = commas & (~0ULL << from); m != 0) return begin + __builtin_ctzll(m);
            if (end - begin <= 64) return end;
        }
        return FindNthByte(std::max(after + 1, begin + 64), end, ',', 1);
    };
    const char* from = begin;    // the first byte not yet written
    const char* anchor = begin;  // the comma before the field, or the first character
    for (int k = 0; k < 6; ++k) {
        const char* comma = commaAfter(anchor);
        if (comma >= end) break;
        const size_t width = static_cast<size_t>(comma - anchor), wanted = k < 4 ? 5 : 8;
        if (width < wanted) {
            const char* at = k < 4 ? comma : anchor + 1;
            to = Put(to, std::string_view(from, static_cast<size_t>(at - from)));
            std::memset(to, ' ', wanted - width);
            to += wanted - width;
            from = at;
        }
        anchor = comma;
    }
    return Put(to, std::string_view(from, static_cast<size_t>(end - from)));
}

namespace {

struct LogReportKind {
    Date first, last;  // the dates reported; reading stops at a record after `last`
    // Whether a record of those dates is reported; empty: every one.
    std::function<bool(const LogLineParts&)> wanted;
};

// The short date of each record's date; the date formats are used one thread at a time.
class ShortDates {
public:
    ShortDates(const DateFormats& formats, std::mutex& lock) : formats_(formats), lock_(lock) {}
    const std::string& Of(const Date& date) {
        if (!valid_ || date != last_) {
            std::lock_guard<std::mutex> hold(lock_);
            text_ = formats_.ShortDate(date);
            last_ = date;
            valid_ = true;
        }
        return text_;
    }

private:
    const DateFormats& formats_;
    std::mutex& lock_;
    bool valid_ = false;
    Date last_;
    std::string text_;
};

// The lines one part of the log adds to each file, kept until the parts before it are written.
struct LogReportPart {
    std::string txt, csv;
    size_t bytes = 0;      // of the log part: a report that writes out every line needs about as much
    bool stopped = false;  // reading ended here: later parts do not count
    bool failed = false;
};

// The buffers of parts already written, for the parts still to be read: a year's log goes through the same few
// instead of memory fresh for each part.
class SpareParts {
public:
    LogReportPart Take() {
        std::lock_guard<std::mutex> hold(lock_);
        if (spare_.empty()) return {};
        LogReportPart part = std::move(spare_.back());
        spare_.pop_back();
        return part;
    }
    void Give(LogReportPart&& part) {
        part.txt.clear();
        part.csv.clear();
        part.stopped = part.failed = false;
        std::lock_guard<std::mutex> hold(lock_);
        spare_.push_back(std::move(part));
    }

private:
    std::mutex lock_;
    std::vector<LogReportPart> spare_;
};

// Room for one more line of `lineSize` bytes and its CR LF: a part that writes out much of what it reads grows once
// to about the size of its share of the log, rather than by doubling past it.
void MakeRoom(std::string& to, size_t lineSize, size_t partBytes) {
    constexpr size_t kSmallOutput = 64 << 10;
    const size_t needed = to.size() + lineSize + 2;
    if (needed > to.capacity() && to.capacity() >= kSmallOutput)
        to.reserve(needed > partBytes + partBytes / 8 ? 2 * needed : partBytes + partBytes / 8);
}

void ReadLogReportPart(LineReader& log, const LogReportKind& kind, int currentYear, ShortDates shortDates,
                       LogReportPart& part) {
    DateTextCache dates(currentYear);
    std::string line;
    std::string_view raw;
    LogLineParts p;
    while (log.Next(raw)) {
        const auto date = dates.Parse(TestRecordDateField(raw));
        if (!date) continue;
        const bool after = *date > kind.last;
        if (!after && *date < kind.first) continue;
        if (!SplitLogLine(raw, p)) continue;
        if (after) {
            part.stopped = true;
            break;
        }
        if (kind.wanted && !kind.wanted(p)) continue;
        const std::string& shortDate = shortDates.Of(*date);

        // Both lines are made in one buffer that grows only for a line longer than any before.
        const size_t csvSize = p.Head.size() + 1 + shortDate.size() + 2 + p.Rest.size();
        const size_t txtRoom = kNameColumnWidth + 2 + shortDate.size() + 2 + p.Rest.size() + kAlignedRestGrowth;
        if (line.size() < csvSize + txtRoom) line.resize(2 * (csvSize + txtRoom));
        char* const csv = line.data();
        char* to = Put(csv, p.Head);
        *to++ = ' ';
        to = Put(to, shortDate);
        *to++ = ',';
        *to++ = ' ';
        Put(to, p.Rest);
        MakeRoom(part.csv, csvSize, part.bytes);
        AddLine(part.csv, std::string_view(csv, csvSize));

        char* const txt = csv + csvSize;
        to = WriteNameColumn(txt, p.LastName, p.FirstName, p.Id);
        *to++ = ',';
        *to++ = ' ';
        to = Put(to, shortDate);
        *to++ = ',';
        *to++ = ' ';
        to = WriteAlignedLogLineRest(to, p.Rest);
        const std::string_view txtLine(txt, static_cast<size_t>(to - txt));
        MakeRoom(part.txt, txtLine.size(), part.bytes);
        AddLine(part.txt, txtLine);
    }
    part.failed = !log.IsOpen() || log.Failed();
}

BuiltReport BuildLogReport(const ReportSources& sources, const LogReportKind& kind, ReportSink& txt, ReportSink& csv) {
    BuiltReport report;
    const auto cut = CutIntoSmallLineParts(sources.config.LogPath);
    if (!cut) {
        // Both report files are left empty, so the window never shows an earlier report under this one's title.
        report.files = ReportFiles::EmptyBoth;
        report.worked = false;
        report.failure = " Error opening Log file to read for daily report";
        return report;
    }
    // The log is read in small parts on every core; each part's lines go into the files as soon as the parts
    // before it are in, so a year's individual log never waits whole in memory.
    std::vector<LogReportPart> parts(cut->size());
    SpareParts spare;
    std::mutex dateFormatsLock;
    bool readFailed = false;
    ReadLinePartsInOrder(
        *cut,
        [&](size_t i, LineReader& log) {
            parts[i] = spare.Take();
            parts[i].bytes = static_cast<size_t>(std::min<unsigned long long>((*cut)[i].limit, kSmallLinePartBytes));
            ReadLogReportPart(log, kind, sources.now.date.year, ShortDates(sources.formats, dateFormatsLock), parts[i]);
            return parts[i].txt.capacity() + parts[i].csv.capacity();
        },
        [&](size_t i) {
            txt.Write(parts[i].txt);
            csv.Write(parts[i].csv);
            readFailed = readFailed || parts[i].failed;
            const bool more = !parts[i].stopped && !txt.Failed() && !csv.Failed();
            spare.Give(std::move(parts[i]));
            return more;
        });
    if (readFailed) {
        report.worked = false;
        report.failure = " Error Generating Daily Log";
    }
    return report;
}

}  // namespace

BuiltReport BuildDailyLog(const ReportSources& sources, const ReportRequest& request, ReportSink& txt,
                          ReportSink& csv) {
    const Date day = request.ReportDate.value_or(kNoReportDate);
    const std::string& group = request.ReportWorkGroup;
    return BuildLogReport(
        sources, {day, day, [&](const LogLineParts& p) { return PassesWorkGroupFilter(p.Id, group); }}, txt, csv);
}

BuiltReport BuildIndividualLog(const ReportSources& sources, const ReportRequest& request, ReportSink& txt,
                               ReportSink& csv) {
    const Date start = request.ReportStartDate.value_or(kNoReportDate);
    const Date stop = request.ReportStopDate.value_or(kNoReportDate);
    const std::string& name = request.ReportEmployeeName;
    if (name.empty()) return BuildLogReport(sources, {start, stop, nullptr}, txt, csv);
    // Each thread compares the record's name in place.
    return BuildLogReport(sources,
                          {start, stop,
                           [&](const LogLineParts& p) {
                               return name.size() == p.LastName.size() + 2 + p.FirstName.size() &&
                                      name.compare(0, p.LastName.size(), p.LastName) == 0 &&
                                      name.compare(p.LastName.size(), 2, ", ") == 0 &&
                                      name.compare(p.LastName.size() + 2, std::string::npos, p.FirstName) == 0;
                           }},
                          txt, csv);
}

}  // namespace tribolog
