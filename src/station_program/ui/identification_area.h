#pragma once
// Which controls of the main window's identification area the settings call for, and their texts: the name list
// in mode 0, the entry box with one large prompt and a smaller second prompt in the typing modes 1 to 4.
// Windowless, so the window only applies it.

#include <string>

namespace tribolog {

struct StationConfig;

enum class IdentificationPrompt { None, ScanYourBadge, TypeYourName, TypeYourBadge, TypeYourId };

struct IdentificationArea {
    bool showList = false;   // List1 and SelectYourNameLabel
    bool showEntry = false;  // NameOrIDText, TimeLabel and WelcomeLabel
    bool showLastPerson = false;
    std::string welcomeText;
    IdentificationPrompt prompt = IdentificationPrompt::None;
    std::string promptText;
    std::string moreText;  // MoreNameLabel, empty (hidden) in list mode
};

IdentificationArea ArrangeIdentification(const StationConfig& config);

}  // namespace tribolog
