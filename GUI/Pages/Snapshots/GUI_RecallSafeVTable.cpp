/*
 * Fills a list of strips from a bit setting and shows one row per strip; hover, search, bulk edits
 * and renaming all work on that list. Each side's constructor builds it after the common base is
 * set up, and later changes of the setting arrive through SyncStripGroups and Rebuild. The hover
 * row is kept in a setting: methods here write it there, and OnHoverChanged copies it into
 * mHighlightedRow and repaints the rows concerned. Bulk edits compare against the current state,
 * then send requests. Renaming moves one reusable editor over a cell, and that editor finds its
 * strip by row number.
 */
#include "GUI/Pages/Snapshots/GUI_RecallSafeVTable.h"

#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "GUI/Toolkit/Drawing/GUI_Utilities.h"
#include "GUI/Toolkit/Page/GUIPage.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Platform/GUI/Plt_DC.h"
#include "Platform/GUI/Plt_DrawTools.h"
#include "Platform/GUI/Plt_WindowSystem.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace
{
constexpr Plt_Colour cNameText = 0xBBAB90;
constexpr Plt_Colour cHoverText = 0xFFE2B8;
constexpr Plt_Colour cTargetText = 0x3C1E14;
// A group's position in these arrays is the bit that selects it in the strip-group setting, so
// reordering them changes the meaning of the setting as well as the row order. For the outputs a
// setting of 5 (bits 0 and 2) lists the LCR strips, then the Matrix strips.
constexpr EStripType cInputGroups[] = {eStripType_Input_MicLine, eStripType_Input_FXReturn};
constexpr EStripType cOutputGroups[] = {eStripType_Output_LCR,    eStripType_Output_ZK,
                                        eStripType_Output_Matrix, eStripType_Output_Aux,
                                        eStripType_Output_Group,  eStripType_VCA};

std::string Lowered(const char* inText)
{
    std::string text(inText);
    // The characters go through unsigned char because std::tolower is undefined for negative
    // values other than EOF, and a plain char can be negative for non-ASCII bytes.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

Cmn_String StripName(DM_StripType inStrip)
{
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    return console != nullptr ? console->GetDisplayName(inStrip) : inStrip.GetShortName();
}
} // namespace

// mLastStripGroups and mHighlightedRow start from the current settings, so the first comparisons
// in SyncStripGroups and OnHoverChanged are made against real values. The list is not built here:
// during this constructor a virtual call would reach only the empty BuildStripList of this class,
// so the derived constructors make the call.
GUI_RecallSafeVTable::GUI_RecallSafeVTable(CGUIPage* inOwner, GUI_Pane* inParent,
                                           Plt_Point inPosition, Plt_Size inSize, int32_t inRows,
                                           int32_t inColumns,
                                           const GUI_RecallSafeSettings& inSettings)
    : GUI_Table(inOwner, inParent, inPosition, inSize, inRows, inColumns), mSettings(inSettings),
      mHoverObserver(inSettings.mHover, this, &GUI_RecallSafeVTable::OnHoverChanged),
      mLastStripGroups(inSettings.mStripGroups->Get()),
      mHighlightedRow(inSettings.mHover->Get().mFirst),
      mNameFont(-13, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Arial")
{
    SetColumnWidth(inSize.cx);
    SetRowHeight(cRecallSafeCell);
    SetScrollUnits(1, cRecallSafeCell);
    // Made in the body, after the base is complete, because the editor's constructor reads this
    // table's owner and width.
    mNameEditor = std::make_unique<GUI_RecallSafeNameEditor>(*this);
}

void GUI_RecallSafeVTable::BuildFromGroups(std::span<const EStripType> inGroups)
{
    // The old list goes first, so without a console it stays empty and the row count is brought
    // down to match.
    mStripTypeList.clear();
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    const int32_t groups = mSettings.mStripGroups->Get();
    for (size_t bit = 0; bit < inGroups.size() && console != nullptr; ++bit)
    {
        if ((groups & (1 << bit)) == 0)
            continue;
        const int32_t count = console->GetNumberStrips(inGroups[bit]);
        for (int32_t index = 0; index < count; ++index)
            mStripTypeList.emplace_back(inGroups[bit], index);
    }
    // AddRows is given a difference, negative when the list shrinks: going from the initial 1 row
    // to 48 strips it is 47, from 48 to 12 it is -36. Methods that check a row against mRows and
    // then index the list depend on the two staying equal.
    AddRows(static_cast<int32_t>(mStripTypeList.size()) - mRows, true);
}

DM_StripType GUI_RecallSafeVTable::GetStripType(int32_t inRow) const
{
    if (mStripTypeList.empty())
    {
        Cmn_Assert::FailedVerify("mStripTypeList.size() > 0", __FILE__, __LINE__);
        return DM_StripType();
    }
    if (inRow < 0 || inRow >= static_cast<int32_t>(mStripTypeList.size()))
    {
        Cmn_Assert::FailedVerify("inIndex < (Cmn_Int32) mStripTypeList.size()", __FILE__, __LINE__);
        return DM_StripType();
    }
    return mStripTypeList[static_cast<size_t>(inRow)];
}

void GUI_RecallSafeVTable::Rebuild()
{
    // The row number is cleared before the list is refilled, because afterwards it could stand for
    // a different strip or lie past the end.
    mSettings.mHover->Set({-1, mSettings.mHover->Get().mSecond});
    BuildStripList();
}

void GUI_RecallSafeVTable::SyncStripGroups()
{
    const int32_t groups = mSettings.mStripGroups->Get();
    if (groups == mLastStripGroups)
        return;
    mLastStripGroups = groups;
    Rebuild();
}

bool GUI_RecallSafeVTable::IsScopeActive(int32_t inRow, int32_t inScope) const
{
    return DM_SnapshotDataTypeAppliesToStrip(inScope, GetStripType(inRow).GetType());
}

int32_t GUI_RecallSafeVTable::CountApplicableRows(int32_t inScope) const
{
    return static_cast<int32_t>(
        std::count_if(mStripTypeList.begin(), mStripTypeList.end(),
                      [inScope](DM_StripType s)
                      { return DM_SnapshotDataTypeAppliesToStrip(inScope, s.GetType()); }));
}

int32_t GUI_RecallSafeVTable::CountSafeRows(int32_t inScope) const
{
    // The grid is fetched once, so the whole count is made against one state.
    const DM_SnapshotRecallSafe grid = GUI_CurrentRecallSafe();
    return static_cast<int32_t>(std::count_if(mStripTypeList.begin(), mStripTypeList.end(),
                                              [&](DM_StripType s)
                                              { return grid.IsSafe(inScope, s); }));
}

void GUI_RecallSafeVTable::ToggleScopeForAll(int32_t inScope)
{
    // One applicable strip that is not yet safe is enough to make the action set rather than
    // clear. With 10 applicable strips and 7 safe, all 10 become safe; with 10 of 10 they are all
    // cleared.
    const bool target = CountSafeRows(inScope) < CountApplicableRows(inScope);
    const DM_SnapshotRecallSafe before = GUI_CurrentRecallSafe();
    DM_SnapshotRecallSafe edited = before;
    for (DM_StripType strip : mStripTypeList)
        if (DM_SnapshotDataTypeAppliesToStrip(inScope, strip.GetType()))
            edited.SetSafe(inScope, strip, target);
    // The whole column travels as one edit together with the state it started from. If the scope
    // applies to no listed strip, the target is false (0 < 0), nothing is changed and nothing is
    // sent.
    if (edited != before)
        GUI_SendRecallSafeEdit(edited, before);
}

DM_Strip* GUI_RecallSafeVTable::SafeSwitchStrip(DM_StripType inStrip)
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (!Cmn_VERIFY(!inStrip.IsNone()) || console == nullptr)
        return nullptr;
    return console->GetStrip(inStrip);
}

bool GUI_RecallSafeVTable::IsSafeSwitchOn(DM_StripType inStrip)
{
    const DM_Strip* strip = SafeSwitchStrip(inStrip);
    return strip != nullptr && strip->mIsAutoIsolated.GetValue();
}

int32_t GUI_RecallSafeVTable::CountSafeSwitches() const
{
    return static_cast<int32_t>(
        std::count_if(mStripTypeList.begin(), mStripTypeList.end(), IsSafeSwitchOn));
}

void GUI_RecallSafeVTable::ToggleSafeSwitchForAll()
{
    // The direction is settled once, before the first request, so it cannot flip partway through
    // the list. With 6 rows and 4 switches on, the target is on and only the 2 strips that are off
    // get a request.
    const bool target = CountSafeSwitches() < mRows;
    for (DM_StripType strip : mStripTypeList)
        if (IsSafeSwitchOn(strip) != target)
            if (DM_Strip* owner = SafeSwitchStrip(strip))
                owner->mIsAutoIsolated.RequestValue(target);
}

void GUI_RecallSafeVTable::ScrollToStrip(DM_StripType inStrip, bool inMoveHover)
{
    if (inStrip.IsNone() || mRows == 0)
        return;
    const auto found = std::find(mStripTypeList.begin(), mStripTypeList.end(), inStrip);
    if (found == mStripTypeList.end())
    {
        // The strip is not listed on this side, so there is nothing to scroll to, but a row drawn
        // as the target earlier may have to lose its mark.
        Invalidate(false, true);
        return;
    }
    const int32_t row = static_cast<int32_t>(found - mStripTypeList.begin());
    const GUI_SettingPair hover = mSettings.mHover->Get();
    // The hover follows only when it already rests on a listed row with another strip; with no
    // hover row (-1) it is left alone.
    if (inMoveHover && hover.mFirst >= 0 && hover.mFirst < mRows &&
        !(mStripTypeList[size_t(hover.mFirst)] == inStrip))
        mSettings.mHover->Set({row, hover.mSecond});
    BringCellIntoView(row, 0);
    Invalidate(false, true);
}

// Finds the next strip whose displayed name begins with the text, ignoring case, and moves the
// hover and the pointer to it. A search that does not start from the first row begins one step
// past the hover row, so repeating it walks through the matches and comes to the hover row itself
// last. The early return for no rows also keeps the modulo operations from dividing by zero.
bool GUI_RecallSafeVTable::FindByName(const Cmn_String& inText, bool inFromFirst,
                                      int32_t inDirection)
{
    if (mRows == 0)
        return false;
    const std::string text = Lowered(inText.c_str());
    const int32_t start =
        inFromFirst ? 0 : ((mRows + mHighlightedRow + inDirection) % mRows + mRows) % mRows;
    for (int32_t tried = 0; tried < mRows; ++tried)
    {
        // The remainder in C++ keeps the sign of the dividend, hence the second addition and
        // modulo. With 8 rows, start 0 and direction -1, the second try gives -1, then 7, which is
        // the last row.
        const int32_t row = ((start + tried * inDirection) % mRows + mRows) % mRows;
        // rfind with position 0 can match only at the very start, which makes this a prefix test
        // that does not scan the rest of the name.
        if (Lowered(StripName(mStripTypeList[size_t(row)]).c_str()).rfind(text, 0) != 0)
            continue;
        BringCellIntoView(row, 0);
        const GUI_SettingPair hover = mSettings.mHover->Get();
        mSettings.mHover->Set({row, hover.mSecond});
        // A pointer over the grid keeps its column; otherwise it goes onto the name.
        Plt_Point at{mWidth / 2, row * cRecallSafeCell + cRecallSafeCell / 2};
        // A hover column of -1 is what OnMouseMove writes when the pointer is over the names. For
        // other columns the pointer's current x is converted from screen to window to table
        // coordinates, so that only its row changes.
        if (hover.mSecond != -1)
            if (Plt_WindowSystem* system = Plt_WindowSystem::Get())
                at.x = ScreenToWindow(system->GetCursorPos()).x - mWindowRect.left;
        // The pointer has to go along with the hover, because OnMouseMove derives the hover row
        // from the pointer and would otherwise bring the old row back.
        GUI_WarpPointer(*this, at, *mSettings.mPointerWarp);
        return true;
    }
    return false;
}

// Called for changes of the row or the column, but only a new row matters here. mHighlightedRow is
// updated before the cells are invalidated because DrawCell reads it. Both rows are range-checked,
// since either can be -1 and the previous one can lie past the end of a list that has shrunk.
void GUI_RecallSafeVTable::OnHoverChanged()
{
    const int32_t row = mSettings.mHover->Get().mFirst;
    if (row == mHighlightedRow)
        return;
    const int32_t previous = mHighlightedRow;
    mHighlightedRow = row;
    for (int32_t changed : {previous, row})
        if (changed >= 0 && changed < mRows)
            InvalidateCell(changed, 0, false);
}

void GUI_RecallSafeVTable::MoveHoverRow(int32_t inDelta)
{
    GUI_StepRecallSafeRow(*this, mSettings, mHighlightedRow, inDelta);
}

bool GUI_RecallSafeVTable::OnWheel(int32_t inScrollCode, bool, bool inControl)
{
    if (inControl)
        return false;
    switch (inScrollCode)
    {
    // Puts the pointer 10 units beyond the right edge, level with the middle of the hover row.
    // With no hover row, std::max turns -1 into 0 and the first row's height is used.
    case eGUI_Scroll_Right:
        GUI_WarpPointer(
            *this,
            {mWidth + 10, std::max(mHighlightedRow, 0) * cRecallSafeCell + cRecallSafeCell / 2},
            *mSettings.mPointerWarp);
        return true;
    case eGUI_Scroll_Up:
        MoveHoverRow(-1);
        return true;
    case eGUI_Scroll_Down:
        MoveHoverRow(1);
        return true;
    default:
        return false;
    }
}

void GUI_RecallSafeVTable::OnMouseEnter()
{
    GUI_KeyHandler::SetFocus(this);
}

void GUI_RecallSafeVTable::OnMouseLeave()
{
    GUI_LeaveRecallSafeTable(*this, mSettings);
}

void GUI_RecallSafeVTable::OnMouseMove(uint32_t, int32_t inX, int32_t inY, bool)
{
    // This comes before the bounds test so that it also happens for a move that ends outside the
    // table.
    GUI_TakePointerWarp(*mSettings.mPointerWarp);
    if (!ContainsLocalPoint(inX, inY))
        return;
    const int32_t row = inY / cRecallSafeCell;
    // mHighlightedRow is not written here; it follows through OnHoverChanged once the setting
    // changes.
    if (row != mHighlightedRow)
        mSettings.mHover->Set({row, -1});
}

// Paints in layers, later ones covering earlier ones: the separator lines, the target fill, the
// hover bitmap, the stereo mark and finally the name. A row that is both target and hovered gets
// both backgrounds but keeps the target's text colour.
void GUI_RecallSafeVTable::DrawCell(Plt_DC* inDC, int32_t inRow, int32_t, const Plt_Rect& inCell)
{
    if (inRow >= static_cast<int32_t>(mStripTypeList.size()))
        return;
    const DM_StripType strip = mStripTypeList[size_t(inRow)];
    const auto line = [inDC, &inCell](int32_t inY, Plt_Colour inColour)
    {
        inDC->FillSolidRect({inCell.left, inY, inCell.right, inY + 1}, inColour);
    };
    line(inCell.top, cRecallSafeDarkLine);
    line(inCell.bottom - 2, cRecallSafeDarkLine);
    line(inCell.bottom - 1, cRecallSafeLightLine);
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    const bool target = console != nullptr && console->GetTargetedStrip() == strip;
    if (target)
    {
        // The colours are set before the fill because a two-colour pattern brush paints with the
        // text and background colours of the device context. The text colour is set again before
        // the name is drawn.
        inDC->SetTextColor(0xFFE2B8);
        inDC->SetBkColor(0xBBAB90);
        inDC->SetBkMode(ePlt_BkMode_Transparent);
        inDC->FillRect(inCell, GUI_Utilities::GetHalftoneBrush());
    }
    const bool hovered = inRow == mHighlightedRow;
    Plt_Colour text = target ? cTargetText : cNameText;
    if (hovered)
    {
        text = target ? cTargetText : cHoverText;
        gBitmapMap.GetBitmap(cHoverBitmap)
            ->Draw(inDC, inCell.left, inCell.top, inCell.Width(), inCell.Height(), 0, 0);
    }
    Plt_Rect textRect{inCell.left + 2, inCell.top, inCell.right - 2, inCell.bottom - 1};
    if (console != nullptr && console->IsStereo(strip))
    {
        textRect.right -= 12;
        GUI_Bitmap* mark = gBitmapMap.GetBitmap(cStereoBitmap);
        // The bitmap holds three marks side by side: normal, hovered and target. At a width of 30
        // each is 10 wide, and the source offset is 0, 10 or 20, the target taking precedence over
        // the hover.
        const int32_t third = mark->GetWidth() / 3;
        mark->Draw(inDC, inCell.right - 12, inCell.top + 1, third, mark->GetHeight(),
                   target ? 2 * third : (hovered ? third : 0), 0);
    }
    inDC->SelectFont(mNameFont.Get());
    inDC->SetBkMode(ePlt_BkMode_Transparent);
    inDC->SetTextColor(text);
    const Cmn_String name = StripName(strip);
    // NoPrefix makes an ampersand in a strip name appear as typed instead of underlining the next
    // character.
    inDC->DrawText(name.c_str(), textRect,
                   cPlt_DT_SingleLine | cPlt_DT_VCenter | cPlt_DT_Left | cPlt_DT_NoPrefix);
}

void GUI_RecallSafeVTable::OnCellPress(uint32_t, int32_t, int32_t, int32_t inRow, int32_t,
                                       const Plt_Rect&)
{
    const DM_StripType strip = GetStripType(inRow);
    if (!strip.IsNone() && mOwner != nullptr)
        mOwner->SelectStrip(strip);
}

GUI_RecallSafeInputVTable::GUI_RecallSafeInputVTable(CGUIPage* inOwner, GUI_Pane* inParent,
                                                     Plt_Point inPosition, Plt_Size inSize)
    : GUI_RecallSafeVTable(inOwner, inParent, inPosition, inSize, 1, 1,
                           GUI_RecallSafeSettings::ForSide(eRecallSafePanel_Input))
{
    // The class is named explicitly because a call from a constructor does not reach overrides in
    // further derived classes.
    GUI_RecallSafeInputVTable::BuildStripList();
}

void GUI_RecallSafeInputVTable::BuildStripList()
{
    BuildFromGroups(cInputGroups);
}

GUI_RecallSafeOutputVTable::GUI_RecallSafeOutputVTable(CGUIPage* inOwner, GUI_Pane* inParent,
                                                       Plt_Point inPosition, Plt_Size inSize)
    : GUI_RecallSafeVTable(inOwner, inParent, inPosition, inSize, 1, 1,
                           GUI_RecallSafeSettings::ForSide(eRecallSafePanel_Output))
{
    GUI_RecallSafeOutputVTable::BuildStripList();
}

void GUI_RecallSafeOutputVTable::BuildStripList()
{
    BuildFromGroups(cOutputGroups);
}

bool GUI_RecallSafeVTable::OnCellDoubleClick(uint32_t, int32_t, int32_t, int32_t inRow, int32_t,
                                             const Plt_Rect&)
{
    BeginNameEdit(inRow);
    return true;
}

void GUI_RecallSafeVTable::BeginNameEdit(int32_t inRow)
{
    if (inRow < 0 || inRow >= static_cast<int32_t>(mStripTypeList.size()))
        return;
    // Scrolling comes first because it can move the cell; a rectangle taken earlier would place
    // the editor over the wrong row.
    BringCellIntoView(inRow, 0);
    const Plt_Rect cell = CellRect(inRow, 0);
    mNameEditor->MoveTo(mWindowRect.left + cell.left + 1, mWindowRect.top + cell.top);
    // The row is set before the edit begins, because the editor's GetText and SetText find their
    // strip through it.
    mNameEditor->SetRow(inRow);
    mNameEditor->BeginEditOnPage();
}

void GUI_RecallSafeVTable::MoveNameEdit(int32_t inRow, int32_t inDelta)
{
    // Wraps at both ends: with 8 rows, row 7 plus 1 gives 0 and row 0 minus 1 gives 7. The test
    // for rows also prevents a modulo by zero.
    if (mRows > 0)
        BeginNameEdit(((inRow + mRows + inDelta) % mRows + mRows) % mRows);
}

// ---- Name editor

GUI_RecallSafeNameEditor::GUI_RecallSafeNameEditor(GUI_RecallSafeVTable& inTable)
    : GUI_TextEditPane(inTable.GetOwner(), nullptr, {0, 0}, {inTable.GetWidth() - 2, 19}, nullptr,
                       cHoverText, 16, "Arial", cPlt_DT_SingleLine | cPlt_DT_VCenter, false,
                       cTextLimit, false),
      mTable(inTable)
{
}

Cmn_String GUI_RecallSafeNameEditor::GetText() const
{
    // The range is tested here so that an editor without a row (-1) yields an empty text instead
    // of a failed check in GetStripType.
    return mRow >= 0 && mRow < mTable.GetRowCount() ? StripName(mTable.GetStripType(mRow))
                                                    : Cmn_String();
}

void GUI_RecallSafeNameEditor::SetText(const Cmn_String& inText)
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    // The row is checked again at commit time, since the list may have been rebuilt with fewer
    // rows after the edit began.
    if (console == nullptr || mRow < 0 || mRow >= mTable.GetRowCount())
        return;
    DM_Strip* strip = console->GetStrip(mTable.GetStripType(mRow));
    if (strip == nullptr)
        return;
    if (inText.IsEmpty())
        console->ResetStripName(*strip);
    else
        strip->mName.RequestValue(DM_Name<16>(inText.c_str()));
    mTable.Invalidate(false, true);
}

void GUI_RecallSafeNameEditor::EditNextField()
{
    EditAdjacent(1);
}

void GUI_RecallSafeNameEditor::EditPreviousField()
{
    EditAdjacent(-1);
}

// The order matters because MoveNameEdit changes mRow. If the edit of row 3 were still uncommitted
// at that point, its text would be written to the strip of row 4.
void GUI_RecallSafeNameEditor::EditAdjacent(int32_t inDelta)
{
    // The page takes the focus first, which commits this row.
    FocusWindow();
    mTable.MoveNameEdit(mRow, inDelta);
}
