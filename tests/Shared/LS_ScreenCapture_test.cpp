/*
 * Checks the picture that LS_Startel::ScreenCapture writes, without a real window. The fixture
 * installs a Kt_Window as the capture source, fills it with a known pattern and gives each test a
 * folder named after it. A capture then asks that source for title, size and pixels, and the tests
 * look at what reached the disk. The format is judged by a Python script, so a mistake in the C++
 * writer cannot be repeated in its reader. Failures are checked twice, by the reported text and by
 * the files left behind.
 */
#include "Shared/LS_ScreenCapture.h"

#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Support/Kt_Child.h"
#include "tests/Support/Kt_TestEnv.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using testing::HasSubstr;

namespace
{
// An independent reader of the bitmap file: checks the headers and prints the width, the height,
// the bits per pixel and then each row from the top, as RRGGBB per pixel.
const char* const cBitmapReader = R"(import struct, sys
d = open(sys.argv[1], 'rb').read()
kind, size, reserved, offset = struct.unpack_from('<2sIII', d, 0)
header, w, h, planes, bpp, compression = struct.unpack_from('<IiiHHI', d, 14)
assert kind == b'BM' and size == len(d) and reserved == 0 and offset == 54, 'file header'
assert header == 40 and planes == 1 and compression == 0, 'info header'
row = (w * 3 + 3) // 4 * 4
assert size == 54 + row * h, 'size'
print(w, h, bpp)
for y in range(h):
    at = offset + (h - 1 - y) * row
    print(' '.join('%02x%02x%02x' % (d[at + 3 * x + 2], d[at + 3 * x + 1], d[at + 3 * x])
                   for x in range(w)))
)";

// Whether the name is the prefix, a blank and a time such as "Dec 7 2026, 9_05_33", then ".bmp".
bool IsTimedName(const std::string& inName, const std::string& inPrefix)
{
    // rfind with position 0 looks for a match at the very start only, so a prefix further along
    // does not count.
    if (inName.rfind(inPrefix + " ", 0) != 0)
        return false;
    std::string shape = inName.substr(inPrefix.size() + 1);
    // Digits become 9 and letters A or a, so "Dec 7 2026, 9_05_33.bmp" becomes "Aaa 9 9999,
    // 9_99_99.aaa". The test thus needs no clock, but month names and the extension are checked by
    // shape only.
    for (char& c : shape)
        c = std::isdigit(static_cast<unsigned char>(c))   ? '9'
            : std::isupper(static_cast<unsigned char>(c)) ? 'A'
            : std::islower(static_cast<unsigned char>(c)) ? 'a'
                                                          : c;
    // Day and hour may have one or two digits; minutes and seconds need two.
    for (const char* day : {"9", "99"})
        for (const char* hour : {"9", "99"})
            if (shape == std::string("Aaa ") + day + " 9999, " + hour + "_99_99.aaa")
                return true;
    return false;
}

// The GUI's window as the capture sees it.
class Kt_Window : public LS_CaptureSource
{
public:
    bool GetWindow(Cmn_String& outTitle, int32_t& outWidth, int32_t& outHeight) override
    {
        // The outputs are filled even when the answer is false, so a capture that ignored the
        // result would still find a plausible window and fail the test.
        outTitle = mTitle.c_str();
        outWidth = mWidth;
        outHeight = mHeight;
        return mHasWindow;
    }
    bool CopyPixels(std::vector<uint32_t>& outPixels) override
    {
        outPixels = mPixels;
        return mReadable;
    }

    // Holds a colon and a slash, which a file name has to replace.
    std::string mTitle = "Kestro: Mix/Main";
    int32_t mWidth = 5; // rows of 15 bytes, padded to 16
    int32_t mHeight = 3;
    // The top row comes first, mWidth values to a row, each as 0x00RRGGBB. SetUp fills it once, so
    // a later change of mWidth leaves the values as they are.
    std::vector<uint32_t> mPixels;
    bool mHasWindow = true;
    bool mReadable = true;
};

