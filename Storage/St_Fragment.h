// The typed fragments of a stored document: scalar values, strings and raw byte blocks. Every
// fragment writes a self-describing little-endian encoding (its type byte first), its XML form, and
// the listing of its differences from another fragment.
#pragma once

#include "LSCmn/Cmn_String.h"

#include <bit>
#include <cstdint>
#include <type_traits>

static_assert(std::endian::native == std::endian::little,
              "the encoding copies values in the host's byte order");

class St_Serial;

enum eSt_Type : int32_t
{
    eSt_Unknown = 0,
    eSt_Bool = 1,
    eSt_Int8 = 2,
    eSt_UInt8 = 3,
    eSt_Int16 = 4,
    eSt_UInt16 = 5,
    eSt_Int32 = 6,
    eSt_UInt32 = 7,
    eSt_Int64 = 8,
    eSt_UInt64 = 9,
    eSt_String = 10,
    eSt_Storage = 11,
    eSt_Array = 12,
    eSt_Serial = 13,
    eSt_Raw = 14,
    eSt_Float32 = 15,
    eSt_Float64 = 16,
    eSt_Type_Count = 17,
};

inline bool St_IsValidType(int32_t inType)
{
    return inType > 0 && inType < eSt_Type_Count;
}

// The display name of any type code; "Unknown type" (with a report) for an invalid one.
const Cmn_String& GetTypeName(int32_t inType);

class St_Element;

class St_Fragment
{
public:
    explicit St_Fragment(int32_t inType) : mType(inType) {}
    virtual ~St_Fragment() = default;

    virtual St_Element* AsElement() { return nullptr; }
    virtual int32_t GetSubType() const { return 0; }
    virtual void Write(St_Serial& outSerial) const = 0;
    virtual void WriteXML(St_Serial& outSerial) const = 0;
    // This fragment is the old value, inOther the new one; true when they differ.
    virtual bool Diff(const St_Fragment& inOther, St_Serial& outSerial) const = 0;

    int32_t GetType() const { return mType; }
    const Cmn_String& GetTypeName() const;

protected:
    St_Fragment(const St_Fragment&) = default;
    St_Fragment& operator=(const St_Fragment&) = default;

private:
    int32_t mType;
};

// A fragment whose whole value is one run of bytes.
class St_Element : public St_Fragment
{
public:
    using St_Fragment::St_Fragment;

    St_Element* AsElement() override { return this; }
    void Write(St_Serial& outSerial) const override;
    // The hexadecimal form.
    void WriteXML(St_Serial& outSerial) const override;
    bool Diff(const St_Fragment& inOther, St_Serial& outSerial) const override;

    virtual uint32_t GetDataSize() const = 0;
    virtual const void* GetData() const = 0;
    // Same type, same size, same bytes.
    virtual bool IsEqual(const St_Element& inOther) const;
    virtual bool Read(St_Serial& inSerial) = 0;
};

// Bytes as lower-case hexadecimal pairs, a line feed after every 64th.
void St_WriteHex(const uint8_t* inData, uint32_t inSize, St_Serial& outSerial);

// Writes "<OldValue>", the old XML, "</OldValue><NewValue>", the new XML and "</NewValue>".
void St_WriteOldAndNew(const St_Fragment& inOld, const St_Fragment& inNew, St_Serial& outSerial);

template <typename T, int32_t tType> class St_ValueElementT : public St_Element
{
public:
    static constexpr int32_t cType = tType;

    St_ValueElementT() : St_Element(tType) {}
    explicit St_ValueElementT(T inValue) : St_Element(tType), mValue(inValue) {}

    uint32_t GetDataSize() const override { return sizeof(T); }
    const void* GetData() const override { return &mValue; }
    void Write(St_Serial& outSerial) const override;
    void WriteXML(St_Serial& outSerial) const override;
    bool Read(St_Serial& inSerial) override;

    T mValue{};
};

