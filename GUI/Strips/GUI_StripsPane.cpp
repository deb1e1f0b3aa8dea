/*
 * Builds the strips overview, with two input banks, an output bank and the tabs and buttons beside
 * them, and keeps it in step with the console. The constructor creates the panes once; input
 * places start blank and are later pointed at strips by the console's layout, so a layout change
 * rebinds objects instead of rebuilding them. Building also fills per-type lists of columns,
 * faders and buttons in construction order. Change notices turn a strip into an index into those
 * lists and refresh only what shows it, while the periodic style refreshes touch just the current
 * bank.
 */
#include "GUI/Strips/GUI_StripsPane.h"

#include "GUI/Settings/GUI_Mixcore.h"
#include "GUI/Strips/GUI_MeterScale.h"
#include "GUI/Strips/GUI_MuteGroupCluster.h"
#include "GUI/Strips/GUI_StripActions.h"
#include "GUI/Strips/GUI_StripColumn.h"
#include "GUI/Strips/GUI_StripFader.h"
#include "GUI/Strips/GUI_StripMeter.h"
#include "GUI/Strips/GUI_StripsBank.h"
#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Strips/DM_Strip.h"
#include "Mixcore/Public/Strips/DM_StripControlLookup.h"

namespace
{
constexpr int32_t cBankX = 2;
constexpr int32_t cBankY = 6;
constexpr int32_t cGroupY = 8;
// Eight columns of 15 fill a group's 120 exactly, and the step of 131 leaves a gap of 11.
constexpr int32_t cGroupWidth = 120;
constexpr int32_t cGroupStep = 131;
constexpr int32_t cFirstGroupX = 5;
constexpr int32_t cColumnStep = 15;
constexpr int32_t cLabelY = 206;
constexpr int32_t cLinkY = 207;
// Continues the row of six groups: 5 + 6 * 131 = 791.
constexpr int32_t cFXGroupX = 791;
constexpr int32_t cMainsX = 828;
constexpr int32_t cMainsLabelX = 796;
constexpr int32_t cSlotsPerBank = 48;
constexpr int32_t cStripsPerGroup = 8;
// Within a column.
constexpr Plt_Point cSafeAt{0, 1};
constexpr Plt_Point cLeftMeterAt{0, 16};
constexpr Plt_Point cRightMeterAt{8, 16};
constexpr Plt_Point cSoloAt{0, 77};
constexpr Plt_Point cMuteAt{0, 92};
constexpr Plt_Point cFaderAt{0, 109};
// The fader starts at y 109 and so ends at 200, the height that BuildGroup gives a group.
constexpr int32_t cFaderHeight = 91;
// Images.
constexpr int32_t cSoloImage = -461;
constexpr int32_t cMuteImage = -456;
constexpr int32_t cMasterFaderImage = -1072;
constexpr int32_t cClearSolosImage = -861;
constexpr int32_t cAssignImage = -488;
constexpr int32_t cDisableImage = -496;
constexpr int32_t cScopeAllImage = -482;
constexpr int32_t cDescopeAllImage = -481;
// The groups of the output bank whose labels hide with their strips.
constexpr int32_t cZKGroup = 16;

// An overview meter's pictures: the LEDs at inOffset in the background, one pixel each.
GUI_MeterImages MeterImages(int32_t inBackground, int32_t inLEDs, int32_t inClip,
                            Plt_Point inOffset)
{
    return {gBitmapMap.GetBitmap(inBackground),
            gBitmapMap.GetBitmap(inLEDs),
            gBitmapMap.GetBitmap(inClip),
            inOffset.x,
            inOffset.y,
            1};
}

DM_SharedConsole* PaneConsole()
{
    return DM_SharedConsole::GetConsole();
}

DM_InputStripLayout Layout()
{
    DM_SharedConsole* console = PaneConsole();
    // Without a console the callers get a default layout, so they need no check of their own.
    return console != nullptr ? console->mInputStripLayout.GetValue() : DM_InputStripLayout{};
}

int32_t NumberOf(EStripType inType)
{
    DM_SharedConsole* console = PaneConsole();
    return console != nullptr ? console->GetNumberStrips(inType) : 0;
}

// Gives null for an empty strip type as well as for a missing console, and a null strip is what
// makes a place blank.
DM_Strip* StripOf(DM_StripType inStrip)
{
    DM_SharedConsole* console = PaneConsole();
    return console != nullptr && !inStrip.IsNone() ? console->GetStrip(inStrip) : nullptr;
}
} // namespace

// ---- Bank tabs and scope buttons ----

GUI_InputPanelSelect::GUI_InputPanelSelect(CGUIPage* inOwner, GUI_Pane* inParent,
                                           Plt_Point inPosition, Plt_Size inSize,
                                           int32_t inBitmapID, GUI_StripsPane* inStripsPane,
                                           int32_t inBank, bool inScopeMode)
    : GUI_Button(inOwner, inParent, inPosition, inSize, inBitmapID, 3, cFlag_RedrawOnPress),
      mStripsPane(inStripsPane), mBank(inBank), mScopeMode(inScopeMode)
{
}

// Picks the picture column: 2 for the bank on show, 1 for another bank with a scoped or selected
// strip, 0 otherwise. The current bank is tested first, so its own marked strips do not alter its
// tab.
int16_t GUI_InputPanelSelect::GetColumn()
{
    if (!Cmn_VERIFY(mStripsPane))
        return 0;
    if (mStripsPane->GetCurrentBank() == mBank)
        return 2;
    const bool marked = mScopeMode ? mStripsPane->BankHasScopedStrip(mBank)
                                   : mStripsPane->BankHasSelectedStrip(mBank);
    return marked ? 1 : 0;
}

