/*
 * Checks the settings store from the outside: values are set, flushed to settings.xml and read
 * back through a second store. Without a folder the store works in memory only. With one, a flush
 * replaces the file when something changed, and a file that cannot be parsed is moved aside first.
 * Several tests also count the lines printed to stderr, since a problem must be reported once and
 * not again on each flush.
 */
#include "engine/services/Store.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>

#include "tests/engine/support/TempDir.h"
#include "tests/support/TextFile.h"

using engine::Store;
namespace fs = std::filesystem;

TEST(Store, EveryTypeSurvivesFlushAndReopen) {
    TempDir dir;
    // Each string is hard for XML in its own way: markup characters, blanks alone, a carriage
    // return that parsers turn into a newline, the end mark of CDATA, and control characters that
    // XML 1.0 forbids.
    const std::string strings[] = {"", "plain", "<a & b> \"q\" 'a'", "中文 ünïcode ✈", "  ", "line\nbreak\r\n\ttab",
                                   "]]> &amp; <!-- -->", "ctrl \x01\x1f"};
    {
        // This store is gone before the next one opens, so the values below can only come from the
        // file.
        Store s;
        s.open(dir.path());
        s.setInteger("int", -123456789);
        s.setBool("yes", true);
        s.setBool("no", false);
        s.setFloat("float", 0.1f);
        s.setFloat("big", -3.4e38f);
        for (size_t i = 0; i < std::size(strings); ++i) s.setString("s" + std::to_string(i), strings[i]);
        // Keys need the same escaping as values.
        s.setInteger("key <&\"'> 键 \n", 7);
        ASSERT_TRUE(s.flush());
    }
    Store s;
    s.open(dir.path());
    EXPECT_EQ(s.getInteger("int"), -123456789);
    EXPECT_TRUE(s.getBool("yes"));
    EXPECT_FALSE(s.getBool("no"));
    // getBool also gives false for an absent key, so the stored type is checked as well.
    EXPECT_TRUE(std::holds_alternative<bool>(s.entries().at("no")));
    EXPECT_EQ(s.getFloat("float"), 0.1f);
    EXPECT_EQ(s.getFloat("big"), -3.4e38f);
    for (size_t i = 0; i < std::size(strings); ++i) EXPECT_EQ(s.getString("s" + std::to_string(i)), strings[i]) << i;
    EXPECT_EQ(s.getInteger("key <&\"'> 键 \n"), 7);
    // The six are int, yes, no, float, big and the odd key; with the eight strings that makes 14,
    // so nothing extra was stored.
    EXPECT_EQ(s.entries().size(), 6u + std::size(strings));
}

TEST(Store, AbsentKeysAndConversionsBetweenTypes) {
    Store s;  // no folder: memory only
    EXPECT_EQ(s.getInteger("none"), 0);
    EXPECT_FALSE(s.getBool("none"));
    EXPECT_EQ(s.getFloat("none"), 0.f);
    EXPECT_EQ(s.getString("none"), "");

    struct Case { const char* text; int asInt; bool asBool; float asFloat; };
    // Numbers are read from the start of the text: "42abc" gives 42, and "2.75" gives 2 as an
    // integer. "true" is true as a bool although its number is 0, while "x9" has no leading number
    // and is false.
    const Case cases[] = {
        {"42abc", 42, true, 42.f}, {"-5", -5, true, -5.f}, {"2.75", 2, true, 2.75f}, {"", 0, false, 0.f},
        {"0", 0, false, 0.f},      {"false", 0, false, 0.f}, {"true", 0, true, 0.f}, {"x9", 0, false, 0.f},
    };
    for (const Case& c : cases) {
        s.setString("k", c.text);
        EXPECT_EQ(s.getInteger("k"), c.asInt) << c.text;
        EXPECT_EQ(s.getBool("k"), c.asBool) << c.text;
        EXPECT_EQ(s.getFloat("k"), c.asFloat) << c.text;
    }

    s.setFloat("k", 2.9f);
    // Cut towards zero, not rounded.
    EXPECT_EQ(s.getInteger("k"), 2);
    EXPECT_TRUE(s.getBool("k"));
    s.setBool("k", true);
    EXPECT_EQ(s.getInteger("k"), 1);
    EXPECT_EQ(s.getFloat("k"), 1.f);
    EXPECT_EQ(s.getString("k"), "true");
    s.setInteger("k", 0);
    EXPECT_FALSE(s.getBool("k"));
    EXPECT_EQ(s.getString("k"), "0");
    // Writing another type replaces the value and its type.
    EXPECT_TRUE(std::holds_alternative<int>(s.entries().at("k")));
    EXPECT_TRUE(s.flush());  // memory-only flush is not a failure
}

