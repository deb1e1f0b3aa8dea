// Field-by-field access to the serial entries of the show document: every value little-endian, a
// bool one byte 0 or 1, a u16 two bytes, a text its characters and one NUL byte. Readers take
// the entries as the file holds them: a missing entry reads as ended, and once a field could not
// be read every later read answers false too, so that a short entry applies only the whole
// fields before its end.
#pragma once

#include "LSCmn/Cmn_String.h"
#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"
#include "Storage/St_Array.h"
#include "Storage/St_Serial.h"
#include "Storage/St_Storage.h"

#include <cstdint>
#include <type_traits>

// Writes one serial entry from its start; the entry is emptied and given inReserve bytes.
class DM_DocumentWriter
{
public:
    DM_DocumentWriter(St_Serial& outSerial, uint32_t inReserve) : mSerial(outSerial)
    {
        mSerial.Reserve(inReserve);
    }
    DM_DocumentWriter(St_Storage& outStorage, const char* inKey, uint32_t inReserve)
        : DM_DocumentWriter(*outStorage.ProvideElement<St_Serial>(inKey), inReserve)
    {
    }

    void Bool(bool inValue) { mSerial.Put(static_cast<uint8_t>(inValue ? 1 : 0)); }
    void Byte(uint8_t inValue) { mSerial.Put(inValue); }
    void U16(uint16_t inValue) { mSerial.Put(inValue); }
    void Int32(int32_t inValue) { mSerial.Put(inValue); }
    // A text of at most inMaxLength characters; a longer one is cut.
    void Text(const char* inText, int32_t inMaxLength)
    {
        const uint32_t length = static_cast<uint32_t>(strnlen(inText, inMaxLength));
        mSerial.Write(inText, length);
        Byte(0);
    }
    // A fixed-size record, byte for byte as the console holds it.
    template <class T> void Record(const T& inValue)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        mSerial.Write(&inValue, sizeof(T));
    }
    template <class T> void Bool(const DM_Property<T>& inProperty) { Bool(inProperty.GetValue()); }
    template <class T> void Int32(const DM_Property<T>& inProperty)
    {
        Int32(static_cast<int32_t>(inProperty.GetValue()));
    }

private:
    St_Serial& mSerial;
};

// Reads one serial entry from its start (none: every read fails).
class DM_DocumentReader
{
public:
    explicit DM_DocumentReader(St_Serial* inSerial) : mSerial(inSerial)
    {
        if (mSerial != nullptr)
            mSerial->ResetReadPositions();
    }
    DM_DocumentReader(const St_Storage& inStorage, const char* inKey)
        : DM_DocumentReader(inStorage.FindElement<St_Serial>(inKey))
    {
    }

    bool IsPresent() const { return mSerial != nullptr; }
    // A field could not be read (or the entry is missing).
    bool HasEnded() const { return mEnded; }
    // Whole bytes left.
    uint64_t GetRemaining() const { return mSerial != nullptr ? mSerial->GetRemaining() : 0; }

    bool Bool(bool& outValue)
    {
        uint8_t byte = 0;
        if (!Byte(byte))
            return false;
        outValue = byte != 0;
        return true;
    }
    bool Byte(uint8_t& outValue) { return Get(outValue); }
    bool U16(uint16_t& outValue) { return Get(outValue); }
    bool Int32(int32_t& outValue) { return Get(outValue); }
    bool Text(Cmn_String& outText) { return Go(!mEnded && mSerial->Get(outText)); }
    template <class T> bool Record(T& outValue)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        return Go(!mEnded && mSerial->Read(&outValue, sizeof(T)));
    }

    // Each reads a field and requests it on the property; false (nothing requested) once the
    // entry has ended.
    bool Bool(DM_Property<bool>& outProperty)
    {
        bool value = false;
        if (!Bool(value))
            return false;
        outProperty.RequestSetValue(value);
        return true;
    }
    template <class T> bool Int32(DM_Property<T>& outProperty)
    {
        int32_t value = 0;
        if (!Int32(value))
            return false;
        outProperty.RequestSetValue(static_cast<T>(value));
        return true;
    }

private:
    template <class T> bool Get(T& outValue) { return Go(!mEnded && mSerial->Get(outValue)); }
    bool Go(bool inRead)
    {
        mEnded = !inRead;
        return inRead;
    }

    St_Serial* mSerial;
    bool mEnded = mSerial == nullptr;
};

// The elements of a fixed-size array entry of the document: resized to inSize on writing (a size
// that stays otherwise is reported with inCheck), found only with at least inSize elements on
// reading (fewer are reported with inCheck and the entry is not used).
template <class TElement>
St_Array<TElement>& DM_ProvideFixedArray(St_Storage& outStorage, const char* inKey, uint32_t inSize,
                                         const char* inCheck)
{
    auto& array = *outStorage.ProvideElement<St_Array<TElement>>(inKey);
    array.SetSize(inSize);
    if (array.GetSize() != inSize)
        Cmn_Assert::FailedVerify(inCheck, __FILE__, __LINE__);
    return array;
}
template <class TElement>
St_Array<TElement>* DM_FindFixedArray(const St_Storage& inStorage, const char* inKey,
                                      uint32_t inSize, const char* inCheck)
{
    auto* array = inStorage.FindElement<St_Array<TElement>>(inKey);
    if (array != nullptr && array->GetSize() < inSize)
    {
        Cmn_Assert::FailedVerify(inCheck, __FILE__, __LINE__);
        return nullptr;
    }
    return array;
}
