// The data model's console (the program's gConsole): the shared console object, which every client
// reads at the start of the block "Kestro Shared Memory - Data Model Data", followed by what only
// the data model keeps, and the console's operations on strips, snapshots, muting and history.
// Everything here runs on the data model's event-manager thread (or on main before that thread
// starts and after it ends).
#pragma once

#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/ServerConsole/DM_IF_StripControls.h"
#include "Mixcore/ServerConsole/DM_StripSettings.h"
#include "Mixcore/StripRecords/DM_StripPersist.h"

#include <memory>

class DM_IF_ConsoleHardware;
class DM_LocalMuter;
class DM_StageMuter;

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
    // What the strip records ask of the console (installed as DM_IF_StripPersistConsole).
    DM_IF_StripPersistConsole* GetStripPersistConsole() { return &mStripPersist; }

    // A control takes one change per pass.
    bool IsInStripModifierPass() const override;
    bool StampPropertyOnce(uint32_t inPropertyID) override;

    // ---- Strip settings copy and paste ----
    // How many selected strips a paste of the copied strip reaches on one side: the selected
    // channels and FX returns for the inputs, the selected strips of the copied type for the
    // outputs; 0 when nothing is copied or the copied strip is of the other side.
    int32_t GetNumberStripsToPasteTo(bool inInputs);

    // The strip settings that copy and paste carry.
    DM_StripSettings mStripSettingsClipboard;

    // Counted changes of the show since the console was built: every counted property change,
    // and every change of the snapshot and event lists. The auto-saver compares it with the count
    // it saved last; clients compare it to know when to read the lists again.
    uint32_t mChangeCounter = 0;

    // The scope with which the edits of the propagate mode are stored into the selected
    // snapshots: fader, mute and tempo of every strip but the mains, until edited.
    DM_SnapshotDataTypeScope mPropagateDataTypeScope;
    DM_SnapshotStripScope mPropagateStripScope;
    // Every data type of every strip, for the callers that need all.
    DM_SnapshotDataTypeScope mFullDataTypeScope{true};
    DM_SnapshotStripScope mFullStripScope{true};

private:
    // The change watch of the last recalled snapshot: any change of a snapshot-relevant setting
    // marks the console as differing from it.
    static void MarkLastRecalledSnapshotDirty();

    uint64_t mNextBlinkTime = 0;
    DM_IF_ConsoleHardware* mHardware;
    std::unique_ptr<DM_StageMuter> mStageMuter;
    std::unique_ptr<DM_LocalMuter> mLocalMuter;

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
