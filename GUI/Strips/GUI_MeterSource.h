// Where a meter's level, peak and clip flag come from, and which pictures draw it. The levels are
// read from a meter record of the console block each time they are asked for; an unbound source
// reads 0 and not clipped, and has no pictures.
#pragma once

#include "Mixcore/Public/Model/DM_StripType.h"

#include <cstdint>

class GUI_Bitmap;
struct DM_MeterReading;

// The pictures of a meter: background, lit LEDs and clip LEDs, where the LED pictures sit in the
// background, and the pixels per LED.
struct GUI_MeterImages
{
    GUI_Bitmap* background = nullptr;
    GUI_Bitmap* leds = nullptr;
    GUI_Bitmap* clipLEDs = nullptr;
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    int32_t pitch = 1;
};

class GUI_MeterSource
{
public:
    virtual ~GUI_MeterSource() = default;

    virtual int32_t GetTop();
    virtual int32_t GetPeak();
    virtual bool IsClipped();
    // False (and the empty set) when the meter has nothing to show.
    virtual bool GetImages(GUI_MeterImages& outImages);
    virtual void Bind(DM_StripType, int32_t) {}

protected:
    // The record read; null when unbound.
    virtual const DM_MeterReading* GetReading() { return nullptr; }
};

// A strip's own meter, left (side 0) or right (1), for the audio strips (channels to mains). A
// stereo strip shows both sides with set B; a mono strip shows its left side with set A and hides
// its right.
class GUI_StripMeterImageSource : public GUI_MeterSource
{
public:
    GUI_StripMeterImageSource(DM_StripType inStrip, int32_t inSide, const GUI_MeterImages& inMono,
                              const GUI_MeterImages& inStereo);

    bool GetImages(GUI_MeterImages& outImages) override;
    void Bind(DM_StripType inStrip, int32_t inSide) override;

protected:
    const DM_MeterReading* GetReading() override { return mReading; }

private:
    DM_StripType mStrip;
    int32_t mSide = 0;
    const DM_MeterReading* mReading = nullptr;
    GUI_MeterImages mMono;
    GUI_MeterImages mStereo;
};
using GUI_StripMeterSource = GUI_StripMeterImageSource;

// A meter with one set of pictures, shown while the source is bound to a record.
class GUI_RecordMeterSource : public GUI_MeterSource
{
public:
    bool GetImages(GUI_MeterImages& outImages) override;

protected:
    explicit GUI_RecordMeterSource(const GUI_MeterImages& inImages) : mImages(inImages) {}
    const DM_MeterReading* GetReading() override { return mReading; }

    const DM_MeterReading* mReading = nullptr;

private:
    GUI_MeterImages mImages;
};

// The meter of one mix source (send 0 to 11) of a matrix or personal-monitor (ZK) mix; any other
// strip leaves it unbound.
class GUI_MasterMeterSource : public GUI_RecordMeterSource
{
public:
    GUI_MasterMeterSource(DM_StripType inStrip, int32_t inEntry, const GUI_MeterImages& inImages);

    void Bind(DM_StripType inStrip, int32_t inEntry) override;
};
// A matrix send's meter is the mix-source meter of its matrix.
using GUI_MatrixMeterSource = GUI_MasterMeterSource;

// The input meter of a channel's left (side 0) or right (1) input, whether the channel is mono or
// stereo; any other strip leaves it unbound.
class GUI_InputMeterSource : public GUI_RecordMeterSource
{
public:
    GUI_InputMeterSource(DM_StripType inStrip, int32_t inSide, const GUI_MeterImages& inImages);

    void Bind(DM_StripType inStrip, int32_t inSide) override;
};

// The gain reduction of a channel's compressor/limiter (entry 1) or expander/gate (entry 0); any
// other strip leaves it unbound.
class GUI_DynMeterSource : public GUI_RecordMeterSource
{
public:
    GUI_DynMeterSource(DM_StripType inStrip, int32_t inCompressor, const GUI_MeterImages& inImages);

    void Bind(DM_StripType inStrip, int32_t inCompressor) override;
};
