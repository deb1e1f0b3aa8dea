// The user's own picture: PNG and .bmp files (raw and codec-encoded pixels) loaded and drawn
// scaled, and files that are damaged, too large or of an unknown kind refused whole.
#include "GUI/Toolkit/Drawing/GUI_Picture.h"
#include "Platform/GUI/Plt_DC.h"
#include "Platform/GUI/Plt_Png.h"
#include "Utilities/PngConvertor/BIN_EncodeDecode.h"
#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Support/Kt_TestEnv.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

using testing::HasSubstr;

namespace
{
constexpr Plt_Pixel cPictureRed = 0xFFFF0000;
constexpr Plt_Pixel cBlue = 0xFF0000FF;

class GUI_PictureTest : public KtLog::ReportTest<>
{
protected:
    std::string Path(const char* inName) { return Kt::HomeFolder() + "/" + inName; }

    // 4 x 2: the left half red, the right half blue.
    static Plt_Bitmap Halves()
    {
        // Width comes first: columns 0 and 1 become red, 2 and 3 blue, in both rows.
        Plt_Bitmap picture(4, 2);
        for (int32_t y = 0; y < 2; ++y)
            for (int32_t x = 0; x < 4; ++x)
                picture.SetPixel(x, y, x < 2 ? cPictureRed : cBlue);
        return picture;
    }
    static std::string ReadAll(const std::string& inPath)
    {
        std::ifstream file(inPath, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), {}};
    }
    static void WriteAll(const std::string& inPath, const std::string& inBytes)
    {
        std::ofstream(inPath, std::ios::binary) << inBytes;
    }
    // The halves as a .bmp whose pixel rows are one block of the image codec.
    std::string EncodedBmp()
    {
        // The headers come from a real .bmp written first; just the pixel bytes behind them are
        // replaced, so size fields in the headers still describe the raw picture.
        const std::string raw = Path("raw.bmp");
        EXPECT_TRUE(Halves().WriteBMP(raw));
        std::string bytes = ReadAll(raw);
        uint32_t pixelsAt = 0;
        // Bytes 10 to 13 of a .bmp file hold the offset of its pixel data, little-endian. memcpy
        // reads them without asking for alignment.
        std::memcpy(&pixelsAt, bytes.data() + 10, 4);
        const auto* pixels = reinterpret_cast<const uint8_t*>(bytes.data()) + pixelsAt;
        // The whole file's length serves as the buffer size: longer than the pixel data by the
        // headers, which leaves the encoder some room for its own overhead on so few pixels.
        std::vector<uint8_t> block(bytes.size());
        uint8_t* end = block.data();
        // end goes in as the start of the free space and comes back behind the last byte written,
        // so end - block.data() below is the encoded length.
        EXPECT_TRUE(BIN_EncodeZlib(pixels, pixels + (bytes.size() - pixelsAt), end,
                                   block.data() + block.size()));
        bytes.resize(pixelsAt);
        bytes.append(reinterpret_cast<const char*>(block.data()), end - block.data());
        return bytes;
    }
    // Masks alpha away, so that a screen pixel matches whatever its top byte holds after drawing.
    static Plt_Pixel At(const Plt_Bitmap& inScreen, int32_t inX, int32_t inY)
    {
        return inScreen.GetPixel(inX, inY) & 0xFFFFFF;
    }
};
} // namespace

