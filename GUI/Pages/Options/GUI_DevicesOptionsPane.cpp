/*
 * Builds the map of the console's modules, decides which units stand on it, and drives three
 * status LEDs from their state. Build creates the unit panes once; later code shows, hides, labels
 * and moves them. A change of the console type or approved layout is not handled on the spot: it
 * sets mLayoutDirty, and a short timer leads to OnIdle, which runs the layout check and then the
 * LED update. The check fills mFOHUnits, from unit ID to slot, and the row layout reads it. The
 * stage sides work from mStageModules instead, the pane's own copy of the expected modules, which
 * is sent to the console after edits.
 */
#include "GUI/Pages/Options/GUI_DevicesOptionsPane.h"

#include "GUI/Client/GUI_ValueCallback.h"
#include "GUI/Pages/Options/GUI_DeviceAlerts.h"
#include "GUI/Pages/Options/GUI_DeviceUnitPane.h"
#include "GUI/Pages/Options/GUI_MainRackPane.h"
#include "GUI/Pages/Options/GUI_SnakeLinkPane.h"
#include "GUI/Toolkit/Drawing/GUI_Font.h"
#include "GUI/Toolkit/Page/GUIPage.h"
#include "GUI/Toolkit/Page/GUI_Shell.h"
#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Registry.h"
#include "LSCmn/Cmn_Time.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Platform/GUI/Plt_DC.h"
#include "Platform/GUI/Plt_WindowSystem.h"

#include <algorithm>

namespace
{
constexpr int32_t cRackWidth = 300;
constexpr int32_t cRackTop = 45;
// Just the height at which the surface units are created; LayOutUnitRow gives the shown ones their
// real position.
constexpr int32_t cRowTop = 424;
constexpr int32_t cIdleDelayMs = 10;
constexpr int32_t cFeatureStage1 = 3;
constexpr const char* cAutoApprovedPreference = "Layout Auto-Approved Once";

// The run's first layout change: when it was found and whether the preference said it was
// approved once before.
struct AutoApproval
{
    bool mRead = false;
    bool mApprovedBefore = false;
    // On the clock of PaneNow. The window starts when ApproveOnce first runs, not when the program
    // does.
    uint64_t mDeadline = 0;
};
// Shared by every pane of the process, so building a new pane does not open a new approval window;
// ResetAutoApproval does.
AutoApproval sAutoApproval;

uint64_t PaneNow()
{
    Plt_WindowSystem* system = Plt_WindowSystem::Get();
    return system != nullptr ? system->Now() : Cmn_Time::GetInMilliseconds();
}

// Sides are the group numbers 1 and 3, while the per-side arrays have the indexes 0 and 1. Any
// side other than 1 gives 1.
int32_t StageIndex(int32_t inSide)
{
    return inSide == 1 ? 0 : 1;
}

// The main-unit groups by their main module (2, 6, 8).
int32_t MainGroupOf(int32_t inMainModule)
{
    return inMainModule == 6 ? 1 : inMainModule == 8 ? 2 : 0;
}
} // namespace

// The layout change alert: "Update Layout" approves, "Preview" shows the pane.
class GUI_DevicesOptionsPane::ChangeAlert : public GUI_Alert
{
public:
    // The text is empty here because RunControlSurfaceCheck writes it, and the type, each time it
    // finds a change.
    ChangeAlert() : GUI_Alert(2, "Control Surface Change", "", "Preview", "Update Layout") {}
    void OnLeftButton() override
    {
        GUI_Shell::Get().ShowOptionsPane(eOptionsPane_Devices, true);
        Minimize();
    }
    // Fires the trigger and leaves the alert alone; RunControlSurfaceCheck closes it when a later
    // pass finds no change left.
    void OnRightButton() override { FireLayoutTrigger(); }
};

