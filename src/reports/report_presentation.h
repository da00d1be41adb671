#pragma once
// How each report menu entry shows its file: which file, the window caption, the print macro the window offers,
// the header put before the file's text, and the font sizes and orientation for window and printer.

#include <string>

namespace tribolog {

struct StationConfig;

enum class ReportEntry {
    Monthly,
    EntireLog,
    Daily,
    Individual,
    Exceptions,
    Certification,
    Attendance,
    Vacation,
    Tester
};

struct ReportPresentation {
    std::string path;
    std::string caption;
    std::string macroName;
    std::string header;        // shown in the window (and printed from it); never written into the file
    float windowFontSize = 0;  // the text box's font size
    float printerFontSize = 0;
    bool landscape = false;  // set for the monthly report; nothing sets portrait again
};

// `stamp` is the title stamp taken when the window is shown.
ReportPresentation PresentationFor(ReportEntry entry, const StationConfig& config, const std::string& stamp);

// The three lines above the records of the daily and individual logs, and the four above the entire log.
std::string RecordHeaderText();
std::string LogHeaderText();

}  // namespace tribolog
