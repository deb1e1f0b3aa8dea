/*
 * Carries the gains of console inputs into the DSP images. LinkInputGains walks the inputs, skips
 * those without a gain slot and attaches behaviours to the controls that could act. On a change,
 * OnValueChanged asks the console which control is active now and drops the change if it came from
 * another one. Inputs past the stage range write one field; a stage input chooses between plain
 * gain and preamp code with digital part, then sends its preamp word, repeated in the slave image
 * from index 48 up when stage 2 is enabled.
 */
#include "Mixcore/Link/DM_InputGainInform.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Link/CME_ImagePositions.h"
#include "Mixcore/Link/DM_LinkToMixEngine.h"
#include "Mixcore/MixEngine/Source/CME_ConfigInfo.h"
#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"

namespace
{
constexpr uint32_t kGainFields = 145104;
constexpr uint32_t kPreampWords = 329088;
constexpr int32_t kFirstSlaveInput = 48;
constexpr uint32_t kNoPreampCode = 8;
// A card channel with a preamp (bit 0) that is neither bit 2's nor bit 9's kind.
constexpr uint32_t kPreampCapability = 1, kNotPreampCapabilities = 0x204;

uint32_t SlaveAddress(uint32_t inBit)
{
    return CME_ImageAddress(eCME_Image_SlaveMain, inBit);
}

// The preamp code and gain in the input's word (local), then the word to the DSP. On a stage hub
// the code's two lowest bits are the hub's and stay as they are.
void WritePreampWord(uint32_t inWord, uint32_t inCode, uint32_t inGain, bool inHub)
{
    uint32_t code = inCode;
    if (inHub)
    {
        const uint32_t old = CME_ImageTypes::ReadImageField(inWord, 8, !gResyncWithMixEngine, true);
        // Keeps the two low bits of old and takes the rest from inCode: code 8 over old 2 gives 8
        // ^ (10 & 3) = 10.
        code ^= (code ^ old) & 3;
    }
    CME_ImageTypes::WriteImageField(inWord, 8, true, code & 0xFF);
    CME_ImageTypes::WriteImageField(inWord + 8, 16, true, inGain & 0xFFFF);
    // Both parts are only local until here; sending one 24-bit block keeps code and gain together.
    CME_ImageTypes::WriteImageBlock(inWord, 24);
}

bool Present(const void* inControl)
{
    return inControl != nullptr || Cmn_Assert::FailedVerify("gainControl", __FILE__, __LINE__);
}
} // namespace

void InputGainInformMixEngine::OnValueChanged(DM_Property<int32_t>* inProperty,
                                              const int32_t* inValue)
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    DM_Control* active = console ? console->GetNthInputGainControl(mInput + 1) : nullptr;
    if (active == nullptr)
    {
        Cmn_Assert::FailedVerify("activeGainControl", __FILE__, __LINE__);
        return;
    }
    if (static_cast<DM_Property<int32_t>*>(active) != inProperty)
        return;
    const auto value = static_cast<uint32_t>(*inValue);
    if (mInput >= cMaxNumberStageInputs)
    {
        // The mask keeps the low 24 bits of the two's complement, so -10 goes out as 0xFFFFF6.
        CME_ImageTypes::WriteImageField(mAddress, 24, false, value & 0xFFFFFF);
        return;
    }
    const bool slave = CME_ConfigInfo::GetInstance().mStage2Enabled && mInput >= kFirstSlaveInput;
    const bool hub = CME_ConfigInfo::IsStageHubAPresent();
    const uint32_t preampWord = kPreampWords + 24 * uint32_t(mInput);
    uint32_t code = kNoPreampCode;
    uint32_t gain = value;
    if (console->IsStageInputReplaced(mInput + 1) ||
        console->StageInputHasCapabilities(mInput + 1, kPreampCapability, kNotPreampCapabilities))
    {
        // On this path code and gain keep their starting values: the preamp word below carries
        // code 8 and the low 16 bits of value.
        CME_ImageTypes::WriteImageField(mAddress, 24, false, value & 0xFFFFFF);
        if (slave)
            CME_ImageTypes::WriteImageField(SlaveAddress(kGainFields + 24 * uint32_t(mInput)), 24,
                                            false, value & 0xFFFFFF);
    }
    else
    {
        int32_t digital = 0;
        // The control splits its own setting, so inValue is not used here; digital is an output.
        code = static_cast<DM_InputGainControl*>(active)->GetStageGainSettings(digital, true, hub);
        gain = static_cast<uint32_t>(digital);
    }
    WritePreampWord(CME_ImageAddress(eCME_Image_MasterMain, preampWord), code, gain, hub);
    if (slave)
        WritePreampWord(SlaveAddress(preampWord), code, gain, hub);
}

void LinkInputGains(DM_SharedConsole& ioConsole)
{
    for (int32_t i = 0; i < cMaxNumberInputs; ++i)
    {
        const int32_t slot = GetInputGainSlot(i + 1, false);
        if (slot < 0)
            continue;
        const uint32_t address =
            CME_ImageAddress(eCME_Image_MasterMain, kGainFields + 24 * uint32_t(slot));
        const auto attach = [&](DM_Property<int32_t>* inControl)
        {
            if (Present(inControl))
                AttachInformBehavior(*inControl, new InputGainInformMixEngine(address, i));
        };
        if (i >= cMaxNumberStageInputs)
            attach(ioConsole.GetNthInputGainControl(i + 1));
        else if (ioConsole.IsStageInputReplaced(i + 1))
            attach(ioConsole.GetNthStageInputReplacedGainControl(i + 1));
        else
        {
            // Both behaviours share one address; the active-control test in OnValueChanged keeps
            // the idle one from overwriting it.
            attach(ioConsole.GetNthStageInputMicPreGainControl(i + 1));
            attach(ioConsole.GetNthStageInputDigitalGainControl(i + 1));
        }
    }
}
