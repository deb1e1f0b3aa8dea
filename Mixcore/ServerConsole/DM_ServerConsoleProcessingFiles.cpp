// The file commands of the strips' own processing: the EQ of the input target, the graphic EQ
// of the output target and the compressor/limiter or expander/gate of the input target, saved to
// and loaded from effect presets, copied to the hold store or the item's clipboard and pasted
// back: from the hold store onto the strip or EQ it came from only, from a clipboard onto the
// target and, for the EQ and the dynamics, onto the other selected strips too.
#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/Public/Engine/FX_EffectSetting.h"
#include "Mixcore/Public/Engine/FX_Interface.h"
#include "Mixcore/ServerConsole/DM_EffectSettingsStores.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"

#include <memory>

namespace
{
// Commands 3 and 4 lead ProcessingStore to the hold store and any other number leads it to the
// item's clipboard, so pasting from the clipboard needs no constant of its own.
constexpr int32_t kProcessingCopyToHold = 3;
constexpr int32_t kProcessingPasteFromHold = 4;
constexpr int32_t kProcessingCopyToClipboard = 5;

// Words for the GUI messages. A kind without its own case reads as "Exp/Gate", so a new item kind
// needs a case here or its messages name the wrong processor.
const char* ProcessingName(int32_t inItem)
{
    switch (inItem)
    {
    case eEffectSettingsKind_EQ:
        return "EQ";
    case eEffectSettingsKind_GEQ:
        return "GEQ";
    case eEffectSettingsKind_CompLim:
        return "Comp/Lim";
    default:
        return "Exp/Gate";
    }
}

// The hold store is looked up without the item, so what it holds may be of another kind than the
// one asked for; PasteProcessingItem compares the kinds before it uses the content.
EffectSettingsStore& ProcessingStore(int32_t inCommand, int32_t inItem)
{
    if (inCommand == kProcessingCopyToHold || inCommand == kProcessingPasteFromHold)
        return DM_GetEffectSettingsHoldStore();
    return DM_GetEffectSettingsClipboard(inItem);
}

// What an item's command works on: an input strip, or a graphic EQ by its number.
struct ProcessingTarget
{
    // Stays null for the graphic EQ, which is addressed by mGEQ alone. The strip items dereference
    // it, so they need a target that ProcessingTargetOf has accepted.
    DM_InputStrip* mStrip = nullptr;
    // Stays 0 for the strip items; a graphic EQ target is accepted only with a number above 0.
    int32_t mGEQ = 0;
    // What the hold store keeps to give the setting back only there.
    int32_t mNumber = 0;
};

bool IsDynamicsItem(int32_t inItem)
{
    return inItem == eEffectSettingsKind_CompLim || inItem == eEffectSettingsKind_ExpGate;
}

// The caller owns the returned setting. inTarget must have been filled by ProcessingTargetOf for
// the same inItem, because the item alone decides which of its fields is read.
std::unique_ptr<FX_EffectSetting> MakeProcessingSetting(DM_ServerConsole& inConsole, int32_t inItem,
                                                        const ProcessingTarget& inTarget)
{
    if (inItem == eEffectSettingsKind_GEQ)
        return inConsole.MakeGEQSetting(inTarget.mGEQ);
    if (inItem == eEffectSettingsKind_EQ)
        return inConsole.MakeEQSetting(*inTarget.mStrip);
    // The downcast holds because ProcessingTargetOf refuses the dynamics items on an input that is
    // not a mic/line channel.
    auto& channel = static_cast<DM_MicLineInputStrip&>(*inTarget.mStrip);
    return inItem == eEffectSettingsKind_CompLim ? inConsole.MakeCompLimSetting(channel)
                                                 : inConsole.MakeExpGateSetting(channel);
}

// Returns 0 on success, which both callers test for. inStrip is not read for the graphic EQ and
// inGEQ is not read for the strip items, so a caller may pass null or 0 for the unused one.
int32_t ApplyProcessingSetting(DM_ServerConsole& inConsole, int32_t inItem, DM_InputStrip* inStrip,
                               int32_t inGEQ, const FX_EffectSetting* inSetting)
{
    if (inItem == eEffectSettingsKind_GEQ)
        return inConsole.ApplyGEQSetting(inGEQ, inSetting);
    if (inItem == eEffectSettingsKind_EQ)
        return inConsole.ApplyEQSetting(*inStrip, inSetting);
    // Valid for the target by the check in ProcessingTargetOf, and for further strips because
    // ForOtherSelectedStrips gathers only mic/line strips for the dynamics.
    auto& channel = static_cast<DM_MicLineInputStrip&>(*inStrip);
    return inItem == eEffectSettingsKind_CompLim
               ? inConsole.ApplyCompLimSetting(channel, inSetting)
               : inConsole.ApplyExpGateSetting(channel, inSetting);
}

// The item's target, reported when the console's target cannot take the item.
bool ProcessingTargetOf(DM_ServerConsole& inConsole, int32_t inItem, ProcessingTarget& outTarget)
{
    if (inItem == eEffectSettingsKind_GEQ)
    {
        const DM_StripType output = inConsole.mLastOutputTarget.GetValue();
        if (!output.IsAnAudioMaster())
            return Cmn_Assert::FailedVerify("outputStripType.IsAnAudioMaster()", __FILE__,
                                            __LINE__);
        auto* master = static_cast<DM_AudioMasterStrip*>(inConsole.GetStrip(output));
        // The left EQ number stands for the whole assignment of the master. A result of 0 or less
        // is not a usable EQ and is reported below.
        outTarget.mGEQ = DM_AudioStrip::GetLeftEQNumber(master->m31BandEQsAssigned.GetValue());
        outTarget.mNumber = outTarget.mGEQ;
        return outTarget.mGEQ > 0 || Cmn_Assert::FailedVerify("eqNum > 0", __FILE__, __LINE__);
    }
    const DM_StripType input = inConsole.mLastInputTarget.GetValue();
    if (!input.IsAnInput())
        return Cmn_Assert::FailedVerify("inputStripType.IsAnInput()", __FILE__, __LINE__);
    // The EQ is allowed on any input, but the dynamics code later casts the strip to
    // DM_MicLineInputStrip, so other inputs have to be turned away here.
    if (IsDynamicsItem(inItem) && input.GetType() != eStripType_Input_MicLine)
        return Cmn_Assert::FailedVerify("inputStripType.IsMicLine()", __FILE__, __LINE__);
    outTarget.mStrip = static_cast<DM_InputStrip*>(inConsole.GetStrip(input));
    outTarget.mNumber = input.mValue;
    return true;
}

// The selected strips a clipboard paste reaches besides the target: input strips for the EQ,
// channels for the dynamics; none unless more than one strip is selected.
template <class Visit>
void ForOtherSelectedStrips(DM_ServerConsole& inConsole, int32_t inItem, DM_InputStrip* inTarget,
                            Visit inVisit)
{
    // Gathered first and visited afterwards, because the size of the whole selection decides
    // whether any strip is visited at all.
    std::vector<DM_InputStrip*> selected;
    const int32_t channels = inConsole.mNumberChannels.GetValue();
    // The channel count is a property value; the second bound keeps the index inside the strip
    // array if the count is larger than that.
    for (int32_t i = 0; i < channels && i < cMaxNumberMicLineInputStrips; ++i)
        if (inConsole.mStrips.mMicLineStrips[i].mIsSelected.GetValue())
            selected.push_back(&inConsole.mStrips.mMicLineStrips[i]);
    if (!IsDynamicsItem(inItem))
        for (DM_FXReturnInputStrip& strip : inConsole.mStrips.mFXReturnStrips)
            if (strip.mIsSelected.GetValue())
                selected.push_back(&strip);
    // The target counts too when it is selected. One selected strip that is not the target is
    // therefore left alone, while two selected strips besides an unselected target are both
    // visited.
    if (selected.size() < 2)
        return;
    for (DM_InputStrip* strip : selected)
        if (strip != inTarget)
            inVisit(strip);
}
} // namespace

