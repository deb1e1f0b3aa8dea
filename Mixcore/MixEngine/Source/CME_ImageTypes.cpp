/*
 * Turns an image address into a call on the image that holds the words. The top byte picks one of
 * the 256 slots of gImages, the low 24 bits are split into a word index and a bit position, and
 * the CME_Image found there does the copying and sending. RegisterImage and UnregisterImage fill
 * and empty the slots under a HostPortDeviceGate::Change, while the access functions take no gate.
 * An image must therefore be registered before its first access, and no access may still be
 * running when it is removed.
 */
#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/MixEngine/HostPortProtocol/CLSTException.h"
#include "Mixcore/MixEngine/HostPortProtocol/HostPortDevice.h"
#include "Mixcore/MixEngine/HostPortProtocol/HostPortDeviceGate.h"
#include "Mixcore/MixEngine/HostPortProtocol/HostPortManager.h"
#include "Mixcore/MixEngine/Source/CME_Image.h"

CME_Image* gImages[CME_ImageTypes::kNumImages] = {};

namespace
{
constexpr uint32_t kBitsPerWord = 24;
constexpr uint32_t kOffsetMask = 0xFFFFFF;

// The shift leaves 0 to 255, exactly the slots of gImages, so the result indexes the table without
// a range check.
uint32_t ImageNumber(uint32_t inAddress)
{
    return inAddress >> 24;
}

// Offset 108963 gives word 108963 / 24 = 4540, and PositionOf gives the remaining 3.
uint32_t WordOf(uint32_t inAddress)
{
    return (inAddress & kOffsetMask) / kBitsPerWord;
}

uint32_t PositionOf(uint32_t inAddress)
{
    return (inAddress & kOffsetMask) % kBitsPerWord;
}

// Rounds down: 72 bits are 3 words, 60 bits only 2, and anything below 24 is none. Callers pass
// multiples of 24 to cover the whole run.
uint32_t WordsOf(uint32_t inLengthInBits)
{
    return inLengthInBits / kBitsPerWord;
}

// The registered image of the address; throws CLSTException after the report when none is.
CME_Image& ImageOf(uint32_t inAddress)
{
    // GetImage does the reporting, so here the null only has to become an exception.
    CME_Image* image = CME_ImageTypes::GetImage(inAddress);
    if (!image)
        throw CLSTException();
    return *image;
}
} // namespace

void CME_ImageTypes::RegisterImage(uint32_t inAddress, uint32_t inSizeInBits,
                                   HostPortDevice& inDevice, uint32_t inSpace)
{
    // Held until the function returns, so a reader under a HostPortDeviceGate::Use does not see
    // the slot between the delete and the new pointer.
    const HostPortDeviceGate::Change change;
    const uint32_t imageNum = ImageNumber(inAddress);
    // Made before the slot is touched: if the constructor throws, the image registered so far
    // stays in place.
    CME_Image* image = new CME_Image(inSizeInBits, inDevice, inSpace);
    Cmn_VERIFY(gImages[imageNum] == 0);
    delete gImages[imageNum];
    gImages[imageNum] = image;
}

void CME_ImageTypes::UnregisterImage(uint32_t inAddress)
{
    const HostPortDeviceGate::Change change;
    // A reference to the slot itself, so that the null below lands in the table and not in a local
    // copy.
    CME_Image*& image = gImages[ImageNumber(inAddress)];
    delete image;
    image = nullptr;
}

CME_Image* CME_ImageTypes::GetImage(uint32_t inAddress)
{
    CME_Image* image = gImages[ImageNumber(inAddress)];
    Cmn_VERIFY(image != 0);
    return image;
}

