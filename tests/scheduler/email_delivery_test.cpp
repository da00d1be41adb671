// E-mail delivery against a real SMTP server on loopback: which messages each address gets for each
// EmailAttachments value, their subjects, texts and attachments as the server decodes them, and the failures.
#include "scheduler/email_delivery.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <memory>

#include "base/clock.h"
#include "base/date_formats.h"
#include "scheduler/smtp_settings.h"
#include "scheduler/smtp_transport.h"
#include "smtp_sink.h"
#include "station/site_settings.h"
#include "support/scripted_user_interface.h"
#include "support/temp_dir.h"

namespace tribolog {
namespace {

class EmailDeliveryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { sink_ = new test::SmtpSink; }
    static void TearDownTestSuite() {
        delete sink_;
        sink_ = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(sink_->Running()) << "python3 -m aiosmtpd is needed for the mail tests";
        sink_->Clear();
        dir_.Write("EXCEPT.CSV", "Doe,Jane,12-0457\r\n");
    }

    std::string Txt() const { return dir_.File("EXCEPT.TXT"); }
    std::string Csv() const { return dir_.File("EXCEPT.CSV"); }
    // As the scheduler does: a failure is shown and stops it.
    void Shown(const Result<void>& sent) {
        if (sent) return;
        stop_ = true;
        ui_.ShowMessageBox(sent.Message(), "", BoxIcon::None);
    }
    void SendReport(int attachments, const std::string& addresses) {
        Shown(SendEmailTo(mail_, attachments, addresses, Txt(), Csv()));
    }
    void SendNotice(EmailDelivery& mail, const std::string& addresses, const std::string& message) {
        Shown(SendEmailMsgTo(mail, addresses, message));
    }

    static test::SmtpSink* sink_;
    test::TempDir dir_;
    test::ScriptedUserInterface ui_;
    FixedClock clock_{DateTime{Date{2004, 3, 15}, TimeOfDay{7, 30, 5}}};
    std::unique_ptr<DateFormats> formats_ = MakeDateFormatsFor("C");
    SmtpTransport transport_{sink_->Settings()};
    EmailDelivery mail_{transport_, *formats_, clock_};
    bool stop_ = false;
};

test::SmtpSink* EmailDeliveryTest::sink_ = nullptr;

TEST_F(EmailDeliveryTest, TextWithCsvAttachedGoesToEachAddress) {
    const std::string report = std::string(498, 'r') + "\xe9\r\n";  // 500 characters, one accented
    dir_.Write("EXCEPT.TXT", report);
    SendReport(kAttachBody | kAttachCsv, "a@example.com;b@example.com");

    const auto mails = sink_->Received();
    ASSERT_EQ(mails.size(), 2u);
    EXPECT_EQ(mails[0].to, "a@example.com");
    EXPECT_EQ(mails[1].to, "b@example.com");
    EXPECT_NE(mails[0].headers.find("\r\nTo: a@example.com\r\n"), std::string::npos) << mails[0].headers;
    EXPECT_NE(mails[0].headers.find("From: station@example.com\r\n"), std::string::npos);
    for (const auto& m : mails) {
        EXPECT_EQ(m.from, "station@example.com");
        EXPECT_EQ(m.subject, Txt() + " for 3/15/2004 is attached");
        EXPECT_EQ(m.body, report);
        ASSERT_EQ(m.attachments.size(), 1u);
        EXPECT_EQ(m.attachments[0].first, "EXCEPT.CSV");
        EXPECT_EQ(m.attachments[0].second, "Doe,Jane,12-0457\r\n");
    }
    EXPECT_TRUE(ui_.shown.empty());
    EXPECT_FALSE(stop_);
}

TEST_F(EmailDeliveryTest, LongReportWithEverythingGoesAsThreeMessages) {
    const std::string report(400000, 'x');
    dir_.Write("EXCEPT.TXT", report);
    SendReport(kAttachBody | kAttachCsv | kAttachTxt, "a@example.com");

    const auto mails = sink_->Received();
    ASSERT_EQ(mails.size(), 3u);
    EXPECT_EQ(mails[0].subject, Txt() + " for 3/15/2004");
    EXPECT_EQ(mails[0].body, report);
    EXPECT_TRUE(mails[0].attachments.empty());
    EXPECT_EQ(mails[1].subject, Csv() + " for 3/15/2004 is attached");
    EXPECT_EQ(mails[1].body, "See attached .csv file");
    ASSERT_EQ(mails[1].attachments.size(), 1u);
    EXPECT_EQ(mails[1].attachments[0].first, "EXCEPT.CSV");
    EXPECT_EQ(mails[2].subject, Txt() + " for 3/15/2004 is attached");
    EXPECT_EQ(mails[2].body, "See attached .txt file");
    ASSERT_EQ(mails[2].attachments.size(), 1u);
    EXPECT_EQ(mails[2].attachments[0], (std::pair<std::string, std::string>{"EXCEPT.TXT", report}));
}

TEST_F(EmailDeliveryTest, FilesMessageCarriesBothAttachmentsInOrder) {
    dir_.Write("EXCEPT.TXT", "short\r\n");
    SendReport(kAttachCsv | kAttachTxt, "a@example.com");
    const auto mails = sink_->Received();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].subject, Txt() + " for 3/15/2004");
    EXPECT_EQ(mails[0].body, "See attached files");
    ASSERT_EQ(mails[0].attachments.size(), 2u);
    EXPECT_EQ(mails[0].attachments[0].first, "EXCEPT.CSV");
    EXPECT_EQ(mails[0].attachments[1].first, "EXCEPT.TXT");
    EXPECT_EQ(mails[0].attachments[1].second, "short\r\n");
}