void GUI_InputPanelSelect::OnPress(uint32_t)
{
    if (Cmn_VERIFY(mStripsPane))
        mStripsPane->SelectBank(mBank);
}

bool GUI_ScopeAllAction::IsDisabled()
{
    DM_SharedConsole* console = PaneConsole();
    if (console == nullptr || console->mSnapshotSystemIsDisabled.GetValue())
        return true;
    const int32_t number = console->mCurrentSnapshot.GetValue().mValue;
    if (number == 0)
        return true;
    // The lock object lives until the function returns, so it covers both the lookup of the record
    // and the reading of it.
    DM_SnapshotsLock lock;
    const DM_Snapshot* record = console->GetSnapshotRecord(number);
    return record == nullptr || record->IsLocked();
}

// State 1 means there is nothing left to do: everything is in scope already for the including
// button, or nothing is, or the bank does not exist, for the excluding one. OnPress acts only in
// state 0.
int32_t GUI_ScopeAllAction::GetState()
{
    const int32_t bank = mStripsPane->GetCurrentBank();
    if (mOn)
        return mStripsPane->BankAllInScope(bank) ? 1 : 0;
    return mStripsPane->GetBankPane(bank) == nullptr || !mStripsPane->BankHasScopedStrip(bank) ? 1
                                                                                               : 0;
}

void GUI_ScopeAllAction::OnPress(uint32_t)
{
    if (GetState() == 0)
        mStripsPane->ScopeBank(mStripsPane->GetCurrentBank(), mOn);
}

// Covers all banks whatever the button's state, since the current tab may be done while others are
// not. ScopeBank ignores banks that were not built.
bool GUI_ScopeAllAction::OnDoubleClick()
{
    for (int32_t bank = 0; bank < GUI_StripsPane::cNumberBanks; ++bank)
        mStripsPane->ScopeBank(bank, mOn);
    return true;
}

// ---- Construction ----

GUI_StripsPane::GUI_StripsPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                               Plt_Size inSize, bool inShowInputs, bool inShowOutputs,
                               bool inScopeMode)
    : GUI_Pane(inOwner, inParent, inPosition, inSize), mShowInputs(inShowInputs),
      mShowOutputs(inShowOutputs), mScopeMode(inScopeMode)
{
    // The observer exists only if the settings object does, which is why OnHoveredStripSetting
    // uses that object without a check.
    if (gGUIMixcore != nullptr)
        mHoverObserver = std::make_unique<GUI_SettingCallback>(
            &gGUIMixcore->mStrip, this, &GUI_StripsPane::OnHoveredStripSetting);
    if (mShowInputs)
    {
        BuildInputBank(0);
        BuildInputBank(1);
    }
    if (mShowOutputs)
        BuildOutputBank();
    // No tab exists yet, so the RefreshTabs call inside has nothing to update. BuildBesideBanks
    // comes last because it ends by applying the layout, which needs both the input places and the
    // tabs.
    SelectBank(mShowInputs ? 0 : cOutputBank);
    BuildBesideBanks();
}

// The sub-panes go with the pane tree; the actions with their buttons.
GUI_StripsPane::~GUI_StripsPane() = default;

// Finds the bank's number by comparing pointers, so the caller must store the bank in mBanks
// before building its groups; an unstored bank would be taken for bank 0. The strip numbers
// inFirst and inLast count from 1.
GUI_Pane* GUI_StripsPane::BuildGroup(GUI_StripsBankPane* inBank, int32_t inX, int32_t inWidth,
                                     int32_t inGroup, int32_t inLabelImage, EStripType inType,
                                     int32_t inFirst, int32_t inLast, int32_t inLabelX)
{
    auto* group = new GUI_StripGroupPane(mOwner, inBank, {inX, cGroupY}, {inWidth, 200});
    const int32_t bank =
        inBank == mBanks[cOutputBank] ? cOutputBank : (inBank == mBanks[1] ? 1 : 0);
    mGroupLabels[inGroup] = new GUI_ActionButton(
        mOwner, inBank, {inLabelX, cLabelY}, inLabelImage,
        new GUI_StripGroupAction(bank, inGroup, inType, mScopeMode, inFirst, inLast), 2, true);
    return group;
}

void GUI_StripsPane::BuildInputBank(int32_t inBank)
{
    const int32_t slotBase = inBank * cSlotsPerBank;
    GUI_StripsBankPane* bank =
        mScopeMode
            ? new GUI_StripsScopeBankPane(mOwner, this, {cBankX, cBankY}, {mWidth, mHeight},
                                          slotBase)
            : new GUI_StripsBankPane(mOwner, this, {cBankX, cBankY}, {mWidth, mHeight}, slotBase);
    mBanks[inBank] = bank;
    for (int32_t g = 0; g < 6; ++g)
    {
        const int32_t x = cFirstGroupX + g * cGroupStep;
        // For bank 1 and g = 2 this is 48 + 16 + 1 = 65, so the group covers channel places 65 to
        // 72, which are slots 64 to 71. It becomes group 9 with label image -589.
        const int32_t first = slotBase + g * cStripsPerGroup + 1;
        GUI_Pane* group =
            BuildGroup(bank, x, cGroupWidth, inBank * 7 + g, (inBank == 0 ? -581 : -587) - g,
                       eStripType_Input_MicLine, first, first + cStripsPerGroup - 1, x + 5);
        for (int32_t k = 0; k < cStripsPerGroup; ++k)
        {
            // Slots are built in rising order over both banks, so an input column's index in
            // mStripList equals its layout place. ListIndexOf depends on this.
            BuildSlot(group, first - 1 + k, k * cColumnStep, bank);
            // The marker is a child of the bank, not of the group, because it sits at y 2, above
            // the group's top at y 8.
            mSlots[first - 1 + k].marker = new GUI_FlexChannelMarker(
                mOwner, bank, {x + k * cColumnStep + 1, 2}, Layout().mStrips[first - 1 + k]);
        }
    }
    const int32_t fxCount = NumberOf(eStripType_Input_FXReturn);
    const int32_t firstFX = inBank * cStripsPerGroup;
    // The first bank takes FX returns 0 to 7 and the second those from 8 on. With 8 or fewer the
    // second bank gets no FX group, and its entry in mGroupLabels is not filled.
    if (fxCount <= firstFX)
        return;
    // With 12 FX returns the second bank runs from index 8 up to but not including 12, and its
    // label covers numbers 9 to 12.
    const int32_t lastFX = std::min(fxCount, firstFX + cStripsPerGroup);
    GUI_Pane* group =
        BuildGroup(bank, cFXGroupX, cGroupWidth, inBank == 0 ? 6 : 13, inBank == 0 ? -595 : -596,
                   eStripType_Input_FXReturn, firstFX + 1, lastFX, cFXGroupX + 5);
    for (int32_t fx = firstFX; fx < lastFX; ++fx)
    {
        const DM_StripType strip(eStripType_Input_FXReturn, fx);
        BuildStrip(group, (fx - firstFX) * cColumnStep, strip, bank);
        new GUI_FlexChannelMarker(mOwner, bank, {cFXGroupX + (fx - firstFX) * cColumnStep + 1, 2},
                                  strip);
    }
}

