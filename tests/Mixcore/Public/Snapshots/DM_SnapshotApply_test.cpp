// Applying the strips of a snapshot read: the list's runs of neighbouring strips leave the record,
// the masks and the notes exactly as applying each listed strip alone does, whatever the list, the
// lengths of the blocks, the console and the convertor.
#include "Mixcore/Public/Engine/CME_ConfigDescriptor.h"
#include "Mixcore/Public/Model/DM_SnapshotScopes.h"
#include "Mixcore/Public/Snapshots/DM_SnapshotReadData.h"
#include "Mixcore/Public/Snapshots/DM_SnapshotReadParams.h"
#include "Mixcore/Public/Snapshots/DM_SnapshotSections.h"
#include "Mixcore/Public/Snapshots/DM_SnapshotStripData.h"

#include "tests/Mixcore/Public/Snapshots/Kt_SnapshotStreams.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace
{
using Kt::Kt_Bytes;

// Each case applies one strip list twice to equal random data and compares the outcomes. One side
// hands the whole list to ApplyStoredStrips; the other walks it in the test body, calling
// ApplyStrip for a single strip and then Advance to step past its elements. Fill builds both read
// contexts from a fixed seed, and Params gives each side its own parameters, so the two share only
// the fixture's convertor and file configuration. The record bytes, applied mask, strip scope,
// conversion notes and read positions must then agree.
struct Block
{
    ESnapshotBlock mBlock;
    // Bytes per element; Fill sizes the buffer with it and passes it on to SetBlock, so both use
    // one stride.
    uint32_t mElementSize;
};

// Blocks of every kind of treatment: copied whole, names, patch points, sources, mixes.
constexpr Block kBlocks[] = {
    {eSnapshotBlock_Volume, 2},
    {eSnapshotBlock_Mute, 1},
    {eSnapshotBlock_Pan, 2},
    {eSnapshotBlock_HWInsert, cSnapshotHWInsertSize},
    {eSnapshotBlock_Delay, 4},
    {eSnapshotBlock_Input, cSnapshotInputSize},
    {eSnapshotBlock_AuxSet, sizeof(DM_SnapshotAuxSet)},
    {eSnapshotBlock_BusAssigns, sizeof(DM_SnapshotBusAssigns)},
    {eSnapshotBlock_HPF, 2},
    {eSnapshotBlock_GateSideChain, 4},
    {eSnapshotBlock_GEQ, sizeof(DM_SnapshotGEQ)},
    {eSnapshotBlock_MatrixSourceLinks, sizeof(DM_SnapshotMixSourceLinks)},
    {eSnapshotBlock_MatrixSourceIndexes, sizeof(DM_SnapshotMixSourceIndexes)},
    {eSnapshotBlock_GroupToMainBus, 1},
};

// The instantiation fills these fields by position, so a field added or moved here changes the
// meaning of every case there.
struct Case
{
    // Also becomes the suffix of the test name, so it must be unique among the cases and hold only
    // characters that gtest accepts in a name.
    const char* mName;
    std::vector<uint16_t> mList;
    // Elements of the volume block; fewer than the list cuts a run short and leaves the last
    // strips without one (each reported).
    int32_t mVolumes;
    // The console's channels (0: no console installed), every third of them stereo.
    int32_t mChannels;
    // Channels 0-39 move up by two; the others stay.
    bool mConvertor;
    // The file's bus and panning modes differ from the console's.
    bool mModesChange;
};

// gtest finds this by argument-dependent lookup and prints the name for the parameter instead of a
// dump of the struct's bytes.
void PrintTo(const Case& inCase, std::ostream* outStream)
{
    *outStream << inCase.mName;
}

// Tries indexes 0 to 95 for each type and keeps those that IsValid accepts, so types with fewer
// strips drop out early. The result runs type by type with rising indexes, which is what gives the
// list long runs of neighbours. Stepping through the types relies on the enumerators being
// consecutive.
std::vector<uint16_t> AllStrips()
{
    std::vector<uint16_t> list;
    for (int32_t type = eStripType_Input_MicLine; type <= eStripType_VCA; ++type)
        for (int32_t index = 0; index < 96; ++index)
        {
            const DM_StripType strip =
                DM_StripType::Make(static_cast<uint32_t>(type), static_cast<uint32_t>(index));
            if (strip.IsValid())
                list.push_back(strip.mValue);
        }
    return list;
}

// The edits depend on their order, since the positions are those of the list as the earlier steps
// left it.
std::vector<uint16_t> Damaged()
{
    std::vector<uint16_t> list = AllStrips();
    list[6] |= 0xB000;   // bits above the 12 of a strip
    list[20] = list[12]; // a repeat
    std::swap(list[30], list[31]);
    // Every later entry shifts by one, so the strip from position 140 is now at 100 and at 141 and
    // is applied twice.
    list.insert(list.begin() + 100, list[140]); // an output strip among the inputs
    // Cutting to 150 entries puts the ending value at position 150.
    list.resize(150);
    list.push_back(0x0F01); // names no strip: the walk ends here
    // Position 151 lies behind the end of the walk; applying it would advance the read positions
    // once more and show as a difference.
    list.push_back(list[3]);
    return list;
}

// Owns the memory that the read contexts and parameters are given pointers to, so these stay valid
// through the test body.
class SnapshotApplyTest : public testing::TestWithParam<Case>
{
protected:
    // A read context over random elements.
    void Fill(DM_SnapshotReadData& outData, int32_t inVolumes)
    {
        const int32_t count = cMaxNumberStrips;
        // The seed is fixed because Fill runs once for each side: both contexts must hold the same
        // bytes, or the comparison would say nothing about how they are applied. Changing the
        // order of the draws is harmless only because both sides share it.
        std::mt19937 random(17);
        for (const Block& block : kBlocks)
        {
            // The buffer is kept in the fixture rather than in a local, so the pointer passed to
            // SetBlock outlasts this call.
            Kt_Bytes& bytes = mBytes.emplace_back(block.mElementSize * static_cast<size_t>(count));
            for (uint8_t& byte : bytes)
                byte = static_cast<uint8_t>(random());
            // Patch points that exist, so that a side written in error shows.
            const bool input = block.mBlock == eSnapshotBlock_Input;
            // The first four bytes of such an element are replaced by two 16-bit words, the left
            // point at offset 0 and the right one at offset 2. Any further bytes stay random.
            if (input || block.mBlock == eSnapshotBlock_HWInsert)
                for (int32_t i = 0; i < count; ++i)
                    for (int32_t side = 0; side < 2; ++side)
                    {
                        DM_PatchBayIO point;
                        // Points are numbered from 1 and wrap at the maximum: strip 0 gets 1 and
                        // 2, strip 1 gets 3 and 4.
                        if (input)
                            point.SetFromNthInput(1 + (2 * i + side) % cMaxNumberInputs);
                        else
                            point.SetFromNthOutput(1 + (2 * i + side) % cMaxNumberOutputs);
                        const uint16_t word = point.Get12Bits();
                        memcpy(&bytes[i * block.mElementSize + 2 * side], &word, 2);
                    }
            // Only the volume block is given another count. Its buffer still has an element for
            // each possible strip, so the shortage lies in the stated count and not in the memory.
            outData.SetBlock(block.mBlock, bytes.data(),
                             block.mBlock == eSnapshotBlock_Volume ? inVolumes : count,
                             block.mElementSize);
        }
        // Name lengths cycle from 1 to 16 characters: strip 15 writes 16 of them, strip 16 is back
        // to one.
        for (int32_t i = 0; i < count; ++i)
            for (int32_t c = 0; c < 1 + i % 16; ++c)
                outData.mNames[i].mText[c] = static_cast<char>('A' + (i + c) % 26);
        // The names and matrix mixes are arrays inside the context itself, so these two blocks
        // point back into outData.
        outData.SetBlock(eSnapshotBlock_Name, reinterpret_cast<const uint8_t*>(outData.mNames),
                         count, sizeof(DM_Name<16>));
        for (int32_t i = 0; i < count; ++i)
            outData.mMatrixMixes[i % cMaxNumberMatrixOutputStrips].mLevel[i % 12] =
                static_cast<uint16_t>(random());
        outData.SetBlock(eSnapshotBlock_MatrixMix,
                         reinterpret_cast<const uint8_t*>(outData.mMatrixMixes),
                         cMaxNumberMatrixOutputStrips, sizeof(DM_SnapshotMatrixMix));
    }

    // Each call starts from fresh parameters, which keeps the notes of the two sides apart. The
    // convertor and file pointers refer to fixture members.
    DM_SnapshotReadParams Params(const Case& inCase)
    {
        DM_SnapshotReadParams params;
        if (inCase.mConvertor)
            params.mMicLineConvertor = &mConvertor;
        if (inCase.mModesChange)
        {
            params.mCurrentBusMode = 1;
            params.mCurrentLCRMode = 1;
            mFile.mBusConfigMode = 0;
            mFile.mLCRNotLRM = false;
            params.mFileConfig = &mFile;
        }
        return params;
    }

    SnapshotApplyTest()
    {
        for (int32_t channel = 0; channel < cMaxNumberMicLineInputStrips; ++channel)
        {
            DM_MicLineConvertor::Entry entry;
            // Channel 0 goes to 2 and 39 to 41, while 40 and 41 stay. Channels 40 and 41 are thus
            // each the target of two strips, and the one later in the list must win; nothing moves
            // to channels 0 and 1.
            entry.mLeft = {channel < 40 ? channel + 2 : channel, true};
            mConvertor.SetEntry(channel, entry);
        }
    }

    std::vector<Kt_Bytes> mBytes;
    DM_MicLineConvertor mConvertor;
    CME_ConfigDescriptor mFile{};
};

TEST_P(SnapshotApplyTest, RunsApplyAsStripByStripApplicationDoes)
{
    const Case& c = GetParam();
    // Stays null when the case has no channels, so no console is constructed; otherwise it lives
    // until the test ends, through both ways of applying.
    std::unique_ptr<Kt::Kt_StripCountConsole> console;
    if (c.mChannels > 0)
    {
        console = std::make_unique<Kt::Kt_StripCountConsole>();
        console->mCounts[eStripType_Input_MicLine] = c.mChannels;
        // Channels 0, 3, 6 and so on are stereo: 16 of 48, or 32 of 96.
        for (int32_t channel = 0; channel < c.mChannels; channel += 3)
            console->mStereo[DM_StripType(eStripType_Input_MicLine, channel).mValue] = true;
    }
    const auto* list = reinterpret_cast<const uint8_t*>(c.mList.data());
    // Counts strips, although the list itself is passed as bytes.
    const int32_t count = static_cast<int32_t>(c.mList.size());
    DM_SnapshotStripScope stored;
    for (uint32_t bit = 0; bit < cMaxNumberStrips; bit += 2)
        stored.Set(bit, false);

    auto record = std::make_unique<DM_SnapshotStripData>();
    auto data = std::make_unique<DM_SnapshotReadData>();
    Fill(*data, c.mVolumes);
    DM_SnapshotReadParams params = Params(c);
    DM_SnapshotStripScope applied(false);
    // A copy, because ApplyStoredStrips rewrites the scope in place and the loop below still needs
    // the stored bits.
    DM_SnapshotStripScope scope = stored;
    record->ApplyStoredStrips(list, count, *data, applied, &scope, params);

    // Each listed strip alone, in mode 0 onto itself or the channel it moves to.
    auto expected = std::make_unique<DM_SnapshotStripData>();
    auto alone = std::make_unique<DM_SnapshotReadData>();
    Fill(*alone, c.mVolumes);
    // Called once the blocks are set, since this side goes to ApplyStrip directly and not through
    // ApplyStoredStrips.
    alone->ListPresentBlocks();
    DM_SnapshotReadParams expectedParams = Params(c);
    DM_SnapshotStripScope expectedApplied(false);
    // Starts empty, so a strip that the list does not name must end up outside the scope.
    DM_SnapshotStripScope expectedScope(false);
    for (int32_t i = 0; i < count; ++i)
    {
        DM_StripType strip;
        if (!strip.SetFrom12Bits(c.mList[i]) || strip.IsNone())
            break;
        DM_StripType target = strip;
        if (c.mConvertor && strip.GetType() == eStripType_Input_MicLine && strip.GetIndex() < 40)
            target = DM_StripType(eStripType_Input_MicLine, strip.GetIndex() + 2);
        expected->ApplyStrip(target, *alone, 0, expectedApplied, expectedParams);
        // The bit is read at the strip's old place and written at its new one: with the convertor,
        // channel 5's bit lands on channel 7.
        expectedScope.Set(static_cast<uint32_t>(target.GetLinearIndex()),
                          stored.Get(static_cast<uint32_t>(strip.GetLinearIndex())));
        // Advances by the listed strip, not the target, because elements are stored in list order
        // wherever they are applied. It must follow ApplyStrip, which reads at the current
        // position.
        alone->Advance(strip, 1);
    }

    // Stops at the first difference, so one misplaced block does not flood the output.
    for (size_t at = 0; at < sizeof(DM_SnapshotStripData); ++at)
        if (reinterpret_cast<const uint8_t*>(record.get())[at] !=
            reinterpret_cast<const uint8_t*>(expected.get())[at])
        {
            ADD_FAILURE() << "first difference at byte " << at;
            break;
        }
    EXPECT_TRUE(applied == expectedApplied);
    EXPECT_TRUE(scope == expectedScope);
    EXPECT_EQ(params.mConversionNotes, expectedParams.mConversionNotes);
    // Both ways must also have consumed the same number of elements of each block.
    EXPECT_EQ(memcmp(data->mReadIndexes, alone->mReadIndexes, sizeof(data->mReadIndexes)), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, SnapshotApplyTest,
    testing::Values(Case{"EveryStrip", AllStrips(), cMaxNumberStrips, 0, false, false},
                    Case{"FewerChannelsSomeStereo", AllStrips(), cMaxNumberStrips, 48, false,
                         false},
                    Case{"ShortVolumes", AllStrips(), 150, 96, false, false},
                    Case{"DamagedList", Damaged(), cMaxNumberStrips, 96, false, false},
                    Case{"MovedChannels", AllStrips(), cMaxNumberStrips, 96, true, false},
                    Case{"ModesChange", AllStrips(), cMaxNumberStrips, 0, false, true}),
    [](const testing::TestParamInfo<Case>& inInfo) { return std::string(inInfo.param.mName); });
} // namespace