GUI_DevicesOptionsPane::GUI_DevicesOptionsPane(CGUIPage* inOwner, GUI_Pane* inParent,
                                               Plt_Point inPosition, Plt_Size inSize,
                                               bool inStandAlone)
    : GUI_OptionsPane(inOwner, inParent, inPosition, inSize), mStandAlone(inStandAlone),
      mLink(std::make_shared<GUI_DevicesOptionsPane*>(this))
{
    mChangeAlert.Reset(new ChangeAlert);
    mUnitsLost.Reset(new GUI_UnitsLostAlert(this));
    DM_SharedConsole* console = GUI_DeviceConsole();
    if (console != nullptr)
    {
        mHWEnvironment = console->GetImageValue(console->mCurrentHWEnvironment);
        for (int32_t side : {1, 3})
            mStageModules[StageIndex(side)] =
                console->GetImageValue(console->mStageUnits[StageIndex(side)]);
    }
    // The value callbacks hold a weak link instead of the pane, so one that runs after the pane is
    // destroyed fails to lock it and does nothing.
    std::weak_ptr<GUI_DevicesOptionsPane*> link = mLink;
    if (console != nullptr && mStandAlone)
        for (int32_t side : {1, 3})
            GUI_OnValueChanged(
                console->mStageUnits[StageIndex(side)],
                [link, side](const SStageModulesPresent& inModules)
                {
                    auto pane = link.lock();
                    if (!pane)
                        return;
                    // Modules are set one by one without sending, so that a single request follows
                    // for the side. A module reported as not expected keeps its flag while it is
                    // present, so the flags sent back can differ from those received.
                    for (int32_t module = 0; module < cDeviceModulesPerGroup; ++module)
                        if (inModules.mModules[module] !=
                            (*pane)->mStageModules[StageIndex(side)].mModules[module])
                            (*pane)->SetStageModulePresent(side, module,
                                                           inModules.mModules[module] != 0, false);
                    (*pane)->SendStageModules(side);
                });
    // The environment and stage flags must be read before this, because Build ends by applying
    // them to the new panes.
    Build();
    if (console != nullptr)
    {
        // Passing false only marks the layout dirty, so a change of both values within the timer's
        // delay costs one check.
        auto check = [link](const auto&)
        {
            if (auto pane = link.lock())
                (*pane)->CheckControlSurface(false);
        };
        GUI_OnValueChanged(console->mConsoleType, check);
        GUI_OnValueChanged(console->mFOHUnitsLayout, check);
    }
    mPSUWatcher = std::make_unique<GUI_PSUWatcher>(this);
}

GUI_DevicesOptionsPane::~GUI_DevicesOptionsPane() = default;

const GUI_Font& GUI_DevicesOptionsPane::NormalFont()
{
    static GUI_Font sFont;
    if (!sFont.IsSet())
        sFont.Create(-14, "Arial", false, 0);
    return sFont;
}

const GUI_Font& GUI_DevicesOptionsPane::BoldFont()
{
    static GUI_Font sFont;
    if (!sFont.IsSet())
        sFont.Create(-14, "Arial", false, 700);
    return sFont;
}

// After this the next ApproveOnce reads the preference again and starts a new time window.
void GUI_DevicesOptionsPane::ResetAutoApproval()
{
    sAutoApproval = AutoApproval{};
}

void GUI_DevicesOptionsPane::FireLayoutTrigger()
{
    if (DM_SharedConsole* console = GUI_DeviceConsole())
        console->mLayoutTrigger.Fire();
}

// Stage boxes get the rack subclass, which Build relies on when it casts them. Nothing here writes
// mModules, yet the build code looks the new units up there straight afterwards.
GUI_DeviceUnitPane* GUI_DevicesOptionsPane::AddUnit(GUI_Pane* inParent, int32_t inGroup,
                                                    int32_t inModule, int32_t inPicture,
                                                    Plt_Point inAt)
{
    if (GUI_IsStageGroup(inGroup) && inModule == eStageModule_StageBox)
        return new GUI_StageRackUnitPane(GetOwner(), inParent, inAt, this, inGroup, inPicture);
    return new GUI_DeviceUnitPane(GetOwner(), inParent, inAt, this, inGroup, inModule, inPicture);
}

void GUI_DevicesOptionsPane::BuildStageColumn(int32_t inSide, int32_t inCentre)
{
    AddUnit(this, inSide, eStageModule_StageBox, 774, {inCentre - 62, 31});
    AddUnit(this, inSide, eStageModule_ZKRack, 771, {inCentre - 62, 187});
    // Two rows of four, 79 apart. Controller 5, for example, stands at inCentre - 150 + 79 * 1 =
    // inCentre - 71 in the lower row at 313.
    for (int32_t controller = 0; controller < 8; ++controller)
        AddUnit(this, inSide, eStageModule_FirstController + controller, 770,
                {inCentre - 150 + 79 * (controller % 4), controller < 4 ? 238 : 313});
    for (int32_t module = 0; module < cDeviceModulesPerGroup; ++module)
        if (GUI_DeviceUnitPane* pane = mModules[GUI_ModuleIndex(inSide, module)])
            if (pane->IsVisible(false))
            {
                // The qualified call bypasses the unit's own SetVisible. The second call then runs
                // that override on a hidden pane, so it meets a real change from hidden to
                // visible.
                pane->GUI_Pane::SetVisible(false, false);
                pane->SetVisible(true, false);
            }
}

