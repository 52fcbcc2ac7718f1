#include "game/state/UserData.h"

#include "tests/game/state/StateFixture.h"

namespace {

using UserDataTest = StateTest;

TEST(Base64, EncodesKnownVectorsAndRoundTrips) {
    struct Case {
        std::string plain;
        std::string encoded;
    };
    const Case cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"1", "MQ=="},
        {"-5", "LTU="},
        {std::string("\0\xff\x80?>", 5), "AP+APz4="},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UserData::SaveData(c.plain), c.encoded) << c.encoded;
        EXPECT_EQ(UserData::ParseData(c.encoded), c.plain) << c.encoded;
    }
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(UserData::ParseData(UserData::SaveData(all)), all);
}

TEST(Base64, DecodingStopsAtPaddingOrForeignCharacter) {
    struct Case {
        const char* text;
        std::string bytes;
    };
    const Case cases[] = {
        {"MQ==QUJD", "1"},     // anything after the padding is ignored
        {"MQ", "1"},           // unpadded tail of two characters
        {"Zm8", "fo"},         // unpadded tail of three characters
        {"Zm9vY", "foo"},      // a single left-over character gives nothing
        {"Zm9v*Zm9v", "foo"},  // a foreign character ends the data
        {"Z m9v", ""},
        {"====", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(UserData::ParseData(c.text), c.bytes) << c.text;
}

TEST_F(UserDataTest, AbsentKeysReadAsZeroFalseAndEmpty) {
    EXPECT_EQ(UserData::getIntegerForKey("never"), 0);
    EXPECT_FALSE(UserData::getBoolForKey("never"));
    EXPECT_EQ(UserData::getStringForKey("never"), "");
}

TEST_F(UserDataTest, IntegersAreStoredAsEncodedDecimalTextAndFlushed) {
    UserData::setIntegerForKey("shengyin", -5);
    EXPECT_EQ(store().getString("shengyin"), "LTU=");
    reopenStore();  // the write reached the file
    EXPECT_EQ(UserData::getIntegerForKey("shengyin"), -5);

    UserData::setIntegerForKey("ismusicon", 2147483647);
    EXPECT_EQ(UserData::getIntegerForKey("ismusicon"), 2147483647);
}

TEST_F(UserDataTest, BoolReadsOfStoredStrings) {
    struct Case {
        const char* text;
        bool value;
    };
    const Case cases[] = {{"", false},    {"0", false}, {"false", false}, {"true", true},
                          {"yes", true},  {"2", true},  {"FALSE", true},  {"00", true}};
    for (const Case& c : cases) {
        UserData::setStringForKey("flag", c.text);
        EXPECT_EQ(UserData::getBoolForKey("flag"), c.value) << '"' << c.text << '"';
    }
}

TEST_F(UserDataTest, IntegerReadsUseLeadingDigitsOnly) {
    UserData::setStringForKey("n", "42abc");
    EXPECT_EQ(UserData::getIntegerForKey("n"), 42);
    UserData::setStringForKey("n", "abc");
    EXPECT_EQ(UserData::getIntegerForKey("n"), 0);
    // Text stored past the padding by another writer is not read.
    store().setString("n", "MQ==OTk5");
    EXPECT_EQ(UserData::getIntegerForKey("n"), 1);
    // An unencoded value goes through the decoder like any other.
    store().setString("n", "1");
    EXPECT_EQ(UserData::getIntegerForKey("n"), 0);
    // Numbers beyond the int range stop at its limits instead of wrapping.
    UserData::setStringForKey("n", "99999999999");
    EXPECT_EQ(UserData::getIntegerForKey("n"), 2147483647);
    UserData::setStringForKey("n", "-99999999999");
    EXPECT_EQ(UserData::getIntegerForKey("n"), -2147483647 - 1);
}

}  // namespace
