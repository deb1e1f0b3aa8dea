/*
 * Builds the direct-outs routing grid and runs the pick-off menu beside its row names. Row entries
 * supply the strip and side: the grid turns them into output users, and the row table uses them to
 * find the strip whose pick-off point it draws and changes. A press at a row's right edge builds a
 * menu, and the chosen item comes back as text that is parsed into a new point. An assignment for
 * an output strip is first checked against the console's limit, and a refusal opens one shared
 * alert. The panel's constructor creates the tables before the grid and the read-out that take
 * pointers to them.
 */
#include "GUI/Pages/Routing/GUI_DirectsRoutingPanel.h"

#include "GUI/Toolkit/Alerts/GUI_Alert.h"
#include "GUI/Toolkit/Drawing/GUI_Utilities.h"
#include "GUI/Toolkit/Menus/GUI_PopupMenu.h"
#include "GUI/Toolkit/Page/GUIPage.h"
#include "GUI/Toolkit/Tables/GUI_ScrollPane.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/Strips/DM_Strip.h"
#include "Mixcore/Public/Vocabulary/DM_ConsoleConversions.h"
#include "Mixcore/Public/Vocabulary/DM_ExternalSource.h"
#include "Platform/GUI/Plt_DC.h"

#include <cstdlib>
#include <cstring>

namespace
{
// The panel passes the lengths of these two arrays, 3 and 4, to AddBarsAndTabs as plain numbers,
// so a tab added or removed here needs its count changed there.
constexpr int32_t cDirectsRowTabs[] = {-621, -622, -837};
constexpr int32_t cDirectsGroupTabs[] = {-610, -606, -608, -607};
// Colours are packed with blue in the high byte and red in the low one: 0xFFE2B8 is blue 255,
// green 226, red 184.
constexpr Plt_Colour cTargetLight = 0xFFE2B8; // RGB(184, 226, 255)
constexpr Plt_Colour cPlainLetter = 0xBBAB90; // RGB(144, 171, 187)
constexpr Plt_Colour cDarkBack = 0x3C1E14;    // RGB(20, 30, 60)
// Shared by both ends of the menu: BuildPickOffMenu puts it before the point's number and
// OnPopupText strips it off again.
constexpr const char* cPickOffCommand = "DirectsVLabels";
// The share of a row's width that its label's press and the name editor take.
constexpr int32_t cLabelPercent = 70;

// Made on the first refusal; its window deletes it when it goes (at the program's end), and the
// next refusal makes it again.
GUI_KeptAlert<GUI_Alert>& LimitAlert()
{
    static GUI_KeptAlert<GUI_Alert> sAlert;
    return sAlert;
}

// Null without a console, for an empty strip type, or when the cast finds that the strip is not an
// audio strip, so callers need a single null test.
DM_AudioStrip* RowStrip(DM_StripType inStrip)
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    return console != nullptr && !inStrip.IsNone()
               ? dynamic_cast<DM_AudioStrip*>(console->GetStrip(inStrip))
               : nullptr;
}
} // namespace

// The results are bit masks for the V tab setting, not tab positions, so they go 1, 2, 4. Every
// type other than the two input kinds falls to the third tab.
int32_t GUI_StripKindTab(EStripType inType)
{
    switch (inType)
    {
    case eStripType_Input_MicLine:
        return 1;
    case eStripType_Input_FXReturn:
        return 2;
    default:
        return 4;
    }
}

// ---- Rows

GUI_DirectsVLabels::GUI_DirectsVLabels(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                                       Plt_Size inSize, GUI_PatchbaySettings* inSettings)
    : GUI_RoutingVLabelTable(inOwner, inParent, inPosition, inSize, inSettings)
{
    // The name stays clear of the pick-off column.
    if (GUI_RoutingNameEditor* editor = GetNameEditor())
        editor->SetSize(inSize.cx * cLabelPercent / 100, editor->GetHeight());
}

void GUI_DirectsVLabels::RebuildRows()
{
    ClearRows();
    // The whole tab mask is passed, so output strips can be listed too; the inputs panel masks
    // that bit away.
    AddStripKindRows(GetSettings()->mVerticalTab.Get());
    TakeRowCount();
}

GUI_PopupMenu* GUI_DirectsVLabels::BuildPickOffMenu(int32_t inRow) const
{
    const DM_StripType type = GetRowStrip(inRow);
    const DM_AudioStrip* strip = RowStrip(type);
    if (strip == nullptr)
    {
        Cmn_Assert::FailedVerify("strip", __FILE__, __LINE__);
        return nullptr;
    }
    // Needs no null test of its own, because RowStrip gives a strip only when there is a console.
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    const int32_t current = strip->mDirectOutPickOffPoint.GetValue();
    auto* menu = new GUI_PopupMenu;
    // Both ends of the range are included. Points the strip type doesn't offer are skipped, so an
    // item's place in the menu can differ from its point number; that is why the number travels in
    // the answer text.
    for (int32_t point = eExternalSourcePickOffPoint_FirstChoice;
         point <= eExternalSourcePickOffPoint_LastChoice; ++point)
    {
        if (!DM_IsPickOffPointValid(type, point, true))
            continue;
        Cmn_String answer(cPickOffCommand);
        answer += std::to_string(point).c_str();
        menu->InsertItem(menu->GetRoot(), console->GetPickOffPointName(type, point, false, false),
                         answer, true, point == current ? GUI_PopupMenuItem::eStyle_Checked : 0u);
    }
    return menu;
}

