// What the settings store does when the folder holds something unexpected:
// links, other writers' temporary files, files it cannot read or move.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/services/Store.h"
#include "tests/engine/support/TempDir.h"
#include "tests/support/TextFile.h"

using engine::Store;
namespace fs = std::filesystem;

namespace {

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

const char kSaved[] = "<settings><int key=\"PlayerPoint\" value=\"7\"/></settings>";

}  // namespace

// Puts first a link and then a plain file under the name settings.xml.tmp. A save that opened this
// name without care would write through the link into "victim", or cut the other file short.
TEST(StoreSafety, SaveNeverFollowsALinkOrReusesAnotherWritersTemporaryFile) {
    TempDir dir;
    writeFile(dir.file("victim"), "precious");
    fs::create_symlink(dir.file("victim"), dir.file("settings.xml.tmp"));
    Store s;
    s.open(dir.path());
    s.setInteger("score", 1);
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(readFile(dir.file("victim")), "precious");
    EXPECT_TRUE(fs::is_symlink(dir.file("settings.xml.tmp")));

    // Another game's half-written temporary file is neither cut short nor renamed into place.
    fs::remove(dir.file("settings.xml.tmp"));
    writeFile(dir.file("settings.xml.tmp"), "<settings><int key=");
    s.setInteger("score", 2);
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(readFile(dir.file("settings.xml.tmp")), "<settings><int key=");
    // Opened while the first store is still alive, so the value comes from the file and not from
    // memory.
    Store reread;
    reread.open(dir.path());
    EXPECT_EQ(reread.getInteger("score"), 2);
}

// Forks two processes that save to one folder at the same time while the parent keeps reading the
// file. Each child reports on the "ready" pipe once its store is open, then waits on "go" until
// the parent lets both start.
TEST(StoreSafety, TwoGamesOnOneFolderNeverLeaveAHalfFileAndOnlyTheOwnerSaves) {
    TempDir dir;
    int ready[2], go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    std::vector<pid_t> writers;
    for (int w = 0; w < 2; ++w) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(ready[0]);
            ::close(go[1]);
            Store s;
            s.open(dir.path());
            char c = 'r';
            (void)!::write(ready[1], &c, 1);
            (void)!::read(go[0], &c, 1);  // both games are open before either saves
            int saved = 0;
            for (int i = 0; i < 300; ++i) {
                // The text is one character longer each time, from 2000 to 2299, so each flush has
                // a changed value to write.
                s.setString("writer" + std::to_string(w), std::string(2000 + i, char('a' + w)));
                saved += s.flush() ? 1 : 0;
            }
            // Leaves without running the test framework's exit code in the child. Code 0 means
            // that all 300 saves worked, 1 that none did, and 2 that ownership was gained or lost
            // on the way.
            _exit(saved == 300 ? 0 : saved == 0 ? 1 : 2);
        }
        writers.push_back(pid);
    }
    ::close(ready[1]);
    ::close(go[0]);
    char c;
    // Waits for one byte from each child. Closing go[1] afterwards gives both of them end of file,
    // which ends their read and starts them together.
    for (int w = 0; w < 2; ++w) ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::close(go[1]);
    int halfFiles = 0;
    for (int i = 0; i < 300; ++i) {
        const std::string text = readFile(dir.file("settings.xml"));
        // Empty text is not counted, as the file may not exist yet when the loop starts. Any other
        // text must have its closing tag, whichever save it came from.
        if (!text.empty() && !has(text, "</settings>")) ++halfFiles;
    }
    std::vector<int> codes;
    for (pid_t pid : writers) {
        int status = 0;
        waitpid(pid, &status, 0);
        // A child killed by a signal gives -1, which fails the comparison below.
        codes.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    }
    ::close(ready[0]);
    // One game owns the folder and saves every time; the other never does.
    std::sort(codes.begin(), codes.end());
    // Which child wins depends on timing, so the codes are compared sorted.
    EXPECT_EQ(codes, (std::vector<int>{0, 1}));
    const std::string text = readFile(dir.file("settings.xml"));
    // The two must differ, so exactly one writer's key is in the file.
    EXPECT_NE(has(text, "writer0"), has(text, "writer1")) << "the second game wrote over the first";
    EXPECT_EQ(halfFiles, 0);
    testing::internal::CaptureStderr();
    Store s;
    s.open(dir.path());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(s.entries().empty());
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    // Directory order is unspecified, hence the sort. The lock file stays behind, but no temporary
    // file may.
    EXPECT_EQ(names, (std::vector<std::string>{"settings.xml", "skybolt.lock"}));
}

TEST(StoreSafety, FileThatCannotBeReadStaysInPlaceAndIsNeverSavedOver) {
    TempDir dir;
    writeFile(dir.file("settings.xml"), kSaved);
    // Every descriptor in use: the file exists but cannot be opened.
    testing::internal::CaptureStderr();
    std::vector<int> held;
    // Duplicates a descriptor until the process limit is reached. The capture needs descriptors
    // too, so it starts before this loop and is read only after the held ones are closed.
    for (int fd; (fd = ::dup(0)) >= 0;) held.push_back(fd);
    Store s;
    s.open(dir.path());
    for (int fd : held) ::close(fd);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(has(err, "Too many open files")) << err;
    EXPECT_FALSE(has(err, "moved")) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    s.setInteger("PlayerPoint", 0);
    // The store never learned what the file holds, so saving its own values would wipe out the 7.
    EXPECT_FALSE(s.flush());
    EXPECT_EQ(readFile(dir.file("settings.xml")), kSaved);
    EXPECT_FALSE(fs::exists(dir.file("settings.xml.corrupt-1")));

    // A folder in the file's place is not a corrupt file either.
    TempDir other;
    fs::create_directory(other.file("settings.xml"));
    testing::internal::CaptureStderr();
    Store t;
    t.open(other.path());
    EXPECT_TRUE(has(testing::internal::GetCapturedStderr(), "Is a directory"));
    EXPECT_FALSE(t.flush());
    EXPECT_TRUE(fs::is_directory(other.file("settings.xml")));
}

