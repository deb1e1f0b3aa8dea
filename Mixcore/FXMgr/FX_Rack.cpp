// The rack's slots: wished values, the reconciliation with the host, settings, TDM ports and the
// slots' part of a show. The host supervision is in FX_RackHost.cpp.
#include "Mixcore/FXMgr/FX_Rack.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Time.h"
#include "Mixcore/FXMgr/FX_Listener.h"
#include "Mixcore/Public/Engine/FX_EffectSetting.h"
#include "Storage/St_Array.h"
#include "Storage/St_Serial.h"
#include "Storage/St_Storage.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace
{
// Holds for each slot what is wished (type, activity, bypass, side chain, setting) apart from what
// the plug-in host has, and sends requests until the two agree. The setters of type, activity,
// bypass and side chain record the wish and call UpdateEffect, which posts a request or leaves a
// work key in mPending. ProcessPending takes those keys in ascending order while CanSendNow holds;
// a posted slot request makes the rack Busy Pending, which ends that pass. Settings go through
// SendSettings, limited by mSettingsCredit. Instantiating first takes TDM ports from two pools
// that all slots share. Restore suspends sending, so that a whole show is recorded before any slot
// request goes out.
const char* const cRackAssignmentsKey = "Rack Assignments";
// The text is only what gets reported; the test itself stands in Slot, so a change of the slot
// range has to be made in both places.
const char* const cBadEffectText = "inNthEffect >= 1 && inNthEffect <= cMaxNumberRackEffects";

// -1 stands for no type. UpdateWithoutInstance likewise takes any negative reference as a type
// that the host has not declared.
int32_t ReferenceOf(const FX_EffectType* inType)
{
    return inType ? inType->GetPaliskReference() : -1;
}

// The setting's size as a chunk size: one beyond every chunk's limit stays beyond it.
int32_t ChunkSizeOf(const FX_EffectSetting& inSetting)
{
    // The size is unsigned and a chunk size is signed: without the clamp 3,000,000,000 bytes would
    // turn negative and could pass a test for too large. Clamped, it becomes 2,147,483,647.
    return static_cast<int32_t>(std::min<uint32_t>(inSetting.GetDataSize(), INT32_MAX));
}
} // namespace

const char* FX_GetEffectStateName(int32_t inState)
{
    // The table starts at state -1, so the index is the state plus one: -1 gives "Undefined" and 0
    // gives "Ready". A state added to the enumeration needs its name at the same place here, and
    // the range test below needs the new last state.
    static const char* const sNames[] = {"Undefined",
                                         "Ready",
                                         "Inactive User",
                                         "Inactive Last Save As",
                                         "Inactive PlugIn Not Present",
                                         "Inactive Not Enough DSP",
                                         "Inactive Not Enough TDM Slots",
                                         "Misc Error",
                                         "Inactive Rack Condition",
                                         "Constructing",
                                         "Destructing",
                                         "Destructing Previous",
                                         "Waiting"};
    if (inState < -1 || inState > eFX_EffectState_Waiting)
        return "Unknown!";
    return sNames[inState + 1];
}

Cmn_String FX_Rack::TypeName(const FX_EffectType* inType)
{
    return inType ? inType->GetName(FX_EffectType::cShownNameLength) : Cmn_String("???");
}

// Types are equal when their IDs are, even as two separate objects, which happens when the
// catalogue has dropped a type that a slot still points to. Two nulls are the same type; a null
// and a type are not.
bool FX_Rack::SameType(const FX_EffectType* inA, const FX_EffectType* inB)
{
    return inA == inB || (inA && inB && inA->GetTypeID() == inB->GetTypeID());
}

FX_RackEffect::FX_RackEffect() = default;
FX_RackEffect::~FX_RackEffect() = default;

// The base classes are built before the members, so FX_FromHostPipe gets a reference to a rack
// whose members do not exist yet. The port pools are filled only when the hardware is present;
// without it they are published as they stand, empty.
FX_Rack::FX_Rack(FX_Mgr& inManager, FX_IF_RackHardware& inHardware, const FX_DSPLibrary& inLibrary)
    : FX_FromHostPipe(inManager, *this), mManager(inManager), mHardware(inHardware),
      mMadeAt(Cmn_Time::GetInMicroseconds()), mPaliskProcess(*this), mPipeToPalisk(*this),
      mCards(inLibrary)
{
    SetHandler(eMessageClass_DSPCardInfo, &mCardInfoHandler);
    SetHandler(eMessageClass_Service, &mServiceHandler);
    if (mHardware.IsHardwarePresent())
        mHardware.FillPortPools(mInputPortPool, mOutputPortPool);
    PublishPools();
}

FX_Rack::~FX_Rack()
{
    // The pipes and the process go without telling a rack that is being taken apart.
    mHandlingLoss = true;
    // The observers hold a pointer to this rack, so they go here, while the rack's members still
    // exist.
    mEffectPageObservers.clear();
}

void FX_Rack::CreateEffectPageObservers(const FX_EffectPageSpec* inSpecs, int32_t inCount)
{
    // An observer's index is the size of the list before it is added. A second call therefore goes
    // on counting: with 4 observers present, the next ones get 4, 5 and so on.
    for (int32_t i = 0; i < inCount; ++i)
        mEffectPageObservers.push_back(std::make_unique<FX_EffectPageObserver>(
            inSpecs[i], static_cast<int32_t>(mEffectPageObservers.size()), this));
}

FX_EffectPageObserver* FX_Rack::FindEffectPageObserver(const FX_EffectPageSpec& inSpec) const
{
    for (const auto& observer : mEffectPageObservers)
        if (observer->GetSpec() == inSpec)
            return observer.get();
    return nullptr;
}

// Slot number 0 means the observers of all slots; any other number picks those that are looking at
// that slot. Each one keeps its target.
void FX_Rack::ObserveAgain(int32_t inNthEffect)
{
    for (const auto& observer : mEffectPageObservers)
        if (inNthEffect == 0 || observer->GetTargetEffect() == inNthEffect)
            observer->Observe(observer->GetTargetEffect(), -1);
}

// The result tells whether the rack serves its own pipe. The client pipe is initialised in either
// case, so a false result does not mean that nothing was set up.
bool FX_Rack::InitPipes()
{
    mServing = Serve();
    if (!mServing)
        Cmn_Trace("The pipe \"%s\" is held by another program: no plug-in host can reach this "
                  "data model, so none will be started.\n",
                  cPipeName);
    mPipeToPalisk.InitClient("Kestro Pipe DM->PH", cBufferSize);
    return mServing;
}

