#include "identification/reader_flows.h"

#include <charconv>

#include "base/text_util.h"
#include "identification/badge_decoder.h"
#include "identification/entry_matching.h"
#include "station/station_context.h"

namespace tribolog {
namespace {

constexpr const char* kBlockedMessage =
    "Sorry, your ID has expired, please see system administrator (leave status = X).";

// A badge line is a few dozen characters; a reader that never sends a line end must not fill the memory.
constexpr size_t kMaxReaderLine = 256;

bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}

// Sets the hand-over flag for the rest of a reading's processing: its prompts and message windows let events run.
class HandOverScope {
public:
    explicit HandOverScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~HandOverScope() { flag_ = false; }
    HandOverScope(const HandOverScope&) = delete;
    HandOverScope& operator=(const HandOverScope&) = delete;

private:
    bool& flag_;
};

// The line as the entry box takes it: surrounding blanks removed, then up to two trailing characters below 34
// (the line end, blanks, "!") dropped.
std::string LineText(std::string_view buffer) {
    std::string text = Trim(buffer);
    for (int i = 0; i < 2; ++i) {
        if (!text.empty() && static_cast<unsigned char>(text.back()) < 34) text.pop_back();
    }
    return text;
}

}  // namespace

ReaderLineSettings ReaderLineSettingsFor(ReaderKind kind) {
    const ReaderKindRow* row = FindReaderKind(kind);
    if (!row || row->connection != ReaderConnection::ReaderPort) return {"", true};
    return {row->lineSettings, row->discardNulls};
}

int FindBadgeNumber(const EmployeeTable& table, unsigned long long badge) {
    for (int i = 0; i < table.EmployeeCount(); ++i) {
        const std::string digits = Trim(table.rows[static_cast<size_t>(i)].Badge);
        if (digits.empty()) continue;
        unsigned long long value = 0;
        const char* end = digits.data() + digits.size();
        const auto [ptr, ec] = std::from_chars(digits.data(), end, value);
        if (ec == std::errc() && ptr == end && value == badge) return i;
    }
    return -1;
}

BadgeReader::BadgeReader(StationContext& station, ReaderHooks hooks) : station_(station), hooks_(std::move(hooks)) {}

void BadgeReader::SetKind(ReaderKind kind) {
    kind_ = kind;
    buffer_.clear();
}

bool BadgeReader::ReadsOnReceive() const {
    const ReaderKindRow* row = FindReaderKind(kind_);
    return !row || row->readsOnReceive;
}

int BadgeReader::Receive(std::string_view bytes) {
    const ReaderKindRow* row = FindReaderKind(kind_);
    if (!row || row->connection != ReaderConnection::ReaderPort) return 0;
    if (row->burstMs > 0) {
        // A burst is decoded whole when the burst timer fires.
        if (row->readsOnReceive) buffer_.append(bytes);
        return row->burstMs;
    }
    buffer_.append(bytes);
    if (buffer_.size() > kMaxReaderLine) {
        buffer_.clear();  // no line end in sight: not a reading
        if (!handingOver_) ShowEntry(std::string());
        return 0;
    }
    if (handingOver_) {
        DropCompleteLines();
    } else if (row->decoder == ReaderDecoder::TextLine) {
        HandleGeneralRS232Reading();
    } else {
        HandleProxReading();
    }
    return 0;
}

void BadgeReader::BurstTimerFired(std::string_view burst) {
    if (!ReadsOnReceive()) buffer_.append(burst);
    if (handingOver_) {
        buffer_.clear();  // a whole burst that came while a hand-over is open
        return;
    }
    if (DecodesBitField()) HandleProxReading();
}

bool BadgeReader::DecodesBitField() const {
    const ReaderKindRow* row = FindReaderKind(kind_);
    return row && row->decoder != ReaderDecoder::None && row->decoder != ReaderDecoder::TextLine;
}

bool BadgeReader::ShowsLine() const {
    const ReaderKindRow* row = FindReaderKind(kind_);
    return row && row->decoder == ReaderDecoder::HexLine;
}

// Readings that come while a hand-over's prompts are open are dropped whole; the start of a line still arriving
// stays, so its rest is never decoded as a badge of its own.
void BadgeReader::DropCompleteLines() {
    const size_t end = buffer_.find_last_of("\r\n");
    if (end != std::string::npos) buffer_.erase(0, end + 1);
}

void BadgeReader::ShowEntry(const std::string& text) {
    if (hooks_.showEntry) hooks_.showEntry(text);
}

