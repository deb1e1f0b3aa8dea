// The console object: every console setting and every channel strip as numbered properties that are
// direct members, so the whole console state is one contiguous image. The data model builds it in
// place at the start of the user data of the block "Kestro Shared Memory - Data Model Data"; every
// client builds its own copy on its heap and reads the data model's values at one displacement from
// its own members. Both builds must therefore agree on every member, and a client checks that
// before it reads anything. Nothing inside the other program's image is ever called through a
// virtual function or followed as a pointer: only value bytes and plain words are read there.
#pragma once

#include "IPC/IPC_SharedMemory.h"
#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_SimpleBitMask.h"
#include "Mixcore/Public/Console/DM_ConsoleBlocks.h"
#include "Mixcore/Public/Console/DM_EffectPages.h"
#include "Mixcore/Public/DM_PropertySystem/DM_Name.h"
#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"
#include "Mixcore/Public/DM_PropertySystem/DM_RangeValue.h"
#include "Mixcore/Public/Messages/DM_AlertProperties.h"
#include "Mixcore/Public/Messages/DM_CommandMessage.h"
#include "Mixcore/Public/Messages/DM_LinkProgramSettings.h"
#include "Mixcore/Public/Messages/DM_Messenger.h"
#include "Mixcore/Public/Messages/DM_ModuleControl.h"
#include "Mixcore/Public/Messages/DM_StatusProperties.h"
#include "Mixcore/Public/Model/DM_IntegerControls.h"
#include "Mixcore/Public/Model/DM_LevelControls.h"
#include "Mixcore/Public/Model/DM_OtherControls.h"
#include "Mixcore/Public/Model/DM_RangeProperties.h"
#include "Mixcore/Public/Model/DM_TaperControls.h"
#include "Mixcore/Public/Snapshots/DM_Snapshot.h"
#include "Mixcore/Public/Strips/DM_31BandEQ.h"
#include "Mixcore/Public/Strips/DM_ConsoleStrips.h"
#include "Mixcore/Public/Strips/DM_RackSlot.h"
#include "Mixcore/Public/Strips/DM_StripConsole.h"
#include "Mixcore/Public/Strips/DM_StripQueries.h"
#include "Mixcore/Public/Vocabulary/DM_FOHCS.h"
#include "Mixcore/Public/Vocabulary/DM_OutputAssignments.h"
#include "Mixcore/Public/Vocabulary/DM_TimeCode.h"
#include "Platform/Plt_ProcessLock.h"

#include <atomic>
#include <functional>
#include <mutex>

#include <cstddef>
#include <cstdint>
#include <cstring>

inline constexpr const char* cDataModelDataName = "Kestro Shared Memory - Data Model Data";

// The event record of the "Snapshots" block: 208 bytes, of which the lists read the first, the
// selected flag. The data model changes the event list through DM_EventList (complete with
// Mixcore/Public/Events/DM_Event.h); clients only read it through the queries below.
class DM_Event;
using DM_EventList = Cmn_FixedArray<DM_Event, cDM_MaxNumberEvents>;

inline constexpr int32_t cMaxNumberRackColumns = 4;

// The bits of a stage card's control word, by the capabilities of the channel that reads them.
enum EStageCardBit : int32_t
{
    eStageCardBit_PairFeature = 0, // channels 0x81: bits 0-3, one per channel pair
    eStageCardBit_CardFeature = 1, // channels 0x41: bit 4
    eStageCardBit_CardMode = 2,    // channels 0x41, not analog: bit 5 (always on without 0x80)
    eStageCardBit_PairSetting = 3, // input channels, not analog: bits 8-11 by channel pair
    eStageCardBit_PairDigital = 4, // channels 0x101, not analog: bits 6, 7, 13, 14 by pair
    eStageCardBit_CardDigital = 5, // channels 0x101, not analog: bit 6
};

// Constructed before any member: the console's properties are numbered from 1 in declaration order.
struct DM_PropertyListReset
{
    DM_PropertyListReset() { DM_PropertyBase::ResetPropertyList(); }
};

// A member that switches the property system's register-as-previewable flag where it stands.
template <bool tOn> struct DM_RegisterAsPreviewable
{
    DM_RegisterAsPreviewable() { DM_PropertyBase::SetRegisterAsPreviewable(tOn); }
};