void FX_Rack::SetHostProgram(const Cmn_String& inExecutable, const Cmn_String& inArguments)
{
    mPaliskProcess.SetProgram(inExecutable, inArguments);
}

// Turns a 1-based slot number into the slot. A number out of range is reported and gives null,
// which each caller has to test; GetEffect does the same lookup without the report.
FX_RackEffect* FX_Rack::Slot(int32_t inNthEffect, const char* inFailedText)
{
    if (inNthEffect < 1 || inNthEffect > cMaxNumberRackEffects)
    {
        Cmn_Assert::FailedVerify(inFailedText, __FILE__, __LINE__);
        return nullptr;
    }
    return &mEffects[static_cast<size_t>(inNthEffect - 1)];
}

const FX_RackEffect* FX_Rack::Slot(int32_t inNthEffect, const char* inFailedText) const
{
    // The cast only lets both versions share one range test; the other version changes nothing in
    // the rack.
    return const_cast<FX_Rack*>(this)->Slot(inNthEffect, inFailedText);
}

// The number comes from the slot's place in mEffects, so the argument must be an element of that
// array and not a copy. The first element gives 1.
int32_t FX_Rack::NumberOf(const FX_RackEffect& inEffect) const
{
    return static_cast<int32_t>(&inEffect - mEffects.data()) + 1;
}

const FX_RackEffect* FX_Rack::GetEffect(int32_t inNthEffect) const
{
    if (inNthEffect < 1 || inNthEffect > cMaxNumberRackEffects)
        return nullptr;
    return &mEffects[static_cast<size_t>(inNthEffect - 1)];
}

FX_IF_RackNotification* FX_Rack::SetNotification(FX_IF_RackNotification* inListener)
{
    return FX_ReplaceListener(mNotification, inListener);
}

// Ready and Busy allow sending. Busy Pending does not, and PostSlotRequest sets that state, so
// work that comes after a posted request is queued.
bool FX_Rack::CanSendNow() const
{
    return !mSuspended && (mState == eFX_RackState_Ready || mState == eFX_RackState_Busy);
}

// Returns the earlier value so that calls can nest: a caller that gets true was already inside a
// suspended stretch and must leave the Resume to the outer one, as Restore does.
bool FX_Rack::Suspend()
{
    const bool previous = mSuspended;
    mSuspended = true;
    return previous;
}

// Work that piled up in mPending while suspended starts here; clearing the flag alone would leave
// it lying until the next update.
void FX_Rack::Resume()
{
    mSuspended = false;
    ProcessPending();
}

// ---- wished values ----------------------------------------------------------------------------

bool FX_Rack::IsEffectTypeUsed(const FX_EffectTypeID& inID) const
{
    // Both the wished and the instantiated type count. A slot that is changing from one type to
    // another uses both until the old instance is gone, so neither may be treated as unused.
    for (const FX_RackEffect& effect : mEffects)
        if ((effect.mWishedType && effect.mWishedType->GetTypeID() == inID) ||
            (effect.mInstanceType && effect.mInstanceType->GetTypeID() == inID))
            return true;
    return false;
}

bool FX_Rack::IsEffectTypeUsed(const FX_IF_EffectType* inType) const
{
    return inType && IsEffectTypeUsed(inType->GetTypeID());
}

// Records the wished type and starts the reconciliation; a default ID empties the slot. An ID that
// the catalogue does not know is reported and the slot stays as it was. True means that the wish
// was taken, not that the host has the plug-in yet.
bool FX_Rack::SetEffectType(int32_t inNthEffect, const FX_EffectTypeID& inID)
{
    FX_RackEffect* effect = Slot(inNthEffect, cBadEffectText);
    if (!effect)
        return false;
    FX_EffectType* requested = nullptr;
    if (!(inID == FX_EffectTypeID{}))
    {
        requested = mManager.FindEffectType(inID);
        if (requested == nullptr)
            return Cmn_Assert::FailedVerify("requestedType != 0", __FILE__, __LINE__);
    }
    // Choosing the same type again does nothing unless the slot had gone inactive for a reason. In
    // that case it counts as a new attempt, and the state is cleared first, because
    // UpdateWithoutInstance would otherwise stop at the old reason.
    const bool inactiveForAReason = FX_IsInactiveForAReason(effect->mState);
    if (SameType(requested, effect->mWishedType) && !inactiveForAReason)
        return true;
    if (inactiveForAReason)
        effect->mState = eFX_EffectState_Undefined;
    effect->mWishedType = requested;
    // The wish has come back to the type that is still instantiated: its setting is kept and sent
    // again. With any other type the setting and its reference belong to a different plug-in and
    // are thrown away.
    if (requested && effect->mInstanceType &&
        requested->GetTypeID() == effect->mInstanceType->GetTypeID())
        effect->mSettingPending = true;
    else
    {
        effect->mSetting.reset();
        effect->mReferenceSetting.reset();
        effect->mReferenceSerial = 0;
        effect->mSettingIsReference = false;
        effect->mSettingPending = false;
    }
    UpdateEffect(inNthEffect, false);
    // Observers on a later page of this slot go back to page 1, since the new type need not have
    // the page that they were showing.
    for (const auto& observer : mEffectPageObservers)
        if (observer->GetTargetEffect() == inNthEffect && observer->GetTargetPage() > 1)
            observer->Observe(inNthEffect, 1);
    if (mNotification)
        mNotification->EffectTypeChanged(inNthEffect,
                                         requested ? requested->GetTypeID() : FX_EffectTypeID{});
    return true;
}

const FX_EffectType* FX_Rack::GetEffectType(int32_t inNthEffect) const
{
    const FX_RackEffect* effect = Slot(inNthEffect, cBadEffectText);
    return effect ? effect->mWishedType : nullptr;
}

FX_RackSlotRouting FX_Rack::GetSlotRouting(int32_t inRackPos) const
{
    FX_RackSlotRouting routing;
    const FX_RackEffect* effect = Slot(inRackPos, cBadEffectText);
    if (!effect)
        return routing;
    routing.mState = effect->mState;
    if (const FX_EffectType* type = effect->mWishedType)
    {
        routing.mPlaced = true;
        routing.mNumberInputs = type->GetNumberInputs();
        routing.mNumberOutputs = type->GetNumberOutputs();
        routing.mSupportsSideChain = type->SupportsSideChain();
    }
    const auto copy = [](const std::vector<int32_t>& inPorts, int32_t(&outSlots)[8])
    {
        // At most 8 ports in each direction are passed on. Entries without a port keep the value
        // that FX_RackSlotRouting gives them.
        for (size_t i = 0; i < inPorts.size() && i < 8; ++i)
            outSlots[i] = inPorts[i];
    };
    copy(effect->mInputPorts, routing.mInputSlots);
    copy(effect->mOutputPorts, routing.mOutputSlots);
    routing.mSideChainSlot = effect->mSideChainPort;
    return routing;
}

