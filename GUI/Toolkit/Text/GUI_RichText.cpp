/*
 * Turns RTF or plain text into a flat list of runs, each a stretch of text in one style that may
 * end a paragraph, and shows such runs word-wrapped in a pane. Parse chooses the reader by the
 * leading bytes. In the pane, SetRuns stores the list, Layout breaks it into lines of positioned
 * pieces and sets the height, and OnDraw paints those pieces without measuring again. Fonts are
 * made on demand, and a piece names its font by index.
 */
#include "GUI/Toolkit/Text/GUI_RichText.h"

#include "LSCmn/Cmn_CodePage.h"
#include "Platform/GUI/Plt_DC.h"
#include "Platform/GUI/Plt_Font.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <set>
#include <string>

namespace
{
// Groups whose text is no part of the document.
const std::set<std::string, std::less<>> cSkippedDestinations = {
    "fonttbl",      "colortbl",  "stylesheet",        "info",    "pict",      "header",
    "footer",       "headerl",   "headerr",           "footerl", "footerr",   "object",
    "generator",    "listtable", "listoverridetable", "rsidtbl", "themedata", "colorschememapping",
    "latentstyles", "datastore", "xmlnstbl",          "mmathPr", "filetbl",   "revtbl",
    "footnote"};

// The state that a group keeps and its end restores.
struct RichTextState
{
    bool mBold = false;
    bool mItalic = false;
    int32_t mHalfPoints = 20;
    // Nested groups inherit this through the pushed copy; only the closing brace of the group that
    // set it brings text back.
    bool mSkip = false;
    int32_t mUnicodeSkip = 1;
};

// Walks the bytes once, keeping the current style in mState and one saved state for each open
// group in mStack. Formatting words only change mState; Add and EndParagraph compare it with the
// last run and decide whether a new run is needed.
class RichTextReader
{
public:
    RichTextReader(std::string_view inBytes, int32_t inHalfPoints)
        : mBytes(inBytes), mDefaultHalfPoints(inHalfPoints)
    {
        mState.mHalfPoints = inHalfPoints;
    }

    std::vector<GUI_RichTextRun> Read()
    {
        while (mAt < mBytes.size())
        {
            const char c = mBytes[mAt++];
            if (c == '{')
                mStack.push_back(mState);
            else if (c == '}')
            {
                // A closing brace without an open group is ignored and leaves the style as it is.
                if (!mStack.empty())
                {
                    mState = mStack.back();
                    mStack.pop_back();
                }
            }
            else if (c == '\\')
                ReadControl();
            else if (c != '\r' && c != '\n')
                Add(c);
        }
        // The runs are moved out, so a reader serves for one Read.
        return std::move(mRuns);
    }

private:
    // Starts just after the backslash. For \fs24 Hi it takes the word "fs" and the number 24,
    // swallows the blank and leaves the text to go on at "Hi".
    void ReadControl()
    {
        if (mAt >= mBytes.size())
            return;
        const char c = mBytes[mAt];
        if (!std::isalpha(static_cast<unsigned char>(c)))
        {
            ++mAt;
            ReadSymbol(c);
            return;
        }
        std::string word;
        while (mAt < mBytes.size() && std::isalpha(static_cast<unsigned char>(mBytes[mAt])))
            word += mBytes[mAt++];
        bool hasNumber = false;
        int32_t number = 0;
        const size_t numberStart = mAt;
        if (mAt < mBytes.size() &&
            (mBytes[mAt] == '-' || std::isdigit(static_cast<unsigned char>(mBytes[mAt]))))
        {
            ++mAt;
            while (mAt < mBytes.size() && std::isdigit(static_cast<unsigned char>(mBytes[mAt])))
                ++mAt;
            number = std::atoi(std::string(mBytes.substr(numberStart, mAt - numberStart)).c_str());
            hasNumber = true;
        }
        // One blank only ends the control word and is not text; a second one would be shown.
        if (mAt < mBytes.size() && mBytes[mAt] == ' ')
            ++mAt;
        ApplyWord(word, hasNumber, number);
    }