// Undoes the text made by BuildPickOffMenu: "DirectsVLabels3" matches the 14-character prefix, and
// the rest parses as point 3. Text with another prefix is ignored without a report, while a number
// outside the range of choices is reported and dropped.
void GUI_DirectsVLabels::OnPopupText(const Cmn_String& inText, int32_t inRow, int32_t)
{
    const size_t prefix = std::strlen(cPickOffCommand);
    if (std::strncmp(inText.c_str(), cPickOffCommand, prefix) != 0)
        return;
    const int32_t point = std::atoi(inText.c_str() + prefix);
    if (point > eExternalSourcePickOffPoint_LastChoice)
    {
        Cmn_Assert::FailedVerify("index <= eExternalSourcePickOffPoint_LastChoice", __FILE__,
                                 __LINE__);
        return;
    }
    if (point < eExternalSourcePickOffPoint_FirstChoice)
    {
        Cmn_Assert::FailedVerify("index >= eExternalSourcePickOffPoint_FirstChoice && "
                                 "CMN_VERIFY(index <= eExternalSourcePickOffPoint_LastChoice)",
                                 __FILE__, __LINE__);
        return;
    }
    // The strip is looked up again from the row when the answer arrives. If the row has no strip,
    // nothing is requested, but the cell is still redrawn.
    if (DM_AudioStrip* strip = RowStrip(GetRowStrip(inRow)))
        strip->mDirectOutPickOffPoint.RequestValue(point);
    InvalidateCell(inRow, 0, false);
}

// Splits the cell into three zones by the distance from its left edge. In a cell 100 wide, 0 to 69
// goes to the base class as a label press, 70 to 81 does nothing, and 82 onward opens the menu.
void GUI_DirectsVLabels::OnCellPress(uint32_t inFlags, int32_t inX, int32_t inY, int32_t inRow,
                                     int32_t inColumn, const Plt_Rect& inCell)
{
    const int32_t x = inX - inCell.left;
    if (x < inCell.Width() * cLabelPercent / 100)
    {
        GUI_RoutingVLabelTable::OnCellPress(inFlags, inX, inY, inRow, inColumn, inCell);
        return;
    }
    if (x < inCell.Width() - cPickOffWidth)
        return;
    // The row goes along with the menu, as OnPopupText needs it to find the strip. A null menu has
    // already been reported by BuildPickOffMenu.
    if (GUI_PopupMenu* menu = BuildPickOffMenu(inRow))
        menu->Show(this, {inX, inY - 8}, inRow, 0);
}

// The base class paints the whole cell first, then the pick-off column is laid over its right
// edge; the other order would let the base drawing cover the column.
void GUI_DirectsVLabels::DrawCell(Plt_DC* inDC, int32_t inRow, int32_t inColumn,
                                  const Plt_Rect& inCell)
{
    GUI_RoutingVLabelTable::DrawCell(inDC, inRow, inColumn, inCell);
    const GUI_RoutingRowEntry entry = GetRowEntry(inRow);
    const DM_AudioStrip* strip = RowStrip(entry.mStrip);
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (strip == nullptr || console == nullptr)
        return;
    const bool target = console->GetTargetedStrip() == entry.mStrip;
    const Plt_Rect column{inCell.right - cPickOffWidth, inCell.top, inCell.right, inCell.bottom};
    const Plt_Colour letter = target ? cDarkBack : cPlainLetter;
    if (target)
    {
        // These two colours serve only the fill below, since both are set again before anything
        // else is drawn.
        inDC->SetTextColor(cTargetLight);
        inDC->SetBkColor(cPlainLetter);
        inDC->FillRect(column, GUI_Utilities::GetHalftoneBrush());
    }
    inDC->SetTextColor(letter);
    inDC->SetBkColor(target ? cTargetLight : cDarkBack);
    // A line one pixel wide at the column's left edge, ending one pixel above the cell's bottom.
    inDC->FillRect({column.left, column.top, column.left + 1, column.bottom - 1},
                   GUI_Utilities::GetHalftoneBrush());
    const Cmn_String name = console->GetPickOffPointName(
        entry.mStrip, strip->mDirectOutPickOffPoint.GetValue(), false, false);
    // Only the first character of the name is drawn, so an empty name has to stop here.
    if (name.IsEmpty())
        return;
    // A stereo strip shows its point once, between its two rows.
    Plt_Rect box{column.left + 3, column.top, inCell.right - 2, column.bottom};
    if (IsStereoRow(inRow))
    {
        // The left row moves its box down half a row and the right row moves its box up by the
        // same amount. With rows 16 high, both boxes start 8 below the top of the left row, so the
        // two letters coincide.
        const int32_t shift = entry.mSide == 0 ? cRowHeight / 2 : -cRowHeight / 2;
        box.top += shift;
        box.bottom += shift;
    }
    inDC->SetBkMode(ePlt_BkMode_Transparent);
    inDC->DrawText(std::string(1, name.c_str()[0]), box,
                   cPlt_DT_SingleLine | cPlt_DT_Center | cPlt_DT_Top | cPlt_DT_NoPrefix);
}

