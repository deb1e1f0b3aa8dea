// The console values that the header and the footer show and request, as properties of the
// console copy. Each is read as the GUI reads every property (in place, through the console when
// one is bound) and changed only by a request to the data model. A property left unbound reads as
// 0 / false and takes no request. The current time code is no property: bound to a console it is
// the console's word, else a property of the caller's stands for it.
#pragma once

#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"
#include "Mixcore/Public/Vocabulary/DM_TimeCode.h"

#include <cstdint>

class DM_SharedConsole;

struct GUI_HeaderFooterProperties
{
    void BindTo(DM_SharedConsole& inConsole);

    // Reads: through the console when bound (a client copy reads the data model's image), else
    // the property's own value; the default without a property.
    int32_t GetActivePage() const;
    bool IsInConfigMode() const;
    int32_t GetCurrentSnapshot() const;
    int32_t GetLastRecalledSnapshot() const;
    // The live value, which differs while a preview is on.
    bool IsRecalledSnapshotFlagSet() const;
    int32_t GetTimeCodeSource() const;
    int32_t GetFrameRateIndex() const;
    int32_t GetGeneratorState() const;
    bool IsTimeCodeDetected() const;
    DM_TimeCode GetCurrentTimeCode() const;
    int32_t GetScriptState() const;
    int32_t GetRackState() const;
    // The snapshot's name; empty when there is no console or no such snapshot. The snapshots
    // block is locked while it is read.
    Cmn_String GetSnapshotName(int32_t inSnapshotNumber) const;
    bool SnapshotExists(int32_t inSnapshotNumber) const;

    // Requests; nothing leaves while the property is unbound or the request writer is missing.
    void RequestActivePage(int32_t inPage) const;
    void RequestConfigMode(bool inOn) const;

    DM_SharedConsole* mConsole = nullptr;
    DM_Property<int32_t>* mActivePage = nullptr;
    DM_Property<bool>* mConfigMode = nullptr;
    DM_Property<DM_SnapshotTarget>* mCurrentSnapshot = nullptr;
    DM_Property<int32_t>* mLastRecalledSnapshot = nullptr;
    DM_Property<bool>* mRecalledSnapshotFlag = nullptr;
    DM_Property<int32_t>* mTimeCodeSource = nullptr;
    DM_Property<int32_t>* mFrameRate = nullptr;
    DM_Property<EMTCGenerateState>* mGeneratorState = nullptr;
    DM_Property<bool>* mTimeCodeDetected = nullptr;
    DM_Property<DM_TimeCode>* mCurrentTimeCode = nullptr;
    DM_Property<ESE_State>* mScriptState = nullptr;
    DM_Property<EFX_RackState>* mRackState = nullptr;
};