void GUI_DevicesOptionsPane::BuildSurfaceUnits()
{
    // The main unit's groups: their sections side by side.
    static const int32_t cSections[3][3][2] = {{{2, 853}, {0, 772}, {1, 773}},
                                               {{6, 1031}, {7, 1030}, {-1, 0}},
                                               {{8, 1117}, {9, 1118}, {-1, 0}}};
    // Each pair in cSections is a module and its picture, and -1 ends a shorter row. The first
    // pair matters: its pane stands for the whole group when IDs and fader labels are set.
    for (int32_t kind = 0; kind < 3; ++kind)
    {
        auto* group = new GUI_DeviceUnitGroup(GetOwner(), this, {0, cRowTop}, {10, 10});
        int32_t x = 0;
        int32_t height = 0;
        GUI_DeviceUnitPane* first = nullptr;
        for (const auto& section : cSections[kind])
        {
            if (section[0] < 0)
                break;
            GUI_DeviceUnitPane* pane = AddUnit(group, 0, section[0], section[1], {x, 0});
            // The sections stay visible within a hidden group, so showing the group is enough to
            // show them. IsOnMap therefore has to ask the parent too.
            pane->SetVisible(true, false);
            x += pane->GetWidth();
            height = std::max(height, pane->GetHeight());
            if (first == nullptr)
                first = pane;
        }
        group->SetSize(x, height);
        group->SetSectionPane(first);
        group->SetVisible(false, false);
        mMainGroups[kind] = group;
    }
    // A default until RunControlSurfaceCheck puts the group of the actual main module into slot 0.
    mUnitSlots[0] = mMainGroups[0];
    // Slots 1 to 3 are modules 3 to 5 of group 0, and from slot 4 on the modules start at 3 again
    // in group 2: slot 4 is module 4 - 1 = 3. RunControlSurfaceCheck holds the inverse of this
    // mapping, so the two must change together.
    for (int32_t slot = 1; slot < cUnitSlotCount; ++slot)
    {
        const int32_t group = slot <= 3 ? 0 : 2;
        const int32_t module = slot <= 3 ? slot + 2 : slot - 1;
        GUI_DeviceUnitPane* pane = AddUnit(this, group, module, 768, {0, cRowTop});
        mUnitSlots[slot] = pane;
    }
}

void GUI_DevicesOptionsPane::Build()
{
    // The space on either side of the main rack. On a page 1000 wide it is 350, which centres the
    // stage columns at 175 and 825.
    const int32_t gap = (GetWidth() - cRackWidth) / 2;
    mMainRack = new GUI_MainRackPane(GetOwner(), this, {gap, cRackTop}, this);
    BuildStageColumn(1, gap / 2);
    BuildStageColumn(3, (GetWidth() + gap + cRackWidth) / 2);
    for (int32_t side : {1, 3})
    {
        // Needs the stage columns to be built already. The link fills the space between the stage
        // rack, 124 wide, and the main rack: on a page 1000 wide the left one runs from 113 + 124
        // = 237 to 350. The max keeps its width at 1 or more on a narrow page, and the cast holds
        // because AddUnit makes stage boxes rack panes.
        GUI_DeviceUnitPane* rack = mModules[GUI_ModuleIndex(side, 0)];
        const int32_t left = side == 1 ? rack->GetPosition().x + 124 : gap + cRackWidth;
        const int32_t right = side == 1 ? gap : rack->GetPosition().x;
        mSnakes[StageIndex(side)] = new GUI_SnakeLinkPane(
            GetOwner(), this, {left, cRackTop}, {std::max(right - left, 1), 116}, this, side,
            static_cast<GUI_StageRackUnitPane*>(rack));
    }
    BuildSurfaceUnits();
    OnHardwareEnvironmentChanged(mHWEnvironment);
}

// Reads the live state of the module, whereas IsStageModuleExpected reads the flag kept in this
// pane. A stage module that is expected but not present is what the LEDs count as missing.
bool GUI_DevicesOptionsPane::IsModulePresent(int32_t inGroup, int32_t inModule) const
{
    return GUI_ReadModuleState(inGroup, inModule).IsPresent();
}

bool GUI_DevicesOptionsPane::IsStageModuleExpected(int32_t inSide, int32_t inModule) const
{
    return mStageModules[StageIndex(inSide)].mModules[inModule] != 0;
}

bool GUI_DevicesOptionsPane::IsModuleLossReported(int32_t inIndex) const
{
    const GUI_UnitsLostAlert* alert = mUnitsLost.Get();
    return alert != nullptr && alert->IsLost(inIndex);
}

void GUI_DevicesOptionsPane::ReportUnitLost(int32_t inGroup, int32_t inModule)
{
    if (GUI_UnitsLostAlert* alert = mUnitsLost.Get())
        alert->ReportUnitLost(inGroup, inModule);
}

void GUI_DevicesOptionsPane::NotifyModulePresent(int32_t inGroup, int32_t inModule)
{
    // Recorded before the null check, because the constructor creates the watcher after Build and
    // a module noticed earlier must still count as seen. MissingValue depends on this flag.
    mSeen[GUI_ModuleIndex(inGroup, inModule)] = 1;
    if (mPSUWatcher == nullptr)
        return;
    // Any surface module leads to a new evaluation of its group, but on a stage side only the
    // stage box does.
    if (!GUI_IsStageGroup(inGroup))
        mPSUWatcher->Evaluate(inGroup);
    else if (inModule == eStageModule_StageBox)
        mPSUWatcher->Evaluate(inGroup);
}