class LS_ScreenCaptureTest : public KtLog::ReportTest<>
{
protected:
    void SetUp() override
    {
        KtLog::ReportTest<>::SetUp();
        // Red grows with x, green with y, and blue mixes both, so swapped channels, mirrored rows
        // or a shifted row all show. For x = 4, y = 2 the value is 200, 200, 24, which is c8c818.
        for (int32_t y = 0; y < mWindow.mHeight; ++y)
            for (int32_t x = 0; x < mWindow.mWidth; ++x)
                mWindow.mPixels.push_back(
                    static_cast<uint32_t>((x * 50) << 16 | (y * 100) << 8 | (x + 10 * y)));
        // The source is a plain pointer to a member of this fixture, so TearDown has to put the
        // previous one back before mWindow goes.
        mPrevious = LS_Startel::SetCaptureSource(&mWindow);
        mFolder = Kt::HomeFolder() + "/" +
                  testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
        fs::create_directories(mFolder);
    }
    void TearDown() override
    {
        LS_Startel::SetCaptureSource(mPrevious);
        KtLog::ReportTest<>::TearDown();
    }

    // What the independent reader makes of the file.
    std::vector<std::string> ReadBack(const std::string& inPath)
    {
        const std::string script = mFolder + "read_bitmap.py";
        // The stream is a temporary, so the script is closed and complete on disk before Python
        // starts.
        std::ofstream(script) << cBitmapReader;
        Kt::Child reader("/usr/bin/python3", {script, inPath});
        std::vector<std::string> lines;
        for (std::string line; reader.ReadLine(line);)
            lines.push_back(line);
        // An assert that fails in the script ends Python with a non-zero status, which is how
        // wrong headers or a wrong size reach the test.
        EXPECT_EQ(reader.Wait(), 0);
        return lines;
    }
    std::vector<std::string> FilesIn(const std::string& inFolder)
    {
        std::vector<std::string> names;
        // The iterator gives entries in no fixed order and does not enter sub-folders; callers
        // that compare positions must sort.
        for (const fs::directory_entry& entry : fs::directory_iterator(inFolder))
            names.push_back(entry.path().filename().string());
        return names;
    }

    Kt_Window mWindow;
    LS_CaptureSource* mPrevious = nullptr;
    std::string mFolder;
};
} // namespace

TEST_F(LS_ScreenCaptureTest, TheFileIsABottomUpBitmapOfTheWindow)
{
    ASSERT_TRUE(LS_Startel::ScreenCapture((mFolder + "shot").c_str()));
    // A row of 5 pixels takes 15 bytes and is padded to 16, so the file has 54 + 3 * 16 = 102
    // bytes. The reader turns the rows round, so the list starts with the top one.
    const std::vector<std::string> expected = {
        "5 3 24",
        "000000 320001 640002 960003 c80004",
        "00640a 32640b 64640c 96640d c8640e",
        "00c814 32c815 64c816 96c817 c8c818",
    };
    EXPECT_EQ(ReadBack(mFolder + "shot.bmp"), expected);
    // Counted after ReadBack, which adds its script to the folder. A temporary file left by the
    // capture would make it three.
    EXPECT_EQ(FilesIn(mFolder).size(), 2u); // the picture and the reader
    EXPECT_EQ(mMark.Since(), "");
}

