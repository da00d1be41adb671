#pragma once
// How the report window shows a file: which file, the window caption, the print macro the window offers, the header
// put before the file's text, and the font sizes and orientation for window and printer. Each report's view is a
// field of its catalogue row; the entire log, which nothing builds, has the one view of its own here.

#include <string>

namespace tribolog {

struct StationConfig;

// The lines the window shows above the file's text.
enum class ReportHeader {
    None,
    Records,  // the columns and the stat key of the daily and individual logs
    Log,      // the same, and the log's date format
};

struct ReportView {
    const char* caption = "";
    bool stamped = false;  // the caption goes on with "<company> as of <stamp>"
    const char* macroName = "";
    ReportHeader header = ReportHeader::None;
    float windowFontStep = 0;  // added to the settings' printer font size
    float printerFontStep = 0;
    bool landscape = false;  // set for the monthly report; nothing sets portrait again
};

struct ReportPresentation {
    std::string path;
    std::string caption;
    std::string macroName;
    std::string header;        // shown in the window (and printed from it); never written into the file
    float windowFontSize = 0;  // the text box's font size
    float printerFontSize = 0;
    bool landscape = false;
};

// The entire log as the Reports menu shows it.
inline constexpr ReportView kEntireLogView = {.caption = "ISO-9000 ESD Protection Test Log   ",
                                              .stamped = true,
                                              .macroName = "ViewLog.bat",
                                              .header = ReportHeader::Log,
                                              .windowFontStep = 1,
                                              .printerFontStep = 2};

// `view` of the file at `path`; `stamp` is the title stamp taken when the window is shown.
ReportPresentation PresentationFor(const ReportView& view, const std::string& path, const StationConfig& config,
                                   const std::string& stamp);
ReportPresentation EntireLogPresentation(const StationConfig& config, const std::string& stamp);

// The three lines above the records of the daily and individual logs, and the four above the entire log.
std::string RecordHeaderText();
std::string LogHeaderText();

}  // namespace tribolog
