// Text of the device context: extents, metrics, TextOut and DrawText with the Windows layout
// rules (prefix characters, tab stops, word breaks at spaces, end ellipsis, alignment).
#include "Platform/GUI/Plt_DC.h"
#include "Platform/GUI/Plt_Font.h"

#include <string>

namespace
{
inline uint32_t Mul255(uint32_t inX, uint32_t inY)
{
    const uint32_t t = inX * inY + 128;
    return (t + (t >> 8)) >> 8;
}

// The text colour laid over a pixel with the glyph's coverage; the alpha byte becomes 0.
inline Plt_Pixel Cover(Plt_Pixel inDst, Plt_Pixel inColour, uint32_t inCoverage)
{
    const uint32_t rest = 255 - inCoverage;
    Plt_Pixel result = 0;
    for (int shift = 0; shift < 24; shift += 8)
    {
        result |=
            (Mul255((inColour >> shift) & 0xFF, inCoverage) + Mul255((inDst >> shift) & 0xFF, rest))
            << shift;
    }
    return result;
}

// One line of laid-out text: the characters and where each starts (one more entry than
// characters: the last is the line's width).
struct Line
{
    explicit Line(std::string inText) : text(std::move(inText)) {}

    std::string text;
    std::vector<int32_t> x;
    int32_t underline = -1; // index of the character marked with '&', or -1

    int32_t Width() const { return x.back(); }
};

struct Layout
{
    const Plt_Font& font;
    bool expandTabs = false;
    int32_t tabWidth = 0;