TEST_F(LS_ScreenCaptureTest, FileNames)
{
    struct Case
    {
        const char* mPath;
        const char* mFile;
    };
    // An ending of .bmp is recognised in either case and kept; with another ending, or none,
    // ".bmp" is added after the whole name.
    const Case cases[] = {
        {"upper.BMP", "upper.BMP"},
        {"plain", "plain.bmp"},
        {"other.png", "other.png.bmp"},
    };
    for (const Case& c : cases)
    {
        EXPECT_TRUE(LS_Startel::ScreenCapture((mFolder + c.mPath).c_str()));
        EXPECT_TRUE(fs::is_regular_file(mFolder + c.mFile)) << c.mFile;
    }

    // A folder: the window's title and the time, with the characters that no file name may hold
    // replaced; an untitled window is a screenshot.
    const std::string named = mFolder + "named/";
    fs::create_directories(named);
    EXPECT_TRUE(LS_Startel::ScreenCapture(named.c_str()));
    mWindow.mTitle = "";
    EXPECT_TRUE(LS_Startel::ScreenCapture(named.c_str()));
    std::vector<std::string> files = FilesIn(named);
    // Sorting puts "Kestro_" ahead of "Screenshot", which the two indexes below rely on.
    std::sort(files.begin(), files.end());
    ASSERT_EQ(files.size(), 2u);
    EXPECT_TRUE(IsTimedName(files[0], "Kestro_ Mix_Main")) << files[0];
    EXPECT_TRUE(IsTimedName(files[1], "Screenshot")) << files[1];

    // No path: the root of the system drive, the console's home.
    mWindow.mTitle = "Home";
    EXPECT_TRUE(LS_Startel::ScreenCapture(""));
    bool found = false;
    // The home folder holds other entries as well, so one fitting name is enough and the number of
    // files is not checked.
    for (const std::string& name : FilesIn(Kt::HomeFolder()))
        found = found || IsTimedName(name, "Home");
    EXPECT_TRUE(found);
}

TEST_F(LS_ScreenCaptureTest, AFailedWriteLeavesTheTargetAsItWas)
{
    const std::string target = mFolder + "keep.bmp";
    std::ofstream(target) << "old";
    // A folder already has the temporary file's name, so the write fails before the target is
    // touched.
    fs::create_directories(target + ".tmp"); // the temporary file cannot be made
    EXPECT_FALSE(LS_Startel::ScreenCapture(target.c_str()));
    EXPECT_THAT(mMark.Since(), HasSubstr("file.Create(tempPath, GENERIC_WRITE"));
    std::stringstream text;
    text << std::ifstream(target).rdbuf();
    EXPECT_EQ(text.str(), "old");

    // The target cannot be replaced: the temporary file goes.
    const std::string busy = mFolder + "busy.bmp";
    // A folder that is not empty cannot be replaced by a file, so here the picture is written and
    // only the final move fails.
    fs::create_directories(busy + "/inside");
    EXPECT_FALSE(LS_Startel::ScreenCapture(busy.c_str()));
    EXPECT_THAT(mMark.Since(), HasSubstr("::MoveFileEx(tempPath, inPath"));
    EXPECT_FALSE(fs::exists(busy + ".tmp"));
    EXPECT_TRUE(fs::is_directory(busy + "/inside"));
}

TEST_F(LS_ScreenCaptureTest, WithoutAWindowThereIsNoPicture)
{
    struct Case
    {
        const char* mName;
        bool mSource, mHasWindow, mReadable;
        int32_t mWidth;
        const char* mReport;
    };
    // Each case spoils one condition and keeps the others good, so the report can come only from
    // that check.
    const Case cases[] = {
        {"a program without a window", false, true, true, 5, "hDesktopWnd"},
        {"no window now", true, false, true, 5, "::GetWindowInfo(hDesktopWnd, &guiWindowInfos)"},
        {"unreadable pixels", true, true, false, 5, "::BitBlt("},
        {"an empty window", true, true, true, 0, "inWidth > 0"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        LS_Startel::SetCaptureSource(c.mSource ? &mWindow : nullptr);
        mWindow.mHasWindow = c.mHasWindow;
        mWindow.mReadable = c.mReadable;
        mWindow.mWidth = c.mWidth;
        // A fresh mark for each case, so that the report of an earlier one cannot satisfy this
        // one.
        KtLog::Mark mark;
        EXPECT_FALSE(LS_Startel::ScreenCapture((mFolder + "none").c_str()));
        EXPECT_THAT(mark.Since(), HasSubstr(c.mReport));
        EXPECT_FALSE(fs::exists(mFolder + "none.bmp"));
    }
}
