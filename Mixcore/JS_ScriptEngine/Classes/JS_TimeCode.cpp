#include "Mixcore/JS_ScriptEngine/Classes/JS_TimeCode.h"

namespace
{
constexpr const char* cTimeCodeProperties[] = {"hours", "minutes", "seconds", "frames"};
} // namespace

const JS_ClassDef JS_TimeCode::cClass = {
    "TimeCode",          &JS_TimeCode::Constructor, {},
    cTimeCodeProperties, &JS_TimeCode::Getter,      &JS_TimeCode::Setter};
namespace
{
const JS_ClassRegistrar sTimeCodeRegistration(JS_TimeCode::cClass);
} // namespace

bool JS_TimeCode::Constructor(JS_Call& ioCall)
{
    if (!ioCall.CheckCount("TimeCode::JSConstructor", 4))
        return false;
    auto* record = new Record;
    for (int32_t i = 0; i < 4; ++i)
        record->mFields[i] = ioCall.GetInt(i);
    return ioCall.SetPrivate(record);
}

bool JS_TimeCode::Getter(JS_Call& ioCall)
{
    const auto* record = ioCall.GetThis<Record>();
    if (!record)
        return false;
    const int32_t id = ioCall.GetPropertyId();
    if (id >= 0 && id < 4)
        ioCall.SetInt(record->mFields[id]);
    return true;
}

bool JS_TimeCode::Setter(JS_Call& ioCall)
{
    auto* record = ioCall.GetThis<Record>();
    if (!record)
        return false;
    const int32_t id = ioCall.GetPropertyId();
    if (id >= 0 && id < 4)
        record->mFields[id] = ioCall.GetInt(0);
    return true;
}
