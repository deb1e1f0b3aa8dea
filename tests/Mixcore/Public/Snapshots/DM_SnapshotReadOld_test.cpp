// Snapshots of the 1.0 and 1.1 releases: storages of named entries built by hand, as those
// releases wrote them.
#include "Mixcore/Public/Snapshots/DM_Snapshot.h"
#include "Mixcore/Public/Snapshots/DM_SnapshotReadParams.h"
#include "Storage/St_Serial.h"
#include "Storage/St_Storage.h"

#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Mixcore/Public/Snapshots/Kt_SnapshotStreams.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
// Old-format snapshots are assembled entry by entry in a storage and read with ReadOldFormat on a
// console of fixed strip counts. Raw stores an array under an entry name and Strips stores the
// list that ties the elements to strips; both have to run before Read. The tests then look at the
// values in the record, at the data type scope and at the conversion notes gathered in the shared
// parameters. Blocks that should stay untouched are compared with a default snapshot.
constexpr int32_t kVersion1_0 = 18;
constexpr int32_t kVersion1_1 = 22;

// Positions in the data type scope, as its Get takes them; they are bit numbers and not masks.
enum : uint32_t
{
    kPreAmpBit = 0,
    kMonitorAuxBit = 3,
    kFXAuxBit = 4,
    kPanBit = 6,
    kFaderBit = 7,
    kVCABit = 10,
    kDelayBit = 18,
};

// Each test gets a new storage, console and parameters, so entries and notes do not carry over
// from one test to the next.
class SnapshotReadOldTest : public testing::Test
{
protected:
    SnapshotReadOldTest()
    {
        mConsole.mCounts = {{eStripType_Input_MicLine, 48},
                            {eStripType_Input_FXReturn, 8},
                            {eStripType_Output_Aux, 8}};
        // The later of the two versions is the default; tests of the earlier one change it before
        // they read.
        mParams.mDocumentVersion = kVersion1_1;
    }

    // T decides the stored width, so it must match the entry: two values are 2 bytes as uint8_t
    // but 8 bytes as uint32_t.
    template <class T> void Raw(const char* inName, const std::vector<T>& inElements)
    {
        auto raw = std::make_unique<St_Raw>();
        raw->SetData(inElements.data(), static_cast<uint32_t>(inElements.size() * sizeof(T)));
        mStorage.SetElement(inName, std::move(raw));
    }
    // The order given here is the order in which the elements of the other entries are matched to
    // strips.
    void Strips(std::initializer_list<DM_StripType> inStrips)
    {
        std::vector<uint16_t> values;
        for (const DM_StripType strip : inStrips)
            values.push_back(strip.mValue);
        Raw("Scoped Strips", values);
    }
    // Passes null for the scope argument; a test that needs one calls ReadOldFormat itself.
    std::unique_ptr<DM_Snapshot> Read()
    {
        auto snapshot = std::make_unique<DM_Snapshot>();
        snapshot->ReadOldFormat(mStorage, 0, mParams, nullptr);
        return snapshot;
    }

    Kt::Kt_StripCountConsole mConsole;
    St_Storage mStorage;
    DM_SnapshotReadParams mParams;
    // Gives the values a block has when a read leaves it alone, so the tests need not spell out
    // the defaults.
    const DM_Snapshot mFresh;
};

// The names count from 1, the strip indexes from 0.
const DM_StripType kChannel1(eStripType_Input_MicLine, 0);
const DM_StripType kChannel2(eStripType_Input_MicLine, 1);
const DM_StripType kChannel3(eStripType_Input_MicLine, 2);
const DM_StripType kChannel4(eStripType_Input_MicLine, 3);

