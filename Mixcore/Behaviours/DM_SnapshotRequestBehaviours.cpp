/*
 * Carries out requests that must be agreed twice or passed on. A confirmable command is held in
 * its own property as the single pending one, and when repeated or confirmed it leaves through
 * commander 0 and the property is emptied. The other two behaviours hand a snapshot to the
 * operations interface and announce a changed recall to clients.
 */
#include "Mixcore/Behaviours/DM_SnapshotRequestBehaviours.h"

#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"

namespace
{
constexpr int32_t kSnapshotDomain = 5;
} // namespace

bool DM_SetConfirmedCommandRequestValueBehavior::DropSnapshotCommands(
    DM_Property<DM_ConfirmedCommand>& ioProperty, DM_ConfirmedCommand& ioRequested) const
{
    // Any one of the three conditions is enough to drop snapshot commands; other domains pass
    // through untouched.
    if (!mConsole.mSnapshotSystemIsDisabled.GetValue() &&
        !mConsole.mPropagateModeActive.GetValue() && !mConsole.mSnapshotEditModeActive.GetValue())
        return false;
    if (ioRequested.mID == kSnapshotDomain)
        ioRequested = DM_ConfirmedCommand();
    if (ioProperty.GetValue().mID != kSnapshotDomain)
        return false;
    ioProperty.SetValue(DM_ConfirmedCommand());
    return true;
}

bool DM_SetConfirmedCommandRequestValueBehavior::SetRequestedValue(
    DM_Property<DM_ConfirmedCommand>* inProperty, const DM_ConfirmedCommand* inValue)
{
    DM_ConfirmedCommand requested = *inValue;
    const bool cleared = DropSnapshotCommands(*inProperty, requested);
    const DM_ConfirmedCommand pending = inProperty->GetValue();
    if (requested.mID != 0)
    {
        if (!requested.mConfirmed && pending.mID != requested.mID)
        {
            inProperty->SetValue(requested);
            return true;
        }
        // With command 2 of an ID pending unconfirmed, an unconfirmed request for command 3 of
        // that ID replaces it, while command 2 again runs. A confirmed request runs even when
        // nothing is pending.
        const bool replaces =
            !requested.mConfirmed && (pending.mCommand != requested.mCommand || pending.mConfirmed);
        if (!replaces)
        {
            DM_Command command{requested.mID, requested.mCommand, {}};
            for (int32_t argument = 0; argument < 3; ++argument)
                command.mArguments[argument] = requested.mArguments[argument];
            mConsole.mCommanders[0].RequestSetValue(command);
            inProperty->SetValue(DM_ConfirmedCommand());
            return true;
        }
    }
    // An emptied request equals the pending command just cleared, so the clearing itself must be
    // reported as the change.
    if (pending == requested)
        return cleared;
    inProperty->SetValue(requested);
    return true;
}

bool DM_SetTargetSnapshotValueBehavior::SetRequestedValue(DM_Property<DM_SnapshotTarget>*,
                                                          const DM_SnapshotTarget* inValue)
{
    mOperations.SetCurrentSnapshot(inValue->mValue, false);
    return true;
}

template <class T>
bool DM_SetLastRecalledSnapshotValueBehavior<T>::SetRequestedValue(DM_Property<T>* inProperty,
                                                                   const T* inValue)
{
    if (!inProperty->SetValue(*inValue))
        return false;
    if (DM_PropertyBase::GetPreviewMode() == ePreviewMode_Online)
        DM_OnlineRecallNotice(mConsole).NotifyClients();
    return true;
}

// The template's body is visible only here, so each type used elsewhere needs its instantiation
// here.
template class DM_SetLastRecalledSnapshotValueBehavior<int32_t>;
template class DM_SetLastRecalledSnapshotValueBehavior<bool>;
