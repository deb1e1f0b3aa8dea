// The bitmap cache over small packs made by the test: raw and encoded pixels, drawing opaque and
// alpha images, the hit test, failures; and, with real processes, a program without its pack.
#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"

#include "LSCmn/Cmn_String.h"
#include "Platform/GUI/Plt_DC.h"
#include "Utilities/PngConvertor/Art_Pack.h"
#include "Utilities/PngConvertor/BIN_EncodeDecode.h"
#include "tests/GUI/Kt_GUISupport.h"
#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Support/Kt_Child.h"
#include "tests/Support/Kt_ScopedEnv.h"
#include "tests/Support/Kt_TestEnv.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using testing::HasSubstr;

namespace
{
constexpr Plt_Pixel cRed = 0xFFFF0000;
constexpr Plt_Pixel cGreen = 0xFF00FF00;
constexpr Plt_Pixel cClear = 0x00000000;
constexpr Plt_Pixel cHalfBlue = 0x80000080; // premultiplied: half-transparent blue

// An 8 x 2 image: red, then a transparent pixel, then green; half-blue on the second row.
Plt_Bitmap Sample()
{
    Plt_Bitmap image(8, 2);
    for (int32_t x = 0; x < 8; ++x)
    {
        image.SetPixel(x, 0, x == 1 ? cClear : x < 4 ? cRed : cGreen);
        image.SetPixel(x, 1, cHalfBlue);
    }
    return image;
}

std::vector<uint8_t> Header(int32_t inWidth, int32_t inHeight, int32_t inBits)
{
    Art_Resource resource = Art_MakeBitmap(Plt_Bitmap(inWidth, inHeight));
    std::vector<uint8_t> header(resource.bytes.begin(), resource.bytes.begin() + 40);
    header[14] = static_cast<uint8_t>(inBits);
    header.insert(header.end(), {0, 0, 0, 0}); // the colour entry
    return header;
}

std::vector<uint8_t> Concat(std::vector<uint8_t> inFirst, const std::vector<uint8_t>& inSecond)
{
    inFirst.insert(inFirst.end(), inSecond.begin(), inSecond.end());
    return inFirst;
}

class GUI_BitmapMapTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mFolder = testing::TempDir() + "/bitmap-map-" + std::to_string(getpid());
        std::filesystem::create_directories(mFolder);
        const std::vector<uint8_t> pixels = Sample().GetDIBits(true); // 64 bytes, bottom-up
        std::vector<uint8_t> block(2 * pixels.size());
        uint8_t* cursor = block.data();
        ASSERT_TRUE(BIN_Encode(pixels.data(), pixels.data() + pixels.size(), cursor,
                               block.data() + block.size()));
        block.resize(cursor - block.data());
        ASSERT_LT(block.size(), pixels.size());

        Art_PackWriter pack;
        pack.Add("ALPHABITMAP", 1, Concat(Header(8, 2, 32), pixels));
        pack.Add("ALPHABITMAP", 2, Concat(Header(8, 2, 32), block));
        // A raw payload that happens to begin like an encoded block stays raw.
        std::vector<uint8_t> lookalike = pixels;
        lookalike[0] = eBIN_Method_Patterns;
        pack.Add("ALPHABITMAP", 3, Concat(Header(8, 2, 32), lookalike));
        pack.Add("ALPHABITMAP", 4, Art_MakeAlphaBitmap(Sample(), 24).bytes);
        // 1 bit per pixel: rows 0xF0 (top) and 0x0F, each padded to 4 bytes, bottom-up.
        pack.Add("ALPHABITMAP", 5, Concat(Header(8, 2, 1), {0x0F, 0, 0, 0, 0xF0, 0, 0, 0}));
        pack.Add("BITMAP", 6, Art_MakeBitmap(Sample()).bytes);
        std::vector<uint8_t> damaged(block.begin(), block.end() - 3);
        pack.Add("ALPHABITMAP", 7, Concat(Header(8, 2, 32), damaged));
        pack.Add("ALPHABITMAP", 8, std::vector<uint8_t>(20, 0));
        ASSERT_TRUE(pack.Write(mFolder + "/test.pack"));
        mMap = std::make_unique<GUI_BitmapMap>(Cmn_String((mFolder + "/test.pack").c_str()));
    }
    void TearDown() override { std::filesystem::remove_all(mFolder); }

    // The image drawn over a grey 8 x 2 background.
    Plt_Bitmap DrawnOverGrey(int32_t inID, bool inForceOpaque = false, int32_t inSourceX = 0)
    {
        Plt_Bitmap target(8, 2);
        target.Fill(0xFF808080);
        Plt_DC dc(&target);
        mMap->GetBitmap(inID)->Draw(&dc, 0, 0, -1, -1, inSourceX, 0, nullptr, inForceOpaque, 255);
        return target;
    }

    std::string mFolder;
    std::unique_ptr<GUI_BitmapMap> mMap;
};
} // namespace