    void ReadSymbol(char inSymbol)
    {
        switch (inSymbol)
        {
        case '\\':
        case '{':
        case '}':
            Add(inSymbol);
            break;
        case '~':
            // The no-break space of Windows-1252. Layout breaks only at ' ' and tabs, so the words
            // on both sides stay together.
            Add('\xA0');
            break;
        case '_':
            Add('-');
            break;
        case '*':
            // Hides the rest of the group, whatever destination word follows.
            mState.mSkip = true;
            break;
        case '\'':
            if (mAt + 2 <= mBytes.size())
            {
                const std::string hex(mBytes.substr(mAt, 2));
                mAt += 2;
                // Two hex digits give one byte: \'41 adds 'A'.
                Add(static_cast<char>(std::strtol(hex.c_str(), nullptr, 16)));
            }
            break;
        case '\r':
        case '\n':
            // An escaped line break acts like \par. With a CR LF pair the CR ends the paragraph
            // here, and Read drops the LF as a bare line break.
            EndParagraph();
            break;
        default:
            break; // optional hyphens and the other symbols show nothing
        }
    }

    // Words not listed here have no effect. A toggle without a number switches on, so \b starts
    // bold and \b0 ends it.
    void ApplyWord(const std::string& inWord, bool inHasNumber, int32_t inNumber)
    {
        if (cSkippedDestinations.count(inWord) != 0)
            mState.mSkip = true;
        else if (inWord == "par" || inWord == "line" || inWord == "sect" || inWord == "page")
            EndParagraph();
        else if (inWord == "tab")
            Add('\t');
        else if (inWord == "b")
            mState.mBold = !inHasNumber || inNumber != 0;
        else if (inWord == "i")
            mState.mItalic = !inHasNumber || inNumber != 0;
        else if (inWord == "fs" && inHasNumber && inNumber > 0)
            mState.mHalfPoints = inNumber;
        else if (inWord == "plain")
        {
            mState.mBold = mState.mItalic = false;
            mState.mHalfPoints = mDefaultHalfPoints;
        }
        else if (inWord == "uc" && inHasNumber)
            mState.mUnicodeSkip = std::max(inNumber, 0);
        else if (inWord == "u" && inHasNumber)
        {
            // RTF writes the code as a signed 16-bit number, so codes from 32768 up arrive
            // negative: -3913 + 65536 is 61623.
            Add(Cmn_CodePage::FromUnicode(
                static_cast<char32_t>(inNumber < 0 ? inNumber + 65536 : inNumber)));
            SkipFallback();
        }
        else if (inWord == "emdash")
            Add('\x97');
        else if (inWord == "endash")
            Add('\x96');
        else if (inWord == "bullet")
            Add('\x95');
        else if (inWord == "lquote")
            Add('\x91');
        else if (inWord == "rquote")
            Add('\x92');
        else if (inWord == "ldblquote")
            Add('\x93');
        else if (inWord == "rdblquote")
            Add('\x94');
    }

    // The characters that stand for a Unicode one in readers without Unicode.
    void SkipFallback()
    {
        for (int32_t skipped = 0; skipped < mState.mUnicodeSkip && mAt < mBytes.size(); ++skipped)
        {
            if (mBytes[mAt] == '\\' && mAt + 1 < mBytes.size() && mBytes[mAt + 1] == '\'')
                mAt += 4;
            else if (mBytes[mAt] == '{' || mBytes[mAt] == '}' || mBytes[mAt] == '\\')
                break;
            else
                ++mAt;
        }
    }

    void Add(char inChar)
    {
        if (mState.mSkip)
            return;
        // Text joins the last run while the style is unchanged. Comparing here rather than at each
        // control word means that style changes without text between them leave no empty runs.
        if (mRuns.empty() || mRuns.back().mEndsParagraph || mRuns.back().mBold != mState.mBold ||
            mRuns.back().mItalic != mState.mItalic ||
            mRuns.back().mHalfPoints != mState.mHalfPoints)
            mRuns.push_back({"", mState.mBold, mState.mItalic, mState.mHalfPoints, false});
        mRuns.back().mText += inChar;
    }

    void EndParagraph()
    {
        if (mState.mSkip)
            return;
        // An empty paragraph needs a run of its own to carry the mark: in "a\par\par" the first
        // \par marks the run "a" and the second adds an empty run, which Layout shows as a blank
        // line.
        if (mRuns.empty() || mRuns.back().mEndsParagraph)
            mRuns.push_back({"", mState.mBold, mState.mItalic, mState.mHalfPoints, false});
        mRuns.back().mEndsParagraph = true;
    }