// A refused target or a missing setting ends the save before the file is touched. Once the file
// has been attempted its result is reported, success included.
bool DM_ServerConsole::SaveProcessingItem(int32_t inItem, const Cmn_String& inPath, bool inReplace)
{
    ProcessingTarget target;
    if (!ProcessingTargetOf(*this, inItem, target))
        return false;
    const std::unique_ptr<FX_EffectSetting> setting = MakeProcessingSetting(*this, inItem, target);
    if (setting == nullptr)
        return Cmn_Assert::FailedVerify("setting", __FILE__, __LINE__);
    const int32_t result = setting->SaveToFile(inPath.c_str(), inReplace);
    ReportPresetFileResult(result, true);
    return result == eFX_Preset_Success;
}

// The file is read into a fresh setting and applied in a second step, so a file that cannot be
// read leaves the target as it was. Each step reports its own result.
bool DM_ServerConsole::LoadProcessingItem(int32_t inItem, const Cmn_String& inPath)
{
    ProcessingTarget target;
    if (!ProcessingTargetOf(*this, inItem, target))
        return false;
    if (gFXRack == nullptr)
        return Cmn_Assert::FailedVerify("gFXRack!=NULL", __FILE__, __LINE__);
    const std::unique_ptr<FX_EffectSetting> setting(gFXRack->NewEffectSetting());
    if (setting == nullptr)
        return Cmn_Assert::FailedVerify("setting!=NULL", __FILE__, __LINE__);
    const int32_t result = setting->LoadFromFile(inPath.c_str());
    ReportSettingsFileResult(result, true);
    if (result != eFX_Preset_Success)
        return false;
    const int32_t applied =
        ApplyProcessingSetting(*this, inItem, target.mStrip, target.mGEQ, setting.get());
    ReportSettingsFileResult(applied, true);
    return applied == 0;
}