// The console is the process's provider of every service that controls, strips and value types ask
// of it; each answer reads the data model's current values (a client copy through the image).
class DM_SharedConsole : private DM_PropertyListReset,
                         public DM_IF_SharedConsole,
                         public DM_IF_ControlConsole,
                         public DM_IF_StripConsole,
                         public DM_IF_StripQueries,
                         public DM_IF_StripConfiguration
{
public:
    static constexpr const char* cIncompatibleClientText =
        "This client is not compatible with the running Mixcore. You may need to recompile...";

    // inConsoleImage: null in the data model (this object is the image), otherwise the data
    // model's console in the mapped block.
    explicit DM_SharedConsole(const void* inConsoleImage);
    ~DM_SharedConsole();
    DM_SharedConsole(const DM_SharedConsole&) = delete;
    DM_SharedConsole& operator=(const DM_SharedConsole&) = delete;

    // The console object of this process; null until one is built.
    static DM_SharedConsole* GetConsole() { return sSharedConsole; }

    int32_t GetNumberSnapshots() const override;
    // The console's preview-mode property is not off (a client reads it in the image).
    bool IsInPreviewMode() const override
    {
        return GetImageValue(mPreviewMode) != ePreviewMode_Off;
    }
    // The snapshot list (its count word first) and the event list of the snapshots block.
    DM_SnapshotList* GetSnapshotList() { return mSnapshots; }
    const DM_SnapshotList* GetSnapshotList() const { return mSnapshots; }
    DM_EventList* GetEventList() { return mEvents; }
    const DM_EventList* GetEventList() const { return mEvents; }
    int32_t GetNumberEvents() const;
    // The user data of the ring buffer; null outside the data model.
    void* GetRingBuffer() { return mRingBuffer; }

    // The effect-types block as the data model fills it (under the effect-types lock).
    DM_EffectTypesBlock* GetEffectTypesBlock();
    int32_t GetNumberEffectTypes() const;
    // The record of index inIndex counted from 0.
    const DM_SharedEffectType* GetNthEffectTypeRecord(int32_t inIndex) const;

    // Take (true) or release (false) the cross-process lock of a block; the counted locks below
    // are the way to use them.
    bool SetEffectTypesLocked(bool inLock);
    bool SetSnapshotsLocked(bool inLock);
    // Requests false on the two switches of each surface unit, unit by unit; the server console
    // calls it when the front-of-house units change.
    void ClearFOHUnitSwitches();

    bool IsEffectTypesLocked() const { return mEffectTypesLocked; }
    bool IsSnapshotsLocked() const { return mSnapshotsLocked; }

    bool IsCreator() const { return mIsCreator; }
    std::ptrdiff_t GetValueImageOffset() const { return mValueImageOffset; }
    // One of this object's own plain records (a meter reading) where the image holds it: a client
    // reads the data model's record in place; in the data model it is the record itself.
    template <class T> const T& InImage(const T& inOwnRecord) const
    {
        return *reinterpret_cast<const T*>(reinterpret_cast<const char*>(&inOwnRecord) +
                                           mValueImageOffset);
    }
    uint32_t GetPropertyCount() const { return mPropertyCount; }
    uint64_t GetLayoutFingerprint() const { return mLayoutFingerprint; }

    // Null when this build can read the image, of inImageSize bytes; otherwise the text the client
    // gives up with.
    // From a successful check on, the properties of a client's copy read their values in the
    // image (DM_PropertyBase::SetValueImage), until the copy is destroyed.
    const char* CheckCompatibility(uint32_t inImageSize);

    // The settings that strip names and bus numbers depend on, from the configuration.
    int32_t GetBusConfigMode() const override;
    bool IsLCRPanning() const override;

    // The settings that control texts and cross-fades depend on. The cross-fade tables and the
    // strip-modifier pass belong to the server console; this object has neither.
    DM_XFadeInfo* GetXFadeInfo(DM_Control*) override { return nullptr; }
    void CancelXFade(DM_Control*) override {}
    bool IsInStripModifierPass() const override { return false; }
    bool StampPropertyOnce(uint32_t) override { return false; }
    int32_t GetDelayDisplayUnit() const override;
    int32_t GetTapTempoFormat() const override;
    bool IsPanFollowOn() const override;

    // What the strips ask of the console.
    DM_Strip* GetStrip(DM_StripType inStrip) override { return mStrips.GetStrip(inStrip); }
    // The strips of a kind that the configuration uses (channels and FX returns from its counts,
    // 16 auxes unless bus mode 0, no ZK mix on a TN48 main rack).
    int32_t GetNumberStrips(EStripType inType) const override;
    ESoloOperationType GetSoloOperationType() const override;
    // 0: soloed input strips, 1: input strips soloed by a VCA.
    int32_t GetSoloCount(int32_t inWhich) const override;
    bool IsInputPriorityOn() const override;
    bool IsMuteGroupLockoutOn() const override;
    uint8_t GetActiveMuteGroups() const override;
    // Asks the installed hardware layer; without one no feature is available.
    bool IsFeatureAvailable(int32_t inFeatureRow) const override;
    // Mains left and right always pair; aux and matrix pairs when linked, groups only as variable
    // groups (bus mode 2) with their pair linked. The even index is the first side.
    bool GetLinkedPartnerStrip(DM_StripType inStrip, DM_StripType& outPartner,
                               bool& outIsFirstSide) const override;
    bool GetActivePlugInDelay(int32_t inRackPos, int32_t& outDelay) const override;
    DM_OutputAssignments GetOutputAssignments() const override;
    // Freeing outputs keeps the server console's routing bookkeeping; a client copy never does.
    void RemoveStripOutputs(DM_StripType, ESide, bool) override {}
    // Each stage input feeding the strip (its left input, and its right one when stereo) that is
    // not replaced by an option card and whose card channel has a pad (phantom power).
    void SetInputStripPad(DM_InputStrip& inStrip, bool inOn) override;
    void SetInputStripPhantomPower(DM_InputStrip& inStrip, bool inOn) override;
    // Inputs 97 to 161 have one gain each; a stage input's gain is its replaced-input gain while
    // an option card takes its half, its digital gain on a digital card channel, else its mic-pre
    // gain.
    DM_Control* GetNthInputGainControl(int32_t inNth) override;
    // The gain of the real input patched to that side of a channel or FX return.
    DM_Control* GetInputStripGainControl(DM_StripType inStrip, bool inLeftSide,
                                         DM_PatchBayIO& outPatch) override;
    void ResetEffectPatch(int32_t inRackPos) override;

    // What the value types ask about strips: None and the strips in use are available.
    bool StripIsAvailable(DM_StripType inStrip) const override;
    bool IsStereo(DM_StripType inStrip) const override;
    bool HasLinkedPartner(DM_StripType inStrip) const override;
    Cmn_String GetDisplayName(DM_StripType inStrip) const override;
    int32_t GetNumberAssignedOutputs(DM_StripType inStrip, ESide inSide) const override;

    // The value of one of this object's properties as the data model holds it. Properties read
    // it themselves (a checked client copy in the image, its inline properties in its own copy,
    // which the notifications keep current); the console's queries name the rule by this form.
    template <class T> T GetImageValue(const DM_Property<T>& inProperty) const
    {
        return inProperty.GetValue();
    }
    // The same for the live value, which differs while a preview is on.
    template <class T> T GetImageOnlineValue(const DM_Property<T>& inProperty) const
    {
        return inProperty.GetOnlineValue();
    }
    // Whether the data model's copy of the property was written outside online editing since the
    // last full snapshot store.
    bool IsImageWrittenOffline(const DM_PropertyBase& inProperty) const
    {
        return (ReadImage(inProperty.GetIDAndFlagsWord()) & DM_PropertyBase::cFlagWrittenOffline) !=
               0;
    }

    // ---- Stage inputs 1-96 and their cards ----
    DM_MicPreInputGainControl* GetNthStageInputMicPreGainControl(int32_t inNth);
    DM_NonMicPreInputGainControl* GetNthStageInputDigitalGainControl(int32_t inNth);
    DM_NonMicPreInputGainControl* GetNthStageInputReplacedGainControl(int32_t inNth);
    // An option card takes the input's half (1-48, 49-96) of the stage inputs.
    bool IsStageInputReplaced(int32_t inNth) const;
    // A stage-1 (stage-2) input while an option card takes inputs 1-48 (49-96).
    bool IsPatchBayInputReplaced(DM_PatchBayIO inInput) const;
    // An option card takes the stage's inputs for good, or for a virtual sound check.
    bool IsStage1ReplacedOutright() const;
    bool IsStage2ReplacedOutright() const;
    bool IsStage1ReplacedForVSC() const;
    bool IsStage2ReplacedForVSC() const;
    // The kind (EStageIOCard) of the card serving stage channel inChannel (1-based, 8 a card);
    // -1 after a report for a channel beyond the cards. The second form copies the location too.
    int32_t GetStageIOCardType(bool inInput, int32_t inChannel) const;
    int32_t GetStageIOCardTypeAndLocation(bool inInput, int32_t inChannel,
                                          SStageIOCardLocation& outLocation) const;
    // The two halves of an A-Net output pair holding output card 0..11; false for other kinds.
    bool GetStageOutputCardPair(int32_t inOutputCardIndex, int32_t& outFirst,
                                int32_t& outSecond) const;
    // The capability bits of the channel on its card hold every required and no forbidden bit.
    bool StageInputHasCapabilities(int32_t inChannel, uint32_t inRequired,
                                   uint32_t inForbidden) const;
    bool StageOutputHasCapabilities(int32_t inChannel, uint32_t inRequired,
                                    uint32_t inForbidden) const;
    // The kind of card 0..11 (-1 after a report for another index) and, for a card that is
    // there, its location kind (1-3; -1 after a report for another) and its control word.
    int32_t GetStageInputCardInfo(int32_t inCardIOIndex, int32_t& outLocationKind,
                                  uint16_t& outControlWord) const;
    int32_t GetStageOutputCardInfo(int32_t inCardIOIndex, int32_t& outLocationKind,
                                   uint16_t& outControlWord) const;
    // One bit of the control word of a stage input's card, when the channel offers it.
    bool GetStageInputCardBit(int32_t inNthStageInput, EStageCardBit inBit) const;
    // Requests 0 on each input's replaced-input gain; the other form requests 0 on its mic-pre
    // and digital gains and off on its pad and phantom power. inStage1: inputs 1-48, else 49-96.
    void ResetStageReplacedGains(bool inStage1);
    void ResetStageInputGains(bool inStage1);
    // Keep a stage's input gains while an option card takes its inputs, give them back when it
    // returns them, and tell whether they changed meanwhile (only then are they given back).
    void EnterJessekModeStageInputGains(bool inStage1);
    void LeaveJessekModeStageInputGains(bool inStage1);
    bool HaveJessekModeStageInputGainsChanged(bool inStage1) const;
    // The 12 slots of a stage rack: 6 input and 6 output cards.
    bool GetStageRackIOCardsSplit(int32_t& outInputCards, int32_t& outOutputCards) const;
    // The digital-input feature (sample-rate converter defeat) of the stage inputs feeding the
    // strip: per card while the card's mode flag is set, else per channel pair.
    bool GetStageInputDigitalFeature(DM_StripType inStrip) const;
    // Requests the digital-input feature on every such stage input (per card or per pair alike).
    void SetStageInputDigitalFeature(DM_StripType inStrip, bool inOn);

    // Stage inputs feeding input strips.
    bool IsStageInputUsable(DM_PatchBayIO inInput) const;
    bool IsStageInputReplaced(DM_PatchBayIO inInput) const;
    // A digital input channel: an input without preamp and not analog.
    bool IsStageInputPlain(int32_t inNth) const;
    // An input channel with a mic preamp.
    bool StageInputHasMicPre(int32_t inNth) const;
    bool IsInputStripFedBy(DM_StripType inStrip, DM_PatchBayIO inInput) const;
    void SetInputStripCardMode(DM_StripType inStrip, bool inOn);
    bool GetInputStripPhantomPower(DM_StripType inStrip) const;
    bool GetInputStripPad(DM_StripType inStrip) const;
    bool IsInputStripPhantomEdited(DM_StripType inStrip) const;
    bool IsInputStripPadEdited(DM_StripType inStrip) const;
    bool GetStageInputCardMode(int32_t inNth, bool inUseCardWord) const;
    bool GetInputStripCardMode(DM_StripType inStrip) const;
    bool GetInputStripCardSetting(DM_StripType inStrip) const;
    bool GetInputStripCardBitA(DM_StripType inStrip) const;
    bool GetInputStripCardBitB(DM_StripType inStrip) const;
    // "Optical Priority", "Coaxial", "Optical"; "[Invalid]" for another source.
    static Cmn_String GetStageInputSourceName(int32_t inSource);

    // ---- Racks and graphic EQs ----
    static Cmn_String GetDefaultRackColumnName(int32_t inNthRackColumn);
    Cmn_String GetRackColumnName(int32_t inNthRackColumn) const;
    int32_t GetNumberGEQsInUse() const;
    // "PI " rack "-" place of rack slot 1 to 100; another slot is reported and gives "".
    static Cmn_String GetRackSlotLabel(int32_t inSlot);
    // The name of the effect type in rack slot 1 to 100; "" for an empty slot or a type the
    // list lacks.
    Cmn_String GetRackSlotEffectTypeName(int32_t inSlot) const;
    void ResetAll31BandEQs(bool inTakeOutOfCircuit);
    // Pairs the graphic EQs of two output strips being linked: EQs n and n + 1 (n odd) stay, the
    // second taking the first's settings; any other assignment goes. True when the EQs were (or
    // with inCheckOnly would be) removed.
    bool PairStripGEQs(DM_AudioMasterStrip& inLeft, DM_AudioMasterStrip& inRight, bool inCheckOnly);
    // The graphic EQ (1-24, 0 none) on one side of a master strip.
    int32_t GetAssignedGEQ(DM_StripType inStrip, bool inRightSide) const;
    // The graphic EQ that keeps alike with the EQ on one side of a master strip: a stereo strip's
    // other side, the left EQ of the partner of a mono strip in a linked pair; 0 for none.
    int32_t GetPairedGEQ(DM_StripTypeAndSide inSide) const;
    // The targeted strip's last-accessed software insert holds a plug-in that runs.
    bool IsTargetedInsertPlugInReady() const;
    // Selects rack slot inRackPos (1..100); while the master strips' top row shows the inserts,
    // the targeted strip's insert holding that slot becomes its last-accessed one (0 for the slot
    // that feeds an input strip).
    void SelectRackSlot(int32_t inRackPos);

    // ---- Buses ----
    // The group-bus format switches of an input strip (none: the console's) for the bus mode.
    void SetGroupBusPairing(DM_StripType inStrip, bool inValue);
    bool IsGroupBusPairingOn(DM_StripType inStrip, bool inUseConsoleSwitch,
                             bool inCheckExtra) const;
    // 0 not assigned (or blinking off), 1 assigned, 2 assigned as stereo or linked.
    int32_t GetGroupBusAssignState(DM_StripType inStrip, int32_t inGroupBus, bool inUseStereo,
                                   bool inBlink) const;
    void SetGroupBusAssign(DM_StripType inStrip, int32_t inGroupBus, bool inOn);
    bool IsVariableGroupsModeActive() const;
    // Bus numbers between the aux-send numbering and the numbering with variable groups; false
    // for a number the other side does not have.
    bool TranslateBusPairForward(int32_t inBus, int32_t& outBus) const;
    bool TranslateBusForward(int32_t inBus, int32_t& outBus) const;
    bool TranslateBusPairReverse(int32_t inBus, int32_t& outBus) const;
    bool TranslateBusReverse(int32_t inBus, int32_t& outBus) const;
    // The strip holding a linked pair's settings: the first side.
    DM_Strip* GetPairOwnerStrip(DM_StripType inStrip);

    // ---- Strips ----
    // The strips in use of a kind on a surface kind (2: the small surface has no ZK mixes).
    int32_t GetNumberStrips(EStripType inType, int32_t inSurfaceKind) const;
    // As GetNumberStrips, but channels from the configuration (not only those in use), matrices
    // and ZK mixes always 8.
    int32_t GetMaxNumberStrips(EStripType inType) const;
    // 1-based: the master strips in bank order (mains, groups, auxes, matrices, ZK mixes, VCAs);
    // every strip (channels, FX returns, then the master strips). Null past the end.
    DM_Strip* GetNthMasterStrip(int32_t inNth);
    int32_t GetNumberMasterStrips() const;
    DM_Strip* GetNthStrip(int32_t inNth);
    int32_t GetTotalNumberStrips() const;
    DM_StripType GetTargetedStrip() const;
    // Picks the targeted strip: true the input target, false the output target.
    DM_Property<bool>& GetTargetSideSwitch();
    // 0: last input target, 1: last output target, 2: the targeted one.
    DM_StripType GetLastTarget(int32_t inKind) const;
    // Any strip inFirst..inLast (1-based, 0: the first or last in use) is selected.
    bool AnyStripFlaggedInRange(EStripType inType, int32_t inFirst, int32_t inLast) const;
    int32_t GetNumberPhysicalFaders() const;
    // Physical fader 0..55 of an input strip, or -1; a channel's layout position in outLayout.
    int32_t GetBankSafeIndex(DM_StripType inStrip, int32_t& outLayoutPosition) const;
    // 0 not bank-safe, 1 safe to the strip's own bank, 2 safe to another bank.
    int32_t GetBankSafeState(DM_StripType inStrip) const;
    bool IsStripBankSafe(DM_StripType inStrip) const;
    // Position 0..95 of an input strip in the input strip layout, or -1.
    int32_t FindInputStripLayoutIndex(DM_StripType inStrip) const;
    // The strip is selected together with others of its side while the select buttons select.
    bool CheckStripSettingAgainstMode(const DM_Strip* inStrip) const;
    // Keeps the all-strips recall-safe flags in step with one strip (none: every kind).
    void UpdateAllSafeFlags(DM_StripType inStrip);
    bool IsAnySoloActive() const;
    void SendSoloStateCommand();
    void CancelGainGuessOnInputStrips();
    bool IsAnyInputStripBottomRotaryModeInRange(int32_t inLow, int32_t inHigh) const;
    // The test of the given input strip, or of any strip of its selection; the step applied to
    // the strip, or to every selected input strip (channels, then FX returns).
    bool TestInputStripSelection(DM_InputStrip& inStrip,
                                 const std::function<bool(DM_InputStrip&)>& inTest);
    void ApplyToInputStripSelection(DM_InputStrip& inStrip,
                                    const std::function<void(DM_InputStrip&)>& inStep);
    // Restarts the blink phases in step: both on, the next toggle 200 ms later.
    void RestartBlink() { UpdateBlinkPhase(true); }
    // The console's blink generator; only the data model's console drives it.
    virtual void UpdateBlinkPhase(bool) {}
    // A text for the user interface only.
    void SendTextToGUI(const Cmn_String& inText);
    // Console state switches read together.
    bool IsStateSwitch2Or3On() const;
    bool IsStateSwitch9On() const;
    // Fine adjustment (entries, step buttons, knobs and the wheel move in small steps): the GUI's
    // or the surface's Control key, or the sixth state switch.
    bool IsFineAdjustActive() const;
    // A press on a knob resets its control while either Alt key is held.
    bool IsResetToDefaultActive() const;
    // The link program's settings in the program's preferences (not in stand-alone mode).
    void SaveLinkSettings() const;
    void LoadLinkSettings();

    // ---- Snapshot and event lists (numbers from 1; ranges read once a call) ----
    const DM_Snapshot* GetSnapshotRecord(int32_t inSnapshotNumber) const;
    DM_Snapshot* GetSnapshotRecordForEdit(int32_t inSnapshotNumber);
    int32_t GetNumberSelectedSnapshots() const;
    int32_t CountSelectedSnapshotsFlagClear() const;
    int32_t CountSelectedSnapshotsFlagSet() const;
    bool HasMultipleSnapshotsInSelection() const;
    bool HasCurrentSnapshot() const;
    // Pull the range in to its first (last) selected snapshot; that number, or 0.
    int32_t MoveSnapshotSelectionStartToFirstSelected();
    int32_t MoveSnapshotSelectionEndToLastSelected();
    int32_t GetFirstSelectedUnlockedSnapshot() const;
    // Walks: the position starts at 0 and holds the number of each record returned.
    const DM_Snapshot* GetNextSelectedSnapshot(int32_t& inOutPosition) const;
    DM_Snapshot* GetNextSelectedSnapshotForEdit(int32_t& inOutPosition);
    const DM_Snapshot* GetPreviousSelectedSnapshot(int32_t& inOutPosition) const;
    DM_Snapshot* GetPreviousSelectedSnapshotForEdit(int32_t& inOutPosition);
    DM_Snapshot* GetNextSelectedUnlockedSnapshot(int32_t& inOutPosition);
    // 0-based place among the selected snapshots of the range, or -1; pulls the range in first.
    int32_t GetSelectedSnapshotIndex(int32_t inSnapshotNumber);
    bool IsRackSlotUsedBySnapshots(int32_t inRackSlotPos) const;
    bool IsStripRecallSafe(int32_t inDataScope, DM_StripType inStrip) const;
    // Sets the (scope, strip) bit of ioGrid, and of every strip that follows the strip there: its
    // linked partner (mains excepted) and, for scope 23 on a matrix or ZK strip, all eight of them.
    void SetRecallSafeWithLinks(DM_SnapshotRecallSafe& ioGrid, int32_t inDataScope,
                                DM_StripType inStrip, bool inSafe) const;
    void ClearSnapshotGainPadPhantom(bool inStage1, bool inStage2);
    void ConvertSnapshotStageInputGains(bool inStage1);
    const DM_Event* GetEvent(int32_t inEventNumber) const;
    DM_Event* GetEventForEdit(int32_t inEventNumber);
    int32_t GetNumberSelectedEvents() const;
    int32_t MoveEventSelectionStartToFirstSelected();
    int32_t MoveEventSelectionEndToLastSelected();
    const DM_Event* GetNextSelectedEvent(int32_t& inOutPosition) const;
    DM_Event* GetNextSelectedEventForEdit(int32_t& inOutPosition);
    const DM_Event* GetPreviousSelectedEvent(int32_t& inOutPosition) const;
    DM_Event* GetPreviousSelectedEventForEdit(int32_t& inOutPosition);
    int32_t GetSelectedEventIndex(int32_t inEventNumber);
    // The name of pick-off point 0..5 of a strip: long ("Pre-Fader"), short ("PRE") or one
    // letter ("p").
    Cmn_String GetPickOffPointName(DM_StripType inStrip, int32_t inPickOffPoint, bool inShort,
                                   bool inOneLetter) const;

    // ---- Strip operations and texts ----
    // The user's strip reset: of the strip, or of its side's selection.
    void ResetStrip(DM_Strip* inStrip);
    void ClearStripName(DM_Strip* inStrip);
    // Flattens the graphic EQs of the strip, or of every selected output strip.
    void ResetStripGEQs(DM_AudioMasterStrip* inStrip);
    DM_Strip* GetFirstSelectedStrip(bool inInputSide);
    int32_t CountSelectedStrips(bool inInputSide);
    // A client's requests to change a control of a strip (inControl, the control's property on
    // that strip, inControlType its number within the strip): kind 10 sets it and moves the
    // companion strips' same control by the same difference, kind 11 sets them all to the value,
    // kind 12 switches an on/off control. The change also goes to the other selected strips when
    // the strip is one of several selected on its side and the select-button mode is 0; the GUI's
    // Windows key, held, keeps it from the linked strips. The result is the request writer's.
    bool RequestStripControlRelative(DM_Strip* inStrip, DM_PropertyBase* inControl,
                                     int32_t inControlType, int32_t inValue);
    bool RequestStripControlAbsolute(DM_Strip* inStrip, DM_PropertyBase* inControl,
                                     int32_t inControlType, int32_t inValue);
    bool RequestStripBoolControl(DM_Strip* inStrip, DM_PropertyBase* inControl,
                                 int32_t inControlType, bool inValue);
    // Requests the default (empty) name for the strip, or, while it is one of several selected
    // on its side (CheckStripSettingAgainstMode), for every selected strip of that side.
    void ResetStripName(DM_Strip& inStrip);
    void DeselectStrips(bool inKeepInputs, bool inKeepOutputs, bool inKeepTargets);
    // The one strip the solo path follows; null with outNotSingle when several are soloed.
    DM_Strip* GetSingleSoloedStrip(bool* outUnused, bool* outNotSingle);
    // A strip's name for messages and lists. Option bits: 1 the stereo suffix, 2 the default name
    // in brackets, 4 a user name quoted.
    Cmn_String BuildStripText(DM_StripType inStrip, int32_t inReserved, int32_t inOptions) const;
    void FormatStripText(Cmn_String& outText, DM_StripType inStrip, int32_t inOptions) const;
    // The source of send inSourceIndex (0..11) of a matrix (ZK mix) strip.
    Cmn_String GetMatrixSourceName(bool inMatrixNotZK, int32_t inStripIndex, int32_t inSourceIndex,
                                   bool* outIsOn, bool* outIsValid) const;
    // What the rack lists show after a plug-in: the strip that feeds it.
    Cmn_String DescribeEffectPatch(const DM_EffectPatch& inPatch) const;

    // The members follow the order of the image; a member whose role only the code using it
    // knows yet is named after its group of settings.
    DM_Property<bool> mConsoleSwitches[2];
    DM_PanCenterPercentControl mPanCenterPercent;
    DM_DelayCompensationMode mDelayCompensationMode;
    DM_DelayDisplayUnit mDelayDisplayUnit;
    DM_SyncFlag mSyncFlags[3];
    DM_Property<bool> mMuteGroupOption;
    DM_Property<Cmn_SimpleBitMask<8, unsigned char>> mMuteGroupSet;
    // Per aux pair k (the last four the pairs of the variable groups): the first set links the
    // pair, the second lets the pair's pan follow the channel's pan.
    DM_Property<bool> mAuxBusPairLinks[2][12];
    DM_AuxBusPrePickOffPoint mAuxBusPrePickOffPoints[24];
    DM_Property<int32_t> mInteractionValue;
    DM_Property<bool> mInteractionSwitches[6];
    DM_Property<DM_StripType> mLastInputTarget;
    DM_Property<DM_StripType> mLastOutputTarget;
    DM_Property<DM_StripType> mCopiedStripType;
    DM_Property<DM_StripType> mInteractionStrip;
    // True while the console is locked: the GUI takes no input then.
    DM_PropertyDefault<bool, false> mSystemLocked;
    DM_Property<ECoreControlMode> mCoreControlMode;
    DM_Property<bool> mStripTargetSwitch;
    DM_Property<DM_StripType> mStripTarget;
    DM_Property<bool> mStripTargetOptions[2];
    DM_RangeValueT<uint32_t, 0, 10000, 0> mRangeSetting;
    DM_Property<DM_Name<31>> mRackColumnNames[4];
    DM_Property<bool> mMeterOption;
    DM_ClipMarginControl mClipMargins[2];
    DM_MeterHoldTimeOutControl mMeterHoldTimeOuts[2];
    DM_MeterDecayTimeControl mMeterDecayTime;
    DM_SoloBusTrimControl mSoloBusTrim;
    // PFL, AFL or solo in place: a maximum of 1 would leave solo in place out of reach.
    DM_RangeValueT<ESoloOperationType, 0, 2, 0> mSoloOperationType;
    DM_Property<bool> mMonitorSwitches[3];
    DM_DelayControl mMonitorDelay;
    DM_Property<bool> mMonitorOptions[4];
    DM_TestSignalLevelControl mTestSignalLevel;
    DM_TestSignalTypeControl mTestSignalType;
    DM_VariableTestToneControl mVariableTestTone;
    DM_TalkbackLevelControl mTalkbackLevel;
    DM_TalkbackDimLevelControl mTalkbackDimLevel;
    DM_2TrackTrimControl m2TrackTrim;
    DM_TBOscSectionView mTBOscSectionView;
    DM_Property<bool> mTalkbackOscOptions[6];
    DM_Matrix1To8Sources mMatrixSources[2];
    DM_Property<bool> mMatrixZKOptions[6];
    DM_Property<bool> mMatrixZKSwitches[5];
    DM_Property<bool> mAuxBusOptions[4];
    DM_MTCMode mMTCMode;
    DM_MTCFrameRate mMTCFrameRate;
    DM_Property<DM_TimeCode> mMTCStartTime;
    DM_Property<bool> mMIDIControlSwitch;
    DM_MIDIChannelNumber mMIDIControlChannel;
    // A recall sends the snapshot's bank and program change on this channel.
    DM_Property<bool> mMIDIRecallOutputOn;
    DM_MIDIChannelNumber mMIDIRecallOutputChannel;
    DM_TapTempoControl mTapTempo;
    DM_Property<ETapTempoFormat> mTapTempoFormat;
    DM_Property<bool> mMiscSettings[2];
    DM_Property<DM_SnapshotDataTypeScope> mEditedDataTypeScope;
    DM_Property<DM_SnapshotStripScope> mEditedStripScope;
    DM_Property<DM_SnapshotTarget> mCurrentSnapshot;
    // The last recalled snapshot and the cross-fade in progress keep online copies.
    [[no_unique_address]] DM_RegisterAsPreviewable<true> mPreviewableXFadeFrom;
    // The number of the snapshot recalled last (0 none), and whether the console differs from it.
    DM_Property<int32_t> mLastRecalledSnapshotNumber;
    DM_Property<bool> mLastRecalledSnapshotDirty;
    DM_Property<DM_XFade> mXFade;
    [[no_unique_address]] DM_RegisterAsPreviewable<false> mPreviewableXFadeTo;
    DM_Property<int32_t> mSnapshotOption;
    // Fired when a snapshot command meets a locked snapshot, and whenever the snapshot list or a
    // snapshot record changed: clients read the snapshots again.
    DM_TriggerProperty mSnapshotLockedTrigger;
    DM_TriggerProperty mSnapshotListTrigger;
    DM_XFadeTimeControl mDefaultXFadeTime;
    DM_Property<bool> mSnapshotSystemIsDisabled;
    // Recalls send no MIDI messages, and load no plug-in settings.
    DM_Property<bool> mMIDIRecallOutputBlocked;
    DM_Property<bool> mPlugInRecallBlocked;
    DM_Property<bool> mPropagateModeActive;
    DM_Property<bool> mSnapshotEditModeActive;
    DM_Property<bool> mMiscSwitches[3];
    DM_Property<DM_ConfirmedCommand> mConfirmedCommand;
    DM_Property<bool> mSnapshotOptions[4];
    DM_Property<bool> mSnapshotDataTypeOptions[24];
    DM_Property<DM_SnapshotRecallSafe> mRecallSafe[2];
    DM_Property<bool> mRecallSafeOn;
    // The Snapshots page's rows of the current snapshot's MIDI list and plug-in list: the row
    // with the focus (-1 none) and each row's selected flag.
    DM_Property<int32_t> mSelectedMIDIRow;
    DM_Property<bool> mMIDIRowsSelected[20];
    DM_Property<int32_t> mSelectedPlugInRow;
    DM_Property<bool> mPlugInRowsSelected[100];
    DM_Property<bool> mSnapshotMoreOptions[4];
    DM_LinkProgramSettings mLinkProgram;
    // What the stage inputs were when an option card took them over for a virtual sound check.
    DM_Property<bool> mStageInputCardKindsKept[12];
    DM_MicPreInputGainControl mMicPreGainsKept[96];
    DM_NonMicPreInputGainControl mDigitalStageInputGainsKept[96];
    // Sample-rate-converter defeat of each AES pair of the digital stage inputs, then per card.
    DM_Property<bool> mAESPairSRCDefeat[48];
    DM_Property<bool> mADATSRCDefeat[12];
    DM_Property<bool> mADATNotAESMode[12];
    DM_Property<bool> mStageAviomLinkedPair[48];
    DM_Property<bool> mStageAviomAutoLink[12];
    DM_Property<bool> mStageCardSwitches[12];
    // Control words of the stage cards at location kinds 1, 2 and 3.
    DM_Property<uint16_t> mStageCardControlWords1[12];
    DM_Property<uint16_t> mStageCardControlWords2[12];
    DM_Property<uint16_t> mStageCardControlWords3[5];
    DM_Property<ELurrenChannelFormat> mMADIChannelFormats[2];
    DM_Property<ELurrenInputSource> mMADIInputSources[2];
    DM_Property<bool> mMADISwitches[2];
    DM_Property<ELurrenChannelFormat> mMADIChannelFormats2[2];
    DM_Property<ELurrenInputSource> mMADIInputSources2[2];
    DM_Property<unsigned char> mStageBytes[2];
    // The stage input gains, pads, phantom power and output routing keep online copies.
    [[no_unique_address]] DM_RegisterAsPreviewable<true> mPreviewableGainsFrom;
    DM_MicPreInputGainControl mInputGains[96];
    DM_NonMicPreInputGainControl mDigitalStageInputGains[96];
    DM_NonMicPreInputGainControl mJessekInputGains[96];
    DM_Property<bool> mPads[96];
    DM_Property<bool> mPhantomPowers[96];
    // Inputs 97 to 161.
    DM_NonMicPreInputGainControl mOtherInputGains[65];
    DM_Property<DM_OutputAssignments> mOutputAssignments;
    [[no_unique_address]] DM_RegisterAsPreviewable<false> mPreviewableGainsTo;
    DM_RangeValueT<EStageIOCard, 0, 11, 0> mStageInputCards[12];
    DM_Property<SStageIOCardLocation> mStageInputCardLocations[12];
    DM_RangeValueT<EStageIOCard, 0, 11, 0> mStageOutputCards[12];
    DM_Property<SStageIOCardLocation> mStageOutputCardLocations[12];
    DM_Property<bool> mStageSwitch;
    DM_TriggerProperty mStageTrigger;
    DM_CSScribbleViewingAngle mScribbleViewingAngle;
    DM_CSACSDynamicsAccess mACSDynamicsAccess;
    DM_CSMasterStripTopMode mMasterStripTopMode;
    DM_CSMasterStripBottomMode mMasterStripBottomMode;
    // Two switches per front-of-house surface unit.
    DM_Property<bool> mFOHUnitSwitchesA[7];
    DM_Property<bool> mFOHUnitSwitchesB[7];
    DM_CSInputStripBottomRotaryMode mInputStripBottomRotaryModes[7];
    DM_CSInputStripTopRotaryMode mInputStripTopRotaryModes[7];
    // Groups may serve as variable groups (in bus mode 2).
    DM_PropertyDefault<bool, false> mVariableGroupsEnabled;
    DM_Property<bool> mSurfaceSwitch;
    DM_CSMasterMeterMode mMasterMeterMode;
    DM_CS31BandEQBankUnderControl m31BandEQBankUnderControl;
    DM_PropertyDefault<bool, true> mSurfaceOptions[2];
    DM_GUIActivePage mGUIActivePage;
    DM_Property<EGUIActivePage> mGUIActivePageKind;
    // The description of the history copy that the console offers to go back to; empty when
    // it offers none.
    DM_Property<DM_Name<300>> mUndoDescription;
    DM_Property<int32_t> mStageInputValue;
    // The mute of each stage output 1-96; every output is muted until the mix engine is up.
    DM_Property<bool> mStageOutputMutes[96];
    // The third and fourth count the selected input and output strips, the fifth to eighth are
    // solo counters.
    DM_Property<int32_t> mConsoleCounters[8];
    DM_Property<bool> mKeyListenIsSolod;
    DM_Property<bool> mInteractionMoreSwitches[2];
    DM_FaderBankIndex mFaderBankIndexes[7];
    DM_FXReturnsInBank mFXReturnsInBank[2];
    // 24 faders when the banking is not valid.
    DM_Property<DM_FaderBankingInfo> mNumberFadersInBank;
    DM_Property<uint64_t> mBankingWord;
    DM_Property<DM_StripOutputAssignCommand> mStripOutputAssignCommand;
    DM_HeadphoneLevelControl mHeadphoneLevel;
    DM_MonitorLevelControl mMonitorLevel;
    DM_Property<bool> mLocalOutputMute;
    DM_Property<bool> mLocalOutputSwitch;
    DM_Property<bool> mMonitorMoreSwitches[2];
    // Blink phases: the first toggles every 200 ms, the second every other step.
    DM_Property<bool> mBlinkPhases[2];
    DM_Property<bool> mRuntimeSwitches[2];
    DM_Property<bool> mSupportMode;
    DM_Property<EPreviewMode> mPreviewMode;
    // Console-wide group-bus switches, used where a strip's own switches are off.
    DM_Property<bool> mGroupBusSwitches[2];
    DM_BusAssigns mGroupBusAssigns;
    // The time-code rate detected and the chase switch (DM_ConsoleRoles.h).
    DM_Property<bool> mMTCSwitches[2];
    DM_Property<EMTCGenerateState> mMTCGenerateState;
    DM_Property<bool> mMTCGenerateSwitch;
    DM_Property<bool> mRuntimeSwitch;
    // The effect pages under control of the surface: main, EQ, compressor, gate.
    DM_MainEffectPage mSurfaceMainPage;
    DM_EQEffectPage mSurfaceEQPage;
    DM_CompEffectPage mSurfaceCompPage;
    DM_GateEffectPage mSurfaceGatePage;
    DM_Property<ESE_State> mScriptEngineState;
    DM_Property<bool> mScriptSwitches[3];
    DM_Messenger mMessengers[5];
    DM_Property<EEffectSettingCommand> mEffectSettingCommand;
    DM_Property<DM_StoreCommand> mStoreCommand;
    DM_Property<FX_EffectTypeID> mEffectTypeIDs[10];
    // Command records from clients.
    DM_Commander mCommanders[2];
    DM_Messenger_DM mDMMessenger;
    DM_Messenger_TolvaAutoTest mAutoTestMessengers[2];
    DM_Messenger_DM mDMMessenger2;
    DM_Property<EDiagnosticType> mDiagnosticType;
    // 0 off, 1 sweep, 2 jump.
    DM_RangeValueT<EFaderTest, 0, 2, 0> mFaderTest;
    DM_Property<DM_FXCards> mFXCards;
    // Every strip auto-isolated: 0 all kinds below, 1 channels, 2 FX returns, 3 mains, 4 auxes
    // 1-8, 5 auxes 9-16, 6 ZK mixes, 7 matrices, 8 groups, 9 VCAs.
    DM_Property<bool> mAllStripsSafe[10];
    DM_Property<bool> mEffectSwitch;
    DM_SelectButtonMode mSelectButtonMode;
    DM_MuteGroupIndexToAssignTo mMuteGroupIndexToAssignTo;
    DM_Property<EGroupRoutingIndicatorsMode> mGroupRoutingIndicatorsMode;
    DM_Property<bool> mOptionSwitches[21];
    DM_Property<bool> mStateSwitches[9];
    // The rack slot selected in the plug-in rack: 0 none, 1..100; then whether it holds an effect.
    // The rack slot selected in the plug-in rack: 0 none, 1..100.
    DM_Property<int32_t> mSelectedRackSlot;
    DM_Property<bool> mStateSwitch;
    DM_Property<bool> mStateMoreSwitch;
    DM_Property<EFX_RackState> mRackState;
    DM_Property<bool> mMiscOptions[2];
    // General-purpose inputs and outputs and the foot switches.
    DM_Property<bool> mGPIInputs[8];
    DM_Property<bool> mGPIOutputs[8];
    DM_Property<bool> mGPIMore[8];
    DM_Property<bool> mFootSwitches[2];
    DM_Property<ESwitchLEDBehavior> mSwitchLEDBehaviors[8];
    DM_Property<DM_Name<8>> mGPIInputNames[8];
    DM_Property<DM_Name<8>> mGPIOutputNames[8];
    DM_Property<DM_Name<8>> mFootSwitchNames[2];
    DM_TriggerProperty mSwitchTrigger;
    DM_Property<bool> mSwitchState;
    DM_Property<ESwitchLEDBehavior> mSwitchLEDBehavior;
    DM_TriggerProperty mTriggers[4];
    DM_Messenger_DM mDMMessenger3;
    // The configuration now, the hardware found, and the configuration the program started with.
    DM_Property<CME_ConfigDescriptor> mConfiguration;
    DM_Property<CME_HWEnvironment> mCurrentHWEnvironment;
    DM_Property<CME_ConfigDescriptor> mStartupConfiguration;
    DM_Property<bool> mFOHAEPresent;
    DM_AlertControlProperty mAlerts5[5];
    DM_AlertControlProperty mAlerts8[8];
    DM_AlertControlProperty mAlerts30[30];
    DM_GenericAlertProperty mGenericAlert;
    DM_TriggerProperty mAlertTriggers[2];
    DM_Property<int32_t> mAlertValue;
    DM_Property<DM_Name<256>> mLastKnownAs;
    DM_Property<uint64_t> mLastLoadTime;
    // What the control surfaces of the console's kind offer: bit 0 variable groups, bit 8 sidecar
    // rows, bit 24 the user switch.
    DM_Property<uint32_t> mSurfaceCapabilities;
    // Link flag of the left, right and centre mains.
    DM_Property<bool> mMainsLinks[3];
    DM_LastMainsChannelSelected mLastMainsChannelSelected;
    DM_ModuleStateInformationProperty mModuleStates[40];
    DM_ModuleControlProperty mModuleControls[40];
    DM_Property<int32_t> mModuleValue;
    DM_Property<bool> mModuleSwitch;
    DM_Property<SStageModulesPresent> mStageUnits[2];
    DM_Property<DM_FOHUnitsLayout> mFOHUnitsLayout;
    DM_Property<DM_FOHCS> mConsoleType;
    DM_TriggerProperty mLayoutTrigger;
    DM_Property<DM_InputStripLayout> mInputStripLayout;
    DM_Property<SStageCards<PStageRackCards>> mStageCards[2];
    DM_Property<SStageCards<PBrel48Cards>> mMixRackStageCards[2];
    DM_Property<SBrel48SlotConnections> mBrel48SlotConnections;
    // Which unit feeds each bank of card positions (DM_ConsoleRoles.h); 3 is the I/O hub.
    DM_RangeValueT<EStageIOCardLocation, 0, 3, 0> mStageIOCardLocations[2];
    DM_Property<ELumoProcess> mLumoProcess;
    // Snake links 1 and 2, written by the status-polling thread.
    DM_Property<CME_SnakeDescription> mSnakes[2];
    DM_Property<ESnakeControl> mSnakeControls[2];
    DM_Property<bool> mSnakeSwitches[2];
    DM_Property<DM_DaskelStatus> mDaskelStatus;
    DM_Property<CME_JessekStatus> mJessekStatus;
    DM_Property<CME_LurrenStatus> mLurrenStatus;
    DM_Property<CME_Brel48Status> mBrel48Status[2];
    DM_Property<CME_MainIOStatus> mMainIOStatus[2];
    // Hardware monitoring.
    DM_Property<bool> mHWMonSwitch;
    DM_TriggerProperty mHWMonTrigger;
    DM_AlertControlProperty mHWMonAlerts[2];
    DM_Property<bool> mHWMonMoreSwitch;
    DM_Property<EFanStatus> mFanStatus;
    DM_AlertControlProperty mFanAlert;
    DM_Property<EHWMonitoringDevice> mHWMonitoringDevice;
    // The kind of device whose fans the hardware monitor reports (2 the control surface, 3 the
    // TN48, else the main rack).
    DM_Property<int32_t> mHWMonitoringDeviceKind;
    DM_HWMonTempControl mTemperatures[2];
    DM_FOHPSUStatusProperty mFOHPSUStatus[2];
    DM_Property<DM_StageStatus> mStageStatus[2];
    DM_Property<EBicolorLED> mBicolorLEDs[4];
    // The free TDM ports of the effect rack for plug-in inputs and outputs.
    DM_Property<int32_t> mTDMSlotsAvailableForFXSends;
    DM_Property<int32_t> mTDMSlotsAvailableForFXReturns;
    DM_Property<bool> mInteractionLastSwitches[2];
    DM_LEDBrightnessControl mLEDBrightness;
    DM_LittliteBrightnessControl mLittliteBrightness;
    DM_TriggerProperty mEventsTrigger;
    DM_Property<bool> mEventsActive;
    DM_AlertControlProperty mEventAlerts[2];
    // Bank-safe type of each physical fader.
    DM_Property<EBankSafeType> mBankSafeTypes[56];
    DM_Property<DM_CustomBank> mCustomBank;
    // Fired when the event list, the events' triggers, their actions, or the names they show
    // (GPI names) changed.
    DM_TriggerProperty mEventChangeTriggers[4];
    // An empty text on it ends a client's start-up sync.
    DM_Property<bool> mClientSync;
    // The Channel Control section's eight encoders: the strip-control number each is assigned
    // (-1000 none), the encoder (0..7) that the next on-screen assignment goes to, and the user
    // assignment mode, in which a click on a knob assigns it.
    DM_Property<EExtIntControlType> mExtIntControlTypes[8];
    DM_PropertyDefault<int32_t, 0> mChannelControlTarget;
    DM_PropertyDefault<bool, false> mChannelControlUserMode;

    // True while the console transaction count is above 0: the data model is making bulk
    // changes, which clients show without change highlights.
    DM_ClientReadOnlyProperty<bool> mTransactionFlag;
    DM_Property<uint64_t> mConsoleWord;

private:
    // Placement and identity words, written after every member exists.
    std::ptrdiff_t mValueImageOffset = 0;
    uint32_t mObjectSize = 0;
    uint32_t mPropertyCount = 0;
    // Where every property sits and how wide its value is: two builds that agree on it read the
    // same bytes for the same property.
    uint64_t mLayoutFingerprint = 0;
    bool mIsCreator = false;
    // The properties read the image (a checked client copy).
    bool mReadsImage = false;
    // Heap objects of this process; the lock bytes only mirror the last request.
    bool mEffectTypesLocked = false;
    IPC_SharedMemory* mEffectTypesSharedMem = nullptr;
    Plt_ProcessLock* mEffectTypesLock = nullptr;
    bool mSnapshotsLocked = false;
    IPC_SharedMemory* mSnapshotsSharedMem = nullptr;
    Plt_ProcessLock* mSnapshotsLock = nullptr;
    DM_SnapshotList* mSnapshots = nullptr;
    DM_EventList* mEvents = nullptr;
    IPC_SharedMemory* mRingBufferSharedMem = nullptr;
    void* mRingBuffer = nullptr;
    // Written by the data model's time-code source; the clients read it from the data model's
    // image when "Kestro Timecode Has Changed" is set.
    DM_TimeCode mCurrentTimeCode;

public:
    DM_TimeCode GetCurrentTimeCode() const { return ReadImage(mCurrentTimeCode); }
    void SetCurrentTimeCodeWord(DM_TimeCode inTimeCode) { mCurrentTimeCode = inTimeCode; }

    DM_Property<DM_Range> mSnapshotSelectionRange;
    DM_Property<DM_Range> mEventSelectionRange;

    DM_RackSlot mRackSlots[cMaxNumberRackEffects];
    // The graphic EQs and the strips keep online copies for snapshot previews.
    [[no_unique_address]] DM_RegisterAsPreviewable<true> mPreviewableFrom;
    DM_31BandEQ m31BandEQs[CME_HWEnvironment::cMaxNumberGEQs];
    DM_ConsoleStrips mStrips;
    [[no_unique_address]] DM_RegisterAsPreviewable<false> mPreviewableTo;

    // The channel strips in use: the configuration's channel count from the start-up on; a show
    // whose stereo channels take two of the configuration's channels each puts fewer in use. It
    // and the members after it come after every other member, so that they move no property's
    // number.
    DM_Property<int32_t> mNumberChannels;
    // Settings a show keeps whose roles are not settled yet: each is stored and restored as it
    // stands (DM_ConsoleRoles.h names their places in the show).
    DM_Property<bool> mShowKeptSwitches[4];
    // The fader test's speed (the lowest a travel up and down in 5 s, the highest in 0.5 s) and the
    // lower and upper bounds of its motion.
    DM_FaderTestControl mFaderTestSpeed{50};
    DM_FaderTestControl mFaderTestLower{0};
    DM_FaderTestControl mFaderTestUpper{100};
    // The group or VCA whose members the control surface has spilled onto its faders (None when no
    // fader spill runs).
    DM_Property<DM_StripType> mSpillTarget;
    // The input strips guessing their input gain now.
    DM_Property<int32_t> mNumberStripsInGainGuess;
    // The surface shows a channel strip's value while its fader moves; kept between runs in the
    // data model's settings, not in the show.
    DM_Property<bool> mShowValueWhileMovingFader;
    // On while the surface's rotaries show a spilled aux (DM_ConsoleRoles.h).
    DM_Property<bool> mSpillActive;
    // Incoming MIDI joins the MIDI list of the snapshot being recorded (DM_ConsoleRoles.h).
    DM_Property<bool> mIsRecordingMIDI;
    // The alerts of show and preset files that could not be saved or loaded (DM_ConsoleRoles.h).
    DM_AlertControlProperty mFileAlerts[8];
    // A text sent to the data model on it has the data model mark its log with a failure report
    // (the launcher's log marker).
    DM_Messenger_DM mManualAssert;
    // Fired to have the control-surface program open a new console window; the data model only
    // publishes it.
    DM_TriggerProperty mCSConsoleTrigger;
    // A request of 1 asks the data model to clear every Channel Control assignment; it asks the
    // user first (DM_ClearChannelControlAlert).
    DM_Property<int32_t> mChannelControlClearAll;
    // The DSPs' smoothing of parameter changes held off, while on (a DSP check asks for it).
    DM_Property<bool> mSuspendSmoothing;
    // Each option card's self-test switch, by card slot.
    DM_Property<bool> mOptionCardSelfTests[2];
    // The script engine's options as the engine reports them (trace progress, trace execution,
    // stop on failure); a client's request reaches the current engine (DM_ConsoleRoles.h).
    DM_Property<bool> mScriptOptions[3];
    // The script engine's messages and its errors, for the GUI in test mode.
    DM_Messenger mScriptReports[2];
    // The snapshot list's optional columns, by ESnapshotListColumn (DM_ConsoleRoles.h).
    DM_Property<bool> mSnapshotListColumns[4];
    // How many requests of the effect pages are with the plug-in host (never below 0): a client
    // leaves a page's controls alone while it is above 0 (DM_ConsoleRoles.h).
    DM_Property<int32_t> mEffectPagesBusy;

#ifdef DM_SHARED_CONSOLE_LAYOUT_PROBE
    // Only in the test build that plays a client of another layout.
    DM_Property<bool> mLayoutProbe;
#endif

private:
    // The bytes in the image that correspond to one of this object's own fields. Only bytes are
    // copied: the image's objects are never touched as objects of this process.
    template <class T> T ReadImage(const T& inOwnField) const
    {
        T value;
        std::memcpy(static_cast<void*>(&value),
                    reinterpret_cast<const char*>(&inOwnField) + mValueImageOffset, sizeof(T));
        return value;
    }
    // Becomes the process's console and the provider of its console services.
    void Install();
    // Stops being the process's console and frees this process's block objects.
    void Withdraw();
    // The strip that a valid strip type other than None names; null for any other.
    const DM_Strip* FindStrip(DM_StripType inStrip) const;
    const DM_InputStrip* FindInputStrip(DM_StripType inStrip) const;
    // Requests inOn on the switch of each stage input feeding the strip that has inCapabilities.
    void SetInputStripStageSwitches(const DM_InputStrip& inStrip,
                                    DM_Property<bool> (&inSwitches)[96], uint32_t inCapabilities,
                                    bool inOn);
    // The stage inputs (1-96) feeding an input strip: its left input, then its right one when
    // stereo, each when it is a stage input not taken by an option card whose channel has
    // inCapabilities. The first form stops at the first input the test accepts.
    bool AnyStageInputFeeding(const DM_InputStrip& inStrip, uint32_t inCapabilities,
                              const std::function<bool(int32_t)>& inTest) const;
    // The same for the strip of a strip type; false for one that is not an input strip.
    bool AnyStageInputFeeding(DM_StripType inStrip, uint32_t inCapabilities,
                              const std::function<bool(int32_t)>& inTest) const;
    // The input source (0 the stage) of inputs 1-48, or of 49-96.
    int32_t GetStageInputSource(bool inSecondHalf) const;
    // The capability bits of a stage channel (1-based) on the card that serves it.
    uint32_t GetStageChannelCapabilities(bool inInput, int32_t inChannel) const;
    int32_t GetStageCardInfo(bool inInput, int32_t inCardIOIndex, int32_t& outLocationKind,
                             uint16_t& outControlWord) const;
    // The all-strips recall-safe flag of one kind (1..9), worked out from the strips.
    bool ComputeAllSafeFlag(int32_t inFlag) const;
    uint64_t ComputeLayoutFingerprint() const;
    void SetInitialValues();
    void SetInitialStageValues();
    void SetInitialSurfaceValues();
    void SetInitialRuntimeValues();
    void SetInitialStatusValues();
    void SetInitialValuesAfterBlocks();
    // Creates the block (creator) or opens it read-only, waiting for it; its user data.
    void* CreateOrOpenBlock(IPC_SharedMemory*& outBlock, const char* inName, uint32_t inSize);
    void CreateBlocks();

    static DM_SharedConsole* sSharedConsole;
};

