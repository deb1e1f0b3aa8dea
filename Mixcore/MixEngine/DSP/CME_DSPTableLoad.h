// Loading the host-computed tables into a DSP: the constant gain and pan table (by memory writes,
// or into the DSP's image), and the DSP's dither table where its kind keeps it.
#pragma once

#include <cstdint>

class CME_DSP;

// Where a kind keeps its dither table and seed word.
enum ECME_DitherPlace : int32_t
{
    // 16,384 words at X:0xFFEF, the seed at X:0xFFEE after the table (channel, effect return).
    eCME_DitherPlace_Fixed,
    // 8,328 halved words after the seed, at the address that the image word holds, the seed
    // written first (output); the output helper's place fails loudly on a zero address.
    eCME_DitherPlace_Output,
    eCME_DitherPlace_OutputHelper,
    // 16,384 words at the address that the image word holds, the seed into the image word
    // before it after the table (idle, unit test, graphic EQ).
    eCME_DitherPlace_Image,
};

namespace CME_DSPTableLoad
{
// X:0xF7EE the gain table, X:0xF400 pan tables 0-2, X:0xF000 pan tables 3-5, Y:0x13000 pan
// tables 6-7.
void LoadTablesByMemory(CME_DSP& inDSP);
// The constant table into words 9,597 to 12,894 of the image, sent at once.
void WriteTablesToImage(uint32_t inImageBase);
// inAddressWord: the image word that holds the table's address (not for the fixed place).
void LoadDitherTable(CME_DSP& inDSP, ECME_DitherPlace inPlace, uint32_t inAddressWord = 0);
} // namespace CME_DSPTableLoad