void GUI_DevicesOptionsPane::SendStageModules(int32_t inSide)
{
    // The request carries the flags of the whole side, not a single change. The redraw and the
    // LEDs follow even without a console.
    if (DM_SharedConsole* console = GUI_DeviceConsole())
        console->mStageUnits[StageIndex(inSide)].RequestValue(mStageModules[StageIndex(inSide)]);
    Invalidate(false, true);
    SetLEDsDirty();
}

void GUI_DevicesOptionsPane::SetStageModulePresent(int32_t inSide, int32_t inModule, bool inPresent,
                                                   bool inSend)
{
    // A module that is present cannot be taken off the map. This return also skips the sending,
    // even when inSend is true.
    if (!inPresent && IsModulePresent(inSide, inModule))
        return;
    uint8_t& flag = mStageModules[StageIndex(inSide)].mModules[inModule];
    GUI_DeviceUnitPane* pane = mModules[GUI_ModuleIndex(inSide, inModule)];
    // The flag changes only where a pane exists to show it, which keeps the flags and the map in
    // step.
    if ((flag != 0) != inPresent && pane != nullptr)
    {
        flag = inPresent ? 1 : 0;
        pane->SetVisible(inPresent, true);
        // Outside stand-alone mode the stage box and the ZK rack take the modules numbered after
        // them off the map too. In stand-alone mode each module is kept or removed by itself.
        if (!inPresent && !mStandAlone && inModule <= eStageModule_ZKRack)
            for (int32_t module = inModule + 1; module < cDeviceModulesPerGroup; ++module)
            {
                mStageModules[StageIndex(inSide)].mModules[module] = 0;
                if (GUI_DeviceUnitPane* other = mModules[GUI_ModuleIndex(inSide, module)])
                    other->SetVisible(false, true);
            }
    }
    if (inSend)
        SendStageModules(inSide);
}

void GUI_DevicesOptionsPane::ApplyStageExpected(int32_t inSide, bool inExpected)
{
    // Called with inSend false and followed by a send of its own, so that the flags go out even
    // when SetStageModulePresent returns early for a box that is present.
    SetStageModulePresent(inSide, eStageModule_StageBox, inExpected, false);
    SendStageModules(inSide);
}

void GUI_DevicesOptionsPane::OnHardwareEnvironmentChanged(const CME_HWEnvironment& inEnvironment)
{
    mHWEnvironment = inEnvironment;
    const bool stage1 = mHWEnvironment.FeatureIsSupported(cFeatureStage1);
    // A stage can always be switched on, but it is switched off only while its box is not present.
    if (stage1 || !IsModulePresent(1, eStageModule_StageBox))
        ApplyStageExpected(1, stage1);
    DM_SharedConsole* console = GUI_DeviceConsole();
    const bool enabled2 =
        console != nullptr && console->GetImageValue(console->mConfiguration).mEnableStage2;
    // The second stage needs both the feature and the setting in the configuration. The snake link
    // further down follows the feature alone, so it can show while the stage is disabled.
    const bool stage2 = mHWEnvironment.FeatureIsSupported(eFeature_Stage2) && enabled2;
    if (stage2 || !IsModulePresent(3, eStageModule_StageBox))
        ApplyStageExpected(3, stage2);
    if (mMainRack != nullptr)
        mMainRack->UpdateForRackType(mHWEnvironment.mMainRackType);
    for (int32_t side : {1, 3})
        if (GUI_SnakeLinkPane* snake = mSnakes[StageIndex(side)])
            snake->SetVisible(side == 1 ? mHWEnvironment.FeatureIsSupported(cFeatureStage1)
                                        : mHWEnvironment.FeatureIsSupported(eFeature_Stage2),
                              false);
    CheckControlSurface(false);
    Invalidate(false, true);
}

void GUI_DevicesOptionsPane::OnOptionChanged(int32_t inOptionCode)
{
    if (inOptionCode == 63 && mMainRack != nullptr)
        mMainRack->RefreshCardList();
}

// The hidden units are not told that the page shows; they follow their modules all the same, so
// that a module seen while its unit is hidden counts as seen.
void GUI_DevicesOptionsPane::OnPageShown()
{
    for (GUI_DeviceUnitPane* pane : mModules)
        if (pane != nullptr && !pane->IsVisible(true))
            pane->OnModuleStateChanged();
    CheckControlSurface(false);
}

void GUI_DevicesOptionsPane::RequestIdlePass()
{
    // Both dirty flags share this one timer, and a nonzero ID means that a pass is already on its
    // way. Without an owner no timer starts, but the flag stays set for the next pass.
    if (mIdleTimer == 0 && GetOwner() != nullptr)
        mIdleTimer = GetOwner()->SetPaneTimer(this, cIdleDelayMs);
}