TEST_F(EmailDeliveryTest, TextIsCappedAtTwoMillionCharactersWithANotice) {
    std::string report(2500000, 'a');
    report.replace(1999999, 2, "YZ");
    dir_.Write("EXCEPT.TXT", report);
    SendReport(kAttachBody, "a@example.com");
    const auto mails = sink_->Received();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].body, report.substr(0, 2000000) + kReportTooLongNotice);
    EXPECT_TRUE(mails[0].attachments.empty());
}

TEST_F(EmailDeliveryTest, ShortListsAndNoAttachmentBitsSendNothing) {
    dir_.Write("EXCEPT.TXT", "r\r\n");
    SendReport(kAttachBody, "no ");
    SendReport(kAttachBody, "xyz");
    SendReport(0, "a@example.com");
    SendNotice(mail_, "no ", "Combiner was run");
    SendNotice(mail_, "a@example.com", "");
    EXPECT_TRUE(sink_->Received().empty());
    EXPECT_TRUE(ui_.shown.empty());
    EXPECT_FALSE(stop_);
}

TEST_F(EmailDeliveryTest, ARefusedAddressStopsEverythingAfterIt) {
    dir_.Write("EXCEPT.TXT", "r\r\n");
    SendReport(kAttachBody | kAttachCsv | kAttachTxt, "refused@example.com;b@example.com");
    EXPECT_TRUE(sink_->Received().empty());
    // The box names the reason the server gave under the station's own words.
    ASSERT_EQ(ui_.Texts().size(), 1u);
    EXPECT_EQ(ui_.Texts()[0].rfind(" Error1 sending email to refused@example.com\r\n\r\n"
                                   "The mail server refused the address refused@example.com (",
                                   0),
              0u)
        << ui_.Texts()[0];
    EXPECT_NE(ui_.Texts()[0].find("550"), std::string::npos) << ui_.Texts()[0];
    EXPECT_TRUE(stop_);

    // An empty address between two ";" fails like a refused one, after the first address got its mail.
    stop_ = false;
    SendNotice(mail_, "a@example.com;;c@example.com", "GetNames was run");
    const auto mails = sink_->Received();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].to, "a@example.com");
    EXPECT_EQ(ui_.Texts().back().rfind(" Error2 sending message to email address \r\n\r\n", 0), 0u)
        << ui_.Texts().back();
    EXPECT_TRUE(stop_);
}

TEST_F(EmailDeliveryTest, NoticeIsSubjectAndText) {
    SendNotice(mail_, "a@example.com;", "Combiner was run");
    const auto mails = sink_->Received();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].subject, "Combiner was run on 3/15/2004");
    EXPECT_EQ(mails[0].body, "Combiner was run on 3/15/2004");
    EXPECT_TRUE(mails[0].attachments.empty());
    EXPECT_FALSE(stop_);
}

TEST_F(EmailDeliveryTest, UnreadableReportFileSendsNothing) {
    SendReport(kAttachBody, "a@example.com");
    EXPECT_EQ(ui_.Texts(), std::vector<std::string>{" Error opening (while sending email) the file " + Txt()});
    EXPECT_TRUE(stop_);
    EXPECT_TRUE(sink_->Received().empty());
}

TEST_F(EmailDeliveryTest, NoServerIsAFailedSend) {
    SmtpSettings settings = sink_->Settings();
    settings.url = "smtp://127.0.0.1:1";
    SmtpTransport nowhere(settings);
    EmailDelivery mail{nowhere, *formats_, clock_};
    SendNotice(mail, "a@example.com", "M1Task was run");
    ASSERT_EQ(ui_.Texts().size(), 1u);
    EXPECT_EQ(ui_.Texts()[0].rfind(" Error2 sending message to email address a@example.com\r\n\r\n"
                                   "No connection to the mail server (",
                                   0),
              0u)
        << ui_.Texts()[0];
    EXPECT_TRUE(stop_);
}

