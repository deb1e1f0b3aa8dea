// The saved state's byte records, written and read byte by byte so that the layout is the same
// whatever the machine's own byte order.
#include "Mixcore/ScriptEngine/Core/SE_StateRecord.h"

#include <cstring>

namespace
{
constexpr uint8_t cTextKind = 0;
constexpr uint8_t cNumberKind = 1;

// Shifting takes the bytes from the value, not from memory, so the host's byte order has no part
// in it: a uint32_t count of 258 goes out as 02 01 00 00. The width written is that of T, so
// callers fix it by the argument's type or by a cast.
template <typename T> void PutLittle(T inValue, SE_Bytes& outBytes)
{
    for (size_t i = 0; i < sizeof(T); ++i)
        outBytes.push_back(static_cast<uint8_t>(inValue >> (8 * i)));
}

void PutText(const Cmn_String& inText, SE_Bytes& outBytes)
{
    // The text ends at its first zero byte, and that byte is written with it (the + 1), because it
    // is the only mark by which TakeText finds the end. An empty text is thus one byte.
    const char* text = inText.c_str();
    outBytes.insert(outBytes.end(), text, text + std::strlen(text) + 1);
}

void PutValue(const SE_Value& inValue, SE_Bytes& outBytes)
{
    if (!inValue.IsNumber())
    {
        outBytes.push_back(cTextKind);
        PutText(inValue.GetText(), outBytes);
        return;
    }
    outBytes.push_back(cNumberKind);
    uint64_t bits = 0;
    const double number = inValue.GetNumber();
    // A double cannot be shifted, so its bit pattern moves into an integer of the same size.
    // Nothing is rounded, and the number read back has the same bits.
    std::memcpy(&bits, &number, sizeof bits);
    PutLittle(bits, outBytes);
}

// A cursor over one record; every take fails rather than read past its end.
class RecordReader
{
public:
    // The reader keeps pointers into inBytes and copies nothing, so the vector must outlive it and
    // must not change meanwhile.
    explicit RecordReader(const SE_Bytes& inBytes) : mAt(inBytes.data()), mEnd(mAt + inBytes.size())
    {
    }
    bool AtEnd() const { return mAt == mEnd; }
    size_t Left() const { return static_cast<size_t>(mEnd - mAt); }

    template <typename T> bool TakeLittle(T& outValue)
    {
        // The length is checked before anything is taken, so a refused field leaves both the
        // cursor and outValue as they were.
        if (Left() < sizeof(T))
            return false;
        outValue = 0;
        // The inverse of PutLittle. Each byte is widened to T before the shift; without that, the
        // upper bytes of a uint64_t would be shifted out of an int.
        for (size_t i = 0; i < sizeof(T); ++i)
            outValue = static_cast<T>(outValue | static_cast<T>(static_cast<T>(mAt[i]) << (8 * i)));
        mAt += sizeof(T);
        return true;
    }
    bool TakeFlag(uint8_t& outFlag) { return TakeLittle(outFlag) && outFlag <= 1; }
    bool TakeText(Cmn_String& outText)
    {
        // The search is bounded by the bytes left, so a text without its zero byte is refused, not
        // followed past the record.
        const void* zero = std::memchr(mAt, 0, Left());
        if (!zero)
            return false;
        const uint8_t* end = static_cast<const uint8_t*>(zero);
        outText.Set(reinterpret_cast<const char*>(mAt), static_cast<int32_t>(end - mAt));
        // The cursor steps over the zero byte too, to the start of the next field.
        mAt = end + 1;
        return true;
    }
    bool TakeValue(SE_Value& outValue)
    {
        uint8_t kind = 0;
        if (!TakeLittle(kind))
            return false;
        if (kind == cTextKind)
        {
            Cmn_String text;
            if (!TakeText(text))
                return false;
            outValue.SetText(text);
            return true;
        }
        uint64_t bits = 0;
        // The kind is tested first, so an unknown kind is refused before any number bytes are
        // taken.
        if (kind != cNumberKind || !TakeLittle(bits))
            return false;
        double number = 0;
        std::memcpy(&number, &bits, sizeof number);
        outValue.SetNumber(number);
        return true;
    }
    // A count of entries that each take at least inLeast bytes: never more than the bytes left
    // can hold, so that a damaged count cannot make a reader reserve or loop for nothing.
    bool TakeCount(uint32_t& outCount, size_t inLeast)
    {
        // Left() is evaluated after the count's own 4 bytes are taken. In a 12-byte record 8 bytes
        // remain, so with inLeast 3 a count of 2 passes and a count of 3 is refused. inLeast must
        // not be 0.
        return TakeLittle(outCount) && outCount <= Left() / inLeast;
    }

private:
    const uint8_t* mAt;
    const uint8_t* mEnd;
};

// The fewest bytes of a value (a kind and an empty text) and of a variable (an empty name too).
constexpr size_t cLeastValue = 2;
constexpr size_t cLeastVariable = 3;
} // namespace

