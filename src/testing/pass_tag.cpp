/*
 * Prints a pass tag line by line as one named print job, from a template file or from fixed text.
 * PrintPassTag decides whether a tag is due and prepares the time and name texts that both
 * variants share. Each variant ends the document only after its last line has been accepted, and
 * reports an error through the user interface.
 */
#include "testing/pass_tag.h"

#include "base/date_formats.h"
#include "base/file_util.h"
#include "base/printer.h"
#include "base/text_util.h"
#include "base/user_interface.h"
#include "station/station_config.h"

namespace tribolog {

bool IsTagCommentLine(const std::string& line) {
    return line.find(';') != std::string::npos;
}

namespace {
// Blanks only: a tab that lays out a template line stays in it.
std::string TrimBlanks(std::string_view text) {
    // Text that is empty or all blanks has no first character to keep and gives an empty string.
    // Otherwise both searches succeed: "  Name: " has its ends at 2 and 6, so 5 characters remain.
    size_t b = text.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    return std::string(text.substr(b, text.find_last_not_of(' ') - b + 1));
}
}  // namespace

std::string FillTagLine(const std::string& line, const std::string& timeAndDate, const std::string& name) {
    // Returns at the first placeholder found, so one line takes one value. With V as the date
    // text, "  Date: ---date--- *" becomes "Date:V *": blanks before the placeholder go, those
    // after it stay.
    for (auto [placeholder, value] : {std::pair{kTagDatePlaceholder, &timeAndDate}, {kTagNamePlaceholder, &name}}) {
        auto at = line.find(placeholder);
        if (at == std::string::npos) continue;
        std::string before = TrimBlanks(std::string_view(line).substr(0, at));
        return before + *value + line.substr(at + std::char_traits<char>::length(placeholder));
    }
    return line;
}

namespace {

void PrintTemplateTag(const std::string& path, const std::string& timeAndDate, const std::string& name,
                      Printer& printer, UserInterface& ui) {
    LineReader reader(path);
    if (!reader.IsOpen()) {
        ui.MsgBoxT("Error opening file" + path, 2);
        return;
    }
    std::string_view raw;
    // Each line is printed as it is read, so an error can come after part of the tag was sent.
    while (reader.Next(raw)) {
        std::string line(raw);
        if (IsTagCommentLine(line)) continue;
        if (!printer.PrintLine(FillTagLine(line, timeAndDate, name))) {
            ui.MsgBoxT("Error printing to Zebra printer", 2);
            return;
        }
    }
    // The loop also ends when reading fails, so this check separates that from the normal end of
    // the file.
    if (reader.Failed()) {
        ui.MsgBoxT("Error reading file" + path, 2);
        return;
    }
    printer.EndDocument();
}

void PrintGenericTag(const std::string& timeAndDate, const std::string& name, Printer& printer, UserInterface& ui) {
    for (const std::string& line :
         {std::string("ESD FOOTWEAR TEST"), std::string("   PASS"), timeAndDate, name, std::string(), std::string()}) {
        if (!printer.PrintLine(line)) {
            ui.MsgBoxT("Error printing the pass tag", 2);
            return;
        }
    }
    printer.EndDocument();
}

}  // namespace

void PrintPassTag(const StationConfig& config, const EmployeeRecord& employee, const DateTime& now,
                  const DateFormats& formats, Printer* printer, UserInterface& ui) {
    // Any other TagType means no tag. A null printer is passed over without a message, and the
    // code below relies on it being set.
    if (config.TagType != 1 && config.TagType != 2) return;
    if (printer == nullptr) return;
    std::string timeAndDate = FormatHhMmSs(now.time) + " " + formats.ShortDate(now.date);
    std::string name = employee.FirstName + " " + employee.LastName;
    printer->NameJob("Pass tag " + employee.FullName, PrintJobKind::Tag);
    if (config.TagType == 1) {
        PrintTemplateTag(ResolvePath(config.AppFile("ZEBRA.TXT")), timeAndDate, name, *printer, ui);
    } else {
        PrintGenericTag(timeAndDate, name, *printer, ui);
    }
}

}  // namespace tribolog
