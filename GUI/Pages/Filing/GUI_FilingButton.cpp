/*
 * Opens, retargets and closes the one floating filing window for the page buttons that share it.
 * The shared state is the window controller: it knows the owner button, and a button works out
 * from it whether it is pressed. SetTarget passes a new target on only while the window is open
 * for that button, and a page that is hidden closes its own window. The root pane listens to the
 * filing state and redraws its contents.
 */
#include "GUI/Pages/Filing/GUI_FilingButton.h"

#include "GUI/Pages/Filing/GUI_FilingWindow.h"
#include "GUI/Settings/GUI_Mixcore.h"

GUI_SettingValue<Plt_Rect>* GUI_FilingWindowRect(EGUI_FilingWindowPlace inPlace)
{
    if (!gGUIMixcore)
        return nullptr;
    switch (inPlace)
    {
    case eGUI_FilingWindowPlace_Inputs:
        return &gGUIMixcore->mInputsFilingRect;
    case eGUI_FilingWindowPlace_Outputs:
        return &gGUIMixcore->mOutputsFilingRect;
    case eGUI_FilingWindowPlace_Routemaps:
        return &gGUIMixcore->mRoutemapsFilingRect;
    case eGUI_FilingWindowPlace_PlugIns:
        return &gGUIMixcore->mPlugInsFilingRect;
    }
    // Reached only by a value outside the named places.
    return nullptr;
}

GUI_FilingButton::GUI_FilingButton(CGUIPage* inPage, GUI_Pane* inParent, Plt_Point inPosition,
                                   int32_t inFilingType, int32_t inFilingArg,
                                   GUI_SettingValue<Plt_Rect>* inWindowRect, int32_t inImage)
    : GUI_Button(inPage, inParent, inPosition, {33, 31}, inImage != 0 ? inImage : cDefaultBitmap, 2,
                 cFlag_DisabledRow | cFlag_HoverRow | cFlag_RedrawOnPress),
      mFilingType(inFilingType), mFilingArg(inFilingArg), mWindowRect(inWindowRect)
{
}

GUI_FilingButton::~GUI_FilingButton()
{
    // The window keeps no pointer to a button that is gone.
    if (gGUI_FilingWindowController && gGUI_FilingWindowController->GetOwnerButton() == this)
        gGUI_FilingWindowController->ForgetOwnerButton();
}

// Worked out from the controller on each call, so a window closed or taken over elsewhere needs no
// message to this button.
int32_t GUI_FilingButton::GetValue()
{
    const GUI_FilingWindowController* controller = gGUI_FilingWindowController;
    return controller && controller->IsShown() && controller->GetOwnerButton() == this ? 1 : 0;
}

bool GUI_FilingButton::IsDisabled()
{
    return mFilingType == cPlugInPresets && mFilingArg < 1;
}

void GUI_FilingButton::OnPress(uint32_t)
{
    GUI_FilingWindowController* controller = gGUI_FilingWindowController;
    if (!controller)
        return;
    // A window open for another button gives 0 here, so the press takes it over instead of closing
    // it.
    if (GetValue() == 1)
    {
        controller->Hide();
        return;
    }
    // Target and owner are set before Show, so the window comes up with both in place.
    controller->SetTarget(mFilingType, mFilingArg);
    controller->SetOwnerButton(this);
    controller->Show();
}

void GUI_FilingButton::SetTarget(int32_t inFilingType, int32_t inFilingArg)
{
    // A plug-in target names only a rack slot, and the same slot can come to hold another plug-in.
    if (inFilingType == mFilingType && inFilingArg == mFilingArg && inFilingType != cPlugInPresets)
        return;
    mFilingType = inFilingType;
    mFilingArg = inFilingArg;
    if (gGUI_FilingWindowController && GetValue() == 1)
        gGUI_FilingWindowController->SetTarget(mFilingType, mFilingArg);
    Update(false);
}

void GUI_FilingButton::OnPageHidden()
{
    // OnPress toggles, so without this test it would open the window for a page that is going.
    if (GetValue() == 1)
        OnPress(0);
    GUI_Button::OnPageHidden();
}

// ---- the root pane

GUI_FilingRootPane::GUI_FilingRootPane(CGUIPage* inPage, GUI_Pane* inParent, Plt_Point inPosition,
                                       Plt_Size inSize)
    : GUI_Pane(inPage, inParent, inPosition, inSize)
{
    if (gGUIMixcore)
        mFilingState = std::make_unique<GUI_SettingCallback>(
            &gGUIMixcore->mFilingOperationMode, this, &GUI_FilingRootPane::OnFilingStateChanged);
}

GUI_FilingRootPane::~GUI_FilingRootPane()
{
    // The callback calls into this pane, so it goes first, while the pane is still whole.
    mFilingState.reset();
}

void GUI_FilingRootPane::OnFilingStateChanged()
{
    // Without settings the state counts as 1, which redraws nothing.
    const int32_t state = gGUIMixcore ? gGUIMixcore->mFilingOperationMode.Get() : 1;
    if (state == 2 || state == 3)
        Invalidate(true, true);
}
