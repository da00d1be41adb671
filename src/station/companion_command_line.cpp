/*
 * Splits a companion program's command line into words, recognises its switches and tells whether
 * a display is configured.
 */
#include "station/companion_command_line.h"

#include <cstdlib>

#include "base/text_util.h"

namespace tribolog {

namespace {

// Takes the first word off `rest` when a blank follows it; the remainder loses its leading blanks, so two blanks
// between words count as one.
bool TakeWord(std::string& rest, std::string& word) {
    auto blank = rest.find(' ');
    // Nothing is changed here, so a last word without a blank after it stays in the rest.
    if (blank == std::string::npos) return false;
    word = rest.substr(0, blank);
    rest = Trim(rest.substr(blank + 1));
    return true;
}

}  // namespace

CompanionWords SplitCompanionCommandLine(std::string_view text) {
    CompanionWords w;
    std::string rest = Trim(text);
    if (TakeWord(rest, w.W1)) TakeWord(rest, w.W2);
    w.R = rest;
    if (!w.W2.empty()) {
        // Splits a copy, so R keeps its full text: "a b c d" gives W1 "a", W2 "b", R "c d", W3 "c"
        // and W4 "d".
        std::string tail = rest;
        if (TakeWord(tail, w.W3)) w.W4 = tail;
    }
    return w;
}

bool IsIgnoreErrorsWord(std::string_view word) {
    return word == "/i" || word == "/I" || word == "i" || word == "I";
}

bool IsCloseWhenDoneWord(std::string_view word) {
    return word == "/c" || word == "/C" || word == "c" || word == "C";
}

bool IsHelpWord(std::string_view word) {
    // A bare "h" does not count, unlike the bare "i" and "c" above.
    return word == "/?" || word == "?" || word == "/h" || word == "/H";
}

bool IsSwitchWord(std::string_view word) {
    return IsIgnoreErrorsWord(word) || IsCloseWhenDoneWord(word) || IsHelpWord(word);
}

std::string CommandLineText(const std::vector<std::string>& words) {
    std::string text;
    for (const auto& word : words) text += (text.empty() ? "" : " ") + word;
    return text;
}

bool DisplayAvailable() {
    // Tests just that a variable exists; no connection to a display is tried.
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("QT_QPA_PLATFORM");
}

}  // namespace tribolog