EFX_EffectState FX_Rack::GetEffectState(int32_t inNthEffect) const
{
    const FX_RackEffect* effect = Slot(inNthEffect, cBadEffectText);
    return effect ? effect->mState : eFX_EffectState_Undefined;
}

// Records the wish and marks a request as open, even when the value equals the present one, so
// that the host is asked in any case.
void FX_Rack::SetBypass(int32_t inNthEffect, bool inBypass)
{
    FX_RackEffect* effect = Slot(inNthEffect, cBadEffectText);
    if (!effect)
        return;
    effect->mBypassRequestPending = true;
    effect->mWishedBypass = inBypass;
    UpdateEffect(inNthEffect, false);
    // Under this condition GetBypass answers with the wished value, which has just changed, so the
    // listener is told here. Otherwise the actual value counts, and TakeBypass reports it when it
    // changes. The two conditions have to stay alike.
    if ((!FX_IsRackWorking(mState) || mPluginMute) && mNotification)
        mNotification->BypassChanged(inNthEffect, inBypass);
}

bool FX_Rack::GetBypass(int32_t inNthEffect) const
{
    const FX_RackEffect* effect = Slot(inNthEffect, cBadEffectText);
    if (!effect)
        return false;
    // While the rack is not working or the plug-ins are muted, the actual bypass says nothing
    // about what the user chose, so the wish is returned. Save relies on this to store the wish in
    // those states.
    return !FX_IsRackWorking(mState) || mPluginMute ? effect->mWishedBypass : effect->mBypassed;
}

void FX_Rack::SetActive(int32_t inNthEffect, bool inActive)
{
    FX_RackEffect* effect = Slot(inNthEffect, cBadEffectText);
    if (!effect)
        return;
    // As in SetEffectType, a slot that is inactive for a reason takes even an unchanged wish as a
    // new attempt, and its state is cleared so that the update does not stop at the old reason.
    const bool inactiveForAReason = FX_IsInactiveForAReason(effect->mState);
    if (effect->mWishedActive != inActive || inactiveForAReason)
    {
        if (inactiveForAReason)
            effect->mState = eFX_EffectState_Undefined;
        effect->mWishedActive = inActive;
        // A slot that is made active again may get a new instance that knows nothing of the
        // setting, so the setting is queued to be sent once more. The key also makes mPending
        // non-empty, so the update below queues its own request and ProcessPending runs both in
        // key order.
        if (effect->mSetting)
        {
            effect->mSettingPending = true;
            mPending.insert(eWork_Settings + inNthEffect - 1);
        }
        UpdateEffect(inNthEffect, false);
    }
    // The listener is told on each call, even when nothing changed.
    if (mNotification)
        mNotification->ActiveChanged(inNthEffect, inActive);
}

bool FX_Rack::GetActive(int32_t inNthEffect) const
{
    const FX_RackEffect* effect = Slot(inNthEffect, cBadEffectText);
    return effect && effect->mWishedActive;
}

void FX_Rack::SetSideChainEnable(int32_t inNthEffect, bool inEnable)
{
    FX_RackEffect* effect = Slot(inNthEffect, cBadEffectText);
    // The call is dropped only when both the wish and the host's value already match. If just the
    // wish matches, the host has not followed yet and the update runs again.
    if (!effect ||
        (inEnable == effect->mWishedSideChainEnable && inEnable == effect->mSideChainEnabled))
        return;
    effect->mWishedSideChainEnable = inEnable;
    // The port is taken or given back before the update. UpdateSameInstance then finds it settled
    // and sends its number, or -1 when the side chain is off. While the rack is not working only
    // the wish is stored.
    if (FX_IsRackWorking(mState) && !AcquireOrReleaseSideChainTDMPort(*effect))
        Cmn_Trace("myAcquireOrReleaseSideChainTDMPort(effect) failed for plugin @ %d\n",
                  inNthEffect);
    UpdateEffect(inNthEffect, false);
}

bool FX_Rack::GetSideChainEnable(int32_t inNthEffect) const
{
    const FX_RackEffect* effect = Slot(inNthEffect, cBadEffectText);
    if (!effect)
        return false;
    return FX_IsRackWorking(mState) ? effect->mSideChainEnabled : effect->mWishedSideChainEnable;
}

FX_EffectTypeID FX_Rack::GetEffectTypeID(int32_t inRackPos) const
{
    const FX_EffectType* type = GetEffectType(inRackPos);
    return type ? type->GetTypeID() : FX_EffectTypeID{};
}

int32_t FX_Rack::GetNumberEffectsToRestore() const
{
    // Counts slots that should run a plug-in and are not Ready. Slots that failed, for example for
    // a missing plug-in, count too, so the number need not reach zero.
    int32_t left = 0;
    for (const FX_RackEffect& effect : mEffects)
        left +=
            effect.mWishedType && effect.mWishedActive && effect.mState != eFX_EffectState_Ready;
    return left;
}

int32_t FX_Rack::GetFirstBusySlot() const
{
    // Returns the lowest number of a busy slot, or 0 when none is busy; slot numbers start at 1,
    // so 0 is free for this.
    for (const FX_RackEffect& effect : mEffects)
        if (FX_IsBusy(effect.mState))
            return NumberOf(effect);
    return 0;
}

// ---- settings ---------------------------------------------------------------------------------

const FX_EffectSetting* FX_Rack::GetEffectSetting(int32_t inNthEffect) const
{
    const FX_RackEffect* effect = Slot(inNthEffect, cBadEffectText);
    return effect ? effect->mSetting.get() : nullptr;
}

// The caller owns the new object; the rack keeps no pointer to it. The same holds for the copy
// that CopyEffectSetting returns, which is null for a slot without a setting.
FX_EffectSetting* FX_Rack::NewEffectSetting() const
{
    return new FX_EffectSetting;
}

FX_EffectSetting* FX_Rack::CopyEffectSetting(int32_t inRackPos) const
{
    const FX_EffectSetting* setting = GetEffectSetting(inRackPos);
    return setting ? setting->Clone() : nullptr;
}

bool FX_Rack::IsEffectSettingReference(int32_t inNthEffect) const
{
    const FX_RackEffect* effect = Slot(inNthEffect, cBadEffectText);
    return effect && effect->mSettingIsReference;
}

