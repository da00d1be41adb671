/*
 * Decides from the configuration alone what the identification area shows: either the list, or an
 * entry field with its welcome, prompt and help texts. It touches no widgets and returns the
 * decision as a plain value.
 */
#include "station_program/ui/identification_area.h"

#include "station/resource_texts.h"
#include "station/station_config.h"

namespace tribolog {

namespace {

// Only an empty text falls back to the resource; a single blank counts as text.
std::string OrResource(const std::string& text, int number) {
    return text.empty() ? ResourceText(number) : text;
}

int MoreNameResource(IdentificationMode mode) {
    const IdentificationModeRow* row = FindIdentificationMode(mode);
    return row ? row->moreResource : 180;  // "or type name (Doe, Jane) or ID#"
}

}  // namespace

IdentificationArea ArrangeIdentification(const StationConfig& config) {
    IdentificationArea area;
    if (!config.DontShowNamesFlag) {
        area.showList = true;
        return area;
    }
    area.showEntry = true;
    area.welcomeText = OrResource(config.WelcomeMessage, 159);
    area.showLastPerson = config.ShowLastPerson != 0;
    // The order matters: a scanning reader overrides the identify flags. After it, badge without
    // name asks for the badge, and name wins over the others. ID alone asks for the ID, and no
    // flag at all asks for the name.
    if (PromptsToScanBadge(config.BarCodeFlag)) {
        area.prompt = IdentificationPrompt::ScanYourBadge;
        area.promptText = OrResource(config.ScanBadgeMessage, 161);
    } else if (config.UseBadgeToIdentifyFlag && !config.UseNameToIdentifyFlag) {
        area.prompt = IdentificationPrompt::TypeYourBadge;
        area.promptText = ResourceText(164);
    } else if (!config.UseIdToIdentifyFlag || config.UseNameToIdentifyFlag) {
        area.prompt = IdentificationPrompt::TypeYourName;
        area.promptText = ResourceText(162);
    } else {
        area.prompt = IdentificationPrompt::TypeYourId;
        area.promptText = ResourceText(163);
    }
    area.moreText = ResourceText(MoreNameResource(config.EmployeeSelectionType));
    return area;
}

}  // namespace tribolog