    void Measure(Line& inOutLine) const
    {
        inOutLine.x.assign(1, 0);
        int32_t pen = 0;
        for (char c : inOutLine.text)
        {
            if (c == '\t' && expandTabs)
            {
                pen = (pen / tabWidth + 1) * tabWidth;
            }
            else
            {
                pen += font.Advance(c);
            }
            inOutLine.x.push_back(pen);
        }
    }
    int32_t Width(const std::string& inText) const
    {
        Line line{inText};
        Measure(line);
        return line.Width();
    }
};

// Removes the prefix characters: "&x" marks x (underlined), "&&" is a plain '&'.
std::string StripPrefixes(std::string_view inText, int32_t& outMarked)
{
    std::string text;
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
    return text;
}

// Splits one paragraph at spaces into lines no wider than inWidth; a word that alone is wider
// stays whole on its own line. The spaces at a break belong to neither line.
void BreakWords(const Layout& inLayout, const std::string& inParagraph, int32_t inWidth,
                size_t inStart, std::vector<std::pair<size_t, size_t>>& outLines)
{
    const size_t size = inParagraph.size();
    size_t start = 0;
    do
    {
        size_t fitEnd = std::string::npos;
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
        if (fitEnd == std::string::npos || fitEnd == start)
        {
            fitEnd = inParagraph.find(' ', start + 1);
            fitEnd = fitEnd == std::string::npos ? size : fitEnd;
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

// Draws one line whose cell starts at logical (x, y), with the character start positions of
// inX, clipped to inDeviceClip when given.
void Plt_DC::DrawTextLine(int32_t inX, int32_t inY, std::string_view inText,
                          const std::vector<int32_t>& inPositions, int32_t inUnderlined,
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
        const Plt_Rect cell{x0, y0, x0 + inPositions.back(), y0 + metrics.height};
        FillDevice(cell.Intersect(clip), Plt_Brush::Solid(mBkColour));
    }
    const Plt_Pixel colour = Plt_ColourToPixel(mTextColour);
    const int32_t baseline = y0 + metrics.ascent;
    for (size_t i = 0; i < inText.size(); ++i)
    {
        const Plt_Font::Glyph& glyph = font.GetGlyph(inText[i]);
        const int32_t left = x0 + inPositions[i] + glyph.left;
        const int32_t top = baseline - glyph.top;
        const Plt_Rect box =
            Plt_Rect{left, top, left + glyph.width, top + glyph.rows}.Intersect(clip);
        const uint8_t* coverage = font.Coverage(glyph);
        for (const Plt_Rect& visible : Visible())
        {
            const Plt_Rect r = visible.Intersect(box);
            for (int32_t y = r.top; y < r.bottom; ++y)
            {
                const uint8_t* src = coverage + static_cast<size_t>(y - top) * glyph.width - left;
                Plt_Pixel* dst = mBitmap->Row(y);
                for (int32_t x = r.left; x < r.right; ++x)
                {
                    if (src[x] != 0)
                    {
                        dst[x] = src[x] == 255 ? colour : Cover(dst[x], colour, src[x]);
                    }
                }
            }
        }
    }
    if (inUnderlined >= 0 && static_cast<size_t>(inUnderlined) < inText.size())
    {
        const Plt_Rect line{x0 + inPositions[inUnderlined], baseline + 1,
                            x0 + inPositions[inUnderlined + 1], baseline + 2};
        FillDevice(line.Intersect(clip), Plt_Brush::Solid(mTextColour));
    }
}

void Plt_DC::TextOut(int32_t inX, int32_t inY, std::string_view inText)
{
    if (!mBitmap || (!mFont && !Plt_Font::Default()))
    {
        return;
    }
    const Plt_TextMetrics& metrics = CurrentFont().Metrics();
    Line line{std::string(inText)};
    Layout{CurrentFont()}.Measure(line);
    const bool updateCP = mTextAlign & cPlt_TA_UpdateCP;
    int32_t x = updateCP ? mCurrentPos.x : inX;
    int32_t y = updateCP ? mCurrentPos.y : inY;
    const uint32_t horizontal = mTextAlign & cPlt_TA_Center;
    x -= horizontal == cPlt_TA_Center  ? line.Width() / 2
         : horizontal == cPlt_TA_Right ? line.Width()
                                       : 0;
    const uint32_t vertical = mTextAlign & cPlt_TA_Baseline;
    y -= vertical == cPlt_TA_Baseline ? metrics.ascent
         : vertical == cPlt_TA_Bottom ? metrics.height
                                      : 0;
    DrawTextLine(x, y, line.text, line.x, -1, nullptr);
    if (updateCP && horizontal != cPlt_TA_Center)
    {
        mCurrentPos.x += horizontal == cPlt_TA_Right ? -line.Width() : line.Width();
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

    int32_t marked = -1;
    const std::string text =
        format & cPlt_DT_NoPrefix ? std::string(inText) : StripPrefixes(inText, marked);
    if (format & cPlt_DT_HidePrefix)
    {
        marked = -1;
    }
    const Layout layout{font, (format & cPlt_DT_ExpandTabs) != 0,
                        std::max(1, tabChars * metrics.aveCharWidth)};
    const int32_t width = inOutRect.Width();

    // Lines as (start, length) in the text.
    std::vector<std::pair<size_t, size_t>> spans;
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
            const std::string paragraph =
                text.substr(start, end == std::string::npos ? std::string::npos : end - start);
            if (format & cPlt_DT_WordBreak)
            {
                BreakWords(layout, paragraph, width, start, spans);
            }
            else
            {
                spans.emplace_back(start, paragraph.size());
            }
            if (end == std::string::npos)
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

    std::vector<Line> lines;
    int32_t widest = 0;
    for (const auto& [start, length] : spans)
    {
        Line line{text.substr(start, length)};
        if (marked >= static_cast<int32_t>(start) && marked < static_cast<int32_t>(start + length))
        {
            line.underline = marked - static_cast<int32_t>(start);
        }
        layout.Measure(line);
        if ((format & cPlt_DT_EndEllipsis) && line.Width() > width)
        {
            while (!line.text.empty() && layout.Width(line.text + "...") > width)
            {
                line.text.pop_back();
            }
            line.text += "...";
            layout.Measure(line);
        }
        widest = std::max(widest, line.Width());
        lines.push_back(std::move(line));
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
    for (const Line& line : lines)
    {
        int32_t x = updateCP ? mCurrentPos.x : inOutRect.left;
        if (!updateCP && (format & cPlt_DT_Center))
        {
            x = inOutRect.left + (width - line.Width()) / 2;
        }
        else if (!updateCP && (format & cPlt_DT_Right))
        {
            x = inOutRect.right - line.Width();
        }
        DrawTextLine(x, y, line.text, line.x, line.underline,
                     format & cPlt_DT_NoClip ? nullptr : &deviceClip);
        y += lineHeight;
    }
    if (updateCP)
    {
        mCurrentPos.x += lines.back().Width();
    }
    return answer;
}
