// Named blocks of DSP memory words, as the DSP inspection commands read them: compared word for
// word with a difference report in the script's trace, written to a dump file, and kept in the
// registry as reference copies (one binary value per block name under "CheckParamImage" in the
// preferences). And the three smoothing blocks of one DSP, which the image check compares.
#pragma once

#include "LSCmn/Cmn_String.h"

#include <cstdint>
#include <cstdio>
#include <set>
#include <vector>

class DSPMemoryBlock
{
public:
    // Opens the registry key of the reference copies when the process has not yet.
    DSPMemoryBlock(const Cmn_String& inName, const Cmn_String& inDescription);

    const Cmn_String& GetName() const { return mName; }
    uint32_t GetCount() const { return static_cast<uint32_t>(mWords.size()); }
    // The 24-bit word (and the top byte it was appended with) at the index.
    uint32_t GetWord(uint32_t inIndex) const;

    // Appends a word; a fader value keeps its sign in the stored top byte.
    void AppendWord(uint32_t inWord);
    void AppendWords(const std::vector<uint32_t>& inWords);
    // Appends " " and the DSP's name to the name, and makes the DSP's name the description.
    void SetDSPName(const Cmn_String& inDSPName);

    // The name followed by where the DSP sits on the cards (" @ card-DSP"), when the console's
    // card list has it; else the name.
    Cmn_String GetDisplayName();

    // True when both hold the same words; otherwise the difference report goes to the script's
    // trace, and with inWarn a failure warning too. This block is the one under test.
    bool Compare(DSPMemoryBlock& ioReference, bool inWarn);
    // The reference copy kept in the registry; false (and no words) when there is none.
    bool ReadPersisted();
    // True as well when no copy was kept.
    bool CompareWithPersisted(bool inWarn);
    void Persist() const;

    // "Memory: <display name>", then rows of up to eight words, each row after the first starting
    // at an address that is a multiple of 8, then two empty lines.
    void WriteToFile(FILE* inFile, uint32_t inStartAddress, char inMemoryLetter);

private:
    static Cmn_String HexText(uint32_t inWord);
    static Cmn_String AsciiText(uint32_t inWord);

    Cmn_String mName;
    Cmn_String mDescription;
    Cmn_String mDisplayName;
    // Each word byte-swapped in its container, so that a word of three character codes reads as
    // that text in the stored bytes (the registry copies keep this order).
    std::vector<uint32_t> mWords;
};

// The unsmoothed parameters of a DSP and the two smoothed copies (X and Y memory) that follow
// them. While it lives, the object is in sSmoothingRegister.
class SmoothingDSP
{
public:
    SmoothingDSP();
    ~SmoothingDSP();
    SmoothingDSP(const SmoothingDSP&) = delete;
    SmoothingDSP& operator=(const SmoothingDSP&) = delete;

    void SetDSPName(const Cmn_String& inDSPName);

    DSPMemoryBlock mUnsmoothed{"Unsmoothed Parameters", ""};
    DSPMemoryBlock mSmoothedX{"Smoothed Parameters X", ""};
    DSPMemoryBlock mSmoothedY{"Smoothed Parameters Y", ""};

    static std::set<SmoothingDSP*> sSmoothingRegister;
};