TEST_F(GUI_BitmapMapTest, TheCacheHandsOutOneImagePerNumberLoadedOnFirstUse)
{
    GUI_Bitmap* image = mMap->GetBitmap(-1);
    EXPECT_EQ(mMap->GetBitmap(-1), image);
    EXPECT_EQ(image->GetWidth(), 8);
    EXPECT_EQ(image->GetHeight(), 2);
    EXPECT_TRUE(image->HasAlpha());
    EXPECT_FALSE(mMap->GetBitmap(-4)->HasAlpha()); // 24 bits
    EXPECT_FALSE(mMap->GetBitmap(6)->HasAlpha());  // BITMAP
}

TEST_F(GUI_BitmapMapTest, RawAndEncodedPixelsGiveTheSameImage)
{
    const Plt_Bitmap raw = mMap->GetBitmap(-1)->GetBitmap();
    const Plt_Bitmap& encoded = mMap->GetBitmap(-2)->GetBitmap();
    const Plt_Bitmap sample = Sample();
    EXPECT_EQ(raw.GetDIBits(false), sample.GetDIBits(false));
    EXPECT_EQ(encoded.GetDIBits(false), sample.GetDIBits(false));
    // A full-size payload is copied as it is, whatever its first byte.
    const Plt_Bitmap& lookalike = mMap->GetBitmap(-3)->GetBitmap();
    EXPECT_EQ(lookalike.GetPixel(0, 1) & 0xFF, eBIN_Method_Patterns);
}

TEST_F(GUI_BitmapMapTest, OpaqueImagesAreCopiedAndAlphaImagesBlended)
{
    // 24-bit: copied, so its colours replace the background (alpha bytes 0, as drawn pixels have).
    const Plt_Bitmap opaque = DrawnOverGrey(-4);
    EXPECT_EQ(opaque.GetPixel(0, 0) & 0xFFFFFF, cRed & 0xFFFFFF);
    EXPECT_EQ(opaque.GetPixel(1, 0) & 0xFFFFFF, 0u);
    // 32-bit: the transparent pixel leaves the background, the half-blue one mixes with it.
    const Plt_Bitmap blended = DrawnOverGrey(-1);
    EXPECT_EQ(blended.GetPixel(0, 0) & 0xFFFFFF, cRed & 0xFFFFFF);
    EXPECT_EQ(blended.GetPixel(1, 0) & 0xFFFFFF, 0x808080u);
    const Plt_Colour mixed = Plt_PixelToColour(blended.GetPixel(0, 1));
    EXPECT_NEAR(Plt_GetRValue(mixed), 0x40, 1);
    EXPECT_NEAR(Plt_GetBValue(mixed), 0xC0, 1);
    // Forced opaque: a plain copy.
    EXPECT_EQ(DrawnOverGrey(-1, true).GetPixel(1, 0) & 0xFFFFFF, 0u);
    // -1 keeps the full image size from a source offset: the part beyond the image stays as it was.
    const Plt_Bitmap shifted = DrawnOverGrey(6, false, 4);
    EXPECT_EQ(shifted.GetPixel(0, 0) & 0xFFFFFF, cGreen & 0xFFFFFF);
    EXPECT_EQ(shifted.GetPixel(5, 0) & 0xFFFFFF, 0x808080u);
}

TEST_F(GUI_BitmapMapTest, BlendingAppliesTheConstantAlphaOnTopOfThePixels)
{
    Plt_Bitmap target(8, 2);
    target.Fill(0xFF000000);
    Plt_DC dc(&target);
    EXPECT_TRUE(mMap->GetBitmap(-1)->DrawBlended(&dc, 0, 0, -1, -1, 0, 0, 128));
    EXPECT_NEAR(Plt_GetRValue(Plt_PixelToColour(target.GetPixel(0, 0))), 0x80, 1);
    EXPECT_TRUE(mMap->GetBitmap(-4)->DrawBlended(&dc, 0, 0, -1, -1, 0, 0, 255));
    EXPECT_EQ(target.GetPixel(1, 0) & 0xFFFFFF, 0u); // no per-pixel alpha: the black pixel covers
}

