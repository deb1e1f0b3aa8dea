// Snapshot streams: the sections written, and what a read makes of them on a console of another
// configuration.
#include "Mixcore/Public/Engine/CME_ConfigDescriptor.h"
#include "Mixcore/Public/Snapshots/DM_Snapshot.h"
#include "Mixcore/Public/Snapshots/DM_SnapshotReadParams.h"
#include "Mixcore/Public/Snapshots/DM_SnapshotSections.h"

#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Mixcore/Public/Snapshots/Kt_SnapshotRandom.h"
#include "tests/Mixcore/Public/Snapshots/Kt_SnapshotStreams.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using Kt::Kt_Bytes;

// Snapshots are written to a stream, sometimes altered there, and read into new records. This
// fixture supplies the console whose strip counts decide what gets written; the next one adds
// whole-stream writing and reading, and the last splits a stream into pairs of section id and
// body, which tests edit, drop or shorten before the sections are joined and read again. Reads
// within a test share one set of parameters, where a test puts the convertor or the file's modes
// beforehand.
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

    // Declared before the snapshot, so it is constructed first and destroyed last.
    Kt::Kt_StripCountConsole mConsole;
    std::unique_ptr<DM_Snapshot> mSnapshot = std::make_unique<DM_Snapshot>();
};

// Adding a section, or changing an element's size, has to be matched in the table below.
TEST_F(SnapshotSerialTest, WritesEverySectionWithOneElementPerListedStrip)
{
    mSnapshot->SetName("Verse 2");
    St_Serial stream;
    mSnapshot->Write(stream);
    const auto sections = Kt::Sections(Kt::StreamBytes(stream));

    // All listed strips, 107 in total.
    constexpr uint32_t n = 48 + 8 + 16 + 8 + 8 + 8 + 3 + 8;
    // nA leaves out the 8 VCAs (99), nI counts microphone channels and FX returns (56), nC the
    // channels alone (48), and nM what remains of nA without the inputs (43).
    constexpr uint32_t nA = n - 8, nI = 56, nC = 48, nM = nA - nI;
    struct Size
    {
        int mId;
        uint32_t mSize;
    };
    // Section 6, for example, is a four-byte count followed by 107 strips of two bytes, 218 bytes
    // in all.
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
    // Sections 0 and 5 must be present, but their sizes are not checked.
    std::vector<int> expectedIds = {0, 5};
    for (const Size& size : sizes)
        expectedIds.push_back(size.mId);
    // Sorted to bring section 5 into its place; the comparison therefore also requires the stream
    // to hold its sections in rising order without repeats.
    std::sort(expectedIds.begin(), expectedIds.end());
    ASSERT_EQ(ids, expectedIds);
    for (const auto& [id, body] : sections)
        for (const Size& size : sizes)
            if (size.mId == id)
            {
                EXPECT_EQ(body.size(), size.mSize) << "section " << id;
            }

    // The listing runs type by type, index by index.
    const Kt_Bytes& list = sections[6].second;
    uint16_t first = 0, last = 0;
    memcpy(&first, &list[4], 2);
    // The last strip starts at byte 4 + 2 * 106 = 216.
    memcpy(&last, &list[4 + 2 * (n - 1)], 2);
    EXPECT_EQ(first, DM_StripType(eStripType_Input_MicLine, 0).mValue);
    EXPECT_EQ(last, DM_StripType(eStripType_VCA, 7).mValue);
    // Names are texts: "Verse 2", a zero, then the empty comment's zero.
    const Kt_Bytes& attributes = sections[0].second;
    // The explicit length of 8 keeps the zero in the expected string, which would otherwise end
    // before it.
    EXPECT_EQ(std::string(attributes.begin(), attributes.begin() + 8), std::string("Verse 2\0", 8));
}
} // namespace

