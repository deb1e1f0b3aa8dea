// The settings of one plug-in instance: an opaque chunk of bytes that the plug-in host gives and
// takes back. The rack keeps them per slot, snapshots own one per plug-in entry, and the console
// saves and loads them as preset files (".kpr").
//
// A settings chunk is one or more chunks back to back, each opened by a header of six 32-bit
// words (its length in bytes, header included; its version; the type's maker, product and type
// codes; a selector). Headers are big-endian in files and in this processor's order in memory;
// the bytes after each header belong to the plug-in.
#pragma once

#include "Mixcore/Public/Engine/FX_EffectTypeID.h"

#include <cstdint>
#include <vector>

struct SZubPlugInChunkHeader
{
    uint32_t mLength;
    uint32_t mVersion;
    uint32_t mManufacturerID;
    uint32_t mProductID;
    uint32_t mTypeID;
    uint32_t mSelector;
};
static_assert(sizeof(SZubPlugInChunkHeader) == 24);

// Reverses the byte order of the header's six words; a null header is reported.
void SwapChunkHeader(SZubPlugInChunkHeader* ioChunkToSwap);
// Swaps every header of a chunk list, to file order or from it; false when the list is damaged
// (a chunk runs past the end, or 1 to 23 bytes are left over). A missing or empty list is
// reported and counts as success.
bool SwapChunkHeaders(uint8_t* inDataPtr, int64_t inDataSize, bool inToFileOrder);

// The results of saving and loading a preset file.
enum EFX_PresetResult : int32_t
{
    eFX_Preset_Success = 0,
    eFX_Preset_CannotOpenOrWrite = 2, // also an empty setting
    eFX_Preset_CannotRead = 3,        // also a damaged or foreign file
    eFX_Preset_TooSmall = 4,          // or its size could not be read
};

class FX_IF_EffectSetting
{
public:
    virtual ~FX_IF_EffectSetting() = default;
    virtual bool IsEmpty() const = 0;
    // The type named by the first chunk header; all zero when there is none.
    virtual FX_EffectTypeID GetTypeID() const = 0;
    // A copy owned by the caller, with a serial of its own.
    virtual FX_IF_EffectSetting* Clone() const = 0;
    // Taken from a process-wide counter at each change of the data; 0 while never set.
    virtual int32_t GetChangeSerial() const = 0;
    // Writes a preset file; with inReplace the file must exist already.
    virtual int32_t SaveToFile(const char* inPath, bool inReplace) const = 0;
    // Replaces the data with a preset file's. A file that is refused changes nothing.
    virtual int32_t LoadFromFile(const char* inPath) = 0;
};

class FX_EffectSetting : public FX_IF_EffectSetting
{
public:
    FX_EffectSetting() = default;

    bool IsEmpty() const override { return mBytes.empty(); }
    FX_EffectTypeID GetTypeID() const override;
    FX_EffectSetting* Clone() const override;
    int32_t GetChangeSerial() const override { return mChangeSerial; }
    int32_t SaveToFile(const char* inPath, bool inReplace) const override;
    int32_t LoadFromFile(const char* inPath) override;

    // Takes a copy of a settings chunk of at least one header; false (and empty) otherwise.
    bool SetData(const void* inData, uint32_t inSizeInBytes);
    void Clear();
    // Takes stored bytes as they are (a show's or a snapshot's copy, whatever their size); false
    // (and empty) for a null source.
    bool InitFromPtr(const void* inBytes, uint32_t inSize);
    const uint8_t* GetDataPtr() const { return mBytes.data(); }
    uint32_t GetDataSize() const { return static_cast<uint32_t>(mBytes.size()); }

    // Copies a setting into an owner's slot: an absent or empty source empties the slot.
    static void AssignSetting(FX_EffectSetting*& ioSlot, const FX_EffectSetting* inSource);

protected:
    FX_EffectSetting(const FX_EffectSetting&) = default;
    FX_EffectSetting& operator=(const FX_EffectSetting&) = default;

private:
    void Adopt(std::vector<uint8_t>&& inBytes);

    std::vector<uint8_t> mBytes;
    int32_t mChangeSerial = 0;
};
