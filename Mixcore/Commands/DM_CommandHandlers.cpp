/*
 * Takes the commands that arrive at the console's two command properties and turns them into calls
 * on the console. The data-model handler picks a method by the command's domain, and that method
 * picks a console call by the command number, after checks for range, missing snapshots and locks.
 * A refused snapshot edit notifies the snapshot list, so that clients show the real state again.
 * The selection flags of plug-in and MIDI rows live in the console and are shared by the methods
 * that edit those rows. The GUI handler executes nothing itself and forwards commands and texts to
 * the GUI client.
 */
#include "Mixcore/Commands/DM_CommandHandlers.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/Public/Vocabulary/DM_MIDIMsg.h"
#include "Mixcore/ServerConsole/DM_IF_AutoSaver.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <utility>

namespace
{
// The command domains.
constexpr int32_t kConsoleDomain = 1;
// Input gains: set, step, and the right side's offset of a stereo strip (argument 1 the strip,
// argument 2 the value).
constexpr int32_t kSetInputGainDomain = 2;
constexpr int32_t kStepInputGainDomain = 3;
constexpr int32_t kRightGainOffsetDomain = 4;
// The auto-safe switches of a strip group: the command is the group (0 all), argument 1 the state.
constexpr int32_t kSafeStripGroupDomain = 14;
constexpr int32_t kSafeStripGroupsFirst = 0;
// Both bounds are inclusive and are tested before the console is called; a group outside 0 to 9 is
// reported and changes nothing.
constexpr int32_t kSafeStripGroupsLast = 9;
// Cancel: the command is the kind of cancel.
constexpr int32_t kCancelDomain = 15;
// The selected channels become stereo pairs or mono strips.
constexpr int32_t kStereoPairingDomain = 23;
constexpr int32_t kSnapshotDomain = 5;
constexpr int32_t kSnapshotMIDIDomain = 6;
// The console's own time-code generator: 0 stop, 1 run, 2 pause.
constexpr int32_t kTimeCodeDomain = 7;
// Upper bound of the range test in ExecuteCommand; a transport state added above it is reported
// and dropped until this is raised.
constexpr int32_t kLastTransportCommand = 2;
constexpr int32_t kStripDomain = 28;
constexpr int32_t kSoloClearDomain = 11;
constexpr int32_t kFirstMixDomain = 16;
// The domains 16 to 22 share one method. ExecuteCommand lists them as separate case labels, so a
// wider range needs new labels there as well.
constexpr int32_t kLastMixDomain = 22;
constexpr int32_t kRackDomain = 26;
constexpr int32_t kLayoutDomain = 29;
// The selected channels move before channel argument 1 (0-based), or before layout position
// argument 1.
constexpr int32_t kMoveBeforeChannelDomain = 24;
constexpr int32_t kMoveBeforePositionDomain = 25;
// The console domain's bank-safe hold and its requests for the surface's plug-in mapping.
constexpr int32_t kMakeBankSafe = 1;
constexpr int32_t kCheckUnsupportedIO = 10;
constexpr int32_t kSwitchControlSurface = 11;
// Command 13 lies between this one and the gate's 14 and has no constant; ExecuteConsoleCommand
// writes it as kToggleEQMapping + 1, so moving this number moves that case too.
constexpr int32_t kToggleEQMapping = 12;
constexpr int32_t kToggleExpGateMapping = 14;
// Event list and event edits: the command selects the operation (0-18).
constexpr int32_t kEventsDomain = 27;

// The console domain's strip settings copy (argument 1 the strip, 12-bit form in the low 16
// bits) and paste (argument 1: onto the inputs, else the outputs).
constexpr int32_t kCopyStripSettings = 7;
constexpr int32_t kPasteStripSettings = 8;
// The matrix-send switch: argument 1 the strip, 2 the send (0 to 11), 3 the state; the same on a
// matrix or ZK mix and the other selected mixes.
constexpr int32_t kSetMatrixSendOn = 0;
constexpr int32_t kSetMixSendOn = 1;
// Target steps, the script engine, the effect cards' DSPs, and the mute groups' state and buttons.
constexpr int32_t kTargetDomain = 8;
constexpr int32_t kScriptDomain = 9;
constexpr int32_t kEffectCardDomain = 10;
constexpr int32_t kMuteGroupStateDomain = 12;
constexpr int32_t kMuteGroupButtonDomain = 13;

// Snapshot commands.
constexpr int32_t kCreate = 0;
constexpr int32_t kDuplicate = 1;
constexpr int32_t kDelete = 2;
constexpr int32_t kRecallSelected = 3;
constexpr int32_t kStoreSelected = 4;
constexpr int32_t kRescopeSelected = 5;
constexpr int32_t kClear = 6;
constexpr int32_t kPropagateSelected = 7;
constexpr int32_t kStepCurrentUp = 8;
constexpr int32_t kStepCurrentDown = 9;
constexpr int32_t kRecallNext = 10;
constexpr int32_t kRecallPrevious = 11;
constexpr int32_t kPropagateEdits = 17;
constexpr int32_t kSetComment = 18;
constexpr int32_t kRename = 19;
constexpr int32_t kSetXFadeTime = 20;
constexpr int32_t kSetSelectedXFadeTime = 21;
constexpr int32_t kSetTimeCode = 22;
constexpr int32_t kSetSelectedTimeCode = 23;
constexpr int32_t kSetTimeCodeEnabled = 24;
constexpr int32_t kSetSelectedTimeCodeEnabled = 25;
constexpr int32_t kMoveSelected = 27;
constexpr int32_t kResort = 28;
constexpr int32_t kSetLocked = 26;
constexpr int32_t kSelectSnapshot = 36;
constexpr int32_t kSelectSnapshots = 37;
constexpr int32_t kSetTempo = 40;
constexpr int32_t kSetSelectedTempo = 41;
constexpr int32_t kSetLinkReport = 42;
constexpr int32_t kResetInputGain = 43;
constexpr int32_t kCreatePlugInSnapshot = 29;
constexpr int32_t kStorePlugIn = 30;
constexpr int32_t kStorePlugInToSelected = 31;
constexpr int32_t kRemovePlugIn = 32;
constexpr int32_t kRemovePlugInFromSelected = 33;
constexpr int32_t kStoreSelectedPlugIns = 34;
constexpr int32_t kRemoveSelectedPlugIns = 35;
constexpr int32_t kClearGainPadPhantom = 44;
constexpr int32_t kStripScopeAll = 12;
constexpr int32_t kStripScopeNone = 13;
constexpr int32_t kDataScopeAll = 14;
constexpr int32_t kDataScopeNone = 15;
constexpr int32_t kReloadShow = 16;
constexpr int32_t kSetDataTypeScope = 38;
constexpr int32_t kSetStripScope = 39;
// ExecuteSnapshotCommand stops at numbers above this before its switch, so a new snapshot command
// needs this bound raised as well as a case.
constexpr int32_t kLastSnapshotCommand = 44;
// Snapshot MIDI commands: argument 1 the snapshot.
constexpr int32_t kAddMIDIMessage = 0;
constexpr int32_t kCopySelectedMIDIMessages = 1;
constexpr int32_t kDeleteSelectedMIDIMessages = 2;
constexpr int32_t kSetMIDIMessage = 3;

// The console's first command property reaches the data model, the second the GUI.
constexpr int32_t kDMCommander = 0;
constexpr int32_t kGUICommander = 1;

// Arguments are plain integers, so any non-zero value counts as on: 1, 2 and -1 all give true.
bool Flag(int32_t inArgument)
{
    return inArgument != 0;
}

// Cuts the argument to its low 16 bits and does not pass on whether the form was valid. Code that
// must reject a bad strip calls SetFrom12Bits itself and tests the result, as
// ExecuteInputGainCommand does.
DM_StripType StripOf(int32_t inArgument)
{
    DM_StripType strip;
    strip.SetFrom12Bits(static_cast<uint16_t>(inArgument & 0xFFFF));
    return strip;
}

// An action delay from a client: tenths of a second for the record's 16-bit field. One that does
// not fit is refused rather than wrapped into another delay.
bool CommandDelayFits(int32_t inCommand, int32_t inTenths)
{
    // The range is -32768 to 32767 tenths, so the longest delay is 3276.7 seconds. A request of
    // 40000 would wrap to -25536 in 16 bits, which is why it stops here.
    if (inTenths >= INT16_MIN && inTenths <= INT16_MAX)
        return true;
    Cmn_Trace("Event command %d: a delay of %d tenths does not fit its 16 bits: refused.\n",
              inCommand, inTenths);
    return false;
}

} // namespace