void GUI_DevicesOptionsPane::OnTimer(uint32_t inTimerID)
{
    if (inTimerID != mIdleTimer)
        return;
    // The timer is ended and its ID cleared before the work, because the layout check asks for
    // another pass while OnIdle runs. Clearing it afterwards would lose the ID of the new timer.
    GetOwner()->KillPaneTimer(this, mIdleTimer);
    mIdleTimer = 0;
    OnIdle();
}

void GUI_DevicesOptionsPane::OnIdle()
{
    // The layout goes first, since its check marks the LEDs dirty and they depend on which units
    // it shows. They are then updated in this same pass, and the timer the check started finds
    // nothing left unless something else changed.
    if (mLayoutDirty)
        CheckControlSurface(true);
    if (mLEDsDirty)
        UpdateLEDs(true);
}

void GUI_DevicesOptionsPane::CheckControlSurface(bool inNow)
{
    if (!inNow)
    {
        mLayoutDirty = true;
        RequestIdlePass();
        return;
    }
    // Cleared before the check runs, so that a request made during it stays marked for another
    // pass.
    mLayoutDirty = false;
    RunControlSurfaceCheck();
}

void GUI_DevicesOptionsPane::SetLEDsDirty()
{
    mLEDsDirty = true;
    RequestIdlePass();
}

// Returns true when it has approved the change itself, and the caller then shows no alert. That
// happens only if the stored preference was not set when it was read and the time window is still
// open.
bool GUI_DevicesOptionsPane::ApproveOnce()
{
    // Read once per window. If the settings cannot be opened, approved stays false and the change
    // counts as not approved before.
    if (!sAutoApproval.mRead)
    {
        sAutoApproval.mRead = true;
        Cmn_Registry settings;
        bool approved = false;
        if (settings.Create(Cmn_Preferences::Registry, "GUI Settings"))
            settings.Read(cAutoApprovedPreference, approved);
        sAutoApproval.mApprovedBefore = approved;
        sAutoApproval.mDeadline = PaneNow() + cAutoApproveWindowMs;
    }
    if (sAutoApproval.mApprovedBefore || PaneNow() > sAutoApproval.mDeadline)
        return false;
    FireLayoutTrigger();
    Cmn_Registry settings;
    // The stored preference changes but mApprovedBefore does not, so further changes inside the
    // same window are approved as well. The new value takes effect the next time the preference is
    // read.
    if (settings.Create(Cmn_Preferences::Registry, "GUI Settings"))
        settings.Write(cAutoApprovedPreference, true);
    return true;
}