TEST_F(GUI_BitmapMapTest, TheHitTestReadsAlphaOrTheClearBits)
{
    GUI_Bitmap* alpha = mMap->GetBitmap(-1);
    EXPECT_TRUE(alpha->IsOpaqueAt(0, 0));
    EXPECT_FALSE(alpha->IsOpaqueAt(1, 0));
    EXPECT_TRUE(alpha->IsOpaqueAt(5, 1));
    GUI_Bitmap* bits = mMap->GetBitmap(-5);
    EXPECT_FALSE(bits->IsOpaqueAt(0, 0)); // top row 0xF0: set bits on the left
    EXPECT_TRUE(bits->IsOpaqueAt(7, 0));
    EXPECT_TRUE(bits->IsOpaqueAt(0, 1));
    KtLog::Mark mark;
    EXPECT_FALSE(alpha->IsOpaqueAt(8, 0));
    EXPECT_THAT(mark.Since(), HasSubstr("mBits && x >= 0 && x < bm.bmWidth"));
    EXPECT_FALSE(mMap->GetBitmap(-4)->IsOpaqueAt(0, 0)); // 24 bits: never hit
}

TEST_F(GUI_BitmapMapTest, FailuresAreReportedAndDrawNothing)
{
    KtLog::Mark mark;
    GUI_Bitmap* missing = mMap->GetBitmap(-99);
    EXPECT_NE(missing, nullptr);
    EXPECT_EQ(missing->GetWidth(), 0);
    Plt_Bitmap target(8, 2);
    Plt_DC dc(&target);
    missing->Draw(&dc, 0, 0, -1, -1, 0, 0);
    mMap->GetBitmap(-1)->Draw(nullptr, 0, 0, -1, -1, 0, 0);
    EXPECT_EQ(mMap->GetBitmap(-8)->GetWidth(), 0);
    const std::string log = mark.Since();
    EXPECT_THAT(log, HasSubstr("Could not find the Alphabitmap resource #99"));
    EXPECT_THAT(log, HasSubstr("Failed to load image from resource #-99."));
    EXPECT_THAT(log, HasSubstr("Load()"));
    EXPECT_THAT(log, HasSubstr("inDestDC"));
    EXPECT_THAT(log, HasSubstr("resSize >= sizeof(BITMAPINFO)"));
}

TEST_F(GUI_BitmapMapTest, ADamagedImageKeepsWhatWasDecoded)
{
    GUI_Bitmap* damaged = mMap->GetBitmap(-7);
    ASSERT_TRUE(damaged->Load());
    EXPECT_EQ(damaged->GetWidth(), 8);
    // The bottom row came first and was decoded; the end of the top row was cut off and stays
    // black.
    EXPECT_EQ(damaged->GetBitmap().GetPixel(0, 1), cHalfBlue);
    EXPECT_EQ(damaged->GetBitmap().GetPixel(7, 0), 0u);
}

TEST_F(GUI_BitmapMapTest, BmpFilesBecomeImagesOfTheirCaller)
{
    const std::string path = mFolder + "/sample.bmp";
    ASSERT_TRUE(Sample().WriteBMP(path));
    std::unique_ptr<GUI_Bitmap> image(GUI_Bitmap::LoadFromFile(path.c_str()));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetResourceID(), 0);
    EXPECT_EQ(image->GetWidth(), 8);
    EXPECT_FALSE(image->HasAlpha());
    KtLog::Mark mark;
    EXPECT_EQ(GUI_Bitmap::LoadFromFile((mFolder + "/none.bmp").c_str()), nullptr);
    EXPECT_THAT(mark.Since(), HasSubstr("Failed to load image from '"));
}

TEST(GUI_BitmapMapProcess, AProgramWithoutItsPackEndsAtItsFirstImage)
{
    // The peer is copied into a folder of its own: the pack is looked for beside the program.
    const std::string folder = testing::TempDir() + "/pack-peer-" + std::to_string(getpid());
    const std::string home = folder + "/home";
    std::filesystem::create_directories(home);
    const std::string program = folder + "/kt_bitmap_peer";
    std::filesystem::copy_file(Kt::BinFolder() + "/kt_bitmap_peer", program);
    Kt::ScopedEnv homeEnv("KESTRO_HOME", home.c_str());

    std::string output;
    EXPECT_EQ(Kt::RunProgram(program, {}, &output), 0);
    EXPECT_EQ(output, ""); // ended before it could say what it loaded
    std::string logs;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home))
    {
        if (entry.is_regular_file())
        {
            std::ifstream file(entry.path());
            logs += std::string(std::istreambuf_iterator<char>(file), {});
        }
    }
    EXPECT_THAT(logs, HasSubstr("Could not open the GUI resource file!"));

    std::filesystem::copy_file(KtGUI::PackPath(), folder + "/kt_bitmap_peerRes.pack");
    EXPECT_EQ(Kt::RunProgram(program, {}, &output), 0);
    EXPECT_EQ(output, "-330: 876 x 48\n");
    std::filesystem::remove_all(folder);
}
