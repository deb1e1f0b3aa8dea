// The data model's console (the program's gConsole): the shared console object, which every client
// reads at the start of the block "Kestro Shared Memory - Data Model Data", followed by what only
// the data model keeps, and the console's operations on strips, snapshots, muting and history.
// Everything here runs on the data model's event-manager thread (or on main before that thread
// starts and after it ends).
#pragma once

#include "LSCmn/Cmn_ExecutionTimes.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/Engine/FX_EffectSetting.h"
#include "Mixcore/Public/Events/DM_EventActionInfo.h"
#include "Mixcore/Public/Snapshots/DM_MicLineConvertor.h"
#include "Mixcore/ServerConsole/DM_ShowDocument.h"
#include "Mixcore/ServerConsole/DM_StripSettings.h"
#include "Mixcore/ServerConsole/Interfaces/DM_IF_EventOperations.h"
#include "Mixcore/ServerConsole/Interfaces/DM_IF_FileOperations.h"
#include "Mixcore/ServerConsole/Interfaces/DM_IF_RackOperations.h"
#include "Mixcore/ServerConsole/Interfaces/DM_IF_SnapshotOperations.h"
#include "Mixcore/ServerConsole/Interfaces/DM_IF_StripControls.h"
#include "Mixcore/ServerConsole/Interfaces/DM_IF_StripOperations.h"
#include "Mixcore/ServerConsole/Interfaces/DM_IF_TimeCodeOperations.h"
#include "Mixcore/StripRecords/DM_StripPersist.h"
#include "Shared/LS_ShowFile.h"

#include <array>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

// What a history copy of the console is saved with: its comment, the text that offers to undo
// it, and the parts its restore loads.
struct DM_HistoryDescription
{
    Cmn_String mComment;
    Cmn_String mUndoDescription;
    uint32_t mLoadFlags = 0;
};

class Cmn_Registry;
class DM_IF_AutoSaver;
class DM_IF_ConsoleHardware;
class DM_IF_EventRunner;
struct DM_EventConversion;
class St_Serial;
template <typename T> class St_Array;
class DM_ConsoleSnapshotRack;
class DM_LocalMuter;
class DM_StageMuter;

// Callers that need one slice of its operations take the narrow interface of that slice
// (Mixcore/ServerConsole/Interfaces/), which the console hands out.
class DM_ServerConsole : public DM_SharedConsole
{
public:
    // One requested control change, applied strip by strip
    // (Mixcore/ServerConsole/DM_StripModifier.h).
    class StripModifier;

    // Builds the shared console, then the data model's members, and settles the console-wide
    // settings of the configuration the program runs: its configuration property, the group
    // strips' stereo flags, the command property's flags and the change watch of the last
    // recalled snapshot.
    explicit DM_ServerConsole(const CME_ConfigDescriptor& inConfiguration = {});
    ~DM_ServerConsole();

    // Creates the block and builds the console at the start of its user data; null when the block
    // cannot be created. A console that cannot make its own blocks throws, as its constructor does.
    // inHoldAccess leaves the block's access mutex held, for a caller that fills the console
    // further before clients may open it; the caller then releases it.
    static DM_ServerConsole* CreateInBlock(IPC_SharedMemory& inOutBlock, bool inHoldAccess = false,
                                           const CME_ConfigDescriptor& inConfiguration = {});
    // The process's server console; null while there is none (and in every client).
    static DM_ServerConsole* Get() { return sServerConsole; }

    // The display name of the strip type's kind (long or short), without the index.
    Cmn_String GetStripTypeName(DM_StripType inStrip, bool inShort) const;

    // What the console drives beyond its block; the stand-alone hardware until the program gives
    // its own (null gives the stand-alone one back).
    void SetHardware(DM_IF_ConsoleHardware* inHardware);
    DM_IF_ConsoleHardware& GetHardware() const { return *mHardware; }

    // The auto-saver that the history asks for saves; none (the default) asks nothing.
    void SetAutoSaver(DM_IF_AutoSaver* inAutoSaver) { mAutoSaver = inAutoSaver; }
    DM_IF_AutoSaver* GetAutoSaver() const { return mAutoSaver; }

    // ---- History ----
    // Records what the user did, for the description of the next history copy: a comment equal
    // to the last one counts as a repeat. inLoadFlags are the parts that copy's restore loads.
    // With inSaveFirst a history copy is taken first, when the console changed since the last
    // save. The next tick of the auto-saver saves.
    void AddHistoryComment(const Cmn_String& inComment, uint32_t inLoadFlags, bool inSaveFirst);
    // inVerb followed by "snapshot <number> "<name>"" for a snapshot number (1 or more), or by the
    // selected snapshots for -1 (the selected unlocked ones for -2). Nothing while the snapshot
    // system is disabled. A copy never mixes the live and the previewed state: a comment that
    // would is preceded by a save.
    void AddSnapshotHistoryComment(const char* inVerb, int32_t inWhich, uint32_t inLoadFlags);
    // The same for an event number, or the event selection for -1.
    void AddEventHistoryComment(const char* inVerb, int32_t inWhich);
    // Turns the comments and flags gathered since the last copy into the description of the copy
    // about to be written, and clears them; false (and nothing written) when there is none.
    bool MakeHistoryDescription(DM_HistoryDescription& outDescription);
    bool HasHistoryComments() const { return !mHistoryComments.empty(); }
    // When the last description was made (milliseconds of the common clock).
    uint64_t GetLastHistoryDescriptionTime() const { return mLastHistoryDescriptionTime; }

    // ---- History copies and the undo entry ----
    // A history copy that a background save wrote: the text that offers to go back to it, its
    // file and the parts its restore loads.
    struct HistoryEntry
    {
        Cmn_String mDescription;
        Cmn_String mPath;
        uint32_t mLoadFlags = 0;
    };
    static constexpr size_t cMaxHistoryEntries = 100;
    // The end of a background save of the console: a failure raises the auto-save alert; a
    // history copy with load flags joins the list (pushing the oldest out of a full one) and the
    // undo entry is chosen again.
    void BackgroundSaveCompleted(const DM_SaveParameters& inParameters);
    // Offers the newest history copy whose file is still there and that the present mode may
    // load (one that holds the live state only outside a preview), and drops on the way the
    // copies whose files are gone; nothing while the snapshot system is disabled. The undo
    // description property shows the offer.
    void RefreshUndoEntry();
    // Forgets every history copy and offers none; false when the list was empty already.
    bool ClearHistoryList();
    // Oldest first.
    const std::vector<HistoryEntry>& GetHistoryList() const { return mHistoryList; }
    // Empty texts when nothing is offered.
    const HistoryEntry& GetOfferedUndo() const { return mOfferedUndo; }

    // ---- Stage and local muting ----
    // Mutes (unmutes) every stage output inDelay milliseconds from now at the earliest: a request
    // postpones a pending switch, never brings it forward. The local outputs likewise.
    void SetStageMuted(bool inMuted, uint32_t inDelay);
    void SetLocalMuted(bool inMuted, uint32_t inDelay);
    // True when every stage output is muted; otherwise the 0-based number of the first that is
    // not, in outFirstUnmuted (96 when all are).
    bool IsStageMuted(int32_t* outFirstUnmuted = nullptr) const;
    DM_StageMuter* GetStageMuter() { return mStageMuter.get(); }
    DM_LocalMuter* GetLocalMuter() { return mLocalMuter.get(); }

    // The console's blink generator, driven by the 20 ms tick: the fast phase turns every
    // 200 ms, the slow one every 400 ms. A restart turns both on and starts over, so that every
    // lamp that starts blinking blinks in step with the others.
    void UpdateBlinkPhase(bool inRestart) override;
    // One tap of tap tempo (an event's action or a script): sets the tempo control from the taps
    // so far; while tap tempo is switched off the GUI is told where to switch it on.
    void TapTempo();

    // Strip-control requests: the change of the named control on the target strip, spread by one
    // apply pass. A step moves a control by a step of travel, and by one unit when that step is too
    // small to change the value; a relative request moves the target to the value and the others
    // by the same difference; an absolute one sets every strip to the value.
    bool StepStripControl(bool inApplyToSelection, bool inLinkSuspend, DM_StripType inStripType,
                          DM_PropertyBase* inControl, int32_t inControlType, int32_t inSteps);
    bool SetStripControlRelative(bool inApplyToSelection, bool inLinkSuspend,
                                 DM_StripType inStripType, DM_PropertyBase* inControl,
                                 int32_t inControlType, int32_t inValue);
    bool SetStripControlAbsolute(bool inApplyToSelection, bool inLinkSuspend,
                                 DM_StripType inStripType, DM_PropertyBase* inControl,
                                 int32_t inControlType, int32_t inValue);
    bool SetStripBoolControl(bool inApplyToSelection, bool inLinkSuspend, DM_StripType inStripType,
                             DM_PropertyBase* inControl, int32_t inControlType, bool inValue);
    // Switches source send 0..11 of a matrix or ZK mix strip, and of the strips that the selection
    // and the links reach.
    bool SetMatrixSendOn(DM_StripType inStripType, int32_t inSendIndex, bool inOn);

    // The apply pass: the other selected strips of the target's side (with inApplyToSelection)
    // and the link partners (unless inLinkSuspend) first, in side order, the target last. The
    // result is the target's.
    bool ApplyStripModifier(bool inApplyToSelection, bool inLinkSuspend, DM_StripType inStripType,
                            StripModifier& inModifier);

    // The four requests as the request readers reach them.
    DM_IF_StripControls* GetStripControls() { return &mStripControls; }
    // The slices of the console's operations that the narrow interfaces offer.
    DM_IF_SnapshotOperations& GetSnapshotOperations() { return mSnapshotOperations; }
    DM_IF_EventOperations& GetEventOperations() { return mEventOperations; }
    DM_IF_StripOperations& GetStripOperations() { return mStripOperations; }
    DM_IF_TimeCodeOperations& GetTimeCodeOperations() { return mTimeCodeOperations; }
    DM_IF_RackOperations& GetRackOperations() { return mRackOperations; }
    DM_IF_FileOperations& GetFileOperations() { return mFileOperations; }
    // What the strip records ask of the console (installed as DM_IF_StripPersistConsole).
    DM_IF_StripPersistConsole* GetStripPersistConsole() { return &mStripPersist; }

