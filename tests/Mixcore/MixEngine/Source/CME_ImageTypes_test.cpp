// Parameter images on a simulated DSP: addressing of fields, local-only changes, reads from the
// copy or the DSP, runs in packets of 62 and requests of 63 words, and the refusals.
#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"

#include "Mixcore/MixEngine/HostPortProtocol/CLSTException.h"
#include "Mixcore/MixEngine/Source/CME_Image.h"
#include "Platform/DSPSim/Plt_DSPSimControl.h"
#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Mixcore/MixEngine/Kt_SimulatedDSPs.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
constexpr uint32_t kNode = 3;
constexpr uint32_t kImage = eCME_Image_MasterMain;
constexpr uint32_t kImageBits = 369144; // 15,381 words

// Addresses count bits: word 2 starts at 48 (0x30), and position 12 of word 5 is 5 * 24 + 12 =
// 132. Position 0 is the lowest bit of a word.
uint32_t Address(uint32_t inWord, uint32_t inPosition = 0)
{
    return CME_ImageAddress(kImage, 24 * inWord + inPosition);
}

// The tests compare three views of one image: the copy behind CME_ImageTypes, the simulated DSP's
// memory, and the log of commands between them.
class Images : public Kt::SimulatedDSPs
{
protected:
    void SetUp() override
    {
        Kt::SimulatedDSPs::SetUp();
        mDevice = &Attach(kNode);
        CME_ImageTypes::RegisterImage(CME_ImageAddress(kImage, 0), kImageBits, *mDevice, 0);
    }

    // Looks straight into the simulator's memory, so it adds no command to the log and still works
    // when the port refuses to send.
    static uint32_t DSPWord(uint32_t inWord, uint32_t inSpace = 0)
    {
        return State(kNode).mImage[inSpace][inWord];
    }

    // The (word, count) of each command of that kind since the mark.
    static std::vector<std::pair<int32_t, int32_t>> Commands(uint64_t inMark,
                                                             EPlt_DSPSimEvent inEvent)
    {
        std::vector<std::pair<int32_t, int32_t>> commands;
        // Both numbers are needed to see how a run was cut: (1062, 62) is a packet that covers
        // words 1062 to 1123.
        for (const Plt_DSPSimLogEntry& entry : EventsSince(kNode, inMark, inEvent))
            commands.emplace_back(entry.mArg[1], entry.mArg[2]);
        return commands;
    }

    // Kept so that tests can register further images on the same port or send a packet of their
    // own through it.
    HostPortDevice* mDevice = nullptr;
};
} // namespace

TEST_F(Images, AFieldWriteChangesItsBitsAndSendsTheWordAsOneTwoWordPacket)
{
    struct Case
    {
        uint32_t mWord, mPosition, mWidth;
        uint32_t mBefore; // the word before, written local-only
        uint32_t mValue;
        uint32_t mAfter;    // the word after
        uint32_t mUnsigned; // the field read back, and sign-extended
        uint32_t mSigned;
    };
    // In the row for word 5, 0x800 moves up 12 bits to 0x800000; the top bit of the 12-bit field
    // is set, so the signed read gives 0xFFFFF800. In word 6, 0x1F is cut to 0xF and lands as
    // 0xF0.
    const Case kCases[] = {
        {2, 0, 1, 0, 1, 0x000001, 1, 0xFFFFFFFF}, // address 0x30: bit 0 of word 2
        {5, 12, 12, 0, 0x800, 0x800000, 0x800, 0xFFFFF800},
        {6, 4, 4, 0, 0x1F, 0x0000F0, 0xF, 0xFFFFFFFF}, // the value cut to the field
        {7, 0, 24, 0, 0x876543, 0x876543, 0x876543, 0xFF876543},
        {8, 8, 16, 0, 0x7FFF, 0x7FFF00, 0x7FFF, 0x7FFF},
        {9, 8, 8, 0xFFFFFF, 0x12, 0xFF12FF, 0x12, 0x12}, // the bits around it stay
        {10, 23, 1, 0x7FFFFF, 0, 0x7FFFFF, 0, 0},
    };
    ASSERT_EQ(Address(2), 0x00000030u);
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.mWord);
        const uint32_t field = Address(c.mWord, c.mPosition);
        // Set before the mark and local-only, so the DSP has not seen these bits. Word 9 still
        // arrives as 0xFF12FF, since a field write sends the whole word from the copy and not just
        // the field.
        CME_ImageTypes::WriteImageWord(field, true, c.mBefore);
        const uint64_t mark = LogMark(kNode);
        const uint64_t wordsIn = State(kNode).mWordsIn;
        CME_ImageTypes::WriteImageField(field, c.mWidth, false, c.mValue);

        EXPECT_EQ((std::vector<std::pair<int32_t, int32_t>>{{int32_t(c.mWord), 1}}),
                  Commands(mark, ePlt_DSPSimEvent_ImageWrite));
        // Requests logged since the mark also count in mWordsIn, one word each, so they are added
        // to the two words of the packet.
        const size_t requests = EventsSince(kNode, mark, ePlt_DSPSimEvent_Request).size();
        EXPECT_EQ(2 + requests, State(kNode).mWordsIn - wordsIn);
        EXPECT_EQ(c.mAfter, DSPWord(c.mWord));
        EXPECT_EQ(c.mAfter, CME_ImageTypes::ReadImageWord(field, true));
        EXPECT_EQ(c.mUnsigned, CME_ImageTypes::ReadImageField(field, c.mWidth, true, false));
        EXPECT_EQ(c.mSigned, CME_ImageTypes::ReadImageField(field, c.mWidth, true, true));
        // Comes after the check of the words received, as this read goes to the DSP and would add
        // to that count.
        EXPECT_EQ(c.mSigned, CME_ImageTypes::ReadImageFieldFromDSP(field, c.mWidth, true));
    }
}

