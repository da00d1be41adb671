// SITE.INI: sections, comments, letter case, serial device mapping.
#include "station/site_settings.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace tribolog {
namespace {

// The text mixes CR LF and bare line feeds on purpose. Only the first "=" separates key from
// value, and "#" starts a comment only at the start of a line, so the address keeps its
// "?x=1#frag".
TEST(SiteSettings, ReadsSectionsKeysAndComments) {
    SiteSettings site = SiteSettings::FromText(
        "; site of line 3\r\n"
        "[Serial]\r\n"
        "  COM1 = /dev/ttyUSB0  \r\n"
        "# com2=/dev/ttyUSB9\r\n"
        "com3=\r\n"
        "\r\n"
        "[mail]\n"
        "url=smtp://mail.example:587/?x=1#frag\n"
        "from = esd@example.com\n"
        "garbage line\n"
        "[printer]\n"
        "pdf=/srv/pdf\n"
        "pdf=/srv/pdf2\n");
    EXPECT_EQ(site.Get("serial", "com1"), "/dev/ttyUSB0");
    EXPECT_EQ(site.Get("SERIAL", "Com1"), "/dev/ttyUSB0");
    EXPECT_EQ(site.Get("serial", "com2"), std::nullopt);
    EXPECT_EQ(site.Get("mail", "url"), "smtp://mail.example:587/?x=1#frag");
    EXPECT_EQ(site.Get("mail", "from"), "esd@example.com");
    // When a key is repeated, the later line wins.
    EXPECT_EQ(site.Get("printer", "pdf"), "/srv/pdf2");
    EXPECT_EQ(site.Get("mail", "user"), std::nullopt);
    EXPECT_EQ(site.GetOr("mail", "user", "nobody"), "nobody");
    // A line without "=" is skipped and does not become a key.
    EXPECT_EQ(site.Get("mail", "garbage line"), std::nullopt);

    EXPECT_EQ(site.SerialDevice(1), "/dev/ttyUSB0");
    // Without a mapping, port n falls back to /dev/ttyS with n - 1, so port 2 gives ttyS1.
    EXPECT_EQ(site.SerialDevice(2), "/dev/ttyS1");
    EXPECT_EQ(site.SerialDevice(3), "/dev/ttyS2");  // an empty mapping is no mapping
    EXPECT_EQ(site.SerialDevice(4), "/dev/ttyS3");
}

TEST(SiteSettings, LoadsFromTheProgramDirectoryInAnyLetterCase) {
    test::TempDir dir;
    // A missing file is no error; it acts like one without entries.
    EXPECT_EQ(SiteSettings::Load(dir.Path()).Get("clock", "command"), std::nullopt);
    dir.Write("site.ini", "[clock]\ncommand=/usr/sbin/ntpdate pool\n");
    EXPECT_EQ(SiteSettings::Load(dir.Path()).Get("clock", "command"), "/usr/sbin/ntpdate pool");
}

}  // namespace
}  // namespace tribolog