bool CME_ImageTypes::IsImageReachable(uint32_t inAddress)
{
    const CME_Image* image = gImages[ImageNumber(inAddress)];
    // Asks for the manager without making one, so a mere check does not bring up the host ports.
    HostPortManager* ports = HostPortManager::GetInstanceIfMade();
    if (image == nullptr || ports == nullptr)
        return false;
    HostPortDevice& device = image->GetDevice();
    // Compares the objects, not just the DSP: an image whose device has since been replaced by
    // another for the same DSP counts as unreachable.
    return ports->GetHostPort(device.GetDSP()) == &device && !device.IsTurnedOff();
}

void CME_ImageTypes::WriteImageField(uint32_t inAddress, uint32_t inWidth, bool inLocalOnly,
                                     uint32_t inValue)
{
    ImageOf(inAddress).WriteField(WordOf(inAddress), PositionOf(inAddress), inWidth, inLocalOnly,
                                  inValue);
}

uint32_t CME_ImageTypes::ReadImageField(uint32_t inAddress, uint32_t inWidth, bool inLocalOnly,
                                        bool inSignExtend)
{
    return ImageOf(inAddress).ReadField(WordOf(inAddress), PositionOf(inAddress), inWidth,
                                        inLocalOnly, inSignExtend);
}

uint32_t CME_ImageTypes::ReadImageFieldFromDSP(uint32_t inAddress, uint32_t inWidth,
                                               bool inSignExtend)
{
    return ImageOf(inAddress).ReadFieldFromDSP(WordOf(inAddress), PositionOf(inAddress), inWidth,
                                               inSignExtend);
}

uint32_t CME_ImageTypes::ReadImageWord(uint32_t inAddress, bool inLocalOnly)
{
    // Only the word index is used; an offset inside a word selects that whole word, so offset 30
    // reads word 1.
    return ImageOf(inAddress).ReadWord(WordOf(inAddress), inLocalOnly);
}

void CME_ImageTypes::WriteImageWord(uint32_t inAddress, bool inLocalOnly, uint32_t inValue)
{
    ImageOf(inAddress).WriteWord(WordOf(inAddress), inLocalOnly, inValue);
}

void CME_ImageTypes::ReadImageBlock(uint32_t inAddress, uint32_t inLengthInBits)
{
    ImageOf(inAddress).ReadBlock(WordOf(inAddress), WordsOf(inLengthInBits));
}

void CME_ImageTypes::WriteImageBlock(uint32_t inAddress, uint32_t inLengthInBits)
{
    ImageOf(inAddress).WriteBlock(WordOf(inAddress), WordsOf(inLengthInBits));
}

void CME_ImageTypes::WriteImageBlock16(uint32_t inAddress, uint32_t inLengthInBits,
                                       bool inLocalOnly, const uint16_t* inValues)
{
    ImageOf(inAddress).WriteBlock16(WordOf(inAddress), WordsOf(inLengthInBits), inLocalOnly,
                                    inValues);
}

void CME_ImageTypes::WriteImageBlock32(uint32_t inAddress, uint32_t inLengthInBits,
                                       bool inLocalOnly, const uint32_t* inValues)
{
    ImageOf(inAddress).WriteBlock32(WordOf(inAddress), WordsOf(inLengthInBits), inLocalOnly,
                                    inValues);
}

void CME_ImageTypes::ReadImageBlock24(uint32_t inAddress, uint32_t inLengthInBits, bool inLocalOnly,
                                      uint32_t* outValues)
{
    ImageOf(inAddress).ReadBlock24(WordOf(inAddress), WordsOf(inLengthInBits), inLocalOnly,
                                   outValues);
}

int32_t CME_ImageTypes::WriteImagesOf(const HostPortDevice& inDevice)
{
    int32_t written = 0;
    // Goes through the slots in order of image number. One device can own several images, so the
    // loop does not stop at the first match; an exception from a write ends it and the count is
    // lost.
    for (CME_Image* image : gImages)
    {
        if (image == nullptr || &image->GetDevice() != &inDevice)
            continue;
        image->WriteBlock(0, image->GetSizeInWords());
        ++written;
    }
    return written;
}