TEST_F(Images, ALocalOnlyChangeSendsNothingUntilABlockWriteCoversIt)
{
    const uint64_t mark = LogMark(kNode);
    CME_ImageTypes::WriteImageField(Address(20), 24, true, 0x111111);
    CME_ImageTypes::WriteImageWord(Address(21), true, 0xAB123456); // all 32 bits kept
    EXPECT_TRUE(EventsSince(kNode, mark).empty());
    EXPECT_EQ(0u, DSPWord(20));
    EXPECT_EQ(0xAB123456u, CME_ImageTypes::ReadImageWord(Address(21), true));

    // The length is in bits, so 2 * 24 is two words. Both pending changes go out in one command,
    // whichever call made them.
    CME_ImageTypes::WriteImageBlock(Address(20), 2 * 24);
    EXPECT_EQ((std::vector<std::pair<int32_t, int32_t>>{{20, 2}}),
              Commands(mark, ePlt_DSPSimEvent_ImageWrite));
    EXPECT_EQ(0x111111u, DSPWord(20));
    EXPECT_EQ(0x123456u, DSPWord(21)); // only the low 24 bits travel
}

TEST_F(Images, AReadRefreshesTheCopyFromTheDSPUnlessLocalOnly)
{
    // Changes the DSP alone, so the copy is now out of date. Bits 4 to 11 of 0xABCDEF are 0xDE.
    ASSERT_EQ("", Plt_DSPSimControl::Meter(sBlock, kNode, 0, 30, {0xABCDEF}));
    EXPECT_EQ(0u, CME_ImageTypes::ReadImageField(Address(30, 4), 8, true, false));
    EXPECT_EQ(0xDEu, CME_ImageTypes::ReadImageFieldFromDSP(Address(30, 4), 8, false));
    EXPECT_EQ(0u, CME_ImageTypes::ReadImageWord(Address(30), true)); // the copy as it was
    // The first read here that updates the copy: the field comes back sign-extended, because the
    // top bit of 0xDE is set, and the whole word is taken over, not just the eight bits asked for.
    EXPECT_EQ(0xFFFFFFDEu, CME_ImageTypes::ReadImageField(Address(30, 4), 8, false, true));
    EXPECT_EQ(0xABCDEFu, CME_ImageTypes::ReadImageWord(Address(30), true));

    ASSERT_EQ("", Plt_DSPSimControl::Meter(sBlock, kNode, 0, 31, {0x42}));
    EXPECT_EQ(0x42u, CME_ImageTypes::ReadImageWord(Address(31), false));
}

