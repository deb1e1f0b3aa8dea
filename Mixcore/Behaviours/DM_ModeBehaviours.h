// The console's global modes as clients request them: config mode goes through the console's
// config-mode switch, which refuses it while an edit mode or a preview is on; the propagate and
// snapshot edit modes exclude each other and need an unlocked selected snapshot; the preview goes
// through the console's preview switch; disabling the snapshot system ends every snapshot mode.
// And the file commands.
#pragma once

#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ValueTypes.h"

class DM_ServerConsole;

// Redirects to the console's config-mode switch; the request counts as handled whatever it gave.
class DM_SetInConfigModeValueBehavior : public DM_SetValueBehavior<bool>
{
public:
    explicit DM_SetInConfigModeValueBehavior(DM_ServerConsole& inConsole) : mConsole(inConsole) {}
    bool SetRequestedValue(DM_Property<bool>* inProperty, const bool* inValue) override;

private:
    DM_ServerConsole& mConsole;
};

// The propagate mode (tPropagate) and the snapshot edit mode: switching one on is refused while
// the other is on, without snapshots, or when every selected snapshot is locked (the clients are
// told of the lock); it ends config mode. A change starts or ends the mode's work: the propagate
// mode picks the strips of its scope with the select buttons (mode 9), the edit mode measures the
// edits from the console as it was when the mode began.
template <bool tPropagate> class DM_SetSnapshotModeValueBehavior : public DM_SetValueBehavior<bool>
{
public:
    explicit DM_SetSnapshotModeValueBehavior(DM_ServerConsole& inConsole) : mConsole(inConsole) {}
    bool SetRequestedValue(DM_Property<bool>* inProperty, const bool* inValue) override;

private:
    DM_ServerConsole& mConsole;
};
using DM_SetPropagateModeValueBehavior = DM_SetSnapshotModeValueBehavior<true>;
using DM_SetSnapshotEditModeValueBehavior = DM_SetSnapshotModeValueBehavior<false>;

// A client's file command runs at once; the command property then goes back to the empty command,
// which tells the clients that it has ended.
class DM_SetStoreCommandValueBehavior : public DM_SetValueBehavior<DM_StoreCommand>
{
public:
    explicit DM_SetStoreCommandValueBehavior(DM_ServerConsole& inConsole) : mConsole(inConsole) {}
    bool SetRequestedValue(DM_Property<DM_StoreCommand>* inProperty,
                           const DM_StoreCommand* inValue) override;

private:
    DM_ServerConsole& mConsole;
};

// Redirects to the console's preview switch, which refuses while the snapshot system is disabled
// and commits or drops the previewed values; the result is the switch's.
class DM_SetPreviewModeBehavior : public DM_SetValueBehavior<EPreviewMode>
{
public:
    explicit DM_SetPreviewModeBehavior(DM_ServerConsole& inConsole) : mConsole(inConsole) {}
    bool SetRequestedValue(DM_Property<EPreviewMode>* inProperty,
                           const EPreviewMode* inValue) override;

private:
    DM_ServerConsole& mConsole;
};

// Disabling the snapshot system leaves the preview, the propagate and the snapshot edit modes and
// drops a selection command that waits for its confirmation.
class DM_SetSnapshotSystemIsDisabledValueBehavior : public DM_SetValueBehavior<bool>
{
public:
    explicit DM_SetSnapshotSystemIsDisabledValueBehavior(DM_ServerConsole& inConsole)
        : mConsole(inConsole)
    {
    }
    bool SetRequestedValue(DM_Property<bool>* inProperty, const bool* inValue) override;

private:
    DM_ServerConsole& mConsole;
};
