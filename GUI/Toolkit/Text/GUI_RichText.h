// Read-only formatted text: an agreement or notice read from a file, either rich text (the common
// subset: paragraphs and line breaks, bold, italic, font sizes, tabs, the escaped and Unicode
// characters; tables of fonts, colours and styles and the other destinations are skipped) or plain
// text, shown as typed. The pane wraps the text at its width, grows to the height of its lines and
// draws them; it is meant to sit in a scroll pane, which moves it by whole lines.
#pragma once

#include "GUI/Toolkit/Drawing/GUI_Font.h"
#include "GUI/Toolkit/Panes/GUI_Pane.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A stretch of text in one format. Text is in the GUI's single-byte code page; a paragraph ends
// after a run whose flag says so.
struct GUI_RichTextRun
{
    std::string mText;
    bool mBold = false;
    bool mItalic = false;
    int32_t mHalfPoints = 20;
    bool mEndsParagraph = false;

    bool operator==(const GUI_RichTextRun&) const = default;
};

namespace GUI_RichText
{
// Rich text when the bytes begin with "{\rtf", else plain text (line feeds end paragraphs,
// carriage returns are dropped, tabs kept). inHalfPoints: the size of text that names none.
std::vector<GUI_RichTextRun> Parse(std::string_view inBytes, int32_t inHalfPoints = 20);
} // namespace GUI_RichText

class GUI_RichTextPane : public GUI_Pane
{
public:
    static constexpr Plt_Colour cTextColour = Plt_RGB(0, 0, 0);
    static constexpr Plt_Colour cBackground = Plt_RGB(255, 255, 255);
    static constexpr int32_t cMargin = 4;

    // The width stays; the height follows the text.
    GUI_RichTextPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, int32_t inWidth,
                     const char* inFace = "Arial");

    // Lays the runs out at the pane's width and takes their height (at least one line).
    void SetRuns(std::vector<GUI_RichTextRun> inRuns);

    // The laid-out lines: their count and the default line's height.
    int32_t GetLineCount() const { return static_cast<int32_t>(mLines.size()); }
    int32_t GetLineHeight() const;
    // The line's text, its pieces joined (for tests and diagnosis).
    std::string GetLineText(int32_t inLine) const;
    const std::vector<GUI_RichTextRun>& GetRuns() const { return mRuns; }

    void OnDraw() override;

private:
    struct Piece
    {
        std::string mText;
        int32_t mFont = 0;
        int32_t mX = 0;
    };
    struct Line
    {
        std::vector<Piece> mPieces;
        int32_t mTop = 0;
        int32_t mHeight = 0;
        int32_t mAscent = 0;
    };

    int32_t FontOf(const GUI_RichTextRun& inRun);
    const Plt_Font* FontAt(int32_t inFont) const;
    int32_t Measure(int32_t inFont, std::string_view inText) const;
    void Layout();

    std::string mFace;
    std::vector<GUI_RichTextRun> mRuns;
    std::vector<GUI_Font> mFonts;
    std::vector<GUI_RichTextRun> mFontKeys;
    std::vector<Line> mLines;
};
