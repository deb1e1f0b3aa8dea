// The settings of one plug-in: an opaque chunk of bytes that the plug-in host gives and takes
// back. Snapshots own one per plug-in entry and copy it with Clone.
#pragma once

#include <cstdint>
#include <vector>

class FX_EffectSetting
{
public:
    FX_EffectSetting() = default;
    virtual ~FX_EffectSetting() = default;

    // Fills the object from a copy of the bytes; false (and empty) for a null source.
    bool InitFromPtr(const void* inBytes, uint32_t inSize);
    const uint8_t* GetDataPtr() const { return mBytes.data(); }
    uint32_t GetDataSize() const { return static_cast<uint32_t>(mBytes.size()); }

    // An independent copy on the heap.
    virtual FX_EffectSetting* Clone() const { return new FX_EffectSetting(*this); }

protected:
    FX_EffectSetting(const FX_EffectSetting&) = default;
    FX_EffectSetting& operator=(const FX_EffectSetting&) = default;

private:
    std::vector<uint8_t> mBytes;
};