    // A control takes one change per pass.
    bool IsInStripModifierPass() const override;
    bool StampPropertyOnce(uint32_t inPropertyID) override;

    // ---- Rack moves and bus-send copies ----
    // The rack slot last asked to be displayed (0 none), kept as asked while a preview shows
    // none.
    int32_t mEffectBeingDisplayed = 0;
    // Moves (inMove) or copies the plug-in of rack slot inSrcSlot (1-100) into inDstSlot, which
    // is emptied first: its type, switches and settings, and when moving its patch and its
    // entries in the snapshots; the source slot keeps its user switch. False for a bad slot or
    // an empty source.
    bool MoveRackEffect(bool inMove, int32_t inSrcSlot, int32_t inDstSlot);
    // Every input strip's send to aux bus inDst (0-based) becomes its send to inSrc; a linked
    // pair is addressed by its first bus and copies the pair's pan too.
    void CopyAuxSendBus(int32_t inSrc, int32_t inDst);
    // The main mix of bus inSrcMainBus (EMainBus: left, right, centre/mono) as a pre-fader aux
    // mix on inDst: each strip's send carries its fader level while it is assigned to that bus
    // and not muted, else it is off at the fader's default level.
    void CopyMainBusToAuxSendBus(int32_t inSrcMainBus, int32_t inDst);
    // Every input strip's send to aux bus inBus off, post-fader, at its default level.
    void ClearAuxSendBus(int32_t inBus);
    // The 12 source indexes of a matrix or ZK mix strip back to none.
    void ClearMixSources(DM_StripType inStrip);
    // The output feeds nothing any more.
    void UnassignOutput(DM_PatchBayIO inOutput);

    // ---- Mixes, VCA members and mute groups ----
    // Makes mix (inDstType, inDstIndex) a copy of mix (inSrcType, inSrcIndex); types 3 aux,
    // 4 group, 5 matrix, 6 ZK mix, 7 the main mix (its index an EMainBus). Auxes and the main mix
    // copy onto auxes, and onto groups when they are variable groups; matrices and ZK mixes onto
    // their own kind. A copy that does not fit is reported and changes nothing.
    void CopyMix(int32_t inSrcType, int32_t inSrcIndex, int32_t inDstType, int32_t inDstIndex);
    // Removes every contribution to the mix of an aux, group, matrix, ZK mix, main or VCA strip.
    void ClearMix(DM_StripType inMix);
    // Every audio strip's membership of VCA inDst (0-7) becomes its membership of inSrc; false
    // when refused.
    bool CopyVCAMembers(int32_t inSrc, int32_t inDst);
    // The same for every selected VCA other than inSrc.
    bool CopyVCAMembersToSelectedVCAs(int32_t inSrc);
    // The selected audio strips join mute group inGroup (0-7) and every other one leaves it; only
    // in select-button mode 5.
    bool AssignSelectedStripsToMuteGroup(int32_t inGroup);

    // ---- Output assignment and unavailable I/O ----
    // Frees an output from its user, keeping the master strips' direct-out counts and the rack
    // slots' patches in step; an output that feeds nothing stays as it is.
    void FreeOutput(DM_PatchBayIO inOutput);
    // True when the output ends assigned to the user; a master strip side that may take no
    // more outputs refuses.
    bool AssignOutput(DM_PatchBayIO inOutput, DM_OutputUser inUser);
    // Assigns (inAssign) or frees the outputs from inBaseOutput on that the plug-in of rack slot
    // inRackPos has, as its outputs 1 to n; the result of the last single operation, or the
    // plug-in's number of outputs when it has none.
    int32_t SetPlugInOutputsAssigned(bool inAssign, int32_t inRackPos, DM_PatchBayIO inBaseOutput);
    // The I/O groups (bits as CollectIOUse gives them) of every patch, output and snapshot entry
    // that names I/O the hardware does not offer; with inClear each such use is removed.
    uint32_t ClearUnavailableIO(bool inClear);
    // The rack slots holding a plug-in that the current rack does not offer; with inClear they
    // are emptied.
    int32_t CountUnavailableRackEffects(bool inClear);
    // The bit of the I/O group of a patch that names unavailable I/O; 0 for none or available
    // I/O.
    static uint32_t GetUnavailableIOGroupBit(DM_PatchBayIO inPatch);

    // ---- Strip selection and targeting ----
    // The last strip selected on each side (inputs: channels and FX returns; outputs: every other
    // strip); null for none.
    DM_Strip* GetLastSelectedStrip(bool inInputSide) const;
    void SetLastSelectedStrip(bool inInputSide, DM_Strip* inStrip);
    // The number of selected strips of a side, as the console counts them.
    int32_t GetSelectedStripCount(bool inInputSide) const;
    // At start-up, each side without a targeted strip (inputs first) selects, and so targets, the
    // first of its selected strips, or its first strip when none is selected. The page shown
    // stays.
    void SelectStartupStrips();
    DM_Property<int32_t>& GetSelectedStripCounter(bool inInputSide);
    // The side's multi-selection alert: shown while two or more strips of the side are selected
    // and the select buttons select.
    void UpdateMultiSelectionAlert(bool inInputSide);
    // Switches the select-button mode. Entering a mode keeps the selection aside and shows the
    // members of the mode's target as the selection, which the select buttons then edit; leaving
    // it applies that membership (inApply) or cancels it, and the selection kept aside comes back.
    // A change between two modes passes through mode 0. Refused (the mode stays): the make-stereo
    // mode outside config mode, the bus multi-assign mode unless the surface works on an input
    // target. Only the outermost call raises the mode's alert, with inAlert. The mode in force
    // afterwards.
    ESelectButtonMode SetSelectButtonMode(ESelectButtonMode inMode, bool inApply, bool inAlert);
    // Kind 0 ends every modal state: the select-button mode without applying (else the selections
    // of both sides), the filing panel, the propagate and edit modes, the pending flex-channel and
    // channel-control alerts, the group-routing indicators and the confirmation asked for. Kind 1
    // (2), outside the select-button modes: the selected inputs (outputs) but the target are
    // deselected. Kind 3: the surface's rotaries are no longer flipped. Other kinds do nothing.
    void ExecuteCancelCommand(int32_t inKind);
    // In config mode: the selected channels, all of the kind of the first (mono or stereo), become
    // stereo pairs or mono strips, and the console is rebuilt with its new strips.
    void MakeSelectedStripsMonoStereo();
    // The propagate mode's strip scope: begun empty in select-button mode 9; at the end the
    // Snapshots page's scopes are the target snapshot's again (none without one), and mode 0.
    void BeginSnapshotScopeSelection();
    void EndSnapshotScopeSelection();
    // Closes the config-mode reminders. Going into config mode ends the propagate, edit and
    // preview modes; going out of it cancels the make-stereo mode. The config mode before.
    bool CancelEditModes(bool inConfigMode);
    // A request for config mode: entering is refused (false) while propagating, editing a snapshot
    // or previewing, and the reminder of the first of those (in that order) is raised.
    bool RequestConfigMode(bool inOn);
    // The pending update of the surface's channel plug-in mapping and its availability texts: of
    // every section (all), the insert section (part 1), the EQ section (part 2) or the dynamics
    // sections (part 3). Requests gather until the tick serves them; a reason mask other than 0
    // asks for the surface's messages too.
    struct AvailabilityRequest
    {
        bool mPending = false;
        bool mParts[3] = {};
        uint8_t mReasonMask = 0;
    };
    void RequestAvailabilityUpdateAll(int32_t inReasonMask);
    void RequestAvailabilityUpdatePart1();
    void RequestAvailabilityUpdatePart2(int32_t inReasonMask);
    void RequestAvailabilityUpdatePart3(int32_t inReasonMask);
    void ClearAvailabilityUpdate();
    // Runs the mapping update for a pending request, then clears it.
    void ServeAvailabilityUpdate();
    // The rack slots of the plug-ins the surface's sections control on the targeted strip: the
    // selected insert (part 1, in the master strip's insert mode), the first EQ (part 2) and the
    // first compressor/limiter and expander/gate (part 3) on the strip's inserts; the sections'
    // targets, the rack's surface target and, where a section has no usable plug-in, the strip's
    // mapping switch off and (with a reason) a text for the surface.
    void UpdateChannelPlugInMapping(const AvailabilityRequest& inRequest);
    // The first rack slot (1-100) of an insert of the strip, in insert order, whose plug-in type
    // answers yes to the wished capability (EQ, compressor/limiter, expander/gate); each out slot
    // must come in as 0 and stays 0 when none is found.
    void FindInsertPlugInSlots(bool inWantEQ, bool inWantCompLim, bool inWantExpGate,
                               DM_AudioStrip& inStrip, int32_t& outEQSlot, int32_t& outCompLimSlot,
                               int32_t& outExpGateSlot) const;
    // The rack edits the first mapped slot that is not 0, when the rack follows the targeted
    // strip and that strip's selected insert is a valid rack slot.
    void SetRackTargetFromMapping(int32_t inEQSlot, int32_t inCompLimSlot, int32_t inExpGateSlot);
    // Whether the hardware has the assignable sections whose plug-in mapping the user chooses;
    // asked once.
    bool HasAssignableSections();
    const AvailabilityRequest& GetAvailabilityRequest() const { return mAvailabilityRequest; }
    // The rack shows the plug-in of the targeted strip, when it follows the targeted strip.
    void ShowTargetedStripEffect();
    // Set while a document loads or a select-button operation runs: selecting a strip then moves
    // no target, and the targets refuse requests.
    uint8_t mTargetingSuspended = 0;