// Stores copies, so the caller keeps its own object. The slot must have a wished type, as a
// setting has no meaning without one. The new setting is sent at once if possible and otherwise
// queued by SendSettings.
bool FX_Rack::SetEffectSetting(int32_t inRackPos, const FX_EffectSetting& inSetting,
                               bool inIsReference)
{
    FX_RackEffect* effect = Slot(inRackPos, cBadEffectText);
    if (!effect)
        return false;
    if (!effect->mWishedType)
        return Cmn_Assert::FailedVerify("effect.mWishedType", __FILE__, __LINE__);
    // The reference is a second copy that later settings leave alone, so that the slot can tell
    // whether it has moved away from it. The serial grows with each new reference and tells one
    // from the next.
    if (inIsReference)
    {
        effect->mReferenceSetting.reset(inSetting.Clone());
        effect->mReferenceSerial = ++mReferenceSerialCounter;
    }
    // An empty setting is kept as null, and SendSettings then sends a message without a chunk.
    if (inSetting.IsEmpty())
        effect->mSetting.reset();
    else
        effect->mSetting.reset(inSetting.Clone());
    // A slot with no stored reference counts as being at its reference, whatever the setting
    // holds. The listener hears of it only when the flag flips.
    const bool isReference = inIsReference || !effect->mReferenceSetting;
    if (isReference != effect->mSettingIsReference)
    {
        effect->mSettingIsReference = isReference;
        if (mNotification)
            mNotification->SettingReferenceChanged(inRackPos, isReference);
    }
    effect->mSettingPending = true;
    SendSettings(inRackPos);
    return true;
}

// Sends the slot's setting, or queues it under its settings key. Nothing happens while the
// instance is of another type than the wished one: the setting would reach the wrong plug-in. The
// pending flag stays set then, so the setting goes out once the right instance is there.
void FX_Rack::SendSettings(int32_t inNthEffect)
{
    FX_RackEffect& effect = mEffects[static_cast<size_t>(inNthEffect - 1)];
    if (!effect.mSettingPending || !SameType(effect.mInstanceType, effect.mWishedType))
        return;
    // Each settings message costs one credit, so a quick run of changes cannot flood the host.
    // Without credit, or while the rack may not send, the key waits in mPending. It is a set, so
    // many changes of one slot leave one key and the latest setting is what goes out.
    if (effect.mState == eFX_EffectState_Ready && effect.mInstanceID > 0 && CanSendNow() &&
        mSettingsCredit > 0)
    {
        auto message = std::make_unique<IPC_MessageClass_PluginControl>(
            IPC_MessageClass_PluginControl::eSettings, inNthEffect, 0, effect.mInstanceID);
        message->mParameter = 1;
        // A setting larger than a message (from a show) is reported and not sent: an empty
        // message in its place would clear the plug-in's settings, and the host's answer the
        // show's. The slot keeps it, and a show saved later holds it still.
        if (effect.mSetting &&
            !message->SetChunk(effect.mSetting->GetDataPtr(), ChunkSizeOf(*effect.mSetting)))
        {
            mPending.erase(eWork_Settings + inNthEffect - 1);
            effect.mSettingPending = false;
            return;
        }
        if (SendToPalisk(*message))
            --mSettingsCredit;
        else
            Cmn_Assert::FailedVerify("mPipeToPalisk.PostAMessage(&msg)", __FILE__, __LINE__);
        Cmn_Trace("Sent settings for '%s' @ %d.\n", TypeName(effect.mWishedType).c_str(),
                  inNthEffect);
        mPending.erase(eWork_Settings + inNthEffect - 1);
        effect.mSettingPending = false;
    }
    else if (!FX_IsInactiveForAReason(effect.mState))
        mPending.insert(eWork_Settings + inNthEffect - 1);
}

// Returns a serial number by which the caller can recognise the answer. With no host connected
// there is nothing to wait for, and the listener is called inside this function, before the caller
// has received the number.
int32_t FX_Rack::RequestSettingsFlush()
{
    ++mFlushSerialCounter;
    if (IsPaliskPipeConnected())
    {
        IPC_MessageClass_PluginControl message(
            IPC_MessageClass_PluginControl::eSettingsNotificationFlush, 0, mFlushSerialCounter, 0);
        SendToPalisk(message);
    }
    else if (mNotification)
        mNotification->AllPendingSettingsUpdatesHaveBeenFlushed(mFlushSerialCounter);
    return mFlushSerialCounter;
}

// False, with outDelay untouched, for an empty, bypassed or not ready slot, for an unknown delay
// and for a number out of range; the last is not reported, since GetEffect is used.
bool FX_Rack::GetActivePlugInDelay(int32_t inRackPos, int32_t& outDelay) const
{
    const FX_RackEffect* effect = GetEffect(inRackPos);
    if (!effect || effect->mState != eFX_EffectState_Ready || !effect->mInstanceType ||
        effect->mBypassed || effect->mInstanceType->GetDelay() == FX_EffectType::cDelayUnknown)
        return false;
    outDelay = effect->mInstanceType->GetDelay();
    return true;
}

// ---- reconciliation ---------------------------------------------------------------------------

void FX_Rack::SetEffectState(FX_RackEffect& ioEffect, EFX_EffectState inState)
{
    // The early return keeps the listener from hearing of a state that did not change, so callers
    // may set a state without testing it first.
    if (ioEffect.mState == inState)
        return;
    ioEffect.mState = inState;
    if (mNotification)
        mNotification->EffectStateChanged(NumberOf(ioEffect), inState);
}

// Takes over the actual bypass value. Unless forced, an open request keeps the wish: if the user
// asked for bypass and an older "in" arrives, mBypassed becomes false while mWishedBypass stays
// true, and the request is still sent.
void FX_Rack::TakeBypass(FX_RackEffect& ioEffect, bool inBypassed, bool inForce)
{
    if (inBypassed == ioEffect.mBypassed && inBypassed == ioEffect.mWishedBypass)
        return;
    ioEffect.mBypassed = inBypassed;
    if (inForce || !ioEffect.mBypassRequestPending)
    {
        ioEffect.mWishedBypass = inBypassed;
        ioEffect.mBypassRequestPending = false;
    }
    if (mNotification)
        mNotification->BypassChanged(NumberOf(ioEffect), inBypassed);
}

// For slots with no plug-in that could answer: the wish counts as fulfilled and no request remains
// open.
void FX_Rack::SetActualBypassToWished(FX_RackEffect& ioEffect)
{
    TakeBypass(ioEffect, ioEffect.mWishedBypass, true);
}

