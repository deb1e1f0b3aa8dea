// Text of the device context: extents, metrics, TextOut and DrawText with the Windows layout
// rules (prefix characters, tab stops, word breaks at spaces, end ellipsis, alignment).
#include "Platform/GUI/Plt_DC.h"
#include "Platform/GUI/Plt_Font.h"
#include "Platform/GUI/Plt_PixelSpans.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <span>
#include <string>

namespace
{
struct Layout
{
    const Plt_Font& font;
    bool expandTabs = false;
    int32_t tabWidth = 0;

    // Appends where each character of inText starts, and then the text's width.
    void Measure(std::string_view inText, std::vector<int32_t>& outX) const
    {
        int32_t pen = 0;
        outX.push_back(pen);
        for (char c : inText)
        {
            pen = Advance(pen, c);
            outX.push_back(pen);
        }
    }
    int32_t Width(std::string_view inText) const
    {
        int32_t pen = 0;
        for (char c : inText)
        {
            pen = Advance(pen, c);
        }
        return pen;
    }
    int32_t Advance(int32_t inPen, char inChar) const
    {
        return inChar == '\t' && expandTabs ? (inPen / tabWidth + 1) * tabWidth
                                            : inPen + font.Advance(inChar);
    }
};

// One line of laid-out text: its characters in TextScratch::drawn, where each starts in
// TextScratch::x (one more entry than characters: the last is the line's width).
struct Line
{
    size_t text = 0;
    size_t length = 0;
    size_t x = 0;
    int32_t underline = -1; // index of the character marked with '&', or -1
};

// Where one glyph of a line lands, in device pixels.
struct PlacedGlyph
{
    const Plt_Font::Glyph* glyph;
    Plt_Rect box;
};

// DrawText's buffers, kept between calls so that drawing text allocates nothing once they have
// grown. DrawText calls nothing that draws text, so one set per thread serves every context.
struct TextScratch
{
    std::string text;  // the text without prefix characters
    std::string drawn; // the lines as drawn, one after the other
    std::vector<std::pair<size_t, size_t>> spans;
    std::vector<Line> lines;
    std::vector<int32_t> x;
    std::vector<uint8_t> mask; // the coverage of a line's glyphs side by side
    std::vector<PlacedGlyph> placed;
};
thread_local TextScratch tScratch;

// Covers each glyph in turn, as overlapping glyphs need: each covers what the one before left.
void CoverGlyphs(Plt_Bitmap& ioBitmap, const std::vector<Plt_Rect>& inVisible,
                 const Plt_Font& inFont, std::span<const PlacedGlyph> inGlyphs,
                 const Plt_Rect& inClip, Plt_Pixel inColour)
{
    const Plt_PixelSpans& spans = Plt_PixelSpans::Current();
    for (const PlacedGlyph& placed : inGlyphs)
    {
        const Plt_Rect box = placed.box.Intersect(inClip);
        if (box.IsEmpty())
        {
            continue;
        }
        const uint8_t* coverage = inFont.Coverage(*placed.glyph);
        const int32_t width = placed.glyph->width;
        for (const Plt_Rect& visible : inVisible)
        {
            const Plt_Rect r = visible.Intersect(box);
            for (int32_t y = r.top; y < r.bottom; ++y)
            {
                const uint8_t* src = coverage + static_cast<size_t>(y - placed.box.top) * width;
                spans.cover(ioBitmap.Row(y) + r.left, src + (r.left - placed.box.left), r.Width(),
                            inColour);
            }
        }
    }
}

// A glyph row is a few bytes: fixed-size pieces (the last one overlapping) copy it without a
// call per row.
void CopyCoverage(uint8_t* outDst, const uint8_t* inSrc, int32_t inCount)
{
    const auto pieces = [&](auto inPiece)
    {
        constexpr int32_t size = sizeof inPiece;
        for (int32_t i = 0; i + size < inCount; i += size)
        {
            std::memcpy(outDst + i, inSrc + i, size);
        }
        std::memcpy(outDst + inCount - size, inSrc + inCount - size, size);
    };
    if (inCount >= 8)
    {
        pieces(uint64_t{});
    }
    else if (inCount >= 4)
    {
        pieces(uint32_t{});
    }
    else
    {
        for (int32_t i = 0; i < inCount; ++i)
        {
            outDst[i] = inSrc[i];
        }
    }
}

// Glyphs of which no two share a column cover no pixel twice, and a pixel of no coverage is left
// as it is: their coverage put side by side in one mask (over inArea, the line's box within the
// clip) covers the same pixels in one run per row of the line instead of one per row of each
// glyph.
void CoverGlyphsSideBySide(Plt_Bitmap& ioBitmap, const std::vector<Plt_Rect>& inVisible,
                           const Plt_Font& inFont, std::span<const PlacedGlyph> inGlyphs,
                           const Plt_Rect& inArea, Plt_Pixel inColour)
{
    if (inArea.IsEmpty())
    {
        return;
    }
    const auto stride = static_cast<size_t>(inArea.Width());
    std::vector<uint8_t>& mask = tScratch.mask;
    mask.assign(stride * static_cast<size_t>(inArea.Height()), 0);
    for (const PlacedGlyph& placed : inGlyphs)
    {
        const Plt_Rect part = placed.box.Intersect(inArea);
        const uint8_t* coverage = inFont.Coverage(*placed.glyph);
        for (int32_t y = part.top; y < part.bottom; ++y)
        {
            CopyCoverage(mask.data() + static_cast<size_t>(y - inArea.top) * stride +
                             (part.left - inArea.left),
                         coverage + static_cast<size_t>(y - placed.box.top) * placed.glyph->width +
                             (part.left - placed.box.left),
                         part.Width());
        }
    }
    const Plt_PixelSpans& spans = Plt_PixelSpans::Current();
    for (const Plt_Rect& visible : inVisible)
    {
        const Plt_Rect r = visible.Intersect(inArea);
        for (int32_t y = r.top; y < r.bottom; ++y)
        {
            const uint8_t* src = mask.data() + static_cast<size_t>(y - inArea.top) * stride;
            spans.cover(ioBitmap.Row(y) + r.left, src + (r.left - inArea.left), r.Width(),
                        inColour);
        }
    }
}

// Removes the prefix characters: "&x" marks x (underlined), "&&" is a plain '&'.
void StripPrefixes(std::string_view inText, std::string& outText, int32_t& outMarked)
{
    std::string& text = outText;
    text.clear();
    outMarked = -1;
    for (size_t i = 0; i < inText.size(); ++i)
    {
        if (inText[i] == '&' && i + 1 < inText.size())
        {
            ++i;
            if (inText[i] != '&')
            {
                outMarked = static_cast<int32_t>(text.size());
            }
        }
        else if (inText[i] == '&')
        {
            continue;
        }
        text += inText[i];
    }
}

// Splits one paragraph at spaces into lines no wider than inWidth; a word that alone is wider
// stays whole on its own line. The spaces at a break belong to neither line.
void BreakWords(const Layout& inLayout, std::string_view inParagraph, int32_t inWidth,
                size_t inStart, std::vector<std::pair<size_t, size_t>>& outLines)
{
    const size_t size = inParagraph.size();
    size_t start = 0;
    do
    {
        size_t fitEnd = std::string_view::npos;
        for (size_t j = start; j <= size; ++j)
        {
            if (j < size && inParagraph[j] != ' ')
            {
                continue;
            }
            if (j > start && inLayout.Width(inParagraph.substr(start, j - start)) > inWidth)
            {
                break;
            }
            fitEnd = j;
        }
        if (fitEnd == std::string_view::npos || fitEnd == start)
        {
            fitEnd = inParagraph.find(' ', start + 1);
            fitEnd = fitEnd == std::string_view::npos ? size : fitEnd;
        }
        size_t end = fitEnd;
        while (end > start && inParagraph[end - 1] == ' ')
        {
            --end;
        }
        outLines.emplace_back(inStart + start, end - start);
        start = fitEnd;
        while (start < size && inParagraph[start] == ' ')
        {
            ++start;
        }
    } while (start < size);
}
} // namespace