    // ---- Snapshot and event selection (1-based numbers) ----
    // Each reports what makes it false; an empty range is false without a report.
    bool IsValidSnapshotRange(const DM_Range& inRange) const;
    bool IsValidEventRange(const DM_Range& inRange) const;
    // Selects or deselects one snapshot, or a range of them (0, 0: every snapshot, or when
    // deselecting the selection range), keeping the selection range tight around the selected
    // snapshots; a deselected current snapshot stops being current. With inNotify the clients are
    // told of the list. Neither takes the snapshots lock: their callers do.
    void SelectSnapshot(int32_t inNumber, bool inSelect, bool inNotify);
    void SelectSnapshots(int32_t inFirst, int32_t inLast, bool inSelect, bool inNotify);
    // Drops a pending selection command (kind 5) that waits for the user's confirmation.
    void CancelPendingSelectionCommand();
    // False while the snapshot system is disabled, or while the edit or propagate mode is on
    // (preview mode 1 aside), with a trace for a snapshot number or -1/-2 (the selection).
    bool CanRecallSnapshot(int32_t inNumber) const;
    // "snapshots 1, 2, 5 to 9 and 12": the selected snapshots (only the unlocked ones with
    // inOnlyEditable) within about inMaxLength characters, without names when they would not fit.
    Cmn_String DescribeSnapshots(int32_t inMaxLength, bool inOnlyEditable, bool inWithNames);
    Cmn_String DescribeEvents(int32_t inMaxLength, bool inWithNames);
    // The number, with the name in double quotes; empty for a number outside the list.
    Cmn_String SnapshotNumberText(int32_t inNumber, bool inWithNames) const;
    Cmn_String EventNumberText(int32_t inNumber, bool inWithNames) const;

    // ---- Event list (1-based numbers) ----
    // Each edit runs under the snapshots lock, leaves a history comment and tells the clients of
    // the list (EventsChanged); the operations that reorder records keep every event's ID and
    // rebuild the map from ID to list position. A refused operation changes nothing and comments
    // nothing.
    // A new event after the last selected one (at the end without a selection), selected alone;
    // its number, or 0 when the list is full.
    int32_t CreateEvent();
    // Copies of the selected events, named with "+" appended, inserted after the last selected
    // one and selected in their place; nothing unless all of them fit.
    void DuplicateSelectedEvents();
    void DeleteSelectedEvents();
    // Every selected event emptied, its name and ID kept.
    void ClearSelectedEvents();
    // The selected events, in their order, stand together before event inTarget (clamped to the
    // list; beyond it: last) and stay selected; nothing when none or all are selected.
    void MoveSelectedEvents(int32_t inTarget);
    void ActivateSelectedEvents(bool inActive);
    // The first 31 characters of the name.
    void RenameEvent(int32_t inNumber, const Cmn_String& inName);
    // While events are switched on: some event whose logic is active now has an action of that
    // type. False while they are off.
    bool IsEventActionTypeActive(EEventActionType inType) const;

    // ---- Event edits, selection, performing and default events ----
    // The edits of one event do nothing for a number outside the list; trigger and action
    // numbers are 1 to 8.
    void SetEventLogic(int32_t inNumber, int32_t inLogic);
    void SetEventTrigger(int32_t inNumber, int32_t inTrigger, DM_EventTriggerInfo inInfo);
    void SetEventAction(int32_t inNumber, int32_t inAction, DM_EventActionInfo inInfo);
    void SetEventActionResetDelay(int32_t inNumber, int32_t inAction, int32_t inTenths);
    void SetEventActionPerformDelay(int32_t inNumber, int32_t inAction, int32_t inTenths);
    // Selects or deselects one event, or events inStart to inEnd (0, 0: the whole list when
    // selecting, the selection range when deselecting), keeping the range tight around the
    // selected events. True when a flag changed.
    bool SelectEvent(int32_t inNumber, bool inSelect);
    bool SelectEvents(int32_t inStart, int32_t inEnd, bool inSelect);
    // Performs every selected event at once, whatever its triggers.
    void PerformSelectedEvents();
    void ResetSelectedEvents();
    void ResetAllEvents();
    // The active flag of every event that a recall of a selected snapshot triggers.
    void SetSnapshotTriggeredEventsActive(bool inActive);
    // The list becomes the eight default events: the two footswitches with the actions of their
    // functions, and the function switches' preview, variable groups, copy and paste events.
    void CreateDefaultEvents(int32_t inFootswitch1Function, int32_t inFootswitch2Function);
    // Rewrites the channels of every event's channel triggers and Mute Channel actions through
    // the convertor; a trigger or action whose channel is gone is removed and the later ones
    // close up. True when anything changed.
    bool ConvertEventChannels(const DM_MicLineConvertor* inConvertor);
    // The event list of a show: one serial per event, in list order. Loading replaces the list
    // (every record new, with a new ID, none selected); a show without events gets the default
    // events of footswitch functions inFootswitch1Function and inFootswitch2Function.
    void SaveEvents(St_Array<St_Serial>& outEvents) const;
    void LoadEvents(St_Array<St_Serial>& inEvents, const DM_EventConversion& inConversion,
                    int32_t inFootswitch1Function, int32_t inFootswitch2Function);
    // The event handler manager that performs and resets events; null: none yet.
    void SetEventRunner(DM_IF_EventRunner* inRunner) { mEventRunner = inRunner; }

    // ---- Snapshot attribute edits ----
    // Each takes the snapshots lock, stamps every record it changes with the next change serial,
    // tells the clients of the snapshot list once and counts one change (except where noted). The
    // first six refuse (false) while the snapshot system is disabled; every one refuses when there
    // is no list, and a missing snapshot changes nothing.
    bool SetSnapshotName(int32_t inNumber, const Cmn_String& inName);
    // Clamped to 0-999 tenths of a second; nothing is told when it was the value already.
    bool SetSnapshotXFadeTime(int32_t inNumber, int32_t inTenths);
    bool SetSnapshotTempo(int32_t inNumber, int32_t inBPMx1000);
    // The selected snapshots that are not locked.
    bool SetSelectedSnapshotsTempo(int32_t inBPMx1000);
    // Snapshot inNumber unless locked, or every selected unlocked snapshot for 0.
    bool SetSnapshotLinkReport(int32_t inNumber, bool inOn);
    // Clears the two stored gains of input strip inInputIndex (0-based) unless the word says the
    // gain is not stored.
    bool ResetSnapshotInputGain(int32_t inNumber, int32_t inInputIndex);
    // MIDI entry inNth (1-based) is removed or replaced when it exists; the clients are told
    // whenever the snapshot exists.
    bool DeleteSnapshotMIDIMessage(int32_t inNumber, int32_t inNth);
    bool SetSnapshotMIDIMessage(int32_t inNumber, int32_t inNth, const DM_MIDIMsg& inMessage);
    // The plug-in of rack slot inRackPos leaves snapshot inNumber, every snapshot, or every
    // selected unlocked one.
    bool RemovePlugInFromSnapshot(int32_t inNumber, int32_t inRackPos);
    bool RemovePlugInFromAllSnapshots(int32_t inRackPos);
    bool RemovePlugInFromSelectedSnapshots(int32_t inRackPos);
    // Scope edits of the selected unlocked snapshots: a data type (0-20), or the strips of the
    // 12-bit strip values inFirst to inLast that the configuration has. The Snapshots page's scope
    // property follows the current snapshot. The strip scope edit tells the clients nothing and
    // counts no change.
    bool SetSelectedSnapshotsDataTypeScope(int32_t inDataType, bool inOn);
    bool SetSelectedSnapshotsStripScope(int32_t inFirst, int32_t inLast, bool inOn);
    // The same on the propagate scope, shown by the Snapshots page's scope property; no lock.
    void SetEditDataTypeScope(int32_t inDataType, bool inOn);
    void SetEditStripScope(int32_t inFirst, int32_t inLast, bool inOn);
    // Counts, for every snapshot, the enabled and disabled events that its recall triggers.
    void RefreshSnapshotEventCounts();
    // After event changes: the counts again, then the notification of each changed part (the
    // flags below, and 8 the names they show) and one counted change.
    void EventsChanged(uint32_t inFlags);
    static constexpr uint32_t cEventsListChanged = 1;
    static constexpr uint32_t cEventsTriggersChanged = 2;
    static constexpr uint32_t cEventsActionsChanged = 4;
    // Tells the clients that the snapshot list changed and counts one change.
    void NotifySnapshotListChanged();
    // Serves the pending events of the event manager (preview mode 1 switched to 2 meanwhile);
    // true when nothing changed the show meanwhile. It stops at the first change, whose result
    // is then known, and after kIdleWaitBound ms: a client that never pauses would otherwise keep
    // it serving for as long as it sends.
    static constexpr uint64_t kIdleWaitBound = 10;
    bool WaitUntilIdle();
    // The bank select and program change of snapshot inNumber on the recall MIDI channel, when
    // recalls send MIDI and no preview runs.
    void SendSnapshotRecallMIDI(int32_t inNumber);
    // Back to an empty reference, keeping its name, comment, scopes and tempo.
    void ResetEditReferenceSnapshot();
    // From now on every change of a snapshot-relevant setting marks the console as differing
    // from the last recalled snapshot (the property system's change callback).
    void WatchCurrentSnapshotModified();

    // ---- Preview mode and cross-fades ----
    // Glides in progress, by control: the live values' and the preview values'.
    using CrossFadeMap = std::map<DM_Control*, DM_XFadeInfo>;
    // Switches the console into preview mode 1 or 2, or out of it (0), which commits the preview
    // values; true when the mode changed. Refused (false) while the snapshot system is disabled.
    bool SetPreviewMode(EPreviewMode inMode);
    // The 20 ms step of every glide; the clients hear of it through the fade-tick property every
    // third step and when the last glide ends.
    void StepCrossFades();
    // The same at a given time of the common clock.
    void StepCrossFadesAt(uint64_t inNow);
    // A control that the user takes over leaves its glide.
    void RemoveControlFromCrossFade(DM_Control* inControl);
    DM_XFadeInfo* GetXFadeInfo(DM_Control* inControl) override;
    void CancelXFade(DM_Control* inControl) override { RemoveControlFromCrossFade(inControl); }
    const CrossFadeMap& GetCrossFades(bool inOffline) const
    {
        return inOffline ? mOfflineCrossFades : mOnlineCrossFades;
    }
    // The map as a show stores it: the time now and every glide's record, or 8 zero bytes.
    void WriteCrossFades(const CrossFadeMap& inMap, St_Serial& outSerial) const;
    // The live (offline: the preview values') glides all stop where they are.
    void ClearCrossFades(bool inOffline);

