#pragma once
// The serial badge readers on the reader port ProxComm (reader kinds 2 to 5), without the port or the timer: the
// receive event and the burst timer (Timer1 of the main window) come in as calls, ReaderBuffer collects the bytes, and
// a complete reading is matched against the employee table and handed to the admission checks.

#include <functional>
#include <string>
#include <string_view>

#include "identification/admission.h"
#include "station/employee_table.h"
#include "station/reader_kind.h"

namespace tribolog {

struct StationContext;

// The reader port's line settings for a reader kind (its row of kReaderKinds); empty `settings` for kinds without
// a reader port.
struct ReaderLineSettings {
    std::string settings;      // "baud,parity,data bits,stop bits"
    bool discardNulls = true;  // kind 5 keeps null bytes, they are part of the number
};
ReaderLineSettings ReaderLineSettingsFor(ReaderKind kind);

// What the reader flows need from the main window and the test window.
struct ReaderHooks {
    std::function<void(const std::string&)> showEntry;  // the entry box NameOrIDText shows this text
    std::function<bool()> readingWanted;                // the test window waits for the tester
    std::function<void()> closeTestWindow;
    OpenTestWindow openTestWindow;
};

class BadgeReader {
public:
    BadgeReader(StationContext& station, ReaderHooks hooks);

    // The reader kind (BarCodeFlag) the flows run for; a new kind starts with an empty ReaderBuffer.
    void SetKind(ReaderKind kind);
    ReaderKind Kind() const { return kind_; }
    // Whether the receive event reads the waiting bytes (kind 5 leaves them in the port until the burst timer fires).
    bool ReadsOnReceive() const;

    // The receive event with the bytes read from the port (nothing for kind 5). Returns the interval the burst timer is
    // to be started with unless it already runs (200 ms for kind 3, 100 ms for kind 5), or 0.
    int Receive(std::string_view bytes);
    // The burst timer fired (the caller stopped it); `burst` is what kind 5 read from the port now.
    void BurstTimerFired(std::string_view burst);

    // Kinds 2, 3 and 5: decode ReaderBuffer and hand a complete reading over.
    void HandleProxReading();
    // Kind 4: a text line compared as text.
    void HandleGeneralRS232Reading();

    const std::string& ReaderBuffer() const { return buffer_; }
    void ClearReaderBuffer() { buffer_.clear(); }

private:
    // The kind's reading ends in a bit field (kinds 2, 3 and 5).
    bool DecodesBitField() const;
    // The kind sends a line that the entry box shows while it arrives (kind 2; kind 4 shows its own).
    bool ShowsLine() const;
    void DropCompleteLines();
    void ShowEntry(const std::string& text);
    void CloseWaitingTestWindow();
    // The first-record rule: a first record whose ID number is "???" takes every reading that matches nobody.
    int FirstRecordCatchAll() const;

    StationContext& station_;
    ReaderHooks hooks_;
    ReaderKind kind_ = ReaderKind::Keyboard;
    std::string buffer_;
    // A reading is being handed over (its prompts and message windows let events run): readings that complete
    // meanwhile are dropped whole, a reading still arriving when it ends is kept.
    bool handingOver_ = false;
};

// The employee whose Badge is a number equal to `badge` (blanks around the digits allowed), first in table order.
int FindBadgeNumber(const EmployeeTable& table, unsigned long long badge);

}  // namespace tribolog