TEST(EmailMessages, WhichMessagesEachAttachmentChoiceMakes) {
    struct Case {
        int bits;
        size_t length;
        std::vector<std::string> expected;  // subject suffix "|" text "|" attachments
    };
    const std::string t = "T.TXT", c = "C.CSV";
    auto describe = [](const MailMessage& m) {
        std::string text = m.text == "the report text" ? "report" : m.text;
        std::string d = m.subject + "|" + text + "|";
        for (const auto& a : m.attachments) d += a + ";";
        return d;
    };
    const std::string body = "T.TXT for D|report|", bodyAtt = "T.TXT for D is attached|report|";
    const std::string csv = "C.CSV for D is attached|See attached .csv file|C.CSV;";
    const std::string txt = "T.TXT for D is attached|See attached .txt file|T.TXT;";
    const Case cases[] = {
        {0, 10, {}},
        {1, 3000000, {body}},
        {2, 3000000, {csv}},
        {4, 3000000, {txt}},
        {3, 1000000, {bodyAtt + "C.CSV;"}},
        {3, 1000001, {body, csv}},
        {5, 1000000, {bodyAtt + "T.TXT;"}},
        {5, 1000001, {body, txt}},
        {6, 1000000, {"T.TXT for D|See attached files|C.CSV;T.TXT;"}},
        {6, 1000001, {csv, txt}},
        {7, 330000, {"T.TXT for D|report|C.CSV;T.TXT;"}},
        {7, 330001, {body, csv, txt}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.bits << " " << k.length);
        std::vector<std::string> got;
        for (const auto& m : ReportMessages(k.bits, t, c, "the report text", k.length, "D")) got.push_back(describe(m));
        EXPECT_EQ(got, k.expected);
    }
}

