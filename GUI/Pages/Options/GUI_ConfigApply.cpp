#include "GUI/Pages/Options/GUI_ConfigApply.h"

#include "GUI/Pages/Options/GUI_DSPConfigEditor.h"
#include "GUI/Pages/Options/GUI_DSPConfigSection.h"
#include "GUI/Toolkit/Page/GUI_Shell.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"

namespace
{
// The data model's software restart into the configuration the preferences hold.
constexpr int32_t cConsoleDomain = 1;
constexpr int32_t cRestartAfterNewConfiguration = 6;

void RequestConfigurationRestart()
{
    GUI_Shell::Get().SendCommand(cConsoleDomain, cRestartAfterNewConfiguration, 0, 0, 0);
}

bool IsCardInput(int32_t inSource)
{
    return inSource != eInputSource_Stage;
}
} // namespace

GUI_ConfigGateSet::GUI_ConfigGateSet(const bool (&inArmed)[cGaters])
{
    for (int32_t gate = 0; gate < cGaters; ++gate)
    {
        mArmed[gate] = inArmed[gate] ? 1 : 0;
        mPassed[gate] = inArmed[gate] ? 0 : 1;
    }
}

void GUI_ConfigGateSet::Release()
{
    if (--mReferences == 0)
        delete this;
}

void GUI_ConfigGateSet::Pass(int32_t inIndex)
{
    if (!(inIndex >= 0 && inIndex < cGaters))
    {
        Cmn_Assert::FailedVerify("Index >= 0 && Index < cGaters", __FILE__, __LINE__);
        return;
    }
    mPassed[inIndex] = 1;
}

bool GUI_ConfigGateSet::AllPassed() const
{
    for (uint8_t passed : mPassed)
        if (passed == 0)
            return false;
    return true;
}

bool GUI_ConfigGateSet::PassAndTest(int32_t inIndex)
{
    Pass(inIndex);
    return AllPassed();
}

GUI_ApplyGainChangesAlert::GUI_ApplyGainChangesAlert(GUI_ConfigGateSet* inGates)
    : GUI_Alert(2, "Apply Jessek Gain Changes?", "", "", "OK"), mGates(inGates)
{
    if (mGates != nullptr)
        mGates->AddReference();
    SetLeftButton("Discard");
    SetRightButton("Apply");
}

GUI_ApplyGainChangesAlert::~GUI_ApplyGainChangesAlert()
{
    if (mGates != nullptr)
        mGates->Release();
}

void GUI_ApplyGainChangesAlert::SetUp(bool inInputs1To48, bool inInputs49To96)
{
    mAskWhetherToApplyVSC1GainChanges = inInputs1To48;
    mAskWhetherToApplyVSC2GainChanges = inInputs49To96;
    const CME_HWEnvironment environment = GUI_DSPConfigEditor::ConsoleEnvironment();
    const Cmn_String first = environment.GetFirstOptionCardName();
    const Cmn_String second = environment.GetSecondOptionCardName();
    const Cmn_String cards = inInputs1To48 && inInputs49To96 ? first + " & " + second
                             : inInputs1To48                 ? first
                                                             : second;
    SetTitle(Cmn_String("Apply ") + cards + " Gain Changes?");
    SetText("Do you want to apply the gain changes made in Virtual Soundcheck mode back to the "
            "Stage inputs?");
    if (mAskWhetherToApplyVSC1GainChanges || mAskWhetherToApplyVSC2GainChanges)
        Open();
    else
        Cmn_Assert::FailedVerify(
            "mAskWhetherToApplyVSC1GainChanges || mAskWhetherToApplyVSC2GainChanges", __FILE__,
            __LINE__);
}

void GUI_ApplyGainChangesAlert::OnLeftButton()
{
    Close();
    Continue();
}

void GUI_ApplyGainChangesAlert::OnRightButton()
{
    if (DM_SharedConsole* console = DM_SharedConsole::GetConsole())
    {
        if (mAskWhetherToApplyVSC1GainChanges)
            console->LeaveJessekModeStageInputGains(true);
        if (mAskWhetherToApplyVSC2GainChanges)
            console->LeaveJessekModeStageInputGains(false);
    }
    Close();
    Continue();
}

void GUI_ApplyGainChangesAlert::Continue()
{
    if (mGates != nullptr && mGates->PassAndTest(GUI_ConfigGateSet::cGainsGate))
        RequestConfigurationRestart();
}

// Writes the configuration for the data model's next start and asks for the restart into it;
// inputs that leave virtual soundcheck first ask whether their gains go back to the stage.
void GUI_DSPConfigEditor::Apply()
{
    const CME_ConfigDescriptor& current = mSection.GetCurrent();
    if (!mEdited.IsSupported(mEnvironment))
        return;
    const bool changed = !(mEdited == current);
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    bool ask[2] = {false, false};
    for (int32_t half = 0; half < 2; ++half)
    {
        const bool stage1 = half == 0;
        const int32_t was = stage1 ? current.mInputSource1To48 : current.mInputSource49To96;
        const int32_t now = stage1 ? mEdited.mInputSource1To48 : mEdited.mInputSource49To96;
        const bool wasVSC = stage1 ? current.mUseOrvend1ForVSC : current.mUseOrvend2ForVSC;
        const bool nowVSC = stage1 ? mEdited.mUseOrvend1ForVSC : mEdited.mUseOrvend2ForVSC;
        if (console == nullptr)
            continue;
        if (!IsCardInput(was) && IsCardInput(now) && nowVSC)
            console->EnterJessekModeStageInputGains(stage1);
        else if (IsCardInput(was) && !IsCardInput(now) && wasVSC)
            ask[half] = console->HaveJessekModeStageInputGainsChanged(stage1);
    }
    mEdited.WriteToRegistry();
    mEnvironment.WriteToRegistry();
    mSection.GetCurrent() = mEdited;
    mSection.UpdateDisplay();
    UpdateMixEngineTexts();
    if (mStandAlone && console != nullptr)
        console->mCurrentHWEnvironment.RequestValue(mEnvironment);
    Revert();
    Close();
    const bool gains = ask[0] || ask[1];
    auto* gates = new GUI_ConfigGateSet({false, false, gains, false});
    if (changed)
    {
        if (!gains)
            RequestConfigurationRestart();
        else
        {
            mReady = false;
            mGainsAlert = std::make_unique<GUI_ApplyGainChangesAlert>(gates);
            mGainsAlert->SetUp(ask[0], ask[1]);
        }
    }
    gates->Release();
}