// All states are cleared before the first update, because UpdateEffect passes over busy slots and
// would leave one that was constructing when the host went. In the second loop the first slot that
// needs a request posts it, and those after it queue up.
void FX_Rack::ResetAllEffects()
{
    mPending.clear();
    for (FX_RackEffect& effect : mEffects)
        SetEffectState(effect, eFX_EffectState_Undefined);
    for (int32_t n = 1; n <= cMaxNumberRackEffects; ++n)
    {
        mEffects[static_cast<size_t>(n - 1)].mSettingPending = true;
        UpdateEffect(n, false);
    }
}

// Builds and sends one request for a slot. With inPorts the message also carries the input count
// and ports, the side chain port, then the output count and ports. Inputs 4 and 5, no side chain
// and outputs 7 and 8 give 2, 4, 5, -1, 2, 7, 8.
bool FX_Rack::PostSlotRequest(int32_t inID, int32_t inNth, const FX_EffectType* inType,
                              int32_t inInstanceID, int32_t inParameter,
                              const FX_RackEffect* inPorts)
{
    auto message = std::make_unique<IPC_MessageClass_PluginControl>(
        inID, inNth, ReferenceOf(inType), inInstanceID);
    message->mParameter = inParameter;
    if (inPorts)
    {
        message->Put(static_cast<uint32_t>(inPorts->mInputPorts.size()));
        for (int32_t port : inPorts->mInputPorts)
            message->Put(static_cast<uint32_t>(port));
        message->Put(inPorts->mSideChainPort);
        message->Put(static_cast<uint32_t>(inPorts->mOutputPorts.size()));
        for (int32_t port : inPorts->mOutputPorts)
            message->Put(static_cast<uint32_t>(port));
    }
    // From here CanSendNow is false, so the requests of other slots are queued.
    SetRackState(eFX_RackState_BusyPending);
    return SendToPalisk(*message);
}

void FX_Rack::RequestCardInfo()
{
    FX_DSPCardList::RequestCardInfo([this](IPC_MessageBase& inMessage)
                                    { return SendToPalisk(inMessage); });
}

// Asks at once only when nothing is waiting. Otherwise the flag is kept, and the next UpdateEffect
// that meets a slot which is not busy, in a working rack, sends the question.
void FX_Rack::RequestDSPCardInfo()
{
    if (CanSendNow() && mPending.empty())
        RequestCardInfo();
    else
        mCardInfoWanted = true;
}

const FX_Card* FX_Rack::GetNthCard(int32_t inNth) const
{
    if (inNth < 1 || static_cast<size_t>(inNth) > mCards.size())
        return nullptr;
    return mCards[static_cast<size_t>(inNth) - 1].get();
}

bool FX_Rack::ReserveDSP(bool inReserve, int32_t inCard, int32_t inDSP)
{
    return mCards.ReserveDSP(inReserve, inCard, inDSP,
                             [this](IPC_MessageBase& inMessage)
                             { return SendToPalisk(inMessage); });
}

// DSP numbers start at 1, and 0 stands for all DSPs of the card. An unknown card is ignored
// without a report.
void FX_Rack::ReserveCardDSPs(bool inReserve, int32_t inCard, int32_t inDSP)
{
    const FX_Card* card = GetNthCard(inCard);
    if (card == nullptr)
        return;
    if (inDSP != 0)
    {
        ReserveDSP(inReserve, inCard, inDSP);
        return;
    }
    const auto count = static_cast<int32_t>(card->GetDSPList().size());
    for (int32_t dsp = 1; dsp <= count; ++dsp)
        ReserveDSP(inReserve, inCard, dsp);
}

// The key is the kind of work plus the slot number less one, which ProcessPending takes apart
// again. Inserting a key that is already there changes nothing.
void FX_Rack::Wait(FX_RackEffect& ioEffect, int32_t inNth, int32_t inKey)
{
    mPending.insert(inKey + inNth - 1);
    SetEffectState(ioEffect, eFX_EffectState_Waiting);
}

// Brings one slot closer to its wishes, by one step where the host has to answer first. inForce is
// for ProcessPending, which has already given the slot its turn; other callers must queue behind
// work that is waiting.
void FX_Rack::UpdateEffect(int32_t inNthEffect, bool inForce)
{
    // A listener called during an update may set another value and so come back here. The inner
    // call then leaves the queue to the outermost one, which keeps ProcessPending from running
    // inside a half-finished update.
    const bool wasRunning = mUpdateRunning;
    mUpdateRunning = true;
    FX_RackEffect& effect = mEffects[static_cast<size_t>(inNthEffect - 1)];
    if (!FX_IsRackWorking(mState))
        SetEffectState(effect, eFX_EffectState_InactiveRackCondition);
    else if (!FX_IsBusy(effect.mState))
    {
        if (mCardInfoWanted)
        {
            RequestCardInfo();
            mCardInfoWanted = false;
        }
        // The hardware has no such slot. The bypass wish is taken as fulfilled, since no plug-in
        // will ever answer for it.
        if (!mHardware.IsNthRackSlotAvailable(inNthEffect))
        {
            SetEffectState(effect, eFX_EffectState_MiscError);
            SetActualBypassToWished(effect);
        }
        else
        {
            // Without force a non-empty queue forbids sending, even if the rack could, so that a
            // new change does not overtake older work.
            const bool canSend = CanSendNow() && (inForce || mPending.empty());
            if (effect.mWishedActive)
                UpdateWishedActive(effect, inNthEffect, canSend);
            else
                UpdateWishedInactive(effect, inNthEffect, canSend);
        }
    }
    mUpdateRunning = wasRunning;
    if (!inForce && !wasRunning)
        ProcessPending();
}

void FX_Rack::UpdateWishedActive(FX_RackEffect& ioEffect, int32_t inNth, bool inCanSend)
{
    // Three cases: the right instance is adjusted, a wrong one is deleted first, and with none a
    // new one is made. Emptying an active slot is the second case, as no type differs from the
    // instance's type.
    if (ioEffect.mInstanceID > 0 && SameType(ioEffect.mInstanceType, ioEffect.mWishedType))
        UpdateSameInstance(ioEffect, inNth, inCanSend);
    else if (ioEffect.mInstanceID > 0)
    {
        if (!inCanSend)
            return Wait(ioEffect, inNth, eWork_Delete);
        Cmn_Trace("Deleting plugin '%s' @ %d\n", TypeName(ioEffect.mInstanceType).c_str(), inNth);
        if (PostSlotRequest(IPC_MessageClass_PluginControl::eDelete, inNth, ioEffect.mInstanceType,
                            ioEffect.mInstanceID, 0, nullptr))
        {
            SetEffectState(ioEffect, eFX_EffectState_DestructingPrevious);
            mPending.erase(eWork_Delete + inNth - 1);
        }
        // A deletion changes what the cards hold, so their state is asked for again with the next
        // update.
        mCardInfoWanted = true;
    }
    else
        UpdateWithoutInstance(ioEffect, inNth, inCanSend);
}