TEST_F(SnapshotReadOldTest, WithoutTheStripListOnlyTheAttributesAndDataTypesAreRead)
{
    // The fields have no tags and are told apart by their order alone: name, comment, time code,
    // trigger flag, crossfade time.
    auto attributes = std::make_unique<St_Serial>();
    attributes->Put("Opening act, a name longer than thirty-one bytes");
    attributes->Put("Comment");
    attributes->Put(uint32_t{0x01020304});
    attributes->Put(uint8_t{1});
    attributes->Put(uint32_t{25});
    mStorage.SetElement("Attributes", std::move(attributes));
    Raw<uint16_t>("Vol", {100, 200});
    const auto read = Read();
    // The stored name is cut to its first 31 characters, which end at "than".
    EXPECT_EQ(std::string(read->GetName().c_str()), "Opening act, a name longer than");
    EXPECT_EQ(std::string(read->GetComment().c_str()), "Comment");
    EXPECT_EQ(read->mTimeCode.mValue, 0x01020304u);
    EXPECT_TRUE(read->mIsTimeCodeTriggered);
    EXPECT_EQ(read->mXFadeTime, 25);
    // The presence of "Vol" is enough to set the fader bit, although its 100 and 200 belong to no
    // strip and are not applied.
    EXPECT_TRUE(read->GetDataTypeScope()->Get(kFaderBit));
    EXPECT_EQ(*read->GetStripData().GetStripVolume(0), *mFresh.GetStripData().GetStripVolume(0));
}

TEST_F(SnapshotReadOldTest, EightPairAuxSetsOfVersion18)
{
    mParams.mDocumentVersion = kVersion1_0;
    // Four strips of 48 bytes: eight pairs of six bytes each.
    std::vector<uint8_t> sets(4 * 48);
    for (size_t i = 0; i < sets.size(); ++i)
        sets[i] = static_cast<uint8_t>(i + 1);
    Raw("Aux", sets);
    // A false "Aux Mon" clears only the monitor bit; the FX bit still follows from the "Aux"
    // entry.
    auto monitor = std::make_unique<St_Bool>(false);
    mStorage.SetElement("Aux Mon", std::move(monitor));
    Strips({kChannel1, kChannel2, kChannel3, kChannel4});
    const auto read = Read();
    for (int32_t strip = 0; strip < 4; ++strip)
    {
        const DM_SnapshotAuxSet& set = *read->GetStripData().GetInputStripAuxSet(strip);
        EXPECT_EQ(memcmp(set.mPairs, &sets[strip * 48], 48), 0) << strip;
        // The record's set has four more pairs than the old one, 24 bytes, and these must be zero.
        const uint8_t zero[24] = {};
        EXPECT_EQ(memcmp(&set.mPairs[8], zero, sizeof(zero)), 0) << strip;
    }
    EXPECT_FALSE(read->GetDataTypeScope()->Get(kMonitorAuxBit));
    EXPECT_TRUE(read->GetDataTypeScope()->Get(kFXAuxBit));
}

// More old sets than there are input strips (even more than strips) are cut to the input strips.
TEST_F(SnapshotReadOldTest, OldAuxSetsBeyondTheInputStripsAreClamped)
{
    mParams.mDocumentVersion = kVersion1_0;
    std::vector<uint8_t> sets(170 * 48, 0x5C);
    Raw("Aux", sets);
    Strips({kChannel1});
    // Taken just before the read, so that only messages logged by it are searched.
    KtLog::Mark mark;
    const auto read = Read();
    // This is the text of the checked condition, so rewording that condition in the reader breaks
    // the test.
    EXPECT_NE(mark.Since().find("numberOldInputStripAuxSets >= 0 && numberOldInputStripAuxSets "
                                "<= cMaxNumberInputStrips"),
              std::string::npos);
    // With no "Aux Mon" entry, "Aux" alone puts both aux types in the scope.
    EXPECT_TRUE(read->GetDataTypeScope()->Get(kMonitorAuxBit));
    EXPECT_TRUE(read->GetDataTypeScope()->Get(kFXAuxBit));
    EXPECT_EQ(memcmp(read->GetStripData().GetInputStripAuxSet(0)->mPairs, sets.data(), 48), 0);
}

