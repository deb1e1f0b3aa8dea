/*
 * Describes one effect type to scripts by its catalogue number. The constructor keeps just the
 * number, after checking it against the effect manager, and the getter finds the type again at
 * each property read. When no type is found, the reads that need one fall back to false, empty
 * text or 0 instead of failing.
 */
#include "Mixcore/JS_ScriptEngine/Classes/JS_Effect.h"

#include "Mixcore/FXMgr/FX_Mgr.h"
#include "Mixcore/ScriptEngine/IF_ScriptEngine.h"

namespace
{
constexpr const char* cEffectProperties[] = {"available",     "effectName",     "productName",
                                             "inputChannels", "outputChannels", "pages",
                                             "effectType"};
constexpr int32_t cEffectNameLength = 31;

// Guards against a missing manager and numbers outside 1 to the catalogue's size, so a record
// holding 0 gives null here.
const FX_IF_EffectType* EffectTypeOf(int32_t inNumber)
{
    if (!gFXMgr || inNumber < 1 || inNumber > gFXMgr->GetNumberEffectTypes())
        return nullptr;
    return gFXMgr->GetNthEffectType(inNumber);
}
} // namespace

const JS_ClassDef JS_Effect::cClass = {
    "Effect", &JS_Effect::Constructor, {}, cEffectProperties, &JS_Effect::Getter};
namespace
{
const JS_ClassRegistrar sEffectRegistration(JS_Effect::cClass);
} // namespace

bool JS_Effect::Constructor(JS_Call& ioCall)
{
    if (!ioCall.CheckCount("Effect::Constructor", 1))
        return false;
    auto* record = new Record;
    const int32_t number = ioCall.GetInt(0);
    const int32_t count = gFXMgr ? gFXMgr->GetNumberEffectTypes() : 0;
    // A missing manager makes count 0, so then every number is refused. With 40 types, 41 is
    // traced and the record keeps its 0, yet the object is still created.
    if (number < 1 || number > count)
    {
        if (gIF_ScriptEngine)
            gIF_ScriptEngine->Trace("Effect type %d is not valid.\n", number);
    }
    else
        record->mEffectType = number;
    return ioCall.SetPrivate(record);
}

bool JS_Effect::Getter(JS_Call& ioCall)
{
    const auto* record = ioCall.GetThis<Record>();
    if (!record)
        return false;
    const FX_IF_EffectType* type = EffectTypeOf(record->mEffectType);
    switch (ioCall.GetPropertyId())
    {
    case 0:
        ioCall.SetBool(type && type->IsAvailable());
        break;
    case 1:
        ioCall.SetText(type ? type->GetName(cEffectNameLength) : Cmn_String(""));
        break;
    case 2:
        ioCall.SetText(type ? type->GetProductName() : Cmn_String(""));
        break;
    case 3:
        ioCall.SetInt(type ? type->GetNumberInputs() : 0);
        break;
    case 4:
        ioCall.SetInt(type ? type->GetNumberOutputs() : 0);
        break;
    case 5:
        ioCall.SetInt(0);
        break;
    case 6:
        // Comes from the record, so it needs no catalogue lookup.
        ioCall.SetInt(record->mEffectType);
        break;
    default:
        break;
    }
    return true;
}