    // ---- Snapshot apply and store ----
    // Sets the console to the snapshot's values of the data types of inScope and the strips of
    // inStrips that recall safe leaves alone: levels that fall and mutes that come on first, then
    // after a short pause everything else, faders, pans and sends gliding over the snapshot's
    // cross-fade time. inNumber is the snapshot's place in the list (0 for a record outside it);
    // recalling the snapshot that still fades completes its fade at once unless inRestart.
    void ApplySnapshot(const DM_Snapshot& inSnapshot, int32_t inNumber,
                       const DM_SnapshotDataTypeScope& inScope,
                       const DM_SnapshotStripScope& inStrips, bool inRestart);
    // Copies the console's values of the data types and strips of the scopes into the snapshot;
    // recall safe does not limit a store.
    void StoreToSnapshot(DM_Snapshot& ioSnapshot, const DM_SnapshotDataTypeScope& inScope,
                         const DM_SnapshotStripScope& inStrips);
    // Whether aux inAux (0-based) is declared a monitor aux on the Snapshots options: its sends
    // are then the monitor-aux data type, else the FX-aux data type.
    bool IsMonitorAux(int32_t inAux) const;
    // False, reported, while the snapshot system is disabled: the snapshot operations' first check.
    bool SnapshotSystemOn() const;
    // The messenger that tells the link program of recalls.
    static constexpr int32_t cLinkMessengerIndex = 4;
    // What UpdateSelectedSnapshots does to each selected unlocked snapshot: store the whole
    // console and take the console's scopes, store the console under the propagate scopes, or
    // take the console's scopes only.
    enum class ESnapshotUpdate
    {
        Store,
        Propagate,
        Rescope,
    };
    // Nothing while the snapshot system is disabled or the edit mode is on.
    void UpdateSelectedSnapshots(ESnapshotUpdate inMode);
    // The plug-in of rack slot inRackPos (1-100) into the snapshot's plug-in list, with its
    // settings outside preview mode 2; false when the slot is empty or the list full.
    bool StoreRackSlotInSnapshot(DM_Snapshot& ioSnapshot, int32_t inRackPos);
    // The plug-in of rack slot inRackPos (1-100, or -1 for each of them) into snapshot inNumber,
    // with the plug-ins data type in its scope; false when nothing was stored.
    bool StorePlugInToSnapshot(int32_t inNumber, int32_t inRackPos);
    // The same into each selected unlocked snapshot: with inUpdateOnly only those that hold the
    // slot already, else only those that do not. False when no snapshot changed.
    bool StorePlugInToSelectedSnapshots(int32_t inRackPos, bool inUpdateOnly);
    // A valid message joins the current snapshot's MIDI list; false without a current snapshot.
    bool AddMIDIMessageToCurrentSnapshot(const DM_MIDIMsg& inMessage);
    // The edit mode: the whole console but plug-ins and MIDI into the edit reference, every
    // property's modified mark cleared; then the edits into the selected unlocked snapshots,
    // absolutely or relatively, and the mode off.
    void BeginSnapshotEdit();
    void PropagateEdits(bool inRelative);

    // ---- Snapshot recall ----
    // Recalls snapshot inNumber under its own scopes when the recall gate lets it: history
    // comment, recall MIDI, apply, then it is the last recalled snapshot and the console no longer
    // differs from it. inRestart: a snapshot that still fades glides again instead of completing.
    void RecallSnapshot(int32_t inNumber, bool inRestart);
    // The selected snapshots one after the other, each under its own scopes; the last counts as
    // recalled (0 when none was selected).
    void RecallSelectedSnapshots();
    // From MIDI or time code: the live values, whatever the preview; outside a preview the
    // snapshot becomes current first.
    void RecallSnapshotOnline(int32_t inNumber, bool inRestart);
    // From an event's action: the live values; the current snapshot stays.
    void RecallSnapshotForEvent(int32_t inNumber, bool inRestart);
    // The snapshot after (before) the last recalled one, which then becomes current unless in
    // preview mode 1; false (nothing changed) outside the list or when the gate refuses.
    bool RecallAdjacentSnapshot(bool inNext);
    // A script's record, which need not be in the list (inNumber below 1: a backup snapshot,
    // recalled without comment, MIDI or bookkeeping); no gate, the script has decided.
    void RecallScriptSnapshot(const DM_Snapshot& inSnapshot,
                              const DM_SnapshotDataTypeScope& inScope,
                              const DM_SnapshotStripScope& inStrips, int32_t inNumber);

    // ---- Snapshot list operations ----
    // Each keeps the current and the last recalled snapshot by unique identifier, holds the
    // snapshots lock while it changes records, stamps them and tells the clients. The first four
    // refuse while the snapshot system is disabled or the propagate or edit mode is on.
    // A new snapshot after the last selected one (at the end without a selection) holding the
    // whole console under the console's scopes (fader, mute and tempo of every strip but the
    // mains for the first one); current and alone selected. Its number, or 0 when refused or the
    // list holds 999.
    int32_t CreateSnapshot();
    // Copies of the selected snapshots, named with "+" and unlocked, after the last selected one;
    // the copies become the selection. Nothing unless all of them fit.
    void DuplicateSelectedSnapshots();
    // The selected snapshots that are not locked leave the list.
    void DeleteSelectedSnapshots();
    // The selected unlocked snapshots back to empty ones, keeping comment, time code and tempo.
    void ClearSelectedSnapshots();
    // The selected snapshots, in their order, stand together before snapshot inDestination
    // (clamped; beyond the list: last) and stay selected.
    void MoveSelectedSnapshots(int32_t inDestination);
    // By time code; equal time codes keep their order.
    void ResortSnapshotsByTimeCode();
    // A new snapshot whose scope is the plug-ins alone, holding the plug-in of rack slot
    // inRackPos (1-100) and named after the slot and the plug-in's type; it becomes current. Its
    // number, or 0 when none was made.
    int32_t CreateRackPlugInSnapshot(int32_t inRackPos);
    // Forgets the stored gain, pad and phantom power of channels inFirst to inLast (0-based) in
    // every snapshot, locked ones included; a word that stores no gain is left alone. The show is
    // saved first so that the history holds what was there.
    void ClearSnapshotGainPadPhantom(int32_t inFirst, int32_t inLast);
    // The console model's form with the two stage flags sends the command that reaches this one.
    using DM_SharedConsole::ClearSnapshotGainPadPhantom;
    // A name or comment equal to the present one adds no history comment and stamps nothing.
    void RenameSnapshot(int32_t inNumber, const Cmn_String& inName);
    void SetSnapshotComment(int32_t inNumber, const Cmn_String& inComment);
    // Clamped to 0-999 tenths; each snapshot changed tells the clients.
    void SetSelectedSnapshotsXFadeTime(int32_t inTenths);
    // One snapshot whatever its lock (the command records check it), or the selected unlocked
    // ones; the clients are told once when any changed.
    void SetSnapshotTimeCode(int32_t inNumber, DM_TimeCode inTimeCode);
    void SetSelectedSnapshotsTimeCode(DM_TimeCode inTimeCode);
    void SetSnapshotTimeCodeEnabled(int32_t inNumber, bool inEnabled);
    void SetSelectedSnapshotsTimeCodeEnabled(bool inEnabled);
    // The maps from unique identifier and from identity number to number, and the selection range
    // tight around the selected snapshots; then the events' snapshot references follow the new
    // numbers.
    void RefreshSnapshotMaps();
    // The number of the snapshot with that unique identifier; 0 when gone (or -1, none).
    int32_t FindSnapshotByUID(int64_t inUID) const;
    // The number of the snapshot with that identity number (what events refer to); 0 when gone.
    int32_t FindSnapshotByID(uint32_t inID) const;

    // ---- Time-code chase ----
    // Stores the console's current time code and sets the time-code event.
    void SetCurrentTimeCode(DM_TimeCode inTimeCode);
    // Rebuilds the chase list after the snapshots or their time codes changed, keeping the place
    // on the same snapshot or finding it again by time without recalling.
    void UpdateChaseList();
    // Walks the chase list from its place (from the start with inRestart) over the entries before
    // inNow (at it too with inInclusive); with inRecall those at most the recall window behind
    // inNow are recalled online. Nothing while the console does not chase.
    void ChaseSnapshots(const DM_TimeCode& inNow, bool inRestart, bool inInclusive, bool inRecall);
    // On places the chase behind every entry up to the current time code, recalling nothing.
    void SetChasingTimeCode(bool inOn);
    // The generator's transport while it makes the console's time code (mode 2): 0 stop (back to
    // the start time), 1 run, 2 pause.
    void SetMTCTransport(int32_t inCommand);
    // The index of the last chase entry passed; -1 for none.
    int32_t GetChasePosition() const { return mChasePosition; }
    // The recall window is read again from the preferences at the next chase.
    void ResetChaseWindow() { mChaseWindow = UINT32_MAX; }

    // ---- Unavailable strips and layout conversion ----
    // The strips that this configuration and inConfiguration do not both have: the outputs they
    // feed are freed, effect patches and snapshot plug-ins that use them emptied, their snapshot
    // data cleared and their bits taken out of every strip scope, the strips reset and
    // deselected, and the first event trigger and action naming one cleared (traced).
    void ClearDependenceOnUnavailableStrips(const CME_ConfigDescriptor& inConfiguration);
    // The input strip layout of an older show on this console's channels: with fewer channels the
    // second channels of joins become blanks; with more, each split channel's new channel follows
    // it (taking a blank beside it, else moving the later entries, giving blanks up from the end
    // when the layout is full); the channels are then renumbered in layout order. False (the
    // layout unchanged) when the counts are equal.
    bool ConvertInputLayoutOldToNew(DM_InputStripLayout& ioLayout,
                                    const DM_MicLineConvertor* inConvertor) const;