// Shared end for numbers that a switch does not know. It only writes a trace line; the console is
// left as it was.
void DM_TraceCommandNotInTable(const DM_Command& inCommand)
{
    Cmn_Trace("Command %d of domain %d is not in the command table: refused.\n", inCommand.mCommand,
              inCommand.mDomain);
}

// The object registers itself with the first commander, so constructing it is all that is needed
// to put it in service. It keeps a reference to the console, which must therefore outlive it.
DM_DMCommandHandler::DM_DMCommandHandler(DM_ServerConsole& inConsole) : mConsole(inConsole)
{
    inConsole.mCommanders[kDMCommander].SetSetValueBehavior(this);
}

// A case that returns has dealt with its command, even if it refused it; a case that breaks
// reaches the trace at the end. Only some domains pass inText on, as the others have no command
// that carries a text.
void DM_DMCommandHandler::ExecuteCommand(const DM_Command& inCommand, const Cmn_String& inText)
{
    switch (inCommand.mDomain)
    {
    case kConsoleDomain:
        ExecuteConsoleCommand(inCommand);
        return;
    case kSetInputGainDomain:
    case kStepInputGainDomain:
    case kRightGainOffsetDomain:
        ExecuteInputGainCommand(inCommand);
        return;
    case kSafeStripGroupDomain:
    {
        // Here the command number is itself the strip group, and the wanted state is in argument
        // 1.
        const int32_t scope = inCommand.mCommand;
        if (scope >= kSafeStripGroupsFirst && scope <= kSafeStripGroupsLast)
            mConsole.SetSafeForStripGroup(scope, Flag(inCommand.GetNthIntegerArgument(1)), true);
        else
            Cmn_Assert::FailedVerify("scope >= eStripsAreAllAutoSafe_First && "
                                     "scope <= eStripsAreAllAutoSafe_Last",
                                     __FILE__, __LINE__);
        return;
    }
    case kCancelDomain:
        mConsole.ExecuteCancelCommand(inCommand.mCommand);
        return;
    case kStereoPairingDomain:
        mConsole.MakeSelectedStripsMonoStereo();
        return;
    case kSnapshotDomain:
        ExecuteSnapshotCommand(inCommand, inText);
        return;
    case kTimeCodeDomain:
        if (inCommand.mCommand >= 0 && inCommand.mCommand <= kLastTransportCommand)
            mConsole.SetMTCTransport(inCommand.mCommand);
        else
            Cmn_Assert::FailedVerify("false", __FILE__, __LINE__);
        return;
    case kSnapshotMIDIDomain:
        ExecuteSnapshotMIDICommand(inCommand);
        return;
    case kEventsDomain:
        ExecuteEventCommand(inCommand, inText);
        return;
    case kSoloClearDomain:
        ExecuteSoloClearCommand(inCommand);
        return;
    case kFirstMixDomain:
    case kFirstMixDomain + 1:
    case kFirstMixDomain + 2:
    case kFirstMixDomain + 3:
    case kFirstMixDomain + 4:
    case kFirstMixDomain + 5:
    case kLastMixDomain:
        ExecuteMixCommand(inCommand);
        return;
    case kRackDomain:
        ExecuteRackCommand(inCommand);
        return;
    case kLayoutDomain:
        ExecuteLayoutCommand(inCommand);
        return;
    case kMoveBeforeChannelDomain:
    case kMoveBeforePositionDomain:
        MoveSelectedStrips(inCommand);
        return;
    case kStripDomain:
        // Commands 0 and 1 are the only ones served in this domain; another number leaves the
        // switch by the break and is traced as unknown.
        if (inCommand.mCommand == kSetMatrixSendOn)
        {
            mConsole.SetMatrixSendOn(StripOf(inCommand.GetNthIntegerArgument(1)),
                                     inCommand.GetNthIntegerArgument(2),
                                     Flag(inCommand.GetNthIntegerArgument(3)));
            return;
        }
        if (inCommand.mCommand == kSetMixSendOn)
        {
            SetMixSendOn(inCommand);
            return;
        }
        break;
    case kTargetDomain:
        ExecuteTargetCommand(inCommand);
        return;
    case kScriptDomain:
        ExecuteScriptCommand(inCommand, inText);
        return;
    case kEffectCardDomain:
        ExecuteEffectCardCommand(inCommand);
        return;
    case kMuteGroupStateDomain:
        SetMuteGroupState(inCommand.GetNthIntegerArgument(1), inCommand.GetNthIntegerArgument(2));
        return;
    case kMuteGroupButtonDomain:
        PressMuteGroupButton(inCommand.GetNthIntegerArgument(1));
        return;
    default:
        break;
    }
    DM_TraceCommandNotInTable(inCommand);
}