void GUI_StripsPane::BuildOutputBank()
{
    // The slot base of -1 makes the bank refuse reorder drags.
    auto* bank =
        mScopeMode
            ? new GUI_StripsScopeBankPane(mOwner, this, {cBankX, cBankY}, {mWidth, mHeight}, -1)
            : new GUI_StripsBankPane(mOwner, this, {cBankX, cBankY}, {mWidth, mHeight}, -1);
    mBanks[cOutputBank] = bank;
    DM_SharedConsole* console = PaneConsole();
    struct OutputGroup
    {
        int32_t group;
        EStripType type;
        int32_t firstIndex;
        int32_t label;
        int32_t links; // 0 none, 1 aux pairs, 2 matrix pairs, 3 group pairs
    };
    const OutputGroup groups[] = {
        {14, eStripType_Output_Aux, 0, -593, 1},   {15, eStripType_Output_Aux, 8, -594, 1},
        {16, eStripType_Output_ZK, 0, -580, 0},    {17, eStripType_Output_Matrix, 0, -600, 2},
        {18, eStripType_Output_Group, 0, -597, 3}, {19, eStripType_VCA, 0, -651, 0},
    };
    // All eight columns of a group are built whatever the console has; UpdateOutputVisibility
    // later hides the surplus ones.
    for (size_t i = 0; i < std::size(groups); ++i)
    {
        const OutputGroup& g = groups[i];
        const int32_t x = cFirstGroupX + static_cast<int32_t>(i) * cGroupStep;
        GUI_Pane* group = BuildGroup(bank, x, cGroupWidth, g.group, g.label, g.type,
                                     g.firstIndex + 1, g.firstIndex + cStripsPerGroup, x + 5);
        for (int32_t k = 0; k < cStripsPerGroup; ++k)
        {
            const DM_StripType strip(g.type, g.firstIndex + k);
            BuildStrip(group, k * cColumnStep, strip, bank);
            new GUI_FlexChannelMarker(mOwner, bank, {x + k * cColumnStep + 1, 2}, strip);
        }
        for (int32_t k = 0; k < 4 && g.links != 0 && console != nullptr; ++k)
        {
            // Each link covers two neighbouring columns, hence a width of 30. The second aux group
            // starts at index 8 and so uses pairs 4 to 7, while the group strips use entries 8 to
            // 11 of the same array.
            const int32_t pair = g.firstIndex / 2 + k;
            DM_Property<bool>* link = g.links == 1   ? &console->mAuxBusPairLinks[0][pair]
                                      : g.links == 2 ? &console->mAuxBusOptions[k]
                                                     : &console->mAuxBusPairLinks[0][8 + k];
            new GUI_StripLinkPane(mOwner, bank, {x + 30 * k, cLinkY}, {30, 3}, link);
        }
    }
    const bool lcr = console != nullptr && console->IsLCRPanning();
    GUI_Pane* mains = BuildGroup(bank, cMainsX, 45, 20, lcr ? -598 : -599, eStripType_Output_LCR, 1,
                                 3, cMainsLabelX);
    // Left, then centre or mono, then right.
    const int32_t order[] = {0, 2, 1};
    for (int32_t k = 0; k < 3; ++k)
    {
        const DM_StripType strip(eStripType_Output_LCR, order[k]);
        BuildStrip(mains, k * cColumnStep, strip, bank);
        new GUI_FlexChannelMarker(mOwner, bank, {cMainsX + k * cColumnStep + 1, 2}, strip);
    }
}

