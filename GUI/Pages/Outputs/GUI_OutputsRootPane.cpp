// The Outputs page's root and its overlays: while the control surface's channel encoders work on
// the strip's own controls (core control mode 1), frames over the direct out, the delay and the
// group pan of the current target.
#include "GUI/Client/GUI_ValueCallback.h"
#include "GUI/Pages/Outputs/GUIPage_Outputs.h"
#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Platform/GUI/Plt_DC.h"

namespace
{
constexpr int32_t cStripControlsMode = 1;
constexpr int32_t cHighestCoreControlMode = 7;
constexpr GUI_OutputsRootPane::Overlay cDirectOutOverlay{-1139, {191, 285}};
constexpr GUI_OutputsRootPane::Overlay cGroupPanOverlay{-1140, {191, 349}};
constexpr GUI_OutputsRootPane::Overlay cDelayOverlay{-1141, {101, 278}};

// The callback holds only a weak link to the pane. Once the pane and its mSelfLink are gone, lock
// gives null and a late change is ignored. The new value is unused, as UpdateOverlays reads
// everything again.
template <class T>
void RecomputeOnChange(DM_Property<T>& inProperty, std::weak_ptr<GUI_OutputsRootPane*> inRoot)
{
    GUI_OnValueChanged(inProperty,
                       [inRoot](const T&)
                       {
                           if (const std::shared_ptr<GUI_OutputsRootPane*> live = inRoot.lock())
                               (*live)->UpdateOverlays();
                       });
}
} // namespace

GUI_OutputsRootPane::GUI_OutputsRootPane(GUIPage_Outputs* inPage, Plt_Size inSize)
    : GUI_Pane(inPage, nullptr, {0, 0}, inSize),
      mSelfLink(std::make_shared<GUI_OutputsRootPane*>(this))
{
    // The results are dropped; the lookups only ask for the three images before the first Draw
    // needs them.
    for (int32_t image : {cDirectOutOverlay.image, cGroupPanOverlay.image, cDelayOverlay.image})
        gBitmapMap.GetBitmap(image);
    if (DM_SharedConsole* console = DM_SharedConsole::GetConsole())
    {
        RecomputeOnChange(DM_CSTargetIsInput(*console), mSelfLink);
        RecomputeOnChange(console->mLastOutputTarget, mSelfLink);
        RecomputeOnChange(console->mCoreControlMode, mSelfLink);
    }
    // Fills the list once at the start, without waiting for one of the watched values to change.
    UpdateOverlays();
}

void GUI_OutputsRootPane::UpdateOverlays()
{
    // Rebuilt from nothing each time, so without a console the list stays empty.
    mOverlays.clear();
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr)
        return;
    const auto mode = static_cast<int32_t>(console->mCoreControlMode.GetValue());
    // Modes above 7 fail the verify; the others, apart from 1, simply leave the list empty.
    if (mode > cHighestCoreControlMode)
        Cmn_Assert::FailedVerify("false", __FILE__, __LINE__);
    else if (mode == cStripControlsMode)
    {
        const EStripType kind = console->GetTargetedStrip().GetType();
        // Aux, matrix and LCR targets get the direct out and delay frames. A group gets the direct
        // out and group pan frames, and other kinds get none.
        const bool bus = kind == eStripType_Output_Aux || kind == eStripType_Output_Matrix ||
                         kind == eStripType_Output_LCR;
        if (bus || kind == eStripType_Output_Group)
            mOverlays.push_back(cDirectOutOverlay);
        if (kind == eStripType_Output_Group)
            mOverlays.push_back(cGroupPanOverlay);
        if (bus)
            mOverlays.push_back(cDelayOverlay);
    }
    Invalidate(false, true);
}

void GUI_OutputsRootPane::Draw(const Plt_Rect& inRect, bool inNow)
{
    // The pane is drawn first, so that the frames land on top of it.
    GUI_Pane::Draw(inRect, inNow);
    Plt_DC* dc = GetDC();
    if (mOverlays.empty() || dc == nullptr || !IsVisible(true))
        return;
    if (GetClipRect().Intersect(inRect).IsEmpty())
        return;
    // The overlay positions count from the origin of the device context, so an offset left by
    // earlier drawing would shift the frames.
    dc->SetViewportOrg(0, 0);
    for (const Overlay& overlay : mOverlays)
        if (GUI_Bitmap* image = gBitmapMap.GetBitmap(overlay.image))
            image->Draw(dc, overlay.at.x, overlay.at.y, -1, -1, 0, 0, nullptr, false, 255);
}
