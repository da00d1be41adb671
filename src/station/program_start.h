#pragma once
// What every program with a station folder does with its standard options before its own work.

#include <string>

#include "base/standard_options.h"

namespace tribolog {

// Answers the standard options the way Linux programs do: a faulty option or a station folder that cannot be
// used is printed to stderr as "<program>: <reason>" (status 2), --help prints `helpText` and --version the
// version line to stdout (status 0); otherwise enters the station folder (station_folder.h). Returns true when
// the program is to end now with `status`.
bool AnswerStandardOptions(const std::string& program, const StandardOptions& options, const std::string& helpText,
                           int& status);

}  // namespace tribolog
