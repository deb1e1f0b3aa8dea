/*
 * Carries matrix-send switching, source selection and linked gain from the console's properties
 * into the DSP image. On/off and source changes go through DM_SourceOnOffChanger, which records
 * the request and then calls Run; the switch's hooks do the writing and return how long to settle.
 * The matrix wrapper passes a send's on switch straight through, while the ZK handler first
 * combines it with the solos of all the strip's sends. The gain handler stands apart and writes
 * its level directly. The registered behaviours refer back to their owners, so an owner must
 * outlive them.
 */
#include "Mixcore/Link/DM_SourceSwitching.h"

#include "Mixcore/Behaviours/DM_ObserverBases.h"
#include "Mixcore/Link/DM_LinkFlags.h"
#include "Mixcore/Link/DM_LinkHelpers.h"
#include "Mixcore/MixEngine/DSPNumbers/CME_DSPTables.h"
#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"
#include "Mixcore/Public/Strips/DM_MasterStrips.h"

#include <cmath>

namespace
{
constexpr uint32_t kSettleMilliseconds = 40;
constexpr int32_t kSilentTenths = -1440;     // -144.0 dB
constexpr int32_t kMinusInfinity = -8388608; // the DSP's 24-bit minus infinity

void WriteSourceWord(uint32_t inAddress, int32_t inSource)
{
    CME_ImageTypes::WriteImageField(inAddress, 24, false, static_cast<uint32_t>(inSource));
}
} // namespace

// The source word is written at once, without the off and settle steps; the on bit is left to the
// caller, which must pass the state that bit has or is about to get.
DM_SourceOnOffChanger::DM_SourceOnOffChanger(DM_Property<int32_t>& inSourceIndex,
                                             uint32_t inOnBitAddress, uint32_t inSourceWordAddress,
                                             bool inInitialState)
    : Cmn_SuspendableSwitch(inInitialState), mSourceIndex(inSourceIndex),
      mOnBitAddress(inOnBitAddress), mSourceWordAddress(inSourceWordAddress)
{
    inSourceIndex.AddOnlineValueChangedBehavior(new SourceIndexChange(*this));
    WriteSourceWord(mSourceWordAddress, inSourceIndex.GetOnlineValue());
}

// The target is recorded before Run so that Run already sees it; RequestUpdate keeps the same
// order for a source change.
void DM_SourceOnOffChanger::SetRequested(bool inOn)
{
    SetTargetState(inOn);
    Run();
}

void DM_SourceOnOffChanger::RequestUpdate()
{
    SetChangePending();
    Run();
}

// The return value is the settling time in milliseconds.
uint32_t DM_SourceOnOffChanger::Switch(bool inOn)
{
    CME_ImageTypes::WriteImageField(mOnBitAddress, 1, false, inOn ? 1 : 0);
    return kSettleMilliseconds;
}

// Reads the source at the moment of the change rather than taking it from the request, so if
// several changes arrive before it runs, the last one is written.
uint32_t DM_SourceOnOffChanger::ChangeWhileOff()
{
    const int32_t source = mSourceIndex.GetOnlineValue();
    const auto held =
        static_cast<int32_t>(CME_ImageTypes::ReadImageField(mSourceWordAddress, 24, true, true));
    // The word already holds this source, as when a selection is changed and changed back, so
    // nothing is written and no settling time is asked for.
    if (held == source)
        return 0;
    WriteSourceWord(mSourceWordAddress, source);
    return kSettleMilliseconds;
}

int32_t DM_SourceOnOffChanger::ChangeCondition()
{
    // Until the console is linked to the engine a source change goes straight in, with no send
    // to protect yet.
    return CME_ImageTypes::ReadImageField(CME_ImageAddress(eCME_Image_MasterMain, cEngineLinkedBit),
                                          1, true, false) == 0
               ? 1
               : 0;
}

void DM_SourceOnOffChanger::SourceIndexChange::OnValueChanged(DM_Property<int32_t>*, const int32_t*)
{
    mChanger.RequestUpdate();
    gDelayCompDirty = true;
}

DM_MatrixSourceOnOffChanger::DM_MatrixSourceOnOffChanger(DM_MatrixSend& inSend,
                                                         uint32_t inOnBitAddress,
                                                         uint32_t inSourceWordAddress)
    : mChanger(inSend.mSource, inOnBitAddress, inSourceWordAddress, inSend.mIsOn.GetOnlineValue())
{
    inSend.mIsOn.AddOnlineValueChangedBehavior(new OnOffChange(mChanger));
    // The changer's constructor writes only the source word, so the on bit is brought into line
    // with its initial state here.
    CME_ImageTypes::WriteImageField(inOnBitAddress, 1, false, inSend.mIsOn.GetOnlineValue());
}

void DM_MatrixSourceOnOffChanger::OnOffChange::OnValueChanged(DM_Property<bool>*,
                                                              const bool* inValue)
{
    mChanger.SetRequested(*inValue);
    gDelayCompDirty = true;
}