    // A view only: the caller's bytes must outlive the reader.
    std::string_view mBytes;
    size_t mAt = 0;
    int32_t mDefaultHalfPoints;
    RichTextState mState;
    std::vector<RichTextState> mStack;
    std::vector<GUI_RichTextRun> mRuns;
};

// Each line feed closes a run, so "a", two line feeds and "b" give "a", an empty run and "b".
// Carriage returns are dropped, which makes CR LF and LF files read alike.
std::vector<GUI_RichTextRun> ParsePlain(std::string_view inBytes, int32_t inHalfPoints)
{
    std::vector<GUI_RichTextRun> runs;
    GUI_RichTextRun run;
    run.mHalfPoints = inHalfPoints;
    for (const char c : inBytes)
    {
        if (c == '\r')
            continue;
        if (c == '\n')
        {
            run.mEndsParagraph = true;
            runs.push_back(run);
            run.mText.clear();
            run.mEndsParagraph = false;
            continue;
        }
        run.mText += c;
    }
    // Text after the last line feed forms a run that ends no paragraph; a final line feed adds no
    // extra run.
    if (!run.mText.empty())
        runs.push_back(run);
    return runs;
}

// Tab stops every half inch.
constexpr int32_t cTabWidth = 48;
} // namespace

std::vector<GUI_RichTextRun> GUI_RichText::Parse(std::string_view inBytes, int32_t inHalfPoints)
{
    // The marker must be the very first bytes; with even a blank before it the input is read as
    // plain text.
    if (inBytes.substr(0, 5) == "{\\rtf")
        return RichTextReader(inBytes, inHalfPoints).Read();
    return ParsePlain(inBytes, inHalfPoints);
}

GUI_RichTextPane::GUI_RichTextPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                                   int32_t inWidth, const char* inFace)
    : GUI_Pane(inOwner, inParent, inPosition, {inWidth, 1}), mFace(inFace)
{
    // Replaces the provisional height of 1; without runs the layout still holds one empty line.
    Layout();
}

void GUI_RichTextPane::SetRuns(std::vector<GUI_RichTextRun> inRuns)
{
    mRuns = std::move(inRuns);
    Layout();
    Invalidate(false, true);
}

// Finds the style among the fonts made so far or adds one. mFontKeys and mFonts grow together, so
// an index fits both and stays valid over later layouts. Sizes become pixels at two thirds,
// rounded: 20 half-points give 41 / 3 = 13.
int32_t GUI_RichTextPane::FontOf(const GUI_RichTextRun& inRun)
{
    for (size_t font = 0; font < mFontKeys.size(); ++font)
        if (mFontKeys[font].mBold == inRun.mBold && mFontKeys[font].mItalic == inRun.mItalic &&
            mFontKeys[font].mHalfPoints == inRun.mHalfPoints)
            return static_cast<int32_t>(font);
    GUI_RichTextRun key;
    key.mBold = inRun.mBold;
    key.mItalic = inRun.mItalic;
    key.mHalfPoints = inRun.mHalfPoints;
    mFontKeys.push_back(key);
    GUI_Font font;
    // Half-points on a screen of 96 pixels to the inch.
    const int32_t pixels = std::max(1, (inRun.mHalfPoints * 2 + 1) / 3);
    const std::string face = inRun.mBold ? mFace + " Bold" : mFace;
    font.Create(-pixels, face.c_str(), inRun.mItalic, inRun.mBold ? 700 : 0);
    mFonts.push_back(font);
    return static_cast<int32_t>(mFonts.size() - 1);
}

// An unknown index or a font that gives no Plt_Font falls back to the default font, so callers use
// the result without a test.
const Plt_Font* GUI_RichTextPane::FontAt(int32_t inFont) const
{
    const Plt_Font* font = inFont >= 0 && inFont < static_cast<int32_t>(mFonts.size())
                               ? mFonts[static_cast<size_t>(inFont)].Get()
                               : nullptr;
    return font != nullptr ? font : Plt_Font::Default();
}

int32_t GUI_RichTextPane::Measure(int32_t inFont, std::string_view inText) const
{
    const Plt_Font* font = FontAt(inFont);
    int32_t width = 0;
    for (const char c : inText)
        width += font->Advance(c);
    return width;
}

