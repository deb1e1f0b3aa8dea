/*
 * Draws the three read-out texts and keeps them in step with the panel's current cell. A change of
 * the shared position setting reaches OnCursorChanged, which only marks the pane for redrawing;
 * OnDraw then calls the derived class's UpdateTexts and paints what it left in the text members.
 * GetRowLabel is the helper such a class uses to name a row.
 */
#include "GUI/Pages/Routing/GUI_RouteDisplay.h"

#include "GUI/Pages/Routing/GUI_RoutingHLabelTable.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Platform/GUI/Plt_DC.h"

namespace
{
constexpr Plt_Colour cReadoutNameColour = 0xFFE2B8;
constexpr Plt_Colour cReadoutWordColour = 0x373737;
// A left text at least this wide starts at its box's left edge instead of being centred.
constexpr int32_t cCentredWidth = 277;
} // namespace

GUI_RouteDisplay::GUI_RouteDisplay(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                                   Plt_Size inSize, GUI_RoutingVLabelTable* inRows,
                                   GUI_RoutingHLabelTable* inColumns,
                                   GUI_PatchbaySettings* inSettings)
    : GUI_Pane(inOwner, inParent, inPosition, inSize), mRows(inRows), mColumns(inColumns),
      mSettings(inSettings),
      mCursorObserver(&inSettings->mPosition, this, &GUI_RouteDisplay::OnCursorChanged),
      mFont(-24, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Arial")
{
}

GUI_RouteDisplay::~GUI_RouteDisplay() = default;

void GUI_RouteDisplay::OnCursorChanged()
{
    const GUI_SettingPair cell = mSettings->mPosition.Get();
    // Setting the same cell again causes no redraw.
    if (cell == mLastCell)
        return;
    mLastCell = cell;
    Invalidate(false, true);
}

Cmn_String GUI_RouteDisplay::GetRowLabel(const GUI_RoutingRowEntry& inEntry) const
{
    if (inEntry.mStrip.IsNone() && inEntry.mKind == 0)
        return "";
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    const bool monitor = inEntry.mKind == GUI_RoutingVLabelTable::cMonitorKind;
    Cmn_String name = "Monitor";
    Cmn_String defaultName = "Monitor";
    if (!monitor)
    {
        // A stereo strip renamed Keys, with a default name of, say, Ch 5, reads "Keys L (Ch 5)" on
        // side 0. Without a console the default name stands alone.
        defaultName = inEntry.mStrip.GetShortName();
        name = console != nullptr ? console->GetDisplayName(inEntry.mStrip) : defaultName;
    }
    Cmn_String label = name;
    if (monitor || (console != nullptr && console->IsStereo(inEntry.mStrip)))
        label += inEntry.mSide == 0 ? " L" : " R";
    if (name != defaultName)
        label += Cmn_String(" (") + defaultName + ")";
    return label;
}

void GUI_RouteDisplay::OnDraw()
{
    UpdateTexts();
    Plt_DC* dc = GetDC();
    if (dc == nullptr)
        return;
    dc->SelectFont(mFont.Get());
    dc->SetBkMode(ePlt_BkMode_Transparent);
    constexpr uint32_t cLine = cPlt_DT_SingleLine | cPlt_DT_VCenter | cPlt_DT_NoPrefix;
    const auto box = [&](int32_t inLeft, int32_t inRight)
    {
        return Plt_Rect{inLeft, 2, inRight, mHeight};
    };
    // The width is measured after SelectFont, since it depends on the font. The box is 276 pixels
    // wide, so a centred text of 277 or more would lose its beginning; drawn from the left it
    // loses only its end.
    const bool centred = dc->GetTextExtent(mLeftText.c_str()).cx < cCentredWidth;
    Plt_Rect left = box(6, 282);
    dc->SetTextColor(cReadoutNameColour);
    dc->DrawText(mLeftText.c_str(), left, cLine | (centred ? cPlt_DT_Center : cPlt_DT_Left));
    Plt_Rect middle = box(288, 404);
    dc->SetTextColor(cReadoutWordColour);
    dc->DrawText(mMiddleText.c_str(), middle, cLine | cPlt_DT_Center);
    Plt_Rect right = box(424, 700);
    dc->SetTextColor(cReadoutNameColour);
    dc->DrawText(mRightText.c_str(), right, cLine | cPlt_DT_Left);
}