TEST_F(Images, RunsGoOutIn62WordPacketsAndComeBackIn63WordRequests)
{
    // The top byte 0x5A lies above the 24 bits that travel, so it tells the copy's own value apart
    // from one that has been to the DSP and back. The largest low part, 129 * 0x111, stays well
    // within 24 bits.
    std::vector<uint32_t> values(130);
    for (uint32_t i = 0; i < values.size(); ++i)
        values[i] = 0x5A000000 | (i * 0x111);
    uint64_t mark = LogMark(kNode);
    CME_ImageTypes::WriteImageBlock32(Address(1000), 130 * 24, false, values.data());
    EXPECT_EQ((std::vector<std::pair<int32_t, int32_t>>{{1000, 62}, {1062, 62}, {1124, 6}}),
              Commands(mark, ePlt_DSPSimEvent_ImageWrite));
    EXPECT_EQ(129u * 0x111, DSPWord(1129));

    // Changing the last word proves that the short third request (words 1126 to 1129) is stored at
    // the right place in the copy.
    ASSERT_EQ("", Plt_DSPSimControl::Meter(sBlock, kNode, 0, 1129, {0x777}));
    mark = LogMark(kNode);
    CME_ImageTypes::ReadImageBlock(Address(1000), 130 * 24);
    EXPECT_EQ((std::vector<std::pair<int32_t, int32_t>>{{1000, 63}, {1063, 63}, {1126, 4}}),
              Commands(mark, ePlt_DSPSimEvent_ImageRead));
    EXPECT_EQ(0x777u, CME_ImageTypes::ReadImageWord(Address(1129), true));
    // The copy held 0x5A000111 after the write; the read replaced it with what the DSP has.
    EXPECT_EQ(0x111u, CME_ImageTypes::ReadImageWord(Address(1001), true)); // the DSP's 24 bits

    // 16-bit values are zero-extended; the 24-bit read masks what the copy holds above.
    const uint16_t shorts[] = {1, 0x8000, 0xFFFF};
    mark = LogMark(kNode);
    CME_ImageTypes::WriteImageBlock16(Address(2000), 3 * 24, true, shorts);
    CME_ImageTypes::WriteImageWord(Address(2003), true, 0xFF000001);
    uint32_t read[4] = {};
    CME_ImageTypes::ReadImageBlock24(Address(2000), 4 * 24, true, read);
    EXPECT_TRUE(EventsSince(kNode, mark).empty());
    EXPECT_EQ((std::vector<uint32_t>{1, 0x8000, 0xFFFF, 1}), std::vector<uint32_t>(read, read + 4));
    // The same words read from the DSP are 0, as the values above were written local-only and have
    // not been sent.
    CME_ImageTypes::ReadImageBlock24(Address(2000), 4 * 24, false, read);
    EXPECT_EQ((std::vector<uint32_t>{0, 0, 0, 0}), std::vector<uint32_t>(read, read + 4));
}

TEST_F(Images, ASecondImageTravelsInMemorySpace1)
{
    const uint32_t second = CME_ImageAddress(eCME_Image_MasterSecond, 0);
    CME_ImageTypes::RegisterImage(second, 42000, *mDevice, 1);
    EXPECT_EQ(1750u, CME_ImageTypes::GetImage(second)->GetSizeInWords());
    // 42000 bits are 1750 words, so word 1749 is the last one. The same word in space 0 must stay
    // 0, or the image went to the wrong memory.
    CME_ImageTypes::WriteImageField(second + 24 * 1749, 24, false, 0x13579B);
    EXPECT_EQ(0x13579Bu, DSPWord(1749, 1));
    EXPECT_EQ(0u, DSPWord(1749, 0));
    EXPECT_EQ(0x13579Bu, CME_ImageTypes::ReadImageFieldFromDSP(second + 24 * 1749, 24, false));
}

