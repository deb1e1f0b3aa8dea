// Snapshot streams: the sections written, and what a read makes of them on a console of another
// configuration.
#include "Mixcore/Public/DM_Snapshot.h"
#include "Mixcore/Public/DM_SnapshotReadParams.h"
#include "Mixcore/Public/DM_SnapshotSections.h"

#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Mixcore/Public/Kt_SnapshotRandom.h"
#include "tests/Mixcore/Public/Kt_SnapshotStreams.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using Kt::Kt_Bytes;

// Gives each test a console with a fixed number of strips per type, 107 in all, and a new
// snapshot. The snapshot is declared after the console, so it is built later and destroyed
// earlier.
class SnapshotSerialTest : public testing::Test
{
protected:
    SnapshotSerialTest()
    {
        mConsole.mCounts = {{eStripType_Input_MicLine, 48}, {eStripType_Input_FXReturn, 8},
                            {eStripType_Output_Aux, 16},    {eStripType_Output_Group, 8},
                            {eStripType_Output_Matrix, 8},  {eStripType_Output_ZK, 8},
                            {eStripType_Output_LCR, 3},     {eStripType_VCA, 8}};
    }

    Kt::Kt_StripCountConsole mConsole;
    std::unique_ptr<DM_Snapshot> mSnapshot = std::make_unique<DM_Snapshot>();
};

TEST_F(SnapshotSerialTest, WritesEverySectionWithOneElementPerListedStrip)
{
    mSnapshot->SetName("Verse 2");
    St_Serial stream;
    mSnapshot->Write(stream);
    const auto sections = Kt::Sections(Kt::StreamBytes(stream));

    constexpr uint32_t n = 48 + 8 + 16 + 8 + 8 + 8 + 3 + 8;
    // Of the 107 strips, nA leaves out the 8 VCAs and is 99, nI counts the 48 mic lines and 8 FX
    // returns, and nM is what remains of nA, the 43 output strips. Many sizes below are bytes per
    // strip times one of these: section 17 has 34 * 56 = 1904 bytes.
    constexpr uint32_t nA = n - 8, nI = 56, nC = 48, nM = nA - nI;
    struct Size
    {
        int mId;
        uint32_t mSize;
    };
    const Size sizes[] = {
        {1, 4},       {2, 24},       {3, 4},       {4, 640},      {6, 4 + 2 * n}, {7, 2 * n},
        {8, n},       {9, 24},       {10, nA},     {11, 2 * nA},  {12, 6 * nA},   {13, 2 * nA},
        {14, 4 * nA}, {15, 4 * nI},  {16, 4 * nI}, {17, 34 * nI}, {18, 72 * nI},  {19, 3 * nI},
        {20, 2 * nC}, {21, 32 * nC}, {22, 4 * nC}, {23, 32 * nC}, {24, 34 * nM},  {25, 28 * 8},
        {26, 44 * 8}, {27, 8},       {34, 48 * 8}, {35, 48 * 8},  {36, 6 * 8},    {37, 6 * 8},
        {38, 28 * 8}, {39, 44 * 8},  {40, 4},      {41, 96},      {42, 8},
    };
    std::vector<int> ids;
    for (const auto& section : sections)
        ids.push_back(section.first);
    // Sections 0 and 5 have to be present but have no entry in the table, so their sizes are not
    // checked. They go in first, which is why the list is sorted before the compare.
    std::vector<int> expectedIds = {0, 5};
    for (const Size& size : sizes)
        expectedIds.push_back(size.mId);
    std::sort(expectedIds.begin(), expectedIds.end());
    ASSERT_EQ(ids, expectedIds);
    for (const auto& [id, body] : sections)
        for (const Size& size : sizes)
            if (size.mId == id)
                EXPECT_EQ(body.size(), size.mSize) << "section " << id;

    // The listing runs type by type, index by index.
    const Kt_Bytes& list = sections[6].second;
    // Position 6 is section 6 because the IDs checked above run from 0 without a gap that far. Its
    // body is four bytes and then two per strip, so the last entry starts at 4 + 2 * 106 = 216 of
    // 218 bytes.
    uint16_t first = 0, last = 0;
    memcpy(&first, &list[4], 2);
    memcpy(&last, &list[4 + 2 * (n - 1)], 2);
    EXPECT_EQ(first, DM_StripType(eStripType_Input_MicLine, 0).mValue);
    EXPECT_EQ(last, DM_StripType(eStripType_VCA, 7).mValue);
    // Names are texts: "Verse 2", a zero, then the empty comment's zero.
    const Kt_Bytes& attributes = sections[0].second;
    // The length 8 is given so that the zero after the seven characters is part of the expected
    // text; the literal alone would end before it.
    EXPECT_EQ(std::string(attributes.begin(), attributes.begin() + 8), std::string("Verse 2\0", 8));
}
} // namespace