    // ---- Current snapshot, locks, scopes and MIDI lists ----
    // Makes snapshot inNumber current (0 when outside the list) and selects it, the others
    // deselected unless inKeepSelection; outside the propagate mode the Snapshots page's scopes
    // take the snapshot's. True when they did.
    bool SetCurrentSnapshot(int32_t inNumber, bool inKeepSelection);
    // The snapshot after (before) the current one, or the last recalled one; false outside the
    // list.
    bool StepCurrentSnapshot(bool inUp, bool inFromLastRecalled);
    // Snapshot inNumber, or every selected snapshot for 0.
    bool SetSnapshotLocked(int32_t inNumber, bool inLocked);
    // Both scopes of a record; one counted change.
    void SetSnapshotScope(DM_Snapshot& ioSnapshot, const DM_SnapshotDataTypeScope& inDataTypes,
                          const DM_SnapshotStripScope& inStrips);
    // Every selected unlocked snapshot covers all strips (data types), or none.
    void SetSelectedSnapshotsStripScopeAll(bool inAll);
    void SetSelectedSnapshotsDataScopeAll(bool inAll);
    // The Snapshots page's scope properties: all or none.
    void SetCurrentStripScopeAll(bool inAll);
    void SetCurrentDataScopeAll(bool inAll);
    // Appends a message to the snapshot's MIDI list (at most 20); true when added.
    bool AddSnapshotMIDIMessage(int32_t inNumber, const DM_MIDIMsg& inMessage);

    // ---- Writing edited settings into a snapshot ----
    // The value a snapshot stores for a control: the stored one while the control is not
    // modified since the edit mode began; else the current value, or (inRelative) the stored one
    // moved by the control's distance from the reference, within the control's range.
    int32_t GetSnapshotValueForControl(const DM_Control& inControl, int32_t inStored,
                                       int32_t inReference, bool inRelative) const;
    // Writes the controls modified since the edit mode began into the snapshot, absolutely or
    // relatively to the edit reference; of the VCA memberships only the bits some strip changed.
    // The caller holds the snapshots lock and stamps the snapshot; one counted change.
    void WriteEditsToSnapshot(DM_Snapshot& ioDestination, const DM_Snapshot& inReference,
                              bool inRelative);

    // The edit reference snapshot: the whole console as it was when the snapshot edit mode
    // began; relative edits measure from it.
    DM_Snapshot mEditReferenceSnapshot;

    // ---- Strip settings copy and paste ----
    // How many selected strips a paste of the copied strip reaches on one side: the selected
    // channels and FX returns for the inputs, the selected strips of the copied type for the
    // outputs; 0 when nothing is copied or the copied strip is of the other side.
    int32_t GetNumberStripsToPasteTo(bool inInputs);
    // Copies the strip of a 12-bit strip type that names a strip, and tells the GUI.
    void CopyStripSettingsCommand(int32_t inCopyStrip);
    // The copied strip becomes the console's copied strip type.
    void CopyStripSettings(DM_StripSettings& outClipboard, DM_StripType inCopyStripType);
    // Pastes where the copied strip may go (an input onto any input, an output onto one of its
    // type); otherwise reported and nothing changes.
    void PasteStripSettingsToStrip(const DM_StripSettings& inClipboard,
                                   DM_StripType inPasteStripType);
    // Pastes the clipboard onto every selected strip it may go to, on the inputs or the outputs,
    // with a history comment and a message to the GUI.
    void PasteStripSettings(bool inToInputs);

    // The strip settings that copy and paste carry.
    DM_StripSettings mStripSettingsClipboard;

    // ---- Input gains and safe strip groups ----
    // Sets (inAbsolute) or steps the gain of a channel or FX return, telling the GUI the new
    // value; a stereo strip's right gain keeps its offset from the left. A step too small to move
    // the gain moves it by one unit. Other strips change nothing.
    void SetInputGain(DM_StripType inStrip, bool inAbsolute, int32_t inValue);
    // The right gain of a stereo channel or FX return becomes the left gain plus inOffset; the GUI
    // is told the offset. A mono strip is reported and changes nothing.
    void SetRightGainOffset(DM_StripType inStrip, int32_t inOffset);
    // Simple group panning on or off (stored last). Switching it on first switches the group
    // bus-link mode off, makes every input strip's groups stereo (its group pairs stay linked
    // when any was) and puts the console's own group-bus switches back to their defaults.
    void SetIsSimpleGroupPanningMode(bool inOn);
    // A gain stored in a snapshot, requested on the gain control of the input it was stored for;
    // not while a virtual soundcheck plays that stage's inputs back from an option card.
    void ApplySnapshotInputGain(DM_PatchBayIO inInput, int32_t inGain, DM_Control& ioControl);
    // When the patch names I/O the configuration lacks: adds the bit of its I/O group to
    // ioGroupMask (1 FOH analog 1-8, 2 FOH 9 and above, 4 stage 1, 8 stage 2, 16 the studio
    // group, 32 FOH miscellaneous) and, with inClear, requests None on the patch.
    void CollectIOUse(DM_Property<DM_PatchBayIO>& ioPatch, uint32_t& ioGroupMask, bool inClear);
    // Switches the auto-safe switch of every strip of group 1 to 9 (channels, FX returns, mains,
    // auxes 1-8, auxes 9-16, ZK mixes, matrixes, groups, VCAs), or of all nine for 0; with
    // inRefresh the all-safe indicators are worked out again. The last switch's result.
    bool SetSafeForStripGroup(int32_t inGroup, bool inState, bool inRefresh);
    // The event action word that stands in for footswitch function inFunction of older shows;
    // the word of "no action" for a function without one.
    static uint32_t FootswitchFunctionToAction(int32_t inFunction);
    // What a show file's load starts from, so that the console keeps nothing of the show before
    // it that the new show leaves unsaid: every strip back to its defaults, fader included; the
    // stage inputs' gains at their defaults with pad and phantom power off; the stage inputs'
    // pair and card links off; the other inputs' gains at their defaults; the stage output pairs
    // unlinked, their cards linked and out of test mode.
    void ResetConsoleSettings();

    // ---- Stereo split and join, recall-safe grids from other configurations ----
    // The renumbering of the channels when the selected stereo channels are split into mono
    // pairs, or the selected mono channels joined into stereo channels in pairs (the first
    // selected channel decides which; a channel of the other kind is reported and kept). Null
    // when there is nothing to do.
    std::unique_ptr<DM_MicLineConvertor> MakeStereoSplitJoinConvertor();
    // A channel's stereo flag asked for on its own, as the split or join of that channel alone,
    // the console rebuilt as the pairing command rebuilds it: a stereo channel becomes two mono
    // channels, a mono one takes the mono channel after it as its right side. False, with a
    // trace, for a channel not in use, a flag it has already, or a join without a mono channel
    // after it.
    bool ChangeChannelStereo(int32_t inChannel, bool inStereo);
    // Moves a channel through a convertor: true when it changed (the second channel of a join
    // becomes None); false when it stays, or for a strip that is not a channel (reported).
    static bool ConvertMicLineStripType(const DM_MicLineConvertor& inConvertor,
                                        DM_StripType& ioStrip);
    // Fits a recall-safe grid stored under a configuration of inChannels channels, inFXReturns
    // FX returns, bus mode inBusMode and inZKMixes ZK mixes to this one: strips that either lacks
    // lose their bits, linked pairs' second buses follow their first, and group scopes that the
    // change of bus mode gives another meaning are cleared.
    void AdaptRecallSafeToConfiguration(DM_SnapshotRecallSafe& ioGrid, int32_t inChannels,
                                        int32_t inFXReturns, int32_t inBusMode, int32_t inZKMixes);

    // ---- Preset files ----
    // The recall-safe grid in a scope-set preset (".scs"). A save without inOverwrite leaves an
    // existing file alone. A load takes the grid only from a whole, valid file of this kind,
    // fitted to this configuration; the grid it replaces becomes the previous one. Each traces why
    // it failed and gives false.
    bool SaveToScopeSetFile(const Cmn_String& inPath, bool inOverwrite);
    bool LoadFromScopeSetFile(const Cmn_String& inPath);
    // The settings of one strip in an input-channel preset (".ich"); the load fills ioSettings
    // only from a whole, valid file and leaves applying them to the caller.
    bool SaveToInputChannelFile(const DM_StripSettings& inSettings, const Cmn_String& inPath,
                                bool inOverwrite);
    bool LoadFromInputChannelFile(DM_StripSettings& ioSettings, const Cmn_String& inPath);

    // ---- Show documents and show files ----
    // Writes the whole console into the document's tree, the show-file format: the entries it
    // writes replace their earlier values, others stay. With inAbortable it gives up between its
    // steps when the console changed while the pending events were served. False when it gave up
    // or a step threw; what was written stays in the document.
    bool UpdateDocument(LS_ShowFile& ioDocument, bool inAbortable);
    // Reads a show document into the console: the parts inLoadFlags (ELoadFlag) name, the
    // channels moved through inConvertor when one is given (owned by the caller). The readers'
    // notes with cLoadDocument_Done when the load ran to its end; 0 when a step threw, the
    // console then holding what was read so far.
    int32_t LoadDocument(ELoadOperation inOperation, LS_ShowFile& inDocument, uint32_t inLoadFlags,
                         const DM_MicLineConvertor* inConvertor);
    // Writes the console into a show file, at once or on the storage's background-save thread
    // (the file is written beside its target and swapped in whole).
    ESaveResult SaveToShowFile(const DM_ShowFileSaveRequest& inRequest);
    // Checks a show file and loads it, or, when it needs another system configuration, writes it
    // as the auto-saved settings and restarts. outStatus: the file's EShowFileStatus (0 when not
    // read). A load refused before the document is read leaves the console as it was.
    ELoadResult LoadFromShowFile(ELoadOperation inOperation, const Cmn_String& inPath,
                                 uint32_t inLoadFlags, bool inCheckConfiguration,
                                 bool inAddHistoryComment, int32_t& outStatus);
    // Waits for a background save of the save document; true when none is pending or it completed.
    bool CompleteBackgroundSave() { return mSaveDocument.CompleteBackgroundSave(); }
    // The glides of a stored cross-fade list (a time, then glide records) go on from where the
    // stored time left them, in the map of the current preview mode.
    void ResumeStoredCrossFades(St_Serial& inSerial);