// Each send takes 96 address units: the on bit at 48 and the source word at 72. Send 2 therefore
// uses inAddress + 240 and inAddress + 264.
DM_ZKStrip_OnOffSourceHandler::DM_ZKStrip_OnOffSourceHandler(DM_ZKMasterStrip& inStrip,
                                                             uint32_t inAddress)
    : mStrip(inStrip)
{
    for (int32_t i = 0; i < kNumSources; ++i)
    {
        DM_MatrixSend& send = inStrip.mSends[i];
        send.mIsSoloed.AddOnlineValueChangedBehavior(new SoloChange(*this));
        send.mIsOn.AddOnlineValueChangedBehavior(new OnOffChange(*this, i));
        const uint32_t onBit = inAddress + 48 + 96 * i;
        // The starting state comes from the image, not from mIsOn, because the bit also depends on
        // solos and can differ from the send's own switch.
        const bool on = CME_ImageTypes::ReadImageField(onBit, 1, true, false) != 0;
        mChangers[i] = std::make_unique<DM_SourceOnOffChanger>(send.mSource, onBit,
                                                               inAddress + 72 + 96 * i, on);
    }
    // Has to wait until the loop is done, since UpdateSource uses the changer of each send.
    UpdateAllSources();
}

// A soloed send is on even if its own switch is off; an unsoloed one is on only if its switch is
// on and no source is soloed. With sends 0 and 1 switched on and send 2 switched off but soloed,
// only send 2 is heard.
void DM_ZKStrip_OnOffSourceHandler::UpdateSource(int32_t inSource)
{
    const DM_MatrixSend& send = mStrip.mSends[inSource];
    const bool soloed = send.mIsSoloed.GetOnlineValue();
    const bool on =
        send.mIsOn.GetOnlineValue() ? soloed || !mStrip.IsAnySourceSoloed(false) : soloed;
    mChangers[inSource]->SetRequested(on);
}

void DM_ZKStrip_OnOffSourceHandler::UpdateAllSources()
{
    for (int32_t i = 0; i < kNumSources; ++i)
        UpdateSource(i);
}

void DM_ZKStrip_OnOffSourceHandler::OnOffChange::OnValueChanged(DM_Property<bool>*, const bool*)
{
    // A send's switch does not enter into the other sends' results, so one update is enough.
    mHandler.UpdateSource(mSource);
    gDelayCompDirty = true;
}

void DM_ZKStrip_OnOffSourceHandler::SoloChange::OnValueChanged(DM_Property<bool>*, const bool*)
{
    // One solo can silence or restore the other sends, so all of them are worked out again.
    mHandler.UpdateAllSources();
}

ME_MatrixLinkingSourceGainHandler::ME_MatrixLinkingSourceGainHandler(uint32_t inAddress,
                                                                     DM_Property<int32_t>& inGain,
                                                                     DM_Property<int32_t>& inPan,
                                                                     DM_Property<bool>& inLinked,
                                                                     bool inFirstSide)
    : mAddress(inAddress), mGain(inGain), mPan(inPan), mLinked(inLinked), mFirstSide(inFirstSide)
{
    using LevelNotifier = DM_ValueChangedNotifier<int32_t, ME_MatrixLinkingSourceGainHandler>;
    using LinkNotifier = DM_ValueChangedNotifier<bool, ME_MatrixLinkingSourceGainHandler>;
    inGain.AddValueChangedBehavior(
        new LevelNotifier(this, &ME_MatrixLinkingSourceGainHandler::OnLevel));
    inPan.AddValueChangedBehavior(
        new LevelNotifier(this, &ME_MatrixLinkingSourceGainHandler::OnLevel));
    inLinked.AddValueChangedBehavior(
        new LinkNotifier(this, &ME_MatrixLinkingSourceGainHandler::OnLink));
    // Writes the starting level, as the notifiers act only on later changes.
    Update();
}

void ME_MatrixLinkingSourceGainHandler::Update()
{
    const int32_t gain = Gain(mGain.GetValue(), mPan.GetValue(), mLinked.GetValue(), mFirstSide);
    CME_ImageTypes::WriteImageField(mAddress, 24, false, static_cast<uint32_t>(gain));
}

// Works in tenths of a decibel. Unlinked, the gain passes through untouched and pan is ignored.
// Linked, the pan law's factor for this side is added as a level: a factor of 0.5 gives 200 *
// log10(0.5) = -60.2, cut to -60, so a gain of -100 becomes -160, or -16.0 dB.
int32_t ME_MatrixLinkingSourceGainHandler::Gain(int32_t inGain, int32_t inPan, bool inLinked,
                                                bool inFirstSide)
{
    if (!inLinked)
        return inGain;
    // Tested before the pan term is added, so that a boost cannot lift a silent send above
    // silence.
    if (inGain <= kSilentTenths)
        return kMinusInfinity;
    const CME_BoostPanPair& law = GetBoostPanPair(inPan);
    const double factor = inFirstSide ? law.mLeft : law.mRight;
    // The logarithm is undefined for 0, so a side panned fully away takes the silent value and
    // ends as minus infinity. Truncation goes towards zero, for boosts and cuts alike.
    const double term = factor > 0 ? std::trunc(200 * std::log10(factor)) : kSilentTenths;
    return term <= kSilentTenths ? kMinusInfinity : inGain + static_cast<int32_t>(term);
}