// A count per process of the holds on one block's cross-process lock: only the first hold waits
// for the lock, and the release that ends the last hold frees it, from whichever thread it comes.
template <bool (DM_SharedConsole::*tSetLocked)(bool)> class DM_CountedBlockLock
{
public:
    static void Acquire()
    {
        std::lock_guard<std::mutex> guard(sCountMutex);
        if (sCount.fetch_add(1) == 0)
            (DM_SharedConsole::GetConsole()->*tSetLocked)(true);
    }
    static void Release()
    {
        std::lock_guard<std::mutex> guard(sCountMutex);
        if (!Cmn_VERIFY(sCount > 0))
            return;
        if (sCount.fetch_sub(1) == 1)
            (DM_SharedConsole::GetConsole()->*tSetLocked)(false);
    }
    static int32_t GetCount() { return sCount; }

private:
    inline static std::atomic<int32_t> sCount{0};
    // Keeps a first hold that still waits for the lock from being overtaken by a second one.
    inline static std::mutex sCountMutex;
};

template <class TCounted> class DM_CountedBlockLockScope
{
public:
    DM_CountedBlockLockScope() { TCounted::Acquire(); }
    ~DM_CountedBlockLockScope() { TCounted::Release(); }
    DM_CountedBlockLockScope(const DM_CountedBlockLockScope&) = delete;
    DM_CountedBlockLockScope& operator=(const DM_CountedBlockLockScope&) = delete;
};

