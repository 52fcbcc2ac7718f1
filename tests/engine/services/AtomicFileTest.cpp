// The one writer of saved files: whole files or none, never through a link,
// failures (a full disk, a file-size limit, a folder that cannot be synced)
// reported as such.

#include "engine/services/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <vector>

#include "engine/services/Store.h"
#include "tests/engine/support/TempDir.h"
#include "tests/support/TextFile.h"

using engine::AtomicFile;
using engine::Store;
namespace fs = std::filesystem;

namespace {

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Sorted because a directory is listed in no fixed order, and the tests compare the whole list.
std::vector<std::string> namesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// Runs `body` in a child process under a file-size limit of `bytes`; its exit status.
template <class Body>
int underFileSizeLimit(rlim_t bytes, Body body) {
    // The limit is set in a child because it holds for a whole process and, once the hard limit is
    // lowered, an ordinary process cannot raise it again.
    const pid_t pid = fork();
    if (pid == 0) {
        const rlimit limit{bytes, bytes};
        setrlimit(RLIMIT_FSIZE, &limit);
        // Leaves without running destructors or exit handlers. A normal exit would let the child
        // run clean-up that belongs to the parent's test run.
        _exit(body());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // Death by a signal becomes 128 plus its number, so signal 25 gives 153. It can never pass for
    // the 0 that the tests expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

// The link itself is replaced by a regular file and its target stays as it was. The folder listing
// also proves that no temporary remains beside the two files.
TEST(AtomicFile, ReplacesTheFileWholeAndReplacesALinkRatherThanItsTarget) {
    TempDir dir;
    writeFile(dir.file("victim"), "precious");
    fs::create_symlink(dir.file("victim"), dir.file("out.txt"));
    int err = 0;
    EXPECT_EQ(AtomicFile::replace(dir.file("out.txt"), "new", err), AtomicFile::Result::Written);
    EXPECT_EQ(readFile(dir.file("victim")), "precious");
    EXPECT_FALSE(fs::is_symlink(dir.file("out.txt")));
    EXPECT_EQ(readFile(dir.file("out.txt")), "new");
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"out.txt", "victim"}));

    // Into a folder that does not exist: a failure, with its reason.
    EXPECT_EQ(AtomicFile::replace(dir.file("none/out.txt"), "x", err), AtomicFile::Result::Failed);
    EXPECT_EQ(err, ENOENT);
}

// Going over the limit raises SIGXFSZ, which by default ends the process. The child can report
// EFBIG and return 0 only if that signal does not kill it, and the old file must survive the 5000
// byte attempt.
TEST(AtomicFile, AFileSizeLimitFailsTheWriteInsteadOfEndingTheProcess) {
    TempDir dir;
    writeFile(dir.file("out.txt"), "old");
    const int status = underFileSizeLimit(100, [&] {
        int err = 0;
        const bool failed = AtomicFile::replace(dir.file("out.txt"), std::string(5000, 'x'), err) ==
                            AtomicFile::Result::Failed;
        return failed && err == EFBIG ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(readFile(dir.file("out.txt")), "old");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"out.txt"});  // no partial temporary left
}

