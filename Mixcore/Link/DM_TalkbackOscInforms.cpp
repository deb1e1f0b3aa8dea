/*
 * Keeps the generator, the oscillator and 2-track feed, the talkback bits and the ZK limiters in
 * step with the console. Each behaviour ignores the value it is given and has the result
 * recomputed from current state, since several switches act on the same words. A console-wide
 * switch rewrites the bit of every master through ForEveryMaster, while a master's own switch
 * rewrites just that one, both through the same WriteOscillatorBit or WriteTalkbackBit.
 */
#include "Mixcore/Link/DM_TalkbackOscInforms.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Link/CME_ImagePositions.h"
#include "Mixcore/Link/DM_FaderInforms.h"
#include "Mixcore/Link/DM_LinkHelpers.h"
#include "Mixcore/Link/DM_LinkTables.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Strips/DM_MasterStrips.h"

namespace
{
constexpr uint32_t kOscillatorsOnBit = 108978;
constexpr uint32_t kFirstReturnPhysicalIndexBit = 93528;
constexpr int32_t kMode2Track = 2, kModeOscillators = 1;
constexpr uint32_t kFullLevel = 0x7FFFFF;

// Each master of the console with the address its table holds; a master without one is reported
// and skipped.
template <class TWrite> void ForEveryMaster(uint32_t& (*inTable)(int32_t), TWrite inWrite)
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr)
        return;
    // Masters are numbered from 1, and the walk ends at the first number that returns null.
    for (int32_t n = 1; DM_AudioMasterStrip* master = console->mStrips.GetNthAudioMasterStrip(n);
         ++n)
    {
        const uint32_t address = inTable(master->GetStripType().GetLinearIndex());
        if (address == 0)
        {
            Cmn_Assert::FailedVerify("image", __FILE__, __LINE__);
            continue;
        }
        inWrite(*master, address);
    }
}

// The feed's words as the first effect return's DSP reads them too.
void CopyToFirstReturnDSP(uint32_t inAddress)
{
    // A negative index turns into a large unsigned number and fails the test below, so nothing is
    // copied; index 20 goes to effect-return DSP 1.
    const auto index = static_cast<uint32_t>(static_cast<int32_t>(CME_ImageTypes::ReadImageField(
        MasterAddress(kFirstReturnPhysicalIndexBit), 24, true, true)));
    if (index < 32)
        DM_CopyMasterWordToSlave(inAddress, eCME_Image_EffectReturn, index / 16);
}
} // namespace

template <class T> void GeneratorValueInformMixEngine<T>::OnValueChanged(DM_Property<T>*, const T*)
{
    WriteGeneratorCoefficients(mAddress);
}
// The member bodies are in this source, so both value types must be instantiated here for other
// sources to link.
template class GeneratorValueInformMixEngine<int32_t>;
template class GeneratorValueInformMixEngine<bool>;

void Osc2TrackToMastersInformMixEngine::OnValueChanged(DM_Property<bool>*, const bool*)
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr)
        return;
    const auto on = [console](EDM_TalkbackOscSwitch inSwitch)
    {
        return DM_TalkbackOscSwitch(*console, inSwitch).GetValue();
    };
    const bool twoTrack = on(eDM_TalkbackOscSwitch_2TrackToMasters);
    const bool oscillators = on(eDM_TalkbackOscSwitch_OscillatorsToMasters);
    const bool twoTrackToHeadphones = on(eDM_TalkbackOscSwitch_2TrackToHPMonitor);
    // The 2-track outranks the oscillators. With just the 2-track to headphones on, the mode is 2
    // but the level below is 0, as only the two to-masters switches raise it.
    const int32_t mode = twoTrack || twoTrackToHeadphones ? kMode2Track
                         : oscillators                    ? kModeOscillators
                                                          : 0;
    CME_ImageTypes::WriteImageField(MasterAddress(kOscillatorsOnBit), 1, false, oscillators);
    CME_ImageTypes::WriteImageField(mModeAddress, 24, false, uint32_t(mode));
    CME_ImageTypes::WriteImageField(mLevelAddress, 24, false,
                                    twoTrack || oscillators ? kFullLevel : 0);
    // The copies come after the writes because they take the words from the master image.
    CopyToFirstReturnDSP(mModeAddress);
    CopyToFirstReturnDSP(mLevelAddress);
    ForEveryMaster(GetOscillatorAssignment, WriteOscillatorBit);
}

void TalkbackToMastersInformMixEngine::OnValueChanged(DM_Property<bool>*, const bool*)
{
    ForEveryMaster(GetTalkbackAssignment, WriteTalkbackBit);
}

void Osc2TrackToAMasterInformMixEngine::OnValueChanged(DM_Property<bool>*, const bool*)
{
    WriteOscillatorBit(*mMaster, mBit);
}

void TalkbackToAMasterInformMixEngine::OnValueChanged(DM_Property<bool>*, const bool*)
{
    WriteTalkbackBit(*mMaster, mBit);
}

template <class T> void ZKLimInformMixEngine<T>::OnValueChanged(DM_Property<T>*, const T*)
{
    WriteZKLimiterCoefficients(mAddress, *mLimiter);
}
template class ZKLimInformMixEngine<int32_t>;
template class ZKLimInformMixEngine<bool>;
