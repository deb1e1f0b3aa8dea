/*
 * Lets scripts create a value object whose six constructor arguments are copied into a Record and
 * read back one at a time through the getter.
 */
#include "Mixcore/JS_ScriptEngine/Classes/JS_ControlInfo.h"

namespace
{
// The position of a name is the property id that Getter switches on: "linked" stands at 4 and is
// answered by case 4. A name inserted in the middle shifts the ids behind it.
constexpr const char* cControlInfoProperties[] = {"usable",    "min",    "max",
                                                  "increment", "linked", "isLeft"};
} // namespace

// No setter: assignments leave the record as it is.
const JS_ClassDef JS_ControlInfo::cClass = {"ControlInfo",
                                            &JS_ControlInfo::Constructor,
                                            {},
                                            cControlInfoProperties,
                                            &JS_ControlInfo::Getter};
namespace
{
const JS_ClassRegistrar sControlInfoRegistration(JS_ControlInfo::cClass);
} // namespace

bool JS_ControlInfo::Constructor(JS_Call& ioCall)
{
    if (!ioCall.CheckCount("ControlInfo::Constructor", 6))
        return false;
    // Allocated only after the count check, so a refused call leaves no record behind.
    auto* record = new Record;
    record->mUsable = ioCall.GetBool(0);
    record->mMin = ioCall.GetInt(1);
    record->mMax = ioCall.GetInt(2);
    record->mIncrement = ioCall.GetInt(3);
    record->mLinked = ioCall.GetBool(4);
    record->mIsLeft = ioCall.GetBool(5);
    return ioCall.SetPrivate(record);
}

bool JS_ControlInfo::Getter(JS_Call& ioCall)
{
    const auto* record = ioCall.GetThis<Record>();
    if (!record)
        return false;
    switch (ioCall.GetPropertyId())
    {
    case 0:
        ioCall.SetBool(record->mUsable);
        break;
    case 1:
        ioCall.SetInt(record->mMin);
        break;
    case 2:
        ioCall.SetInt(record->mMax);
        break;
    case 3:
        ioCall.SetInt(record->mIncrement);
        break;
    case 4:
        ioCall.SetBool(record->mLinked);
        break;
    case 5:
        ioCall.SetBool(record->mIsLeft);
        break;
    // An id outside the list sets no value but still counts as a successful read.
    default:
        break;
    }
    return true;
}