// Adjusts a running instance in a fixed order: side chain, bypass, setting. inCanSend was worked
// out once for the call, while SendSettings asks CanSendNow itself; after a side chain or bypass
// request in this call the setting is therefore queued.
void FX_Rack::UpdateSameInstance(FX_RackEffect& ioEffect, int32_t inNth, bool inCanSend)
{
    const bool inactive = FX_IsInactiveForAReason(ioEffect.mState);
    if (!inactive)
        SetEffectState(ioEffect, eFX_EffectState_Ready);
    if (ioEffect.mSideChainEnabled != ioEffect.mWishedSideChainEnable && !inactive)
    {
        if (!inCanSend)
            mPending.insert(eWork_SideChain + inNth - 1);
        else
        {
            Cmn_Trace("Change side chain enable for plugin @ %d\n", inNth);
            if (!AcquireOrReleaseSideChainTDMPort(ioEffect))
            {
                Cmn_Trace("myAcquireOrReleaseSideChainTDMPort(inEffect) failed for plugin @ %d\n",
                          inNth);
                SetEffectState(ioEffect, eFX_EffectState_InactiveNotEnoughTDMSlots);
            }
            else if (PostSlotRequest(IPC_MessageClass_PluginControl::eSetSideChainEnable, inNth,
                                     ioEffect.mWishedType, ioEffect.mInstanceID,
                                     ioEffect.mSideChainPort, nullptr))
                mPending.erase(eWork_SideChain + inNth - 1);
            else
                Cmn_Trace("PostAMessage(eMessageID_SetSideChainEnable) failed for plugin @ %d\n",
                          inNth);
        }
    }
    if (ioEffect.mWishedBypass != ioEffect.mBypassed || ioEffect.mBypassRequestPending)
    {
        if (FX_IsInactiveForAReason(ioEffect.mState))
            SetActualBypassToWished(ioEffect);
        // Taking a plug-in out of bypass waits for its settings; bypassing it never does.
        else if (inCanSend && mSettingsCredit > 0 &&
                 (ioEffect.mWishedBypass || !ioEffect.mSettingPending))
        {
            Cmn_Trace("Bypass request for '%s' @ %d: %s\n", TypeName(ioEffect.mWishedType).c_str(),
                      inNth, ioEffect.mWishedBypass ? "bypass" : "in");
            if (PostSlotRequest(IPC_MessageClass_PluginControl::eSetBypass, inNth,
                                ioEffect.mWishedType, ioEffect.mInstanceID,
                                ioEffect.mWishedBypass ? 1 : 0, nullptr))
            {
                mPending.erase(eWork_Bypass + inNth - 1);
                ioEffect.mBypassRequestPending = false;
            }
            else
                SetActualBypassToWished(ioEffect);
        }
        else
            mPending.insert(eWork_Bypass + inNth - 1);
    }
    // Comes after the bypass step on purpose: leaving bypass with a setting still open has just
    // queued its key, and once the setting is sent here the queued bypass request may go out.
    if (ioEffect.mSettingPending)
        SendSettings(inNth);
}

void FX_Rack::UpdateWithoutInstance(FX_RackEffect& ioEffect, int32_t inNth, bool inCanSend)
{
    // An empty slot is Ready: it has reached its wish, and GetNumberEffectsToRestore does not
    // count it.
    if (!ioEffect.mWishedType)
    {
        ioEffect.mInstanceType = nullptr;
        SetActualBypassToWished(ioEffect);
        SetEffectState(ioEffect, eFX_EffectState_Ready);
        return;
    }
    // Without this stop each update would try again to create a plug-in that has already failed.
    // SetEffectType and SetActive clear the state when the user wants a new attempt.
    if (FX_IsInactiveForAReason(ioEffect.mState))
        return SetActualBypassToWished(ioEffect);
    if (!inCanSend)
        return Wait(ioEffect, inNth, eWork_Instantiate);
    // Tested only when the slot's turn has come, so a type that the host declares while the slot
    // waits is still found.
    if (ioEffect.mWishedType->GetPaliskReference() < 0)
        return SetEffectState(ioEffect, eFX_EffectState_InactivePlugInNotPresent);
    Cmn_Trace("Instantiating '%s' @ %d\n", TypeName(ioEffect.mWishedType).c_str(), inNth);
    if (!AcquireTDMPorts(ioEffect))
        return SetEffectState(ioEffect, eFX_EffectState_InactiveNotEnoughTDMSlots);
    // Bit 1 is the side chain and bit 0 the bypass: a bypassed plug-in with its side chain on
    // gives 3. The bypass travels with the request, which is why the open bypass request can be
    // cleared below.
    const int32_t parameter =
        (ioEffect.mWishedSideChainEnable ? 2 : 0) | (ioEffect.mWishedBypass ? 1 : 0);
    if (PostSlotRequest(IPC_MessageClass_PluginControl::eInstantiate, inNth, ioEffect.mWishedType,
                        -1, parameter, &ioEffect))
    {
        ioEffect.mBypassRequestPending = false;
        SetEffectState(ioEffect, eFX_EffectState_Constructing);
        mPending.erase(eWork_Instantiate + inNth - 1);
    }
    else
        ReleaseTDMPorts(ioEffect);
    mCardInfoWanted = true;
}

void FX_Rack::UpdateWishedInactive(FX_RackEffect& ioEffect, int32_t inNth, bool inCanSend)
{
    if (ioEffect.mInstanceID < 1)
    {
        // These two reasons say more than "switched off by the user" and are kept; any other state
        // becomes Inactive User.
        if (ioEffect.mState != eFX_EffectState_InactiveLastSaveAs &&
            ioEffect.mState != eFX_EffectState_InactiveRackCondition)
            SetEffectState(ioEffect, eFX_EffectState_InactiveUser);
        SetActualBypassToWished(ioEffect);
        return;
    }
    if (!inCanSend)
        return Wait(ioEffect, inNth, eWork_Delete);
    Cmn_Trace("Delete plugin '%s' @ %d\n", TypeName(ioEffect.mInstanceType).c_str(), inNth);
    if (PostSlotRequest(IPC_MessageClass_PluginControl::eDelete, inNth, ioEffect.mInstanceType,
                        ioEffect.mInstanceID, 0, nullptr))
    {
        mPending.erase(eWork_Delete + inNth - 1);
        SetEffectState(ioEffect, eFX_EffectState_Destructing);
    }
}

