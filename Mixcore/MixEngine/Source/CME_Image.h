// One DSP parameter image: the host's copy of an area of 24-bit words that the DSP program reads
// as its parameters, and the transfers between the copy and the DSP. Words hold the DSP word in
// bits 0-23; bits 24-31 stay 0 unless a caller writes a whole 32-bit value (only the low 24 bits
// travel). A write changes the copy first and then sends, so a failed send leaves the copy
// changed. Host-port failures pass on as CHostPortException; a word or run outside the image is
// reported and throws CLSTException without touching anything.
#pragma once

#include <cstdint>
#include <vector>

class HostPortDevice;

class CME_Image
{
public:
    // The largest run of words one write packet carries, and one read request asks for.
    static constexpr uint32_t kMaxWriteWords = 62;
    static constexpr uint32_t kMaxReadWords = 63;

    // inSpace: the DSP memory space of the image commands (0, or 1 for a second image). The
    // device is not owned and must outlive the image.
    CME_Image(uint32_t inSizeInBits, HostPortDevice& inDevice, uint32_t inSpace);

    uint32_t GetSizeInWords() const { return static_cast<uint32_t>(mLocal.size()); }
    HostPortDevice& GetDevice() const { return mDevice; }
    uint32_t GetSpace() const { return mSpace; }

    // The field of inWidth bits (1 to 24) at bit inPosition of word inWord.
    void WriteField(uint32_t inWord, uint32_t inPosition, uint32_t inWidth, bool inLocalOnly,
                    uint32_t inValue);
    uint32_t ReadField(uint32_t inWord, uint32_t inPosition, uint32_t inWidth, bool inLocalOnly,
                       bool inSignExtend);
    // The field as the DSP holds it; the copy stays as it was.
    uint32_t ReadFieldFromDSP(uint32_t inWord, uint32_t inPosition, uint32_t inWidth,
                              bool inSignExtend);
    uint32_t ReadWord(uint32_t inWord, bool inLocalOnly);
    void WriteWord(uint32_t inWord, bool inLocalOnly, uint32_t inValue);

    // Runs of words: fetched from the DSP into the copy, sent from the copy to the DSP.
    void ReadBlock(uint32_t inWord, uint32_t inCount);
    void WriteBlock(uint32_t inWord, uint32_t inCount);
    // Copy words from values (16-bit ones zero-extended), then send unless local-only.
    void WriteBlock16(uint32_t inWord, uint32_t inCount, bool inLocalOnly,
                      const uint16_t* inValues);
    void WriteBlock32(uint32_t inWord, uint32_t inCount, bool inLocalOnly,
                      const uint32_t* inValues);
    // The run's 24-bit words, fetched from the DSP first unless local-only.
    void ReadBlock24(uint32_t inWord, uint32_t inCount, bool inLocalOnly, uint32_t* outValues);

private:
    void CheckWord(uint32_t inWord) const;
    void CheckRun(uint32_t inWord, uint32_t inCount) const;
    // One word as the DSP holds it.
    uint32_t FetchWord(uint32_t inWord);
    void SendWord(uint32_t inWord);
    // The run's words become the values, zero-extended, and are sent unless local-only.
    template <class Value>
    void WriteValues(uint32_t inWord, uint32_t inCount, bool inLocalOnly, const Value* inValues);

    std::vector<uint32_t> mLocal;
    HostPortDevice& mDevice;
    const uint32_t mSpace;
};
