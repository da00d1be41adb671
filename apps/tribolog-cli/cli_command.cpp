/*
 * Keeps the table of commands, matches the typed words against it, and gives handlers their option
 * lookup and output. Registrations fill the table during static initialization; FindCommand then
 * picks an entry and reports how many words it used, and the words after those are what
 * CliInvocation holds as args. Option, Flag and Positionals each scan args afresh and mark nothing
 * as used, so an option no handler asks for goes unreported. FindCommand returns a pointer into
 * the table, which a later registration could invalidate.
 */
#include "cli_command.h"

#include <algorithm>

#include "base/standard_options.h"
#include "base/text_codec.h"

namespace tribolog::cli {

namespace {

// "kind" becomes "--kind", while "--log" and "/i" stay as they are.
std::string OptionWord(const std::string& name) {
    if (name.empty() || name[0] == '-' || name[0] == '/') return name;
    return "--" + name;
}

std::vector<std::string> SplitWords(const std::string& text) {
    std::vector<std::string> words;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t start = text.find_first_not_of(' ', pos);
        if (start == std::string::npos) break;
        size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        words.push_back(text.substr(start, end - start));
        pos = end;
    }
    return words;
}

// A lone "--" is too short to count, and words such as "/i" or "-5" are no options here, so
// Positionals returns them.
bool IsOptionWord(const std::string& word) {
    return word.size() > 2 && word.compare(0, 2, "--") == 0;
}

}  // namespace

// The vector is built on the first call because registrations in other source files run in no
// fixed order; a plain global might not be constructed yet when the first of them adds its
// command.
std::vector<CliCommand>& CliCommands() {
    static std::vector<CliCommand> commands;
    return commands;
}

bool CliInvocation::FailureShown() const {
    return ui && ui->MessagesShown() > messagesBefore;
}

// The first occurrence wins. The next word is taken whatever it looks like, so "--employee --log"
// yields "--log"; "--kind=" yields an empty string, not nullopt.
std::optional<std::string> CliInvocation::Option(const std::string& name) const {
    const std::string word = OptionWord(name);
    const std::string withValue = word + "=";
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--") break;
        if (args[i] == word) {
            if (i + 1 < args.size()) return args[i + 1];
            return std::nullopt;
        }
        if (args[i].compare(0, withValue.size(), withValue) == 0) return args[i].substr(withValue.size());
    }
    return std::nullopt;
}

// Compares whole words, so "--log=1" does not set the flag "log".
bool CliInvocation::Flag(const std::string& name) const {
    const std::string word = OptionWord(name);
    for (const auto& a : args) {
        if (a == "--") break;
        if (a == word) return true;
    }
    return false;
}

std::vector<std::string> CliInvocation::Positionals(const std::vector<std::string>& valued) const {
    std::vector<std::string> valuedWords;
    for (const auto& v : valued) valuedWords.push_back(OptionWord(v));
    std::vector<std::string> result;
    bool optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (optionsEnded) {
            result.push_back(a);
            continue;
        }
        if (a == "--") {
            optionsEnded = true;
            continue;
        }
        if (!IsOptionWord(a)) {
            result.push_back(a);
            continue;
        }
        // Only the form without "=" takes up the next word: with "skip" in `valued`, "--skip 4 02"
        // leaves "02", and "--skip=4 02" does too.
        if (a.find('=') == std::string::npos &&
            std::find(valuedWords.begin(), valuedWords.end(), a) != valuedWords.end()) {
            ++i;  // its value
        }
    }
    return result;
}

void CliInvocation::PrintLine(const std::string& line) const {
    Write(line + "\n");
}

void CliInvocation::Write(const std::string& text) const {
    const std::string bytes = utf8Output ? Cp1252ToUtf8(text) : text;
    std::fwrite(bytes.data(), 1, bytes.size(), out);
}

const CliCommand* FindCommand(const std::vector<std::string>& words, size_t& consumed) {
    const CliCommand* best = nullptr;
    size_t bestLength = 0;
    for (const auto& command : CliCommands()) {
        std::vector<std::string> needed = SplitWords(command.words);
        // The size test also protects std::equal, which would read past the end of a shorter
        // `words`. Needing more words than the best so far lets a two-word command beat a one-word
        // one, and the earlier entry wins a tie.
        if (needed.empty() || needed.size() > words.size() || needed.size() <= bestLength) continue;
        if (std::equal(needed.begin(), needed.end(), words.begin())) {
            best = &command;
            bestLength = needed.size();
        }
    }
    consumed = bestLength;
    return best;
}

std::string UnknownCommandText(const std::vector<std::string>& words) {
    if (words.empty()) return "no command given";
    // The blank keeps "db" from matching a command that merely begins with those letters.
    const std::string group = words[0] + " ";
    std::vector<std::string> members;
    for (const auto& command : CliCommands()) {
        if (command.words.rfind(group, 0) == 0) members.push_back(command.words.substr(group.size()));
    }
    if (members.empty()) return "unknown command \"" + words[0] + "\"";
    std::sort(members.begin(), members.end());
    std::string list;
    for (const auto& m : members) list += (list.empty() ? "" : ", ") + m;
    if (words.size() == 1) return words[0] + " needs one of: " + list;
    return "unknown command \"" + words[0] + " " + words[1] + "\" (" + words[0] + " has: " + list + ")";
}

std::string UsageText() {
    std::string text =
        "usage: tribolog-cli [--dir DIR] [--as-of \"MM/DD/YYYY HH:MM:SS\"] COMMAND [ARGS]\n"
        "options:\n"
        "  --as-of \"MM/DD/YYYY HH:MM:SS\"\n"
        "                  run as if the clock showed that date and time\n" +
        StandardOptionsHelp(FolderOptions::Dir);
    // Table order depends on the order of static initialization, so pointers are sorted instead,
    // which leaves the table itself untouched.
    std::vector<const CliCommand*> sorted;
    for (const auto& c : CliCommands()) sorted.push_back(&c);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const CliCommand* a, const CliCommand* b) { return a->words < b->words; });
    if (!sorted.empty()) text += "commands:\n";
    for (const CliCommand* c : sorted) text += "  " + (c->usage.empty() ? c->words : c->usage) + "\n";
    return text;
}

int UsageError(const std::string& message) {
    // The message may quote a word of the command line, which is Windows-1252 by now.
    if (!message.empty()) {
        std::fprintf(stderr, "tribolog-cli: %s\n", (LocaleUsesUtf8() ? Cp1252ToUtf8(message) : message).c_str());
    }
    std::string usage = UsageText();
    std::fwrite(usage.data(), 1, usage.size(), stderr);
    return kUsage;
}

}  // namespace tribolog::cli
