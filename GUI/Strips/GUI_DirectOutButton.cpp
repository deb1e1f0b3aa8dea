/*
 * Labels a button with the place the target strip's direct output goes to, and sends the console a
 * command when the button is released. BuildText reads the strip and the output assignments afresh
 * for each draw, so no label is kept that could go stale. OnDraw then splits that text into lines,
 * picks a font that fits and centres the result. The target is looked up again on release, so the
 * command follows the target of that moment, not the one last drawn.
 */
#include "GUI/Strips/GUI_DirectOutButton.h"

#include "GUI/Toolkit/Drawing/GUI_Font.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/Strips/DM_Strip.h"
#include "Platform/GUI/Plt_DC.h"

#include <string>
#include <vector>

namespace
{
constexpr Plt_Colour cDirectOutTextColour = Plt_RGB(76, 76, 76);
constexpr int32_t cRevealDirectOut = 2;

GUI_Font sDirectOutFont;
GUI_Font sDirectOutItalicFont;
// For a label that is too wide for the box even on two lines.
GUI_Font sDirectOutSmallFont;
GUI_Font sDirectOutSmallItalicFont;
constexpr int32_t cSmallFontHeight = 8;
constexpr const char* cPairSeparator = ", ";

// The label in lines: one when it fits the box, else its two sides (a pair of outputs of
// different blocks is written "left, right").
std::vector<std::string> LabelLines(const Plt_DC& inDC, const std::string& inText, int32_t inWidth)
{
    // Widths are measured with the font selected in the DC, so the caller has to select it first.
    // A wide label without a separator stays on one line and is left to the smaller font.
    const size_t separator = inText.find(cPairSeparator);
    if (inDC.GetTextExtent(inText).cx <= inWidth || separator == std::string::npos)
        return {inText};
    // The comma stays with the first line and the space after it is dropped: "A 1, B 2" gives "A
    // 1," and "B 2".
    return {inText.substr(0, separator + 1), inText.substr(separator + 2)};
}

bool LinesFit(const Plt_DC& inDC, const std::vector<std::string>& inLines, int32_t inWidth)
{
    for (const std::string& line : inLines)
        if (inDC.GetTextExtent(line).cx > inWidth)
            return false;
    return true;
}

// Null without a console, when the target on that side is not an audio strip, or when the strip
// found is not a DM_AudioStrip.
DM_AudioStrip* DirectOutTarget(int32_t inSide)
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr)
        return nullptr;
    const DM_StripType target = console->GetLastTarget(inSide);
    return target.IsAnAudio() ? dynamic_cast<DM_AudioStrip*>(console->GetStrip(target)) : nullptr;
}
} // namespace

GUI_DirectOutButton::GUI_DirectOutButton(CGUIPage* inOwner, GUI_Pane* inParent,
                                         Plt_Point inPosition, int32_t inBitmapID, int32_t inSide)
    : GUI_Button(inOwner, inParent, inPosition, {57, 31}, inBitmapID, 1,
                 cFlag_DisabledRow | cFlag_HoverRow),
      mSide(inSide)
{
    // The fonts are shared at file level, so the first button constructed creates the four of them
    // and later ones skip this.
    if (!sDirectOutFont.IsSet())
    {
        sDirectOutFont.Create(10, "Arial", false, 0);
        sDirectOutItalicFont.Create(10, "Arial Italic", true, 0);
        sDirectOutSmallFont.Create(cSmallFontHeight, "Arial", false, 0);
        sDirectOutSmallItalicFont.Create(cSmallFontHeight, "Arial Italic", true, 0);
    }
}

Cmn_String GUI_DirectOutButton::BuildText(bool& outItalic) const
{
    outItalic = false;
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    DM_AudioStrip* strip = DirectOutTarget(mSide);
    if (console == nullptr || strip == nullptr)
        return "";
    const DM_OutputAssignments assignments = console->GetOutputAssignments();
    const bool stereo = strip->mIsStereo.GetValue();
    DM_PatchBayIO firsts[2];
    bool marked = false;
    for (ESide side : {eSide_Left, eSide_Right})
    {
        // A mono strip has only its left output, so the second entry stays empty.
        if (side == eSide_Right && !stereo)
            break;
        DM_OutputUser user;
        if (!user.InitAsStripOutput(strip->GetStripType(), side, true))
        {
            Cmn_Assert::FailedVerify(
                side == eSide_Left
                    ? "currentAssign.InitAsStripOutput(audioStrip.GetStripType(), eSide_Left, true)"
                    : "currentAssign.InitAsStripOutput(audioStrip.GetStripType(), eSide_Right, "
                      "true)",
                __FILE__, __LINE__);
            // The failure is reported but not fatal: this side stays empty and the other can still
            // be shown.
            continue;
        }
        const int32_t count = assignments.CountOutputs(user, firsts[side]);
        if (count == 0)
        {
            // Emptied again so that the IsNone test below sees a side without outputs as none,
            // whatever the count call left there.
            firsts[side] = DM_PatchBayIO();
            continue;
        }
        if (!firsts[side].IsHardwarePresent())
            outItalic = true;
        marked = marked || count > 1;
    }
    if (firsts[0].IsNone() && firsts[1].IsNone())
        return "";
    // A mono strip passes its one output as both ends of the range, with the stereo flag off.
    Cmn_String text =
        stereo ? DM_PatchBayIO::FormatRangeLabel(firsts[0], firsts[1], true, false, false)
               : DM_PatchBayIO::FormatRangeLabel(firsts[0], firsts[0], false, false, false);
    if (marked)
        text += "*";
    return text;
}

void GUI_DirectOutButton::OnDraw()
{
    GUI_Button::OnDraw();
    Plt_DC* dc = GetDC();
    if (dc == nullptr)
        return;
    bool italic = false;
    const std::string text = BuildText(italic).c_str();
    dc->SetBkMode(ePlt_BkMode_Transparent);
    dc->SetTextColor(cDirectOutTextColour);
    const Plt_Rect box{3, 0, GetWidth() - 14, GetHeight()};
    // One line when the label fits the box; a stereo pair too wide for it goes on two, in the
    // smaller face when a line is still too wide, so that the label is never cut.
    dc->SelectFont(italic ? sDirectOutItalicFont.Get() : sDirectOutFont.Get());
    const std::vector<std::string> lines = LabelLines(*dc, text, box.Width());
    if (!LinesFit(*dc, lines, box.Width()))
        dc->SelectFont(italic ? sDirectOutSmallItalicFont.Get() : sDirectOutSmallFont.Get());
    const int32_t lineHeight = dc->GetTextExtent("Ag").cy;
    const int32_t count = static_cast<int32_t>(lines.size());
    // Centres the block of lines: two lines of 12 pixels in a height of 31 start at (31 - 24) / 2
    // = 3.
    int32_t top = box.top + (box.Height() - count * lineHeight) / 2;
    for (const std::string& line : lines)
    {
        Plt_Rect area{box.left, top, box.right, top + lineHeight};
        dc->DrawText(line, area,
                     cPlt_DT_SingleLine | cPlt_DT_VCenter | cPlt_DT_Center | cPlt_DT_NoPrefix);
        top += lineHeight;
    }
}

void GUI_DirectOutButton::OnRelease()
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    DM_AudioStrip* strip = DirectOutTarget(mSide);
    if (console == nullptr || strip == nullptr)
        return;
    DM_GUICommander(*console).RequestValue(
        DM_Command{0, cRevealDirectOut, {strip->GetStripType().IsAnInput() ? 0 : 1, 0, 0}});
}
