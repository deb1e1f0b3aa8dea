// A rack whose messages to the host are recorded instead of posted, over a mix engine with a
// small port pool, with a listener that records what the rack tells the data model. The host's
// messages are handed to the rack as its server pipe hands them.
#pragma once

#include "Mixcore/FXMgr/FX_Rack.h"
#include "Mixcore/Public/Engine/FX_EffectSetting.h"
#include "tests/Mixcore/FXMgr/Kt_EffectTypeMessages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace KtFX
{
class Hardware : public FX_IF_RackHardware
{
public:
    bool IsHardwarePresent() const override { return mPresent; }
    void FillPortPools(std::deque<int32_t>& outInputs, std::deque<int32_t>& outOutputs) override
    {
        for (int32_t port = 0; port < mPorts; ++port)
        {
            outInputs.push_back(100 + port);
            outOutputs.push_back(200 + port);
        }
    }
    void PublishFreePorts(int32_t inInputs, int32_t inOutputs) override
    {
        mFreeInputs = inInputs;
        mFreeOutputs = inOutputs;
    }
    bool IsNthRackSlotAvailable(int32_t inNthSlot) const override
    {
        return !mTN48 || (inNthSlot - 1) % 25 < 10;
    }
    void SetPlugInsMuted(bool inMuted) override { mMutes.push_back(inMuted); }
    void SetFXRackShadowFrozen(bool inFrozen) override { mFrozen = inFrozen; }
    void ApplyTempoAgain() override {}

    bool mPresent = true;
    bool mTN48 = false;
    int32_t mPorts = 8;
    int32_t mFreeInputs = -1;
    int32_t mFreeOutputs = -1;
    std::vector<bool> mMutes;
    bool mFrozen = false;
};

class Listener : public FX_IF_RackNotification
{
public:
    void RackStateChanged(EFX_RackState inState) override { mRackStates.push_back(inState); }
    void BypassChanged(int32_t inNth, bool inBypassed) override
    {
        mEvents.push_back("bypass " + std::to_string(inNth) + (inBypassed ? " on" : " off"));
    }
    void ActiveChanged(int32_t, bool) override {}
    void EffectTypeChanged(int32_t inNth, const FX_EffectTypeID&) override
    {
        mEvents.push_back("type " + std::to_string(inNth));
    }
    void EffectStateChanged(int32_t inNth, EFX_EffectState inState) override
    {
        mEvents.push_back("state " + std::to_string(inNth) + " " + std::to_string(inState));
    }
    void SettingReferenceChanged(int32_t, bool) override {}
    void SettingsChanged(int32_t inNth) override { ++mSettingsChanged[inNth]; }
    void AllPendingSettingsUpdatesHaveBeenFlushed(int32_t inSerial) override
    {
        mFlushed.push_back(inSerial);
    }
    void CardListChanged(const FX_DSPCardList&) override { ++mCardListChanges; }
    void TargetValueReceived(int32_t inValue) override { mTargetValues.push_back(inValue); }

    std::vector<int32_t> mRackStates;
    std::vector<std::string> mEvents;
    int32_t mSettingsChanged[101] = {};
    std::vector<int32_t> mFlushed;
    int32_t mCardListChanges = 0;
    std::vector<int32_t> mTargetValues;
};

// One message the rack sent: its header fields, the Plug-in Control fields and the chunk.
struct Sent
{
    int32_t mClass = 0;
    int32_t mID = 0;
    int32_t mPosition = 0;
    int32_t mTypeReference = 0;
    int32_t mInstanceID = 0;
    int32_t mParameter = 0;
    std::vector<uint8_t> mChunk;
};

class RecordingRack : public FX_Rack
{
public:
    RecordingRack(FX_Mgr& inManager, FX_IF_RackHardware& inHardware,
                  const FX_DSPLibrary& inLibrary = FX_DSPLibrary())
        : FX_Rack(inManager, inHardware, inLibrary)
    {
        SetHostProgram("kt_no_such_host", "");
    }
    bool SendToPalisk(IPC_MessageBase& inMessage) override
    {
        Sent sent;
        sent.mClass = inMessage.GetClass();
        sent.mID = inMessage.GetID();
        if (inMessage.GetClass() == eMessageClass_PluginControl)
        {
            const auto& control = static_cast<const IPC_MessageClass_PluginControl&>(inMessage);
            sent.mPosition = control.mPosition;
            sent.mTypeReference = control.mTypeReference;
            sent.mInstanceID = control.mInstanceID;
            sent.mParameter = control.mParameter;
            sent.mChunk.assign(control.GetChunk(), control.GetChunk() + control.GetChunkSize());
        }
        mSent.push_back(sent);
        return mPostsSucceed;
    }
    // The Plug-in Control messages of an ID sent since the last Take.
    std::vector<Sent> Take(int32_t inID)
    {
        std::vector<Sent> taken;
        for (const Sent& sent : mSent)
            if (sent.mClass == eMessageClass_PluginControl && sent.mID == inID)
                taken.push_back(sent);
        mSent.clear();
        return taken;
    }

    std::vector<Sent> mSent;
    bool mPostsSucceed = true;

protected:
    bool IsPaliskPipeConnected() override { return true; }
};

// Hands a message to the rack as its server pipe does.
template <class T> void Deliver(FX_Rack& ioRack, T& inMessage)
{
    inMessage.SetChecksum();
    IPC_Buffer buffer(cIPC_MaxMessageSize);
    std::memcpy(buffer.Data(), &inMessage, static_cast<size_t>(inMessage.GetSize()));
    buffer.SetUsedSize(inMessage.GetSize());
    ioRack.ProcessARead(&buffer);
}

inline void DeliverControl(FX_Rack& ioRack, int32_t inID, int32_t inPosition,
                           int32_t inTypeReference, int32_t inInstanceID, int32_t inParameter,
                           int32_t inStatus = eIPC_PIControlStatus_Success)
{
    auto message = std::make_unique<IPC_MessageClass_PluginControl>(inID, inPosition,
                                                                    inTypeReference, inInstanceID);
    message->mParameter = inParameter;
    message->mRequestStatus = inStatus;
    Deliver(ioRack, *message);
}

inline void DeliverStatus(FX_Rack& ioRack, int32_t inID, int32_t inParameter = 0)
{
    IPC_MessageClass_HostStatus message(inID, inParameter);
    Deliver(ioRack, message);
}

// The type 'Kstr' 'Verb' 'Typ<n>' that the fixture's host declares with reference n.
inline FX_EffectTypeID TypeID(int32_t inReference)
{
    return {Code("Kstr"), Code("Verb"), Code("Typ0") + static_cast<uint32_t>(inReference)};
}

// Settings of type 1's plug-in: one chunk header and four bytes of the plug-in's own, the first
// and the last of them given.
using SettingBytes = std::array<uint8_t, 28>;
inline SettingBytes MakeSettingBytes(uint8_t inFirst, uint8_t inLast)
{
    const SZubPlugInChunkHeader header{24 + 4,       1,           Code("Kstr"), Code("Verb"),
                                       Code("Typ1"), Code("PARM")};
    SettingBytes bytes{};
    std::memcpy(bytes.data(), &header, sizeof(header));
    bytes[24] = inFirst;
    bytes[27] = inLast;
    return bytes;
}

// Slot n rebuilt after the host was lost: ready, with an instance and the settings it had, and the
// returns muted since inMutesBefore (the count of mutes then) and open again.
inline void ExpectRebuilt(const FX_Rack& inRack, int32_t inNth, const SettingBytes& inSettings,
                          const Hardware& inHardware, size_t inMutesBefore)
{
    EXPECT_EQ(inRack.GetEffectState(inNth), eFX_EffectState_Ready);
    EXPECT_GT(inRack.GetEffect(inNth)->mInstanceID, 0);
    const FX_EffectSetting* setting = inRack.GetEffectSetting(inNth);
    ASSERT_NE(setting, nullptr);
    ASSERT_EQ(setting->GetDataSize(), inSettings.size());
    EXPECT_EQ(0, std::memcmp(setting->GetDataPtr(), inSettings.data(), inSettings.size()));
    const std::vector<bool> mutes(inHardware.mMutes.begin() + static_cast<ptrdiff_t>(inMutesBefore),
                                  inHardware.mMutes.end());
    EXPECT_TRUE(std::find(mutes.begin(), mutes.end(), true) != mutes.end());
    ASSERT_FALSE(mutes.empty());
    EXPECT_FALSE(mutes.back());
}
} // namespace KtFX