void GUI_StripsPane::BuildBesideBanks()
{
    // These buttons stay null in scope mode, so the refresh methods test each pointer before using
    // it.
    if (!mScopeMode)
    {
        mClearSolos = new GUI_ActionButton(mOwner, this, {977, 10}, cClearSolosImage,
                                           new GUI_ClearSolosAction, 2, true);
        mClearSolos->SetHelpText("Flashing indicates there is at least one strip soloed. Click "
                                 "to clear all soloed strips.");
        mMuteGroupAssign = new GUI_ActionButton(mOwner, this, {977, 49}, cAssignImage,
                                                new GUI_MuteGroupAssignAction, 2, true);
        mMuteGroupAssign->SetHelpText("Click to enter Mute Group assign mode.");
        DM_SharedConsole* console = PaneConsole();
        mMuteGroupDisable = new GUI_ActionButton(
            mOwner, this, {977, 80}, cDisableImage,
            new GUI_BoolPropertyAction(
                console != nullptr ? &DM_MuteGroupsDisabled(*console) : nullptr, false, false),
            2, true);
        mMuteGroupDisable->SetHelpText(
            "When Disable is on, all Mute Groups are temporarily disabled.");
        mMuteGroups = new GUI_MuteGroupCluster(mOwner, this, {993, 112}, {15, 127});
    }
    if (mShowInputs)
        BuildTabs();
    if (mScopeMode)
    {
        mScopeAll = new GUI_ActionButton(mOwner, this, {918, 74}, cScopeAllImage,
                                         new GUI_ScopeAllAction(this, true), 2, true);
        mScopeAll->SetHelpText("Single-click to scope all strips on the current tab. "
                               "Double-click to scope all strips.");
        mDescopeAll = new GUI_ActionButton(mOwner, this, {918, 116}, cDescopeAllImage,
                                           new GUI_ScopeAllAction(this, false), 2, true);
        mDescopeAll->SetHelpText("Single-click to de-scope all strips on the current tab. "
                                 "Double-click to de-scope all strips.");
    }
    // Must follow BuildTabs, because it sets the second tab's text, picture and visibility and
    // moves the output tab.
    ApplyInputStripLayout();
}

void GUI_StripsPane::BuildTabs()
{
    // Outside scope mode the solo and mute group buttons occupy x 977, so the tabs move left to
    // 913.
    const int32_t x = mScopeMode ? 977 : 913;
    mTabs[0] = new GUI_InputPanelSelect(mOwner, this, {x, 8}, {47, mScopeMode ? 61 : 69},
                                        mScopeMode ? -887 : -560, this, 0, mScopeMode);
    mTabs[0]->SetHelpText("Click to display input channels 1 to 48.");
    mTabs[1] = new GUI_InputPanelSelect(mOwner, this, {x, mScopeMode ? 69 : 77}, {47, 69},
                                        mScopeMode ? -889 : -562, this, 1, mScopeMode);
    if (!mShowOutputs)
        return;
    // This y holds only until ApplyInputStripLayout places the tab under the last visible input
    // tab.
    const int32_t y = mScopeMode ? (NumberOf(eStripType_Input_MicLine) >= 49 ? 145 : 146) : 145;
    mTabs[2] = new GUI_InputPanelSelect(mOwner, this, {x, y}, {47, mScopeMode ? 95 : 96},
                                        mScopeMode ? -886 : -561, this, cOutputBank, mScopeMode);
    mTabs[2]->SetHelpText("Click to display output strips.");
}

// Makes one column with its fader, buttons and help texts, and enters them in the lists. The type
// is passed separately because a blank input place has no strip to ask. A slot of 0 or more also
// records the parts in mSlots so that BindSlot can repoint them later.
GUI_StripsPane::Built GUI_StripsPane::BuildColumn(GUI_Pane* inGroup, int32_t inX, DM_Strip* inStrip,
                                                  EStripType inType, int32_t inSlot,
                                                  GUI_StripsBankPane* inBank)
{
    Built built;
    const Plt_Size size{GUI_StripColumnBase::cWidth, GUI_StripColumnBase::cHeight};
    // The cast gives both arms of the conditional a common pointer type, as neither column class
    // converts to the other.
    built.column = mScopeMode ? static_cast<GUI_StripColumnBase*>(new GUI_StripScopeColumn(
                                    mOwner, inGroup, {inX, 0}, size, inStrip))
                              : new GUI_StripColumn(mOwner, inGroup, {inX, 0}, size, inStrip);
    inBank->AddStripColumn(built.column);
    mStripList[inType].push_back(built.column);
    auto* columnHelp = new GUI_StripHelpText(GUI_StripHelpText::eColumn, inStrip, mScopeMode);
    built.column->SetHelpTextObject(columnHelp);

    auto* safe = new GUI_StripSafeAction(inStrip, inSlot);
    built.safe = new GUI_StripSafeButton(mOwner, built.column, cSafeAt, safe);
    auto* safeHelp = new GUI_StripHelpText(GUI_StripHelpText::eSafe, inStrip);
    built.safe->SetHelpTextObject(safeHelp);

    const Plt_Size faderSize{GUI_StripColumnBase::cWidth, cFaderHeight};
    auto* fader =
        mScopeMode ? new GUI_StripSnapshotFader(mOwner, built.column, cFaderAt, faderSize, inStrip)
                   : new GUI_StripFader(mOwner, built.column, cFaderAt, faderSize, inStrip);
    // Pushed once per column, like mStripList above, so one index finds both the column and its
    // fader.
    mFaderList[inType].push_back(fader);
    built.fader = fader;

    GUI_FixedStripHoldBoolAction* solo = nullptr;
    GUI_StripHelpText* soloHelp = nullptr;
    // The LCR strips carry a master fader control where other strips have solo. Their solo
    // pointers stay null, which does not reach BindSlot because slots are built only with the
    // input channel type.
    if (inType == eStripType_Output_LCR)
    {
        built.solo = new GUI_ActionButton(
            mOwner, built.column, cSoloAt, cMasterFaderImage,
            new GUI_MasterFaderControlAction(inStrip->GetStripType().GetIndex()), 2, true);
        built.solo->SetHelpTextObject(
            new GUI_StripHelpText(GUI_StripHelpText::eMasterFader, inStrip));
        AddToBoolControlList(inType, eBoolControlType_MasterFader, built.solo);
    }
    else
    {
        solo = new GUI_FixedStripHoldBoolAction(inStrip);
        built.solo = new GUI_ActionButton(mOwner, built.column, cSoloAt, cSoloImage, solo, 2, true);
        soloHelp = new GUI_StripHelpText(GUI_StripHelpText::eSolo, inStrip);
        built.solo->SetHelpTextObject(soloHelp);
        AddToBoolControlList(inType, eBoolControlType_Solo, built.solo);
    }

    auto* mute = new GUI_StripMuteAction(inStrip);
    built.mute =
        mScopeMode ? static_cast<GUI_ActionButton*>(
                         new GUI_SnapshotMuteButton(mOwner, built.column, cMuteAt, mute))
                   : new GUI_ActionButton(mOwner, built.column, cMuteAt, cMuteImage, mute, 2, true);
    auto* muteHelp = new GUI_StripHelpText(GUI_StripHelpText::eMute, inStrip);
    built.mute->SetHelpTextObject(muteHelp);
    AddToBoolControlList(inType, eBoolControlType_Mute, built.mute);
    AddToBoolControlList(inType, eBoolControlType_Safe, built.safe);
    built.column->SetButtons(built.mute, built.solo, built.safe);

    if (inSlot >= 0)
    {
        Slot& slot = mSlots[inSlot];
        slot.column = built.column;
        slot.columnHelp = columnHelp;
        slot.safe = safe;
        slot.safeHelp = safeHelp;
        slot.fader = fader;
        slot.solo = solo;
        slot.soloHelp = soloHelp;
        slot.mute = mute;
        slot.muteHelp = muteHelp;
        // The same button is listed under two controls for input places, so a change of either one
        // updates it. For other types the solo-safe list stays empty and such a change is ignored.
        AddToBoolControlList(inType, eBoolControlType_SoloSafe, built.safe);
    }
    return built;
}