// The three arguments are read up front, but their meaning depends on the command: a1 is a move
// target for 3, a state for 5 and an event for 6 to 11. Arguments are counted from 1.
void DM_DMCommandHandler::ExecuteEventCommand(const DM_Command& inCommand, const Cmn_String& inText)
{
    const int32_t a1 = inCommand.GetNthIntegerArgument(1);
    const int32_t a2 = inCommand.GetNthIntegerArgument(2);
    const int32_t a3 = inCommand.GetNthIntegerArgument(3);
    switch (inCommand.mCommand)
    {
    case 0:
        mConsole.CreateEvent();
        return;
    case 1:
        mConsole.DuplicateSelectedEvents();
        return;
    case 2:
        mConsole.DeleteSelectedEvents();
        return;
    case 3:
        mConsole.MoveSelectedEvents(a1);
        return;
    case 4:
        mConsole.ClearSelectedEvents();
        return;
    case 5:
        mConsole.ActivateSelectedEvents(Flag(a1));
        return;
    case 6:
        mConsole.RenameEvent(a1, inText);
        return;
    case 7:
        mConsole.SetEventLogic(a1, a2);
        return;
    case 8:
    {
        // The whole trigger travels in one 32-bit word. The cast to unsigned keeps its bits when
        // the top one is set and the argument therefore arrives negative: -1 becomes 0xFFFFFFFF.
        DM_EventTriggerInfo trigger;
        trigger.SetChecked(static_cast<uint32_t>(a3), true);
        mConsole.SetEventTrigger(a1, a2, trigger);
        return;
    }
    case 9:
    {
        // Packed into the third argument in the same way as the trigger above, with a1 and a2
        // choosing where it goes.
        DM_EventActionInfo action;
        action.SetChecked(static_cast<uint32_t>(a3), true);
        mConsole.SetEventAction(a1, a2, action);
        return;
    }
    case 10:
        // Tested before the console is called, so a refused delay leaves the event's old delay in
        // place.
        if (CommandDelayFits(inCommand.mCommand, a3))
            mConsole.SetEventActionResetDelay(a1, a2, a3);
        return;
    case 11:
        if (CommandDelayFits(inCommand.mCommand, a3))
            mConsole.SetEventActionPerformDelay(a1, a2, a3);
        return;
    case 12:
        mConsole.PerformSelectedEvents();
        return;
    case 13:
        mConsole.SelectEvent(a1, Flag(a2));
        return;
    case 14:
        mConsole.SelectEvents(a1, a2, Flag(a3));
        return;
    case 15:
    case 16:
        // Two command numbers stand for the two states: 15 switches on, 16 switches off. No
        // argument is read.
        mConsole.SetSnapshotTriggeredEventsActive(inCommand.mCommand == 15);
        return;
    case 17:
        mConsole.ResetSelectedEvents();
        return;
    case 18:
        mConsole.ResetAllEvents();
        return;
    default:
        Cmn_Assert::FailedVerify("command >= 0 && command <= kLastEventsCommand", __FILE__,
                                 __LINE__);
    }
}

// Only the commands that need argument checks or a method of their own are handled here; the
// remaining numbers go to ExecuteSmallConsoleCommand, which also receives unknown ones.
void DM_DMCommandHandler::ExecuteConsoleCommand(const DM_Command& inCommand)
{
    const int32_t a1 = inCommand.GetNthIntegerArgument(1);
    switch (inCommand.mCommand)
    {
    case kCopyStripSettings:
        // The strip goes on as its raw 16-bit word, not as a decoded strip; the mask drops
        // whatever the client put in the upper half.
        mConsole.CopyStripSettingsCommand(a1 & 0xFFFF);
        return;
    case kPasteStripSettings:
        mConsole.PasteStripSettings(Flag(a1));
        return;
    case kMakeBankSafe:
    {
        DM_StripType strip;
        // The checks run as one chain: the word must decode, then the strip must be an input, and
        // only then is it made bank safe. The first failure is reported and ends the command.
        if (!strip.SetFrom12Bits(static_cast<uint16_t>(a1)))
            Cmn_Assert::FailedVerify("stripType.SetFrom12Bits( stripAs12Bits )", __FILE__,
                                     __LINE__);
        else if (!strip.IsAnInput())
            Cmn_Assert::FailedVerify("stripType.IsAnInput()", __FILE__, __LINE__);
        else
            mConsole.SetStripBankSafe(strip, true);
        return;
    }
    case kCheckUnsupportedIO:
        CheckUnsupportedIO(Flag(a1), Flag(inCommand.GetNthIntegerArgument(2)));
        return;
    case kSwitchControlSurface:
        SwitchControlSurface(a1, inCommand.GetNthIntegerArgument(2),
                             inCommand.GetNthIntegerArgument(3));
        return;
    // Numbers 12, 13 and 14 share one method, which reads the number again to choose between EQ,
    // compressor-limiter and gate.
    case kToggleEQMapping:
    case kToggleEQMapping + 1:
    case kToggleExpGateMapping:
        ToggleMappingControl(inCommand);
        return;
    default:
        ExecuteSmallConsoleCommand(inCommand);
    }
}

// Serves three domains with the same argument layout. The strip is decoded and checked first, so a
// bad word is reported before any gain is touched.
void DM_DMCommandHandler::ExecuteInputGainCommand(const DM_Command& inCommand)
{
    DM_StripType strip;
    if (!strip.SetFrom12Bits(static_cast<uint16_t>(inCommand.GetNthIntegerArgument(1))))
    {
        Cmn_Assert::FailedVerify(
            "stripType.SetFrom12Bits( (Cmn_Int16)inNewValue.GetNthIntegerArgument(1) )", __FILE__,
            __LINE__);
        return;
    }
    const int32_t value = inCommand.GetNthIntegerArgument(2);
    if (inCommand.mDomain == kRightGainOffsetDomain)
        mConsole.SetRightGainOffset(strip, value);
    else
        mConsole.SetInputGain(strip, inCommand.mDomain == kSetInputGainDomain, value);
}

// True for a snapshot that exists and is not locked. With inReport a missing one is reported as a
// failed check, while a locked one stays silent, since that is an ordinary state and not a bad
// command.
bool DM_DMCommandHandler::IsEditable(int32_t inNumber, bool inReport) const
{
    const DM_Snapshot* snapshot = mConsole.GetSnapshotRecord(inNumber);
    if (snapshot == nullptr && inReport)
        Cmn_Assert::FailedVerify("snapshot", __FILE__, __LINE__);
    return snapshot != nullptr && !snapshot->IsLocked();
}

// Returns false in every case, so that callers can write "condition || Refuse()": the notification
// goes out only when the condition fails, and the whole expression is then false.
bool DM_DMCommandHandler::Refuse()
{
    mConsole.mSnapshotListTrigger.NotifyClients();
    return false;
}

