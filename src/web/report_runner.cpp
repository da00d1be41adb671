/*
 * Turns the fields of a web request into checked report parameters, and those into a finished
 * report. ReadReportParameters reads only the fields the chosen report uses, and ReportRunner::Run
 * then admits a few callers and lets them through one at a time. Make has the catalogue's builder
 * write into two sinks, backed by temporary files or, failing that, by memory. The files live on
 * as open descriptors that MadeReportFile owns and reads in pieces.
 */
#include "web/report_runner.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "base/clock.h"
#include "base/date_formats.h"
#include "base/file_util.h"
#include "base/text_util.h"
#include "reports/report_dates.h"
#include "reports/report_presentation.h"
#include "reports/report_request.h"
#include "reports/report_sink.h"

namespace tribolog::web {

namespace {

// The request the menu would make of the parameters.
ReportRequest RequestFor(const ReportParameters& p, const EmployeeTable& table) {
    ReportRequest request;
    // Stays -1 when no employee was chosen or the name has no row in the table, as can happen with
    // a logged name.
    request.ReportEmployeeIndex = -1;
    request.ReportDate = p.date;
    request.ReportStartDate = p.from;
    request.ReportStopDate = p.to;
    request.ReportMonth = p.month;
    request.ReportYear = p.year;
    request.ReportWorkGroup = p.workGroup;
    request.ReportEmployeeName = p.employee;
    // The test for an empty name keeps "everybody" from matching a row whose name is blank. Of two
    // rows with the same name the first is taken.
    for (size_t i = 0; i < table.rows.size() && !p.employee.empty(); ++i) {
        if (table.rows[i].FullName == p.employee) {
            request.ReportEmployeeIndex = static_cast<int>(i);
            break;
        }
    }
    return request;
}

}  // namespace

// Both the form and ReadReportParameters ask this, so the fields a page offers are the ones that
// are read. One field can stand for several prompts: a report with only a Start prompt still gets
// both ends of the range.
bool Uses(const ReportDefinition& report, FormField field) {
    const ReportPrompts& prompts = report.prompts;
    switch (field) {
        case FormField::Date:
            return prompts.Has(ReportPrompt::Day) || prompts.Has(ReportPrompt::Today);
        case FormField::Range:
            return prompts.Has(ReportPrompt::Start) || prompts.Has(ReportPrompt::Stop);
        case FormField::Month:
            return prompts.Has(ReportPrompt::Month);
        case FormField::Year:
            return prompts.Has(ReportPrompt::Year);
        case FormField::WorkGroup:
            return prompts.Has(ReportPrompt::WorkGroup);
        case FormField::Employee:
            return prompts.Has(ReportPrompt::Employee) || prompts.Has(ReportPrompt::LoggedName) ||
                   prompts.Has(ReportPrompt::AttendanceEmployee);
    }
    return false;
}

std::string ShortDateText(const Date& date) {
    return std::to_string(date.month) + "/" + std::to_string(date.day) + "/" + std::to_string(date.year);
}

Result<ReportParameters> ReadReportParameters(const std::function<std::optional<std::string>(const char*)>& get,
                                              const EmployeeTable& table, const Date& today) {
    ReportParameters p;
    p.report = FindReportDefinition(get("kind").value_or(""));
    if (!p.report) return Failure{"Choose one of the reports."};
    const ReportDefinition& report = *p.report;
    // An empty or blank field gives today, so nullopt means only that something was written that
    // is not a date.
    auto date = [&](const char* name) -> std::optional<Date> {
        const std::string text = Trim(get(name).value_or(""));
        if (text.empty()) return today;
        return ParseExactDateText(text, today.year);
    };
    const std::string form = " Write it month/day/year, such as " + ShortDateText(today) + ".";
    // The assignment inside the condition stores the date and tests it at once. For a report
    // without a day the left side is false, so the field is not read and p.date stays empty.
    if (Uses(report, FormField::Date) && !(p.date = date("date"))) return Failure{"The day is not a date." + form};
    if (Uses(report, FormField::Range)) {
        if (!(p.from = date("from"))) return Failure{"From is not a date." + form};
        if (!(p.to = date("to"))) return Failure{"To is not a date." + form};
    }
    long number = 0;
    if (Uses(report, FormField::Month)) {
        const std::string text = Trim(get("month").value_or(""));
        if (text.empty()) {
            p.month = today.month;
        } else if (ParseWholeNumber(text, 1, 12, number)) {
            // The range check before it keeps the number between 1 and 12, so narrowing it from
            // long loses nothing.
            p.month = static_cast<int>(number);
        } else {
            return Failure{"The month is a number from 1 to 12."};
        }
    }
    if (Uses(report, FormField::Year)) {
        const std::string text = Trim(get("year").value_or(""));
        if (text.empty()) {
            p.year = today.year;
        } else if (ParseWholeNumber(text, 1, 9999, number)) {
            p.year = static_cast<int>(number);
        } else {
            return Failure{"The year is a number such as " + std::to_string(today.year) + "."};
        }
    }
    if (Uses(report, FormField::WorkGroup)) p.workGroup = get("workgroup").value_or("");
    if (Uses(report, FormField::Employee)) {
        p.employee = get("employee").value_or("");
        // Only a name as the log writes it is looked up in the log itself; the others need a row of the employee file.
        bool known = p.employee.empty() || report.prompts.Has(ReportPrompt::LoggedName);
        // Starts only if the name is not accepted already, and stops at the first row that matches
        // exactly, capitals included.
        for (size_t i = 0; !known && i < table.rows.size(); ++i) known = table.rows[i].FullName == p.employee;
        if (!known) return Failure{"Nobody of that name is in the employee file."};
        // An empty name passed the check above as "everybody", which a report on one employee's
        // attendance cannot use.
        if (p.employee.empty() && report.prompts.Has(ReportPrompt::AttendanceEmployee))
            return Failure{"Choose an employee."};
    }
    return p;
}

ReportRunner::ReportRunner(std::unique_ptr<DateFormats> formats) : formats_(std::move(formats)) {}
// Defined here, where DateFormats is a complete type; the header only declares it, and unique_ptr
// needs the whole type to delete it.
ReportRunner::~ReportRunner() = default;

std::optional<ReportOutput> ReportRunner::Run(const StationConfig& config, const EmployeeTable& table,
                                              const Clock& clock, const ReportParameters& parameters) {
    // Counting first and checking the result makes this one atomic step, so two callers cannot
    // both take the last place. With three in line a fourth gets 4, which is over the limit, and
    // takes its count back without waiting for the mutex.
    if (++inLine_ > kMaxReportsInLine) {
        --inLine_;
        return std::nullopt;
    }
    std::optional<ReportOutput> out;
    {
        std::lock_guard<std::mutex> one(mutex_);
        // The clock is read once the turn has come, so a report that waited carries the time it
        // was started, not the time it was asked for. The mutex also keeps formats_ to one report
        // at a time.
        out = Make(config, table, clock.Now(), parameters);
    }
    --inLine_;
    return out;
}

MadeReportFile::~MadeReportFile() {
    ::close(fd_);
}

std::string MadeReportFile::Read(unsigned long long offset, size_t length) const {
    // Besides answering reads past the end, this keeps size_ - offset below from wrapping around,
    // as both are unsigned.
    if (offset >= size_) return {};
    // Cut to what is left: with 1000 bytes in the file, 200 asked for at offset 900 gives a piece
    // of 100.
    std::string piece(static_cast<size_t>(std::min<unsigned long long>(length, size_ - offset)), '\0');
    size_t got = 0;
    while (got < piece.size()) {
        // pread takes its own offset and leaves the descriptor's position alone, so several
        // threads can read the same file at once.
        const ssize_t n = ::pread(fd_, piece.data() + got, piece.size() - got, static_cast<off_t>(offset + got));
        if (n < 0 && errno == EINTR) continue;
        // An error, or an end of file earlier than size_ says, ends the loop; the resize below
        // then drops the bytes that were not filled.
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    piece.resize(got);
    return piece;
}

namespace {

// The system's folder for temporary files, ending with "/".
std::string TemporaryFolder() {
    const char* folder = std::getenv("TMPDIR");
    std::string path = folder && *folder ? folder : "/tmp";
    // back() needs a path that is not empty, which the fallback above ensures when TMPDIR is unset
    // or empty.
    return path.back() == '/' ? path : path + "/";
}

// The file a writer wrote, opened for reading before the writer goes (and removes it from the folder).
std::shared_ptr<const MadeReportFile> OpenWritten(DurableFileWriter& writer) {
    writer.StartWriteback();  // everything written is in the file
    const int fd = ::open(writer.TempPath().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || writer.Failed()) {
        if (fd >= 0) ::close(fd);
        return nullptr;
    }
    // The descriptor now belongs to the MadeReportFile, which closes it when the last shared_ptr
    // goes.
    return std::make_shared<const MadeReportFile>(fd, writer.Size());
}

}  // namespace

ReportOutput ReportRunner::Make(const StationConfig& config, const EmployeeTable& table, const DateTime& now,
                                const ReportParameters& p) {
    // A year's log report writes hundreds of megabytes: it goes to temporary files, only readable by this user,
    // that are never put in place.
    const std::string folder = TemporaryFolder();
    DurableFileWriter txtWriter(folder + "tribolog-web-report.txt", 1 << 20, 0600);
    DurableFileWriter csvWriter(folder + "tribolog-web-report.csv", 1 << 20, 0600);
    txtWriter.SkipHash();
    csvWriter.SkipHash();
    // Both files or neither: if one cannot be opened, both reports are built in memory.
    const bool onDisk = txtWriter.IsOpen() && csvWriter.IsOpen();
    std::optional<ReportSink> txt, csv;
    if (onDisk) {
        txt.emplace(txtWriter);
        csv.emplace(csvWriter);
    } else {
        txt.emplace();
        csv.emplace();
    }
    const BuiltReport built = p.report->build({config, table, *formats_, now}, RequestFor(p, table), *txt, *csv);
    ReportOutput out;
    const ReportPresentation shown = PresentationFor(*p.report, config, TitleStamp(now, *formats_));
    out.caption = shown.caption;
    out.header = shown.header;
    if (onDisk) {
        // Has to happen while the writers still exist, since their files are opened by name and
        // are gone from the folder after this method returns.
        out.txtFile = OpenWritten(txtWriter);
        out.csvFile = OpenWritten(csvWriter);
        // The one byte more than a page shows is how RenderReportsPage can tell a longer report
        // from one that just fits.
        if (out.txtFile) out.txt = out.txtFile->Read(0, kMaxShownReportBytes + 1);
        if (out.csvFile) out.csv = out.csvFile->Read(0, kMaxShownReportBytes + 1);
    } else {
        out.txt = std::move(txt->Text());
        out.csv = std::move(csv->Text());
    }
    for (const ReportMessage& notice : built.notices) out.messages.push_back(notice.text);
    if (!built.worked && !built.failure.empty()) out.messages.push_back(built.failure);
    out.made = built.worked;
    // A later part of a long log report that could not be kept leaves the text short.
    const bool txtShort = txt->Failed() || (onDisk && !out.txtFile),
               csvShort = csv->Failed() || (onDisk && !out.csvFile);
    // Only a report that otherwise worked gets a write error, so a failure of the builder is not
    // followed by a second message. When both files are short, the text file's message is the one
    // given.
    if (built.worked && (txtShort || csvShort)) {
        out.messages.push_back(txtShort ? p.report->writeErrors.txt : p.report->writeErrors.csv);
        out.made = false;
    }
    return out;
}

}  // namespace tribolog::web
