// A page that records the page hooks that reach it, one line each ("OnPageCommand 103"), for the
// tests of the behaviours that forward console changes to the pages. It needs no window.
#pragma once

#include "GUI/Toolkit/Page/GUIPage.h"

#include <string>
#include <vector>

namespace KtGUI
{
class HookPage : public CGUIPage
{
public:
    std::vector<std::string> hooks;

    std::vector<std::string> Take()
    {
        std::vector<std::string> taken;
        taken.swap(hooks);
        return taken;
    }

    void OnPageCommand(int32_t inCode) override { Log("OnPageCommand", inCode); }
    void OnShellNotice() override { Log("OnShellNotice"); }
    void OnConfigModeChanged(bool inOn) override { Log("OnConfigModeChanged", inOn); }
    void OnStripSwitchChanged(DM_StripType inStrip, int32_t inControl, uint8_t inValue) override
    {
        Log("OnStripSwitchChanged", inStrip.mValue, inControl, inValue);
    }
    void OnStripLevelChanged(DM_StripType inStrip, int32_t inControl) override
    {
        Log("OnStripLevelChanged", inStrip.mValue, inControl);
    }
    void OnStripInsertChanged(DM_StripType inStrip, const int32_t* inValue) override
    {
        Log("OnStripInsertChanged", inStrip.mValue, *inValue);
    }
    void OnMixInputChanged(bool inMatrix, int32_t inIndex, int32_t inRecord,
                           const int32_t* inValue) override
    {
        Log("OnMixInputChanged", inMatrix, inIndex, inRecord, *inValue);
    }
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
    void OnSnapshotTargetChanged(const DM_SnapshotTarget* inValue) override
    {
        Log("OnSnapshotTargetChanged", inValue->mValue);
    }
    void OnStatusCodeChanged(int32_t inState) override { Log("OnStatusCodeChanged", inState); }

private:
    template <class... Args> void Log(const char* inHook, Args... inArgs)
    {
        std::string line = inHook;
        ((line += " " + std::to_string(static_cast<int64_t>(inArgs))), ...);
        hooks.push_back(line);
    }
};
} // namespace KtGUI
