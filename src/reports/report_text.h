#pragma once
// Small pieces every report file shares: lines end in CR LF, the busy pointer shows while a report is made.

#include <string>
#include <string_view>

#include "base/user_interface.h"

namespace tribolog {

inline void AddLine(std::string& out, std::string_view line) {
    out.append(line);
    out.append("\r\n");
}

// Shows the busy pointer for its lifetime, so every way out restores the normal one.
class BusyPointer {
public:
    explicit BusyPointer(UserInterface& ui) : ui_(ui) { ui_.SetBusy(true); }
    ~BusyPointer() { Restore(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
    // Restores the normal pointer early (before a message box).
    void Restore() {
        if (busy_) ui_.SetBusy(false);
        busy_ = false;
    }

private:
    UserInterface& ui_;
    bool busy_ = true;
};

}  // namespace tribolog
