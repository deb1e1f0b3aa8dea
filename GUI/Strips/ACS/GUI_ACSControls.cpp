/*
 * Creates the strip's entries, rotaries and buttons and keeps them in tables indexed by control
 * number, so that sections can build them and later find or refresh them by number alone. An entry
 * or rotary talks to the strip through an interface object, made on the first request for its
 * control; Rebind moves all these interfaces to another strip while the panes stay. The free
 * functions at the end handle panes that may be null and answer questions about the console, the
 * strip and the clock for the sections.
 */
#include "GUI/Strips/ACS/GUI_ACSControls.h"

#include "GUI/Client/GUI_ControlEditInterface.h"
#include "GUI/Client/GUI_NumericTextEntry.h"
#include "GUI/Client/GUI_PropertyActions.h"
#include "GUI/Client/GUI_RotaryControlInterface.h"
#include "GUI/Client/GUI_RotaryPane.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Panes/GUI_ImagePane.h"
#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Time.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/Strips/DM_StripControlLookup.h"
#include "Platform/GUI/Plt_WindowSystem.h"

#include <cstring>

namespace
{
constexpr Plt_Colour cControlEntryColour = 0xFDE3BB;
constexpr Plt_Colour cControlEntryHighlight = 0x997F61;
constexpr int32_t cControlEntryFont = 862;
constexpr int32_t cControlNameFont = 1172;

// Decides both the interface and the pane class of a control. AddEntry casts on the strength of
// this test, so EditInterface must apply the same one.
bool IsAuxLevel(int32_t inControl)
{
    return inControl >= eExtIntControlType_FirstAuxLevel &&
           inControl <= eExtIntControlType_LastAuxLevel;
}
} // namespace

GUI_ACSControls::GUI_ACSControls(CGUIPage* inPage, int32_t inTargetSelector)
    : mPage(inPage), mTargetSelector(inTargetSelector)
{
}

GUI_ACSControls::~GUI_ACSControls() = default;

// The image enters no table; a caller that wants to show or hide it later must keep the pointer.
GUI_ImagePane* GUI_ACSControls::AddImage(GUI_Pane* inParent, Plt_Point inAt, Plt_Size inSize,
                                         int32_t inImage)
{
    return new GUI_ImagePane(mPage, inParent, inAt, inSize, inImage);
}

GUI_StripControlEditInterface* GUI_ACSControls::EditInterface(int32_t inControl, int32_t inSwitch)
{
    // A reference into the table, so that the assignments below store the new interface.
    GUI_StripControlEditInterface*& slot = mEditInterfaces[inControl];
    // One interface per control: a later request gets the first one back, and its switch argument
    // is ignored.
    if (slot != nullptr)
        return slot;
    // Delay time and aux levels are tested before the switch, so they get their special interface
    // whatever the switch number is.
    if (inControl == eExtIntControlType_DelayTime)
        slot = Own<GUI_ScaledStripControlEditInterface>(inControl, inSwitch);
    else if (IsAuxLevel(inControl))
        slot = Own<GUI_NamedStripControlEditInterface>(inControl, inSwitch);
    else if (inSwitch >= 0)
        slot = Own<GUI_SwitchedStripControlEditInterface>(inControl, inSwitch);
    else
        slot = Own<GUI_StripControlEditInterface>(inControl);
    return slot;
}

GUI_PlainStripRotaryControlInterface* GUI_ACSControls::RotaryInterface(int32_t inControl,
                                                                       int32_t inSwitch)
{
    GUI_PlainStripRotaryControlInterface*& slot = mRotaryInterfaces[inControl];
    if (slot != nullptr)
        return slot;
    // Zero is a valid switch number; only a negative one means that the control has none.
    if (inSwitch >= 0)
        slot = Own<GUI_StripRotaryControlInterface>(inControl, inSwitch);
    else
        slot = Own<GUI_PlainStripRotaryControlInterface>(inControl);
    return slot;
}