TEST(Store, UnreadableFileIsSetAsideAndStoreStartsEmpty) {
    TempDir dir;
    // A file cut short, well-formed XML with the wrong root, and something that is not XML.
    const std::string bad[] = {"<settings><int key=", "<other/>", "\x89PNG garbage"};
    for (size_t i = 0; i < std::size(bad); ++i) {
        writeFile(dir.file("settings.xml"), bad[i]);
        testing::internal::CaptureStderr();
        Store s;
        s.open(dir.path());
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(s.entries().empty());
        // Copies from earlier rounds stay in the folder, so the number goes up: the three rounds
        // leave corrupt-1, corrupt-2 and corrupt-3.
        const std::string aside = dir.file("settings.xml.corrupt-" + std::to_string(i + 1));
        ASSERT_TRUE(fs::exists(aside)) << aside;
        EXPECT_EQ(readFile(aside), bad[i]);  // earlier copies are never overwritten
        EXPECT_FALSE(fs::exists(dir.file("settings.xml")));
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        // The store works normally afterwards.
        s.setInteger("after", 3);
        // Saving is allowed here because the bad file was moved away and its name is free.
        ASSERT_TRUE(s.flush());
        Store again;
        again.open(dir.path());
        EXPECT_EQ(again.getInteger("after"), 3);
        fs::remove(dir.file("settings.xml"));
    }
}

TEST(Store, UnwritableFolderFailsFlushAndReportsOnce) {
    TempDir dir;
    writeFile(dir.file("plain-file"), "x");
    Store s;
    s.open(dir.file("plain-file") + "/data");  // a folder under a file can never exist
    s.setInteger("score", 10);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(s.flush());
    // Fails again, but without a second line on stderr.
    EXPECT_FALSE(s.flush());
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(s.getInteger("score"), 10);  // play goes on with the values in memory
}

TEST(Store, FlushReplacesFileAndLeavesNoTemporary) {
    TempDir dir;
    Store s;
    s.open(dir.path() + "/nested/folder");  // created on open
    s.setString("name", "first");
    ASSERT_TRUE(s.flush());
    s.setString("name", "second");
    ASSERT_TRUE(s.flush());
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path() + "/nested/folder")) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    // Only the lock file may stay beside the settings after two saves.
    EXPECT_EQ(names, (std::vector<std::string>{"settings.xml", "skybolt.lock"}));
    Store reread;
    reread.open(dir.path() + "/nested/folder");
    EXPECT_EQ(reread.getString("name"), "second");
}

TEST(Store, FlushWritesOnlyWhenAValueChanged) {
    TempDir dir;
    const std::string file = dir.file("settings.xml");
    // Every write replaces the file by a new one, so its inode tells whether a flush wrote.
    const auto inode = [&] {
        // 0 stands for a file that is not there.
        struct stat st {};
        return ::stat(file.c_str(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    Store s;
    s.open(dir.path());
    ASSERT_TRUE(s.flush());  // first run: the file is made even with nothing in it
    // The system may reuse the number of a deleted file, so each check compares only with the file
    // just before.
    const ino_t empty = inode();
    ASSERT_NE(empty, ino_t(0));
    s.setInteger("score", 10);
    ASSERT_TRUE(s.flush());
    const ino_t first = inode();
    EXPECT_NE(first, empty);
    s.setInteger("score", 10);  // the same value again
    ASSERT_TRUE(s.flush());
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(inode(), first);
    s.setBool("score", true);  // another type is another value
    ASSERT_TRUE(s.flush());
    const ino_t second = inode();
    EXPECT_NE(second, first);
    Store reread;
    reread.open(dir.path());
    ASSERT_TRUE(reread.flush());  // what was read is what the file holds
    EXPECT_EQ(inode(), second);
    reread.setString("name", "x");
    // The first store is still open on this folder, yet this one saves too: the one-owner rule
    // tested between two processes does not stop a second store in the same process.
    ASSERT_TRUE(reread.flush());
    EXPECT_NE(inode(), second);
}

TEST(Store, SavedHookRunsAfterEachWriteOnly) {
    TempDir dir;
    writeFile(dir.file("plain-file"), "x");
    int saves = 0;
    Store s;
    // Set before any folder is opened; it stays in force through both opens below.
    s.setSavedHook([&] { ++saves; });
    s.setInteger("memory only", 1);
    ASSERT_TRUE(s.flush());
    // A flush without a folder succeeds but writes no file, so the hook does not run.
    EXPECT_EQ(saves, 0);
    s.open(dir.path());
    s.setInteger("score", 10);
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(saves, 1);
    ASSERT_TRUE(s.flush());  // nothing changed: nothing written
    EXPECT_EQ(saves, 1);
    s.open(dir.file("plain-file") + "/data");  // unwritable: no save to copy
    s.setInteger("score", 11);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(s.flush());
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(saves, 1);
}