// Works through the queue until it is empty or sending has to stop. Each key is removed before its
// update, which may insert it again if the work still cannot be done.
void FX_Rack::ProcessPending()
{
    if (!mPending.empty() && mState == eFX_RackState_Ready)
        mState = eFX_RackState_Busy;
    // The search starts past the last key handled, so a key that an update puts back is not met
    // again in this pass; starting from the beginning each time could loop without end.
    int32_t from = 0;
    while (CanSendNow() && !mPending.empty())
    {
        const auto next = mPending.lower_bound(from);
        if (next == mPending.end())
            break;
        const int32_t key = *next;
        // The hundreds are the kind of work and the rest is the slot: key 203 is kind 200 for slot
        // 4. This needs kinds that are multiples of 100 and at most 100 slots, and lower kinds go
        // first.
        const int32_t kind = key - key % 100;
        // Without credit the pass ends here and the key stays in the queue, as do all later ones,
        // so the rack is not reported Ready.
        if ((kind == eWork_Bypass || kind == eWork_Settings) && mSettingsCredit <= 0)
            break;
        mPending.erase(next);
        UpdateEffect(key % 100 + 1, true);
        from = key + 1;
    }
    // Ready means that the queue is empty and no request was posted in this pass; a posted one has
    // left the rack Busy Pending, and CanSendNow is false.
    if (CanSendNow() && mPending.empty())
        SetRackState(eFX_RackState_Ready);
}

// ---- TDM ports --------------------------------------------------------------------------------

int32_t FX_Rack::NeededSideChainPorts(const FX_RackEffect& inEffect) const
{
    // A side chain port is needed only if the type supports one: the wish may be set for a type
    // without a side chain and then costs no port.
    return inEffect.mWishedType && inEffect.mWishedType->SupportsSideChain() &&
                   inEffect.mWishedSideChainEnable
               ? 1
               : 0;
}

void FX_Rack::PublishPools()
{
    mHardware.PublishFreePorts(GetNumberFreeInputPorts(), GetNumberFreeOutputPorts());
}

int32_t FX_Rack::GetNumberFreeInputPorts() const
{
    return static_cast<int32_t>(mInputPortPool.size());
}

int32_t FX_Rack::GetNumberFreeOutputPorts() const
{
    return static_cast<int32_t>(mOutputPortPool.size());
}

// Takes all ports that the wished type needs, or none; the slot must have a wished type. Both
// pools are tested before the first port is taken, so a failure cannot leave a slot with half its
// ports.
bool FX_Rack::AcquireTDMPorts(FX_RackEffect& ioEffect)
{
    if (!mHardware.IsHardwarePresent())
        return Cmn_Assert::FailedVerify("IsHardwarePresent()", __FILE__, __LINE__);
    const auto inputs = static_cast<size_t>(ioEffect.mWishedType->GetNumberInputs());
    const auto outputs = static_cast<size_t>(ioEffect.mWishedType->GetNumberOutputs());
    const int32_t sideChain = NeededSideChainPorts(ioEffect);
    // Ports that already fit in number are kept. Otherwise the old ones go back first, so that
    // they count as free in the tests below.
    if (ioEffect.mInputPorts.size() == inputs && ioEffect.mOutputPorts.size() == outputs &&
        (ioEffect.mSideChainPort >= 0) == (sideChain == 1))
        return true;
    ReleaseTDMPorts(ioEffect);
    const int32_t n = NumberOf(ioEffect);
    // The side chain takes its port from the input pool too: a type with 2 inputs and its side
    // chain on needs 3 free input ports, and with 2 free it is refused.
    if (mInputPortPool.size() < inputs + static_cast<size_t>(sideChain))
    {
        Cmn_Trace("Not enough TDM input slots for effect #%d. %d+%d needed, only %d are "
                  "available.\n",
                  n, static_cast<int32_t>(inputs), sideChain, GetNumberFreeInputPorts());
        return false;
    }
    if (mOutputPortPool.size() < outputs)
    {
        Cmn_Trace("Not enough TDM output slots for effect #%d. %d needed, only %d are "
                  "available.\n",
                  n, static_cast<int32_t>(outputs), GetNumberFreeOutputPorts());
        return false;
    }
    auto take = [](std::deque<int32_t>& ioPool)
    {
        const int32_t port = ioPool.front();
        ioPool.pop_front();
        return port;
    };
    for (size_t i = 0; i < inputs; ++i)
        ioEffect.mInputPorts.push_back(take(mInputPortPool));
    if (sideChain)
        ioEffect.mSideChainPort = take(mInputPortPool);
    for (size_t i = 0; i < outputs; ++i)
        ioEffect.mOutputPorts.push_back(take(mOutputPortPool));
    PublishPools();
    return true;
}

// Ports go to the back of the pools while new ones are taken from the front, so a freed port is
// reused last. Calling this for a slot without ports adds nothing to the pools.
void FX_Rack::ReleaseTDMPorts(FX_RackEffect& ioEffect)
{
    if (mHardware.IsHardwarePresent())
    {
        mInputPortPool.insert(mInputPortPool.end(), ioEffect.mInputPorts.begin(),
                              ioEffect.mInputPorts.end());
        if (ioEffect.mSideChainPort >= 0)
            mInputPortPool.push_back(ioEffect.mSideChainPort);
        mOutputPortPool.insert(mOutputPortPool.end(), ioEffect.mOutputPorts.begin(),
                               ioEffect.mOutputPorts.end());
    }
    ioEffect.mInputPorts.clear();
    ioEffect.mOutputPorts.clear();
    // -1 marks a slot without a side chain port; the comparisons with zero elsewhere depend on it.
    ioEffect.mSideChainPort = -1;
    PublishPools();
}