// Does nothing when the console has no auto saver.
void DM_DMCommandHandler::SaveAtNextTick()
{
    if (DM_IF_AutoSaver* saver = mConsole.GetAutoSaver())
        saver->SaveSoon();
}

// The order of the early steps matters: stepping the current snapshot is served first, then the
// disabled system ends everything else, then the range is checked. After that each case applies
// the guard that fits it, and the scope commands 12 to 15, 38 and 39 fall through to
// ExecuteSnapshotScopeCommand.
void DM_DMCommandHandler::ExecuteSnapshotCommand(const DM_Command& inCommand,
                                                 const Cmn_String& inText)
{
    const int32_t command = inCommand.mCommand;
    const int32_t a1 = inCommand.GetNthIntegerArgument(1);
    const int32_t a2 = inCommand.GetNthIntegerArgument(2);
    const int32_t a3 = inCommand.GetNthIntegerArgument(3);
    // A command on the current snapshot, or on snapshot a1, is refused when it is missing or
    // locked; a refusal tells the clients of the list, so that they show it as it is again.
    const bool hasCurrent = IsEditable(mConsole.mCurrentSnapshot.GetValue().mValue, false);
    // Worked out once, before the command changes anything, and passed on to the plug-in and scope
    // methods. A missing current snapshot is not reported here, because many commands do not need
    // one.
    const auto needsCurrent = [&]
    {
        return hasCurrent || Refuse();
    };
    const auto needsSnapshot = [&](int32_t inNumber)
    {
        return IsEditable(inNumber, true) || Refuse();
    };
    // Placed ahead of the disabled test on purpose of order: these two still work while the
    // snapshot system is disabled, and they need no editable snapshot.
    if (command == kStepCurrentUp || command == kStepCurrentDown)
    {
        mConsole.StepCurrentSnapshot(command == kStepCurrentUp, false);
        return;
    }
    if (mConsole.mSnapshotSystemIsDisabled.GetValue())
        return;
    if (!Cmn_VERIFY(command >= 0 && command <= kLastSnapshotCommand))
        return;
    // A time code arrives packed in one argument word; the cast to unsigned keeps its bits
    // unchanged.
    const auto timeCode = [](int32_t inWord)
    {
        DM_TimeCode code;
        code.mValue = static_cast<uint32_t>(inWord);
        return code;
    };
    switch (command)
    {
    case kCreate:
        mConsole.CreateSnapshot();
        return;
    case kDuplicate:
        mConsole.AddSnapshotHistoryComment("duplicating ", -1, eLoadFlag_SnapshotList);
        mConsole.DuplicateSelectedSnapshots();
        return;
    case kDelete:
    case kClear:
        // The guard looks at the current snapshot only, although the command acts on the selected
        // ones. It comes before the history comment, so a refused command leaves no entry in the
        // history.
        if (!needsCurrent())
            return;
        mConsole.AddSnapshotHistoryComment(command == kDelete ? "deleting " : "clearing ", -2,
                                           eLoadFlag_SnapshotList);
        if (command == kDelete)
            mConsole.DeleteSelectedSnapshots();
        else
            mConsole.ClearSelectedSnapshots();
        return;
    case kSetComment:
        if (needsSnapshot(a1))
            mConsole.SetSnapshotComment(a1, inText);
        return;
    case kRename:
        if (needsSnapshot(a1))
            mConsole.RenameSnapshot(a1, inText);
        return;
    case kSetSelectedXFadeTime:
        if (needsCurrent())
            mConsole.SetSelectedSnapshotsXFadeTime(a1);
        return;
    case kSetTimeCode:
        // Checked before the history comment, so that a missing or locked snapshot leaves no trace
        // of an edit that did not happen.
        if (!needsSnapshot(a1))
            return;
        mConsole.AddSnapshotHistoryComment("setting time code for ", a1, eLoadFlag_SnapshotList);
        mConsole.SetSnapshotTimeCode(a1, timeCode(a2));
        return;
    case kSetSelectedTimeCode:
        if (!needsCurrent())
            return;
        mConsole.AddSnapshotHistoryComment("setting time code for ", -2, eLoadFlag_SnapshotList);
        mConsole.SetSelectedSnapshotsTimeCode(timeCode(a1));
        return;
    case kSetTimeCodeEnabled:
        if (needsSnapshot(a1))
            mConsole.SetSnapshotTimeCodeEnabled(a1, Flag(a2));
        return;
    case kSetSelectedTimeCodeEnabled:
        if (needsCurrent())
            mConsole.SetSelectedSnapshotsTimeCodeEnabled(Flag(a1));
        return;
    case kMoveSelected:
        mConsole.AddSnapshotHistoryComment("moving ", -1, eLoadFlag_SnapshotList);
        mConsole.MoveSelectedSnapshots(a1);
        return;
    case kResort:
        mConsole.AddHistoryComment(Cmn_String("resorting snapshots by time code"),
                                   eLoadFlag_SnapshotList, false);
        mConsole.ResortSnapshotsByTimeCode();
        return;
    case kRecallSelected:
        // A selection command that is still pending is cancelled before the recall, as it is
        // before the show is reloaded further down.
        mConsole.CancelPendingSelectionCommand();
        mConsole.RecallSelectedSnapshots();
        return;
    case kStoreSelected:
    case kRescopeSelected:
        if (!needsCurrent())
            return;
        mConsole.AddSnapshotHistoryComment(command == kStoreSelected ? "storing " : "rescoping ",
                                           -2, eLoadFlag_SnapshotList);
        mConsole.UpdateSelectedSnapshots(command == kStoreSelected
                                             ? DM_ServerConsole::ESnapshotUpdate::Store
                                             : DM_ServerConsole::ESnapshotUpdate::Rescope);
        return;
    // Three outcomes: with an unlocked current snapshot the selected ones are updated and the mode
    // ends; with a locked one nothing is updated, the mode ends and the clients are told; with
    // none at all the command returns at once and the mode stays as it is.
    case kPropagateSelected:
        // A locked current snapshot only ends the propagate mode.
        if (hasCurrent)
        {
            mConsole.AddSnapshotHistoryComment("propagating ", -2, eLoadFlag_SnapshotList);
            mConsole.UpdateSelectedSnapshots(DM_ServerConsole::ESnapshotUpdate::Propagate);
        }
        else if (mConsole.GetSnapshotRecord(mConsole.mCurrentSnapshot.GetValue().mValue) == nullptr)
            return;
        mConsole.mPropagateModeActive.RequestSetValue(false);
        if (!hasCurrent)
            Refuse();
        return;
    case kRecallNext:
    case kRecallPrevious:
        mConsole.RecallAdjacentSnapshot(command == kRecallNext);
        return;
    // Works like the propagate case but on the edit mode: an unlocked current snapshot takes the
    // edits, a locked one ends the mode and notifies the clients, and a missing one changes
    // nothing. The mode is not ended here after a successful propagate.
    case kPropagateEdits:
        if (hasCurrent)
        {
            mConsole.AddSnapshotHistoryComment("Editing ", -2, eLoadFlag_SnapshotList);
            mConsole.PropagateEdits(Flag(a1));
        }
        else if (mConsole.GetSnapshotRecord(mConsole.mCurrentSnapshot.GetValue().mValue) != nullptr)
        {
            mConsole.mSnapshotEditModeActive.RequestSetValue(false);
            Refuse();
        }
        return;
    case kSetXFadeTime:
        if (needsSnapshot(a1))
            mConsole.SetSnapshotXFadeTime(a1, a2);
        return;
    case kSetLocked:
        // This case does not use needsSnapshot, which refuses locked snapshots and would make
        // unlocking impossible. For a1 = 0 only the history comment gets -1 instead;
        // SetSnapshotLocked still receives 0.
        mConsole.AddSnapshotHistoryComment("changing the locked state for ", a1 == 0 ? -1 : a1,
                                           eLoadFlag_SnapshotList);
        mConsole.SetSnapshotLocked(a1, Flag(a2));
        return;
    case kSelectSnapshot:
        mConsole.SelectSnapshot(a1, Flag(a2), true);
        return;
    case kSelectSnapshots:
        mConsole.SelectSnapshots(a1, a2, Flag(a3), true);
        return;
    case kSetTempo:
        if (!needsSnapshot(a1))
            return;
        mConsole.AddSnapshotHistoryComment("setting tempo for ", a1, eLoadFlag_SnapshotList);
        mConsole.SetSnapshotTempo(a1, a2);
        return;
    case kSetSelectedTempo:
        if (!needsCurrent())
            return;
        mConsole.AddSnapshotHistoryComment("setting tempo for ", -2, eLoadFlag_SnapshotList);
        mConsole.SetSelectedSnapshotsTempo(a1);
        return;
    case kSetLinkReport:
        if (needsCurrent())
            mConsole.SetSnapshotLinkReport(a1, Flag(a2));
        return;
    case kResetInputGain:
        if (needsSnapshot(a1))
            mConsole.ResetSnapshotInputGain(a1, a2);
        return;
    case kCreatePlugInSnapshot:
        mConsole.CreateRackPlugInSnapshot(a1);
        return;
    case kStorePlugIn:
    case kStorePlugInToSelected:
    case kRemovePlugIn:
    case kRemovePlugInFromSelected:
    case kStoreSelectedPlugIns:
    case kRemoveSelectedPlugIns:
        // What a1 and a2 mean differs between these six commands, so the checks are left to the
        // method, which gets the state of the current snapshot worked out above.
        ExecuteSnapshotPlugInCommand(command, a1, a2, hasCurrent);
        return;
    case kClearGainPadPhantom:
        mConsole.ClearSnapshotGainPadPhantom(a1, a2);
        return;
    case kReloadShow:
        mConsole.CancelPendingSelectionCommand();
        mConsole.ReloadCurrentShow();
        return;
    default:
        ExecuteSnapshotScopeCommand(inCommand, hasCurrent);
    }
}

