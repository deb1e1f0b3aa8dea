#include "Kt_Pictures.h"

#include "Platform/GUI/Plt_Png.h"

#include <cstdlib>

std::vector<std::string> Kt::Picture(const Plt_Bitmap& inBitmap,
                                     const std::map<char, Plt_Colour>& inLegend)
{
    std::vector<std::string> rows;
    for (int32_t y = 0; y < inBitmap.Height(); ++y)
    {
        std::string row;
        for (int32_t x = 0; x < inBitmap.Width(); ++x)
        {
            const Plt_Colour colour = Plt_PixelToColour(inBitmap.GetPixel(x, y));
            char shown = '?';
            for (const auto& [c, legendColour] : inLegend)
            {
                if (legendColour == colour)
                {
                    shown = c;
                }
            }
            row += shown;
        }
        rows.push_back(row);
    }
    return rows;
}

testing::AssertionResult Kt::MatchesGolden(const Plt_Bitmap& inBitmap, const std::string& inName)
{
    const std::string path = std::string(KT_GOLDEN_DIR) + "/" + inName + ".png";
    if (std::getenv("KESTRO_UPDATE_GOLDEN"))
    {
        return Plt_Png::Write(inBitmap, path, Plt_Png::eAlpha_None)
                   ? testing::AssertionSuccess() << "golden written"
                   : testing::AssertionFailure() << "cannot write " << path;
    }
    Plt_Bitmap golden;
    if (!Plt_Png::Read(path, golden, Plt_Png::eAlpha_None))
    {
        return testing::AssertionFailure() << "cannot read " << path;
    }
    if (golden.Width() != inBitmap.Width() || golden.Height() != inBitmap.Height())
    {
        return testing::AssertionFailure() << "size differs from " << path;
    }
    int differing = 0;
    for (int32_t y = 0; y < golden.Height(); ++y)
    {
        for (int32_t x = 0; x < golden.Width(); ++x)
        {
            differing += (golden.GetPixel(x, y) & 0xFFFFFF) != (inBitmap.GetPixel(x, y) & 0xFFFFFF);
        }
    }
    if (differing == 0)
    {
        return testing::AssertionSuccess();
    }
    const std::string actual = ::testing::TempDir() + "/" + inName + ".actual.png";
    Plt_Png::Write(inBitmap, actual, Plt_Png::eAlpha_None);
    return testing::AssertionFailure()
           << differing << " pixels differ from " << path << "; the drawing is in " << actual;
}