// Rebuilds the surface part of the map from nothing: hide and clear the units, place the main
// unit, place the detected sidecars, fill free slots with missing ones, number the faders, then
// show and arrange. The order matters, since each step reads the IDs and slots that earlier ones
// claimed.
void GUI_DevicesOptionsPane::RunControlSurfaceCheck()
{
    DM_SharedConsole* console = GUI_DeviceConsole();
    mFOHUnits.clear();
    for (GUI_DeviceUnitGroup* group : mMainGroups)
    {
        group->SetVisible(false, true);
        group->GetSectionPane()->SetShownUnitID(-1);
        group->GetSectionPane()->SetFaderLabel("");
    }
    for (GUI_DeviceUnitGroup* slot : mUnitSlots)
    {
        slot->SetVisible(false, true);
        slot->SetShownUnitID(-1);
        slot->SetFaderLabel("");
    }
    // Without a console the units simply stay hidden.
    if (console == nullptr)
        return;
    const DM_FOHCS surface = console->GetImageValue(console->mConsoleType);
    // Indexed by unit ID. The value 0 is the main unit, 1 to 6 are sidecars, and anything else
    // means that no unit is approved for that ID.
    const DM_FOHUnitsLayout approved = console->GetImageValue(console->mFOHUnitsLayout);
    std::string text = "The control surface has changed:\n\n";
    int32_t type = 2;
    // Raised by a changed main ID, an ID conflict or a new sidecar. Sections and sidecars that are
    // merely missing add to the text but do not bring up the alert by themselves.
    bool changed = false;

    int32_t main = surface.mLayout.GetUnitModule(eFOHUnit_Main);
    // Any module other than 6 or 8 is treated as the three-section main unit that starts with
    // module 2.
    if (main != 6 && main != 8)
        main = 2;
    mUnitSlots[0] = mMainGroups[MainGroupOf(main)];
    const GUI_ModuleState mainState = GUI_ReadModuleState(0, main);
    if (mainState.IsPresent())
    {
        // The main unit claims its ID before the sidecars are looked at, so in a conflict it keeps
        // the ID and the sidecar is marked.
        mFOHUnits[mainState.mUnitID] = 0;
        if (mainState.mUnitID < 8 && approved.mUnits[mainState.mUnitID] != 0 && main == 2)
        {
            text += "  - The ID of the Main unit has been changed.\n";
            changed = true;
        }
    }
    else
    {
        // A missing main unit takes the first ID approved for it, so it still has its place on the
        // map and keeps that ID from a sidecar.
        for (uint8_t id = 0; id < 8; ++id)
            if (approved.mUnits[id] == 0)
            {
                mFOHUnits[id] = 0;
                break;
            }
        text += main == 2   ? "  - The Inputs section of the Main unit is not detected.\n"
                : main == 6 ? "  - The left section of the Main unit is not detected.\n"
                            : "  - The left section of the console is not detected.\n";
    }
    if (main == 2)
    {
        if (!IsModulePresent(0, 0))
            text += "  - The ACS section of the Main unit is not detected.\n";
        if (!IsModulePresent(0, 1))
            text += "  - The Master section of the Main unit is not detected.\n";
    }
    else if (!IsModulePresent(0, main + 1))
        text += main == 6 ? "  - The right section of the Main unit is not detected.\n"
                          : "  - The right section of the console is not detected.\n";

    int32_t newSidecars = 0;
    bool conflictTold = false;
    for (int32_t group : {0, 2})
        for (int32_t module = 3; module <= 5; ++module)
        {
            const GUI_ModuleState state = GUI_ReadModuleState(group, module);
            // The approved layout is read for IDs 0 to 7, so a sidecar with a higher one is left
            // out of the map.
            if (!state.IsPresent() || state.mUnitID > 7)
                continue;
            // The inverse of the mapping in BuildSurfaceUnits: module 4 is slot 2 in group 0 and
            // slot 5 in group 2.
            const int32_t slot = group == 0 ? module - 2 : module + 1;
            const uint8_t id = state.mUnitID;
            auto found = mFOHUnits.find(id);
            if (found == mFOHUnits.end())
            {
                mFOHUnits[id] = slot;
                // A sidecar is new when no sidecar is approved for its ID. The slot is not
                // compared, so a known ID that turns up in another slot is no change.
                if (approved.mUnits[id] < 1 || approved.mUnits[id] > 6)
                    ++newSidecars;
                continue;
            }
            // The later unit with the same ID gets 8, one beyond the valid IDs, and is drawn as
            // [9]. As 8 is not negative, the search for free slots below passes over it. It is not
            // in mFOHUnits, so it has to be shown here.
            mUnitSlots[slot]->SetShownUnitID(8);
            mUnitSlots[slot]->SetVisible(true, true);
            if (!conflictTold)
                text += found->second != 0
                            ? "  - sidecars have conflicting IDs.\n"
                            : "  - a sidecar has the same ID as the main console unit.\n";
            conflictTold = true;
            type = 1;
            changed = true;
        }
    if (newSidecars == 1)
        text += "  - a new sidecar has been detected.\n";
    else if (newSidecars > 1)
        text += "  - " + std::to_string(newSidecars) + " new sidecars have been detected.\n";
    changed = changed || newSidecars > 0;
    // Must come before the search for missing sidecars, which takes a slot without a shown ID as
    // free.
    for (const auto& [id, slot] : mFOHUnits)
        mUnitSlots[slot]->GetSectionPane()->SetShownUnitID(id);

    int32_t missing = 0;
    for (uint8_t id = 0; id < 8; ++id)
    {
        if (approved.mUnits[id] < 1 || approved.mUnits[id] > 6 || mFOHUnits.count(id) != 0)
            continue;
        ++missing;
        // A missing sidecar goes to the first free slot, whatever slot was approved. If IDs 1 and
        // 2 are approved and only ID 1 is detected, in slot 1, then ID 2 is drawn in slot 2. The
        // entry in mFOHUnits lets the later steps label and show it.
        for (int32_t slot = 1; slot < cUnitSlotCount; ++slot)
            if (mUnitSlots[slot]->GetShownUnitID() < 0)
            {
                mUnitSlots[slot]->SetShownUnitID(id);
                mFOHUnits[id] = slot;
                break;
            }
    }
    if (missing == 1)
        text += "  - a referenced sidecar is missing.\n";
    else if (missing > 1)
        text += "  - " + std::to_string(missing) + " referenced sidecars are missing.\n";

    // Faders are numbered in the order of the IDs over the approved layout, 8 for the main unit
    // and 16 for a sidecar. With the main unit at ID 0 and sidecars at 1 and 2, the labels are "1
    // - 8", "9 - 24" and "25 - 40". Main units other than module 2 get no label, yet their 8
    // faders still count.
    int32_t first = 1;
    for (uint8_t id = 0; id < 8; ++id)
    {
        const int32_t slot = approved.mUnits[id];
        if (slot < 0 || slot > 6)
            continue;
        const int32_t faders = slot == 0 ? 8 : 16;
        auto found = mFOHUnits.find(id);
        if (found == mFOHUnits.end())
            Cmn_Assert::FailedVerify("mFOHUnits.find(id) != mFOHUnits.end()", __FILE__, __LINE__);
        else if (slot != 0 || main == 2)
            mUnitSlots[found->second]->GetSectionPane()->SetFaderLabel(
                std::to_string(first) + " - " + std::to_string(first + faders - 1));
        first += faders;
    }
    for (const auto& [id, slot] : mFOHUnits)
        mUnitSlots[slot]->SetVisible(true, true);
    // Comes after the units are shown, because the layout finds units with conflicting IDs by
    // their visibility.
    LayOutUnitRow();

    GUI_Alert* alert = mChangeAlert.Get();
    if (changed)
    {
        // The automatic approval is tried first, and the alert is for changes it declines. An
        // alert that is already up gets the new text and type but is not minimized again.
        if (!ApproveOnce() && alert != nullptr)
        {
            alert->SetText(text.c_str());
            alert->SetType(type);
            if (alert->GetState() == eGUI_AlertState_Closed)
                alert->Minimize();
        }
    }
    else if (alert != nullptr && alert->GetState() != eGUI_AlertState_Closed)
        alert->Close();
    SetLEDsDirty();
}