// The scope commands have two targets. In propagate mode they change the scope used for the
// propagate and enter no history comment; otherwise they change the selected snapshots, which
// needs an unlocked one among them, and the comment is entered first.
void DM_DMCommandHandler::ExecuteSnapshotScopeCommand(const DM_Command& inCommand,
                                                      bool inHasCurrent)
{
    const int32_t command = inCommand.mCommand;
    const int32_t a1 = inCommand.GetNthIntegerArgument(1);
    const int32_t a2 = inCommand.GetNthIntegerArgument(2);
    // The flag is false for a locked current snapshot as well as for a missing one, so both stop
    // here, in propagate mode too.
    if (!inHasCurrent)
    {
        // Without a current snapshot the clients are told of the list when there is one.
        if (mConsole.GetNumberSnapshots() > 0)
            Refuse();
        return;
    }
    const bool propagating = mConsole.mPropagateModeActive.GetValue();
    // An edit of the selected snapshots needs an unlocked one among them.
    const bool editable = mConsole.GetFirstSelectedUnlockedSnapshot() != 0;
    const auto comment = [this](const char* inVerb)
    {
        mConsole.AddSnapshotHistoryComment(inVerb, -2, eLoadFlag_SnapshotList);
    };
    switch (command)
    {
    case kStripScopeAll:
    case kStripScopeNone:
        // Both modes end in the same console call here, unlike the cases below; propagate mode
        // only skips the need for an unlocked snapshot and the history comment.
        if (!propagating && !editable)
            return;
        if (!propagating)
            comment("changing strip scope of ");
        mConsole.SetSelectedSnapshotsStripScopeAll(command == kStripScopeAll);
        return;
    case kDataScopeAll:
    case kDataScopeNone:
        if (propagating)
            mConsole.SetCurrentDataScopeAll(command == kDataScopeAll);
        else if (editable)
        {
            comment("changing data type scope of ");
            mConsole.SetSelectedSnapshotsDataScopeAll(command == kDataScopeAll);
        }
        return;
    case kSetDataTypeScope:
        if (propagating)
            mConsole.SetEditDataTypeScope(a1, Flag(a2));
        else if (editable)
        {
            comment("changing data type scope of ");
            mConsole.SetSelectedSnapshotsDataTypeScope(a1, Flag(a2));
            // Edits of a single data type or a single strip ask for an early save; the all and
            // none commands above do not ask for one from here.
            SaveAtNextTick();
        }
        return;
    case kSetStripScope:
    {
        // The state is the third argument here, because the strip itself takes up the first two.
        const bool on = Flag(inCommand.GetNthIntegerArgument(3));
        if (propagating)
            mConsole.SetEditStripScope(a1, a2, on);
        else if (editable)
        {
            comment("changing strip scope of ");
            mConsole.SetSelectedSnapshotsStripScope(a1, a2, on);
            SaveAtNextTick();
        }
        return;
    }
    default:
        DM_TraceCommandNotInTable(inCommand);
    }
}

