// The data model's console: the shared console object, which every client reads at the start of
// the block "Kestro Shared Memory - Data Model Data", followed by what only the data model keeps.
#pragma once

#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/ServerConsole/DM_IF_StripControls.h"
#include "Mixcore/StripRecords/DM_StripPersist.h"

class DM_ServerConsole : public DM_SharedConsole
{
public:
    // One requested control change, applied strip by strip
    // (Mixcore/ServerConsole/DM_StripModifier.h).
    class StripModifier;

    DM_ServerConsole() : DM_SharedConsole(nullptr) {}

    // Creates the block and builds the console at the start of its user data; null when the block
    // cannot be created. A console that cannot make its own blocks throws, as its constructor does.
    // inHoldAccess leaves the block's access mutex held, for a caller that fills the console
    // further before clients may open it; the caller then releases it.
    static DM_ServerConsole* CreateInBlock(IPC_SharedMemory& inOutBlock, bool inHoldAccess = false);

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

    // Counted property changes since the console was built; the auto-saver compares it with the
    // count it saved last.
    uint32_t mChangeCounter = 0;

private:
    uint64_t mNextBlinkTime = 0;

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
};

// The user data of the block: the whole server console, of which clients read the shared part.
inline constexpr uint32_t cDataModelDataSize = sizeof(DM_ServerConsole);