void GUI_DevicesOptionsPane::LayOutUnitRow()
{
    std::vector<GUI_DeviceUnitGroup*> units;
    for (const auto& [id, slot] : mFOHUnits)
        if (std::find(units.begin(), units.end(), mUnitSlots[slot]) == units.end())
            units.push_back(mUnitSlots[slot]);
    // Adds the visible units that have no entry in mFOHUnits, which are the sidecars with
    // conflicting IDs, at the end of the row.
    for (GUI_DeviceUnitGroup* slot : mUnitSlots)
        if (slot->IsVisible(false) && std::find(units.begin(), units.end(), slot) == units.end())
            units.push_back(slot);
    if (units.empty())
        return;
    const bool studioLink = mMainRack != nullptr && mMainRack->IsStudioLinkShown();
    // The studio link takes 300 off the right end of the row.
    const int32_t rowWidth = studioLink ? GetWidth() - 300 : GetWidth();
    const int32_t n = static_cast<int32_t>(units.size());
    int32_t total = 0;
    int32_t height = 0;
    for (GUI_DeviceUnitGroup* unit : units)
    {
        total += unit->GetWidth();
        height = std::max(height, unit->GetHeight());
    }
    // The gap is 40 where that fits and is otherwise shared out evenly. In a row 1000 wide, three
    // units totalling 700 need 860, so the gap stays 40 and x is 110. At 900 they would need 1060,
    // so the gap becomes 100 / 4 = 25 and x is 25.
    const int32_t gap = total + 40 * n + 40 < rowWidth ? 40 : (rowWidth - total) / (n + 1);
    int32_t x = (rowWidth - total - gap * (n - 1)) / 2;
    int32_t top = GetHeight() - 170 - height / 2;
    if (!mHWEnvironment.FeatureIsSupported(cDeviceFeatureSurfaceSwitch))
    {
        // The surface stands in the rack's own picture.
        const Plt_Point rack = mMainRack != nullptr ? mMainRack->GetPosition() : Plt_Point{};
        x = rack.x + 35;
        top = rack.y + 107;
    }
    else if (studioLink && x < 300)
        x = std::max(0, rowWidth - 300 - total - gap * (n - 1));
    for (GUI_DeviceUnitGroup* unit : units)
    {
        // Shorter units are centred against the tallest one, which lets DrawConnections join
        // neighbours with level lines.
        unit->SetPosition({x, top + (height - unit->GetHeight()) / 2}, true);
        x += unit->GetWidth() + gap;
    }
    Invalidate(false, true);
}

int32_t GUI_DevicesOptionsPane::MissingValue(int32_t inIndex) const
{
    // 2 means that the module was seen by this pane and its loss is reported; 3 covers the rest,
    // such as an expected module that never appeared.
    return mSeen[inIndex] != 0 && IsModuleLossReported(inIndex) ? 2 : 3;
}

// On the map whether or not the tab is on screen: the unit, and the group of sections it is in.
bool GUI_DevicesOptionsPane::IsOnMap(const GUI_DeviceUnitPane* inPane) const
{
    if (inPane == nullptr || !inPane->IsVisible(false))
        return false;
    const GUI_Pane* parent = inPane->GetParent();
    return parent == this || (parent != nullptr && parent->IsVisible(false));
}

