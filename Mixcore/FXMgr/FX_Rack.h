// The effect rack: the console's 100 plug-in positions, reconciled with what the plug-in host runs.
// The console states per slot the type it wants, active or not, bypassed or not, side chain and
// settings; the rack sends the host the requests that get there (one outstanding settings or
// bypass request at a time), follows each slot's state from the host's replies, hands out the
// TDM ports of the plug-ins and tells one listener of every change. It is the server end of the
// host's pipe to the data model (whose handler gives it the host's statuses and Plug-in Control
// messages) and owns the client pipe to the host and the host process, which it starts, watches
// and rebuilds after a loss.
//
// Everything runs on the data model's event-manager thread; no lock is taken.
#pragma once

#include "Mixcore/FXMgr/FX_DSPCardList.h"
#include "Mixcore/FXMgr/FX_EffectPageObserver.h"
#include "Mixcore/FXMgr/FX_FromHostPipe.h"
#include "Mixcore/FXMgr/FX_Mgr.h"
#include "Mixcore/FXMgr/FX_PaliskLink.h"
#include "Mixcore/FXMgr/FX_RackEffect.h"
#include "Mixcore/Public/Engine/FX_Interface.h"
#include "Mixcore/Public/Vocabulary/DM_OutputAssignments.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <vector>

class FX_EffectSetting;
class St_Storage;

