// SITE.INI [database]: what is refused before any connection is tried.
#include "database/database_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/temp_dir.h"

namespace tribolog {
namespace {

TEST(DatabaseSettings, UrlsThatLeakAPasswordOrTravelUncheckedAreRefused) {
    struct Case {
        const char* url;
        const char* problemPart;  // empty: usable
    } cases[] = {
        {"postgresql://db.example.com/plant?sslmode=verify-full", ""},
        {"host=db.example.com dbname=plant sslmode=verify-ca", ""},
        {"postgresql://localhost/plant", ""},
        {"postgresql://127.0.0.1:5433/plant", ""},
        {"postgresql://[::1]/plant", ""},
        {"host=/run/postgresql dbname=plant", ""},
        {"dbname=plant", ""},
        {"postgresql://tribolog:secret@localhost/plant", "must not hold a password"},
        {"host=localhost password=secret", "must not hold a password"},
        {"postgresql://db.example.com/plant", "it asks for no certificate check"},
        {"postgresql://db.example.com/plant?sslmode=require", "it asks for sslmode=require"},
        {"host=localhost,db.example.com sslmode=prefer", "sslmode=verify-full"},
        {"host=localhost hostaddr=10.0.0.5", "sslmode=verify-full"},
        // Names that only look like loopback are looked up in the DNS and may be anywhere.
        {"host=127.plant.example dbname=plant", "sslmode=verify-full"},
        {"postgresql://127.0.0.1.example.com/plant", "sslmode=verify-full"},
        {"postgresql://127.0.0.2/plant", ""},
        {"postgresql://db.example.com:99999999999/x?bad", "not valid"},
    };
    for (const Case& c : cases) {
        SiteSettings site = SiteSettings::FromText(std::string("[Database]\nurl=") + c.url + "\nplant=P\n");
        DatabaseSettings settings = LoadDatabaseSettings(site, "/tmp/");
        EXPECT_TRUE(settings.configured);
        if (*c.problemPart) {
            EXPECT_NE(settings.problem.find(c.problemPart), std::string::npos) << c.url << ": " << settings.problem;
            EXPECT_EQ(settings.problem.find("secret"), std::string::npos) << c.url;
        } else {
            EXPECT_EQ(settings.problem, "") << c.url;
        }
    }
}

TEST(DatabaseSettings, SectionPlantStationAndPasswordFile) {
    EXPECT_EQ(LoadDatabaseSettings(SiteSettings::FromText("[mail]\nurl=x\n"), "/").problem,
              "No [database] section in SITE.INI");
    EXPECT_FALSE(LoadDatabaseSettings(SiteSettings::FromText(""), "/").configured);
    EXPECT_TRUE(LoadDatabaseSettings(SiteSettings::FromText("[database]\n"), "/").configured);
    EXPECT_NE(LoadDatabaseSettings(SiteSettings::FromText("[database]\nurl=dbname=x\n"), "/").problem.find("plant="),
              std::string::npos);

    test::TempDir dir;
    dir.Write("pw", "the password\r\nsecond line\r\n");
    const std::string ini = "[database]\nurl=dbname=x\nplant=P\npassword_file=pw\n";
    ::chmod(dir.File("pw").c_str(), 0600);
    DatabaseSettings settings = LoadDatabaseSettings(SiteSettings::FromText(ini), dir.Path());
    EXPECT_EQ(settings.problem, "");
    EXPECT_EQ(settings.password, "the password");
    EXPECT_FALSE(settings.station.empty());  // the host name
    for (mode_t mode : {0640, 0604, 0602, 0620}) {
        ::chmod(dir.File("pw").c_str(), mode);
        settings = LoadDatabaseSettings(SiteSettings::FromText(ini), dir.Path());
        const char* why =
            mode & 044 ? " may be read by other users (chmod 600 it)" : " may be changed by other users (chmod 600 it)";
        EXPECT_EQ(settings.problem, "the database password file " + dir.File("pw") + why) << std::oct << mode;
        EXPECT_EQ(settings.password, "");
    }
    // A FIFO in its place is refused at once rather than waited on for a writer that never comes.
    ::unlink(dir.File("pw").c_str());
    ASSERT_EQ(::mkfifo(dir.File("pw").c_str(), 0600), 0);
    settings = LoadDatabaseSettings(SiteSettings::FromText(ini), dir.Path());
    EXPECT_EQ(settings.problem, "the database password file " + dir.File("pw") + " is not a regular file");
    settings = LoadDatabaseSettings(SiteSettings::FromText(ini + "password_file=missing\nstation=S 2\n"), dir.Path());
    EXPECT_NE(settings.problem.find("cannot be read"), std::string::npos);
    EXPECT_EQ(settings.station, "S 2");
}

}  // namespace
}  // namespace tribolog
