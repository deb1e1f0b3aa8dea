/*
 * Draws the slanted column labels of a recall-safe grid and turns the pointer's place over them
 * into a hover column. A side's constructor hands its scope list to SetDataTypes, which fixes the
 * columns and the pane's width; until then there are none. The highlight follows the side's hover
 * setting: mouse moves write it, and the observer repaints the old and new labels. The wheel moves
 * the pointer rather than the highlight, so it relies on the same path.
 */
#include "GUI/Pages/Snapshots/GUI_RecallSafeHTable.h"

#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_String.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/Engine/CME_HWEnvironment.h"
#include "Platform/GUI/Plt_DC.h"
#include "Platform/GUI/Plt_DrawTools.h"

#include <algorithm>
#include <array>

namespace
{
struct HeaderLook
{
    int32_t bitmap;
    const char* tooltip;
};

// Indexed by data scope value, not by column: scope 0 is the input source, scope 7 the fader
// level. A new scope needs its entry at its own index, or the labels after it show the wrong text.
constexpr std::array<HeaderLook, eRecallSafeDataScope_LastDefined + 1> cHeaderLooks = {{
    {-1028, "Safe input source settings from snapshot recall."},
    {-951, "Safe channel Gain, Pad, Phase and +48V from snapshot recall."},
    {-977, "Safe channel EQ in-circuit state from snapshot recall."},
    {-957, "Safe channel EQ settings from snapshot recall."},
    {-954, "Safe settings for each Aux declared as a Monitor Aux on the Options>Snapshots page."},
    {-953, "Safe settings for each Aux declared as an FX Aux on the Options>Snapshots page."},
    {-964, "Safe channel Pan or Balance/Width settings from snapshot recall."},
    {-967, "Safe channel Fader level from snapshot recall."},
    {-961, "Safe channel Mute from snapshot recall."},
    {-966, "Safe channel VCA Members from snapshot recall."},
    {-962, "Safe channel Name from snapshot recall."},
    {-955, "Safe channel Group and Mains Bus assignments from snapshot recall."},
    {-959, "Safe channel Patchbay Input routing from snapshot recall."},
    {-963, "Safe channel Direct Out routing, level and in-circuit state from snapshot recall."},
    {-958, "Safe channel H/W insert routing and in-circuit state from snapshot recall."},
    {-960, "Safe level and on/off assignments from snapshot recall."},
    {-980, "Safe channel HPF settings from snapshot recall."},
    {-976, "Safe channel Delay settings from snapshot recall."},
    {-979, "Safe channel Exp/Gate in-circuit state from snapshot recall."},
    {-978, "Safe channel Exp/Gate settings from snapshot recall."},
    {-975, "Safe channel Comp/Lim in-circuit state from snapshot recall."},
    {-974, "Safe channel Comp/Lim settings from snapshot recall."},
    {-973, "Safe all input Channel Sends to this output from snapshot recall."},
    {-1029, "Safe global user send settings from snapshot recall."},
}};

// Scope values in column order: column 0 shows scope 7, column 2 scope 1. Scope 14, the H/W insert
// one, is in neither list because SetDataTypes adds it.
constexpr int32_t cInputColumns[] = {7,  8,  1, 16, 17, 2,  3,  18, 19,
                                     20, 21, 4, 5,  6,  11, 12, 13, 10};
constexpr int32_t cOutputColumns[] = {7, 8, 17, 2, 3, 22, 15, 0, 23, 6, 11, 13, 10, 9};
constexpr Plt_Colour cBaseLine = 0xBBAB90;
} // namespace

// The highlight starts from the hover's present column, as OnHoverChanged acts only on a
// difference from the stored one.
GUI_RecallSafeHTable::GUI_RecallSafeHTable(CGUIPage* inOwner, GUI_Pane* inParent,
                                           Plt_Point inPosition, Plt_Size inSize,
                                           const GUI_RecallSafeSettings& inSettings)
    : GUI_Pane(inOwner, inParent, inPosition, inSize), mSettings(inSettings),
      mHoverObserver(inSettings.mHover, this, &GUI_RecallSafeHTable::OnHoverChanged),
      mHighlightedColumn(inSettings.mHover->Get().mSecond)
{
    SetScrollUnits(cRecallSafeCell, 1);
}

int32_t GUI_RecallSafeHTable::HeaderBitmap(int32_t inDataScope)
{
    return inDataScope >= 0 && inDataScope < static_cast<int32_t>(cHeaderLooks.size())
               ? cHeaderLooks[static_cast<size_t>(inDataScope)].bitmap
               : 0;
}

const char* GUI_RecallSafeHTable::HeaderTooltip(int32_t inDataScope)
{
    return inDataScope >= 0 && inDataScope < static_cast<int32_t>(cHeaderLooks.size())
               ? cHeaderLooks[static_cast<size_t>(inDataScope)].tooltip
               : "";
}