using St_Bool = St_ValueElementT<bool, eSt_Bool>;
using St_Int8 = St_ValueElementT<int8_t, eSt_Int8>;
using St_UInt8 = St_ValueElementT<uint8_t, eSt_UInt8>;
using St_Int16 = St_ValueElementT<int16_t, eSt_Int16>;
using St_UInt16 = St_ValueElementT<uint16_t, eSt_UInt16>;
using St_Int32 = St_ValueElementT<int32_t, eSt_Int32>;
using St_UInt32 = St_ValueElementT<uint32_t, eSt_UInt32>;
using St_Int64 = St_ValueElementT<int64_t, eSt_Int64>;
using St_UInt64 = St_ValueElementT<uint64_t, eSt_UInt64>;
using St_Float32 = St_ValueElementT<float, eSt_Float32>;
using St_Float64 = St_ValueElementT<double, eSt_Float64>;

static_assert(sizeof(bool) == 1 && sizeof(float) == 4 && sizeof(double) == 8);

// A text without zero bytes; its payload includes the terminating zero.
template <typename T, int32_t tType> class St_RefElementT : public St_Element
{
public:
    static constexpr int32_t cType = tType;

    St_RefElementT() : St_Element(tType) {}
    explicit St_RefElementT(const T& inValue) : St_Element(tType), mValue(inValue) {}
    St_RefElementT& operator=(const T& inValue)
    {
        mValue = inValue;
        return *this;
    }

    uint32_t GetDataSize() const override;
    const void* GetData() const override;
    void Write(St_Serial& outSerial) const override;
    void WriteXML(St_Serial& outSerial) const override;
    bool Read(St_Serial& inSerial) override;

    T mValue;
};

using St_String = St_RefElementT<Cmn_String, eSt_String>;

// An owned byte block.
class St_Raw : public St_Element
{
public:
    static constexpr int32_t cType = eSt_Raw;

    St_Raw() : St_Element(eSt_Raw) {}
    St_Raw(const St_Raw& inOther);
    St_Raw(St_Raw&& inOther) noexcept;
    St_Raw& operator=(const St_Raw&) = delete;
    ~St_Raw() override;

    uint32_t GetSize() const { return mSize; }
    uint32_t GetDataSize() const override { return mSize; }
    const void* GetData() const override { return mData; }
    void SetData(const void* inData, uint32_t inSize);
    void Write(St_Serial& outSerial) const override;
    bool Read(St_Serial& inSerial) override;

private:
    // Frees and reallocates the block only when the size differs; the bytes are then undefined.
    void Resize(uint32_t inSize);

    uint8_t* mData = nullptr;
    uint32_t mSize = 0;
};

// The elements whose encoding is the type byte and a value of a fixed width; they hold nothing
// but the value, so that their destruction has nothing to do (a storage's room skips it). Named
// by kind, so that an element that holds more is never taken for one.
template <typename T> struct St_ValueElementKind : std::false_type
{
};
template <typename V, int32_t tType>
struct St_ValueElementKind<St_ValueElementT<V, tType>>
    : std::bool_constant<std::is_trivially_destructible_v<V>>
{
};
template <typename T> constexpr bool St_IsValueElement()
{
    return St_ValueElementKind<T>::value;
}

template <> uint32_t St_String::GetDataSize() const;
template <> const void* St_String::GetData() const;
template <> void St_String::Write(St_Serial& outSerial) const;
template <> void St_String::WriteXML(St_Serial& outSerial) const;
template <> bool St_String::Read(St_Serial& inSerial);

extern template class St_ValueElementT<bool, eSt_Bool>;
extern template class St_ValueElementT<int8_t, eSt_Int8>;
extern template class St_ValueElementT<uint8_t, eSt_UInt8>;
extern template class St_ValueElementT<int16_t, eSt_Int16>;
extern template class St_ValueElementT<uint16_t, eSt_UInt16>;
extern template class St_ValueElementT<int32_t, eSt_Int32>;
extern template class St_ValueElementT<uint32_t, eSt_UInt32>;
extern template class St_ValueElementT<int64_t, eSt_Int64>;
extern template class St_ValueElementT<uint64_t, eSt_UInt64>;
extern template class St_ValueElementT<float, eSt_Float32>;
extern template class St_ValueElementT<double, eSt_Float64>;