int32_t GUI_DevicesOptionsPane::FOHLEDValue() const
{
    DM_SharedConsole* console = GUI_DeviceConsole();
    const int32_t kind =
        console != nullptr ? console->GetImageValue(console->mConsoleType).mCSType : 0;
    int32_t value = 1;
    for (int32_t group : {0, 2})
        for (int32_t module = 0; module < cDeviceModulesPerGroup; ++module)
        {
            const int32_t index = GUI_ModuleIndex(group, module);
            bool counts = IsOnMap(mModules[index]);
            // The sections that belong to the console type count even while their group is off the
            // map, as it is before the first layout check.
            if (group == 0)
                counts = counts || (kind == 1 && module <= 2) ||
                         (kind == 2 && (module == 6 || module == 7)) ||
                         (kind == 3 && (module == 8 || module == 9));
            if (counts && !IsModulePresent(group, module))
                value = MissingValue(index);
        }
    return value;
}

// 0 means that no stage is expected and 1 that nothing is missing. A first stage reported lost
// returns 2 at once, so the second stage cannot hide it.
int32_t GUI_DevicesOptionsPane::StageLEDValue() const
{
    int32_t value = 0;
    if (IsStageModuleExpected(1, 0))
    {
        value = IsModulePresent(1, 0) ? 1 : MissingValue(GUI_ModuleIndex(1, 0));
        if (value == 2)
            return value;
    }
    if (IsStageModuleExpected(3, 0))
    {
        DM_SharedConsole* console = GUI_DeviceConsole();
        const bool enabled =
            console != nullptr && console->GetImageValue(console->mConfiguration).mEnableStage2;
        // A second stage that is expected but disabled does not count as missing. A present one
        // only raises 0 to 1, so it leaves a 3 from the first stage alone.
        if (enabled && !IsModulePresent(3, 0))
            value = MissingValue(GUI_ModuleIndex(3, 0));
        else if (value == 0)
            value = 1;
    }
    return value;
}

int32_t GUI_DevicesOptionsPane::ControllerLEDValue() const
{
    int32_t value = 0;
    for (int32_t side : {1, 3})
        for (int32_t module = eStageModule_FirstController; module <= eStageModule_LastController;
             ++module)
        {
            if (!IsStageModuleExpected(side, module))
                continue;
            if (IsModulePresent(side, module))
            {
                // A present controller only raises 0 to 1 and so cannot cover up one found missing
                // earlier. A reported loss ends the search with 2.
                if (value == 0)
                    value = 1;
                continue;
            }
            value = MissingValue(GUI_ModuleIndex(side, module));
            if (value == 2)
                return value;
        }
    return value;
}

void GUI_DevicesOptionsPane::UpdateLEDs(bool inNow)
{
    if (!inNow)
    {
        SetLEDsDirty();
        return;
    }
    mLEDsDirty = false;
    DM_SharedConsole* console = GUI_DeviceConsole();
    if (console == nullptr)
        return;
    const int32_t values[3] = {FOHLEDValue(), StageLEDValue(), ControllerLEDValue()};
    for (int32_t led = 0; led < 3; ++led)
    {
        // A negative value means not read yet. Starting from the console's own value avoids a
        // request when the LED already shows the right state.
        if (mLEDs[led] < 0)
            mLEDs[led] = static_cast<int32_t>(console->GetImageValue(console->mBicolorLEDs[led]));
        if (mLEDs[led] != values[led])
        {
            // Stored when the request is made, so later passes do not repeat it while the
            // console's value catches up.
            mLEDs[led] = values[led];
            console->mBicolorLEDs[led].RequestValue(static_cast<EBicolorLED>(values[led]));
        }
    }
}

void GUI_DevicesOptionsPane::DrawConnections()
{
    Plt_DC* dc = GetDC();
    std::vector<GUI_DeviceUnitGroup*> units;
    for (GUI_DeviceUnitGroup* slot : mUnitSlots)
        if (slot->IsVisible(false))
            units.push_back(slot);
    // Slot order is not the order on screen, so the units are sorted by x to join each one to its
    // right-hand neighbour.
    std::sort(units.begin(), units.end(),
              [](const GUI_DeviceUnitGroup* a, const GUI_DeviceUnitGroup* b)
              { return a->GetPosition().x < b->GetPosition().x; });
    dc->SelectPen(Plt_Pen::Solid(Plt_RGB(0, 0, 0)));
    for (size_t i = 1; i < units.size(); ++i)
    {
        const Plt_Point left = units[i - 1]->GetPosition();
        const Plt_Point right = units[i]->GetPosition();
        const int32_t y = left.y + units[i - 1]->GetHeight() / 2;
        dc->MoveTo(left.x + units[i - 1]->GetWidth(), y);
        dc->LineTo(right.x, y);
    }
}

// The layout is detected at the idle pass, not here: a detection moves and shows units, which
// must not happen while the page draws them.
void GUI_DevicesOptionsPane::OnDraw()
{
    Plt_DC* dc = GetDC();
    if (dc == nullptr)
        return;
    dc->FillSolidRect({0, 0, GetWidth(), GetHeight()}, Plt_RGB(172, 176, 184));
    // Drawn after the background, which would otherwise paint over the lines.
    DrawConnections();
}