void GUI_StripsPane::BuildMeters(Built& inBuilt, DM_StripType inStrip, GUI_StripsBankPane* inBank,
                                 Slot* outSlot)
{
    // The pictures are fetched on the first call and shared by the meters built later.
    static const GUI_MeterImages sMono = MeterImages(-469, 466, 798, {4, 2});
    static const GUI_MeterImages sStereoLeft = MeterImages(-467, 465, 799, {4, 2});
    static const GUI_MeterImages sStereoRight = MeterImages(-468, 465, 799, {2, 2});
    for (int32_t side = 0; side < 2; ++side)
    {
        // The pane owns the sources; meters and slots keep bare pointers to them. Growth of the
        // vector moves the owning pointers but not the sources, so the bare ones stay valid.
        mMeterSources.push_back(std::make_unique<GUI_StripMeterImageSource>(
            inStrip, side, sMono, side == 0 ? sStereoLeft : sStereoRight));
        auto* meter =
            new GUI_StripLEDMeter(mOwner, inBuilt.column, side == 0 ? cLeftMeterAt : cRightMeterAt,
                                  GUI_MeterScale::Strip(), 0);
        meter->SetSource(mMeterSources.back().get());
        inBuilt.column->SetMeter(side == 0, meter);
        inBank->AddMeter(meter);
        meter->UpdateGeometry();
        if (outSlot != nullptr)
        {
            outSlot->meterSources[side] = mMeterSources.back().get();
            outSlot->meters[side] = meter;
        }
    }
}

void GUI_StripsPane::BuildStrip(GUI_Pane* inGroup, int32_t inX, DM_StripType inStrip,
                                GUI_StripsBankPane* inBank)
{
    DM_Strip* strip = StripOf(inStrip);
    // The slot number -1 marks a strip that is fixed to its column: it has no entry in mSlots and
    // is never rebound.
    auto* slotPane = new GUI_StripSlotPane(
        mOwner, inGroup, {inX, 0}, {GUI_StripColumnBase::cWidth, GUI_StripColumnBase::cHeight},
        strip, -1);
    Built built = BuildColumn(inGroup, inX, strip, inStrip.GetType(), -1, inBank);
    slotPane->SetFader(built.fader);
    // Strips that are not audio get no meters, so code asking a column for its meters has to allow
    // for null.
    if (inStrip.IsAnAudio())
        BuildMeters(built, inStrip, inBank, nullptr);
    built.column->SetVisible(true, false);
    built.column->Invalidate(false, true);
}

void GUI_StripsPane::BuildSlot(GUI_Pane* inGroup, int32_t inSlot, int32_t inX,
                               GUI_StripsBankPane* inBank)
{
    Slot& slot = mSlots[inSlot];
    slot.pane = new GUI_StripSlotPane(mOwner, inGroup, {inX, 0},
                                      {GUI_StripColumnBase::cWidth, GUI_StripColumnBase::cHeight},
                                      nullptr, inSlot);
    Built built = BuildColumn(inGroup, inX, nullptr, eStripType_Input_MicLine, inSlot, inBank);
    // BuildColumn has just filled slot.fader, so this must come after it.
    slot.pane->SetFader(slot.fader);
    // The meters start bound to no strip; BindSlot binds their sources once the layout is applied.
    BuildMeters(built, DM_StripType(), inBank, &slot);
}

void GUI_StripsPane::AddToBoolControlList(EStripType inType, int32_t inControl,
                                          GUI_MultiStatePane* inButton)
{
    mStripBoolControlList[inType][inControl].push_back(inButton);
}

// ---- Banks ----

void GUI_StripsPane::SelectBank(int32_t inBank)
{
    // A bank that was not built is ignored and the current one stays, so callers need not know
    // which banks exist.
    if (GetBankPane(inBank) == nullptr)
        return;
    mCurrentBank = inBank;
    for (int32_t bank = 0; bank < cNumberBanks; ++bank)
        if (mBanks[bank] != nullptr)
            mBanks[bank]->SetVisible(bank == inBank, true);
    RefreshTabs();
}

