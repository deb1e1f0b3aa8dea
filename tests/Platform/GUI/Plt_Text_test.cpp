// Fonts and DrawText: metrics of the Arial requests, layout rules, and the drawn text against
// golden pictures.
#include "Kt_Pictures.h"

#include "Platform/GUI/Plt_DC.h"
#include "Platform/GUI/Plt_Font.h"
#include "Platform/GUI/Plt_Region.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace
{
std::unique_ptr<Plt_Font> MakeFont(int32_t inHeight, const char* inFace, int32_t inWeight = 0,
                                   bool inItalic = false)
{
    Plt_LogFont request;
    request.height = inHeight;
    request.weight = inWeight;
    request.italic = inItalic ? 1 : 0;
    request.clipPrecision = 8;
    request.quality = 5;
    std::strncpy(request.faceName, inFace, sizeof request.faceName - 1);
    return Plt_Font::Create(request);
}

TEST(Plt_Font, HeightsFollowTheWindowsRequest)
{
    ASSERT_FALSE(Plt_Font::FaceFolder().empty()) << "Liberation Sans is not installed";
    // A negative height is the em size: Arial's cell is about 1.117 em.
    const auto em13 = MakeFont(-13, "Arial");
    ASSERT_TRUE(em13);
    EXPECT_EQ(em13->Metrics().ascent, 12);
    EXPECT_EQ(em13->Metrics().descent, 3);
    EXPECT_EQ(em13->Metrics().height, 15);
    EXPECT_EQ(em13->Metrics().internalLeading, 2);
    // A positive height is the cell.
    const auto cell14 = MakeFont(14, "Arial");
    ASSERT_TRUE(cell14);
    EXPECT_EQ(cell14->Metrics().height, 14);
    EXPECT_EQ(cell14->Metrics().descent, 3);
}

TEST(Plt_Font, FaceNamesAndWeightChooseTheFace)
{
    const std::string text = "Master Fader 12";
    const auto regular = MakeFont(-16, "Arial");
    const auto boldByName = MakeFont(-16, "Arial Bold");
    const auto boldByWeight = MakeFont(-16, "Arial", 700);
    const auto italic = MakeFont(-16, "Arial Italic");
    const auto boldItalic = MakeFont(-16, "Arial", 700, true);
    ASSERT_TRUE(regular && boldByName && boldByWeight && italic && boldItalic);
    EXPECT_GT(boldByName->TextWidth(text), regular->TextWidth(text));
    EXPECT_EQ(boldByName->TextWidth(text), boldByWeight->TextWidth(text));
    EXPECT_EQ(boldByName->Metrics().weight, 700);
    EXPECT_EQ(italic->Metrics().italic, 1);
    EXPECT_EQ(boldItalic->Metrics().weight, 700);
    EXPECT_EQ(boldItalic->Metrics().italic, 1);
    // Larger requests give wider text; control characters take no room.
    EXPECT_GT(MakeFont(-24, "Arial")->TextWidth(text), regular->TextWidth(text));
    EXPECT_EQ(regular->TextWidth("a\x01"), regular->TextWidth("a"));
}

struct TextCanvas
{
    Plt_Bitmap bitmap;
    Plt_DC dc;
    std::unique_ptr<Plt_Font> font = MakeFont(-13, "Arial");
    TextCanvas(int32_t inWidth, int32_t inHeight) : bitmap(inWidth, inHeight), dc(&bitmap)
    {
        dc.FillRect(bitmap.Bounds(), Plt_Brush::Solid(Plt_RGB(255, 255, 255)));
        dc.SelectFont(font.get());
        dc.SetBkMode(ePlt_BkMode_Transparent);
    }
};

TEST(Plt_DrawText, CalcRectMeasuresLinesBreaksAndEllipses)
{
    TextCanvas canvas(1, 1);
    Plt_DC& dc = canvas.dc;
    const int32_t lineHeight = canvas.font->Metrics().height;
    const Plt_Size extent = dc.GetTextExtent("Input Channel");

    Plt_Rect rect{10, 20, 300, 40};
    EXPECT_EQ(dc.DrawText("Input Channel", rect, cPlt_DT_SingleLine | cPlt_DT_CalcRect),
              lineHeight);
    EXPECT_EQ(rect, (Plt_Rect{10, 20, 10 + extent.cx, 20 + lineHeight}));

    // Word breaks at spaces: each word alone fits, two do not.
    const int32_t wordWidth = dc.GetTextExtent("Channel").cx;
    rect = {0, 0, wordWidth + 2, 0};
    EXPECT_EQ(dc.DrawText("Input Channel Name", rect, cPlt_DT_WordBreak | cPlt_DT_CalcRect),
              3 * lineHeight);
    EXPECT_EQ(rect.right, wordWidth);
    // Hard line breaks in every form.
    rect = {0, 0, 500, 0};
    EXPECT_EQ(dc.DrawText("one\r\ntwo\nthree\rfour", rect, cPlt_DT_CalcRect), 4 * lineHeight);

    // The end ellipsis keeps the text within the rectangle.
    rect = {0, 0, extent.cx - 1, 0};
    dc.DrawText("Input Channel", rect, cPlt_DT_SingleLine | cPlt_DT_EndEllipsis | cPlt_DT_CalcRect);
    EXPECT_LE(rect.right, extent.cx - 1);
    EXPECT_GT(rect.right, dc.GetTextExtent("...").cx);

    // Prefix characters: "&&" is one '&', a single '&' is dropped.
    rect = {0, 0, 500, 0};
    dc.DrawText("A&&B&C", rect, cPlt_DT_SingleLine | cPlt_DT_CalcRect);
    EXPECT_EQ(rect.right, dc.GetTextExtent("A&BC").cx);
    dc.DrawText("A&&B", rect, cPlt_DT_SingleLine | cPlt_DT_CalcRect | cPlt_DT_NoPrefix);
    EXPECT_EQ(rect.right, dc.GetTextExtent("A&&B").cx);

    // Tabs expand to multiples of 8 (or the given count of) average character widths.
    const int32_t average = canvas.font->Metrics().aveCharWidth;
    rect = {0, 0, 500, 0};
    dc.DrawText("\tx", rect, cPlt_DT_SingleLine | cPlt_DT_ExpandTabs | cPlt_DT_CalcRect);
    EXPECT_EQ(rect.right, 8 * average + dc.GetTextExtent("x").cx);
    rect = {0, 0, 500, 0};
    dc.DrawText("\tx", rect, cPlt_DT_SingleLine | cPlt_DT_ExpandTabs | cPlt_DT_TabStop | (4 << 8));
    EXPECT_EQ(rect, (Plt_Rect{0, 0, 500, 0})) << "the tab count replaces the calculate flag";

    // Vertical centring answers the distance to the text's bottom.
    rect = {0, 10, 100, 50};
    EXPECT_EQ(dc.DrawText("x", rect, cPlt_DT_SingleLine | cPlt_DT_VCenter),
              (40 - lineHeight) / 2 + lineHeight);
    EXPECT_EQ(dc.DrawText("x", rect, cPlt_DT_SingleLine | cPlt_DT_Bottom), 40);

    rect = {5, 5, 50, 50};
    EXPECT_EQ(dc.DrawText("", rect, cPlt_DT_SingleLine | cPlt_DT_CalcRect), 0);
    EXPECT_EQ(rect, (Plt_Rect{5, 5, 5, 5 + lineHeight}));
}

TEST(Plt_DrawText, AlignedBrokenAndEllipsisedTextMatchesTheGolden)
{
    TextCanvas canvas(240, 150);
    Plt_DC& dc = canvas.dc;
    const Plt_Brush frame = Plt_Brush::Solid(Plt_RGB(160, 160, 160));
    struct Box
    {
        Plt_Rect rect;
        uint32_t format;
        const char* text;
    };
    const Box boxes[] = {
        {{5, 5, 115, 30}, 0x825, "Centred"},         // centre, vcentre, single
        {{125, 5, 235, 30}, 0x26, "Right &Aligned"}, // right, vcentre, single, prefix
        {{5, 40, 115, 145}, cPlt_DT_WordBreak, "Words that break at the spaces of the box"},
        {{125, 40, 235, 60}, 0x8824, "An ellipsis ends this long text"},
    };
    for (const Box& box : boxes)
    {
        dc.FrameRect(box.rect, frame);
        Plt_Rect rect = box.rect;
        dc.SetTextColor(Plt_RGB(0, 0, 0));
        dc.DrawText(box.text, rect, box.format);
    }
    // Opaque background and a larger bold face in colour.
    const auto bold = MakeFont(-17, "Arial Bold");
    dc.SelectFont(bold.get());
    dc.SetBkMode(ePlt_BkMode_Opaque);
    dc.SetBkColor(Plt_RGB(255, 230, 150));
    dc.SetTextColor(Plt_RGB(200, 0, 0));
    Plt_Rect rect{125, 70, 235, 145};
    dc.DrawText("Bold\ttab", rect, cPlt_DT_ExpandTabs);
    EXPECT_TRUE(Kt::MatchesGolden(canvas.bitmap, "drawtext"));
}

TEST(Plt_DrawText, TextAlignmentAndTheCurrentPosition)
{
    // Two draws that continue at the current position make the same picture as one.
    TextCanvas pieces(80, 20);
    TextCanvas whole(80, 20);
    pieces.dc.SetTextAlign(cPlt_TA_UpdateCP);
    pieces.dc.MoveTo(3, 2);
    Plt_Rect rect{0, 0, 80, 20};
    pieces.dc.DrawText("Gain ", rect, cPlt_DT_NoPrefix | cPlt_DT_Center);
    pieces.dc.TextOut(0, 0, "+3 dB");
    EXPECT_EQ(pieces.dc.GetCurrentPosition().x, 3 + pieces.dc.GetTextExtent("Gain +3 dB").cx);
    whole.dc.TextOut(3, 2, "Gain +3 dB");
    EXPECT_EQ(pieces.bitmap.GetDIBits(false), whole.bitmap.GetDIBits(false));

    // Right and baseline alignment place the text's end and baseline on the point.
    TextCanvas aligned(80, 20);
    aligned.dc.SetTextAlign(cPlt_TA_Right | cPlt_TA_Baseline);
    const Plt_Size extent = aligned.dc.GetTextExtent("Gain +3 dB");
    aligned.dc.TextOut(3 + extent.cx, 2 + aligned.font->Metrics().ascent, "Gain +3 dB");
    EXPECT_EQ(aligned.bitmap.GetDIBits(false), whole.bitmap.GetDIBits(false));
}

TEST(Plt_DrawText, ClipsToItsRectangleUnlessTold)
{
    TextCanvas clipped(60, 20);
    TextCanvas unclipped(60, 20);
    for (TextCanvas* canvas : {&clipped, &unclipped})
    {
        Plt_Rect rect{0, 0, 20, 20};
        canvas->dc.DrawText("Wide text", rect,
                            cPlt_DT_SingleLine | (canvas == &unclipped ? cPlt_DT_NoClip : 0u));
    }
    auto inked = [](const Plt_Bitmap& inBitmap, int32_t inFromX)
    {
        for (int32_t y = 0; y < inBitmap.Height(); ++y)
            for (int32_t x = inFromX; x < inBitmap.Width(); ++x)
                if ((inBitmap.GetPixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                    return true;
        return false;
    };
    EXPECT_TRUE(inked(clipped.bitmap, 0));
    EXPECT_FALSE(inked(clipped.bitmap, 20));
    EXPECT_TRUE(inked(unclipped.bitmap, 20));
}

// Whether two glyph boxes of the line share a column.
bool GlyphsOverlap(const Plt_Font& inFont, const std::string& inText)
{
    int32_t pen = 0, right = INT32_MIN;
    for (char c : inText)
    {
        const Plt_Font::Glyph& glyph = inFont.GetGlyph(c);
        if (glyph.width > 0 && pen + glyph.left < right)
            return true;
        if (glyph.width > 0)
            right = std::max(right, pen + glyph.left + glyph.width);
        pen += glyph.advance;
    }
    return false;
}

// A line is drawn as if each character were drawn alone where the line puts it, one after the
// other: whether the glyphs stand side by side or overlap (italics), whole or cut by a clip region
// of several rectangles, on any background.
TEST(Plt_DrawText, ALineCoversAsItsCharactersDrawnOneByOne)
{
    struct Case
    {
        const char* name;
        const char* text;
        bool italic;
        std::vector<Plt_Rect> clip; // none: the whole canvas
    };
    const Case cases[] = {
        {"side by side", "042 Snapshot of scene 11", false, {}},
        {"overlapping", "Waffle fjord gravy", true, {}},
        {"cut through the glyphs",
         "042 Snapshot of scene 11",
         false,
         {{13, 0, 47, 9}, {60, 7, 95, 30}, {120, 3, 122, 12}}},
        {"overlapping and cut", "Waffle fjord gravy", true, {{5, 6, 40, 30}, {52, 0, 88, 11}}},
        {"out of the clip", "042 Snapshot", false, {{0, 25, 200, 30}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto font = MakeFont(-14, "Arial", 0, c.italic);
        ASSERT_TRUE(font);
        ASSERT_EQ(GlyphsOverlap(*font, c.text), c.italic);
        Plt_Bitmap line(200, 30), oneByOne(200, 30);
        for (Plt_Bitmap* bitmap : {&line, &oneByOne})
        {
            // A background of every shade, alpha included, so that an untouched pixel shows.
            for (int32_t y = 0; y < 30; ++y)
                for (int32_t x = 0; x < 200; ++x)
                    bitmap->SetPixel(x, y,
                                     static_cast<Plt_Pixel>(x * 0x01030507u + y * 0x07050301u));
        }
        Plt_Region clip;
        for (const Plt_Rect& r : c.clip)
            clip.Combine(clip, Plt_Region(r), ePlt_RegionCombine_Or);
        Plt_DC lineDC(&line), oneDC(&oneByOne);
        for (Plt_DC* dc : {&lineDC, &oneDC})
        {
            dc->SelectFont(font.get());
            dc->SetBkMode(ePlt_BkMode_Transparent);
            dc->SetTextColor(Plt_RGB(0x88, 0x24, 0xDE));
            if (!c.clip.empty())
                dc->SelectClipRgn(&clip);
        }
        lineDC.TextOut(3, 4, c.text);
        const std::string text = c.text;
        for (size_t i = 0; i < text.size(); ++i)
            oneDC.TextOut(3 + oneDC.GetTextExtent(text.substr(0, i)).cx, 4, text.substr(i, 1));
        int32_t differing = 0;
        for (int32_t y = 0; y < 30; ++y)
            for (int32_t x = 0; x < 200; ++x)
                differing += line.GetPixel(x, y) != oneByOne.GetPixel(x, y);
        EXPECT_EQ(differing, 0);
    }
}
} // namespace
