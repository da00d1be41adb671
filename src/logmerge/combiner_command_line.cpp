#include "logmerge/combiner_command_line.h"

#include "station/companion_command_line.h"

namespace tribolog {

CombinerCommandLine ParseCombinerCommandLine(std::string_view text) {
    const CompanionWords w = SplitCompanionCommandLine(text);
    CombinerCommandLine c;
    const bool fourWords = !w.W3.empty();
    for (const std::string* word : {&w.W1, &w.W2, &w.R}) {
        c.ignoreErrors = c.ignoreErrors || IsIgnoreErrorsWord(*word);
        c.closeWhenDone = c.closeWhenDone || IsCloseWhenDoneWord(*word);
    }
    if (fourWords) {
        c.ignoreErrors = c.ignoreErrors || IsIgnoreErrorsWord(w.W4);
        c.closeWhenDone = c.closeWhenDone || IsCloseWhenDoneWord(w.W4);
    }
    c.help = IsHelpWord(w.R);

    const bool twoFiles = !w.W1.empty() && !w.W2.empty() && !IsSwitchWord(w.W1) && !IsSwitchWord(w.W2);
    if (!twoFiles) {
        for (const std::string* word : {&w.W1, &w.W2, fourWords ? &w.W3 : &w.R, &w.W4}) {
            c.mixedWords = c.mixedWords || (!word->empty() && !IsSwitchWord(*word));
        }
    }
    if (twoFiles) {
        c.twoFileMode = true;
        c.input1 = w.W1;
        c.input2 = w.W2;
        c.doneMarker = "DONE.TXT";
        if (fourWords) {
            c.output = IsSwitchWord(w.W3) ? "" : w.W3;
            if (!IsSwitchWord(w.W4)) c.doneMarker = w.W4;
        } else if (!IsSwitchWord(w.R)) {
            c.output = w.R;
        }
    }
    return c;
}

std::string CombinerHelpText() {
    return " Command line defaults: \r\n"
           "/i = ignore errors\r\n"
           "/c = close automatically when done\r\n"
           "Can accept 3 files on command line\r\n"
           "FileIn1 FileIn2 FileOut\r\n"
           "or will input from drives i, j, k, l\r\n"
           "if NetList.txt exists, will use those paths for inputs\r\n";
}

}  // namespace tribolog