// Appends to outBytes without clearing it; as the readers take exactly one record, each record
// needs a vector that starts empty. One text "ab" gives 01 00 00 00, then 00 61 62 00.
void SE_WriteValues(const std::vector<SE_Value>& inValues, SE_Bytes& outBytes)
{
    PutLittle(static_cast<uint32_t>(inValues.size()), outBytes);
    for (const SE_Value& value : inValues)
        PutValue(value, outBytes);
}

void SE_WriteVariables(const SE_VariableMap& inVariables, SE_Bytes& outBytes)
{
    PutLittle(static_cast<uint32_t>(inVariables.size()), outBytes);
    for (const auto& [name, value] : inVariables)
    {
        PutText(name, outBytes);
        PutValue(value, outBytes);
    }
}

// The order and the field types are the format: 3 flags, 4 + 4 + 8 bytes and 4 flags make the 23
// of cSize. A changed field must change here, in SE_ReadSettings and in cSize together.
void SE_WriteSettings(const SE_StateSettings& inSettings, SE_Bytes& outBytes)
{
    PutLittle(inSettings.mTraceExecution, outBytes);
    PutLittle(inSettings.mTraceProgress, outBytes);
    PutLittle(inSettings.mStopOnFailure, outBytes);
    PutLittle(inSettings.mResumeLine, outBytes);
    PutLittle(inSettings.mTimerPeriod, outBytes);
    PutLittle(inSettings.mSliceLength, outBytes);
    PutLittle(inSettings.mReseedRandom, outBytes);
    PutLittle(inSettings.mForceOnlineChanges, outBytes);
    PutLittle(inSettings.mPaused, outBytes);
    PutLittle(inSettings.mInheritValues, outBytes);
}

bool SE_ReadValues(const SE_Bytes& inBytes, std::vector<SE_Value>& outValues)
{
    outValues.clear();
    RecordReader reader(inBytes);
    uint32_t count = 0;
    if (!reader.TakeCount(count, cLeastValue))
        return false;
    // The count has passed TakeCount, so this allocates at most one value for every two bytes of
    // the record.
    outValues.resize(count);
    for (SE_Value& value : outValues)
        if (!reader.TakeValue(value))
            break;
    if (reader.AtEnd() && outValues.size() == count)
        return true;
    outValues.clear();
    return false;
}

bool SE_ReadVariables(const SE_Bytes& inBytes, SE_VariableMap& outVariables)
{
    outVariables.clear();
    RecordReader reader(inBytes);
    uint32_t count = 0;
    bool good = reader.TakeCount(count, cLeastVariable);
    // The first entry that fails ends the loop, and the entries already stored are cleared below,
    // so a caller never sees part of a map.
    for (uint32_t i = 0; good && i < count; ++i)
    {
        Cmn_String name;
        SE_Value value;
        good = reader.TakeText(name) && reader.TakeValue(value);
        // Names that differ only in case share one entry, so the map can end up smaller than the
        // count.
        if (good)
            outVariables[name.ToLower()] = value;
    }
    if (good && reader.AtEnd())
        return true;
    outVariables.clear();
    return false;
}

bool SE_ReadSettings(const SE_Bytes& inBytes, SE_StateSettings& outSettings)
{
    // Fields are read into a local, so a refusal halfway does not leave outSettings half old and
    // half new.
    SE_StateSettings settings;
    RecordReader reader(inBytes);
    // The size test comes first and must stay first: with exactly 23 bytes no take can run short,
    // and nothing can be left over, so no AtEnd test is needed. After it only a flag byte above 1
    // can refuse the record.
    const bool good =
        inBytes.size() == SE_StateSettings::cSize && reader.TakeFlag(settings.mTraceExecution) &&
        reader.TakeFlag(settings.mTraceProgress) && reader.TakeFlag(settings.mStopOnFailure) &&
        reader.TakeLittle(settings.mResumeLine) && reader.TakeLittle(settings.mTimerPeriod) &&
        reader.TakeLittle(settings.mSliceLength) && reader.TakeFlag(settings.mReseedRandom) &&
        reader.TakeFlag(settings.mForceOnlineChanges) && reader.TakeFlag(settings.mPaused) &&
        reader.TakeFlag(settings.mInheritValues);
    outSettings = good ? settings : SE_StateSettings();
    return good;
}
