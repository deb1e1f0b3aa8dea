/*
 * Keeps one rack for the whole process and hands it each input twice, looking over the slots and
 * the port totals after each delivery. The constructor plays the host's side of a start by hand,
 * since the recording rack only notes what it sends. State carries over, so the second delivery
 * meets what the first changed.
 */
#include "tests/Mixcore/FXMgr/Kt_RackMessageExercise.h"

#include "tests/Mixcore/FXMgr/Kt_RackFixture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

namespace
{
[[noreturn]] void StopRack(const char* inWhat)
{
    std::fprintf(stderr, "rack message exercise: %s\n", inWhat);
    std::abort();
}

class RackUnderFire
{
public:
    RackUnderFire()
    {
        using namespace KtFX;
        using PC = IPC_MessageClass_PluginControl;
        mManager.SetRack(&mRack);
        const FX_EffectPageSpec specs[] = {{Code("PcTL"), {16, 6, 31, 0}},
                                           {Code("HvEQ"), {36, 31, 31, 2}}};
        mRack.CreateEffectPageObservers(specs, 2);
        mRack.SetRackOn(true);
        DeliverStatus(mRack, IPC_MessageClass_HostStatus::eStarted, 0x7FFFFFF0);
        for (int32_t reference : {0, 1})
        {
            IPC_MessageClass_EffectType declaration =
                Declaration(reference, "Verb", TypeID(reference).mTypeID);
            KtFX::Deliver(mRack, declaration);
        }
        DeliverStatus(mRack, IPC_MessageClass_HostStatus::eTypeListComplete);
        mRack.SetEffectType(7, TypeID(0));
        // Plays the host's answer that type reference 0 was built in slot 7 as instance 70.
        DeliverControl(mRack, PC::eInstantiate, 7, 0, 70, 0);
        mRack.FindEffectPageObserver(specs[0])->Observe(7, 1);
        mRack.mSent.clear();
    }

    void Deliver(const uint8_t* inBytes, size_t inSize, bool inMakeRight)
    {
        mBuffer.SetUsedSize(0);
        std::memcpy(mBuffer.Data(), inBytes, inSize);
        // An input shorter than the header has no room for both fields and goes in unchanged
        // again. Class and ID stay as given, so the check may still refuse a mended message.
        if (inMakeRight && inSize >= sizeof(IPC_MessageHeader))
        {
            auto* message = reinterpret_cast<IPC_MessageBase*>(mBuffer.Data());
            message->mHeader.mSize = static_cast<int32_t>(inSize);
            message->SetChecksum();
        }
        mBuffer.SetUsedSize(static_cast<int32_t>(inSize));
        mRack.ProcessARead(&mBuffer);
        if (mBuffer.GetUsedSize() != 0)
            StopRack("a message was not given back");
        // The rack notes each message it sends here, so the list would otherwise grow with the
        // inputs.
        mRack.mSent.clear();
        RequireInvariants();
    }

private:
    void RequireInvariants() const
    {
        if (mRack.GetRackState() < eFX_RackState_Undefined ||
            mRack.GetRackState() > eFX_RackState_PaliskDied)
            StopRack("the rack's state left its range");
        std::multiset<int32_t> held;
        size_t heldInputs = 0;
        size_t heldOutputs = 0;
        for (int32_t n = 1; n <= cMaxNumberRackEffects; ++n)
        {
            const FX_RackEffect* effect = mRack.GetEffect(n);
            if (effect->mState < eFX_EffectState_Undefined ||
                effect->mState > eFX_EffectState_Waiting)
                StopRack("a slot's state left its range");
            for (int32_t port : effect->mInputPorts)
                held.insert(port);
            if (effect->mSideChainPort >= 0)
                held.insert(effect->mSideChainPort);
            heldInputs += effect->mInputPorts.size() + (effect->mSideChainPort >= 0 ? 1 : 0);
            for (int32_t port : effect->mOutputPorts)
                held.insert(port);
            heldOutputs += effect->mOutputPorts.size();
        }
        // A side chain counts as an input: of the fixture's 8 inputs, a slot with two inputs and a
        // side chain leaves 5 free.
        if (heldInputs + static_cast<size_t>(mRack.GetNumberFreeInputPorts()) !=
                static_cast<size_t>(mHardware.mPorts) ||
            heldOutputs + static_cast<size_t>(mRack.GetNumberFreeOutputPorts()) !=
                static_cast<size_t>(mHardware.mPorts))
            StopRack("TDM ports were lost or made");
        // The totals miss one port lost while another is held twice. Inputs run from 100 to 107
        // and outputs from 200 to 207, so one set can hold both without a clash.
        for (int32_t port : held)
            if (held.count(port) > 1)
                StopRack("a TDM port is held twice");
    }

    // The rack takes references to the hardware and the manager, so both must be declared, and
    // thus built, before it.
    KtFX::Hardware mHardware;
    FX_Mgr mManager;
    KtFX::RecordingRack mRack{mManager, mHardware};
    IPC_Buffer mBuffer{cIPC_MaxMessageSize};
};
} // namespace

void KtFX::ExerciseRackMessage(const uint8_t* inBytes, size_t inSize)
{
    static RackUnderFire sRack;
    if (inSize > static_cast<size_t>(cIPC_MaxMessageSize))
        return;
    sRack.Deliver(inBytes, inSize, false);
    sRack.Deliver(inBytes, inSize, true);
}
