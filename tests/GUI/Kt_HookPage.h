// A page that records the page hooks that reach it, one line each ("OnPageCommand 103"), for the
// tests of the behaviours that forward console changes to the pages. It needs no window.
#pragma once

#include "GUI/Toolkit/Page/GUIPage.h"

#include <string>
#include <vector>

namespace KtGUI
{
// Every override here does the same thing: it turns its call into one text line through Log, so a
// test can compare both which hooks ran and in what order. No override passes the call on to the
// base class, so a hook has no effect beyond its line. Numbers follow the hook's name in parameter
// order, separated by single spaces. Parameters that an override leaves unnamed do not reach the
// line.
class HookPage : public CGUIPage
{
public:
    // Oldest line first. It is public, so a test can look at the lines without emptying them, and
    // it grows until Take is called.
    std::vector<std::string> hooks;

    std::vector<std::string> Take()
    {
        // Swapping with a fresh local vector hands the lines over without copying them and leaves
        // hooks empty. A second Take straight after the first therefore returns no lines, and each
        // Take covers just the hooks since the last one.
        std::vector<std::string> taken;
        taken.swap(hooks);
        return taken;
    }

    void OnPageCommand(int32_t inCode) override { Log("OnPageCommand", inCode); }
    void OnShellNotice() override { Log("OnShellNotice"); }
    // A bool is written as a number: true gives "OnConfigModeChanged 1" and false gives
    // "OnConfigModeChanged 0".
    void OnConfigModeChanged(bool inOn) override { Log("OnConfigModeChanged", inOn); }
    // Strip 5, control 2 and value 1 give "OnStripSwitchChanged 5 2 1". The strip goes in as its
    // mValue, because Log takes arguments that cast to an integer.
    void OnStripSwitchChanged(DM_StripType inStrip, int32_t inControl, uint8_t inValue) override
    {
        Log("OnStripSwitchChanged", inStrip.mValue, inControl, inValue);
    }
    void OnStripLevelChanged(DM_StripType inStrip, int32_t inControl) override
    {
        Log("OnStripLevelChanged", inStrip.mValue, inControl);
    }
    // The line holds the number pointed to, not the address, so the pointer must not be null here.
    // It is read during the call and not kept.
    void OnStripInsertChanged(DM_StripType inStrip, const int32_t* inValue) override
    {
        Log("OnStripInsertChanged", inStrip.mValue, *inValue);
    }
    // Four numbers, with the bool first: matrix true, index 2, record 0 and a pointed-to value of
    // -5 give "OnMixInputChanged 1 2 0 -5". As with the strip insert, inValue must point to a
    // value.
    void OnMixInputChanged(bool inMatrix, int32_t inIndex, int32_t inRecord,
                           const int32_t* inValue) override
    {
        Log("OnMixInputChanged", inMatrix, inIndex, inRecord, *inValue);
    }
    // The source is not read, so a null pointer does no harm, and two different sources on the
    // same strip give equal lines.
    void OnStripExternalSourceChanged(DM_StripType inStrip, const DM_ExternalSource*) override
    {
        Log("OnStripExternalSourceChanged", inStrip.mValue);
    }
    void OnOutputAssignmentsChanged(const DM_OutputAssignments*) override
    {
        Log("OnOutputAssignmentsChanged");
    }
    void OnGEQSwitchChanged(int32_t inGEQ) override { Log("OnGEQSwitchChanged", inGEQ); }
    void OnGEQControlChanged(int32_t inGEQ) override { Log("OnGEQControlChanged", inGEQ); }
    void OnGEQBandChanged(int32_t inGEQ, int32_t inBand) override
    {
        Log("OnGEQBandChanged", inGEQ, inBand);
    }
    void OnInputGainChanged(int32_t inKind, int32_t inInput) override
    {
        Log("OnInputGainChanged", inKind, inInput);
    }
    void OnInputSwitchChanged(int32_t inKind, int32_t inElement) override
    {
        Log("OnInputSwitchChanged", inKind, inElement);
    }
    void OnRackColumnChanged(int32_t inColumn) override { Log("OnRackColumnChanged", inColumn); }
    void OnConsoleFlagChanged() override { Log("OnConsoleFlagChanged"); }
    void OnRackSlotChanged(int32_t inSlot) override { Log("OnRackSlotChanged", inSlot); }
    void OnRackSideChainChanged(int32_t inSlot) override { Log("OnRackSideChainChanged", inSlot); }
    void OnTargetEffectPageChanged(int32_t inWhich, const DM_TargetEffectPage*) override
    {
        Log("OnTargetEffectPageChanged", inWhich);
    }
    void OnChannelFormatChanged() override { Log("OnChannelFormatChanged"); }
    void OnHWEnvironmentChanged(const CME_HWEnvironment*) override
    {
        Log("OnHWEnvironmentChanged");
    }
    void OnStripDisplayFlagChanged() override { Log("OnStripDisplayFlagChanged"); }
    // This pointer is read, unlike those of the hooks that leave theirs unnamed, so a caller must
    // pass a real target.
    void OnSnapshotTargetChanged(const DM_SnapshotTarget* inValue) override
    {
        Log("OnSnapshotTargetChanged", inValue->mValue);
    }
    void OnStatusCodeChanged(int32_t inState) override { Log("OnStatusCodeChanged", inState); }
    void OnConsoleRefresh() override { Log("OnConsoleRefresh"); }
    void RefreshStripPanes() override { Log("RefreshStripPanes"); }
    void OnStripNameChanged(DM_StripType inStrip) override
    {
        Log("OnStripNameChanged", inStrip.mValue);
    }
    void OnOutputStripChanged(DM_StripType inStrip) override
    {
        Log("OnOutputStripChanged", inStrip.mValue);
    }
    void OnOutputStripViewChanged(DM_StripType inStrip) override
    {
        Log("OnOutputStripViewChanged", inStrip.mValue);
    }
    void OnStripAssignmentChanged(DM_StripType inStrip, int32_t inNumber, uint16_t inValue) override
    {
        Log("OnStripAssignmentChanged", inStrip.mValue, inNumber, inValue);
    }
    void OnStripRoutingChanged(DM_StripType inStrip, int32_t inNumber, uint16_t inValue) override
    {
        Log("OnStripRoutingChanged", inStrip.mValue, inNumber, inValue);
    }
    void OnStripDirectOutChanged(DM_StripType inStrip) override
    {
        Log("OnStripDirectOutChanged", inStrip.mValue);
    }
    // The external source is left out of the line; a test that cares about its contents can't
    // learn them from here.
    void OnStripSourceChanged(bool inMatrix, int32_t inIndex, const DM_ExternalSource&) override
    {
        Log("OnStripSourceChanged", inMatrix, inIndex);
    }
    void OnStripPropertyChanged(int32_t inKind, int32_t inNumber) override
    {
        Log("OnStripPropertyChanged", inKind, inNumber);
    }
    void OnInputPanelChanged(bool inOn) override { Log("OnInputPanelChanged", inOn); }
    void OnSystemStatusChanged() override { Log("OnSystemStatusChanged"); }
    void OnOptionsNotice(int32_t inBit) override { Log("OnOptionsNotice", inBit); }
    void OnSnapshotListChanged() override { Log("OnSnapshotListChanged"); }
    void OnSnapshotPositionChanged(int32_t inValue) override
    {
        Log("OnSnapshotPositionChanged", inValue);
    }
    // The byte is written as a number: 65 gives "OnSnapshotStateChanged 65", not the letter A.
    void OnSnapshotStateChanged(uint8_t inValue) override
    {
        Log("OnSnapshotStateChanged", inValue);
    }
    void OnSnapshotScopeChanged(const DM_SnapshotStripScope*) override
    {
        Log("OnSnapshotScopeChanged");
    }
    void OnSnapshotDataScopeChanged(const DM_SnapshotDataTypeScope*) override
    {
        Log("OnSnapshotDataScopeChanged");
    }
    void OnGlobalSnapshotSafeChanged(const DM_SnapshotRecallSafe*) override
    {
        Log("OnGlobalSnapshotSafeChanged");
    }
    void OnSnapshotMIDIChanged() override { Log("OnSnapshotMIDIChanged"); }
    void OnSnapshotTableFlagAChanged() override { Log("OnSnapshotTableFlagAChanged"); }
    void OnSnapshotTableFlagDChanged() override { Log("OnSnapshotTableFlagDChanged"); }
    void OnMuteGroupsChanged() override { Log("OnMuteGroupsChanged"); }
    void OnEditModeChanged(bool inOn) override { Log("OnEditModeChanged", inOn); }
    void OnPreviewModeChanged(bool inOn) override { Log("OnPreviewModeChanged", inOn); }
    void OnRackValueChanged(int32_t inValue) override { Log("OnRackValueChanged", inValue); }
    void OnRackStateChanged(uint8_t inValue) override { Log("OnRackStateChanged", inValue); }
    // The previous strip comes before the next one, so a move from 3 to 7 gives
    // "OnInputTargetChanged 3 7" and the move back gives "OnInputTargetChanged 7 3".
    void OnInputTargetChanged(DM_StripType inPrevious, DM_StripType inNext) override
    {
        Log("OnInputTargetChanged", inPrevious.mValue, inNext.mValue);
    }
    void OnOutputTargetChanged(DM_StripType inPrevious, DM_StripType inNext) override
    {
        Log("OnOutputTargetChanged", inPrevious.mValue, inNext.mValue);
    }
    void OnSnapshotPanelShownChanged(uint8_t inValue) override
    {
        Log("OnSnapshotPanelShownChanged", inValue);
    }
    void OnSnapshotPanelFlagChanged(uint8_t inValue) override
    {
        Log("OnSnapshotPanelFlagChanged", inValue);
    }
    void OnRevealSection(int32_t inSection) override { Log("OnRevealSection", inSection); }
    // The request is recorded and not carried out: no tab is switched.
    void ShowTab(int32_t inTab) override { Log("ShowTab", inTab); }

private:
    // The name is passed by hand at each call, so a renamed hook needs its string changed too, or
    // the tests go on seeing the old name. Each further argument must be castable to int64_t.
    template <class... Args> void Log(const char* inHook, Args... inArgs)
    {
        // The fold over the comma operator runs from left to right, which keeps the numbers in
        // parameter order: "OnGEQBandChanged" with 1 and 30 grows to "OnGEQBandChanged 1" and then
        // to "OnGEQBandChanged 1 30". With no arguments the fold does nothing and the bare name is
        // stored, without a trailing space.
        std::string line = inHook;
        ((line += " " + std::to_string(static_cast<int64_t>(inArgs))), ...);
        hooks.push_back(line);
    }
};
} // namespace KtGUI