namespace
{
// Inverts GetLinearIndex by search: for each type it takes the distance from that type's first
// strip as a candidate index. If a type began at 96, linear index 98 would give candidate 2. An
// index that fits no type returns a default strip.
DM_StripType StripOfLinearIndex(uint32_t inLinear)
{
    for (int32_t type = eStripType_Input_MicLine; type <= eStripType_VCA; ++type)
    {
        const DM_StripType first(static_cast<EStripType>(type), 0);
        const int32_t index = static_cast<int32_t>(inLinear) - first.GetLinearIndex();
        // The candidate is converted back and compared, since the distance alone could reach past
        // the end of a type into the next one.
        if (index >= 0 && index < 96 &&
            DM_StripType(static_cast<EStripType>(type), index).IsValid() &&
            DM_StripType(static_cast<EStripType>(type), index).GetLinearIndex() ==
                static_cast<int32_t>(inLinear))
            return DM_StripType(static_cast<EStripType>(type), index);
    }
    return DM_StripType();
}

// Adds writing to bytes and reading from them, both under whatever channel count the console has
// at that moment.
class SnapshotRoundTripTest : public SnapshotSerialTest
{
protected:
    // Affects every later write and read, so the calls around it must stay in order.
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
    // A failed read is reported but the record is still returned, so the caller's own checks also
    // run.
    std::unique_ptr<DM_Snapshot> ReadBack(const Kt_Bytes& inBytes)
    {
        St_Serial stream;
        stream.Reserve(static_cast<uint32_t>(inBytes.size()));
        stream.Write(inBytes.data(), static_cast<uint32_t>(inBytes.size()));
        auto snapshot = std::make_unique<DM_Snapshot>();
        EXPECT_TRUE(snapshot->Read(stream, mParams));
        return snapshot;
    }