GUI_NumericTextEntry* GUI_ACSControls::AddEntry(GUI_Pane* inParent, Plt_Point inAt, Plt_Size inSize,
                                                int32_t inControl, int32_t inSwitch,
                                                int32_t inScale, int32_t inBackground,
                                                GUI_TextMargins inMargins)
{
    GUI_StripControlEditInterface* edit = EditInterface(inControl, inSwitch);
    GUI_NumericTextEntry* entry = nullptr;
    // Aux levels come first, so a scale passed for one has no effect: the aux section passes 10,
    // which this branch does not read. The cast holds because EditInterface makes the named
    // interface for just these controls.
    if (IsAuxLevel(inControl))
        entry = new GUI_NameValueTextEntry(mPage, inParent, inAt, inSize,
                                           static_cast<GUI_NamedStripControlEditInterface*>(edit),
                                           cControlEntryFont, cControlNameFont, cControlEntryColour,
                                           inBackground, inMargins, 1, 10);
    else if (inScale == cModeScale)
        entry = new GUI_ModeDecimalTextEntry(mPage, inParent, inAt, inSize, edit, cControlEntryFont,
                                             cControlEntryColour, inBackground, inMargins, 1);
    else if (inScale != cPlainScale)
        entry = new GUI_DecimalTextEntry(mPage, inParent, inAt, inSize, edit, cControlEntryFont,
                                         cControlEntryColour, inBackground, inMargins, 1, inScale);
    else
        entry = new GUI_NumericTextEntry(mPage, inParent, inAt, inSize, edit, cControlEntryFont,
                                         cControlEntryColour, inBackground, inMargins, 1,
                                         cControlEntryHighlight);
    // One entry per control: a second one would replace the first here, and Rebind and the
    // refreshes would then reach only the newer.
    mNumericTextEntryPanes[inControl] = entry;
    return entry;
}

GUI_RotaryPane* GUI_ACSControls::AddRotary(GUI_Pane* inParent, Plt_Point inAt, int32_t inBitmap,
                                           int32_t inPositions, int32_t inControl, int32_t inSwitch,
                                           bool inFlag)
{
    GUI_PlainStripRotaryControlInterface* rotary = RotaryInterface(inControl, inSwitch);
    GUI_RotaryPane* pane = nullptr;
    // An aux level's rotary is given its entry at construction, so AddEntry must have run for the
    // same control before; an entry added later is not passed on.
    if (IsAuxLevel(inControl))
        pane = new GUI_RotaryPropertyPane(mPage, inParent, inAt, inBitmap,
                                          static_cast<uint16_t>(inPositions), rotary,
                                          mNumericTextEntryPanes[inControl], inFlag);
    else
        pane = new GUI_RotaryPane(mPage, inParent, inAt, inBitmap,
                                  static_cast<uint16_t>(inPositions), rotary, inFlag);
    mACSRotaryPanes[inControl] = pane;
    return pane;
}

GUI_ActionButton* GUI_ACSControls::AddBoolButton(GUI_Pane* inParent, Plt_Point inAt,
                                                 int32_t inBitmap, int32_t inControl,
                                                 GUI_ButtonAction* inAction, int32_t inStatesPerRow)
{
    // The default action is tied to the control number and the target selector, not to a strip,
    // which is why Rebind has nothing to do for the buttons.
    if (inAction == nullptr)
        inAction = new GUI_StripBoolControlAction(inControl, mTargetSelector);
    auto* button =
        new GUI_ActionButton(mPage, inParent, inAt, inBitmap, inAction, inStatesPerRow, false);
    // A button with a negative number stays out of the table, so no refresh by number reaches it
    // and the caller keeps the pointer.
    if (inControl >= 0)
        mACSBoolPanes[inControl] = button;
    return button;
}

// Records the rotary and entry that RefreshBoolControl redraws with the switch's own button. Each
// switch has room for one of each; a second call replaces them.
void GUI_ACSControls::AddSwitched(int32_t inSwitch, GUI_RotaryPane* inRotary,
                                  GUI_NumericTextEntry* inEntry)
{
    mSwitchedRotaryPanes[inSwitch] = inRotary;
    mSwitchedEntryPanes[inSwitch] = inEntry;
}

