#pragma once
// The command line of the two companion programs (Combiner and Names): the trimmed text split into W1 (the first
// word when a blank follows it), W2 (the next word when a blank follows that one) and the rest R; R splits again
// into W3 and W4 at its first blank. One word gives only R; "/i /c" gives W1 "/i" and R "/c".

#include <string>
#include <string_view>
#include <vector>

namespace tribolog {

struct CompanionWords {
    std::string W1, W2, R, W3, W4;
};

CompanionWords SplitCompanionCommandLine(std::string_view text);
// "/i", "/I", "i" or "I".
bool IsIgnoreErrorsWord(std::string_view word);
// "/c", "/C", "c" or "C".
bool IsCloseWhenDoneWord(std::string_view word);
// "/?", "?", "/h" or "/H".
bool IsHelpWord(std::string_view word);
bool IsSwitchWord(std::string_view word);
// The program's own arguments (those after its standard options) joined by single blanks, the command-line text
// the companions split.
std::string CommandLineText(const std::vector<std::string>& words);
// True when a window can be shown (DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM set); without one the companions
// run on the terminal, as from cron.
bool DisplayAvailable();

}  // namespace tribolog