// The listener base comes first: the pipe base is given it while the rack is being made.
class FX_Rack : private FX_IF_HostListener,
                public FX_FromHostPipe,
                public FX_IF_Rack,
                public FX_IF_RackTypeUser
{
public:
    // Work keys of mPending: base + (slot - 1); ordered, so deletions come first.
    enum EWorkKind : int32_t
    {
        eWork_Delete = 0,
        eWork_Instantiate = 100,
        eWork_SideChain = 200,
        eWork_Bypass = 300,
        eWork_Settings = 400,
    };

    FX_Rack(FX_Mgr& inManager, FX_IF_RackHardware& inHardware,
            const FX_DSPLibrary& inLibrary = FX_DSPLibrary());
    ~FX_Rack() override;

    // Sets up both pipes (the server end is for the caller to register with its event manager).
    // False when the pipe from the host cannot be served: no host could then reach the rack, so
    // switching on says the host cannot be started instead of starting one.
    bool InitPipes();
    // The host program and its command line; "Palisk" beside the programs unless set.
    void SetHostProgram(const Cmn_String& inExecutable, const Cmn_String& inArguments);

    // FX_IF_Rack (the data model's view)
    bool HoldUpdates() override { return Suspend(); }
    void ReleaseUpdates() override { Resume(); }
    int32_t GetNumberFreeInputPorts() const override;
    int32_t GetNumberFreeOutputPorts() const override;
    bool GetActivePlugInDelay(int32_t inRackPos, int32_t& outDelay) const override;
    void ResetPlugInHostConsole() override { OpenPaliskConsoleWindow(); }
    void ShowPlugInWindow(bool inShow) override { ShowPaliskWindow(inShow); }
    bool HasPlugInWindow(int32_t inRackPos) const override;
    FX_EffectSetting* NewEffectSetting() const override;
    FX_EffectSetting* CopyEffectSetting(int32_t inRackPos) const override;
    FX_RackSlotRouting GetSlotRouting(int32_t inRackPos) const override;
    void SetSideChainSourceSet(int32_t inRackPos, bool inSet) override
    {
        SetSideChainEnable(inRackPos, inSet);
    }
    bool SetEffectSetting(int32_t inRackPos, const FX_EffectSetting& inSetting,
                          bool inIsReference) override;
    FX_EffectTypeID GetEffectTypeID(int32_t inRackPos) const override;
    bool SetEffectTypeID(int32_t inRackPos, const FX_EffectTypeID& inID) override
    {
        return SetEffectType(inRackPos, inID);
    }
    void ShowEffectEditor(int32_t inRackPos) override { SetFocusedEffect(inRackPos); }

    // FX_IF_RackTypeUser
    int32_t GetRackStateValue() const override { return mState; }
    bool IsEffectTypeUsed(const FX_IF_EffectType* inType) const override;
    void SaveSlots(St_Storage& outStorage) const override { Save(outStorage); }
    void RestoreSlots(St_Storage& inStorage) override { Restore(inStorage); }

    // Page observers: one per spec, in order; an observer's index is its place in the list.
    void CreateEffectPageObservers(const FX_EffectPageSpec* inSpecs, int32_t inCount);
    FX_EffectPageObserver* FindEffectPageObserver(const FX_EffectPageSpec& inSpec) const;

    // DSP cards
    // Sends the card information request now when nothing else is due, else with the next work.
    void RequestDSPCardInfo();
    // Card n counted from 1; none outside the list.
    const FX_Card* GetNthCard(int32_t inNth) const;
    bool ReserveDSP(bool inReserve, int32_t inCard, int32_t inDSP);
    void ReserveCardDSPs(bool inReserve, int32_t inCard, int32_t inDSP) override;
    const FX_DSPCardList& GetCards() const { return mCards; }

    // Slots
    bool Suspend();
    void Resume();
    EFX_RackState GetRackState() const { return mState; }
    int32_t GetNumberSlots() const { return cMaxNumberRackEffects; }
    bool IsEffectTypeUsed(const FX_EffectTypeID& inID) const;
    // The all-zero ID means none; an ID the catalogue does not know is refused.
    bool SetEffectType(int32_t inNthEffect, const FX_EffectTypeID& inID);
    const FX_EffectType* GetEffectType(int32_t inNthEffect) const;
    EFX_EffectState GetEffectState(int32_t inNthEffect) const;
    void SetBypass(int32_t inNthEffect, bool inBypass) override;
    bool GetBypass(int32_t inNthEffect) const;
    void SetActive(int32_t inNthEffect, bool inActive) override;
    bool GetActive(int32_t inNthEffect) const;
    void SetSideChainEnable(int32_t inNthEffect, bool inEnable);
    bool GetSideChainEnable(int32_t inNthEffect) const;
    int32_t GetFirstBusySlot() const;
    // The active plug-ins the console wants that do not run (yet): what a recovery still has to
    // bring back.
    int32_t GetNumberEffectsToRestore() const;
    const FX_EffectSetting* GetEffectSetting(int32_t inNthEffect) const;
    bool IsEffectSettingReference(int32_t inNthEffect) const;
    int32_t RequestSettingsFlush();
    int32_t GetInputPort(int32_t inNthEffect, int32_t inPortIndex) const;
    int32_t GetOutputPort(int32_t inNthEffect, int32_t inPortIndex) const;
    int32_t GetSideChainPort(int32_t inNthEffect) const;
    FX_IF_RackNotification* SetNotification(FX_IF_RackNotification* inListener);
    IPC_MessagePipe* GetFromPaliskPipe() { return this; }
    IPC_MessagePipe* GetToPaliskPipe() { return &mPipeToPalisk; }
    // The slot record, none outside 1 to 100.
    const FX_RackEffect* GetEffect(int32_t inNthEffect) const;
    void Save(St_Storage& outStorage) const;
    void Restore(St_Storage& inStorage);

    // Host supervision
    bool SetRackOn(bool inOn);
    bool IsRackOn() const { return mWishedOn; }
    bool CheckPalisk();
    bool ShowPaliskWindow(bool inShow);
    bool SetFocusedEffect(int32_t inNthEffect);
    void SetControlSurfaceType(int32_t inType) override;
    void SetTempo(float inBeatsPerMinute) override;
    bool SetTargetEffect(int32_t inNthEffect, bool inFlag) override;
    bool OpenPaliskConsoleWindow();
    // Kills the host, waits for it and handles the loss as a death.
    void KillPalisk();
    // Asks the host to end through an unhandled fault, as a test of the crash handling; whether
    // the request was sent.
    bool CrashPalisk();
    // The host ended (died) or a pipe lost its connection (not died).
    void PaliskLost(bool inDied);

    // Posts on the pipe to the host; whether it was written.
    virtual bool SendToPalisk(IPC_MessageBase& inMessage);
    // What ends the program when the host asks it to terminate (the data model's orderly end);
    // without one the request is only traced.
    void SetTerminateHandler(std::function<void()> inTerminate)
    {
        mTerminate = std::move(inTerminate);
    }

    // IPC_NamedPipe: messages are dropped while the pipe to the host is down.
    void ProcessARead(IPC_Buffer* inBuffer) override;
    void ConnectionEstablished(bool inAnnounced) override;
    void ConnectionLost() override;

protected:
    // Whether the pipe to the host can carry a message now.
    virtual bool IsPaliskPipeConnected();

private:
    // The host's card information (class 6).
    class CardInfoHandler : public ::IPC_IF_MessageHandler
    {
    public:
        explicit CardInfoHandler(FX_Rack& inRack) : mRack(inRack) {}
        void HandleMessage(IPC_Buffer* inBuffer) override;

    private:
        FX_Rack& mRack;
    };

    // The host's service messages (class 1).
    class ServiceHandler : public ::IPC_IF_MessageHandler
    {
    public:
        explicit ServiceHandler(FX_Rack& inRack) : mRack(inRack) {}
        void HandleMessage(IPC_Buffer* inBuffer) override;

    private:
        FX_Rack& mRack;
    };

    // FX_IF_HostListener
    void HostStatusReceived(const IPC_MessageClass_HostStatus& inMessage) override
    {
        HandleHostStatus(inMessage);
    }
    void PluginControlReceived(const IPC_MessageClass_PluginControl& inMessage) override
    {
        HandlePluginControl(inMessage);
    }

    // A type's name for traces ("???" for none), and whether two are the same type.
    static Cmn_String TypeName(const FX_EffectType* inType);
    static bool SameType(const FX_EffectType* inA, const FX_EffectType* inB);

    FX_RackEffect* Slot(int32_t inNthEffect, const char* inFailedText);
    const FX_RackEffect* Slot(int32_t inNthEffect, const char* inFailedText) const;
    int32_t NumberOf(const FX_RackEffect& inEffect) const;

    // Requests go to the host now: the rack is not suspended and is Ready or Busy (not waiting
    // for a reply).
    bool CanSendNow() const;

    // Reconciliation
    void ResetAllEffects();
    void UpdateEffect(int32_t inNthEffect, bool inForce);
    void UpdateWishedActive(FX_RackEffect& ioEffect, int32_t inNth, bool inCanSend);
    void UpdateSameInstance(FX_RackEffect& ioEffect, int32_t inNth, bool inCanSend);
    void UpdateWithoutInstance(FX_RackEffect& ioEffect, int32_t inNth, bool inCanSend);
    void UpdateWishedInactive(FX_RackEffect& ioEffect, int32_t inNth, bool inCanSend);
    void Wait(FX_RackEffect& ioEffect, int32_t inNth, int32_t inKey);
    void ProcessPending();
    void SetEffectState(FX_RackEffect& ioEffect, EFX_EffectState inState);
    void TakeBypass(FX_RackEffect& ioEffect, bool inBypassed, bool inForce);
    void SetActualBypassToWished(FX_RackEffect& ioEffect);
    void SendSettings(int32_t inNthEffect);
    bool PostSlotRequest(int32_t inID, int32_t inNth, const FX_EffectType* inType,
                         int32_t inInstanceID, int32_t inParameter, const FX_RackEffect* inPorts);
    void RequestCardInfo();

    // TDM ports
    int32_t NeededSideChainPorts(const FX_RackEffect& inEffect) const;
    bool AcquireTDMPorts(FX_RackEffect& ioEffect);
    void ReleaseTDMPorts(FX_RackEffect& ioEffect);
    bool AcquireOrReleaseSideChainTDMPort(FX_RackEffect& ioEffect);
    void PublishPools();

    // Messages of the host
    void HandleHostStatus(const IPC_MessageClass_HostStatus& inMessage);
    void HandlePluginControl(const IPC_MessageClass_PluginControl& inMessage);
    void HandleSettings(const IPC_MessageClass_PluginControl& inMessage);
    void ReceiveNewEffectState(const IPC_MessageClass_PluginControl& inMessage,
                               int32_t inTypeReference, int32_t inInstanceID, bool inBypass,
                               EFX_EffectState inNewState);
    void AdoptHostProcess(int32_t inProcessID);
    void SetTypeExtraInfo(const IPC_MessageClass_PluginControl& inMessage);
    void SetTypePageCounts(const IPC_MessageClass_PluginControl& inMessage);
    FX_EffectPageObserver* ObserverFor(const IPC_MessageClass_PluginControl& inMessage);
    void SendObserverList();
    // The observers watching the slot (all when 0) ask for their remembered page again.
    void ObserveAgain(int32_t inNthEffect);

    // Supervision
    void SetRackState(EFX_RackState inState);
    bool StartPalisk();
    void SendControlSurfaceType();
    bool IsPaliskRunning();

    FX_Mgr& mManager;
    FX_IF_RackHardware& mHardware;
    CardInfoHandler mCardInfoHandler{*this};
    ServiceHandler mServiceHandler{*this};
    std::function<void()> mTerminate;
    uint64_t mMadeAt;
    FX_PaliskProcess mPaliskProcess;
    FX_PaliskPipe mPipeToPalisk;
    std::array<FX_RackEffect, cMaxNumberRackEffects> mEffects;
    EFX_RackState mState = eFX_RackState_Off;
    bool mWishedOn = false;
    bool mServing = false;
    bool mSuspended = true;
    bool mPluginMute = true;
    int32_t mSettingsCredit = 1;
    bool mHandlingLoss = false;
    bool mUpdateRunning = false;
    std::set<int32_t> mPending;
    bool mCardInfoWanted = true;
    bool mWindowShown = false;
    bool mWishedWindowShown = false;
    int32_t mFocusedEffect = 0;
    int32_t mWishedFocusedEffect = 0;
    int32_t mControlSurfaceType = 0;
    int32_t mReferenceSerialCounter = 0;
    int32_t mFlushSerialCounter = 0;
    FX_IF_RackNotification* mNotification = nullptr;
    std::vector<std::unique_ptr<FX_EffectPageObserver>> mEffectPageObservers;
    FX_DSPCardList mCards;
    std::deque<int32_t> mInputPortPool;
    std::deque<int32_t> mOutputPortPool;
};