// inA1 is a snapshot number for the single store and remove and for the two selected-rows
// commands. For the store to the selected snapshots it is a rack number or -1, and for the remove
// from them a rack position. inA2 is the rack position for the single commands and a flag for the
// stores to the selected snapshots.
void DM_DMCommandHandler::ExecuteSnapshotPlugInCommand(int32_t inCommand, int32_t inA1,
                                                       int32_t inA2, bool inHasCurrent)
{
    const int32_t current = mConsole.mCurrentSnapshot.GetValue().mValue;
    switch (inCommand)
    {
    case kStorePlugIn:
        // The row selection moves to the stored plug-in only when the store succeeded; a refused
        // or failed one leaves the rows alone.
        if (!IsEditable(inA1, true))
            Refuse();
        else if (mConsole.StorePlugInToSnapshot(inA1, inA2))
            SelectLastPlugInRow(inA1);
        return;
    case kStorePlugInToSelected:
        if (!inHasCurrent)
            Refuse();
        else if (inA1 != -1 && (inA1 < 1 || inA1 > cMaxNumberRackEffects))
            Cmn_Assert::FailedVerify("rackNumber > 0 && rackNumber <= cMaxNumberRackEffects",
                                     __FILE__, __LINE__);
        else if (mConsole.StorePlugInToSelectedSnapshots(inA1, Flag(inA2)))
        {
            if (inA1 != -1)
                SelectLastPlugInRow(current);
            else
            {
                const auto count =
                    static_cast<int32_t>(mConsole.GetSnapshotRecord(current)->GetNumberPlugIns());
                // Runs over all rows and not just the filled ones, so that old marks go away: with
                // 3 plug-ins rows 0 to 2 become selected and the others are cleared.
                for (int32_t row = 0; row < cMaxNumberRackEffects; ++row)
                    mConsole.mPlugInRowsSelected[row].RequestSetValue(row < count);
                mConsole.mSelectedPlugInRow.RequestSetValue(0);
            }
        }
        return;
    case kRemovePlugIn:
        if (!IsEditable(inA1, true))
            Refuse();
        else
        {
            // Must come before the removal. The row is found by looking up the rack position in
            // the snapshot, and once the plug-in is gone it could not be matched and its mark
            // would stay.
            DeselectPlugInRow(inA1, inA2);
            mConsole.RemovePlugInFromSnapshot(inA1, inA2);
        }
        return;
    case kRemovePlugInFromSelected:
        if (!inHasCurrent)
        {
            Refuse();
            return;
        }
        // The rows show the current snapshot, so the mark is looked up there although the removal
        // covers all the selected snapshots. As above, it has to come first.
        DeselectPlugInRow(current, inA1);
        mConsole.RemovePlugInFromSelectedSnapshots(inA1);
        return;
    default:
        break;
    }
    // The selected rows of snapshot inA1 into, or out of, the selected snapshots.
    DM_SnapshotsLock lock;
    // From here on the snapshots lock is held until the method returns. With no snapshot selected
    // a store counts as refused and notifies the clients, while a remove just ends.
    if (mConsole.GetNumberSelectedSnapshots() == 0)
    {
        if (inCommand == kStoreSelectedPlugIns)
            Refuse();
        return;
    }
    if (!Cmn_VERIFY(mConsole.GetSnapshotRecord(inA1) != nullptr))
        return;
    // The list is taken once, by value, before anything is stored or removed. The loops below can
    // then change the snapshots without disturbing what they go through.
    const std::vector<PlugInRow> plugIns = SelectedPlugInRows(inA1);
    if (inCommand == kStoreSelectedPlugIns)
    {
        for (const PlugInRow& entry : plugIns)
            mConsole.StorePlugInToSelectedSnapshots(entry.mRackPos, Flag(inA2));
        return;
    }
    // Goes from the last selected row back to the first: rows 0, 2 and 5 are handled as 5, 2, 0.
    // The plug-ins are named by rack position, not by row.
    for (auto it = plugIns.rbegin(); it != plugIns.rend(); ++it)
        mConsole.RemovePlugInFromSelectedSnapshots(it->mRackPos);
    // Only the existence of snapshot inA1 was checked above, so it may be locked; the row marks
    // and the focus row are then kept.
    if (!mConsole.GetSnapshotRecord(inA1)->IsLocked())
    {
        for (DM_Property<bool>& row : mConsole.mPlugInRowsSelected)
            row.RequestSetValue(false);
        mConsole.mSelectedPlugInRow.RequestSetValue(-1);
    }
}

// Called after a store and takes the last row as the new plug-in. With 4 plug-ins in the current
// snapshot row 3 becomes the only marked row and the focus. For another snapshot all marks are
// cleared and the focus row is left as it was.
void DM_DMCommandHandler::SelectLastPlugInRow(int32_t inNumber)
{
    const DM_Snapshot* snapshot = mConsole.GetSnapshotRecord(inNumber);
    const bool current = inNumber == mConsole.mCurrentSnapshot.GetValue().mValue;
    const int32_t last = current && snapshot != nullptr
                             ? static_cast<int32_t>(snapshot->GetNumberPlugIns()) - 1
                             : -1;
    for (int32_t row = 0; row < cMaxNumberRackEffects; ++row)
        mConsole.mPlugInRowsSelected[row].RequestSetValue(row == last);
    if (current)
        mConsole.mSelectedPlugInRow.RequestSetValue(last);
}

// Clears the mark of the row that holds inRackPos. If that row also had the focus, the focus moves
// to the last other selected row, or to -1 when there is none. A position that is not among the
// selected rows changes nothing.
void DM_DMCommandHandler::DeselectPlugInRow(int32_t inNumber, int32_t inRackPos)
{
    const std::vector<PlugInRow> selected = SelectedPlugInRows(inNumber);
    for (const PlugInRow& entry : selected)
    {
        if (entry.mRackPos != inRackPos)
            continue;
        mConsole.mPlugInRowsSelected[entry.mRow].RequestSetValue(false);
        if (mConsole.mSelectedPlugInRow.GetValue() != entry.mRow)
            continue;
        int32_t focus = -1;
        // The loop keeps the last match: with rows 1, 4 and 6 selected and 4 being removed, focus
        // becomes 1 and then 6. The list was read before the mark was cleared, so the row itself
        // must be skipped by its number.
        for (const PlugInRow& other : selected)
            if (other.mRow != entry.mRow)
                focus = other.mRow;
        mConsole.mSelectedPlugInRow.RequestSetValue(focus);
    }
}

// Pairs each marked row with the rack position that the given snapshot holds there, in rising row
// order. The marks belong to the console and not to a snapshot, so those beyond this snapshot's
// plug-in count are ignored. A missing snapshot gives an empty list.
std::vector<DM_DMCommandHandler::PlugInRow>
DM_DMCommandHandler::SelectedPlugInRows(int32_t inNumber) const
{
    std::vector<PlugInRow> rows;
    const DM_Snapshot* snapshot = mConsole.GetSnapshotRecord(inNumber);
    const int32_t count =
        snapshot == nullptr ? 0 : static_cast<int32_t>(snapshot->GetNumberPlugIns());
    for (int32_t row = 0; row < count && row < cMaxNumberRackEffects; ++row)
    {
        int32_t rackPos = 0;
        bool inCircuit = false;
        DM_EffectPatch patch;
        bool hasSettings = false;
        // Rows count from 0 but GetNthPlugIn counts from 1. Only the rack position is used of what
        // it fills in; the other three variables are there because the call needs them.
        if (mConsole.mPlugInRowsSelected[row].GetValue() &&
            snapshot->GetNthPlugIn(row + 1, rackPos, inCircuit, patch, hasSettings))
            rows.push_back({row, rackPos});
    }
    return rows;
}