void GUI_StripsPane::RefreshTabs()
{
    for (GUI_InputPanelSelect* tab : mTabs)
        if (tab != nullptr)
            tab->Update(false);
}

bool GUI_StripsPane::IsInputBank2Needed() const
{
    const int32_t fx = NumberOf(eStripType_Input_FXReturn);
    // 56 is the first bank's capacity, 48 places and 8 FX returns. With 48 channels and 8 returns
    // the sum is not above 56 and the result is false; 40 channels and 16 returns also sum to 56,
    // but the second test makes it true.
    return Layout().mCount + fx > 56 || fx > cStripsPerGroup;
}

void GUI_StripsPane::CycleBank(int32_t inDirection)
{
    if (mBanks[mCurrentBank] == nullptr)
        return;
    // Stepping by one less than the number of banks is one step back under the modulo, and it
    // avoids a negative operand. With three banks, back from bank 2 is (2 + 2) % 3 = 1.
    const int32_t step = inDirection < 0 ? cNumberBanks - 1 : 1;
    int32_t bank = inDirection == 0 ? 0 : (mCurrentBank + step) % cNumberBanks;
    for (int32_t tries = 0; tries < cNumberBanks; ++tries)
    {
        // Coming round to the current bank means no other one qualifies. Direction 0 skips this
        // test, as it looks for the first available bank from 0 upwards even if that is the
        // current one.
        if (inDirection != 0 && bank == mCurrentBank)
            return;
        // The second input bank is passed over while it is not needed, though its pane exists.
        if (mBanks[bank] != nullptr && (bank != 1 || IsInputBank2Needed()))
        {
            SelectBank(bank);
            return;
        }
        bank = (bank + step) % cNumberBanks;
    }
}

void GUI_StripsPane::ShowBankOfStrip(DM_StripType inStrip)
{
    DM_SharedConsole* console = PaneConsole();
    switch (inStrip.GetType())
    {
    case eStripType_None:
        return;
    case eStripType_Input_MicLine:
    {
        // The bank follows from the channel's place in the layout, not its number: a channel at
        // place 50 is in the second bank even if its index is 3. The index serves only when the
        // layout does not list the channel.
        int32_t position = console != nullptr ? console->FindInputStripLayoutIndex(inStrip) : -1;
        if (position < 0)
            position = inStrip.GetIndex();
        SelectBank(position >= cSlotsPerBank ? 1 : 0);
        return;
    }
    case eStripType_Input_FXReturn:
        SelectBank(inStrip.GetIndex() >= cStripsPerGroup ? 1 : 0);
        return;
    default:
        SelectBank(cOutputBank);
        return;
    }
}

// ---- Following the console ----

void GUI_StripsPane::BindSlot(int32_t inSlot, DM_StripType inEntry, bool inShown)
{
    Slot& slot = mSlots[inSlot];
    // A place that was not built has none of the other parts either, so nothing below may run.
    if (slot.column == nullptr)
        return;
    DM_Strip* strip = StripOf(inEntry);
    // Every part that keeps its own strip pointer has to be repointed here, or it would go on
    // acting for the strip that held the place before.
    slot.pane->SetStrip(strip, inSlot);
    slot.pane->SetVisible(inShown, false);
    slot.column->SetStrip(strip);
    slot.columnHelp->SetStrip(strip);
    slot.safe->SetStrip(strip, inSlot);
    slot.safeHelp->SetStrip(strip);
    slot.fader->SetStrip(strip, inSlot);
    slot.solo->SetStrip(strip);
    slot.soloHelp->SetStrip(strip);
    slot.mute->SetStrip(strip);
    slot.muteHelp->SetStrip(strip);
    for (int32_t side = 0; side < 2; ++side)
    {
        // An entry whose strip cannot be found binds the meters to no strip.
        slot.meterSources[side]->Bind(strip != nullptr ? inEntry : DM_StripType(), side);
        slot.meters[side]->UpdateGeometry();
    }
    slot.marker->SetStrip(inEntry);
    // Visibility follows the layout's count, not the strip, so a blank place within the count
    // stays visible and can take a drop. Its buttons and marker are hidden instead.
    slot.column->SetVisible(inShown, false);
    for (int32_t button = 0; button < 3; ++button)
        slot.column->GetButton(button)->SetVisible(strip != nullptr, false);
    slot.marker->SetVisible(strip != nullptr, false);
}

void GUI_StripsPane::ApplyInputStripLayout()
{
    if (!mShowInputs)
        return;
    const DM_InputStripLayout layout = Layout();
    // Places from mCount on are hidden but still rebound, so they keep no strip from an earlier
    // layout.
    for (int32_t slot = 0; slot < cNumberSlots; ++slot)
        BindSlot(slot, layout.mStrips[slot], slot < layout.mCount);
    if (mTabs[1] != nullptr)
    {
        const bool needed = IsInputBank2Needed();
        // The second tab has two roles: with more than 48 places it stands for channels, otherwise
        // for the FX returns that do not fit in the first bank.
        if (layout.mCount > cSlotsPerBank)
        {
            mTabs[1]->SetHelpText("Click to display input channels 49 to 96.");
            mTabs[1]->SetBitmap(mScopeMode ? -889 : -562, false, false);
        }
        else
        {
            mTabs[1]->SetHelpText("Click to display FX Returns 9 to 16.");
            mTabs[1]->SetBitmap(mScopeMode ? -890 : -883, false, false);
        }
        mTabs[1]->SetVisible(needed, false);
        // If the second bank is on show when its tab goes away, the view falls back to the first
        // bank, as no tab would mark the bank on show.
        if (!needed && mCurrentBank == 1)
            SelectBank(0);
        if (mTabs[2] != nullptr)
        {
            const Plt_Rect tab0 = mTabs[0]->GetFrame();
            // The output tab closes up under the first tab when the second is hidden, and
            // otherwise leaves room for the second tab's height.
            mTabs[2]->SetPosition({tab0.left, tab0.bottom + (needed ? mTabs[1]->GetHeight() : 0)},
                                  false);
        }
    }
    Invalidate(false, true);
}

