/*
 * Gives scripts a time code object of four integers and converts such values to and from the
 * console's own time code. The constructor fills a record that the script object owns, and the
 * getter and setter reach into it by property number. JS_TimeCodeFromFields brings a script's
 * unchecked numbers into range, while ConstructFrom goes the other way by running the constructor
 * with the console's fields.
 */
#include "Mixcore/JS_ScriptEngine/Classes/JS_TimeCode.h"

namespace
{
// The position here is the property number and also the index into mFields, so this order, the
// constructor's arguments and ConstructFrom must agree.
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
    // Another number leaves the result unset and still lets the script go on.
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

DM_TimeCode JS_TimeCodeFromFields(int32_t inHours, int32_t inMinutes, int32_t inSeconds,
                                  int32_t inFrames, int32_t inFrameRateIndex)
{
    constexpr int64_t kSecondsPerDay = 86400;
    constexpr int32_t kDropFrame = 2;
    // Summed in 64 bits, since a script's hours times 3600 can exceed 32. 25 hours make 90000
    // seconds, and the remainder 3600 is 1 hour.
    int64_t total =
        (int64_t{inHours} * 3600 + int64_t{inMinutes} * 60 + int64_t{inSeconds}) % kSecondsPerDay;
    int32_t frames = inFrames;
    const int32_t largest = DM_TimeCode::GetFieldMax(eTimeCodeField_Frames, inFrameRateIndex);
    if (inFrameRateIndex != kDropFrame && frames > largest)
    {
        // With a largest frame of 24, 60 frames add 2 seconds and leave 10.
        total += frames / (largest + 1);
        frames %= largest + 1;
    }
    DM_TimeCode timeCode;
    timeCode.SetField(eTimeCodeField_Hours, static_cast<int32_t>(total / 3600), inFrameRateIndex,
                      true);
    timeCode.SetField(eTimeCodeField_Minutes, static_cast<int32_t>(total % 3600 / 60),
                      inFrameRateIndex, true);
    timeCode.SetField(eTimeCodeField_Seconds, static_cast<int32_t>(total % 60), inFrameRateIndex,
                      true);
    // Stepped last, because the offset counts on from the hours, minutes and seconds set above.
    if (frames != 0)
        timeCode.Offset(eTimeCodeField_Frames, frames, inFrameRateIndex);
    return timeCode;
}

bool JS_TimeCode::ConstructFrom(JS_Call& ioCall, DM_TimeCode inTimeCode, const char* inFunction,
                                const char* inKind)
{
    return ioCall.Construct(
        cClass,
        {inTimeCode.GetField(eTimeCodeField_Hours), inTimeCode.GetField(eTimeCodeField_Minutes),
         inTimeCode.GetField(eTimeCodeField_Seconds), inTimeCode.GetField(eTimeCodeField_Frames)},
        inFunction, inKind);
}
