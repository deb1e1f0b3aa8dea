// The Inputs page's root and its overlays: what the control surface works on (the input, a
// section, a side chain) and the shades of the aux sends a bus configuration leaves out, drawn over
// the panes.
#include "GUI/Pages/Inputs/GUIPage_Inputs.h"

#include "GUI/Settings/GUI_Mixcore.h"
#include "GUI/Strips/ACS/GUI_ACSControls.h"
#include "GUI/Strips/GUI_ACSPanes.h"
#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/Strips/DM_InputStrips.h"
#include "Mixcore/Public/Strips/DM_StripControlTypes.h"
#include "Platform/GUI/Plt_DC.h"

GUI_InputsRootPane::GUI_InputsRootPane(GUIPage_Inputs* inPage, Plt_Size inSize)
    : GUI_Pane(inPage, nullptr, {0, 0}, inSize)
{
}

// Rebuilds the list from the console's present state on each call, so nothing has to be
// invalidated when a mode or switch changes. Draw paints in list order, so a later entry covers an
// earlier one where they overlap.
std::vector<GUI_InputsRootPane::Overlay> GUI_InputsRootPane::EvaluateOverlays() const
{
    std::vector<Overlay> overlays;
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr)
        return overlays;
    DM_Strip* target = GUI_ACSTarget(0);
    const EStripType kind = console->GetLastTarget(0).GetType();
    const bool channel = kind == eStripType_Input_MicLine;
    // A mic/line input counts as stereo only when its own switch says so, an FX return in every
    // case.
    const bool stereoMarked =
        (channel && target->mIsStereo.GetValue()) || kind == eStripType_Input_FXReturn;
    const int32_t mode = static_cast<int32_t>(console->mCoreControlMode.GetValue());
    const int32_t setting = gGUIMixcore != nullptr ? gGUIMixcore->mSideChainSection.Get() : 0;
    const int32_t buses = GUI_ACSNumberOfBuses(*console);
    const bool upper = GUI_ACSShowsAux17To24(*console);
    if (buses == 24 && upper)
        overlays.push_back({-920, {295, 4}});
    // At most one of three images lands at {101, 196}. Mode 1 picks between two by the stereo
    // mark, while other modes show the third only for a stereo strip.
    if (mode == 1)
    {
        overlays.push_back({stereoMarked ? -1154 : -1152, {101, 196}});
        if (channel)
            overlays.push_back({-1158, {102, 371}});
    }
    else if (stereoMarked)
        overlays.push_back({-1153, {101, 196}});
    switch (mode)
    {
    case 0:
    case 1:
    case 2:
        break;
    case 3:
        if (!GUI_ACSStripSwitch(target, eBoolControlType_MapEQPlugIn))
            overlays.push_back({-1128, {498, 0}});
        break;
    case 4:
        if (!GUI_ACSStripSwitch(target, eBoolControlType_MapCompLimPlugIn))
            overlays.push_back({-1132, {642, 217}});
        break;
    case 5:
        if (!GUI_ACSStripSwitch(target, eBoolControlType_MapExpGatePlugIn))
            overlays.push_back({-1131, {642, 327}});
        break;
    case 6:
        overlays.push_back({-1129, {295, 4}});
        break;
    case 7:
        overlays.push_back({-1130, {295, 231}});
        break;
    default:
        // An unknown mode is reported but does not end the evaluation: the entries gathered so far
        // and the bus shade below are still returned.
        Cmn_Assert::FailedVerify("false", __FILE__, __LINE__);
        break;
    }
    // Comes on top of the switch's entry. For example, mode 4 with its plug-in switch off and
    // setting 0 gives -1132 and -1137, but with setting 1 only -1132.
    if (mode == 4 && !GUI_ACSStripSwitch(target, eBoolControlType_MapCompLimPlugIn) && setting == 0)
        overlays.push_back({-1137, {931, 217}});
    else if (mode == 5 && !GUI_ACSStripSwitch(target, eBoolControlType_MapExpGatePlugIn) &&
             setting == 1)
        overlays.push_back({-1138, {931, 217}});
    // With 8 buses this shade is drawn whichever bank is shown; with 24 it needs the upper bank
    // and joins -920.
    if (buses == 8 || (buses == 24 && upper))
        overlays.push_back({-1156, {392, 231}});
    return overlays;
}

void GUI_InputsRootPane::Draw(const Plt_Rect& inRect, bool inNow)
{
    GUI_Pane::Draw(inRect, inNow);
    Plt_DC* dc = GetDC();
    if (dc == nullptr || !IsVisible(true))
        return;
    const Plt_Rect area = GetClipRect().Intersect(inRect);
    if (area.IsEmpty())
        return;
    // Overlay positions count from the viewport origin, so an offset left in the DC would shift
    // every image.
    dc->SetViewportOrg(0, 0);
    for (const Overlay& overlay : EvaluateOverlays())
        if (GUI_Bitmap* image = gBitmapMap.GetBitmap(overlay.image))
            image->Draw(dc, overlay.at.x, overlay.at.y, -1, -1, 0, 0, nullptr, false, 255);
}