void GUI_StripsPane::RefreshAll()
{
    const DM_InputStripLayout layout = Layout();
    for (int32_t i = 0; i < cNumberSlots && mShowInputs; ++i)
    {
        Slot& slot = mSlots[i];
        if (slot.column == nullptr)
            continue;
        for (GUI_StripLEDMeter* meter : slot.meters)
            meter->UpdateGeometry();
        slot.column->Invalidate(false, true);
        bool shown = i < layout.mCount;
        // For a channel entry the strip's active control replaces the count as the test, and a
        // strip or control that is missing hides the column. Blank entries keep the count test.
        if (layout.mStrips[i].GetType() == eStripType_Input_MicLine)
        {
            DM_Strip* strip = StripOf(layout.mStrips[i]);
            DM_Property<bool>* control =
                strip != nullptr ? DM_GetStripBoolControl(*strip, eBoolControlType_Active)
                                 : nullptr;
            shown = control != nullptr && control->GetValue();
        }
        slot.column->SetVisible(shown, false);
    }
    const std::vector<GUI_StripColumnBase*>& groups = mStripList[eStripType_Output_Group];
    const int32_t numberGroups = NumberOf(eStripType_Output_Group);
    // Bounded by both the console's count and the built columns, since the list is empty when the
    // outputs are not shown.
    for (int32_t i = 0; i < numberGroups && i < static_cast<int32_t>(groups.size()); ++i)
    {
        for (bool first : {true, false})
            if (auto* meter = static_cast<GUI_StripMeter*>(groups[i]->GetMeter(first)))
                meter->UpdateGeometry();
        groups[i]->Invalidate(false, true);
    }
    UpdateOutputVisibility();
}

void GUI_StripsPane::UpdateOutputVisibility()
{
    if (!mShowOutputs || mBanks[cOutputBank] == nullptr)
        return;
    // The second eight auxes show or hide together: a count of 8 hides them, and anything above 8
    // shows all eight.
    const bool sixteenAuxes = NumberOf(eStripType_Output_Aux) > cStripsPerGroup;
    for (size_t index = cStripsPerGroup; index < size_t{2 * cStripsPerGroup}; ++index)
    {
        if (!Cmn_VERIFY(index < mStripList[eStripType_Output_Aux].size()))
            continue;
        GUI_StripColumnBase* strip = mStripList[eStripType_Output_Aux][index];
        if (Cmn_VERIFY(strip))
            strip->SetVisible(sixteenAuxes, false);
    }
    const EStripType types[] = {eStripType_Output_ZK, eStripType_Output_Matrix,
                                eStripType_Output_Group};
    for (int32_t t = 0; t < 3; ++t)
    {
        const int32_t count = NumberOf(types[t]);
        const std::vector<GUI_StripColumnBase*>& columns = mStripList[types[t]];
        for (int32_t i = 0; i < static_cast<int32_t>(columns.size()); ++i)
            columns[i]->SetVisible(i < count, false);
        // The order of types above must match the group numbers, as t selects both the type and
        // the label. A label disappears only when its type has no strips at all.
        if (GUI_ActionButton* label = mGroupLabels[cZKGroup + t])
            label->SetVisible(count != 0, false);
    }
    mBanks[cOutputBank]->Invalidate(false, true);
}

int32_t GUI_StripsPane::ListIndexOf(DM_StripType inStrip) const
{
    if (inStrip.IsNone() || !inStrip.IsValid())
        return -1;
    if (inStrip.GetType() != eStripType_Input_MicLine)
        return inStrip.GetIndex();
    // Input columns stand for places, not channels, so the index is the channel's place in the
    // layout, or -1 if the layout does not list it.
    const DM_SharedConsole* console = PaneConsole();
    return console != nullptr ? console->FindInputStripLayoutIndex(inStrip) : -1;
}

GUI_StripColumnBase* GUI_StripsPane::FindColumn(DM_StripType inStrip) const
{
    const int32_t index = ListIndexOf(inStrip);
    if (index < 0)
        return nullptr;
    const std::vector<GUI_StripColumnBase*>& list = mStripList[inStrip.GetType()];
    // The bound matters because the list is empty for types whose bank was not built.
    return index < static_cast<int32_t>(list.size()) ? list[index] : nullptr;
}

GUI_StripFader* GUI_StripsPane::FindFader(DM_StripType inStrip) const
{
    const int32_t index = ListIndexOf(inStrip);
    if (index < 0)
        return nullptr;
    const std::vector<GUI_StripFader*>& list = mFaderList[inStrip.GetType()];
    return index < static_cast<int32_t>(list.size()) ? list[index] : nullptr;
}

// A strip without a column is silently ignored, which lets SetHoveredStrip pass an empty type.
void GUI_StripsPane::RefreshStrip(DM_StripType inStrip)
{
    if (GUI_StripColumnBase* column = FindColumn(inStrip))
        column->Invalidate(false, true);
}

void GUI_StripsPane::RefreshFader(DM_StripType inStrip, int32_t inDeferred)
{
    // Any deferred value other than 0 makes the call do nothing.
    if (inDeferred != 0)
        return;
    GUI_StripFader* fader = FindFader(inStrip);
    // A missing fader is reported here, whereas OnStripIntControlChanged quietly passes over it.
    if (Cmn_VERIFY(fader))
        fader->Refresh(false);
}