// ---- Columns

GUI_DirectsHLabels::GUI_DirectsHLabels(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                                       Plt_Size inSize, GUI_PatchbaySettings* inSettings)
    : GUI_OutputsHLabels(inOwner, inParent, inPosition, inSize, inSettings, false)
{
}

// ---- The grid

bool GUI_DirectsPatchbay::MakeRowUser(const GUI_RoutingRowEntry& inEntry,
                                      DM_OutputUser& outUser) const
{
    // A row without a strip, or of a kind other than 0, is turned down quietly; a strip side that
    // can't be made into an output user is reported.
    if (inEntry.mStrip.IsNone() || inEntry.mKind != 0)
        return false;
    if (outUser.InitAsStripOutput(inEntry.mStrip, inEntry.mSide == 0 ? eSide_Left : eSide_Right,
                                  true))
        return true;
    Cmn_Assert::FailedVerify(
        "thisAssign.InitAsStripOutput(stripID.strip->GetStripType(), stripID.sideIndex, true)",
        __FILE__, __LINE__);
    return false;
}

GUI_Alert* GUI_DirectsPatchbay::GetLimitAlert()
{
    return LimitAlert().Get();
}

bool GUI_DirectsPatchbay::MayAssign(DM_OutputUser inNewUser, DM_PatchBayIO inOutput)
{
    const DM_StripType strip = inNewUser.GetStripType();
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    // Only output strips are limited. The tests run left to right, so the console is used only
    // after it is known to exist; without one the assignment is let through.
    if (!strip.IsAnAudioMaster() || console == nullptr ||
        console->GetImageValue(console->mOutputAssignments)
            .CanAssignOutputToMasterStrip(inOutput, strip, inNewUser.IsLeftSide()))
        return true;
    // One alert serves every refusal and is created only if none exists at the moment. Its text is
    // set anew each time.
    if (LimitAlert().Get() == nullptr)
        LimitAlert().Reset(new GUI_Alert(2, "Too Many Direct Outs", "", "", "OK"));
    GUI_Alert* alert = LimitAlert().Get();
    Cmn_String text;
    // The message shows the constant plus one as the limit and plus two as the attempted number: a
    // constant of 7 would read as 8 and 9.
    text.Printf("Only %d output channels can drive direct outs.  You are attempting to use %d "
                "output channels.",
                cMaxNumberMasterSidesOnOutputs + 1, cMaxNumberMasterSidesOnOutputs + 2);
    alert->SetText(text);
    alert->Open();
    return false;
}

// ---- The read-out

GUI_DirectsRouteDisplay::GUI_DirectsRouteDisplay(CGUIPage* inOwner, GUI_Pane* inParent,
                                                 Plt_Point inPosition, Plt_Size inSize,
                                                 GUI_RoutingVLabelTable* inRows,
                                                 GUI_RoutingHLabelTable* inColumns,
                                                 GUI_PatchbaySettings* inSettings,
                                                 const GUI_OutputUserPatchbay* inGrid)
    : GUI_OutputUserRouteDisplay(inOwner, inParent, inPosition, inSize, inRows, inColumns,
                                 inSettings, inGrid, eEffectsPatchInput_StripFeed)
{
}

// ---- The panel

GUI_DirectsRoutingPanel::GUI_DirectsRoutingPanel(CGUIPage* inOwner, GUI_Pane* inParent,
                                                 Plt_Point inPosition, Plt_Size inSize)
    : GUI_RoutingPanel(inOwner, inParent, inPosition, inSize, SettingsOf(eGUI_Patchbay_Directs))
{
    const Views views = AddViews();
    mRoutingVLabelTable =
        new GUI_DirectsVLabels(mOwner, views.rows, {0, 0}, cRowTableSize, mSettings);
    mColumnTable =
        new GUI_DirectsHLabels(mOwner, views.columns, {0, 0}, cColumnTableSize, mSettings);
    // Kept in a local of its own type because the read-out's constructor wants a
    // GUI_OutputUserPatchbay.
    auto* grid = new GUI_DirectsPatchbay(mOwner, views.grid, {0, 0}, mRoutingVLabelTable,
                                         mColumnTable, mSettings);
    mGrid = grid;
    AddBarsAndTabs(views, 3, cDirectsRowTabs, 4, cDirectsGroupTabs);
    mRouteDisplay =
        new GUI_DirectsRouteDisplay(mOwner, this, cRouteDisplayPosition, cRouteDisplaySize,
                                    mRoutingVLabelTable, mColumnTable, mSettings, grid);
    UpdateOptionGroupTab();
}