// Changes just the side chain port of a slot and leaves its other ports alone. Nothing is done
// when the port already fits the wish, so SetSideChainEnable and UpdateSameInstance can both call
// it for one change.
bool FX_Rack::AcquireOrReleaseSideChainTDMPort(FX_RackEffect& ioEffect)
{
    if (!mHardware.IsHardwarePresent())
        return Cmn_Assert::FailedVerify("IsHardwarePresent()", __FILE__, __LINE__);
    const bool needed = NeededSideChainPorts(ioEffect) == 1;
    if (needed == (ioEffect.mSideChainPort >= 0))
        return true;
    if (needed)
    {
        if (mInputPortPool.empty())
        {
            Cmn_Trace("No TDM input slots available for effect #%d's side chain.\n",
                      NumberOf(ioEffect));
            return false;
        }
        ioEffect.mSideChainPort = mInputPortPool.front();
        mInputPortPool.pop_front();
    }
    else
    {
        mInputPortPool.push_back(ioEffect.mSideChainPort);
        ioEffect.mSideChainPort = -1;
    }
    PublishPools();
    return true;
}

int32_t FX_Rack::GetInputPort(int32_t inNthEffect, int32_t inPortIndex) const
{
    const FX_RackEffect* effect = Slot(inNthEffect, cBadEffectText);
    if (!effect)
        return -1;
    // Port indexes start at 0, unlike slot numbers. A bad index is reported, and the comma
    // expression then returns -1; GetOutputPort works the same way.
    if (inPortIndex < 0 || static_cast<size_t>(inPortIndex) >= effect->mInputPorts.size())
        return Cmn_Assert::FailedVerify("inPortIndex < effect.mInputPorts.size()", __FILE__,
                                        __LINE__),
               -1;
    return effect->mInputPorts[static_cast<size_t>(inPortIndex)];
}

int32_t FX_Rack::GetOutputPort(int32_t inNthEffect, int32_t inPortIndex) const
{
    const FX_RackEffect* effect = Slot(inNthEffect, cBadEffectText);
    if (!effect)
        return -1;
    if (inPortIndex < 0 || static_cast<size_t>(inPortIndex) >= effect->mOutputPorts.size())
        return Cmn_Assert::FailedVerify("inPortIndex < effect.mOutputPorts.size()", __FILE__,
                                        __LINE__),
               -1;
    return effect->mOutputPorts[static_cast<size_t>(inPortIndex)];
}

int32_t FX_Rack::GetSideChainPort(int32_t inNthEffect) const
{
    const FX_RackEffect* effect = Slot(inNthEffect, cBadEffectText);
    return effect ? effect->mSideChainPort : -1;
}

// ---- a show's slots ---------------------------------------------------------------------------

void FX_Rack::Save(St_Storage& outStorage) const
{
    // Saves the wishes, not what the host runs, so a show saved while a plug-in is missing or
    // still loading keeps it. Restore reads the fields in this order and with these sizes; a
    // change here needs the same change there.
    auto* array = outStorage.ProvideElement<St_Array<St_Serial>>(cRackAssignmentsKey);
    array->SetSize(cMaxNumberRackEffects);
    for (int32_t n = 1; n <= cMaxNumberRackEffects; ++n)
    {
        const FX_RackEffect& effect = mEffects[static_cast<size_t>(n - 1)];
        St_Serial& element = (*array)[static_cast<uint32_t>(n - 1)];
        // The show document is kept from one save to the next: each element is written anew, and
        // a slot emptied since is saved empty.
        element = St_Serial();
        if (!effect.mWishedType)
            continue;
        const FX_EffectTypeID id = effect.mWishedType->GetTypeID();
        // The size is written even when it is 0. An entry with a 100-byte setting takes 12 + 2 + 4
        // + 100 = 118 bytes.
        const uint32_t size = effect.mSetting ? effect.mSetting->GetDataSize() : 0;
        // Its buffer reserved whole: ID, two flags, the size, the setting.
        element.Reserve(static_cast<uint32_t>(sizeof(id)) + 2 + sizeof(size) + size);
        element.Put(id.mManufacturerID);
        element.Put(id.mProductID);
        element.Put(id.mTypeID);
        element.Put(static_cast<uint8_t>(effect.mWishedActive ? 1 : 0));
        element.Put(static_cast<uint8_t>(GetBypass(n) ? 1 : 0));
        element.Put(size);
        if (size)
            element.Write(effect.mSetting->GetDataPtr(), size);
    }
}

// Sets the slots through the normal setters, so listeners hear of each change. The show's types
// must be in the catalogue by then, as SetEffectType refuses an ID that it cannot find. Without
// the array in the storage the rack stays as it is.
void FX_Rack::Restore(St_Storage& inStorage)
{
    auto* array = inStorage.FindElement<St_Array<St_Serial>>(cRackAssignmentsKey);
    if (!array)
        return;
    // Keeps the first slot's request from going out before the rest of the show is recorded.
    const bool wasSuspended = Suspend();
    // A longer array is cut to the rack's size; with a shorter one the slots beyond it are not
    // touched.
    const uint32_t count = std::min<uint32_t>(array->GetSize(), cMaxNumberRackEffects);
    for (uint32_t i = 0; i < count; ++i)
    {
        const int32_t n = static_cast<int32_t>(i) + 1;
        St_Serial& element = (*array)[i];
        // The element may have been read before, and a second load would otherwise begin where the
        // last one ended.
        element.ResetReadPositions();
        FX_EffectTypeID id;
        uint8_t active = 0;
        uint8_t bypass = 0;
        // An entry that is too short, which includes the empty one that Save writes for an empty
        // slot, clears the slot and makes it active and not bypassed.
        if (!element.Read(&id.mManufacturerID, 4) || !element.Read(&id.mProductID, 4) ||
            !element.Read(&id.mTypeID, 4) || !element.Read(&active, 1) || !element.Read(&bypass, 1))
        {
            SetEffectType(n, FX_EffectTypeID{});
            SetActive(n, true);
            SetBypass(n, false);
            continue;
        }
        // The type comes first, because a change of type throws the setting away; one that was set
        // earlier would be lost.
        SetEffectType(n, id);
        SetActive(n, active != 0);
        SetBypass(n, bypass != 0);
        uint32_t size = 0;
        // The size is compared with the bytes that are really left before any memory is taken. An
        // entry that claims 5000 bytes with 40 left keeps its type and flags and gets no setting.
        if (id == FX_EffectTypeID{} || !element.Read(&size, 4) || size < 1 ||
            size > element.GetRemaining())
            continue;
        std::vector<uint8_t> bytes(size);
        if (!element.Read(bytes.data(), size))
            continue;
        FX_EffectSetting setting;
        setting.InitFromPtr(bytes.data(), size);
        // The setting is not passed as a reference, but if the type change has cleared the old
        // reference, SetEffectSetting still marks the slot as being at its reference.
        if (GetEffectType(n))
            SetEffectSetting(n, setting, false);
    }
    // If the rack was suspended before the load, the caller who suspended it decides when sending
    // starts again.
    if (!wasSuspended)
        Resume();
}
