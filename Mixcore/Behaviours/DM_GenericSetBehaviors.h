// The generic set-value behaviours: refusals, the preview guard and the behaviours whose only
// follow-up is a refresh flag for the next tick. The installer makes one object of each shared
// behaviour and puts it on many properties; a property never releases a shared behaviour (its
// Destroy does nothing), the installer does, once, when the program ends.
#pragma once

#include "LSCmn/Cmn_Log.h"
#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"

#include <cstdint>

// Stores a request within minimum to maximum; refuses one outside with a report that names the
// value and the setting (an enumeration's number is its value): a client's bad value is neither
// stored nor the data model's failure.
template <class T> class DM_RefuseOutOfRangeValueBehavior : public DM_SetValueBehavior<T>
{
public:
    DM_RefuseOutOfRangeValueBehavior(const char* inSetting, int32_t inMinimum, int32_t inMaximum)
        : mSetting(inSetting), mMinimum(inMinimum), mMaximum(inMaximum)
    {
    }
    bool SetRequestedValue(DM_Property<T>* inProperty, const T* inValue) override
    {
        const auto value = static_cast<int32_t>(*inValue);
        if (value >= mMinimum && value <= mMaximum)
            return inProperty->SetValue(*inValue);
        Cmn_Warning("Refused %d for the %s: it lies outside %d to %d.", value, mSetting, mMinimum,
                    mMaximum);
        return false;
    }

private:
    const char* mSetting;
    int32_t mMinimum;
    int32_t mMaximum;
};

// A behaviour that many properties hold: the properties leave it alone when they go.
template <class T> class DM_SharedSetValueBehavior : public DM_SetValueBehavior<T>
{
public:
    void Destroy() override {}
};

// Refuses every request: nothing is stored, nothing is told (the client keeps the stored value).
class DM_ReadOnlyBoolValueBehavior : public DM_SharedSetValueBehavior<bool>
{
public:
    bool SetRequestedValue(DM_Property<bool>*, const bool*) override { return false; }
};

class DM_ReadOnlyInt32ValueBehavior : public DM_SharedSetValueBehavior<int32_t>
{
public:
    bool SetRequestedValue(DM_Property<int32_t>*, const int32_t*) override { return false; }
};

// While a preview is shown (mode 2) a request is refused and the console's preview-refusal notice
// is published, so that the GUI can say why nothing happened; otherwise the value is stored.
class DM_DisallowChangesInPreviewSetBehavior : public DM_SharedSetValueBehavior<bool>
{
public:
    explicit DM_DisallowChangesInPreviewSetBehavior(const DM_PropertyBase& inRefusalNotice)
        : mRefusalNotice(inRefusalNotice)
    {
    }
    bool SetRequestedValue(DM_Property<bool>* inProperty, const bool* inValue) override;

private:
    const DM_PropertyBase& mRefusalNotice;
};

// A master's insert delay: when it changes, the buses' delay compensation is worked out again on
// the next tick. One shared object per kind of master.
class DM_SetMasterInsertDelayValueBehavior : public DM_SharedSetValueBehavior<int32_t>
{
public:
    bool SetRequestedValue(DM_Property<int32_t>* inProperty, const int32_t* inValue) override;
};
class DM_SetGroupMasterInsertDelayValueBehavior : public DM_SetMasterInsertDelayValueBehavior
{
};
class DM_SetAuxMasterInsertDelayValueBehavior : public DM_SetMasterInsertDelayValueBehavior
{
};
class DM_SetLCRMasterInsertDelayValueBehavior : public DM_SetMasterInsertDelayValueBehavior
{
};

// The console's delay compensation mode: stored, and both delay refreshes run on the next tick
// even when the mode stayed the same.
class DM_DelayCompensationModeValueBehavior : public DM_SetValueBehavior<int32_t>
{
public:
    bool SetRequestedValue(DM_Property<int32_t>* inProperty, const int32_t* inValue) override;
};

// A strip's hardware insert switched in or out changes the strip's delay and the compensation.
class DM_SetStripHWInsertIsInCircuitValueBehavior : public DM_SetValueBehavior<bool>
{
public:
    bool SetRequestedValue(DM_Property<bool>* inProperty, const bool* inValue) override;
};