TEST_F(GUI_PictureTest, PngAndBmpFilesLoadAndDrawAtTheirSizeOrScaled)
{
    ASSERT_TRUE(Plt_Png::Write(Halves(), Path("halves.png"), Plt_Png::eAlpha_Straight));
    ASSERT_TRUE(Halves().WriteBMP(Path("halves.bmp")));
    WriteAll(Path("encoded.bmp"), EncodedBmp());
    for (const char* name : {"halves.png", "halves.bmp", "encoded.bmp"})
    {
        GUI_Picture picture;
        ASSERT_TRUE(picture.LoadFromFile(Path(name).c_str())) << name << mMark.Since();
        Plt_Bitmap screen(10, 6);
        Plt_DC dc(&screen);
        EXPECT_EQ(picture.GetSizeInPixels(&dc), (Plt_Size{4, 2})) << name;
        // All zero: its own size at the origin.
        EXPECT_TRUE(picture.Render(&dc, 0, 0, 0, 0, nullptr));
        EXPECT_EQ(At(screen, 1, 1), cPictureRed & 0xFFFFFF) << name;
        EXPECT_EQ(At(screen, 3, 1), cBlue & 0xFFFFFF) << name;
        // Column 4 is the first beyond the picture; it stays zero, which shows that the all-zero
        // rectangle did not stretch the picture to the screen.
        EXPECT_EQ(At(screen, 4, 0), 0u) << name;
        // Scaled into (2, 2, 10, 6): twice as large.
        picture.Render(&dc, 2, 2, 10, 6, nullptr);
        // The target is 8 x 4, so screen x maps back to (x - 2) / 2: 5 gives column 1, red, and 6
        // gives column 2, blue. The two probes sit on either side of the colour edge.
        EXPECT_EQ(At(screen, 5, 5), cPictureRed & 0xFFFFFF) << name;
        EXPECT_EQ(At(screen, 6, 2), cBlue & 0xFFFFFF) << name;
    }
}

TEST_F(GUI_PictureTest, DamagedLargeOrUnknownFilesAreRefusedWholeWithAReport)
{
    ASSERT_TRUE(Plt_Png::Write(Halves(), Path("good.png"), Plt_Png::eAlpha_Straight));
    const std::string png = ReadAll(Path("good.png"));
    const std::string bmp = EncodedBmp();
    ASSERT_TRUE(Plt_Png::Write(Plt_Bitmap(GUI_Picture::cMaxSide + 1, 1), Path("wide.png"),
                               Plt_Png::eAlpha_None));
    std::string wideBmp = bmp;
    const int32_t tall = 100000;
    // Bytes 22 to 25 of a .bmp hold the height. The pixel data stays as it was, yet the expected
    // reason is "too large", so the size has to be judged before the pixels are found not to
    // match.
    std::memcpy(wideBmp.data() + 22, &tall, 4);
    struct Case
    {
        const char* name;
        std::string bytes; // empty: the file is already there
        const char* reason;
    } cases[] = {
        {"cut.png", png.substr(0, png.size() - 20), "damaged"},
        {"wide.png", "", "too large"},
        {"tall.bmp", wideBmp, "too large"},
        {"cut.bmp", bmp.substr(0, bmp.size() - 4), "damaged"},
        {"notes.txt", "Monitor mix for the drummer", "not known"},
        {"empty.png", std::string(), "not known"},
    };
    // An empty bytes field means "already there" to the loop, so the empty file has to be written
    // here, beforehand.
    WriteAll(Path("empty.png"), "");
    for (const Case& c : cases)
    {
        if (!c.bytes.empty())
            WriteAll(Path(c.name), c.bytes);
        GUI_Picture picture;
        ASSERT_TRUE(picture.LoadFromFile(Path("good.png").c_str()));
        // Taken after the good load, so that the text searched below holds the reports of the
        // refused load.
        mMark = KtLog::Mark();
        EXPECT_FALSE(picture.LoadFromFile(Path(c.name).c_str())) << c.name;
        EXPECT_FALSE(picture.IsLoaded()) << c.name << ": the old picture went, no new one came";
        EXPECT_THAT(mMark.Since(), HasSubstr(c.name)) << c.name;
        EXPECT_THAT(mMark.Since(), HasSubstr(c.reason)) << c.name;
        Plt_Bitmap screen(4, 4);
        Plt_DC dc(&screen);
        EXPECT_FALSE(picture.Render(&dc, 0, 0, 0, 0, nullptr));
        EXPECT_EQ(picture.GetSizeInPixels(nullptr), (Plt_Size{0, 0}));
    }
}

TEST_F(GUI_PictureTest, APathThatDoesNotOpenKeepsThePictureHeld)
{
    ASSERT_TRUE(Plt_Png::Write(Halves(), Path("kept.png"), Plt_Png::eAlpha_Straight));
    GUI_Picture picture;
    ASSERT_TRUE(picture.LoadFromFile(Path("kept.png").c_str()));
    // Unlike a damaged file, which costs the held picture, a path that cannot be opened leaves it
    // in place.
    EXPECT_FALSE(picture.LoadFromFile(Path("no such picture.png").c_str()));
    EXPECT_TRUE(picture.IsLoaded());
    picture.Release();
    EXPECT_FALSE(picture.IsLoaded());
}