// Words go on a line while they fit; a word wider than the line goes alone on its own. Blanks at
// a break are dropped, tabs move to the next stop.
void GUI_RichTextPane::Layout()
{
    mLines.clear();
    // Keeps the limit right of the left margin even in a very narrow pane, where words then go one
    // to a line.
    const int32_t right = std::max(GetWidth() - cMargin, cMargin + 1);
    GUI_RichTextRun plain;
    // Asked for before any run's font, so on the first layout the default style gets index 0,
    // which GetLineHeight relies on.
    const int32_t defaultFont = FontOf(plain);
    Line line;
    int32_t x = cMargin;
    int32_t y = cMargin;
    const auto endLine = [&](int32_t inFallbackFont)
    {
        // A line without pieces has no metrics of its own and takes its height from the font
        // passed in.
        if (line.mPieces.empty())
        {
            line.mHeight = FontAt(inFallbackFont)->Metrics().height;
            line.mAscent = FontAt(inFallbackFont)->Metrics().ascent;
        }
        line.mTop = y;
        y += line.mHeight;
        mLines.push_back(std::move(line));
        line = Line();
        x = cMargin;
    };
    const auto place = [&](int32_t inFont, const std::string& inText)
    {
        const Plt_TextMetrics& metrics = FontAt(inFont)->Metrics();
        // The tallest piece sets the line's height and the largest ascent its baseline.
        line.mHeight = std::max(line.mHeight, metrics.height);
        line.mAscent = std::max(line.mAscent, metrics.ascent);
        line.mPieces.push_back({inText, inFont, x});
        x += Measure(inFont, inText);
    };
    for (const GUI_RichTextRun& run : mRuns)
    {
        const int32_t font = FontOf(run);
        size_t at = 0;
        while (at < run.mText.size())
        {
            const char c = run.mText[at];
            if (c == '\t')
            {
                // Stops are counted from the margin: 50 pixels in goes to 96, and exactly 48 also
                // moves on to 96. A tab only moves x and leaves no piece.
                x = (x - cMargin) / cTabWidth * cTabWidth + cTabWidth + cMargin;
                ++at;
                continue;
            }
            size_t end = at;
            if (c == ' ')
                while (end < run.mText.size() && run.mText[end] == ' ')
                    ++end;
            else
                while (end < run.mText.size() && run.mText[end] != ' ' && run.mText[end] != '\t')
                    ++end;
            const std::string piece = run.mText.substr(at, end - at);
            at = end;
            if (piece[0] == ' ')
            {
                // Blanks at the start of a line are dropped, so the first piece of a line is
                // always a word.
                if (!line.mPieces.empty())
                    place(font, piece);
                continue;
            }
            // Only words are tested against the edge; blanks may run past it. A style change
            // inside a word makes two pieces, and the line can break between them.
            if (x + Measure(font, piece) > right && !line.mPieces.empty())
            {
                // Drops the blank before the break. The line cannot become empty by this, as its
                // first piece is a word.
                if (line.mPieces.back().mText[0] == ' ')
                    line.mPieces.pop_back();
                endLine(font);
            }
            place(font, piece);
        }
        // A run that ends no paragraph leaves the line open, so runs of different styles share it.
        if (run.mEndsParagraph)
            endLine(font);
    }
    // Closes the last open line, and gives an empty text one line so that the pane keeps a height.
    if (!line.mPieces.empty() || mLines.empty())
        endLine(defaultFont);
    SetHeight(y + cMargin);
}

int32_t GUI_RichTextPane::GetLineHeight() const
{
    return std::max(1, FontAt(0)->Metrics().height);
}

std::string GUI_RichTextPane::GetLineText(int32_t inLine) const
{
    std::string text;
    if (inLine < 0 || inLine >= GetLineCount())
        return text;
    // Joins the pieces as laid out, so tabs and the blanks dropped at breaks are missing.
    for (const Piece& piece : mLines[static_cast<size_t>(inLine)].mPieces)
        text += piece.mText;
    return text;
}

void GUI_RichTextPane::OnDraw()
{
    Plt_DC* dc = GetDC();
    if (dc == nullptr)
        return;
    dc->FillSolidRect({0, 0, GetWidth(), GetHeight()}, cBackground);
    dc->SetBkMode(ePlt_BkMode_Transparent);
    dc->SetTextColor(cTextColour);
    for (const Line& line : mLines)
        for (const Piece& piece : line.mPieces)
        {
            const Plt_Font* font = FontAt(piece.mFont);
            dc->SelectFont(font);
            // Puts all pieces of a line on one baseline: with top 10, line ascent 15 and font
            // ascent 12, the piece is drawn at 13.
            dc->TextOut(piece.mX, line.mTop + line.mAscent - font->Metrics().ascent, piece.mText);
        }
}