    // One object for all reads of a test; its conversion notes are not cleared between them.
    DM_SnapshotReadParams mParams;
};

// Random snapshots written at 48 channels, read at 96 and written at 48 again give the same bytes;
// channels 49-96 stay reset and out of the scope. The other way round gives the same snapshot for
// the channels both have.
TEST_F(SnapshotRoundTripTest, RandomSnapshotsSurviveAChangeOfChannelCount)
{
    // The argument matches the smaller of the two channel counts, the one the source is written
    // at.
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
        // More channels than the stream lists is no reason for a conversion note.
        EXPECT_EQ(mParams.mConversionNotes, 0u);
        const DM_Snapshot fresh;
        for (int32_t channel = 48; channel < 96; ++channel)
        {
            const DM_StripType strip(eStripType_Input_MicLine, channel);
            EXPECT_FALSE(at96->GetStripScope()->Get(static_cast<uint32_t>(strip.GetLinearIndex())));
            EXPECT_EQ(*at96->GetStripData().GetMicLineStripHPF(channel),
                      *fresh.GetStripData().GetMicLineStripHPF(channel));
        }
        // Has to be written before the console goes back to 48 channels; these bytes are the input
        // for the opposite direction.
        const Kt_Bytes at96Bytes = Written(*at96);

        SetChannels(48);
        // First direction: the record read at 96 channels gives the original bytes again once the
        // console has 48.
        Kt::ExpectSameStream(Written(*at96), at48);
        // Second direction: a 96-channel stream read at 48, where the extra channels must drop out
        // without disturbing the others.
        const std::unique_ptr<DM_Snapshot> back = ReadBack(at96Bytes);
        Kt::ExpectSameStream(Written(*back), at48);
        // Both identities must survive two reads in a row; neither may be replaced by a new one.
        EXPECT_EQ(back->GetSnapshotUID(), source.GetSnapshotUID());
        EXPECT_EQ(back->GetSnapshotID(), source.GetSnapshotID());
    }
}
// On a console that has every strip, nothing of a snapshot is lost between write and read.
TEST_F(SnapshotRoundTripTest, FullConsoleWriteReadWriteIsByteIdentical)
{
    // With no counts entered, the console limits no strip type.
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

namespace
{
using SectionList = std::vector<std::pair<int, Kt_Bytes>>;

// Adds the editing of single sections, so that a test can damage one and leave the rest as
// written.
class SnapshotEdgeTest : public SnapshotRoundTripTest
{
protected:
    SectionList WrittenSections() { return Kt::Sections(Written(*mSnapshot)); }
    // Returns a reference into the list, which is good only until sections are removed or the list
    // is assigned again.
    static Kt_Bytes& Body(SectionList& ioSections, int inId)
    {
        for (auto& section : ioSections)
            if (section.first == inId)
                return section.second;
        ADD_FAILURE() << "no section " << inId;
        // Static, because the reference returned for an absent section must outlive the call.
        static Kt_Bytes none;
        return none;
    }
    // Shifts the sections behind the removed one, so references obtained from Body before it must
    // not be used afterwards.
    static void Remove(SectionList& ioSections, int inId)
    {
        std::erase_if(ioSections, [&](const auto& inSection) { return inSection.first == inId; });
    }
    // Copies the value's memory as it is, so T has to be a plain type with the layout that the
    // stream uses.
    template <class T> static Kt_Bytes BytesOf(const T& inValue)
    {
        Kt_Bytes bytes(sizeof(T));
        memcpy(bytes.data(), &inValue, sizeof(T));
        return bytes;
    }
    // Bodies may have changed size, as the stream is built anew from the list. The record is
    // returned even when failure is expected, which lets a test examine what had been read by
    // then.
    std::unique_ptr<DM_Snapshot> Read(const SectionList& inSections, bool inExpected = true)
    {
        St_Serial stream;
        const Kt_Bytes bytes = Kt::JoinSections(inSections);
        stream.Reserve(static_cast<uint32_t>(bytes.size()));
        stream.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
        auto snapshot = std::make_unique<DM_Snapshot>();
        EXPECT_EQ(snapshot->Read(stream, mParams), inExpected);
        return snapshot;
    }
};

TEST_F(SnapshotEdgeTest, AttributesOfOlderStreamsTakeTheirDefaults)
{
    // These differ from what an older stream should give, so a default found after the read cannot
    // be the written value.
    mSnapshot->mIsLocked = true;
    mSnapshot->mTempo = 90000;
    mSnapshot->mNotifyLinkOnRecall = false;
    mSnapshot->mXFadeTime = 12;
    SectionList sections = WrittenSections();
    Kt_Bytes& attributes = Body(sections, eSnapshotSection_Attributes);
    // One byte for the lock, four for the tempo and one for the link flag. The crossfade time lies
    // before them and must survive.
    attributes.resize(attributes.size() - 6); // locked, tempo, link flag
    const auto read = Read(sections);
    EXPECT_FALSE(read->mIsLocked);
    EXPECT_EQ(read->mTempo, cDefaultSnapshotTempo);
    EXPECT_TRUE(read->mNotifyLinkOnRecall);
    EXPECT_EQ(read->mXFadeTime, 12);
}

// A word of 0x40000000 or more is a Locate, whatever its top bits; below that bits 24-29 give the
// kind, also one outside the table. Every word is kept as it was stored.
TEST_F(SnapshotEdgeTest, MIDISectionKeepsTwentyMessages)
{
    // 0x2A000001 is below the limit and has 0x2A in bits 24-29, hence kind 42; 0x5A000000 is above
    // it and becomes a Locate despite its other bits.
    const struct
    {
        uint32_t mWord;
        int32_t mKind;
    } kinds[] = {
        {0x5A000000u, eMIDIMsgKind_MMCLocate}, {0x80000000u, eMIDIMsgKind_MMCLocate},
        {0xFF123456u, eMIDIMsgKind_MMCLocate}, {0x2A000001u, 42},
        {0x0712345Fu, eMIDIMsgKind_PitchBend},
    };
    SectionList sections = WrittenSections();
    Kt_Bytes midi = BytesOf(uint32_t{25});
    for (uint32_t i = 0; i < 25; ++i)
    {
        // The index stops at the last entry, so messages 6 to 25 all repeat the pitch bend word.
        const Kt_Bytes word = BytesOf(kinds[std::min<size_t>(i, std::size(kinds) - 1)].mWord);
        midi.insert(midi.end(), word.begin(), word.end());
    }
    Body(sections, eSnapshotSection_MIDIMsgs) = midi;
    const KtLog::Mark mark;
    const auto read = Read(sections);
    ASSERT_EQ(read->GetNumberMIDIMsgs(), 20u);
    for (size_t i = 0; i < std::size(kinds); ++i)
    {
        DM_MIDIMsg msg;
        // Messages are numbered from 1.
        ASSERT_TRUE(read->GetNthMIDIMsg(static_cast<int32_t>(i + 1), msg));
        EXPECT_EQ(msg.GetKind(), kinds[i].mKind) << std::hex << kinds[i].mWord;
        EXPECT_EQ(msg.GetPackedData(), kinds[i].mWord);
    }
    // Of the 25 messages, 20 fit; each of the other five is reported separately.
    EXPECT_EQ(KtLog::Count(mark.Since(), "AddMIDIMsg(DM_MIDIMsg(msg))"), 5u);
}

TEST_F(SnapshotEdgeTest, OnlyStripOutputsArePatched)
{
    DM_OutputUser plugIn;
    // A valid user of an output, but a plug-in and not a strip.
    ASSERT_TRUE(plugIn.InitAsPlugInOutput(3, 2));
    SectionList sections = WrittenSections();
    Kt_Bytes& outputs = Body(sections, eSnapshotSection_OutputPatching);
    const uint32_t raw = plugIn.GetRaw();
    // Assignment 6 is the sixth four-byte word, at offset 20; assignments are numbered from 1.
    memcpy(&outputs[4 * 5], &raw, 4);
    const auto read = Read(sections);
    EXPECT_EQ(read->GetOutputAssignments()->GetNthAssignment(6).GetRaw(), DM_OutputUser::cDefault);
}

TEST_F(SnapshotEdgeTest, MixesComeFromThe25SectionsAlone)
{
    // Gives the written mix a level that differs from a new record, so a level taken from any
    // other section would show.
    mSnapshot->GetStripData().GetMatrixStripMix(0)->SetSourceLevel(0, true, 100);
    SectionList sections = WrittenSections();
    Remove(sections, eSnapshotSection_Strip_MatrixMixV2_5);
    Remove(sections, eSnapshotSection_Strip_ZKMixV2_5);
    const auto read = Read(sections);
    const DM_Snapshot fresh;
    EXPECT_EQ(memcmp(read->GetStripData().GetMatrixStripMix(0),
                     fresh.GetStripData().GetMatrixStripMix(0), sizeof(DM_SnapshotMatrixMix)),
              0);
}

TEST_F(SnapshotEdgeTest, MatrixPansNeedAllEightRecords)
{
    mSnapshot->GetStripData().GetMatrixStripMix(1)->SetSourcePan(0, 40);
    SectionList sections = WrittenSections();
    // Leaves seven records of 12 bytes. The record of strip index 1 is still complete among them,
    // yet its pan of 40 must not be applied.
    Body(sections, eSnapshotSection_Strip_Matrix_Pan).resize(7 * 12);
    const KtLog::Mark mark;
    const auto read = Read(sections);
    EXPECT_EQ(*read->GetStripData().GetMatrixStripMix(1)->GetSourcePan(0), 0);
    EXPECT_EQ(KtLog::Count(mark.Since(), "count == cMaxNumberMatrixOutputStrips"), 1u);
}

TEST_F(SnapshotEdgeTest, IdentitiesKeepTheCounterAheadOfThem)
{
    SectionList sections = WrittenSections();
    // Replaces the written identity with one far ahead of the counter.
    Body(sections, eSnapshotSection_SnapshotID) = BytesOf(uint32_t{500000});
    EXPECT_EQ(Read(sections)->GetSnapshotID(), 500000u);
    // Reading 500000 has moved the counter past it. This call uses up 500001, which is why the
    // next identity has to be greater.
    EXPECT_EQ(DM_Snapshot::TakeNextSnapshotID(), 500001u);
    // Without the section the record takes the counter's next identity.
    Remove(sections, eSnapshotSection_SnapshotID);
    const uint32_t taken = Read(sections)->GetSnapshotID();
    EXPECT_GT(taken, 500001u);
    // The identity taken by the read was the counter's latest, so the next one follows it
    // directly.
    EXPECT_EQ(DM_Snapshot::TakeNextSnapshotID(), taken + 1);
}

TEST_F(SnapshotEdgeTest, WithoutTheStripListTheReadFailsAfterTheAttributes)
{
    mSnapshot->SetName("Intro");
    mSnapshot->GetStripData().GetMicLineStripHPF(0)[0] = 321;
    SectionList sections = WrittenSections();
    Remove(sections, eSnapshotSection_ScopeStripTypes);
    // Reading stops with failure, but the name was read before that point and is kept.
    const auto read = Read(sections, false);
    EXPECT_EQ(std::string(read->GetName().c_str()), "Intro");
    EXPECT_NE(*read->GetStripData().GetMicLineStripHPF(0), 321);

    // A count the record cannot hold fails the same way.
    sections = WrittenSections();
    // The body is only the count, 164, with no strips behind it.
    Body(sections, eSnapshotSection_ScopeStripTypes) = BytesOf(uint32_t{164});
    Read(sections, false);
}

// Damaged counts and offsets: the block is left reset, nothing is written outside the record.
TEST_F(SnapshotEdgeTest, DamagedSectionsLeaveTheirBlocksReset)
{
    mSnapshot->GetStripData().GetMicLineStripHPF(0)[0] = 321;
    SectionList sections = WrittenSections();
    // Gives 200 two-byte elements; the first still holds 321, so a partial copy would be noticed.
    Body(sections, eSnapshotSection_Strip_HPF).resize(2 * 200); // more elements than strips
    const auto read = Read(sections);
    const DM_Snapshot fresh;
    EXPECT_EQ(*read->GetStripData().GetMicLineStripHPF(0),
              *fresh.GetStripData().GetMicLineStripHPF(0));

    // A section end past the stream.
    Kt_Bytes bytes = Kt::JoinSections(WrittenSections());
    const uint32_t past = static_cast<uint32_t>(bytes.size() + 100);
    // The end offset of the first section takes four bytes after the first byte of the stream.
    memcpy(&bytes[1], &past, 4);
    St_Serial stream;
    stream.Reserve(static_cast<uint32_t>(bytes.size()));
    stream.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    DM_Snapshot damaged;
    // The result is not checked: the read only has to come back without touching memory outside
    // the stream and the record.
    damaged.Read(stream, mParams);
}

// A stereo channel split into two mono channels: halves panned hard, the right side's patches on
// the second channel.
TEST_F(SnapshotEdgeTest, SplitChannelGivesTwoMonoChannels)
{
    // Left and right get different inputs and outputs, so a swapped or repeated side is seen.
    DM_SnapshotStripData& data = mSnapshot->GetStripData();
    DM_PatchBayIO left, right, insertLeft, insertRight;
    left.SetFromNthInput(3);
    right.SetFromNthInput(4);
    insertLeft.SetFromNthOutput(5);
    insertRight.SetFromNthOutput(6);
    *data.GetInputStripInput(2) = {left, right};
    data.GetAudioStripHWInsert(2)->mLeft = insertLeft;
    data.GetAudioStripHWInsert(2)->mRight = insertRight;
    *data.GetMicLineStripHPF(2) = 777;
    SectionList sections = WrittenSections();

    DM_MicLineConvertor convertor;
    DM_MicLineConvertor::Entry split;
    split.mType = eConversionType_Split;
    split.mLeft = {10, true};
    split.mRight = {11, true};
    // Channel index 2 becomes 10 for its left side and 11 for its right.
    convertor.SetEntry(2, split);
    // Points to a local of this test, so the parameters may be used for reading only while it
    // exists.
    mParams.mMicLineConvertor = &convertor;
    const auto read = Read(sections);
    const DM_SnapshotStripData& out = read->GetStripData();
    EXPECT_EQ(out.GetAudioStripPan(10)->mPan, -100);
    EXPECT_EQ(out.GetAudioStripPan(11)->mPan, 100);
    EXPECT_EQ(out.GetInputStripInput(10)->mLeft.GetRaw(), left.GetRaw());
    // The second channel is mono, so the former right input is found on its left side; the insert
    // below moves likewise.
    EXPECT_EQ(out.GetInputStripInput(11)->mLeft.GetRaw(), right.GetRaw());
    EXPECT_EQ(out.GetAudioStripHWInsert(11)->mLeft.GetRaw(), insertRight.GetRaw());
    EXPECT_EQ(*out.GetMicLineStripHPF(10), 777);
    // A value without sides is copied to both channels.
    EXPECT_EQ(*out.GetMicLineStripHPF(11), 777);
    // Channels that the convertor leaves unmapped are not applied.
    const DM_Snapshot fresh;
    EXPECT_EQ(*out.GetMicLineStripHPF(2), *fresh.GetStripData().GetMicLineStripHPF(2));
}

TEST_F(SnapshotEdgeTest, BusAndPanningModeChanges)
{
    DM_SnapshotStripData& data = mSnapshot->GetStripData();
    *data.GetGroupStripToMainBusAssigns(0) = 3;
    *data.GetInputStripBusAssigns(0) = {3, 0x55, 0x0F};
    SectionList sections = WrittenSections();
    CME_ConfigDescriptor file{};
    // The file has bus mode 1 and LCR panning, while the current modes are both 0, so both
    // conversions take part in one read.
    file.mBusConfigMode = 1;
    file.mLCRNotLRM = true;
    mParams.mFileConfig = &file;
    mParams.mCurrentBusMode = 0;
    mParams.mCurrentLCRMode = 0;
    const auto read = Read(sections);
    const DM_Snapshot fresh;
    // Groups under another bus mode are not applied.
    EXPECT_EQ(*read->GetStripData().GetGroupStripToMainBusAssigns(0),
              *fresh.GetStripData().GetGroupStripToMainBusAssigns(0));
    // The stored {3, 0x55, 0x0F} comes back as {1, 0, 0xFF}: of the main buses only the lowest bit
    // remains, the group assignments are cleared and all the stereo-or-link bits are set.
    const DM_SnapshotBusAssigns assigns = *read->GetStripData().GetInputStripBusAssigns(0);
    EXPECT_EQ(assigns.mMainBuses, 1);
    EXPECT_EQ(assigns.mGroupBuses, 0);
    EXPECT_EQ(assigns.mGroupStereoOrLinks, 0xFF);
}
} // namespace
