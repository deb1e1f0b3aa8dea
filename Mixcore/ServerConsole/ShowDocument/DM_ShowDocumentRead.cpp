// LoadDocument: the show document into the console, the parts its load flags name, with the
// console kept safe meanwhile: clients see the transaction flag, the stage is muted, the console
// is in config mode, and the targets and the interaction options that selecting strips would
// disturb are held until the end.
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/ServerConsole/DM_IF_ConsoleHardware.h"
#include "Mixcore/ServerConsole/ShowDocument/DM_ShowDocumentParts.h"
#include "Mixcore/ServerConsole/ShowDocument/DM_ShowDocumentSnapshots.h"
#include "Platform/Plt_Thread.h"
#include "Shared/LS_Startel.h"

#include <optional>
#include <stdexcept>

namespace
{
constexpr uint32_t kMuteSettleMs = 100;
constexpr uint32_t kUnmuteDelayMs = 1000;
// The banking update waits while this is pending; the load works the banking out itself.
constexpr uint64_t kBankingUpdateDelay = 5;
constexpr int32_t kCancelInputSelection = 1;
constexpr int32_t kCancelOutputSelection = 2;

bool IsRebuild(ELoadOperation inOperation)
{
    return inOperation == eLoadOperation_MonoStereo || inOperation == eLoadOperation_MoveStrips;
}

// The stage and local outputs muted at once while the console changes, released a second after
// the load. A rebuild keeps the events, so an event whose logic holds the stage muted keeps it so.
class LoadMuting
{
public:
    LoadMuting(DM_ServerConsole& ioConsole, ELoadOperation inOperation)
        : mConsole(ioConsole), mOperation(inOperation)
    {
        mConsole.SetStageMuted(true, 0);
        mConsole.SetLocalMuted(true, 0);
        Plt_Sleep(kMuteSettleMs);
    }
    ~LoadMuting()
    {
        if (!IsRebuild(mOperation) ||
            !mConsole.IsEventActionTypeActive(eEventActionType_MuteAllStageOutputs))
            mConsole.SetStageMuted(false, kUnmuteDelayMs);
        mConsole.SetLocalMuted(false, kUnmuteDelayMs);
    }
    LoadMuting(const LoadMuting&) = delete;
    LoadMuting& operator=(const LoadMuting&) = delete;

private:
    DM_ServerConsole& mConsole;
    ELoadOperation mOperation;
};

// What the load sets back whatever happens: the load operation in progress and the transaction.
class LoadFrame
{
public:
    LoadFrame(DM_ServerConsole& ioConsole, ELoadOperation inOperation)
        : mConsole(ioConsole), mPrevious(ioConsole.mCurrentLoadOperation)
    {
        mConsole.mCurrentLoadOperation = inOperation;
    }
    ~LoadFrame() { mConsole.mCurrentLoadOperation = mPrevious; }
    LoadFrame(const LoadFrame&) = delete;
    LoadFrame& operator=(const LoadFrame&) = delete;

private:
    DM_ServerConsole& mConsole;
    ELoadOperation mPrevious;
    DM_ConsoleTransaction mTransaction;
};

// While it lives, selecting strips moves no target and the targets refuse requests; released
// before the held targets are set again, and at the latest when a load gives up.
class TargetHold
{
public:
    explicit TargetHold(DM_ServerConsole& ioConsole) : mConsole(ioConsole)
    {
        ++mConsole.mTargetingSuspended;
    }
    ~TargetHold() { Release(); }
    TargetHold(const TargetHold&) = delete;
    TargetHold& operator=(const TargetHold&) = delete;
    void Release()
    {
        if (mHeld)
            --mConsole.mTargetingSuspended;
        mHeld = false;
    }

private:
    DM_ServerConsole& mConsole;
    bool mHeld = true;
};

// State part, steps 2 and 3: no select-button or edit mode, no target.
void BeginStatePart(DM_ServerConsole& ioConsole, DM_ShowLoadState& ioState)
{
    ioConsole.GetHardware().BeginStageUpdate();
    ioConsole.SetSelectButtonMode(ESelectButtonMode(0), false, true);
    ioState.mHeldConfigMode = ioConsole.CancelEditModes(true);
    ioConsole.mBankingWord.RequestSetValue(kBankingUpdateDelay);
    for (bool input : {true, false})
        DM_StripTarget(ioConsole, input).RequestSetValue(DM_StripType());
}

// Steps 4 and 5: the routings, strips and outputs emptied for the show's, nothing selected, no
// fader holding a channel, and solos moving no target.
void ClearForLoad(DM_ServerConsole& ioConsole)
{
    for (int32_t rackPos = 1; rackPos <= cMaxNumberRackEffects; ++rackPos)
    {
        ioConsole.ResetEffectPatch(rackPos);
        ioConsole.mRackSlots[rackPos - 1].mExternalSource.RequestSetValue(DM_ExternalSource());
    }
    for (int32_t nth = 1; nth <= ioConsole.GetTotalNumberStrips(); ++nth)
        ioConsole.GetNthStrip(nth)->Reset(false);
    for (int32_t nth = 1; nth <= cMaxNumberOutputs; ++nth)
    {
        DM_PatchBayIO output;
        output.SetFromNthOutput(nth);
        DM_OutputUser user;
        if (!ioConsole.mOutputAssignments.GetValue().GetAssignment(output, user))
            continue;
        // The inserts and the rack, which own the other users, are read again anyway.
        if (user.IsStripOutput() || user.GetUserType() == eOutputUserType_MonitorBus)
            ioConsole.FreeOutput(output);
        else
            ioConsole.UnassignOutput(output);
    }
    ioConsole.DeselectStrips(false, false, false);
    // The faders hold the show's channels only: its strips say which once they are read.
    for (auto& bankSafe : ioConsole.mBankSafeTypes)
        bankSafe.RequestSetValue(EBankSafeType{});
    DM_SelectOnSolo(ioConsole, true).RequestSetValue(false);
    DM_SelectOnSolo(ioConsole, false).RequestSetValue(false);
}

// The target kept through the load, when it still names a strip; else inFallback.
DM_StripType HeldTarget(DM_ServerConsole& ioConsole, DM_StripType inTarget,
                        const DM_MicLineConvertor* inConvertor, DM_StripType inFallback)
{
    if (inTarget.GetType() == eStripType_Input_MicLine && inConvertor != nullptr)
    {
        int32_t newIndex = -1;
        if (inConvertor->OldToNewStrip(inTarget.GetIndex(), newIndex))
            inTarget = DM_StripType(eStripType_Input_MicLine, newIndex);
        else
        {
            Cmn_Assert::FailedVerify(
                "inConvertor->OldToNewStrip(lastInputTarget.GetIndex(), newTargetStripIndex)",
                __FILE__, __LINE__);
            inTarget = DM_StripType();
        }
    }
    return !inTarget.IsNone() && ioConsole.StripIsAvailable(inTarget) ? inTarget : inFallback;
}

void EndStatePart(DM_ServerConsole& ioConsole, const DM_ShowLoadState& inState, TargetHold& ioHold)
{
    ioConsole.CancelEditModes(inState.mHeldConfigMode);
    ioHold.Release();
    DM_CSTargetIsInput(ioConsole).RequestSetValue(inState.mTargetIsInput);
    DM_StripTarget(ioConsole, true)
        .RequestSetValue(HeldTarget(ioConsole, inState.mLastInputTarget,
                                    inState.mContext.mConvertor,
                                    DM_StripType(eStripType_Input_MicLine, 0)));
    DM_StripTarget(ioConsole, false)
        .RequestSetValue(HeldTarget(ioConsole, inState.mLastOutputTarget, nullptr,
                                    DM_StripType(eStripType_Output_Aux, 0)));
    DM_SelectOnSolo(ioConsole, true).RequestSetValue(inState.mEngagingInputSolosChangesTarget);
    DM_SelectOnSolo(ioConsole, false).RequestSetValue(inState.mEngagingOutputSolosChangesTarget);
    ioConsole.UpdateAllSafeFlags(DM_StripType());
}

// The state part: the strips and the settings, each part by its flags.
void ReadStatePart(DM_ServerConsole& ioConsole, const St_Storage& inDocument, uint32_t inFlags,
                   DM_ShowLoadState& ioState)
{
    DM_LoadContext& context = ioState.mContext;
    const bool settings = (inFlags & eLoadFlag_NonSnapshotableState) != 0;
    const bool rebuild = IsRebuild(context.mOperation);
    std::optional<LoadMuting> muting;
    if (!LS_Startel::IsStandAlone())
        muting.emplace(ioConsole, context.mOperation);
    BeginStatePart(ioConsole, ioState);
    TargetHold hold(ioConsole);
    // A show file starts from the defaults; a rebuild reads back the console it saved.
    if (!rebuild)
        ioConsole.ResetConsoleSettings();
    ClearForLoad(ioConsole);
    if (settings)
    {
        DM_ReadDevices(ioConsole, inDocument);
        DM_ReadConsoleOptions(ioConsole, inDocument, ioState);
    }
    DM_ReadStrips(ioConsole, inDocument, context);
    DM_ReadMiscSettings(ioConsole, inDocument, settings);
    DM_ReadInputs(ioConsole, inDocument, context);
    DM_ReadRack(ioConsole, inDocument, context);
    DM_ReadGraphicEQs(ioConsole, inDocument);
    DM_ReadOutputRouting(ioConsole, inDocument, context);
    ioConsole.UpdateFaderBankingInfo(true);
    ioConsole.RestoreBankSafeAfterLoad();
    ioConsole.mInputStripLayout.NotifyClients();
    if (settings && !rebuild)
        DM_ReadEvents(ioConsole, inDocument, context, ioState.mFootswitchFunctions);
    else if (context.mConvertor != nullptr && ioConsole.ConvertEventChannels(context.mConvertor))
        ioConsole.EventsChanged(DM_ServerConsole::cEventsListChanged |
                                DM_ServerConsole::cEventsTriggersChanged |
                                DM_ServerConsole::cEventsActionsChanged);
    EndStatePart(ioConsole, ioState, hold);
    if (settings)
        DM_ReadRecallSafe(ioConsole, inDocument, context);
    ioConsole.GetHardware().EndStageUpdate();
}

int32_t ReadDocument(DM_ServerConsole& ioConsole, LS_ShowFile& inDocument, uint32_t inFlags,
                     DM_ShowLoadState& ioState)
{
    DM_LoadContext& context = ioState.mContext;
    if (context.mOperation != eLoadOperation_Reload)
    {
        ioConsole.mLoadedShows.clear();
        ioConsole.mCurrentShow = DM_ServerConsole::LoadedShow{};
    }
    ioConsole.mXFade.RequestSetValue(DM_XFade{});
    const bool snapshots = (inFlags & eLoadFlag_SnapshotList) != 0;
    const bool state =
        (inFlags & (eLoadFlag_SnapshotableState | eLoadFlag_NonSnapshotableState)) != 0;
    if (!Cmn_VERIFY(ioConsole.GetSnapshotList() != nullptr) ||
        !Cmn_VERIFY(ioConsole.GetEventList() != nullptr))
        return cLoadDocument_Done;
    if (snapshots)
        DM_ClearSnapshotList(ioConsole);
    ioState.mChaseToRestore =
        context.mOperation == eLoadOperation_Reload && DM_IsChasingTimeCode(ioConsole).GetValue();
    if (snapshots)
        ioConsole.SetChasingTimeCode(false);
    const St_Storage& document = inDocument.GetDocument();
    if (state)
        ReadStatePart(ioConsole, document, inFlags, ioState);
    if (snapshots)
        DM_ReadSnapshots(ioConsole, document, context);
    if (snapshots || (inFlags & eLoadFlag_SnapshotableState) != 0)
        DM_ReadLastRecalled(ioConsole, document);
    if ((inFlags & eLoadFlag_PreviewState) != 0)
        DM_ReadPreviewState(ioConsole, document, context);
    if (context.mOperation == eLoadOperation_Manual ||
        context.mOperation == eLoadOperation_AutoSaved)
    {
        ioConsole.ExecuteCancelCommand(kCancelInputSelection);
        ioConsole.ExecuteCancelCommand(kCancelOutputSelection);
    }
    if (ioState.mChaseToRestore)
        ioConsole.SetChasingTimeCode(true);
    return context.mResultFlags | cLoadDocument_Done;
}
} // namespace