void GUI_RecallSafeHTable::SetDataTypes(std::span<const int32_t> inList, int32_t inAfter,
                                        const CME_HWEnvironment* inEnvironment)
{
    // The given environment decides, else the console's current one; with neither, the insert
    // column is left out.
    bool inserts = false;
    if (inEnvironment != nullptr)
        inserts = inEnvironment->FeatureIsSupported(cHardwareInsertFeature);
    else if (const DM_SharedConsole* console = DM_SharedConsole::GetConsole())
        inserts = console->GetImageValue(console->mCurrentHWEnvironment)
                      .FeatureIsSupported(cHardwareInsertFeature);
    mDataTypeList.clear();
    for (int32_t scope : inList)
    {
        mDataTypeList.push_back(scope);
        // The insert column depends on its neighbour: were inAfter not in the list, it would not
        // appear. The 18 input scopes then make 19 columns.
        if (scope == inAfter && inserts)
            mDataTypeList.push_back(eRecallSafeDataScope_HW);
    }
    mNumCols = static_cast<int32_t>(mDataTypeList.size());
    // Each column advances by one cell, but the last label still needs its full slanted width,
    // taken from the end image. 19 columns give 18 cells plus that width; an empty list gives the
    // width alone.
    const int32_t endWidth = gBitmapMap.GetBitmap(cEndBitmap)->GetWidth() / 2;
    SetWidth(endWidth + cRecallSafeCell * std::max(mNumCols - 1, 0));
}

int32_t GUI_RecallSafeHTable::GetDataType(int32_t inIndex) const
{
    if (!(inIndex >= 0 && inIndex < static_cast<int32_t>(mDataTypeList.size())))
    {
        Cmn_Assert::FailedVerify("inIndex >= 0 && inIndex < (Cmn_Int32) mDataTypeList.size()",
                                 __FILE__, __LINE__);
        return eRecallSafeDataScope_Fader;
    }
    return mDataTypeList[static_cast<size_t>(inIndex)];
}

// Gives the label's whole box in pane coordinates, half its image wide because the image holds the
// plain and highlighted states side by side. An index outside the list borrows the size of scope
// 7's label.
Plt_Rect GUI_RecallSafeHTable::HeaderRect(int32_t inColumn) const
{
    GUI_Bitmap* image = gBitmapMap.GetBitmap(
        HeaderBitmap(inColumn >= 0 && inColumn < mNumCols ? mDataTypeList[size_t(inColumn)] : 7));
    const int32_t left = cRecallSafeCell * inColumn;
    return {left, 0, left + image->GetWidth() / 2, image->GetHeight()};
}

void GUI_RecallSafeHTable::OnDraw()
{
    Plt_DC* dc = GetDC();
    if (dc == nullptr || mNumCols == 0)
        return;
    const Plt_Rect& clip = mUpdateRect;
    // Labels reach over the columns to their right, so drawing starts two columns before the clip:
    // a clip starting in column 6 begins with column 4.
    const int32_t first = std::max(clip.left / cRecallSafeCell - 2, 0);
    const int32_t last = std::min(mNumCols - 1, clip.right / cRecallSafeCell);
    dc->SelectPen(Plt_Pen::Solid(cBaseLine));
    for (int32_t i = first; i <= last; ++i)
    {
        const Plt_Rect header = HeaderRect(i);
        if (header.right <= clip.left)
            continue;
        dc->MoveTo(header.left, header.bottom - 1);
        dc->LineTo(header.left + cRecallSafeCell, header.bottom - 1);
        GUI_Bitmap* image = gBitmapMap.GetBitmap(HeaderBitmap(mDataTypeList[size_t(i)]));
        const int32_t sourceX = i == mHighlightedColumn ? header.Width() : 0;
        image->Draw(dc, header.left - 2, header.top, header.Width(), header.Height(), sourceX, 0);
        if (i == mNumCols - 1)
            gBitmapMap.GetBitmap(cEndBitmap)
                ->Draw(dc, header.left + cRecallSafeCell - 2, header.top, header.Width(),
                       header.Height(), 0, 0);
    }
}

int32_t GUI_RecallSafeHTable::HitColumn(int32_t inX, int32_t inY) const
{
    GUI_Bitmap* mask = gBitmapMap.GetBitmap(cMaskBitmap);
    const int32_t width = mask->GetWidth();
    const int32_t height = mask->GetHeight();
    if (width <= 0 || height <= 0 || inX < 0)
        return -1;
    const int32_t y = std::min(inY, height - 1);
    // Rounded up, this is how many labels can reach over one point. With a mask three cells wide,
    // a point in column 5 tests columns 3, 4 and 5, leftmost first, and the mask's opaque pixels
    // decide.
    const int32_t span = (width + cRecallSafeCell - 1) / cRecallSafeCell;
    for (int32_t e = inX / cRecallSafeCell - span + 1; e <= inX / cRecallSafeCell; ++e)
    {
        const int32_t x = inX - cRecallSafeCell * e;
        if (x < 0 || x >= width || y < 0 || !mask->IsOpaqueAt(x, y))
            continue;
        // An opaque hit before the first column or past the last also ends the search, so it
        // belongs to no column.
        return e >= 0 && e < mNumCols ? e : -1;
    }
    return -1;
}

