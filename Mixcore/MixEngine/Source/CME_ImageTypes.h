// The process-wide registry of DSP parameter images, and field, word and block access by image
// address: bits 24-31 the image number, bits 0-23 the bit offset into the image. The offset gives
// word offset / 24 and the bit position offset % 24 in it; a field (1 to 24 bits wide) lies in
// that one word. Lengths are in bits, whole words of 24.
//
// A write changes the image's copy and, unless local-only, sends the changed word (or run) to the
// DSP at once, one packet per word, up to 62 words per packet for runs; a read comes from the
// copy or, unless local-only, from the DSP first, up to 63 words per request. An address whose
// image is not registered, or a word or run beyond its image, is reported and throws
// CLSTException; host-port failures pass on as CHostPortException.
//
// The registry takes no lock: images are registered while the engine is built and removed when
// it is torn down; each writer owns the words it writes.
#pragma once

#include <cstdint>

class CME_Image;
class HostPortDevice;
struct CME_ConfigDescriptor;

// The images of the system, by number; n is the DSP's index within its kind, 0 to 15.
enum ECME_ImageNumber : uint32_t
{
    eCME_Image_MasterMain = 0x00,
    eCME_Image_MasterSecond = 0x01,
    eCME_Image_SlaveSecond = 0x02,
    eCME_Image_Channel = 0x10,      // + n
    eCME_Image_Output = 0x20,       // + n
    eCME_Image_OutputFilter = 0x30, // + n
    eCME_Image_EffectReturn = 0x40, // + n
    eCME_Image_OutputHelper = 0x50, // + n
    eCME_Image_SlaveMain = 0x60,
    eCME_Image_Idle = 0x70, // + n
    eCME_Image_UnitTest = 0x80,
};

// The master image's bit that says a data model linked the console to the DSPs; clear after a
// reset start until the linker sets it.
inline constexpr uint32_t cEngineLinkedBit = 108963;

// An image address from an image number and a bit offset.
constexpr uint32_t CME_ImageAddress(uint32_t inImage, uint32_t inBitOffset)
{
    return (inImage << 24) | inBitOffset;
}

namespace CME_ImageTypes
{
inline constexpr uint32_t kNumImages = 256;

// Makes the zero-filled image of the address's number; a number already taken is reported and
// the new image takes the old one's place. inSpace: the DSP memory space of its commands.
void RegisterImage(uint32_t inAddress, uint32_t inSizeInBits, HostPortDevice& inDevice,
                   uint32_t inSpace);
// Removes and deletes the image of the address's number, if there is one.
void UnregisterImage(uint32_t inAddress);
// The image of the address's number; null, reported, when there is none.
CME_Image* GetImage(uint32_t inAddress);
// True when the image of the address's number is registered and its host port is its DSP's
// current one and on. A reader from the side checks it under a HostPortDeviceGate::Use.
bool IsImageReachable(uint32_t inAddress);

void WriteImageField(uint32_t inAddress, uint32_t inWidth, bool inLocalOnly, uint32_t inValue);
// With inSignExtend, a field whose top bit is set comes back with every bit above it set.
uint32_t ReadImageField(uint32_t inAddress, uint32_t inWidth, bool inLocalOnly, bool inSignExtend);
// The field as the DSP holds it; the image's copy stays as it was.
uint32_t ReadImageFieldFromDSP(uint32_t inAddress, uint32_t inWidth, bool inSignExtend);
// The whole 32-bit word of the copy.
uint32_t ReadImageWord(uint32_t inAddress, bool inLocalOnly);
void WriteImageWord(uint32_t inAddress, bool inLocalOnly, uint32_t inValue);

// The run from the DSP into the copy, and from the copy to the DSP.
void ReadImageBlock(uint32_t inAddress, uint32_t inLengthInBits);
void WriteImageBlock(uint32_t inAddress, uint32_t inLengthInBits);
// The run's words become the values (16-bit ones zero-extended) and are sent unless local-only.
void WriteImageBlock16(uint32_t inAddress, uint32_t inLengthInBits, bool inLocalOnly,
                       const uint16_t* inValues);
void WriteImageBlock32(uint32_t inAddress, uint32_t inLengthInBits, bool inLocalOnly,
                       const uint32_t* inValues);
// The run's 24-bit words, fetched from the DSP first unless local-only.
void ReadImageBlock24(uint32_t inAddress, uint32_t inLengthInBits, bool inLocalOnly,
                      uint32_t* outValues);
// Sends every image of the device whole from its copy (after the DSP missed writes): the number
// of images sent.
int32_t WriteImagesOf(const HostPortDevice& inDevice);

// Compares the copy's and the DSP's value of the word (24 bits, sign-extended); on a mismatch
// sends the copy's value again and warns with the label (and the index unless it is negative).
// 1 for a repaired word, else 0.
int32_t CheckImageWord(uint32_t inAddress, const char* inLabel, int32_t inIndex = -1);
// Checks the master image's faders, delays and routing words of the running configuration and
// repairs those that differ; returns how many. Null (no mix engine runs): 0 at once.
int32_t CheckImages(const CME_ConfigDescriptor* inRunningConfiguration);
} // namespace CME_ImageTypes

// The check of the master image against the running configuration: the number of words it found
// different and repaired; 0 while no mix-engine manager has been made.
int32_t CME_CheckMasterImage();

// The registry: each entry empty or owning its image. Changed only by RegisterImage and
// UnregisterImage.
extern CME_Image* gImages[CME_ImageTypes::kNumImages];
