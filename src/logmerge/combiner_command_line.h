#pragma once
// The Combiner's command line: switches /i (ignore errors) and /c (close when done), /? for help, or two input
// files, an output file and optionally the name of the done marker. Without two input files the merge collects
// from the stations.

#include <string>
#include <string_view>

namespace tribolog {

struct CombinerCommandLine {
    bool ignoreErrors = false;
    bool closeWhenDone = false;
    bool help = false;
    bool twoFileMode = false;
    std::string input1, input2, output;
    // DONE.TXT in the two-file mode, Done.txt when collecting from the stations.
    std::string doneMarker = "Done.txt";
    // File names that do not make the two-file mode ("/i log.txt log.txt", "/i /c x.txt"): neither mode was asked
    // for, and none is run.
    bool mixedWords = false;
};

// Switch words are never taken as file names: "a.txt b.txt /c" merges into no output (and says so), and a switch
// in the place of the done marker ("a b c /c") is a switch.
CombinerCommandLine ParseCombinerCommandLine(std::string_view text);

// The help text, each line ended by CR LF.
std::string CombinerHelpText();

}  // namespace tribolog
