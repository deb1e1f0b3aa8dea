#include "Mixcore/Link/DM_MeterReadback.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Link/CME_ImagePositions.h"
#include "Mixcore/Link/DM_EngineHeartbeat.h"
#include "Mixcore/Link/DM_LinkFlags.h"
#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"
#include "Mixcore/MixEngine/Source/CME_Manager.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Console/DM_MeterEvents.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/Strips/DM_MasterStrips.h"

#include <algorithm>

namespace
{
// Word offsets of the meter pairs inside the meter area (one pair per 24-bit word).
constexpr uint32_t kChannelSides = 0;      // + DSP input
constexpr uint32_t kChannelDynamics2 = 96; // + DSP input
constexpr uint32_t kChannelDynamics1 = 192;
constexpr uint32_t kFXReturnSides = 288;
constexpr uint32_t kMainsMeters = 320;
constexpr uint32_t kGroupsThenAux = 325;
constexpr uint32_t kMatrices = 349;
constexpr uint32_t kZKBuses = 357;       // two words each
constexpr uint32_t kMatrixSources = 372; // + source index
constexpr uint32_t kZKSources = 407;     // + source index
constexpr int32_t kLastSourceIndex = 35;

constexpr int32_t kMeterFieldScale = 4096; // 1/16 dB to 16.16

int32_t SignExtend12(uint32_t inField)
{
    return static_cast<int32_t>(inField << 20) >> 20;
}

// A held peak rises to a louder reading, dB against dB: a reading above 0 dB raises a hold below
// it too. A client that restarts the hold sets it below every reading (DM_MeterReading).
void RaiseHeld(DM_MeterReading& ioReading, int32_t inValue)
{
    if (inValue > ioReading.mHeldPeak)
        ioReading.mHeldPeak = inValue;
}
} // namespace

// One pass over the local copy of the meter area.
class DM_MeterReadback::Pass
{
public:
    Pass(const std::array<uint32_t, kMeterAreaWords>& inArea, bool inHoldFollowsLevel)
        : mArea(inArea), mHoldFollowsLevel(inHoldFollowsLevel)
    {
    }

    // A word outside the area (a DSP input or source index the layout cannot hold) leaves the
    // record as it is.
    void Decode(uint32_t inWord, DM_MeterReading& ioReading, bool inNoClip = false) const
    {
        if (inWord < mArea.size())
            UpdateMeterFromPair(mArea[inWord], ioReading, inNoClip, mHoldFollowsLevel);
    }
    // From the strip's DSP input on: nothing for a strip the layout left without one.
    void DecodeInput(uint32_t inFirstWord, int32_t inInput, DM_MeterReading* ioSides, bool inStereo,
                     bool inNoClip = false) const
    {
        if (inInput < 0)
            return;
        Decode(inFirstWord + uint32_t(inInput), ioSides[0], inNoClip);
        if (inStereo)
            Decode(inFirstWord + uint32_t(inInput) + 1, ioSides[1], inNoClip);
    }
    void DecodeSources(DM_MatrixMasterStrip& ioStrip, uint32_t inFirstWord) const
    {
        for (DM_MatrixSend& send : ioStrip.mSends)
        {
            const int32_t source = send.mSource.GetOnlineValue();
            if (!(source <= kLastSourceIndex && source >= 0))
                Cmn_Assert::FailedVerify(
                    "(source <= eMatrixSendSourceIndex_LastChoice) && (source >= 0)", __FILE__,
                    __LINE__);
            if (source == 0)
                UpdateMeterAtFloor(send.mMeter);
            else
                Decode(inFirstWord + uint32_t(source), send.mMeter);
        }
    }

private:
    const std::array<uint32_t, kMeterAreaWords>& mArea;
    bool mHoldFollowsLevel;
};

DM_MeterReadback::DM_MeterReadback()
    : mGUIMeterData(cMeterDataForGUIEventName, false, false),
      mCSMeterData(cMeterDataForCSEventName, false, false)
{
}

void DM_MeterReadback::UpdateMeterFromPair(uint32_t inPair, DM_MeterReading& ioReading,
                                           bool inNoClip, bool inHoldFollowsLevel)
{
    const int32_t level = SignExtend12(inPair & 0xFFF) * kMeterFieldScale;
    const int32_t peak = std::max(level, SignExtend12((inPair >> 12) & 0xFFE) * kMeterFieldScale);
    ioReading.mLevel = level;
    ioReading.mPeak = peak;
    ioReading.mIsOver = inNoClip ? 0 : uint8_t((inPair >> 12) & 1);
    if (ioReading.mHoldCountdown > 0)
    {
        --ioReading.mHoldCountdown;
        return;
    }
    RaiseHeld(ioReading, inHoldFollowsLevel ? level : peak);
}

