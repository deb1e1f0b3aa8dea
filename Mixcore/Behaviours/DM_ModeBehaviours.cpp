/*
 * Checks requests for the console's modes and carries them out. Config mode and preview are handed
 * straight to the console, while the snapshot modes and the disabled switch store their own
 * property first and then do the work that follows from it. Disabling the snapshot system sends
 * its requests through the mode properties, so it relies on the behaviours here to end each mode.
 */
#include "Mixcore/Behaviours/DM_ModeBehaviours.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"

bool DM_SetInConfigModeValueBehavior::SetRequestedValue(DM_Property<bool>*, const bool* inValue)
{
    mConsole.RequestConfigMode(*inValue);
    return true;
}

template <bool tPropagate>
bool DM_SetSnapshotModeValueBehavior<tPropagate>::SetRequestedValue(DM_Property<bool>* inProperty,
                                                                    const bool* inValue)
{
    // Only switching on has conditions; switching off goes straight to the store below.
    if (*inValue)
    {
        const DM_Property<bool>& other =
            tPropagate ? mConsole.mSnapshotEditModeActive : mConsole.mPropagateModeActive;
        if (other.GetValue())
            return Cmn_Assert::FailedVerify(tPropagate
                                                ? "!gConsole->mSnapshotEditModeActive.GetValue()"
                                                : "!gConsole->mPropagateModeActive.GetValue()",
                                            __FILE__, __LINE__);
        if (mConsole.GetNumberSnapshots() == 0)
            return false;
        if (mConsole.CountSelectedSnapshotsFlagClear() == 0)
        {
            mConsole.mSnapshotLockedTrigger.NotifyClients();
            return false;
        }
        // The new mode is not yet stored at this point, and every refusal lies behind, so a
        // refused request leaves config mode as it was.
        if (DM_ConfigModeSwitch(mConsole).GetValue())
            mConsole.CancelEditModes(false);
    }
    // When the property answers false, the start or end work is skipped.
    if (!inProperty->SetValue(*inValue))
        return false;
    if (tPropagate && *inValue)
        mConsole.BeginSnapshotScopeSelection();
    else if (tPropagate)
        mConsole.EndSnapshotScopeSelection();
    else if (*inValue)
        mConsole.BeginSnapshotEdit();
    else
        mConsole.ResetEditReferenceSnapshot();
    return true;
}

template class DM_SetSnapshotModeValueBehavior<true>;
template class DM_SetSnapshotModeValueBehavior<false>;

bool DM_SetStoreCommandValueBehavior::SetRequestedValue(DM_Property<DM_StoreCommand>* inProperty,
                                                        const DM_StoreCommand* inValue)
{
    // A copy, so the command stays the same whatever its execution does to the storage behind
    // inValue.
    const DM_StoreCommand command = *inValue;
    mConsole.ExecuteFileCommand(command);
    inProperty->SetValue(DM_StoreCommand{});
    return true;
}

bool DM_SetPreviewModeBehavior::SetRequestedValue(DM_Property<EPreviewMode>*,
                                                  const EPreviewMode* inValue)
{
    return mConsole.SetPreviewMode(*inValue);
}

bool DM_SetSnapshotSystemIsDisabledValueBehavior::SetRequestedValue(DM_Property<bool>* inProperty,
                                                                    const bool* inValue)
{
    // Stored first; when the property answers false, no mode is touched.
    if (!inProperty->SetValue(*inValue))
        return false;
    if (!*inValue)
        return true;
    if (mConsole.mPreviewMode.GetValue() != ePreviewMode_Off)
        mConsole.mPreviewMode.RequestSetValue(ePreviewMode_Off);
    // A request rather than a plain SetValue, because the property's behaviour also ends the scope
    // selection.
    if (mConsole.mPropagateModeActive.GetValue())
        mConsole.mPropagateModeActive.RequestSetValue(false);
    if (mConsole.mSnapshotEditModeActive.GetValue())
        mConsole.mSnapshotEditModeActive.RequestSetValue(false);
    mConsole.CancelPendingSelectionCommand();
    return true;
}
