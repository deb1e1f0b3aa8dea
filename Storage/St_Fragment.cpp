/*
 * Gives the stored scalars, strings and raw blocks their binary form, their XML form and their
 * comparison. The general versions in St_Element need only a type, a size and a data pointer, and
 * the concrete elements replace those that need something else. Diff compares the bytes first and,
 * only for unequal elements, has both sides write their own XML through WriteXML. All output goes
 * to the caller's St_Serial, which also does the byte-level encoding, so an element's Write and
 * Read must use matching calls on it.
 */
#include "Storage/St_Fragment.h"

#include "LSCmn/Cmn_Assert.h"
#include "Storage/St_Serial.h"

#include <cstring>

namespace
{
// Indexed by eSt_Type, so the order must follow the enum: entry 14 is "raw" because eSt_Raw is 14.
// The names also serve as XML tags, so renaming one changes the XML written.
const Cmn_String sTypeNames[eSt_Type_Count] = {
    "Unknown type", "bool",   "int8",    "uint8", "int16",  "uint16", "int32",   "uint32",  "int64",
    "uint64",       "string", "storage", "array", "serial", "raw",    "float32", "float64",
};

// The element's XML between its start and end tags named by the type.
void WriteTagged(const Cmn_String& inTag, const Cmn_String& inText, bool inEscape,
                 St_Serial& outSerial)
{
    // The count is the length of the finished tag: "<int32>" is 5 + 2 characters, and the end tag
    // below adds 4 for "</", ">" and the line feed.
    Cmn_String start("<", inTag.GetLength() + 2);
    start += inTag;
    start += ">";
    outSerial.Write(start.c_str());
    if (inEscape)
        outSerial.WriteEscaped(inText);
    else
        outSerial.Write(inText.c_str());
    Cmn_String end("</", inTag.GetLength() + 4);
    end += inTag;
    end += ">\n";
    outSerial.Write(end.c_str());
}

// The 8-bit integers are character types in C++, so they are widened to 32 bits first and become
// text as numbers.
template <typename T> Cmn_String ValueText(T inValue)
{
    if constexpr (std::is_same_v<T, int8_t>)
        return Cmn_String(static_cast<int32_t>(inValue));
    else if constexpr (std::is_same_v<T, uint8_t>)
        return Cmn_String(static_cast<uint32_t>(inValue));
    else
        return Cmn_String(inValue);
}
} // namespace

const Cmn_String& GetTypeName(int32_t inType)
{
    if (!Cmn_VERIFY(inType > 0 && inType < eSt_Type_Count))
        return sTypeNames[eSt_Unknown];
    return sTypeNames[inType];
}

const Cmn_String& St_Fragment::GetTypeName() const
{
    if (!Cmn_VERIFY(mType > 0 && mType < eSt_Type_Count))
        return sTypeNames[eSt_Unknown];
    return sTypeNames[mType];
}

void St_WriteHex(const uint8_t* inData, uint32_t inSize, St_Serial& outSerial)
{
    static const char cDigits[] = "0123456789abcdef";
    // A full line is 64 times two digits and a space, plus the line feed: 193 characters. There is
    // no room for a terminating zero, so the line is written by length.
    char line[64 * 3 + 1];
    for (uint32_t start = 0; start < inSize; start += 64)
    {
        const uint32_t count = std::min<uint32_t>(64, inSize - start);
        char* out = line;
        for (uint32_t i = 0; i < count; ++i)
        {
            const uint8_t byte = inData[start + i];
            *out++ = cDigits[byte >> 4];
            *out++ = cDigits[byte & 15];
            *out++ = ' ';
        }
        // Only a full line ends in a line feed: 70 bytes give one line of 64 pairs, then 6 pairs
        // with none.
        if (count == 64)
            *out++ = '\n';
        outSerial.Write(line, static_cast<uint32_t>(out - line));
    }
}

void St_WriteOldAndNew(const St_Fragment& inOld, const St_Fragment& inNew, St_Serial& outSerial)
{
    outSerial.Write("<OldValue>");
    inOld.WriteXML(outSerial);
    outSerial.Write("</OldValue><NewValue>");
    inNew.WriteXML(outSerial);
    outSerial.Write("</NewValue>");
}

// ---- St_Element

void St_Element::Write(St_Serial& outSerial) const
{
    outSerial.WriteValue(GetType(), GetDataSize(), GetData());
}

void St_Element::WriteXML(St_Serial& outSerial) const
{
    Cmn_String tag;
    tag.Printf("<%s size=\"%u\">", GetTypeName().c_str(), GetDataSize());
    outSerial.Write(tag.c_str());
    St_WriteHex(static_cast<const uint8_t*>(GetData()), GetDataSize(), outSerial);
    Cmn_String end;
    end.Printf("</%s>\n", GetTypeName().c_str());
    outSerial.Write(end.c_str());
}

bool St_Element::IsEqual(const St_Element& inOther) const
{
    // An empty St_Raw has a null data pointer, so memcmp is skipped for size 0. Floats are
    // compared by their bits too: 0.0 and -0.0 count as different.
    return GetType() == inOther.GetType() && GetDataSize() == inOther.GetDataSize() &&
           (GetDataSize() == 0 || std::memcmp(GetData(), inOther.GetData(), GetDataSize()) == 0);
}

