// The webhook against a small HTTP receiver on loopback (webhook_receiver.py): the body is the documented JSON, the
// X-Tribolog-Signature header checks out with the receiver's own HMAC-SHA-256, a receiver that fails is tried
// again with growing pauses, and one that keeps failing leaves the alert for the next pass.
#include "alerts/webhook.h"

#include <sys/stat.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "alert_fixture.h"
#include "base/file_util.h"
#include "support/python_peer.h"

namespace tribolog::test {
namespace {

class WebhookTest : public AlertFolderTest {
protected:
    // A receiver that answers 503 to its first `fail` requests; the secret file of the folder holds `secret`.
    void Receiver(int fail, const std::string& secret = "s3cret") {
        std::filesystem::create_directory(dir_.File("received"));
        receiver_ =
            std::make_unique<PythonPeer>(std::string(TRIBOLOG_SOURCE_DIR) + "/tests/alerts/webhook_receiver.py",
                                         std::vector<std::string>{dir_.File("received"), secret, std::to_string(fail)});
        ASSERT_GT(receiver_->Port(), 0);
        dir_.Write("hook.secret", "s3cret\n");
        ::chmod(dir_.File("hook.secret").c_str(), 0600);
    }
    std::string Hook() const {
        return "webhook=http://127.0.0.1:" + std::to_string(receiver_->Port()) +
               "/alerts\nwebhook_secret_file=hook.secret\n";
    }
    size_t Requests() const {
        size_t n = 0;
        for (const auto& e : std::filesystem::directory_iterator(dir_.File("received")))
            n += e.path().extension() == ".json";
        return n;
    }
    std::string Received(int n, const char* ext) const {
        char name[32];
        std::snprintf(name, sizeof name, "received/%04d.%s", n, ext);
        return dir_.Read(name);
    }
    std::unique_ptr<PythonPeer> receiver_;
};

TEST_F(WebhookTest, SignedJsonBodyAfterRetries) {
    Receiver(2);
    Rules("not_passed_by=07:00\n" + Hook());
    Person("Poe", "Pam", "ESD-3");
    Person("M\xfcller", "J\xfcrgen", "12-9");  // Windows-1252 in the file, UTF-8 in the body
    Log("M\xfcller, J\xfcrgen", "12-9", "06:10:00", "Whi, Lok, Rok");
    const auto sent = PassAt("07:00");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], "01/04/2027 07:00 not_passed_by: Not passed by 07:00: 2 people -> webhook");
    ASSERT_EQ(Requests(), 3u);
    EXPECT_EQ(Received(3, "sig").substr(Received(3, "sig").find('\n') + 1), "valid\n");
    EXPECT_EQ(Received(3, "sig").substr(0, Received(3, "sig").find('\n')),
              WebhookSignature("s3cret", Received(3, "json")));

    const auto body = nlohmann::json::parse(Received(3, "json"));
    EXPECT_EQ(body["kind"], "not_passed_by");
    EXPECT_EQ(body["key"], "01/04/2027 07:00 not_passed_by");
    EXPECT_EQ(body["date"], "2027-01-04");
    EXPECT_EQ(body["due"], "2027-01-04T07:00:00");
    EXPECT_TRUE(body["last_test"].is_null());
    ASSERT_EQ(body["people"].size(), 2u);
    EXPECT_EQ(body["people"][0]["name"], "Poe, Pam");
    EXPECT_TRUE(body["people"][0]["last_test"].is_null());
    EXPECT_EQ(body["people"][1]["name"], "M\xc3\xbcller, J\xc3\xbcrgen");
    EXPECT_EQ(body["people"][1]["group"], "12");
    EXPECT_EQ(body["people"][1]["codes"], "Hgg");
    EXPECT_EQ(body["people"][1]["result"], "failed, not yet passed");
    EXPECT_EQ(body["people"][1]["last_test"], "06:10:00");

    EXPECT_TRUE(PassAt("07:01").empty());
    EXPECT_EQ(Requests(), 3u);
}

TEST_F(WebhookTest, AReceiverThatKeepsFailingIsLeftForTheNextPassWithoutTheMail) {
    Receiver(3);
    Rules("not_passed_by=07:00\ncert_expiring_days=30\nmail_to=coord@example.com\n" + Hook());
    Person("Poe", "Pam", "ESD-3").CertExpiration = {2027, 1, 10};
    // Three attempts for the first alert, all refused; the second alert's post is not tried in this pass. The mail
    // went for both.
    const auto first = PassAt("07:00");
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0], "01/04/2027 07:00 not_passed_by: Not passed by 07:00: 1 person -> mail coord@example.com");
    ASSERT_EQ(failures_.size(), 2u);
    EXPECT_EQ(failures_[0], "01/04/2027 07:00 not_passed_by: webhook: the webhook answered HTTP 503");
    EXPECT_EQ(failures_[1], "01/04/2027 cert_expiring: webhook: not tried: the webhook failed earlier in this pass");
    EXPECT_EQ(Requests(), 3u);
    const auto second = PassAt("07:01");
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[0], "01/04/2027 07:00 not_passed_by: Not passed by 07:00: 1 person -> webhook");
    EXPECT_TRUE(failures_.empty());
    EXPECT_EQ(Requests(), 5u);
    EXPECT_EQ(sink_->Received().size(), 2u);
    EXPECT_TRUE(PassAt("07:02").empty());
}

TEST(WebhookSignatureTest, KnownValue) {
    // RFC 4231 test case 2.
    EXPECT_EQ(WebhookSignature("Jefe", "what do ya want for nothing?"),
              "sha256=5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
}

}  // namespace
}  // namespace tribolog::test
