// Bitmaps in and out: device-independent pixel data, .bmp and PNG files.
#include "tests/Support/Kt_TestEnv.h"

#include "Platform/GUI/Plt_Bitmap.h"
#include "Platform/GUI/Plt_Png.h"

#include <gtest/gtest.h>

namespace
{
TEST(Plt_Bitmap, ReadsBottomUpAndPaddedDeviceIndependentRows)
{
    // 24 bits, 2 x 2, bottom-up: each 6-byte row padded to 8 bytes.
    const uint8_t bits[] = {
        0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0xEE, 0xEE, // bottom row
        0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0xEE, 0xEE, // top row
    };
    Plt_Bitmap bitmap;
    EXPECT_FALSE(bitmap.SetDIBits(2, 2, 24, bits, sizeof bits - 1));
    ASSERT_TRUE(bitmap.SetDIBits(2, 2, 24, bits, sizeof bits));
    EXPECT_EQ(bitmap.GetPixel(0, 0), 0x131211u);
    EXPECT_EQ(bitmap.GetPixel(1, 1), 0x060504u);

    // 32 bits top-down (negative height) keep their alpha; read back bottom-up.
    const uint32_t pixels[] = {0x80112233, 0x00000000, 0xFF445566, 0x01020304};
    ASSERT_TRUE(bitmap.SetDIBits(2, -2, 32, pixels, sizeof pixels));
    EXPECT_EQ(bitmap.GetPixel(0, 0), 0x80112233u);
    const std::vector<uint8_t> out = bitmap.GetDIBits(true);
    ASSERT_EQ(out.size(), 16u);
    EXPECT_EQ(out[0], 0x66); // bottom row first
    EXPECT_EQ(out[15], 0x00);
    EXPECT_FALSE(bitmap.SetDIBits(2, 2, 8, pixels, sizeof pixels));
}

TEST(Plt_Bitmap, IndexedRowsTakeTheirColoursFromThePalette)
{
    const uint32_t palette[] = {0x000000, 0xFFFFFF, 0x112233, 0x445566};
    // 1 bit: 10 pixels in 2 bytes plus padding; the first pixel is the top bit.
    const uint8_t mono[] = {0xA0, 0x40, 0, 0};
    Plt_Bitmap bitmap;
    ASSERT_TRUE(bitmap.SetDIBits(10, -1, 1, mono, sizeof mono, palette));
    EXPECT_EQ(bitmap.GetPixel(0, 0), 0xFFFFFFu);
    EXPECT_EQ(bitmap.GetPixel(1, 0), 0u);
    EXPECT_EQ(bitmap.GetPixel(2, 0), 0xFFFFFFu);
    EXPECT_EQ(bitmap.GetPixel(9, 0), 0xFFFFFFu);
    // 4 bits, bottom-up; an index beyond the palette is black.
    const uint8_t nibbles[] = {0x23, 0x00, 0, 0, 0x31, 0xF0, 0, 0};
    ASSERT_TRUE(bitmap.SetDIBits(3, 2, 4, nibbles, sizeof nibbles, palette));
    EXPECT_EQ(bitmap.GetPixel(0, 0), 0x445566u);
    EXPECT_EQ(bitmap.GetPixel(1, 0), 0xFFFFFFu);
    EXPECT_EQ(bitmap.GetPixel(2, 0), 0u);
    EXPECT_EQ(bitmap.GetPixel(0, 1), 0x112233u);
    EXPECT_FALSE(bitmap.SetDIBits(3, 2, 4, nibbles, sizeof nibbles)) << "no palette";
}

TEST(Plt_Bitmap, BMPAndPNGFilesRoundTrip)
{
    Plt_Bitmap bitmap(3, 2);
    bitmap.SetPixel(0, 0, 0xFF102030);
    bitmap.SetPixel(2, 1, 0x80800000); // half-transparent red, premultiplied
    const std::string bmp = Kt::HomeFolder() + "/image.bmp";
    ASSERT_TRUE(bitmap.WriteBMP(bmp));
    Plt_Bitmap read;
    ASSERT_TRUE(read.ReadBMP(bmp));
    EXPECT_EQ(read.GetDIBits(false), bitmap.GetDIBits(false));
    EXPECT_FALSE(read.ReadBMP(Kt::HomeFolder() + "/missing.bmp"));

    const std::string png = Kt::HomeFolder() + "/image.png";
    ASSERT_TRUE(Plt_Png::Write(bitmap, png, Plt_Png::eAlpha_Premultiplied));
    ASSERT_TRUE(Plt_Png::Read(png, read, Plt_Png::eAlpha_Premultiplied));
    EXPECT_EQ(read.GetDIBits(false), bitmap.GetDIBits(false));
    ASSERT_TRUE(Plt_Png::Read(png, read, Plt_Png::eAlpha_Straight));
    EXPECT_EQ(read.GetPixel(2, 1), 0x80FF0000u);
    ASSERT_TRUE(Plt_Png::Write(bitmap, png, Plt_Png::eAlpha_None));
    ASSERT_TRUE(Plt_Png::Read(png, read, Plt_Png::eAlpha_None));
    EXPECT_EQ(read.GetPixel(0, 0), 0x102030u);
    EXPECT_EQ(read.GetPixel(2, 1), 0x800000u);
    EXPECT_FALSE(Plt_Png::Read(bmp, read, Plt_Png::eAlpha_None));
}

// Mended: a file of the kernel's was written like any (a root GUI renamed its own thread with a
// screen's bytes), and a picture that was not written gave no reason.
TEST(Plt_Bitmap, APNGThatCannotBeWrittenSaysWhy)
{
    const struct
    {
        std::string mPath;
        const char* mWhy;
    } kCases[] = {
        {Kt::HomeFolder() + "/no such folder/x.png", "No such file or directory"},
        {"/proc/self/comm", "it lies among the system's own files (/proc, /sys)"},
    };
    const Plt_Bitmap bitmap(3, 2);
    for (const auto& c : kCases)
    {
        std::string why;
        EXPECT_FALSE(Plt_Png::Write(bitmap, c.mPath, Plt_Png::eAlpha_None, &why)) << c.mPath;
        EXPECT_EQ(why, c.mWhy) << c.mPath;
    }
    std::string why;
    EXPECT_FALSE(
        Plt_Png::Write(Plt_Bitmap(), Kt::HomeFolder() + "/empty.png", Plt_Png::eAlpha_None, &why));
    EXPECT_EQ(why, "the picture is empty");
}
} // namespace