TEST_F(SnapshotReadOldTest, PreampsCarryTheDelays)
{
    // Each strip has two words, the preamp and then its delay: 0x11111111 with 480, then
    // 0x22222222 with 960.
    Raw<uint32_t>("Pre2", {0x11111111, 480, 0x22222222, 960});
    Strips({kChannel1, kChannel2});
    const auto read = Read();
    EXPECT_TRUE(read->GetDataTypeScope()->Get(kPreAmpBit));
    EXPECT_TRUE(read->GetDataTypeScope()->Get(kDelayBit));
    uint32_t preamp = 0;
    memcpy(&preamp, read->GetStripData().GetInputStripPreAmp(1), 4);
    EXPECT_EQ(preamp, 0x22222222u);
    EXPECT_EQ(*read->GetStripData().GetAudioStripDelay(0), 480u);
    EXPECT_EQ(*read->GetStripData().GetAudioStripDelay(1), 960u);
    // Only channels are scoped: no output delays to report.
    EXPECT_EQ(mParams.mConversionNotes & cSnapshotNote_DelaysOfOutputs, 0u);
}

TEST_F(SnapshotReadOldTest, ARawEntryOfPartialElementsIsAbsent)
{
    // Seven bytes make three two-byte pans with one byte left over; the whole entry is dropped,
    // not just the odd byte.
    Raw<uint8_t>("Pan", {1, 2, 3, 4, 5, 6, 7});
    Strips({kChannel1});
    const auto read = Read();
    EXPECT_FALSE(read->GetDataTypeScope()->Get(kPanBit));
    EXPECT_EQ(read->GetStripData().GetAudioStripPan(0)->mPan,
              mFresh.GetStripData().GetAudioStripPan(0)->mPan);
}

// A per-strip entry that holds another kind of fragment under its name is reported and absent.
TEST_F(SnapshotReadOldTest, AnEntryThatIsNotRawIsReportedAndAbsent)
{
    // The value would be a valid volume; only the kind of fragment around it is wrong.
    auto volumes = std::make_unique<St_Serial>();
    volumes->Put(uint16_t{100});
    mStorage.SetElement("Vol", std::move(volumes));
    Strips({kChannel1});
    KtLog::Mark mark;
    const auto read = Read();
    EXPECT_NE(mark.Since().find("'raw != 0' failed"), std::string::npos);
    EXPECT_FALSE(read->GetDataTypeScope()->Get(kFaderBit));
    EXPECT_EQ(*read->GetStripData().GetStripVolume(0), *mFresh.GetStripData().GetStripVolume(0));
}

TEST_F(SnapshotReadOldTest, ConversionNotesForVCAsAndOutputDelays)
{
    Raw<uint8_t>("VCA", {1});
    Raw<uint32_t>("Pre2", {0, 0});
    const DM_StripType aux1(eStripType_Output_Aux, 0);
    Strips({aux1});
    // Every strip is out of this scope, so the bits found set afterwards come from the read: the
    // VCAs through the "VCA" entry, the aux through the strip list.
    DM_Snapshot noScope;
    noScope.SetStripScopeAll(false);
    auto read = std::make_unique<DM_Snapshot>();
    read->ReadOldFormat(mStorage, 0, mParams, &noScope);
    for (int32_t vca = 0; vca < cMaxNumberVCAStrips; ++vca)
        EXPECT_TRUE(read->GetStripScope()->Get(
            static_cast<uint32_t>(DM_StripType(eStripType_VCA, vca).GetLinearIndex())));
    EXPECT_TRUE(read->GetStripScope()->Get(static_cast<uint32_t>(aux1.GetLinearIndex())));
    // Equality rather than a bit test, so an extra note fails as well.
    EXPECT_EQ(mParams.mConversionNotes, cSnapshotNote_VCAsScoped | cSnapshotNote_DelaysOfOutputs);

    // Groups and ZK mixes held no delays.
    mParams.mConversionNotes = 0;
    // "Pre2" stays in the storage, so the strip types alone decide whether the delay note appears.
    mStorage.RemoveElement<St_Raw>("VCA");
    Strips({DM_StripType(eStripType_Output_Group, 0), DM_StripType(eStripType_Output_ZK, 0)});
    read->ReadOldFormat(mStorage, 0, mParams, &noScope);
    EXPECT_EQ(mParams.mConversionNotes, 0u);
}
} // namespace