TEST(EmailMessages, AddressListsSplitAtSemicolons) {
    EXPECT_EQ(SplitAddressList("a;b"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(SplitAddressList("a;"), (std::vector<std::string>{"a"}));
    EXPECT_EQ(SplitAddressList("a;;b"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(SplitAddressList("a; b "), (std::vector<std::string>{"a", "b"}));
}

TEST(SmtpSettingsTest, PasswordFromEnvironmentOrAPrivateFile) {
    test::TempDir dir;
    dir.Write("smtp.pw", "s3cret\nignored\n");
    const SiteSettings site = SiteSettings::FromText(
        "[mail]\nurl=smtp://mail.example.com:587\nuser=station\n"
        "password_file=smtp.pw\n");
    ::unsetenv(kSmtpPasswordVariable);
    ASSERT_EQ(::chmod(dir.File("smtp.pw").c_str(), 0644), 0);
    SmtpSettings refused = LoadSmtpSettings(site, dir.Path());
    EXPECT_EQ(refused.password, "");
    EXPECT_NE(refused.problem.find("may be read by other users"), std::string::npos);

    ASSERT_EQ(::chmod(dir.File("smtp.pw").c_str(), 0600), 0);
    SmtpSettings fromFile = LoadSmtpSettings(site, dir.Path());
    EXPECT_EQ(fromFile.password, "s3cret");
    EXPECT_EQ(fromFile.problem, "");
    EXPECT_EQ(fromFile.url, "smtp://mail.example.com:587");
    EXPECT_EQ(fromFile.user, "station");

    ::setenv(kSmtpPasswordVariable, "from-env", 1);
    EXPECT_EQ(LoadSmtpSettings(site, dir.Path()).password, "from-env");
    ::unsetenv(kSmtpPasswordVariable);

    // A refused file is a failed send, and the reason never shows the password.
    SmtpTransport transport(refused);
    const Result<void> sent = transport.Send(MailMessage{"a@example.com", "s", "t", {}});
    EXPECT_FALSE(sent);
    EXPECT_NE(sent.Message().find("smtp.pw"), std::string::npos);
}

// smtp://user:secret@host would sign on with the secret even where the server offers no encryption: such an
// address is refused, and the reason does not repeat it.
TEST(SmtpSettingsTest, CredentialsInsideTheServerAddressAreRefused) {
    for (const char* url : {"smtp://station:secret@mail.example.com:2525", "smtps://station@mail.example.com/x"}) {
        SCOPED_TRACE(url);
        const SmtpSettings settings =
            LoadSmtpSettings(SiteSettings::FromText(std::string("[mail]\nurl=") + url + "\n"), "/nowhere/");
        EXPECT_NE(settings.problem.find("user="), std::string::npos) << settings.problem;
        EXPECT_EQ(settings.problem.find("secret"), std::string::npos);
        SmtpTransport transport(settings);
        const Result<void> sent = transport.Send(MailMessage{"a@example.com", "s", "t", {}});
        EXPECT_FALSE(sent);
        EXPECT_EQ(sent.Message(), settings.problem);
    }
    EXPECT_EQ(LoadSmtpSettings(SiteSettings::FromText("[mail]\nurl=smtp://mail.example.com/a@b\n"), "/x/").problem, "");
}

TEST(SmtpSettingsTest, DefaultsAndWhenEncryptionIsRequired) {
    const SmtpSettings defaults = LoadSmtpSettings(SiteSettings::FromText(""), "/nowhere/");
    EXPECT_EQ(defaults.url, "smtp://localhost");
    EXPECT_EQ(defaults.from.rfind("tribolog@", 0), 0u);
    EXPECT_FALSE(SmtpRequiresTls(defaults));

    SmtpSettings s;
    s.user = "u";
    s.password = "p";
    for (const char* url : {"smtp://localhost:25", "smtp://127.0.0.1:2525", "smtp://[::1]:25"}) {
        s.url = url;
        EXPECT_FALSE(SmtpRequiresTls(s)) << url;
    }
    for (const char* url : {"smtp://mail.example.com:587", "smtp://user@10.0.0.1", "smtp://relay"}) {
        s.url = url;
        EXPECT_TRUE(SmtpRequiresTls(s)) << url;
    }
}

// A plant's own certificate authority: a server certificate signed by a CA this test makes is taken with
// [mail] ca_file= and refused with the system's store; every message says it was sent by a machine.
TEST(SmtpPlantAuthority, CaFileVerifiesTheServerOfferingStartTls) {
    test::TempDir dir;
    const std::string d = dir.Path();
    dir.Write("san.ext", "subjectAltName=IP:127.0.0.1\n");
    const std::string ec = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes ";
    const std::string made =
        "cd " + d + " && openssl req -x509" + ec + "-keyout ca.key -out ca.pem -days 2 -subj /CN=Plant-CA" +
        " && openssl req" + ec + "-keyout server.key -out server.csr -subj /CN=127.0.0.1" +
        " && openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out server.pem -days 2" +
        " -extfile san.ext >/dev/null 2>&1";
    ASSERT_EQ(std::system(made.c_str()), 0) << "openssl is needed to make the test's certificate authority";
    test::SmtpSink sink(dir.File("server.pem"), dir.File("server.key"));
    ASSERT_TRUE(sink.Running());
    const std::string mail =
        "[mail]\nurl=smtp://127.0.0.1:" + std::to_string(sink.Port()) + "\nfrom=station@example.com\n";
    const MailMessage notice{"boss@example.com", "Combiner was run on 3/15/2004", "Combiner was run on 3/15/2004", {}};

    const SmtpSettings systemStore = LoadSmtpSettings(SiteSettings::FromText(mail), d);
    const Result<void> refused = SmtpTransport(systemStore).Send(notice);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.Message().rfind("The secure (TLS) connection to the mail server failed", 0), 0u)
        << refused.Message();
    EXPECT_TRUE(sink.Received().empty());

    const SmtpSettings plant = LoadSmtpSettings(SiteSettings::FromText(mail + "ca_file=ca.pem\n"), d);
    EXPECT_EQ(plant.caFile, dir.File("ca.pem"));
    EXPECT_EQ(plant.problem, "");
    const Result<void> sent = SmtpTransport(plant).Send(notice);
    ASSERT_TRUE(sent) << sent.Message();
    const auto mails = sink.Received();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_TRUE(mails[0].tls);
    EXPECT_NE((mails[0].headers + "\r\n").find("\r\nAuto-Submitted: auto-generated\r\n"), std::string::npos)
        << mails[0].headers;

    // A file that is not there is said before any server is asked.
    const SmtpSettings missing = LoadSmtpSettings(SiteSettings::FromText(mail + "ca_file=/nowhere/ca.pem\n"), d);
    EXPECT_NE(missing.problem.find("/nowhere/ca.pem"), std::string::npos) << missing.problem;
    EXPECT_FALSE(SmtpTransport(missing).Send(notice));
}

TEST(SmtpHeaders, NonAsciiSubjectsAreEncodedWords) {
    EXPECT_EQ(EncodeHeaderText("/srv/EXCEPT.TXT for 3/15/2004"), "/srv/EXCEPT.TXT for 3/15/2004");
    EXPECT_EQ(EncodeHeaderText("caf\xe9 ok"), "=?windows-1252?Q?caf=E9_ok?=");
    // A line break can never end the header.
    EXPECT_EQ(EncodeHeaderText("a\r\nBcc: x").find('\n'), std::string::npos);
}

}  // namespace
}  // namespace tribolog