namespace
{
// Inverts GetLinearIndex by search. For each type the linear index of its first strip is
// subtracted: if a type starts at 100, linear index 103 gives index 3. The candidate counts only
// when it is valid and maps back to the same linear index, which rejects numbers of another type.
// When nothing matches, a default strip is returned.
DM_StripType StripOfLinearIndex(uint32_t inLinear)
{
    for (int32_t type = eStripType_Input_MicLine; type <= eStripType_VCA; ++type)
    {
        const DM_StripType first(static_cast<EStripType>(type), 0);
        const int32_t index = static_cast<int32_t>(inLinear) - first.GetLinearIndex();
        if (index >= 0 && index < 96 &&
            DM_StripType(static_cast<EStripType>(type), index).IsValid() &&
            DM_StripType(static_cast<EStripType>(type), index).GetLinearIndex() ==
                static_cast<int32_t>(inLinear))
            return DM_StripType(static_cast<EStripType>(type), index);
    }
    return DM_StripType();
}

// Writes and reads whole snapshots as bytes. Both directions work under the strip counts the
// console has at the moment of the call, so SetChannels has to come before Written or ReadBack.
class SnapshotRoundTripTest : public SnapshotSerialTest
{
protected:
    void SetChannels(int32_t inChannels)
    {
        mConsole.mCounts[eStripType_Input_MicLine] = inChannels;
    }
    Kt_Bytes Written(const DM_Snapshot& inSnapshot)
    {
        St_Serial stream;
        inSnapshot.Write(stream);
        return Kt::StreamBytes(stream);
    }
    std::unique_ptr<DM_Snapshot> ReadBack(const Kt_Bytes& inBytes)
    {
        St_Serial stream;
        stream.Reserve(static_cast<uint32_t>(inBytes.size()));
        stream.Write(inBytes.data(), static_cast<uint32_t>(inBytes.size()));
        auto snapshot = std::make_unique<DM_Snapshot>();
        // A failed read is recorded but does not stop the test; the snapshot is returned either
        // way, so callers do not get null.
        EXPECT_TRUE(snapshot->Read(stream, mParams));
        return snapshot;
    }

    DM_SnapshotReadParams mParams;
};

// Random snapshots written at 48 channels, read at 96 and written at 48 again give the same bytes;
// channels 49-96 stay reset and out of the scope. The other way round gives the same snapshot for
// the channels both have.
TEST_F(SnapshotRoundTripTest, RandomSnapshotsSurviveAChangeOfChannelCount)
{
    Kt::Kt_SnapshotRandomizer random(48);
    for (int32_t round = 0; round < 5; ++round)
    {
        SCOPED_TRACE(round);
        DM_Snapshot& source = *mSnapshot;
        random.Randomize(source);
        SetChannels(48);
        // A read keeps the scope of the strips the stream lists, and no other.
        for (uint32_t linear = 0; linear < cMaxNumberStrips; ++linear)
            if (!mConsole.StripIsAvailable(StripOfLinearIndex(linear)))
                source.GetStripScope()->Set(linear, false);
        const Kt_Bytes at48 = Written(source);

        SetChannels(96);
        const std::unique_ptr<DM_Snapshot> at96 = ReadBack(at48);
        EXPECT_EQ(mParams.mConversionNotes, 0u);
        const DM_Snapshot fresh;
        for (int32_t channel = 48; channel < 96; ++channel)
        {
            const DM_StripType strip(eStripType_Input_MicLine, channel);
            EXPECT_FALSE(at96->GetStripScope()->Get(static_cast<uint32_t>(strip.GetLinearIndex())));
            EXPECT_EQ(*at96->GetStripData().GetMicLineStripHPF(channel),
                      *fresh.GetStripData().GetMicLineStripHPF(channel));
        }
        // Taken while the console still has 96 channels. After SetChannels(48) the same snapshot
        // has to give the shorter stream, which is what the next compare checks.
        const Kt_Bytes at96Bytes = Written(*at96);

        SetChannels(48);
        Kt::ExpectSameStream(Written(*at96), at48);
        const std::unique_ptr<DM_Snapshot> back = ReadBack(at96Bytes);
        Kt::ExpectSameStream(Written(*back), at48);
        EXPECT_EQ(back->GetSnapshotUID(), source.GetSnapshotUID());
        EXPECT_EQ(back->GetSnapshotID(), source.GetSnapshotID());
    }
}
// On a console that has every strip, nothing of a snapshot is lost between write and read.
TEST_F(SnapshotRoundTripTest, FullConsoleWriteReadWriteIsByteIdentical)
{
    // With no counts set the console has every strip, so no scope bits have to be cleared before
    // writing, as they were in the test above.
    mConsole.mCounts.clear();
    Kt::Kt_SnapshotRandomizer random(96);
    for (int32_t round = 0; round < 5; ++round)
    {
        random.Randomize(*mSnapshot);
        const Kt_Bytes first = Written(*mSnapshot);
        Kt::ExpectSameStream(Written(*ReadBack(first)), first);
    }
}
} // namespace