DM_ShowLoadState::DM_ShowLoadState(DM_ServerConsole& inConsole)
    : mTargetIsInput(DM_CSTargetIsInput(inConsole).GetValue()),
      mLastInputTarget(DM_StripTarget(inConsole, true).GetValue()),
      mLastOutputTarget(DM_StripTarget(inConsole, false).GetValue()),
      mEngagingInputSolosChangesTarget(DM_SelectOnSolo(inConsole, true).GetValue()),
      mEngagingOutputSolosChangesTarget(DM_SelectOnSolo(inConsole, false).GetValue())
{
}

int32_t DM_ServerConsole::LoadDocument(ELoadOperation inOperation, LS_ShowFile& inDocument,
                                       uint32_t inLoadFlags, const DM_MicLineConvertor* inConvertor)
{
    const LoadFrame frame(*this, inOperation);
    DM_ShowLoadState state(*this);
    DM_LoadContext& context = state.mContext;
    context.mOperation = inOperation;
    context.mFileVersion = inDocument.GetVersion();
    const CME_ConfigDescriptor current = mConfiguration.GetValue();
    context.mCurrentConfig = &current;
    context.mFileConfig = inDocument.GetConfigDescriptor();
    context.mConvertor = inConvertor;
    context.mFromFile =
        inOperation == eLoadOperation_Manual || inOperation == eLoadOperation_AutoSaved;
    try
    {
        return ReadDocument(*this, inDocument, inLoadFlags, state);
    }
    catch (const std::runtime_error& inError)
    {
        char message[512];
        std::snprintf(message, sizeof(message), "LoadDocument threw the std::runtime_error: %s.",
                      inError.what());
        Cmn_FAILURE(message);
        return 0;
    }
}