void BadgeReader::CloseWaitingTestWindow() {
    if (hooks_.readingWanted && hooks_.readingWanted() && hooks_.closeTestWindow) hooks_.closeTestWindow();
}

int BadgeReader::FirstRecordCatchAll() const {
    const EmployeeTable& table = station_.employees;
    return table.EmployeeCount() > 0 && table.rows[0].IdNumber() == "???" ? 0 : -1;
}

void BadgeReader::HandleProxReading() {
    // A reading that comes while an earlier one's prompts are open waits in the buffer; the hand-over empties it.
    if (handingOver_) return;
    const StationConfig& config = station_.config;
    const BadgeDecodeResult reading = DecodeBadgeReading(kind_, buffer_, config.SkipProxBits, config.UseProxMiddleBits);
    if (reading.status == BadgeDecodeStatus::NeedMore) {
        if (ShowsLine() && !reading.display.empty()) ShowEntry(reading.display);
        return;
    }
    buffer_.clear();
    if (reading.status == BadgeDecodeStatus::Dropped) return;
    ShowEntry(ShowsLine() ? reading.hex : std::string());

    // From here on prompts and message windows may let events run; see DropCompleteLines.
    HandOverScope scope(handingOver_);
    CloseWaitingTestWindow();
    EmployeeTable& table = station_.employees;
    int found = FindBadgeNumber(table, reading.badge);
    if (found < 0) {
        found = config.AddUnknownId != 0 ? AddUnrecognisedBadge(station_, " " + std::to_string(reading.badge))
                                         : FirstRecordCatchAll();
    }
    table.SelectedEmployee = found;
    if (found < 0) {
        MessageWindowRequest request;
        request.caption = "Error";
        // A proximity reader only ever reads badges: never speak of a name.
        request.text =
            config.UseBadgeToIdentifyFlag != 0 ? "Sorry, your ID was not found" : "Sorry, your Badge# was not found";
        station_.ui.ShowMessageWindow(request);
    } else {
        HandOver(station_, found, RefusalStyle::MessageWindow, hooks_.openTestWindow);
    }
    ShowEntry(std::string());
}

void BadgeReader::HandleGeneralRS232Reading() {
    if (handingOver_) return;
    if (buffer_.size() < 4) return;
    if (!IsLineEnd(buffer_.back())) {
        ShowEntry(buffer_);
        return;
    }
    const std::string text = LineText(buffer_);
    buffer_.clear();
    ShowEntry(text);

    HandOverScope scope(handingOver_);
    CloseWaitingTestWindow();
    const StationConfig& config = station_.config;
    EmployeeTable& table = station_.employees;
    const std::string selected = SelectBadgeCharacters(text, config);
    // The badge mode compares badges only. The other modes compare names, and, where their name says so, badge
    // numbers ("by scanning badge number or typing name, ID number, or badge number") and ID numbers as well.
    const bool byBadge = config.UseBadgeToIdentifyFlag != 0;
    const bool badgesToo = !byBadge && ModeTakesBadgeNumbers(config);
    const bool idsToo = !byBadge && config.UseIdToIdentifyFlag != 0;
    // Each rule's first row through the table's index; the employee met first in table order by any rule wins.
    int found = -1;
    auto take = [&found](int row) {
        if (row >= 0 && (found < 0 || row < found)) found = row;
    };
    if (byBadge) {
        take(table.index.FindBadge(table.rows, selected));
    } else {
        take(table.index.FindFullName(table.rows, selected));
        if (badgesToo && !selected.empty()) take(table.index.FindBadge(table.rows, selected));
        if (idsToo) take(table.index.FindIdNumber(table.rows, selected));
    }
    if (found < 0) {
        found = config.AddUnknownId != 0 ? AddUnrecognisedBadge(station_, selected) : FirstRecordCatchAll();
    }
    table.SelectedEmployee = found;
    if (found < 0) {
        if (byBadge) {
            MessageWindowRequest request;
            request.caption = "ID not found";
            request.text = config.UnknownIdMessage;
            request.seconds = 4;
            station_.ui.ShowMessageWindow(request);
        } else if (IsNumberLikeEntry(selected, text)) {
            station_.ui.MsgBoxT("Sorry, your Badge# was not found", 2);  // the reader sent a badge number
        } else {
            station_.ui.MsgBoxT("Sorry, your name was not found,", 2);
        }
    } else {
        HandOver(station_, found, RefusalStyle::MsgBoxT, hooks_.openTestWindow);
    }
    ShowEntry(std::string());
}

}  // namespace tribolog
