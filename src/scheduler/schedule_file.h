#pragma once
// GENREPORTS.TXT: read leniently into a ScheduleTable, rendered back as one canonical text, and written whole.
// Reading and rendering are pure; ReadAutoFile and SaveAutoGenFile add the file and the messages.

#include <string>
#include <string_view>

#include "scheduler/schedule_table.h"

namespace tribolog {

class DateFormats;
class UserInterface;

enum class ScheduleReadProblem {
    None,
    Grammar,     // a line the grammar refuses: `message` says which, with the line number
    Unreadable,  // a last-executed date that is no date, or more lines than the table holds
};

struct ScheduleReadResult {
    ScheduleTable table;  // the lines read, up to and including a line with a grammar error
    ScheduleReadProblem problem = ScheduleReadProblem::None;
    std::string message;  // for Grammar: "Did not find a time in line  7"
    int line = 0;         // number of the faulty line, from 1
};

// Parses the text of a schedule file (CR LF or LF line ends). Last-executed dates are read in the order of the
// locale's short date; `currentYear` completes a date given without a year.
ScheduleReadResult ParseSchedule(std::string_view text, const DateFormats& formats, int currentYear);

// The canonical text of a table: one line per entry, each ended by CR LF, the columns of the scheduler window,
// with blanks removed from both ends of the whole text.
std::string RenderSchedule(const ScheduleTable& table, const DateFormats& formats);
// The last-executed date as the file writes it: the locale's short date without blanks.
std::string ScheduleDateText(const Date& date, const DateFormats& formats);

// Empties `table` and reads the file at `path` (letter case of the name ignored) into it. A grammar error is
// shown and sets `stopFlag`. A file that cannot be read shows " Error opening to read the file " + path; when
// part of it had been read, `stopFlag` is set as well, so the scheduler never saves that part over the file.
// Returns false when anything was shown.
bool ReadAutoFile(const std::string& path, ScheduleTable& table, bool& stopFlag, UserInterface& ui,
                  const DateFormats& formats, int currentYear);

// Writes `text` without its trailing blanks and blank lines, followed by one CR LF, replacing the file in one
// step. Shows " Error saving " + path and returns false when it cannot be written.
bool SaveAutoGenFile(const std::string& path, std::string_view text, UserInterface& ui);

}  // namespace tribolog
