/*
 * Gives the header and footer one place to read console state and send requests. BindTo() points
 * the property members into a console; from then on reads come from that console's image, while
 * without a console they fall back to the properties' own values. Snapshot lookups need a console
 * and run under the snapshots lock.
 */
#include "GUI/Frame/GUI_HeaderFooterProperties.h"

#include "Mixcore/Public/Console/DM_ConsoleRoles.h"

namespace
{
// A property that was not set reads as T{}, that is 0 or false, so the getters work before
// BindTo().
template <class T> T Read(const DM_SharedConsole* inConsole, const DM_Property<T>* inProperty)
{
    if (inProperty == nullptr)
        return T{};
    return inConsole != nullptr ? inConsole->GetImageValue(*inProperty) : inProperty->GetValue();
}

// The counterpart of Read() for the online value, with the same fallbacks.
template <class T> T ReadOnline(const DM_SharedConsole* inConsole, const DM_Property<T>* inProperty)
{
    if (inProperty == nullptr)
        return T{};
    return inConsole != nullptr ? inConsole->GetImageOnlineValue(*inProperty)
                                : inProperty->GetOnlineValue();
}
} // namespace

// Keeps pointers into the console, which must therefore outlive their use here. mCurrentTimeCode
// is not set, because GetCurrentTimeCode() asks a bound console directly.
void GUI_HeaderFooterProperties::BindTo(DM_SharedConsole& inConsole)
{
    mConsole = &inConsole;
    mActivePage = &inConsole.mGUIActivePage;
    mConfigMode = &DM_ConfigModeSwitch(inConsole);
    mCurrentSnapshot = &inConsole.mCurrentSnapshot;
    mLastRecalledSnapshot = &inConsole.mLastRecalledSnapshotNumber;
    mRecalledSnapshotFlag = &inConsole.mLastRecalledSnapshotDirty;
    mTimeCodeSource = &inConsole.mMTCMode;
    mFrameRate = &inConsole.mMTCFrameRate;
    mGeneratorState = &inConsole.mMTCGenerateState;
    mTimeCodeDetected = &DM_MTCRateDetected(inConsole);
    mScriptState = &inConsole.mScriptEngineState;
    mRackState = &inConsole.mRackState;
}

int32_t GUI_HeaderFooterProperties::GetActivePage() const
{
    return Read(mConsole, mActivePage);
}

bool GUI_HeaderFooterProperties::IsInConfigMode() const
{
    return Read(mConsole, mConfigMode);
}

int32_t GUI_HeaderFooterProperties::GetCurrentSnapshot() const
{
    return Read(mConsole, mCurrentSnapshot).mValue;
}

int32_t GUI_HeaderFooterProperties::GetLastRecalledSnapshot() const
{
    return Read(mConsole, mLastRecalledSnapshot);
}

bool GUI_HeaderFooterProperties::IsRecalledSnapshotFlagSet() const
{
    return ReadOnline(mConsole, mRecalledSnapshotFlag);
}

int32_t GUI_HeaderFooterProperties::GetTimeCodeSource() const
{
    return Read(mConsole, mTimeCodeSource);
}

int32_t GUI_HeaderFooterProperties::GetFrameRateIndex() const
{
    return Read(mConsole, mFrameRate);
}

int32_t GUI_HeaderFooterProperties::GetGeneratorState() const
{
    // Callers compare plain numbers, such as 2 for a running generator, so the cast ties them to
    // the values of the console's type.
    return static_cast<int32_t>(Read(mConsole, mGeneratorState));
}

bool GUI_HeaderFooterProperties::IsTimeCodeDetected() const
{
    return Read(mConsole, mTimeCodeDetected);
}

// The console keeps it as a plain word of its image, which its time code source writes.
DM_TimeCode GUI_HeaderFooterProperties::GetCurrentTimeCode() const
{
    // The separate time-code property counts only while no console is bound; with neither, the
    // result is a default time code.
    if (mConsole != nullptr)
        return mConsole->GetCurrentTimeCode();
    return mCurrentTimeCode != nullptr ? mCurrentTimeCode->GetValue() : DM_TimeCode{};
}

int32_t GUI_HeaderFooterProperties::GetScriptState() const
{
    return static_cast<int32_t>(Read(mConsole, mScriptState));
}

int32_t GUI_HeaderFooterProperties::GetRackState() const
{
    return static_cast<int32_t>(Read(mConsole, mRackState));
}

bool GUI_HeaderFooterProperties::SnapshotExists(int32_t inSnapshotNumber) const
{
    // Numbers of 0 or below name no snapshot and are answered without taking the lock.
    if (mConsole == nullptr || inSnapshotNumber <= 0)
        return false;
    DM_SnapshotsLock lock;
    return mConsole->GetSnapshotRecord(inSnapshotNumber) != nullptr;
}

Cmn_String GUI_HeaderFooterProperties::GetSnapshotName(int32_t inSnapshotNumber) const
{
    if (mConsole == nullptr || inSnapshotNumber <= 0)
        return Cmn_String();
    // The lock is held until the returned string has been built, so the record cannot be used
    // after the lock is released.
    DM_SnapshotsLock lock;
    const DM_Snapshot* snapshot = mConsole->GetSnapshotRecord(inSnapshotNumber);
    return snapshot != nullptr ? snapshot->GetName() : Cmn_String();
}

void GUI_HeaderFooterProperties::RequestActivePage(int32_t inPage) const
{
    // Without a property the request is dropped; with one, the value is asked for, not written
    // here.
    if (mActivePage != nullptr)
        mActivePage->RequestValue(inPage);
}

void GUI_HeaderFooterProperties::RequestConfigMode(bool inOn) const
{
    if (mConfigMode != nullptr)
        mConfigMode->RequestValue(inOn);
}