const Plt_Font& Plt_DC::CurrentFont() const
{
    return mFont ? *mFont : *Plt_Font::Default();
}

Plt_Size Plt_DC::GetTextExtent(std::string_view inText) const
{
    if (!mFont && !Plt_Font::Default())
    {
        return {};
    }
    const Plt_Font& font = CurrentFont();
    return {font.TextWidth(inText), font.Metrics().height};
}

void Plt_DC::GetTextMetrics(Plt_TextMetrics& outMetrics) const
{
    outMetrics = mFont || Plt_Font::Default() ? CurrentFont().Metrics() : Plt_TextMetrics{};
}

// Draws one line whose cell starts at logical (x, y), character i starting at inX[i] (the entry
// after the last is the line's width), clipped to inDeviceClip when given.
void Plt_DC::DrawTextLine(int32_t inX, int32_t inY, std::string_view inText,
                          const int32_t* inPositions, int32_t inUnderlined,
                          const Plt_Rect* inDeviceClip)
{
    const Plt_Font& font = CurrentFont();
    const Plt_TextMetrics& metrics = font.Metrics();
    const int32_t x0 = inX + mViewportOrg.x;
    const int32_t y0 = inY + mViewportOrg.y;
    const Plt_Rect clip =
        inDeviceClip ? *inDeviceClip : Plt_Rect{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
    if (mBkMode == ePlt_BkMode_Opaque)
    {
        const Plt_Rect cell{x0, y0, x0 + inPositions[inText.size()], y0 + metrics.height};
        FillDevice(cell.Intersect(clip), Plt_Brush::Solid(mBkColour));
    }
    const int32_t baseline = y0 + metrics.ascent;
    std::vector<PlacedGlyph>& placed = tScratch.placed;
    placed.clear();
    Plt_Rect box;
    bool sideBySide = true;
    for (size_t i = 0; i < inText.size(); ++i)
    {
        const Plt_Font::Glyph& glyph = font.GetGlyph(inText[i]);
        if (glyph.width <= 0 || glyph.rows <= 0)
        {
            continue;
        }
        const int32_t left = x0 + inPositions[i] + glyph.left;
        const int32_t top = baseline - glyph.top;
        const Plt_Rect glyphBox{left, top, left + glyph.width, top + glyph.rows};
        sideBySide = sideBySide && (placed.empty() || left >= box.right);
        box = placed.empty() ? glyphBox
                             : Plt_Rect{std::min(box.left, left), std::min(box.top, top),
                                        std::max(box.right, glyphBox.right),
                                        std::max(box.bottom, glyphBox.bottom)};
        placed.push_back({&glyph, glyphBox});
    }
    const Plt_Pixel colour = Plt_ColourToPixel(mTextColour);
    if (sideBySide && !placed.empty())
    {
        CoverGlyphsSideBySide(*mBitmap, Visible(), font, placed, box.Intersect(clip), colour);
    }
    else
    {
        CoverGlyphs(*mBitmap, Visible(), font, placed, clip, colour);
    }
    if (inUnderlined >= 0 && static_cast<size_t>(inUnderlined) < inText.size())
    {
        const Plt_Rect line{x0 + inPositions[inUnderlined], baseline + 1,
                            x0 + inPositions[inUnderlined + 1], baseline + 2};
        FillDevice(line.Intersect(clip), Plt_Brush::Solid(mTextColour));
    }
    if (sDrawObserver && !placed.empty())
    {
        sDrawObserver->OnText(*this, inText, box, inDeviceClip ? *inDeviceClip : Plt_Rect{});
    }
}

void Plt_DC::TextOut(int32_t inX, int32_t inY, std::string_view inText)
{
    if (!mBitmap || (!mFont && !Plt_Font::Default()))
    {
        return;
    }
    const Plt_TextMetrics& metrics = CurrentFont().Metrics();
    std::vector<int32_t>& positions = tScratch.x;
    positions.clear();
    Layout{CurrentFont()}.Measure(inText, positions);
    const int32_t width = positions.back();
    const bool updateCP = mTextAlign & cPlt_TA_UpdateCP;
    int32_t x = updateCP ? mCurrentPos.x : inX;
    int32_t y = updateCP ? mCurrentPos.y : inY;
    const uint32_t horizontal = mTextAlign & cPlt_TA_Center;
    x -= horizontal == cPlt_TA_Center ? width / 2 : horizontal == cPlt_TA_Right ? width : 0;
    const uint32_t vertical = mTextAlign & cPlt_TA_Baseline;
    y -= vertical == cPlt_TA_Baseline ? metrics.ascent
         : vertical == cPlt_TA_Bottom ? metrics.height
                                      : 0;
    DrawTextLine(x, y, inText, positions.data(), -1, nullptr);
    if (updateCP && horizontal != cPlt_TA_Center)
    {
        mCurrentPos.x += horizontal == cPlt_TA_Right ? -width : width;
    }
}

int32_t Plt_DC::DrawText(std::string_view inText, Plt_Rect& inOutRect, uint32_t inFormat)
{
    if (!mFont && !Plt_Font::Default())
    {
        return 0;
    }
    const Plt_Font& font = CurrentFont();
    const Plt_TextMetrics& metrics = font.Metrics();
    uint32_t format = inFormat;
    int32_t tabChars = 8;
    if (format & cPlt_DT_TabStop)
    {
        // The tab length takes the place of the flags in bits 8-15.
        tabChars = std::max<int32_t>(1, (format >> 8) & 0xFF);
        format &= ~0xFF00u;
    }
    const bool singleLine = format & cPlt_DT_SingleLine;
    const int32_t lineHeight =
        metrics.height + (format & cPlt_DT_ExternalLeading ? metrics.externalLeading : 0);
    if (inText.empty())
    {
        if (format & cPlt_DT_CalcRect)
        {
            inOutRect.right = inOutRect.left;
            inOutRect.bottom = inOutRect.top + (singleLine ? lineHeight : 0);
        }
        return 0;
    }

    TextScratch& scratch = tScratch;
    int32_t marked = -1;
    if (format & cPlt_DT_NoPrefix)
    {
        scratch.text.assign(inText);
    }
    else
    {
        StripPrefixes(inText, scratch.text, marked);
    }
    if (format & cPlt_DT_HidePrefix)
    {
        marked = -1;
    }
    const std::string_view text = scratch.text;
    const Layout layout{font, (format & cPlt_DT_ExpandTabs) != 0,
                        std::max(1, tabChars * metrics.aveCharWidth)};
    const int32_t width = inOutRect.Width();

    // Lines as (start, length) in the text.
    std::vector<std::pair<size_t, size_t>>& spans = scratch.spans;
    spans.clear();
    if (singleLine)
    {
        spans.emplace_back(0, text.size());
    }
    else
    {
        size_t start = 0;
        while (true)
        {
            const size_t end = std::min(text.find('\r', start), text.find('\n', start));
            const std::string_view paragraph = text.substr(
                start, end == std::string_view::npos ? std::string_view::npos : end - start);
            if (format & cPlt_DT_WordBreak)
            {
                BreakWords(layout, paragraph, width, start, spans);
            }
            else
            {
                spans.emplace_back(start, paragraph.size());
            }
            if (end == std::string_view::npos)
            {
                break;
            }
            start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
            if (start >= text.size())
            {
                break;
            }
        }
    }

    std::string& drawn = scratch.drawn;
    std::vector<int32_t>& positions = scratch.x;
    std::vector<Line>& lines = scratch.lines;
    drawn.clear();
    positions.clear();
    lines.clear();
    const int32_t dots = 3 * font.Advance('.');
    int32_t widest = 0;
    for (const auto& [start, length] : spans)
    {
        Line line{drawn.size(), length, positions.size()};
        if (marked >= static_cast<int32_t>(start) && marked < static_cast<int32_t>(start + length))
        {
            line.underline = marked - static_cast<int32_t>(start);
        }
        drawn.append(text, start, length);
        layout.Measure(text.substr(start, length), positions);
        if ((format & cPlt_DT_EndEllipsis) && positions.back() > width)
        {
            // The longest start that still fits with "..." after it (none may), the widths of
            // the starts being the character positions.
            size_t kept = length;
            while (kept > 0 && positions[line.x + kept] + dots > width)
            {
                --kept;
            }
            drawn.resize(line.text + kept);
            drawn += "...";
            line.length = kept + 3;
            positions.resize(line.x);
            layout.Measure(std::string_view(drawn).substr(line.text), positions);
        }
        widest = std::max(widest, positions.back());
        lines.push_back(line);
    }
    const auto total = static_cast<int32_t>(lines.size()) * lineHeight;

    if (format & cPlt_DT_CalcRect)
    {
        inOutRect.right = inOutRect.left + widest;
        inOutRect.bottom = inOutRect.top + total;
        return total;
    }
    int32_t y = inOutRect.top;
    if (singleLine && (format & cPlt_DT_VCenter))
    {
        y = inOutRect.top + (inOutRect.Height() - lineHeight) / 2;
    }
    else if (singleLine && (format & cPlt_DT_Bottom))
    {
        y = inOutRect.bottom - lineHeight;
    }
    const int32_t answer = singleLine && (format & (cPlt_DT_VCenter | cPlt_DT_Bottom))
                               ? y - inOutRect.top + lineHeight
                               : total;
    if (!mBitmap)
    {
        return answer;
    }
    const Plt_Rect deviceClip = ToDevice(inOutRect);
    const bool updateCP = mTextAlign & cPlt_TA_UpdateCP;
    if (updateCP)
    {
        y = mCurrentPos.y;
    }
    int32_t lastWidth = 0;
    for (const Line& line : lines)
    {
        const int32_t* x = positions.data() + line.x;
        lastWidth = x[line.length];
        int32_t left = updateCP ? mCurrentPos.x : inOutRect.left;
        if (!updateCP && (format & cPlt_DT_Center))
        {
            left = inOutRect.left + (width - lastWidth) / 2;
        }
        else if (!updateCP && (format & cPlt_DT_Right))
        {
            left = inOutRect.right - lastWidth;
        }
        DrawTextLine(left, y, std::string_view(drawn).substr(line.text, line.length), x,
                     line.underline, format & cPlt_DT_NoClip ? nullptr : &deviceClip);
        y += lineHeight;
    }
    if (updateCP)
    {
        mCurrentPos.x += lastWidth;
    }
    return answer;
}