// A missing snapshot is reported and a locked one is refused with a notification, before any
// command is looked at. The helpers called from here rely on both checks.
void DM_DMCommandHandler::ExecuteSnapshotMIDICommand(const DM_Command& inCommand)
{
    const int32_t number = inCommand.GetNthIntegerArgument(1);
    const DM_Snapshot* snapshot = mConsole.GetSnapshotRecord(number);
    if (!Cmn_VERIFY(snapshot != 0))
        return;
    if (snapshot->IsLocked())
    {
        Refuse();
        return;
    }
    DM_MIDIMsg message;
    switch (inCommand.mCommand)
    {
    case kAddMIDIMessage:
        message.SetFromPackedData(static_cast<uint32_t>(inCommand.GetNthIntegerArgument(2)));
        // The count is read after the message was added, so count - 1 is the row of the new
        // message: with 3 messages afterwards, row 2.
        if (mConsole.AddSnapshotMIDIMessage(number, message))
            SelectOnlyMIDIRow(static_cast<int32_t>(snapshot->GetNumberMIDIMsgs()) - 1);
        return;
    case kDeleteSelectedMIDIMessages:
        // Goes from the highest row down, because deleting a message renumbers those behind it.
        // With rows 1 and 3 marked, messages 4 and 2 are deleted; in rising order the second
        // delete would hit the wrong message. The test row-- > 0 makes the body run from size - 1
        // to 0.
        for (int32_t row = static_cast<int32_t>(std::size(mConsole.mMIDIRowsSelected)); row-- > 0;)
            if (mConsole.mMIDIRowsSelected[row].GetValue())
                mConsole.DeleteSnapshotMIDIMessage(number, row + 1);
        SelectOnlyMIDIRow(-1);
        return;
    case kSetMIDIMessage:
        message.SetFromPackedData(static_cast<uint32_t>(inCommand.GetNthIntegerArgument(3)));
        // Argument 2 picks the message and is passed on as it comes, without the shift from row to
        // number used for the marked rows.
        mConsole.SetSnapshotMIDIMessage(number, inCommand.GetNthIntegerArgument(2), message);
        return;
    case kCopySelectedMIDIMessages:
        CopySelectedMIDIMessages(number);
        return;
    default:
        DM_TraceCommandNotInTable(inCommand);
    }
}

// Appends copies of the marked messages to the same snapshot and then marks the copies instead of
// the originals. The snapshot pointer is not tested, since ExecuteSnapshotMIDICommand has already
// checked that the snapshot exists.
void DM_DMCommandHandler::CopySelectedMIDIMessages(int32_t inNumber)
{
    const DM_Snapshot* snapshot = mConsole.GetSnapshotRecord(inNumber);
    const auto rows = static_cast<int32_t>(std::size(mConsole.mMIDIRowsSelected));
    // Everything is collected before the first add, so that the new messages are not read as
    // sources themselves.
    std::vector<DM_MIDIMsg> copies;
    for (int32_t row = 0; row < rows; ++row)
    {
        DM_MIDIMsg message;
        if (mConsole.mMIDIRowsSelected[row].GetValue() && snapshot->GetNthMIDIMsg(row + 1, message))
            copies.push_back(message);
    }
    // Must be read before the adds: it is the row that the first copy will get.
    const auto first = static_cast<int32_t>(snapshot->GetNumberMIDIMsgs());
    int32_t added = 0;
    // Counts only the adds that succeed, so the marks below cover just the messages that are
    // really there.
    for (const DM_MIDIMsg& message : copies)
        added += mConsole.AddSnapshotMIDIMessage(inNumber, message) ? 1 : 0;
    // Marks the rows from first up to, but not including, first + added. With 5 messages and 2
    // copies, rows 5 and 6 are marked and 6 gets the focus. If nothing was added, all marks go and
    // the focus is -1.
    for (int32_t row = 0; row < rows; ++row)
        mConsole.mMIDIRowsSelected[row].RequestSetValue(row >= first && row < first + added);
    mConsole.mSelectedMIDIRow.RequestSetValue(added > 0 ? first + added - 1 : -1);
}

// Passing -1 matches no row, so it clears all marks and the focus together; the delete command
// uses it that way.
void DM_DMCommandHandler::SelectOnlyMIDIRow(int32_t inRow)
{
    for (int32_t row = 0; row < static_cast<int32_t>(std::size(mConsole.mMIDIRowsSelected)); ++row)
        mConsole.mMIDIRowsSelected[row].RequestSetValue(row == inRow);
    mConsole.mSelectedMIDIRow.RequestSetValue(inRow);
}

// Registers itself with the commander in the same way as the data-model handler, and keeps a
// reference to it for sending.
DM_GUICommandHandler::DM_GUICommandHandler(DM_Commander& inGUICommander)
    : mCommander(inGUICommander)
{
    inGUICommander.SetSetValueBehavior(this);
}

// Turns the command into its text form, with an empty text part, and sends it to the GUI client
// alone. Nothing is stored in the property here, and inValue is read without a test, so it must
// point to a command.
bool DM_GUICommandHandler::SetRequestedValue(DM_Property<DM_Command>*, const DM_Command* inValue)
{
    mCommander.SendTextMessage(DM_Commander::ConvertToString(*inValue, Cmn_String()),
                               kClientMask_GUI);
    return true;
}

// A text that reaches the commander goes to the GUI unchanged; only commands need the conversion
// above.
bool DM_GUICommandHandler::OnText(const Cmn_String& inText)
{
    mCommander.SendTextMessage(inText, kClientMask_GUI);
    return true;
}

// The pointers are not kept, because each constructor hands its object to a commander. The console
// and its commanders must exist before this is called.
void DM_InstallCommandHandlers(DM_ServerConsole& inConsole)
{
    new DM_DMCommandHandler(inConsole);
    new DM_GUICommandHandler(inConsole.mCommanders[kGUICommander]);
}