TEST(StoreSafety, CorruptFileThatCannotBeMovedAsideIsReportedAndKept) {
    // A folder path so long that the file's own name fits but the name set aside does not.
    TempDir dir;
    std::string deep = dir.path();
    // 200 characters keep each folder name below the usual limit of 255; only the whole path is
    // meant to be too long.
    const std::string part(200, 'd');
    while (deep.size() + 1 + part.size() + std::string("/settings.xml").size() < 4090) deep += "/" + part;
    // Fills up to an exact length. "/settings.xml" has 13 characters, so the folder path ends at
    // 4078 and the file path at 4091, below the limit of 4096; with ".corrupt-1" it would be 4101.
    deep += "/" + std::string(4090 - deep.size() - std::string("/settings.xml").size(), 'e');
    ASSERT_TRUE(fs::create_directories(deep));
    const std::string file = deep + "/settings.xml";
    ASSERT_TRUE(file.size() < 4096 && file.size() + std::string(".corrupt-1").size() >= 4096) << file.size();
    writeFile(file, "<settings><int key=");
    testing::internal::CaptureStderr();
    Store s;
    s.open(deep);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(has(err, "moved to")) << err;
    EXPECT_TRUE(has(err, "could not be moved aside (File name too long)")) << err;
    EXPECT_EQ(readFile(file), "<settings><int key=");
    s.setInteger("score", 1);
    // The damaged file still has its name, so a save would destroy the only copy.
    EXPECT_FALSE(s.flush());
    EXPECT_EQ(readFile(file), "<settings><int key=");
}

// Converting a float outside the range of int is undefined in C++, so the store has to clamp
// before it converts. Text and int attributes with too many digits must end at the same limits,
// and nan becomes 0.
TEST(StoreSafety, ConversionsToIntegerSaturateInsteadOfOverflowing) {
    TempDir dir;
    writeFile(dir.file("settings.xml"),
              "<settings><float key=\"big\" value=\"1e10\"/><float key=\"small\" value=\"-1e10\"/>"
              "<float key=\"nan\" value=\"nan\"/><float key=\"inf\" value=\"inf\"/>"
              "<int key=\"huge\" value=\"99999999999\"/></settings>");
    Store s;
    s.open(dir.path());
    EXPECT_EQ(s.getInteger("big"), 2147483647);
    // The lowest int is written as a difference because 2147483648 alone does not fit an int.
    EXPECT_EQ(s.getInteger("small"), -2147483647 - 1);
    EXPECT_EQ(s.getInteger("nan"), 0);
    EXPECT_EQ(s.getInteger("inf"), 2147483647);
    EXPECT_EQ(s.getInteger("huge"), 2147483647);
    struct Case { const char* text; int value; };
    // Leading spaces and a sign are accepted and reading stops at the first other character, so "
    // +12x" gives 12. Leading zeros must not count towards overflow: the long last text is still
    // 42.
    const Case cases[] = {{"99999999999", 2147483647}, {"-99999999999", -2147483647 - 1},
                          {"  +12x", 12}, {"2147483648", 2147483647}, {"-2147483648", -2147483647 - 1},
                          {"000000000000000000000000000000042", 42}};
    for (const Case& c : cases) {
        s.setString("k", c.text);
        EXPECT_EQ(s.getInteger("k"), c.value) << c.text;
    }
    s.setString("k", "1e99");
    // 1e99 is beyond the largest float, about 3.4e38, and becomes infinity.
    EXPECT_EQ(s.getFloat("k"), HUGE_VALF);
}

TEST(StoreSafety, AFileFarTooBigOrNotRegularIsLeftInPlaceUnread) {
    TempDir dir;
    // Sparse: 1.5 GB on paper, nothing on the disk.
    writeFile(dir.file("settings.xml"), kSaved);
    // Grows the file to 1610612736 bytes, far over the 1048576 named in the message. The valid
    // text at its start must not be loaded either.
    fs::resize_file(dir.file("settings.xml"), 1536ull << 20);
    testing::internal::CaptureStderr();
    Store s;
    s.open(dir.path());
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(has(err, "larger than 1048576 bytes")) << err;
    EXPECT_TRUE(s.entries().empty());
    s.setInteger("PlayerPoint", 1);
    EXPECT_FALSE(s.flush());
    EXPECT_EQ(fs::file_size(dir.file("settings.xml")), 1536ull << 20);
    EXPECT_FALSE(fs::exists(dir.file("settings.xml.corrupt-1")));

    // A FIFO is not waited on, a device not read.
    fs::remove(dir.file("settings.xml"));
    // Opening a FIFO for reading normally blocks until a writer comes, so a plain open would hang
    // the test here.
    ASSERT_EQ(::mkfifo(dir.file("settings.xml").c_str(), 0644), 0);
    testing::internal::CaptureStderr();
    s.open(dir.path());
    err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(has(err, "cannot read settings file")) << err;
    fs::remove(dir.file("settings.xml"));
    // /dev/zero never ends, so reading it to the end would not return.
    fs::create_symlink("/dev/zero", dir.file("settings.xml"));
    testing::internal::CaptureStderr();
    s.open(dir.path());
    err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(has(err, "cannot read settings file")) << err;
    EXPECT_FALSE(s.flush());
    EXPECT_TRUE(fs::is_symlink(dir.file("settings.xml")));
}
