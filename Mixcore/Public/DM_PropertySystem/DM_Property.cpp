#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"

#include "Mixcore/Public/DM_PropertySystem/DM_PropertyInstantiation.h"

DM_IF_SharedConsole* DM_IF_SharedConsole::sConsole = nullptr;

const void* DM_PropertyBase::LocateClientValue(const void* inValue, const void* inOnlineValue,
                                               bool inLive) const
{
    if (!IsInValueImageCopy())
    {
        const EPreviewMode mode = GetPreviewMode();
        const bool online =
            IsPreviewable() && (inLive ? mode != ePreviewMode_Off : mode == ePreviewMode_Online);
        return online ? inOnlineValue : inValue;
    }
    // The console's preview mode is itself a member of the copy, read here by the same rule.
    const bool online = inLive && IsPreviewable() && DM_IF_SharedConsole::sConsole != nullptr &&
                        DM_IF_SharedConsole::sConsole->IsInPreviewMode();
    const void* field = online ? inOnlineValue : inValue;
    if (IsSentInline())
        return field;
    return static_cast<const char*>(field) + sValueImageOffset;
}

namespace DM_PropertyKinds
{
bool ClampedSnapshotStep(int32_t inCurrent, int32_t inStep, int32_t& outTarget)
{
    if (inCurrent <= 0)
        return false;
    int64_t target = int64_t(inCurrent) + inStep;
    if (target < 1)
        target = 1;
    else if (DM_IF_SharedConsole::sConsole != nullptr)
    {
        int64_t count = DM_IF_SharedConsole::sConsole->GetNumberSnapshots();
        if (target > count)
            target = count;
    }
    outTarget = static_cast<int32_t>(target);
    return true;
}

bool WrappingSnapshotStep(int32_t inCurrent, int32_t inStep, int32_t& outTarget)
{
    if (DM_IF_SharedConsole::sConsole == nullptr)
        return false;
    int64_t count = DM_IF_SharedConsole::sConsole->GetNumberSnapshots();
    // Without a stored snapshot there is nothing to step to.
    if (count <= 0)
        return false;
    // A true modulo: a client may send a step of any size in either direction.
    int64_t offset = (int64_t(inStep) + count + inCurrent - 1) % count;
    if (offset < 0)
        offset += count;
    outTarget = static_cast<int32_t>(offset + 1);
    return true;
}
} // namespace DM_PropertyKinds

// The properties of numbers and enumerations; the structures and the mix engine's types have files
// of their own, which the build compiles side by side.
DM_NUMBER_VALUE_TYPES(DM_INSTANTIATE_PROPERTY)
DM_ENUM_VALUE_TYPES(DM_INSTANTIATE_PROPERTY)
