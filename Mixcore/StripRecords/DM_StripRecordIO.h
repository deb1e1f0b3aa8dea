// The field-level reading and writing shared by the strip records: each record is one serial
// element of the strip's storage holding raw little-endian values, no type bytes, no padding.
#pragma once

#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"
#include "Mixcore/Public/Vocabulary/DM_PatchBayIO.h"
#include "Mixcore/StripRecords/DM_StripLoadContext.h"
#include "Mixcore/StripRecords/DM_StripPersist.h"
#include "Storage/St_Serial.h"
#include "Storage/St_Storage.h"

#include <cstdint>

class DM_RecordWriter
{
public:
    // The element under inKey, emptied, with inReserve bytes of room.
    DM_RecordWriter(St_Storage& outStorage, const char* inKey, uint32_t inReserve)
        : mSerial(*outStorage.ProvideElement<St_Serial>(inKey))
    {
        mSerial.ResetReadPositions();
        mSerial.Reserve(inReserve, false);
    }

    void PutU8(bool inValue) { mSerial.Put(static_cast<uint8_t>(inValue ? 1 : 0)); }
    void PutByte(uint8_t inValue) { mSerial.Put(inValue); }
    void PutS32(int32_t inValue) { mSerial.Put(inValue); }
    void PutU32(uint32_t inValue) { mSerial.Put(inValue); }
    // The low 16 bits.
    void PutS16(int32_t inValue) { mSerial.Put(static_cast<int16_t>(inValue)); }
    void PutPoint(DM_PatchBayIO inPoint) { mSerial.Put(inPoint.Get12Bits()); }
    template <size_t N> void PutText(const char (&inText)[N]) { mSerial.Put(inText); }

private:
    St_Serial& mSerial;
};

// Reads the fields in write order. Every Read answers false once the element has ended; a field
// read with inApply false is consumed all the same, so that the later ones stay in place.
class DM_RecordReader
{
public:
    // A missing element is created empty, so that every read of it fails.
    DM_RecordReader(St_Storage& inStorage, const char* inKey)
        : mSerial(*inStorage.ProvideElement<St_Serial>(inKey))
    {
        mSerial.ResetReadPositions();
    }

    bool IsEmpty() const { return mSerial.GetUsed() == 0; }
    St_Serial& GetSerial() { return mSerial; }

    template <typename T> bool Get(T& outValue) { return mSerial.Get(outValue); }
    bool GetBool(bool& outValue)
    {
        uint8_t byte = 0;
        if (!mSerial.Get(byte))
            return false;
        outValue = byte != 0;
        return true;
    }
    bool GetText(Cmn_String& outText) { return mSerial.Get(outText); }

    // A byte requested as a switch.
    bool Read(DM_Property<bool>& outProperty, bool inApply)
    {
        bool value = false;
        if (!GetBool(value))
            return false;
        if (inApply)
            outProperty.RequestSetValue(value);
        return true;
    }
    // A 32-bit value, requested as the property's number or enumeration.
    template <class T> bool ReadS32(DM_Property<T>& outProperty, bool inApply)
    {
        int32_t value = 0;
        if (!Get(value))
            return false;
        if (inApply)
            outProperty.RequestSetValue(static_cast<T>(value));
        return true;
    }
    // A 16-bit value, sign-extended.
    bool ReadS16(DM_Property<int32_t>& outProperty, bool inApply)
    {
        int16_t value = 0;
        if (!Get(value))
            return false;
        if (inApply)
            outProperty.RequestSetValue(value);
        return true;
    }
    // A stored patch point: its low 11 bits rebuilt as an input or output point of this console,
    // none when not valid here (outIsValid false).
    bool GetPoint(bool inInput, DM_PatchBayIO& outPoint, bool& outIsValid)
    {
        uint16_t stored = 0;
        if (!Get(stored))
            return false;
        outIsValid = outPoint.SetFrom12Bits(stored & 0x7FF, inInput);
        return true;
    }

private:
    St_Serial& mSerial;
};

// Reads the left and right patches of a record (hardware inserts, or inputs) and applies them by
// the read mode; a point not valid here is applied as none and sets the context's warning. A merge
// into a mono strip is reported at inFile and inLine, and its patch dropped. False when the record
// ends before both.
bool DM_ReadSidePatches(DM_RecordReader& inReader, DM_Property<DM_PatchBayIO> (&outPatches)[2],
                        bool inInput, bool inIsStereo, int32_t inMode,
                        DM_StripLoadContext& inOutContext, const char* inFile, int inLine);

// The pan that a read mode gives a main or aux-pair pan (mode 2 leaves pans alone).
inline int32_t DM_PanForReadMode(int32_t inStored, int32_t inMode)
{
    switch (inMode)
    {
    case eStripReadMode_StereoToMono:
        return 0;
    case eStripReadMode_LeftHalf:
        return -100;
    case eStripReadMode_RightHalf:
        return 100;
    default:
        return inStored;
    }
}

// The records of each class level. Write and Read first handle the base class's records, then the
// level's own element, so the record of a strip's own class handles its whole chain.
class DM_Strip;
class DM_AudioStrip;
class DM_InputStrip;
class DM_MicLineInputStrip;
class DM_AudioMasterStrip;
class DM_LCRMasterStrip;
class DM_MatrixMasterStrip;
class DM_ZKMasterStrip;

struct DM_StripRecord
{
    static void Write(const DM_Strip& inStrip, St_Storage& outStorage);
    static void Read(DM_Strip& outStrip, St_Storage& inStorage, int32_t inMode,
                     DM_StripLoadContext& inOutContext);
};
struct DM_AudioStripRecord
{
    static void Write(const DM_AudioStrip& inStrip, St_Storage& outStorage);
    static void Read(DM_AudioStrip& outStrip, St_Storage& inStorage, int32_t inMode,
                     DM_StripLoadContext& inOutContext);
};
struct DM_InputStripRecord
{
    static void Write(const DM_InputStrip& inStrip, St_Storage& outStorage);
    static void Read(DM_InputStrip& outStrip, St_Storage& inStorage, int32_t inMode,
                     DM_StripLoadContext& inOutContext);
};
struct DM_MicLineStripRecord
{
    static void Write(const DM_MicLineInputStrip& inStrip, St_Storage& outStorage);
    static void Read(DM_MicLineInputStrip& outStrip, St_Storage& inStorage, int32_t inMode,
                     DM_StripLoadContext& inOutContext);
};
struct DM_AudioMasterStripRecord
{
    static void Write(const DM_AudioMasterStrip& inStrip, St_Storage& outStorage);
    static void Read(DM_AudioMasterStrip& outStrip, St_Storage& inStorage, int32_t inMode,
                     DM_StripLoadContext& inOutContext);
};
struct DM_LCRStripRecord
{
    static void Write(const DM_LCRMasterStrip& inStrip, St_Storage& outStorage);
    static void Read(DM_LCRMasterStrip& outStrip, St_Storage& inStorage, int32_t inMode,
                     DM_StripLoadContext& inOutContext);
};
struct DM_MatrixStripRecord
{
    static void Write(const DM_MatrixMasterStrip& inStrip, St_Storage& outStorage);
    static void Read(DM_MatrixMasterStrip& outStrip, St_Storage& inStorage, int32_t inMode,
                     DM_StripLoadContext& inOutContext);
};
struct DM_ZKStripRecord
{
    static void Write(const DM_ZKMasterStrip& inStrip, St_Storage& outStorage);
    static void Read(DM_ZKMasterStrip& outStrip, St_Storage& inStorage, int32_t inMode,
                     DM_StripLoadContext& inOutContext);
};
