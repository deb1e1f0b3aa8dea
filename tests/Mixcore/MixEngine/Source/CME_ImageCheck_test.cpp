// The consistency check of the master image: which words the running configuration has checked,
// and how a word that differs on the DSP is repaired and reported.
#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"
#include "Mixcore/Public/Engine/CME_ConfigDescriptor.h"
#include "Platform/DSPSim/Plt_DSPSimControl.h"
#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Mixcore/MixEngine/Kt_SimulatedDSPs.h"

#include <gtest/gtest.h>

namespace
{
constexpr uint32_t kMasterNode = 0;

// The copy on this side and the simulated DSP's memory hold the same zeros after SetUp, so a check
// finds a difference just where a test has planted one.
class ImageCheck : public Kt::SimulatedDSPs
{
protected:
    void SetUp() override
    {
        Kt::SimulatedDSPs::SetUp();
        CME_ImageTypes::RegisterImage(CME_ImageAddress(eCME_Image_MasterMain, 0), 369144,
                                      Attach(kMasterNode), 0);
    }

    static CME_ConfigDescriptor Configuration(int32_t inChannels, int32_t inFXReturns,
                                              int32_t inBusMode)
    {
        CME_ConfigDescriptor config{};
        config.mNumberChannels = inChannels;
        config.mNumberFXReturns = inFXReturns;
        config.mBusConfigMode = inBusMode;
        return config;
    }

    // The words read from the DSP since the mark, in order.
    static std::vector<int32_t> WordsRead(uint64_t inMark)
    {
        // One entry stands for one read command and gives its first word, without the count. The
        // comparison with a list of single words therefore relies on the check reading word by
        // word.
        std::vector<int32_t> words;
        for (const Plt_DSPSimLogEntry& entry :
             EventsSince(kMasterNode, inMark, ePlt_DSPSimEvent_ImageRead))
            words.push_back(entry.mArg[1]);
        return words;
    }
};

// The words of inCount like words from inFirst on, inSpacing bits apart.
void AddRow(std::vector<int32_t>& ioWords, int32_t inFirst, int32_t inSpacing, int32_t inCount)
{
    // Positions are in bits and words are 24 bits, so a spacing of 216 is nine words: from 110568
    // the row gives words 4607, 4616 and 4625.
    for (int32_t i = 0; i < inCount; ++i)
        ioWords.push_back((inFirst + inSpacing * i) / 24);
}
} // namespace

TEST_F(ImageCheck, TheBusModeDecidesHowManyGroupAndAuxFadersAreChecked)
{
    struct Case
    {
        int32_t mBusMode, mGroups, mAuxes;
    };
    // Groups and auxes share 24 faders in each mode (16 + 8, 8 + 16, 0 + 24), so the length of the
    // list stays at 71 words and only the split shows which mode was used.
    for (const Case& c : {Case{0, 16, 8}, Case{1, 8, 16}, Case{2, 0, 24}})
    {
        SCOPED_TRACE(c.mBusMode);
        const CME_ConfigDescriptor config = Configuration(2, 1, c.mBusMode);
        std::vector<int32_t> expected;
        // A strip takes 960 bits, or 40 words. Strip 1 at offset 576 is bit 1536, word 64; strip
        // 96 at offset 552 is bit 92712, word 3863.
        for (int32_t strip : {0, 1, 96}) // two channels, then the first effect return
            for (int32_t offset : {552, 576, 600, 1176, 1248, 1320, 1344, 1368})
                expected.push_back((960 * strip + offset) / 24);
        AddRow(expected, 110568, 216, 3);
        AddRow(expected, 111216, 264, c.mGroups);
        AddRow(expected, 113328, 216, c.mAuxes);
        AddRow(expected, 116784, 192, 8);
        AddRow(expected, 118320, 192, 8);
        for (int32_t offset : {138360, 138384, 138408, 145080})
            expected.push_back(offset / 24);

        // A mark for each case keeps the reads of the earlier bus modes out of the comparison.
        const uint64_t mark = LogMark(kMasterNode);
        EXPECT_EQ(0, CME_ImageTypes::CheckImages(&config));
        // The vectors are compared in order, so a change in the sequence of the check fails here
        // even if the same words are read.
        EXPECT_EQ(expected, WordsRead(mark));
        EXPECT_TRUE(EventsSince(kMasterNode, mark, ePlt_DSPSimEvent_ImageWrite).empty());
    }

    // Without a running mix engine nothing is checked.
    const uint64_t mark = LogMark(kMasterNode);
    EXPECT_EQ(0, CME_ImageTypes::CheckImages(nullptr));
    EXPECT_TRUE(EventsSince(kMasterNode, mark).empty());
}

TEST_F(ImageCheck, AWordThatDiffersIsWrittenAgainAndReported)
{
    const uint32_t pan = CME_ImageAddress(eCME_Image_MasterMain, 960 + 576); // strip 1
    const uint32_t soloGain = CME_ImageAddress(eCME_Image_MasterMain, 138384);
    // Written local-only, so the copy holds 0x10 while the DSP still has 0. The Meter call then
    // puts 5 into the DSP's word 64 behind the copy's back.
    CME_ImageTypes::WriteImageField(pan, 24, true, 0x10);
    ASSERT_EQ("", Plt_DSPSimControl::Meter(sBlock, kMasterNode, 0, (960 + 576) / 24, {0x5}));
    // The copy of this word stays 0. Bit 23 is set in the DSP's value, which is why the report
    // below shows it sign-extended as 0xFF800000.
    ASSERT_EQ("", Plt_DSPSimControl::Meter(sBlock, kMasterNode, 0, 138384 / 24, {0x800000}));

    KtLog::Mark log;
    // Two channels are needed here: strip 1 is the second one, and its pan would not be among the
    // checked strips with a single channel.
    const CME_ConfigDescriptor config = Configuration(2, 0, 1);
    // The result counts the words that differed, here the pan and the solo gain.
    EXPECT_EQ(2, CME_ImageTypes::CheckImages(&config));
    // The copy wins: the DSP now holds the 0x10 of the copy, and the 5 is gone.
    EXPECT_EQ(0x10u, CME_ImageTypes::ReadImageFieldFromDSP(pan, 24, false));
    EXPECT_EQ(0u, CME_ImageTypes::ReadImageFieldFromDSP(soloGain, 24, false));
    const std::string text = log.Since();
    EXPECT_NE(std::string::npos, text.find("Strip pan 1 - local: 0x000010 DSP: 0x000005."));
    EXPECT_NE(std::string::npos,
              text.find("Solo bus output gain - local: 0x000000 DSP: 0xFF800000."));
    // A second pass finds nothing, which shows that both repairs reached the DSP.
    EXPECT_EQ(0, CME_ImageTypes::CheckImages(&config));
}
