#include "identification/typed_entry.h"

#include "identification/entry_matching.h"
#include "station/station_context.h"

namespace tribolog {

TypedEntryOutcome HandleTypedEntry(StationContext& station, const std::string& text,
                                   const OpenTestWindow& openTestWindow) {
    if (text.empty()) return TypedEntryOutcome::Ignored;
    const StationConfig& config = station.config;
    EmployeeTable& table = station.employees;
    const std::string selected = TypesIntoEntry(config.BarCodeFlag) ? SelectBadgeCharacters(text, config) : text;

    table.SelectedEmployee = FindTypedEntry(table, config, text, selected);
    const bool numberLike = IsNumberLikeEntry(selected, text);
    if (table.SelectedEmployee < 0) {
        if (config.AddUnknownId != 0 && numberLike) {
            table.SelectedEmployee = AddUnrecognisedBadge(station, selected);
        } else if (table.EmployeeCount() > 0 && table.rows[0].IdNumber() == "???") {
            table.SelectedEmployee = 0;  // a first record "???" catches every entry that matches nobody
        }
    }
    if (table.SelectedEmployee < 0) {
        const NotFoundMessage message = TypedEntryNotFoundMessage(config, table, text, numberLike);
        MessageWindowRequest request;
        request.caption = message.caption;
        request.text = message.text;
        request.seconds = 4;
        station.ui.ShowMessageWindow(request);
        return TypedEntryOutcome::NotFound;
    }
    HandOver(station, table.SelectedEmployee, RefusalStyle::MessageBox, openTestWindow);
    return TypedEntryOutcome::HandedOver;
}

}  // namespace tribolog