// Runs on row changes too, since the hover holds both, and leaves at once when the column is the
// same. The new column is stored before the repaints are asked for, so they draw the new state.
void GUI_RecallSafeHTable::OnHoverChanged()
{
    const int32_t column = mSettings.mHover->Get().mSecond;
    if (column == mHighlightedColumn)
        return;
    const int32_t previous = mHighlightedColumn;
    mHighlightedColumn = column;
    const auto invalidate = [this](int32_t inColumn, const char* inCheck)
    {
        if (inColumn < 0)
            return;
        if (inColumn >= mNumCols)
        {
            Cmn_Assert::FailedVerify(inCheck, __FILE__, __LINE__);
            return;
        }
        InvalidateArea(HeaderRect(inColumn).Offset(mWindowRect.left, mWindowRect.top), false, true);
    };
    invalidate(previous, "prevHilite < mNumCols");
    invalidate(column, "newHilite < mNumCols");
}

void GUI_RecallSafeHTable::OnMouseEnter()
{
    GUI_KeyHandler::SetFocus(this);
}

void GUI_RecallSafeHTable::OnMouseLeave()
{
    GUI_LeaveRecallSafeTable(*this, mSettings);
}

void GUI_RecallSafeHTable::OnMouseMove(uint32_t, int32_t inX, int32_t inY, bool)
{
    // Comes before both early returns, so a move that changes nothing still goes through it.
    GUI_TakePointerWarp(*mSettings.mPointerWarp);
    if (!ContainsLocalPoint(inX, inY))
        return;
    const int32_t column = HitColumn(inX, inY);
    if (column == mHighlightedColumn)
        return;
    // Row -1 leaves just a column hovered. The observer then updates mHighlightedColumn, which the
    // test above compares with on the next move.
    mSettings.mHover->Set({-1, column});
    // Column -1 must not reach GetDataType, which would report it as a failure.
    SetHelpText(Cmn_String(column >= 0 ? HeaderTooltip(GetDataType(column)) : ""));
    UpdateHelpDisplay(this);
}

// Stops at the ends; from none (-1), a step either way lands on column 0, as -2 and 0 both clamp
// to it. The highlight is not set here: the pointer is moved onto the label and OnMouseMove sets
// the hover.
void GUI_RecallSafeHTable::MoveHighlight(int32_t inDelta)
{
    if (mNumCols == 0)
        return;
    const int32_t column = std::clamp(mHighlightedColumn + inDelta, 0, mNumCols - 1);
    if (column == mHighlightedColumn)
        return;
    const Plt_Rect header = HeaderRect(column);
    // Brought into view first, so that the pointer is not sent to a label scrolled out of sight.
    RequestBringIntoView(header.Offset(mWindowRect.left, mWindowRect.top));
    GUI_WarpPointer(*this, {header.left + 10, header.bottom - 4}, *mSettings.mPointerWarp);
}

bool GUI_RecallSafeHTable::OnWheel(int32_t inScrollCode, bool inShift, bool inControl)
{
    if (inShift || inControl)
        return false;
    switch (inScrollCode)
    {
    case eGUI_Scroll_Left:
        MoveHighlight(-1);
        return true;
    case eGUI_Scroll_Right:
        MoveHighlight(1);
        return true;
    case eGUI_Scroll_Down:
    {
        // The inner max keeps the upper bound at 0 for an empty list, as std::clamp needs low not
        // above high. The target lies just below the pane: y 66 here is y 68 in the panel, where
        // the all-strips row starts.
        const int32_t column = std::clamp(mHighlightedColumn, 0, std::max(mNumCols - 1, 0));
        GUI_WarpPointer(*this, {HeaderRect(column).left + 10, mHeight}, *mSettings.mPointerWarp);
        return true;
    }
    default:
        return false;
    }
}

GUI_RecallSafeInputHTable::GUI_RecallSafeInputHTable(CGUIPage* inOwner, GUI_Pane* inParent,
                                                     Plt_Point inPosition, Plt_Size inSize)
    : GUI_RecallSafeHTable(inOwner, inParent, inPosition, inSize,
                           GUI_RecallSafeSettings::ForSide(eRecallSafePanel_Input))
{
    // Called from this constructor because the base one could not reach the override. Null asks
    // for the console's current environment.
    GUI_RecallSafeInputHTable::RebuildDataTypes(nullptr);
}

void GUI_RecallSafeInputHTable::RebuildDataTypes(const CME_HWEnvironment* inEnvironment)
{
    SetDataTypes(cInputColumns, eRecallSafeDataScope_Comp, inEnvironment);
}

GUI_RecallSafeOutputHTable::GUI_RecallSafeOutputHTable(CGUIPage* inOwner, GUI_Pane* inParent,
                                                       Plt_Point inPosition, Plt_Size inSize)
    : GUI_RecallSafeHTable(inOwner, inParent, inPosition, inSize,
                           GUI_RecallSafeSettings::ForSide(eRecallSafePanel_Output))
{
    GUI_RecallSafeOutputHTable::RebuildDataTypes(nullptr);
}

void GUI_RecallSafeOutputHTable::RebuildDataTypes(const CME_HWEnvironment* inEnvironment)
{
    SetDataTypes(cOutputColumns, eRecallSafeDataScope_EQ, inEnvironment);
}