void GUI_StripsPane::OnStripIntControlChanged(DM_StripType inStrip, int32_t inControl)
{
    if (inControl != 0)
        return;
    if (GUI_StripFader* fader = FindFader(inStrip))
        fader->Refresh(false);
}

void GUI_StripsPane::OnStripBoolControlChanged(DM_StripType inStrip, int32_t inControl)
{
    if (inControl == eBoolControlType_Touched)
    {
        RefreshFader(inStrip, 0);
        return;
    }
    // Selection changes the column's look and may also change which tabs are marked, so both are
    // refreshed.
    if (inControl == eBoolControlType_Selected)
    {
        RefreshStrip(inStrip);
        RefreshTabs();
        return;
    }
    const int32_t listIndex = ListIndexOf(inStrip);
    // The control number is checked before it is used as an array index below.
    if (listIndex < 0 || inControl < 0 || inControl >= cNumberStripBoolControlTypes)
        return;
    const std::vector<GUI_MultiStatePane*>& list =
        mStripBoolControlList[inStrip.GetType()][inControl];
    // An empty list means that no strip of this type has a button for the control, as with solo on
    // the LCR strips.
    if (list.empty())
        return;
    if (listIndex >= static_cast<int32_t>(list.size()))
    {
        // A control that some strips of the type show but not this one.
        Cmn_Assert::FailedVerify("mStripBoolControlList[inStrip.GetType()][listIndex].empty()",
                                 __FILE__, __LINE__);
        return;
    }
    list[listIndex]->Update(false);
}

void GUI_StripsPane::RefreshMeters()
{
    // Meters of the hidden banks are left alone, so the work is limited to the bank on show.
    if (GUI_StripsBankPane* bank = mBanks[mCurrentBank])
        for (GUI_StripMeter* meter : bank->GetMeters())
            meter->Refresh(true);
}

void GUI_StripsPane::RefreshButtons()
{
    if (GUI_StripsBankPane* bank = mBanks[mCurrentBank])
        for (GUI_StripColumnBase* column : bank->GetColumns())
            column->RefreshColumn();
    // The buttons beside the banks belong to no bank, so they are updated whichever one is
    // current.
    if (mClearSolos != nullptr)
        mClearSolos->Update(false);
    if (mMuteGroupAssign != nullptr)
        mMuteGroupAssign->Update(false);
    if (mMuteGroups != nullptr)
        mMuteGroups->UpdateAll();
}

void GUI_StripsPane::RefreshSafeButtons()
{
    if (GUI_StripsBankPane* bank = mBanks[mCurrentBank])
        for (GUI_StripColumnBase* column : bank->GetColumns())
            if (!column->RefreshImage() && column->GetButton(2) != nullptr)
                column->GetButton(2)->Update(false);
}

void GUI_StripsPane::RefreshMuteGroups()
{
    Invalidate(false, true);
    if (mMuteGroups != nullptr)
        mMuteGroups->Invalidate(false, true);
}

void GUI_StripsPane::UpdateMuteGroupDisableButton()
{
    if (mMuteGroupDisable != nullptr)
        mMuteGroupDisable->Update(false);
}

void GUI_StripsPane::UpdateMuteGroupAssignButton()
{
    if (mMuteGroupAssign != nullptr)
        mMuteGroupAssign->Update(false);
}

void GUI_StripsPane::RefreshGroupLabel(int32_t inGroup)
{
    // Labels can be null inside the valid range, such as that of the second FX group when there
    // are 8 or fewer returns.
    if (inGroup >= 0 && inGroup < cNumberGroups && mGroupLabels[inGroup] != nullptr)
        mGroupLabels[inGroup]->Invalidate(false, true);
}

// The range check for bank numbers lives here, so the queries below accept any number and treat a
// bad one like a bank that was not built.
GUI_StripsBankPane* GUI_StripsPane::GetBankPane(int32_t inBank) const
{
    return inBank >= 0 && inBank < cNumberBanks ? mBanks[inBank] : nullptr;
}

bool GUI_StripsPane::BankHasSelectedStrip(int32_t inBank) const
{
    const GUI_StripsBankPane* bank = GetBankPane(inBank);
    return bank != nullptr && bank->HasSelectedStrip();
}

bool GUI_StripsPane::BankHasScopedStrip(int32_t inBank) const
{
    const GUI_StripsBankPane* bank = GetBankPane(inBank);
    return bank != nullptr && bank->HasScopedStrip();
}

bool GUI_StripsPane::BankAllInScope(int32_t inBank) const
{
    const GUI_StripsBankPane* bank = GetBankPane(inBank);
    // A missing bank gives false, unlike an existing bank without strips, which gives true.
    return bank != nullptr && bank->AllInScope();
}

void GUI_StripsPane::ScopeBank(int32_t inBank, bool inOn)
{
    if (const GUI_StripsBankPane* bank = GetBankPane(inBank))
        bank->ScopeBank(inOn);
}

void GUI_StripsPane::SetHoveredStrip(DM_StripType inStrip)
{
    if (inStrip == mHoveredStrip)
        return;
    const DM_StripType old = mHoveredStrip;
    // Stored before the two refreshes, so that a repaint of either column already finds the new
    // hovered strip. The old value is kept aside because its column must lose the highlight.
    mHoveredStrip = inStrip;
    RefreshStrip(old);
    RefreshStrip(inStrip);
}

void GUI_StripsPane::OnHoveredStripSetting()
{
    // Runs when the hovered strip setting changes, including when GUI_StripGroupPane clears it as
    // the mouse leaves a group.
    SetHoveredStrip(gGUIMixcore->mStrip.Get());
}