TEST(StoreWrites, AFileSizeLimitIsAFailedSaveAndPlayGoesOn) {
    TempDir dir;
    // The 4000 character value cannot fit in 200 bytes, so the first flush fails. The store must
    // keep working in memory, and the second flush succeeds once the value is short.
    const int status = underFileSizeLimit(200, [&] {
        Store s;
        s.open(dir.path());
        s.setString("long", std::string(4000, 'x'));
        const bool failed = !s.flush();
        s.setString("long", "short");  // small enough again: saved
        return failed && s.flush() && s.getString("long") == "short" ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
    for (const std::string& name : namesIn(dir.path())) EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;
}

// A failed folder sync comes after the file is in place, so flush() still returns true. Two such
// saves must print one line between them.
TEST(StoreWrites, AFolderSyncFailureSaysTheFileWasSavedAndLaterFailuresAreStillReported) {
    TempDir dir;
    Store s;
    s.open(dir.path());
    AtomicFile::failFolderSyncForTesting(EIO);
    testing::internal::CaptureStderr();
    s.setInteger("score", 1);
    EXPECT_TRUE(s.flush());
    s.setInteger("score", 2);
    EXPECT_TRUE(s.flush());
    // Switched off through the class, as the setting is not tied to this store and would otherwise
    // reach later saves.
    AtomicFile::failFolderSyncForTesting(0);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(has(err, "saved to ")) << err;
    EXPECT_TRUE(has(err, "but the folder could not be synced")) << err;
    EXPECT_FALSE(has(err, "will not be saved")) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    // Reads from disk with a separate store: the value 2 shows that the second save landed too,
    // although it printed nothing.
    Store reread;
    reread.open(dir.path());
    EXPECT_EQ(reread.getInteger("score"), 2);

    // The folder goes away: a real failure, reported.
    fs::remove_all(dir.path());
    // The earlier sync message must not silence this one, so the capture starts afresh.
    testing::internal::CaptureStderr();
    s.setInteger("score", 3);
    EXPECT_FALSE(s.flush());
    err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(has(err, "cannot write settings")) << err;
}

TEST(StoreWrites, TheOwnerRemovesTemporariesOfInterruptedSavesAndNothingElse) {
    TempDir dir;
    // The stale names carry three dash-separated parts after ".tmp". The kept ones come close,
    // with one part, none, or another suffix, and must not be swept away with them.
    const std::vector<std::string> stale = {"settings.xml.tmp-123-1-0badf00d", "window.ini.tmp-9-2-12345678"};
    const std::vector<std::string> kept = {"notes.tmp-1", "settings.xml.corrupt-1", "settings.xml.tmp"};
    for (const std::string& name : stale) writeFile(dir.file(name), "<settings><int key=");
    for (const std::string& name : kept) writeFile(dir.file(name), "keep");
    Store s;
    s.open(dir.path());
    for (const std::string& name : stale) EXPECT_FALSE(fs::exists(dir.file(name))) << name;
    for (const std::string& name : kept) EXPECT_TRUE(fs::exists(dir.file(name))) << name;
}

TEST(StoreWrites, ASecondGameOnTheFolderSaysOnceThatItWillNotSaveAndNeverWrites) {
    TempDir dir;
    Store first;
    first.open(dir.path());
    first.setInteger("LevelScore1", 5000);
    ASSERT_TRUE(first.flush());
    // Written after the first store opened, so its own clean-up at opening cannot take it. Only
    // the second store could remove it.
    writeFile(dir.file("window.ini.tmp-1-1-1"), "an interrupted save of the first game's");
    const pid_t pid = fork();
    if (pid == 0) {
        Store second;
        testing::internal::CaptureStderr();
        second.open(dir.path());
        second.setInteger("LevelScore1", 100);
        // The second flush runs only when the first returned false, so both refusals are tried and
        // the single line of output proves that the message is not repeated.
        const bool wrote = second.flush() || second.flush();
        const std::string err = testing::internal::GetCapturedStderr();
        const bool once = std::count(err.begin(), err.end(), '\n') == 1 && has(err, "another game");
        // The second store still serves its own value, 100, from memory. Every condition is folded
        // into the exit status, since a failed expectation in the child would not reach the
        // parent.
        _exit(!wrote && once && !second.ownsFolder() && second.getInteger("LevelScore1") == 100 ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(fs::exists(dir.file("window.ini.tmp-1-1-1")));  // the second game touched nothing
    // Drops the first store before the folder is opened again, so the value comes from the file:
    // 5000, not the child's 100.
    first = Store();
    Store reread;
    reread.open(dir.path());
    EXPECT_EQ(reread.getInteger("LevelScore1"), 5000);
}
