#pragma once
// The default printer as the station uses it: lines of text into a job, font, orientation, end of job. The Qt
// backend prints through CUPS or, with SITE.INI [printer] pdf=FOLDER, writes each job as a new PDF file.

#include <optional>
#include <string>

namespace tribolog {

// What a job is: a document (a report, a printer check) is laid out on sheets of paper, a tag on a page the size of
// its text, or on the tag printer and media of SITE.INI [printer] tag_printer= and tag_media=.
enum class PrintJobKind { Document, Tag };

struct PrinterInfo {
    std::string deviceName;
    std::string fontName;
    float fontSize = 0;
};

class Printer {
public:
    virtual ~Printer() = default;
    // Empty texts or size 0 when no usable printer is installed; nullopt when asking fails.
    virtual std::optional<PrinterInfo> Info() = 0;
    virtual bool SetFontName(const std::string& name) = 0;
    virtual bool SetFontSize(float size) = 0;
    virtual bool SetLandscape(bool landscape) = 0;
    // Names the next job ("Pass tag Chen, Li", "REPORT.TXT": CUPS's job name, the PDF's title; Windows-1252) and
    // says what it is. A job started without it is a document named "Tribolog".
    virtual void NameJob(const std::string& name, PrintJobKind kind) {
        (void)name;
        (void)kind;
    }
    // Adds one line to the current job, starting a job with the first line.
    virtual bool PrintLine(const std::string& line) = 0;
    // Hands the job to the printer; harmless with no job open.
    virtual bool EndDocument() = 0;
};

}  // namespace tribolog