    // The document every save writes into; it keeps which snapshots each save compressed.
    LS_ShowFile mSaveDocument;
    // The load in progress; eLoadOperation_NotLoading between loads.
    ELoadOperation mCurrentLoadOperation = eLoadOperation_NotLoading;
    // A show file loaded (the reload walks these): its folder, path and load flags.
    struct LoadedShow
    {
        Cmn_String mFolder;
        Cmn_String mPath;
        uint32_t mLoadFlags = 0;
    };
    static constexpr size_t cMaxLoadedShows = 100;
    std::vector<LoadedShow> mLoadedShows;
    // The newest of them, or an empty record.
    LoadedShow mCurrentShow;
    // Milliseconds of the common clock at the end of the last load.
    uint64_t mLastShowLoadTime = 0;
    // Times a save in test mode, from its start to its end or to where it gave up.
    Cmn_ExecutionTimes mSaveTimer;

    // ---- File commands ----
    // A file or clipboard command: a show, a plug-in preset (of the rack slot the command names),
    // an input-channel preset of the input target or a scope set saved or loaded; the plug-in's
    // settings, the input target's channel or the recall-safe grid copied to the hold store or
    // the item's clipboard and pasted back. Loads and pastes hold the bulk-change flag. False,
    // with the failed check "success" reported, when it did not succeed.
    bool ExecuteFileCommand(const DM_StoreCommand& inCommand);
    // The user is told of a load of a show (inPresets false) or preset file that failed: code 3
    // the load failed, 4 the file could not be read properly, 5 its version is not supported, each
    // opening its file alert; 0 to 2 tell nothing; any other code is reported as a failure.
    void ReportSettingsFileResult(int32_t inCode, bool inPresets);
    // The same for a save: code 2 (failed) opens the alert of the failed save; 0 and 1 (not saved
    // because a background save is pending) tell nothing.
    void ReportPresetFileResult(int32_t inCode, bool inPresets);
    // The current show loaded again with its load flags; nothing without a current show.
    void ReloadCurrentShow();

    // ---- Patch list ----
    // Writes the patch bay as text into "Untitled.txt" of the log folder and opens it with the
    // desktop's program; false when the folder or the file is missing or the opening failed.
    bool ExportPatchList();

    // ---- Effect settings of the strips' own processing ----
    // The settings of an input strip's EQ (with a channel's high-pass filter), of a graphic EQ
    // (1 to the number in use) or of a channel's compressor/limiter or expander/gate as a new
    // effect setting; none without the rack. Applying one gives 0, or 4 when the chunk does not
    // fit (changing nothing); the dynamics give 3 for no setting, the graphic EQ 0 for a number
    // that names none.
    std::unique_ptr<FX_EffectSetting> MakeEQSetting(DM_InputStrip& inStrip);
    int32_t ApplyEQSetting(DM_InputStrip& inStrip, const FX_EffectSetting* inSetting);
    std::unique_ptr<FX_EffectSetting> MakeGEQSetting(int32_t inNumber);
    int32_t ApplyGEQSetting(int32_t inNumber, const FX_EffectSetting* inSetting);
    std::unique_ptr<FX_EffectSetting> MakeCompLimSetting(DM_MicLineInputStrip& inChannel);
    std::unique_ptr<FX_EffectSetting> MakeExpGateSetting(DM_MicLineInputStrip& inChannel);
    int32_t ApplyCompLimSetting(DM_MicLineInputStrip& inChannel, const FX_EffectSetting* inSetting);
    int32_t ApplyExpGateSetting(DM_MicLineInputStrip& inChannel, const FX_EffectSetting* inSetting);
    bool IsGEQNumber(int32_t inNumber) const;

    // ---- Input strip layout, bank safe and fader banking ----
    // While one lives (the outermost of nested ones), the bank-safe strips are recorded and every
    // physical fader released; when the outermost ends, each recorded strip is held again on the
    // fader its layout place gives it now, so a held strip follows its strip through a layout
    // change.
    class BankSafeKeeper
    {
    public:
        explicit BankSafeKeeper(DM_ServerConsole& inConsole);
        ~BankSafeKeeper();
        BankSafeKeeper(const BankSafeKeeper&) = delete;
        BankSafeKeeper& operator=(const BankSafeKeeper&) = delete;

    private:
        DM_ServerConsole& mConsole;
    };
    // Sets the layout property under a bank-safe keeper.
    void SetInputStripLayout(const DM_InputStripLayout& inLayout);
    // The channels in use stand in index order, blanks between them only, and the last used place
    // holds the last channel; each fault is reported.
    bool VerifyInputLayoutConsistency(const DM_InputStripLayout& inLayout) const;
    // A blank at inBlankIndex (at or before the last used place, the layout not full), the later
    // entries one place right; removing takes out a blank there, the later entries one place left.
    // Anything else changes nothing. The caller sets the layout.
    void InsertLayoutBlankAt(DM_InputStripLayout& inOutLayout, int32_t inBlankIndex) const;
    void RemoveLayoutBlankAt(DM_InputStripLayout& inOutLayout, int32_t inBlankIndex) const;
    // The same on the console's layout, which they then set.
    void InsertLayoutBlank(int32_t inBlankIndex);
    void RemoveLayoutBlank(int32_t inBlankIndex);
    // One blank right before each selected channel, the positions taken before the first
    // insertion; stops when the layout is full.
    void InsertLayoutBlanksAtSelectedStrips();
    // The channels in use in index order, nothing else.
    void ResetInputStripLayout();
    // Gathers the selected channels around the place left of inMoveToLeftOfLayoutIndex in their old
    // order; the other entries keep theirs. The caller renumbers and sets the layout.
    void MoveSelectedStripsInLayout(DM_InputStripLayout& inOutLayout,
                                    int32_t inMoveToLeftOfLayoutIndex) const;
    // In config mode: the selected channels gathered before layout position
    // inMoveToLeftOfStripIndexInLayout (0 to the number of places in use), the channels numbered
    // anew in their layout order and the console rebuilt with them.
    void MoveStrips(int32_t inMoveToLeftOfStripIndexInLayout);
    // Toggles the strip's hold on its physical fader; with inApplyToSelection on a selected strip,
    // holds (or releases, when the strip is held) every selected input strip.
    void SetStripBankSafe(DM_StripType inStrip, bool inApplyToSelection);
    // Show files keep a bank-safe byte per input strip: stored before a save, held again after a
    // load.
    void SaveBankSafeFlags();
    void RestoreBankSafeAfterLoad();
    // Works the banking out of the surface type, its sidecars and the layout; unless forced, not
    // while the banking-update delay is pending, and under a bank-safe keeper when the banking
    // changes from a valid one.
    void UpdateFaderBankingInfo(bool inForce);
    // One physical fader's bank-safe value, stored without a request; its behaviours run and the
    // change is counted.
    void SetBankSafeEntry(int32_t inIndex, int32_t inValue);

    // ---- Hardware configuration values ----
    // The hardware the console was last configured with, in the data model's settings key: the
    // card sets of both stage racks, the surface's sidecar layout and units, the console type and
    // both stage module tables. A load sets only the values that read whole (a missing or damaged
    // console type counts as 1); a damaged value is reported and left alone. A call made while
    // one runs returns at once.
    void LoadSaveHardwareConfiguration(Cmn_Registry& inSettings, bool inLoad);
    // The start-up's defaults that no show changes: every channel of the configuration in the
    // input strip layout; stand-alone the stage hardware of an editor without stage racks, else
    // the hardware configuration the registry remembers; the fader banking.
    void SetConfigurationDefaults(const CME_ConfigDescriptor& inActual, bool inStandAlone,
                                  Cmn_Registry& inSettings);
    // The surface and GUI settings kept between runs in the data model's settings key: the
    // start-up restores them through the properties' behaviours and the rotary operations, the
    // shutdown writes them back. A missing value leaves its property alone (the page, the two
    // panel switches and, on a TN48 main rack, the monitor gain have their own defaults); a
    // damaged one is reported and left unused.
    void RestoreSurfaceSettings(Cmn_Registry& inSettings, const CME_HWEnvironment& inEnvironment);
    void SaveSurfaceSettings(Cmn_Registry& inSettings);
    // Stage input inNthStageInput (1-96; the first rack's card slots hold the first inputs) to
    // the hardware of its stage: its I/O hub, else its stage rack when the configuration has it.
    // The output mutes of stage 1 or 2 go the same way.
    void UpdateStageInputHardware(int32_t inNthStageInput);
    void WriteStageOutputMutes(bool inStage1);
    // The surface's bank-shown flags from the banking, each unit's fader bank, the FX-return
    // banks, the surface type and the strips in the input layout; and the master strips' bottom
    // mode as one flag per mode.
    void UpdateFaderBankIndicators();
    void UpdateMasterStripBottomModeFlags();
    // The layout position (from 1) of sidecar inSideCarIndex's first fader in bank 1.
    int32_t GetSidecarBankOffset(int32_t inSideCarIndex) const;
    // The current show's name (its path without the show-file extension ".kro", cut to 256
    // bytes) and time, as a show load or save gives them.
    void SetShowName(const Cmn_String& inPath, uint64_t inTime);

    // ---- Control-surface rotary modes and units layout ----
    // Modes 0-23 of the rows of input-strip rotaries (one row per surface unit, 0-6); modes 4-19
    // send to aux 1-16 (with inVarGroups, 4-11 to the variable groups), an odd aux mode showing a
    // linked pair whose pan follows the channel folds onto the pair's first bus. False for a mode
    // the bus configuration does not have. The bottom row's setter cancels gain guessing when it
    // leaves mode 2 and tells the clients even of an unchanged mode.
    bool SetCSRotaryMode(bool inVarGroups, int32_t inMode, int32_t inRow);
    bool SetCSTopRotaryMode(bool inVarGroups, int32_t inMode, int32_t inRow);
    // The same with the variable-groups flag the console's switches give; the bottom row takes
    // modes 0-23, the top (aux) row 4-23.
    bool SetCSBottomRotaryMode(int32_t inNewMode, int32_t inRow);
    bool SetCSRotaryAuxMode(int32_t inNewMode, int32_t inRow);
    // The last mode outside the aux modes a row's top (bottom) rotaries showed, without touching
    // the mode properties.
    void SetCSInputStripRotaryMode(bool inTop, int32_t inMode, int32_t inRow);
    int32_t GetRememberedRotaryMode(bool inTop, int32_t inRow) const;
    // Keeps a copy of every row's modes, the remembered ones and the variable-groups switch.
    void SaveCSRotaryModes();
    // Resets the surface's units layout to the main unit alone (with one sidecar on the right on
    // the first surface type) when it names a unit twice, has no main unit, has sidecars the
    // hardware cannot drive, or its sidecar word does not match its units.
    void CheckFOHUnitsLayout();
    // Brings the settings that follow the hardware environment in line with it: the FOH AE
    // switch, the Daskel unit, the stage racks' presence beside hubs, and the control-surface type
    // that the main rack calls for (switched through the data-model command).
    void ApplyHWEnvironment(const CME_HWEnvironment& inEnvironment);

