/*
 * Looks up the station's fixed texts by number with a binary search over a constant table. The
 * search relies on the rows standing in ascending order of number, so a new text has to go in at
 * its place; a row out of order could make existing numbers come back empty.
 */
#include "station/resource_texts.h"

#include <algorithm>
#include <iterator>

namespace tribolog {

namespace {

// One row of the table: the number is the search key, and the text is a literal that lives as long
// as the program.
struct NumberedText {
    int number;
    const char* text;
};

// Sorted by number; the gaps (116..118, 122, 139, ...) have no text.
constexpr NumberedText kTexts[] = {
    {101, "ESD PROTECTION TEST LOG"},
    {102, "ESD Protection Test Results"},
    {103, "Operator Information"},
    {104, "Operator's Name"},
    {105, "Date:"},
    {106, "Time:"},
    {107, "Wrist Strap:"},
    {108, "Foot Strap:"},
    {109, "Wrist Low Setting:"},
    {110, "Foot low Setting:"},
    {111, "Wrist high setting:"},
    {112, "Foot high Setting:"},
    {113, "Required"},
    {114, "if switch"},
    {115, "not used"},
    {119, "Please step on footplate, plug in wrist strap, and hold tester button"},
    {120, "Action:"},
    {121, "Received:"},
    {123, "Wrist high"},
    {124, "Right foot high"},
    {125, "Left foot high"},
    {126, "Wrist Low"},
    {127, "Right Foot Low"},
    {128, "Left Foot Low"},
    {129, "Communications failure"},
    {130, "Readings OK thank you.  Please press the Enter key or click on Cancel."},
    {131, "Wrist strap is low. Check and try again."},
    {132, "Left heel is low.  Check and try again."},
    {133, "Right heel is low.  Check and try again."},
    {134, "Wrist strap is high.  Make sure it is connected and try again."},
    {135, "Left heel is high.  Make sure it is connected and try again."},
    {136, "Right heel is high. Make sure it is connected and try again."},
    {137, "OK"},
    {138, "Communications failure.  Try pressing the switch longer."},
    {140, "Results"},
    {141, "Wrist:"},
    {142, "Left foot:"},
    {143, "Right foot:"},
    {144, "&Cancel"},
    {145, "Modify &Sick time"},
    {146, "Modify $Password"},
    {150, "Footstraps OK also"},
    {151, "Wrist Strap OK also"},
    {158, "Sorry your ID was not found.  Please contact your supervisor."},
    {159, "Welcome"},
    {160, "Welcome to "},
    {161, "Please scan your badge"},
    {162, "Please type your name"},
    {163, "Please type your ID#"},
    {164, "Please type your badge#"},
    {165, "Press Button"},
    {166, "Please plug in wrist strap"},
    {167, "Step on foot plate"},
    {168, "Select rocker switch position"},
    {169, "Press and hold the button"},
    {170, "Multiple problems"},
    {171, "Wrist is Low."},
    {172, "Left foot is low."},
    {173, "Right foot is low."},
    {174, "Wrist is high."},
    {175, "Left foot is high."},
    {176, "Right foot is high."},
    {177, "or type name (Doe, Jane)"},
    {178, "or type ID#"},
    {179, "or type badge#"},
    {180, "or type name (Doe, Jane) or ID#"},
};

}  // namespace

std::string ResourceText(int number) {
    // Finds the first row whose number is not below the one asked for, which is the wanted row
    // only if the table has that number.
    auto it = std::lower_bound(std::begin(kTexts), std::end(kTexts), number,
                               [](const NumberedText& t, int n) { return t.number < n; });
    // Asking for 117 lands on the row of 119, so the numbers differ and the result is empty.
    // Asking for 181 runs past the last row; the end test stands first because there is no row to
    // read there.
    if (it == std::end(kTexts) || it->number != number) return {};
    return it->text;
}

}  // namespace tribolog