using DM_EffectTypesCount = DM_CountedBlockLock<&DM_SharedConsole::SetEffectTypesLocked>;
using DM_SnapshotsCount = DM_CountedBlockLock<&DM_SharedConsole::SetSnapshotsLocked>;
using DM_EffectTypesLock = DM_CountedBlockLockScope<DM_EffectTypesCount>;
using DM_SnapshotsLock = DM_CountedBlockLockScope<DM_SnapshotsCount>;

static_assert(alignof(DM_SharedConsole) <= 16, "the image starts at a 16-byte aligned offset");

// A client's side: the data model's console in the block "Kestro Shared Memory - Data Model Data"
// once it can be opened read-only; null while there is none.
const void* DM_OpenConsoleImage(IPC_SharedMemory& inOutBlock);

// Marks a console transaction (the loading of a show, for instance): the console's transaction flag
// is true from the first begin of the process to the last end.
class DM_ConsoleTransaction
{
public:
    DM_ConsoleTransaction() { Begin(); }
    ~DM_ConsoleTransaction() { End(); }
    DM_ConsoleTransaction(const DM_ConsoleTransaction&) = delete;
    DM_ConsoleTransaction& operator=(const DM_ConsoleTransaction&) = delete;

    static void Begin();
    static void End();
    static int32_t GetCount() { return sTransactionCount; }

private:
    static std::atomic<int32_t> sTransactionCount;
};