    // While set, every change of a rotary mode refreshes the saved copy.
    bool mRotariesRemember = false;

    // ---- Bus pairs, solo and mute-group selection ----
    // Links or unlinks aux pair inPairIndex (variable-group pairs in bus mode 2) or matrix pair
    // inPairIndex: the right bus takes the left's settings, effects patched to either lose their
    // patch. False when the pair does not exist or already is in that state.
    bool SetBusPairLinked(int32_t inPairIndex, bool inLinked, bool inAuxNotMatrix);
    // Sets the strip's solo and keeps the console's solo counts (inputs, outputs, VCAs); false when
    // the solo did not change.
    bool SetStripSoloState(DM_StripType inStrip, bool inSolo, bool inSelectOnSolo);
    // Shows the sends to an aux (a variable group) on the rows of input rotaries: every row with
    // the all-rows option, else the first. The rows' modes before the first spill are kept.
    void SpillAuxOrVarGroup(DM_StripType inStrip);
    // Whether the rotaries show variable groups rather than auxes (true only in bus mode 2). A
    // change exchanges the rows' modes with the kept ones and spills the spilled strip again.
    bool SetSpillKind(bool inVarGroups);
    // The aux or variable group spilled last while soloed; None once it is unsoloed.
    DM_StripType GetSpilledStrip() const { return mSpilledStrip; }

    // The side-chain listen that holds the key-listen solo (a channel's compressor or gate
    // listen); none when no channel listens.
    DM_Property<bool>* mCurrentSidechainListen = nullptr;
    // Switches the current side-chain listen off, and with it the key-listen solo.
    void CancelKeyListenSolo();
    // Requests no solo on every soloed strip of the chosen sides (VCAs with the outputs) that
    // inKeep does not name, strips out of use included, so that no count is left behind.
    void CancelSolosOutside(const std::vector<DM_StripType>& inKeep, bool inInputs, bool inOutputs);
    // In the select buttons' mute-group mode: selects the strips (channels to ZK mixes) of mute
    // group inMuteGroupIndex (0-7) and nothing else.
    bool SelectMuteGroupMembers(int32_t inMuteGroupIndex);

    // Counted changes of the show since the console was built: every counted property change,
    // every change of the snapshot and event lists, and every new setting the rack reports for a
    // plug-in. The auto-saver compares it with the count it saved last.
    uint32_t mChangeCounter = 0;
    // True while a snapshot is applied: the events' triggers wait until the apply ends.
    bool mApplyInProgress = false;
    // True while a solo request cancels the other solos (auto cancel): their solos go off as
    // part of one exclusive solo.
    bool mExclusiveSoloInProgress = false;
    // Not -1 while a show document is being loaded; the show load that will set it is not built.
    int32_t mLoadInProgress = -1;
    // The matrix and personal-monitor sends of a linked pair stop following each other while a
    // snapshot is applied or a strip rewrites its own sends.
    bool IsSendMirroringSuspended() const;

    // The scope with which the edits of the propagate mode are stored into the selected
    // snapshots: fader, mute and tempo of every strip but the mains, until edited.
    DM_SnapshotDataTypeScope mPropagateDataTypeScope;
    DM_SnapshotStripScope mPropagateStripScope;
    // Every data type of every strip, for the callers that need all.
    DM_SnapshotDataTypeScope mFullDataTypeScope{true};
    DM_SnapshotStripScope mFullStripScope{true};

private:
    // The parts of SetSelectButtonMode: leaving the old mode (with the membership applied, or
    // the injections of mode 7 put back), entering a new one, and the membership of each mode.
    ESelectButtonMode LeaveSelectButtonMode(ESelectButtonMode inOld, bool inApply);
    // The make-stereo mode gives the convertor of its change, to rebuild the console with.
    std::unique_ptr<DM_MicLineConvertor> ApplySelectButtonMode(ESelectButtonMode inOld);
    void ApplyBusMultiAssign();
    ESelectButtonMode EnterSelectButtonMode(ESelectButtonMode inMode, bool inAlert);
    void PrepareBusMultiAssign();
    void ShowSelectButtonModeMembers(ESelectButtonMode inMode, DM_StripType inOutputTarget);
    // The switch that makes the input strip a member of the group (mode 2) or aux (mode 3): a
    // send, or the group-bus assignment outside variable groups.
    DM_Property<bool>& BusMembership(DM_InputStrip& inStrip, ESelectButtonMode inMode,
                                     DM_StripType inBus);
    // The parts of ExecuteFileCommand, by command; each reports what makes it fail.
    bool SaveFileItem(int32_t inCommand, int32_t inItem, int32_t inSlot, const Cmn_String& inPath);
    bool LoadFileItem(int32_t inItem, int32_t inSlot, const Cmn_String& inPath);
    bool CopyFileItem(int32_t inCommand, int32_t inItem, int32_t inSlot);
    bool PasteFileItem(int32_t inCommand, int32_t inItem, int32_t inSlot);
    // The same for the settings of the strips' own EQ, graphic EQ and dynamics (items 2 to 5).
    bool SaveProcessingItem(int32_t inItem, const Cmn_String& inPath, bool inReplace);
    bool LoadProcessingItem(int32_t inItem, const Cmn_String& inPath);
    bool CopyProcessingItem(int32_t inCommand, int32_t inItem);
    bool PasteProcessingItem(int32_t inCommand, int32_t inItem);
    // The patch list's parts: the inputs' uses, the outputs' users, the hardware inserts; each
    // audio strip in use (or only the input strips) in the list's order.
    void WritePatchListInputs(FILE* inFile);
    void WritePatchListOutputs(FILE* inFile);
    void WritePatchListInserts(FILE* inFile);
    Cmn_String PatchListOutputUser(const DM_OutputUser& inUser);
    void ForEachPatchListStrip(bool inInputsOnly,
                               const std::function<void(DM_AudioStrip&)>& inVisit);
    std::unique_ptr<DM_StripSettings> mInputChannelClipboard;
    DM_SnapshotRecallSafe mScopeSetCopy;
    bool mHasScopeSetCopy = false;

    // The pending states that cancel kind 0 ends after the select-button mode.
    void CancelPendingStates();
    // Saves the console into its own document and reads it back through the convertor (with the
    // history comment, when one is given); nothing while a background save does not complete.
    void RebuildWithStripConvertor(ELoadOperation inOperation, const char* inComment,
                                   const DM_MicLineConvertor& inConvertor);

    // The frame of the snapshot edits: the checks (the disabled snapshot system with
    // inCheckDisabled, the list), the lock, inChange on snapshot inNumber or, for 0, on every
    // selected unlocked snapshot, a stamp on each it changed, and the clients told once when one
    // changed (when one was found, with inNotifyAlways). True when one changed.
    bool EditSnapshots(bool inCheckDisabled, int32_t inNumber, bool inNotifyAlways,
                       const std::function<bool(DM_Snapshot&)>& inChange);
    // A timing edit of snapshot inNumber, or of the selected unlocked ones for 0.
    void EditSnapshotTiming(int32_t inNumber, const std::function<bool(DM_Snapshot&)>& inChange);
    // The recall MIDI, the trace line and the apply of a snapshot of the list under its scopes.
    void ApplyNumberedSnapshot(const DM_Snapshot& inSnapshot, int32_t inNumber, bool inRestart);
    // Snapshot inNumber (0: none) is the last recalled one, and the console equals it.
    void MarkRecalled(int32_t inNumber);
    // The change watch of the last recalled snapshot: any change of a snapshot-relevant setting
    // marks the console as differing from it.
    static void MarkLastRecalledSnapshotDirty();
    // SelectEvents without telling the clients: the flags and the range only.
    bool ChangeEventSelection(int32_t inStart, int32_t inEnd, bool inSelect);
    // Performing and resetting events reach the event handler manager through this.
    void PerformEvent(int32_t inNumber);
    void ResetEvent(const DM_Event& inEvent);

    // The parts of a pair link: the right aux's options and every input strip's send to it, the
    // right strip's settings, and the snapshots' plug-ins whose patch the link made invalid.
    void TakeLeftAuxSends(int32_t inPairIndex);
    void TakeLeftPairSettings(DM_AudioMasterStrip& inLeft, DM_AudioMasterStrip& outRight,
                              bool inLinked);
    void DropSnapshotPlugInsThatNoLongerFit();

    // Moves the snapshots' plug-in entries of a rack slot to another slot.
    void MovePlugInInSnapshots(int32_t inSrcSlot, int32_t inDstSlot);
    // The aux sends of the configuration, and whether a bus's pair is linked.
    int32_t GetNumberAuxSends() const;
    bool IsAuxSendPairLinked(int32_t inBus) const;

    // The parts of a mix copy: group assigns outside variable groups, and a matrix's or ZK
    // mix's sources.
    void CopyGroupAssigns(int32_t inSrc, int32_t inDstType, int32_t inDst);
    void CopyMatrixSources(bool inMatrix, int32_t inSrc, int32_t inDstType, int32_t inDst);

    // The outputs of a snapshot that name unavailable I/O, and its patches of inputs and
    // inserts; true when inClear changed the record.
    bool CollectSnapshotIOUse(DM_Snapshot& ioSnapshot, uint32_t& ioGroupMask, bool inClear);

    // The patch of the rack slot whose plug-in output is freed no longer reaches outputs.
    void FreePlugInOutput(int32_t inRackPos);