void DM_MeterReadback::UpdateMeterAtFloor(DM_MeterReading& ioReading)
{
    ioReading.mLevel = kFloor;
    ioReading.mPeak = kFloor;
    ioReading.mIsOver = 0;
    if (ioReading.mHoldCountdown > 0)
        --ioReading.mHoldCountdown;
    else
        RaiseHeld(ioReading, kFloor);
}

void DM_MeterReadback::UpdateMeters()
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr)
        return void(Cmn_Assert::FailedVerify("gConsole!=NULL", __FILE__, __LINE__));
    if (CME_Manager::GetInstanceIfMade() == nullptr)
        return;
    // The master DSP mutes the engine when the heartbeat stops.
    SendEngineHeartbeat();
    CME_ImageTypes::ReadImageBlock24(CME_ImageAddress(eCME_Image_MasterMain, kMeterAreaBits),
                                     kMeterAreaLength, false, mArea.data());

    DM_ConsoleStrips& strips = console->mStrips;
    const CME_ConfigDescriptor config = console->mConfiguration.GetValue();
    const Pass pass(mArea, console->mMeterOption.GetValue());
    for (int32_t i = 0; i < std::clamp(config.mNumChannels, 0, 96); ++i)
    {
        DM_MicLineInputStrip& channel = strips.mMicLineStrips[i];
        const int32_t input = CME_ReadPhysicalIndex(CME_ChannelBlockBase(i));
        pass.DecodeInput(kChannelSides, input, channel.mSignalMeters, channel.mIsStereo.GetValue());
        // The dynamics meters have no clip: the flag bit of their pairs is not taken.
        pass.DecodeInput(kChannelDynamics1, input, &channel.mDynamicsMeters[0], false, true);
        pass.DecodeInput(kChannelDynamics2, input, &channel.mDynamicsMeters[1], false, true);
    }
    for (int32_t i = 0; i < std::clamp(config.mNumFXReturns, 0, 16); ++i)
        pass.DecodeInput(kFXReturnSides, CME_ReadPhysicalIndex(CME_FXReturnBlockBase(i)),
                         strips.mFXReturnStrips[i].mSignalMeters, true);
    // Stereo groups (bus mode 0) take two pairs each and leave room for 8 aux, else 16 follow.
    const bool stereoGroups = config.mBusConfigMode == 0;
    uint32_t word = kGroupsThenAux;
    for (DM_GroupMasterStrip& group : strips.mGroupStrips)
    {
        pass.Decode(word++, group.mSignalMeters[0]);
        if (stereoGroups)
            pass.Decode(word++, group.mSignalMeters[1]);
    }
    for (int32_t x = 0; x < (stereoGroups ? 8 : 16); ++x)
        pass.Decode(word++, strips.mAuxStrips[x].mSignalMeters[0]);
    for (uint32_t m = 0; m < 8; ++m)
        pass.Decode(kMatrices + m, strips.mMatrixStrips[m].mSignalMeters[0]);
    for (uint32_t z = 0; z < 8; ++z)
    {
        pass.Decode(kZKBuses + 2 * z, strips.mZKStrips[z].mSignalMeters[0]);
        pass.Decode(kZKBuses + 2 * z + 1, strips.mZKStrips[z].mSignalMeters[1]);
    }
    for (DM_MatrixMasterStrip& matrix : strips.mMatrixStrips)
        pass.DecodeSources(matrix, kMatrixSources);
    for (DM_ZKMasterStrip& zk : strips.mZKStrips)
        pass.DecodeSources(zk, kZKSources);
    for (uint32_t m = 0; m < 3; ++m)
        pass.Decode(kMainsMeters + m, strips.mLCRStrips[m].mSignalMeters[0]);

    mGUIMeterData.SetEvent();
    mCSMeterData.SetEvent();
    gTargetMetersDirty = true;
}

void RerunTargetBehaviours(DM_SharedConsole& ioConsole)
{
    DM_StripTarget(ioConsole, true).NotifyBehaviors();
    DM_StripTarget(ioConsole, false).NotifyBehaviors();
}