void GUI_ACSControls::Rebind(DM_Strip* inStrip)
{
    for (int32_t control = 0; control < cNumberIntControls; ++control)
    {
        // Entry and rotary are checked separately, since a control may have only one of them. Each
        // interface is handed its pane together with the new strip.
        if (mEditInterfaces[control] != nullptr)
            mEditInterfaces[control]->SetStrip(mNumericTextEntryPanes[control], inStrip);
        if (mRotaryInterfaces[control] != nullptr)
            mRotaryInterfaces[control]->SetStrip(mACSRotaryPanes[control], inStrip);
    }
}

// The number indexes the tables unchecked, so it must be a valid control. A slot without a pane is
// skipped.
void GUI_ACSControls::RefreshBoolControl(int32_t inControl)
{
    GUI_ACSRefresh(mACSBoolPanes[inControl]);
    GUI_ACSRefresh(mSwitchedRotaryPanes[inControl]);
    GUI_ACSRefresh(mSwitchedEntryPanes[inControl]);
}

// Covers the buttons only; the rotaries and entries recorded by AddSwitched are not refreshed
// here.
void GUI_ACSControls::RefreshAllBoolControls()
{
    for (GUI_Pane* pane : mACSBoolPanes)
        GUI_ACSRefresh(pane);
}

void GUI_ACSControls::RefreshIntControl(int32_t inControl)
{
    GUI_ACSRefresh(mACSRotaryPanes[inControl]);
    GUI_ACSRefresh(mNumericTextEntryPanes[inControl]);
}

GUI_Pane* GUI_ACSFindPane(const char* inName,
                          std::initializer_list<std::pair<const char*, GUI_Pane*>> inPanes)
{
    // The first match wins. A null result can mean an unknown name or a known pane that was not
    // made.
    for (const auto& [name, pane] : inPanes)
        if (std::strcmp(name, inName) == 0)
            return pane;
    return nullptr;
}

void GUI_ACSShow(GUI_Pane* inPane, bool inShown, const char* inName)
{
    // A null pane is reported under the given name and then skipped, so the rest of a layout still
    // runs.
    if (inPane == nullptr)
    {
        Cmn_Assert::FailedVerify(inName, __FILE__, __LINE__);
        return;
    }
    inPane->SetVisible(inShown, true);
}

void GUI_ACSInvalidate(GUI_Pane* inPane, const char* inName)
{
    if (inPane == nullptr)
    {
        Cmn_Assert::FailedVerify(inName, __FILE__, __LINE__);
        return;
    }
    inPane->Invalidate(false, true);
}

// Unlike the two functions above it passes over null without a report, because the tables have
// empty slots for numbers without a control.
void GUI_ACSRefresh(GUI_Pane* inPane)
{
    if (inPane != nullptr)
        inPane->Refresh(false);
}

int32_t GUI_ACSNumberOfBuses(const DM_SharedConsole& inConsole)
{
    switch (inConsole.GetBusConfigMode())
    {
    case 0:
        return 8;
    case 1:
        return 16;
    // Every mode other than 0 and 1 counts as 24 buses. Callers compare with 24 or halve the
    // number to get pairs.
    default:
        return 24;
    }
}

bool GUI_ACSShowsAux17To24(const DM_SharedConsole& inConsole)
{
    return inConsole.mVariableGroupsEnabled.GetValue();
}

bool GUI_ACSStripSwitch(DM_Strip* inStrip, int32_t inControl)
{
    // A missing strip and a strip without this control both read as off; the caller cannot tell
    // them from a switch that is off.
    const DM_Property<bool>* control =
        inStrip != nullptr ? DM_GetStripBoolControl(*inStrip, inControl) : nullptr;
    return control != nullptr && control->GetValue();
}

uint64_t GUI_ACSNow()
{
    // The window system is looked up on each call, and its clock is preferred; the common clock
    // serves only while there is none.
    if (const Plt_WindowSystem* system = Plt_WindowSystem::Get())
        return system->Now();
    return Cmn_Time::GetInMilliseconds();
}