    // Every row of the six per-unit tables below starts on mode 4, aux 1.
    template <size_t tRows> static constexpr std::array<int32_t, tRows> RowsOnAuxOne()
    {
        std::array<int32_t, tRows> modes{};
        modes.fill(4);
        return modes;
    }
    // The rows' remembered modes outside the aux modes: entries 0-6 bottom rows, 7-13 top rows.
    std::array<int32_t, 14> mRememberedRotaryModes = RowsOnAuxOne<14>();
    struct SavedRotaryModes
    {
        std::array<int32_t, 7> mBottom = RowsOnAuxOne<7>();
        std::array<int32_t, 7> mTop = RowsOnAuxOne<7>();
        std::array<int32_t, 14> mRemembered = RowsOnAuxOne<14>();
        bool mShowVarGroups = false;
    };
    SavedRotaryModes mSavedRotaryModes;
    AvailabilityRequest mAvailabilityRequest;
    std::optional<bool> mAssignableSections;
    DM_StripType mSpilledStrip;
    std::map<uint64_t, int32_t> mSnapshotsByUID;
    std::map<uint32_t, int32_t> mSnapshotsByID;
    // The time-code chase: the snapshots that time code recalls, sorted by time code then number.
    struct ChaseEntry
    {
        uint32_t mTimeCode = 0;
        uint64_t mUID = 0;
        int32_t mNumber = 0;
    };
    std::vector<ChaseEntry> mChaseList;
    int32_t mChasePosition = -1;
    // ms; read from the preferences on the first chase.
    uint32_t mChaseWindow = UINT32_MAX;
    uint32_t ChaseWindow();
    CrossFadeMap mOnlineCrossFades;
    CrossFadeMap mOfflineCrossFades;
    // The map a control's glide lives in: the offline one while previewing.
    CrossFadeMap& ActiveCrossFades();
    // Set while the step walks a map: a glide cancelled meanwhile is only marked, and the walk
    // drops it.
    bool mSteppingCrossFades = false;
    uint32_t mFadeStepCounter = 0;
    // Read on the first apply of the run.
    bool mApplyPreferencesRead = false;
    uint32_t mMinimumXFadeTime = 0;
    uint32_t mRecallApplyDelay = 0;
    uint64_t mNextBlinkTime = 0;
    DM_Strip* mLastSelectedInputStrip = nullptr;
    DM_Strip* mLastSelectedOutputStrip = nullptr;
    DM_IF_ConsoleHardware* mHardware;
    DM_IF_AutoSaver* mAutoSaver = nullptr;
    DM_IF_EventRunner* mEventRunner = nullptr;
    // The comments since the last history copy, oldest first, each with its repeat count.
    std::vector<Cmn_String> mHistoryComments;
    std::vector<uint32_t> mHistoryCommentsRepeatCount;
    uint32_t mHistorySnapshotUndoLoadFlags = 0;
    uint64_t mLastHistoryDescriptionTime;
    std::vector<HistoryEntry> mHistoryList;
    HistoryEntry mOfferedUndo;
    std::unique_ptr<DM_StageMuter> mStageMuter;
    std::unique_ptr<DM_LocalMuter> mLocalMuter;
    // What a recall's plug-in scope reaches.
    std::unique_ptr<DM_ConsoleSnapshotRack> mSnapshotRack;

    // A member rather than a base: a base placed after the whole shared console would lie too far
    // from the object's start for the run-time type checks.
    class StripControls : public DM_IF_StripControls
    {
    public:
        explicit StripControls(DM_ServerConsole& inConsole) : mConsole(inConsole) {}
        bool StepStripControl(bool inApplyToSelection, bool inLinkSuspend, DM_StripType inStripType,
                              DM_PropertyBase* inControl, int32_t inControlType,
                              int32_t inSteps) override;
        bool SetStripControlRelative(bool inApplyToSelection, bool inLinkSuspend,
                                     DM_StripType inStripType, DM_PropertyBase* inControl,
                                     int32_t inControlType, int32_t inValue) override;
        bool SetStripControlAbsolute(bool inApplyToSelection, bool inLinkSuspend,
                                     DM_StripType inStripType, DM_PropertyBase* inControl,
                                     int32_t inControlType, int32_t inValue) override;
        bool SetStripBoolControl(bool inApplyToSelection, bool inLinkSuspend,
                                 DM_StripType inStripType, DM_PropertyBase* inControl,
                                 int32_t inControlType, bool inValue) override;

    private:
        DM_ServerConsole& mConsole;
    };
    StripControls mStripControls{*this};

    // The narrow interfaces, members for the same reason; each hands its calls to the console.
    class SnapshotOperations : public DM_IF_SnapshotOperations
    {
    public:
        explicit SnapshotOperations(DM_ServerConsole& inConsole) : mConsole(inConsole) {}
        DM_SharedConsole& GetSharedConsole() override;
        bool SetCurrentSnapshot(int32_t inNumber, bool inKeepSelection) override;
        void SelectSnapshot(int32_t inNumber, bool inSelect, bool inNotify) override;
        void SelectSnapshots(int32_t inFirst, int32_t inLast, bool inSelect,
                             bool inNotify) override;
        void RecallSnapshot(int32_t inNumber, bool inRestart) override;
        void RecallScriptSnapshot(const DM_Snapshot& inSnapshot,
                                  const DM_SnapshotDataTypeScope& inScope,
                                  const DM_SnapshotStripScope& inStrips, int32_t inNumber) override;
        void StoreWholeConsole(DM_Snapshot& ioSnapshot, int32_t inRackSlot) override;
        int32_t LoadSnapshotsFromShowFile(const Cmn_String& inPath) override;
        bool AddMIDIMessageToCurrentSnapshot(const DM_MIDIMsg& inMessage) override;
        void NotifySnapshotListChanged() override;

    private:
        DM_ServerConsole& mConsole;
    };
    SnapshotOperations mSnapshotOperations{*this};

    class EventOperations : public DM_IF_EventOperations
    {
    public:
        explicit EventOperations(DM_ServerConsole& inConsole) : mConsole(inConsole) {}
        DM_SharedConsole& GetSharedConsole() override;
        int32_t CreateEvent() override;
        void AddEventHistoryComment(const char* inVerb, int32_t inWhich) override;
        void EventsChanged(uint32_t inFlags) override;
        void PerformEvent(int32_t inEventIndex) override;
        void ResetEventByID(uint32_t inEventID) override;
        int32_t GetTriggerMapSize(DM_EventTriggerInfo inTrigger) override;
        int32_t GetNumValueChanges(DM_EventTriggerInfo inTrigger) override;

    private:
        DM_ServerConsole& mConsole;
    };
    EventOperations mEventOperations{*this};

    class StripOperations : public DM_IF_StripOperations
    {
    public:
        explicit StripOperations(DM_ServerConsole& inConsole) : mConsole(inConsole) {}
        DM_SharedConsole& GetSharedConsole() override;
        void SetInputGain(DM_StripType inStrip, bool inAbsolute, int32_t inValue) override;
        bool ChangeChannelStereo(int32_t inChannel, bool inStereo) override;
        void SetStripBankSafe(DM_StripType inStrip, bool inApplyToSelection) override;
        void SetBankSafeEntry(int32_t inIndex, int32_t inValue) override;

    private:
        DM_ServerConsole& mConsole;
    };
    StripOperations mStripOperations{*this};

    class TimeCodeOperations : public DM_IF_TimeCodeOperations
    {
    public:
        explicit TimeCodeOperations(DM_ServerConsole& inConsole) : mConsole(inConsole) {}
        DM_SharedConsole& GetSharedConsole() override;
        void SetCurrentTimeCode(DM_TimeCode inTimeCode) override;
        void ChaseSnapshots(DM_TimeCode inNow, bool inRestart, bool inInclusive,
                            bool inRecall) override;
        void SetChasingTimeCode(bool inOn) override;
        void SetMTCTransport(int32_t inCommand) override;

    private:
        DM_ServerConsole& mConsole;
    };
    TimeCodeOperations mTimeCodeOperations{*this};

    class RackOperations : public DM_IF_RackOperations
    {
    public:
        explicit RackOperations(DM_ServerConsole& inConsole) : mConsole(inConsole) {}
        DM_SharedConsole& GetSharedConsole() override;
        bool MoveRackEffect(bool inMove, int32_t inSrcSlot, int32_t inDstSlot) override;
        bool CancelEditModes(bool inConfigMode) override;
        void TapTempo() override;

    private:
        DM_ServerConsole& mConsole;
    };
    RackOperations mRackOperations{*this};

    class FileOperations : public DM_IF_FileOperations
    {
    public:
        explicit FileOperations(DM_ServerConsole& inConsole) : mConsole(inConsole) {}
        DM_SharedConsole& GetSharedConsole() override;
        EDM_ShowPath GetShowPath(const Cmn_String& inFolder, const Cmn_String& inShow,
                                 Cmn_String& outPath) override;
        bool SaveShow(const Cmn_String& inPath) override;
        bool LoadShow(const Cmn_String& inPath) override;
        bool IsAutoSaveEnabled() override;

    private:
        DM_ServerConsole& mConsole;
    };
    FileOperations mFileOperations{*this};

    // What the strip records read and change of the console; installed while the console lives.
    class StripPersistConsole : public DM_IF_StripPersistConsole
    {
    public:
        explicit StripPersistConsole(DM_ServerConsole& inConsole);
        ~StripPersistConsole();
        int32_t GetSelectButtonMode() const override;
        bool GetMainsLink(int32_t inIndex) const override;
        void RequestMainsLink(int32_t inIndex, bool inLinked) override;
        bool ExchangeMatrixSendRestore(bool inRestoring) override;
        int32_t GetMatrixSourceOption(bool inZK) const override;
        int32_t GetNumberGEQsInUse() const override;

        // Set while a strip read restores matrix sends.
        bool mRestoringMatrixSends = false;

    private:
        DM_ServerConsole& mConsole;
    };
    StripPersistConsole mStripPersist{*this};

    static DM_ServerConsole* sServerConsole;
};

// The user data of the block: the whole server console, of which clients read the shared part.
inline constexpr uint32_t cDataModelDataSize = sizeof(DM_ServerConsole);
