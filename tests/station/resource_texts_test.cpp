/*
 * Pins the station's numbered texts: used numbers must return their exact wording, double and
 * trailing blanks included, while numbers without a text return an empty string.
 */
#include "station/resource_texts.h"

#include <gtest/gtest.h>

namespace tribolog {
namespace {

TEST(ResourceTexts, NumberedTextsAndGaps) {
    EXPECT_EQ(ResourceText(101), "ESD PROTECTION TEST LOG");
    EXPECT_EQ(ResourceText(130), "Readings OK thank you.  Please press the Enter key or click on Cancel.");
    EXPECT_EQ(ResourceText(136), "Right heel is high. Make sure it is connected and try again.");
    EXPECT_EQ(ResourceText(158), "Sorry your ID was not found.  Please contact your supervisor.");
    EXPECT_EQ(ResourceText(160), "Welcome to ");
    EXPECT_EQ(ResourceText(180), "or type name (Doe, Jane) or ID#");
    // Tries zero, a negative number and holes between used numbers; the streamed value names the
    // one that failed.
    for (int missing : {0, 100, 116, 117, 118, 122, 139, 147, 152, 157, 181, -1}) {
        EXPECT_EQ(ResourceText(missing), "") << missing;
    }
}

}  // namespace
}  // namespace tribolog