TEST_F(Images, AddressesOutsideTheRegisteredImagesAreRefusedAndNothingIsSent)
{
    struct Case
    {
        // The text of the condition that fails, as it must appear in the log; it tells apart
        // refusals that all throw the same exception type.
        const char* mReport;
        std::function<void()> mCall;
    };
    // Room for more than the 62 words asked for below, so the buffer itself does not limit the
    // read.
    uint32_t read[64] = {};
    const Case kCases[] = {
        {"image != 0",
         []
         {
             CME_ImageTypes::WriteImageField(CME_ImageAddress(kImage + 1, 0), 1, false, 1);
         }},
        {"image != 0",
         []
         {
             CME_ImageTypes::ReadImageWord(CME_ImageAddress(kImage + 1, 0), true);
         }},
        {"offset < mLocal.size()",
         []
         {
             // The image has words 0 to 15380, so 15381 is the first one outside.
             CME_ImageTypes::WriteImageField(Address(15381), 1, false, 1);
         }},
        {"offset < mLocal.size()",
         []
         {
             CME_ImageTypes::ReadImageFieldFromDSP(Address(15381), 1, false);
         }},
        {"(offset + numWords) <= mLocal.size()",
         []
         {
             // The start is valid but the run is one word too long: 15320 + 62 = 15382, against a
             // size of 15381.
             CME_ImageTypes::WriteImageBlock(Address(15320), 62 * 24);
         }},
        {"(offset + numWords) <= mLocal.size()",
         [&]
         {
             // Refused although it is local-only: the bounds apply to the copy as well as to what
             // is sent.
             CME_ImageTypes::ReadImageBlock24(Address(15320), 62 * 24, true, read);
         }},
    };
    // One mark before all the cases, so the check after the loop covers every refused call.
    const uint64_t mark = LogMark(kNode);
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.mReport);
        KtLog::Mark log;
        EXPECT_THROW(c.mCall(), CLSTException);
        EXPECT_NE(std::string::npos, log.Since().find(c.mReport));
    }
    EXPECT_TRUE(EventsSince(kNode, mark).empty());
    // 15320 + 61 = 15381 is exactly the size, so this run must pass; it guards the limit from the
    // other side.
    CME_ImageTypes::WriteImageBlock(Address(15320), 61 * 24); // up to the last word
}

TEST_F(Images, ANumberRegisteredAgainIsReportedAndTheNewImageTakesItsPlace)
{
    KtLog::Mark log;
    // Leaves a value in the first image's copy, so that the 0 read later can only come from the
    // new image.
    CME_ImageTypes::WriteImageField(Address(3), 24, true, 5);
    // The clash is logged but does not stop the registration: the new size of 240 bits, or 10
    // words, is in force afterwards.
    CME_ImageTypes::RegisterImage(CME_ImageAddress(kImage, 0), 24 * 10, *mDevice, 0);
    EXPECT_NE(std::string::npos, log.Since().find("gImages[imageNum] == 0"));
    EXPECT_EQ(10u, CME_ImageTypes::GetImage(Address(0))->GetSizeInWords());
    EXPECT_EQ(0u, CME_ImageTypes::ReadImageWord(Address(3), true)); // zero-filled

    CME_ImageTypes::UnregisterImage(CME_ImageAddress(kImage + 1, 0)); // none: nothing happens
    CME_ImageTypes::UnregisterImage(CME_ImageAddress(kImage, 0));
    EXPECT_EQ(nullptr, CME_ImageTypes::GetImage(Address(0)));
}

TEST_F(Images, AFailedSendReachesTheCallerWithTheCopyChanged)
{
    // The lost reply makes the PutGet below time out, and that failure disables the port. The
    // field write then meets a port that already refuses to send.
    ASSERT_EQ("", Plt_DSPSimControl::DropReplies(sBlock, kNode, 1));
    HostPortPacket request(0xE00401);
    request.Append(0);
    HostPortPacket reply;
    EXPECT_THROW(mDevice->PutGet(request, reply, 10, 1), CHostPortException);
    // Caught by hand instead of with EXPECT_THROW, because the kind and the node of the exception
    // are checked too.
    try
    {
        CME_ImageTypes::WriteImageField(Address(40, 8), 8, false, 0x7F);
        ADD_FAILURE() << "no exception";
    }
    catch (const CHostPortException& inException)
    {
        EXPECT_EQ(eHostPortError_Disabled, inException.GetKind());
        EXPECT_EQ(int32_t(kNode), inException.GetNode());
    }
    // The copy is changed before the send and is not rolled back: 0x7F at position 8 gives 0x7F00
    // here, while the DSP still has 0. After such a failure the two differ until the word is sent
    // again.
    EXPECT_EQ(0x7F00u, CME_ImageTypes::ReadImageWord(Address(40), true));
    EXPECT_EQ(0u, DSPWord(40));
}
