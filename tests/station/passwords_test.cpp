// The stored password form: PBKDF2-HMAC-SHA-256 values, legacy clear text, damaged values.
#include "station/passwords.h"

#include <gtest/gtest.h>

#include <regex>

namespace tribolog {
namespace {

// Computed independently (Python hashlib.pbkdf2_hmac) over the UTF-8 bytes of the password.
const std::string kSecretHash =
    "$pbkdf2-sha256$100000$000102030405060708090a0b0c0d0e0f$"
    "9fb9dd3c8e2944366b788c7e795a5a6350d58845b2a3d21ad65f07b55181f837";
const std::string kMuellerHash =
    "$pbkdf2-sha256$100000$000102030405060708090a0b0c0d0e0f$"
    "f15b5df785da7eb73164b15ccd234824d0938205dcf05c0bc815bb0f1062c01f";

TEST(Passwords, HashHasTheStoredFormAndAFreshSaltEachTime) {
    std::string a = HashPassword("Secret1");
    std::string b = HashPassword("Secret1");
    EXPECT_TRUE(std::regex_match(a, std::regex(R"(\$pbkdf2-sha256\$100000\$[0-9a-f]{32}\$[0-9a-f]{64})"))) << a;
    EXPECT_NE(a, b);
    EXPECT_TRUE(IsHashedPassword(a));
    EXPECT_TRUE(VerifyPassword("Secret1", a));
    EXPECT_TRUE(VerifyPassword("Secret1", b));
    EXPECT_FALSE(VerifyPassword("secret1", a));
    EXPECT_FALSE(VerifyPassword("", a));
    EXPECT_EQ(HashPassword(""), "");
}

TEST(Passwords, VerifiesValuesMadeElsewhereFromUtf8) {
    EXPECT_TRUE(VerifyPassword("secret", kSecretHash));
    EXPECT_FALSE(VerifyPassword("secreT", kSecretHash));
    // Core text is Windows-1252: 0xFC is u with diaeresis, hashed as its UTF-8 form.
    EXPECT_TRUE(VerifyPassword("M\xfcller", kMuellerHash));
    EXPECT_TRUE(VerifyPassword("M\xfcller", HashPassword("M\xfcller")));
}

TEST(Passwords, EmptyAndLegacyClearTextValues) {
    struct Case {
        const char* typed;
        const char* stored;
        bool accepted;
    };
    const Case cases[] = {
        {"", "", true},        {"x", "", false},       {"", "abc", false},   {"abc", "abc", true},
        {"ABC", "abc", false}, {"abc ", "abc", false}, {"ab", "abc", false}, {"$pbkdf2", "$pbkdf2", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VerifyPassword(c.typed, c.stored), c.accepted) << '"' << c.typed << "\" vs \"" << c.stored << '"';
    }
}

TEST(Passwords, DamagedHashedValuesNeverVerify) {
    const std::string salt = "000102030405060708090a0b0c0d0e0f";
    const std::string hash = "9fb9dd3c8e2944366b788c7e795a5a6350d58845b2a3d21ad65f07b55181f837";
    const std::string damaged[] = {
        "$pbkdf2-sha256$",
        "$pbkdf2-sha256$100000$" + salt,
        "$pbkdf2-sha256$0$" + salt + "$" + hash,
        "$pbkdf2-sha256$-5$" + salt + "$" + hash,
        "$pbkdf2-sha256$99999999999$" + salt + "$" + hash,
        // A right hash of "secret", but with more iterations than any stored form this system writes may ask for.
        "$pbkdf2-sha256$2000000$" + salt + "$52cb39fb7058d0e6a021139abb480eae84ecac1e7873ef355c8d4000699d50e5",
        "$pbkdf2-sha256$1e5$" + salt + "$" + hash,
        "$pbkdf2-sha256$100000$$" + hash,
        "$pbkdf2-sha256$100000$" + salt + "$" + hash.substr(0, 62),
        "$pbkdf2-sha256$100000$" + salt + "$" + hash.substr(0, 63) + "g",
        "$pbkdf2-sha256$100000$" + salt + "$" + hash + "00",
    };
    for (const auto& stored : damaged) {
        EXPECT_TRUE(IsHashedPassword(stored));
        EXPECT_FALSE(VerifyPassword("secret", stored)) << stored;
        EXPECT_FALSE(VerifyPassword(stored, stored)) << stored;  // not compared as clear text either
    }
    // Upper-case hex digits are still the same value.
    std::string upper = kSecretHash;
    for (size_t i = upper.rfind('$'); i < upper.size(); ++i) upper[i] = static_cast<char>(toupper(upper[i]));
    EXPECT_TRUE(VerifyPassword("secret", upper));
}

TEST(Passwords, StoredFormForWritingHashesOnlyClearText) {
    EXPECT_EQ(StoredPasswordForWriting(""), "");
    EXPECT_EQ(StoredPasswordForWriting(kSecretHash), kSecretHash);
    std::string rewritten = StoredPasswordForWriting("abc");
    EXPECT_TRUE(IsHashedPassword(rewritten));
    EXPECT_TRUE(VerifyPassword("abc", rewritten));
    EXPECT_EQ(rewritten.find_first_of(",\":"), std::string::npos);
}

}  // namespace
}  // namespace tribolog