bool DM_ServerConsole::CopyProcessingItem(int32_t inCommand, int32_t inItem)
{
    ProcessingTarget target;
    if (!ProcessingTargetOf(*this, inItem, target))
        return false;
    const std::unique_ptr<FX_EffectSetting> setting = MakeProcessingSetting(*this, inItem, target);
    // The target's number goes in with the setting, for the comparison on pasting from hold. The
    // unique_ptr still owns the setting and frees it on return, so the store cannot lean on this
    // pointer afterwards.
    if (!ProcessingStore(inCommand, inItem).Set(inItem, target.mNumber, setting.get()))
        return false;
    if (inCommand == kProcessingCopyToClipboard)
        SendTextToGUI(Cmn_String(ProcessingName(inItem)) + " settings copied.");
    return true;
}

// Target, kind, content and, for hold, source are checked in that order before anything is
// applied, so a refusal at any of them changes no strip.
bool DM_ServerConsole::PasteProcessingItem(int32_t inCommand, int32_t inItem)
{
    ProcessingTarget target;
    if (!ProcessingTargetOf(*this, inItem, target))
        return false;
    const EffectSettingsStore& store = ProcessingStore(inCommand, inItem);
    if (store.GetKind() != inItem)
        return Cmn_Assert::FailedVerify("storeObject == store->GetStoreObject()", __FILE__,
                                        __LINE__);
    const FX_EffectSetting* setting = store.GetEffectSetting();
    if (setting == nullptr)
        return Cmn_Assert::FailedVerify("store->GetEffectSetting()", __FILE__, __LINE__);
    const bool fromHold = inCommand == kProcessingPasteFromHold;
    // A setting held from graphic EQ 3, for example, is refused while the output target has EQ 5.
    // The clipboard skips this test, which is what lets it carry settings between strips.
    if (fromHold && target.mNumber != store.GetSource())
        return Cmn_Assert::FailedVerify(inItem == eEffectSettingsKind_GEQ
                                            ? "eqNum == store->GetTargetNumber()"
                                            : "target.GetAs12Bits() == store->GetTargetNumber()",
                                        __FILE__, __LINE__);
    // The target goes first: if it refuses the setting, the other selected strips are not tried
    // and nothing is announced.
    if (ApplyProcessingSetting(*this, inItem, target.mStrip, target.mGEQ, setting) != 0)
        return false;
    if (fromHold)
        return true;
    // A graphic EQ has no strip to spread from. For the strip items the return value and the
    // message follow the target's result, whatever the further strips answer.
    if (inItem != eEffectSettingsKind_GEQ)
        ForOtherSelectedStrips(*this, inItem, target.mStrip,
                               [&](DM_InputStrip* inStrip)
                               { ApplyProcessingSetting(*this, inItem, inStrip, 0, setting); });
    SendTextToGUI(Cmn_String(ProcessingName(inItem)) + " settings pasted.");
    return true;
}