// Flips one of three mapping switches of an input strip: 12 is EQ, 14 the gate, and 13, the only
// other number sent here, the compressor-limiter.
void DM_DMCommandHandler::ToggleMappingControl(const DM_Command& inCommand)
{
    const DM_StripType strip = StripOf(inCommand.GetNthIntegerArgument(1));
    // This check is what makes the static_cast below valid: the cast tests nothing at run time, so
    // a strip of another kind must not get that far.
    if (!Cmn_VERIFY(strip.IsAnInput()))
        return;
    auto* input = static_cast<DM_InputStrip*>(mConsole.GetStrip(strip));
    // An input strip that the console does not have ends the command without a report.
    if (input == nullptr)
        return;
    DM_Property<bool>* control = nullptr;
    if (inCommand.mCommand == kToggleEQMapping)
    {
        mConsole.RequestAvailabilityUpdatePart2(1);
        control = &input->mMapEQPlugIn;
    }
    else
    {
        mConsole.RequestAvailabilityUpdatePart3(1);
        control = inCommand.mCommand == kToggleExpGateMapping ? &input->mMapExpGatePlugIn
                                                              : &input->mMapCompLimPlugIn;
    }
    // The new state comes from the property's present value and not from the command, so sending
    // the same command twice brings the switch back.
    control->RequestSetValue(!control->GetValue());
}

// Requests a new surface type together with the arrangement of its units. The trace shows the
// counts as the client sent them, before they are limited.
void DM_DMCommandHandler::SwitchControlSurface(int32_t inType, int32_t inLeft, int32_t inRight)
{
    constexpr int32_t kMaxSidecars = 3;
    constexpr uint64_t kUnitsChangedDelay = 50;
    DM_FOHCS surface;
    surface.mCSType = inType;
    DM_FOHUnitsLayout::SetForConsoleKind(surface.mLayout, inType);
    Cmn_Trace("Switching control surface to %s (%d-%d).\n", surface.GetControlSurfaceName().c_str(),
              inLeft, inRight);
    // Left is limited first and right gets what remains of the three sidecars: a request for 2 and
    // 2 becomes 2 and 1. With the main unit at most four slots are filled.
    const int32_t left = std::clamp(inLeft, 0, kMaxSidecars);
    const int32_t right = std::clamp(inRight, 0, kMaxSidecars - left);
    mConsole.mBankingWord.RequestSetValue(kUnitsChangedDelay);
    DM_FOHUnitsLayout units;
    int32_t slot = 0;
    // Units are numbered from left to right, leaving out the main one. For left 1 and right 2 the
    // slots hold unit 1, the main unit, unit 2 and unit 3.
    for (int32_t unit = 1; unit <= left; ++unit)
        units.mUnits[slot++] = unit;
    units.mUnits[slot++] = eFOHUnit_Main;
    for (int32_t unit = left + 1; unit <= left + right; ++unit)
        units.mUnits[slot++] = unit;
    // One word holds both counts, right in the upper 16 bits and left in the lower: left 1 and
    // right 2 give 0x00020001.
    units.mCount =
        static_cast<int32_t>((static_cast<uint32_t>(right) << 16) | static_cast<uint32_t>(left));
    mConsole.mFOHUnitsLayout.RequestSetValue(units);
    mConsole.mConsoleType.RequestSetValue(surface);
}

// Both domains end in a layout position. A channel is first looked up in the layout, while a
// position is used as it comes; the history comment is entered only once the position is known.
void DM_DMCommandHandler::MoveSelectedStrips(const DM_Command& inCommand)
{
    int32_t position = inCommand.GetNthIntegerArgument(1);
    if (inCommand.mDomain == kMoveBeforeChannelDomain)
    {
        position =
            mConsole.FindInputStripLayoutIndex(DM_StripType(eStripType_Input_MicLine, position));
        // A channel that is not in the layout is reported and nothing moves. The cast to void lets
        // the report and the return stand in one statement.
        if (position == -1)
            return (void)Cmn_Assert::FailedVerify("index != -1", __FILE__, __LINE__);
    }
    mConsole.AddHistoryComment("moving selected strips", 0, false);
    mConsole.MoveStrips(position);
}

// Works in two rounds. Without inClear it only counts what the hardware cannot serve and opens a
// question, or closes the alert if there is nothing to ask. With inClear it removes those patches
// and plug-in references and closes the alert.
void DM_DMCommandHandler::CheckUnsupportedIO(bool inClear, bool inStage2IsJessek2)
{
    DM_AlertControlProperty& alert = DM_UnsupportedIOAlert(mConsole);
    if (inClear)
    {
        mConsole.AddHistoryComment("clearing unavailable patches", 0, false);
        mConsole.ClearUnavailableIO(true);
        mConsole.CountUnavailableRackEffects(true);
        alert.RequestSetValue(eAlertControl_Close);
        return;
    }
    // Passing false makes both calls look without clearing. The first gives a bit mask of the I/O
    // kinds concerned, the second a number of plug-ins.
    const uint32_t kinds = mConsole.ClearUnavailableIO(false);
    const int32_t plugIns = mConsole.CountUnavailableRackEffects(false);
    if (kinds == 0 && plugIns == 0)
    {
        alert.RequestSetValue(eAlertControl_Close);
        return;
    }
    // The I/O kinds by their unavailable-I/O bits, in the order the question names them.
    const std::pair<uint32_t, const char*> kindNames[] = {
        {0x02, "VOv"},
        {0x08, inStage2IsJessek2 ? "Stage 2/Jessek2" : "Stage 2"},
        {0x10, "Jessek2a"},
        {0x04, "Stage 1 outputs 33-48"},
        {0x01, "Main IO inserts"},
        {0x20, "Main IO misc"},
    };
    std::vector<Cmn_String> names;
    // Names come out in table order, not bit order: a mask of 0x05 gives "Stage 1 outputs 33-48"
    // and then "Main IO inserts".
    for (const auto& [bit, name] : kindNames)
        if ((kinds & bit) != 0)
            names.emplace_back(name);
    Cmn_String message;
    // Collects what the closing question offers to keep or clear, so that it names one or both
    // subjects to match the paragraphs before it.
    std::vector<Cmn_String> items;
    if (!names.empty())
    {
        message += "This system does not support the patches to/from ";
        message += DM_JoinNames(names);
        message += " used in this show file.\n\n";
        items.emplace_back("patching for unsupported I/O");
    }
    if (plugIns > 0)
    {
        message += "This system only supports ";
        message += mConsole.mCurrentHWEnvironment.GetValue().GetNumberRackSlots();
        message += " rack slots. There ";
        if (plugIns == 1)
            message += "is one plug-in in an unavailable rack slot.\n\n";
        else
        {
            message += "are ";
            message += plugIns;
            message += " plug-ins in unavailable rack slots.\n\n";
        }
        items.emplace_back("references to unsupported plug-in rack slots");
    }
    if (!items.empty())
    {
        message += "Do you wish to keep or clear ";
        message += DM_JoinNames(items);
        message += "?";
    }
    // The text is set before the alert is asked to open, so that it does not open with the text of
    // an earlier check.
    alert.SetMessageText(message);
    alert.RequestSetValue(eAlertControl_OpenUnlessMinimized);
}
