// The set-value behaviours of a rack slot's patch and side chain and of the rack columns' names.
// A patch keeps the strip settings that mirror it alike: the insert it occupies, the input strip
// it feeds, the physical outputs it drives are released when it moves and taken when it comes; a
// side chain is added or removed only in configuration mode, and an empty column name shows the
// column's default name.
#pragma once

#include "Mixcore/Public/DM_PropertySystem/DM_Name.h"
#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"
#include "Mixcore/Public/Vocabulary/DM_EffectPatch.h"
#include "Mixcore/Public/Vocabulary/DM_ExternalSource.h"

class DM_ServerConsole;

// The effect type of rack slot inRackSlot (1-100), by its number in the catalogue (0 none): only in
// configuration mode and not while a plug-in host recovery has a question open. A type the slot's
// patch cannot carry is refused; no type unpatches the slot and takes its plug-in out of every
// snapshot, as a type of another maker or product does; a type without side chain loses the
// slot's. The rack is given the type and reports it back; the property itself is never stored.
// A refusal and a replaced plug-in both clear the list of history copies: none of them holds the
// rack as it now is.
class DM_SetRackEffectTypeValueBehavior : public DM_SetValueBehavior<int32_t>
{
public:
    DM_SetRackEffectTypeValueBehavior(DM_ServerConsole& inConsole, int32_t inRackSlot)
        : mConsole(inConsole), mRackSlotNumber(inRackSlot)
    {
    }
    bool SetRequestedValue(DM_Property<int32_t>* inProperty, const int32_t* inValue) override;

private:
    DM_ServerConsole& mConsole;
    int32_t mRackSlotNumber;
};

// The patch of rack slot inRackSlot (1-100): what the old patch held is released, what the new
// one takes is freed of its former plug-in, then the new patch is stored and its insert, strip or
// outputs take the slot; the strip delays and the delay compensation are worked out again on the
// next tick. A patch the slot's plug-in does not fit is refused.
class DM_SetRackEffectPatchValueBehavior : public DM_SetValueBehavior<DM_EffectPatch>
{
public:
    DM_SetRackEffectPatchValueBehavior(DM_ServerConsole& inConsole, int32_t inRackSlot)
        : mConsole(inConsole), mRackSlotNumber(inRackSlot)
    {
    }
    bool SetRequestedValue(DM_Property<DM_EffectPatch>* inProperty,
                           const DM_EffectPatch* inValue) override;

private:
    void Undo(const DM_EffectPatch& inOld);
    void Prepare(const DM_EffectPatch& inNew);
    void Apply(const DM_EffectPatch& inNew);

    DM_ServerConsole& mConsole;
    int32_t mRackSlotNumber;
};

// A slot's side chain: outside configuration mode it may change its source but not come or go;
// outside the stand-alone editor a new one needs a free TDM slot for effect sends.
class DM_SetRackEffectSideChainValueBehavior : public DM_SetValueBehavior<DM_ExternalSource>
{
public:
    explicit DM_SetRackEffectSideChainValueBehavior(DM_ServerConsole& inConsole)
        : mConsole(inConsole)
    {
    }
    bool SetRequestedValue(DM_Property<DM_ExternalSource>* inProperty,
                           const DM_ExternalSource* inValue) override;

private:
    DM_ServerConsole& mConsole;
};

// A slot's user switch: only in configuration mode; the rack is told, then it is stored.
class DM_SetRackEffectUserActiveValueBehavior : public DM_SetValueBehavior<bool>
{
public:
    DM_SetRackEffectUserActiveValueBehavior(DM_ServerConsole& inConsole, int32_t inRackSlot)
        : mConsole(inConsole), mRackSlotNumber(inRackSlot)
    {
    }
    bool SetRequestedValue(DM_Property<bool>* inProperty, const bool* inValue) override;

private:
    DM_ServerConsole& mConsole;
    int32_t mRackSlotNumber;
};

// A slot's in-circuit state: a preview edits it offline; otherwise the rack is asked to bypass
// the slot or take it back, and reports the state that results. False either way.
class DM_SetRackEffectIsInCircuitValueBehavior : public DM_SetValueBehavior<bool>
{
public:
    explicit DM_SetRackEffectIsInCircuitValueBehavior(int32_t inRackSlot)
        : mRackSlotNumber(inRackSlot)
    {
    }
    bool SetRequestedValue(DM_Property<bool>* inProperty, const bool* inValue) override;

private:
    int32_t mRackSlotNumber;
};

// Rack column k's name: an empty name stores the column's default name ("Rack k").
class DM_SetRackColumnNameValueBehavior : public DM_SetValueBehavior<DM_Name<31>>
{
public:
    explicit DM_SetRackColumnNameValueBehavior(const char* inDefaultName)
        : mDefaultName(inDefaultName)
    {
    }
    bool SetRequestedValue(DM_Property<DM_Name<31>>* inProperty,
                           const DM_Name<31>* inValue) override;

private:
    const DM_Name<31> mDefaultName;
};