bool St_Element::Diff(const St_Fragment& inOther, St_Serial& outSerial) const
{
    // AsElement is not const, hence the cast; the other fragment is only read. One that is no
    // element counts as a difference.
    const St_Element* other = const_cast<St_Fragment&>(inOther).AsElement();
    if (!Cmn_VERIFY(other != 0))
    {
        outSerial.Write("St_Element diff Error");
        return true;
    }
    if (IsEqual(*other))
        return false;
    St_WriteOldAndNew(*this, *other, outSerial);
    return true;
}

// ---- Values

template <typename T, int32_t tType>
void St_ValueElementT<T, tType>::Write(St_Serial& outSerial) const
{
    outSerial.WriteValue(tType, sizeof(T), &mValue);
}

template <typename T, int32_t tType>
void St_ValueElementT<T, tType>::WriteXML(St_Serial& outSerial) const
{
    WriteTagged(GetTypeName(), ValueText(mValue), false, outSerial);
}

template <typename T, int32_t tType> bool St_ValueElementT<T, tType>::Read(St_Serial& inSerial)
{
    if constexpr (std::is_same_v<T, bool>)
    {
        // A damaged file may hold any byte here; only 0 and 1 are values of a bool.
        uint8_t byte = 0;
        if (!inSerial.ReadValue(1, &byte))
            return false;
        mValue = byte != 0;
        return true;
    }
    else
    {
        return inSerial.ReadValue(sizeof(T), &mValue);
    }
}

// The template bodies are visible only here and the header declares these instances extern, so a
// new value type needs a line in both places to link.
template class St_ValueElementT<bool, eSt_Bool>;
template class St_ValueElementT<int8_t, eSt_Int8>;
template class St_ValueElementT<uint8_t, eSt_UInt8>;
template class St_ValueElementT<int16_t, eSt_Int16>;
template class St_ValueElementT<uint16_t, eSt_UInt16>;
template class St_ValueElementT<int32_t, eSt_Int32>;
template class St_ValueElementT<uint32_t, eSt_UInt32>;
template class St_ValueElementT<int64_t, eSt_Int64>;
template class St_ValueElementT<uint64_t, eSt_UInt64>;
template class St_ValueElementT<float, eSt_Float32>;
template class St_ValueElementT<double, eSt_Float64>;

// ---- St_String

template <> uint32_t St_String::GetDataSize() const
{
    // Counts the terminating zero: "abc" has size 4 and an empty text 1.
    return static_cast<uint32_t>(mValue.GetLength()) + 1;
}

template <> const void* St_String::GetData() const
{
    return mValue.c_str();
}

template <> void St_String::WriteXML(St_Serial& outSerial) const
{
    WriteTagged(GetTypeName(), mValue, true, outSerial);
}

template <> void St_String::Write(St_Serial& outSerial) const
{
    outSerial.WriteString(mValue);
}

template <> bool St_String::Read(St_Serial& inSerial)
{
    return inSerial.ReadString(mValue);
}

// ---- St_Raw

St_Raw::St_Raw(const St_Raw& inOther) : St_Element(eSt_Raw)
{
    SetData(inOther.mData, inOther.mSize);
}

St_Raw::St_Raw(St_Raw&& inOther) noexcept
    : St_Element(eSt_Raw), mData(inOther.mData), mSize(inOther.mSize)
{
    // The source must give up the block, or both destructors would delete it.
    inOther.mData = nullptr;
    inOther.mSize = 0;
}

St_Raw::~St_Raw()
{
    delete[] mData;
}

void St_Raw::SetData(const void* inData, uint32_t inSize)
{
    // Resize may free the old block before the copy, so inData must not point into this element's
    // own data.
    Resize(inSize);
    if (inSize)
        std::memcpy(mData, inData, inSize);
}

void St_Raw::Resize(uint32_t inSize)
{
    // An equal size keeps the block and its old bytes. Otherwise, mData is null exactly when mSize
    // is 0.
    if (inSize == mSize)
        return;
    delete[] mData;
    mData = inSize ? new uint8_t[inSize] : nullptr;
    mSize = inSize;
}

void St_Raw::Write(St_Serial& outSerial) const
{
    outSerial.WriteBlock(eSt_Raw, mSize, mData);
}

bool St_Raw::Read(St_Serial& inSerial)
{
    // With 100 bytes remaining, a size of 95 passes and 96 is refused, leaving the old content
    // untouched.
    uint32_t size = 0;
    // The size comes from the data: nothing is allocated for more than the data holds.
    if (!inSerial.PeekSize(size) || size > UINT32_MAX - 5 ||
        uint64_t(size) + 5 > inSerial.GetRemaining())
        return false;
    Resize(size);
    if (inSerial.ReadBlock(size, mData))
        return true;
    // A failed read may have filled part of the block, so the element is left empty.
    Resize(0);
    return false;
}
