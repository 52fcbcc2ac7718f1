// Runs skybolt-assets on small resource folders: relative folders, frames
// and pictures whose sizes cannot be honoured, and the exit status of each.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/engine/support/TempDir.h"
#include "tests/support/RunCapture.h"
#include "tools/assetc/Image.h"
#include "tools/assetc/ImageFile.h"

namespace {

namespace fs = std::filesystem;

// Tests write the frames they need with plist() and then start the real program with run(). SetUp
// has already put an 8 x 4 picture, S.png, beside that plist as its texture.
class Viewer : public ::testing::Test {
protected:
    void SetUp() override {
        // With an empty path, dir_ / "res/sheet" would be a folder below the current directory, so
        // SetUp stops before writing anything.
        ASSERT_FALSE(temp_.path().empty());
        fs::create_directories(dir_ / "res/sheet");
        std::string error;
        ASSERT_TRUE(assetc::writePng(assetc::Image(8, 4), (dir_ / "res/sheet/S.png").string(), error)) << error;
    }

    // The plist declares 8 x 4 even when a test replaces S.png with another size. The temporary
    // stream closes at the end of the statement, so the file is complete before run() starts the
    // program.
    void plist(const std::string& frames) const {
        std::ofstream(dir_ / "res/sheet/S.plist") << "<sheet texture=\"S.png\" width=\"8\" height=\"4\">" << frames
                                                  << "</sheet>";
    }

    // Runs in the test folder, so that "res" is a relative resources folder.
    RunResult run(const std::string& args) const {
        // The single quotes keep an executable path with spaces in one piece.
        return runIn(dir_, "'" SKYBOLT_ASSETS_EXE "' --resources res " + args);
    }

    TempDir temp_;
    // Must stay below temp_: members are initialised in order of declaration, and this one reads
    // temp_.
    const fs::path dir_ = temp_.path();
};

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

TEST_F(Viewer, RelativeResourcesFolderIsReadOnce) {
    plist("<frame name=\"A.png\" x=\"0\" y=\"0\" w=\"4\" h=\"4\"/>");
    RunResult r = run("list");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "A.png\tsheet/S.plist\t4x4\n");
    r = run("extract A.png a.png");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(dir_ / "a.png"));
}

TEST_F(Viewer, FramesThatDoNotFitTheSheetAreRefusedWithAMessage) {
    // Huge.png exceeds the sheet in both directions, Off.png starts inside but ends at 6 + 4 = 10
    // of 8, and Neg.png has a negative width. A.png fits.
    plist("<frame name=\"A.png\" x=\"0\" y=\"0\" w=\"4\" h=\"4\"/>"
          "<frame name=\"Huge.png\" x=\"0\" y=\"0\" w=\"2147483647\" h=\"2147483647\"/>"
          "<frame name=\"Off.png\" x=\"6\" y=\"0\" w=\"4\" h=\"4\"/>"
          "<frame name=\"Neg.png\" x=\"0\" y=\"0\" w=\"-3\" h=\"4\"/>");
    for (const char* name : {"Huge.png", "Off.png", "Neg.png"}) {
        const RunResult r = run(std::string("extract ") + name + " out.png");
        EXPECT_EQ(r.status, 1) << name << ": " << r.err;
        EXPECT_TRUE(has(r.err, "does not lie inside its 8x4 sheet")) << r.err;
    }
    const RunResult r = run("contact sheet/S.plist contact.png");
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_TRUE(has(r.err, "Huge.png")) << r.err;
}

TEST_F(Viewer, ContactSheetTooLargeIsRefusedWithAMessage) {
    std::string error;
    ASSERT_TRUE(assetc::writePng(assetc::Image(8, 2048), (dir_ / "res/sheet/S.png").string(), error)) << error;
    std::string frames;
    // Each frame covers exactly the whole 8 x 2048 picture, so the refusal has to come from the
    // size of the combined sheet, not from a frame that sticks out.
    for (int i = 0; i < 200; ++i) frames += "<frame name=\"F" + std::to_string(i) + "\" x=\"0\" y=\"0\" w=\"8\" h=\"2048\"/>";
    plist(frames);
    const RunResult r = run("contact sheet/S.plist contact.png");
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_TRUE(has(r.err, "more than 16384 on a side")) << r.err;
}

TEST_F(Viewer, PictureClaimingAHugeSizeIsRefusedBeforeReading) {
    plist("<frame name=\"A.png\" x=\"0\" y=\"0\" w=\"4\" h=\"4\"/>");
    // A valid PNG start claiming 100000 x 100000 (checksum of the header chunk included).
    const unsigned char png[] = {0x89, 'P',  'N',  'G',  '\r', '\n', 0x1a, '\n', 0,    0,    0,    13,   'I',
                                 'H',  'D',  'R',  0,    1,    0x86, 0xa0, 0,    1,    0x86, 0xa0, 8,    6,
                                 0,    0,    0,    0xa8, 0x52, 0x0b, 0xc8, 0,    0,    0,    0,    'I',  'E',
                                 'N',  'D',  0xae, 0x42, 0x60, 0x82};
    // Written by length and in binary mode, because the data contains zero bytes and line-end
    // characters that must arrive unchanged.
    std::ofstream(dir_ / "res/sheet/S.png", std::ios::binary).write(reinterpret_cast<const char*>(png), sizeof png);
    const RunResult r = run("extract A.png out.png");
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_TRUE(has(r.err, "claims 100000 x 100000 pixels")) << r.err;
}
