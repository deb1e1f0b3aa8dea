// Snapshot records: construction, reset and copy, attributes, the MIDI and plug-in lists with the
// settings they own, and the per-strip data.
#include "Mixcore/Public/Snapshots/DM_Snapshot.h"

#include "Mixcore/Public/Engine/FX_EffectSetting.h"
#include "Mixcore/Public/Snapshots/DM_PlugInSettingsTable.h"

#include "tests/LSCmn/Kt_LogSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The console's bus mode, settable.
struct FakeConfiguration : DM_IF_StripConfiguration
{
    // The object installs itself as the current configuration for as long as it lives. The
    // destructor puts back null and not an earlier object, so two of these must not overlap in one
    // test.
    FakeConfiguration() { sConfiguration = this; }
    ~FakeConfiguration() { sConfiguration = nullptr; }
    int32_t GetBusConfigMode() const override { return mBusMode; }
    bool IsLCRPanning() const override { return false; }
    // Public so that a test can switch the mode between two records. The mode matters while a
    // record is constructed and when a strip is reset, because both pick the starting group links
    // from it.
    int32_t mBusMode = 0;
};

// The second argument counts from zero within the strip type while the constant names count from
// one, so channel 3 is index 2 and matrix 4 is index 3.
const DM_StripType cChannel3(eStripType_Input_MicLine, 2);
const DM_StripType cFXReturn1(eStripType_Input_FXReturn, 0);
const DM_StripType cGroup2(eStripType_Output_Group, 1);
const DM_StripType cMatrix4(eStripType_Output_Matrix, 3);
const DM_StripType cZK1(eStripType_Output_ZK, 0);
const DM_StripType cVCA2(eStripType_VCA, 1);

// Records are large: tests keep them on the heap, as the programs keep them in a block.
std::unique_ptr<DM_Snapshot> NewSnapshot()
{
    return std::make_unique<DM_Snapshot>();
}

// The caller gets a raw pointer that it must hand to a record. SetPlugIn and AddOrUpdatePlugIn
// take ownership even when they refuse the entry, so the tests delete nothing themselves.
FX_EffectSetting* Settings(const std::string& inBytes)
{
    auto* settings = new FX_EffectSetting;
    settings->InitFromPtr(inBytes.data(), static_cast<uint32_t>(inBytes.size()));
    return settings;
}

std::string BytesOf(const FX_EffectSetting* inSettings)
{
    // An entry may have no settings, and this text keeps that case apart from settings with some
    // bytes in them.
    if (inSettings == nullptr)
        return "(none)";
    return std::string(reinterpret_cast<const char*>(inSettings->GetDataPtr()),
                       inSettings->GetDataSize());
}

DM_EffectPatch Patch(uint32_t inRaw)
{
    DM_EffectPatch patch;
    patch.SetFromRaw(inRaw, false);
    return patch;
}

// Messages differ in their channel alone, so comparing one with Message(n) tells which of them
// sits at a position of the list.
DM_MIDIMsg Message(int32_t inChannel)
{
    DM_MIDIMsg message;
    message.Set(eMIDIMsgKind_ProgramChange, inChannel, 5, 0);
    return message;
}

class DM_SnapshotTest : public testing::Test
{
protected:
    // Records are locals of the test body and are gone by the time this runs. A higher count here
    // means that a record lost track of settings it owned, so each test in the fixture also checks
    // for leaks.
    void TearDown() override { EXPECT_EQ(DM_PlugInSettingsTable::GetCount(), mSettingsBefore); }

    // Taken when the fixture is constructed, before the test body, so the comparison does not
    // depend on the table being empty at that point.
    uint32_t mSettingsBefore = DM_PlugInSettingsTable::GetCount();
};

TEST_F(DM_SnapshotTest, ANewRecordHoldsTheDefaults)
{
    FakeConfiguration configuration; // bus mode 0
    auto s = NewSnapshot();
    EXPECT_EQ(s->GetName(), Cmn_String());
    EXPECT_EQ(s->GetComment(), Cmn_String());
    // Bits 7, 8 and 19 are set. A new record therefore starts with some data types in scope,
    // unlike a reset one, which has none.
    EXPECT_EQ(s->mDataTypeScope.mWords[0], 0x00080180u);
    EXPECT_EQ(s->mStripScope, DM_SnapshotStripScope());
    // The default strip scope is neither all nor none. Index 151 is the last of the eight ZK
    // strips, which start at 144, and 155 is the first index without a delay element, hence the
    // first strip past the audio strips.
    EXPECT_FALSE(s->mStripScope.Get(152));
    EXPECT_TRUE(s->mStripScope.Get(151));
    EXPECT_TRUE(s->mStripScope.Get(155));
    EXPECT_EQ(s->GetTimeCode().mValue, 0u);
    EXPECT_EQ(s->GetTempo(), 120000);
    // One expectation covers three flags: the disjunction is false when none of them is set.
    EXPECT_FALSE(s->IsTimeCodeTriggered() || s->IsSelected() || s->IsLocked());
    EXPECT_TRUE(s->GetNotifyLinkOnRecall());
    EXPECT_EQ(s->GetNumberMIDIMsgs(), 0u);
    EXPECT_EQ(s->GetNumberPlugIns(), 0u);
    for (int32_t output = 1; output <= cMaxNumberOutputs; ++output)
        EXPECT_EQ(s->mOutputAssignments.GetNthAssignment(output).GetRaw(), 0x01008000u);
    EXPECT_EQ(s->GetNumberEnabledTriggeredEvents(), 0);
    EXPECT_EQ(s->GetNumberDisabledTriggeredEvents(), 0);

    const DM_SnapshotStripData& data = s->GetStripData();
    for (int32_t i = 0; i < cMaxNumberInputStrips; ++i)
    {
        EXPECT_EQ(data.mInputStripPreAmpData[i].mValue, 0x18000000u);
        // One bit for each of the eight group pairs, so 0xFF means that all of them start linked.
        // This is the value for bus mode 0, which is why the fake configuration has to exist
        // before the record is made.
        EXPECT_EQ(data.mInputStripBusAssignsData[i].mGroupStereoOrLinks, 0xFF);
        const DM_SnapshotEQBand& band = data.mInputStrip4BandEQData[i].mBands[3];
        // Comparing vectors puts all five fields of the band in one failure message.
        EXPECT_EQ(
            (std::vector<int>{band.mIsIn, band.mIsBell, band.mGain, band.mFrequency, band.mQ}),
            (std::vector<int>{0, 1, 0, 5000, 10}));
    }
    for (int32_t i = 0; i < cMaxNumberMicLineInputStrips; ++i)
    {
        EXPECT_EQ(data.mMicLineStripHPFData[i], 20);
        EXPECT_EQ(data.mMicLineStripGateSideChainData[i].GetRaw(), 0x10000000u);
        EXPECT_EQ(data.mMicLineStripCompLimData[i].mRatio, 125);
        EXPECT_EQ(data.mMicLineStripExpGateData[i].mSideChainLPF, 20);
    }
    EXPECT_EQ(data.mMatrixStripMixData[7].mUserSource.GetRaw(), 0x10000000u);
    EXPECT_EQ(data.mZKStripMixData[7].mMix.mUserSource.GetRaw(), 0x10000000u);
    EXPECT_EQ(data.mAudioStripDelayData[154], 0u);

    // In the other bus modes no group pair starts linked.
    configuration.mBusMode = 1;
    // A second record is needed because the links are chosen during construction; changing the
    // mode does not alter the record made earlier.
    EXPECT_EQ(NewSnapshot()->GetStripData().mInputStripBusAssignsData[0].mGroupStereoOrLinks, 0);
}

TEST_F(DM_SnapshotTest, EachRecordGetsTheNextIdentityAndItsOwnIdentifier)
{
    auto first = NewSnapshot();
    auto second = NewSnapshot();
    // Identities are handed out consecutively from one counter, so no other record may be
    // constructed between these two or the difference would be more than one.
    EXPECT_EQ(second->GetSnapshotID(), first->GetSnapshotID() + 1);
    EXPECT_NE(second->GetSnapshotUID(), first->GetSnapshotUID());
    // Serials rise across records as well as within one: a later record starts above an earlier
    // one, and MarkChanged moves it up again.
    EXPECT_GT(second->GetChangeSerial(), first->GetChangeSerial());
    const uint32_t serial = second->GetChangeSerial();
    second->MarkChanged();
    EXPECT_GT(second->GetChangeSerial(), serial);
}

TEST_F(DM_SnapshotTest, TheIdentifierIsTheFirstEightBytesOfTheMD5DigestLittleEndian)
{
    // MD5("abc") = 900150983cd24fb0 d6963f7d28e17f72 (RFC 1321).
    EXPECT_EQ(DM_Snapshot::UniqueIdentifierFromText("abc"), 0xB04FD23C98500190ull);
    // MD5("") = d41d8cd98f00b204 e9800998ecf8427e.
    EXPECT_EQ(DM_Snapshot::UniqueIdentifierFromText(""), 0x04B2008FD98C1DD4ull);

    auto s = NewSnapshot();
    s->SetSnapshotUID(0x0123456789ABCDEFull);
    // The 64-bit identifier is stored as two 32-bit words with the low half first, whatever the
    // byte order of the machine.
    EXPECT_EQ(s->mSnapshotUID[0], 0x89ABCDEFu);
    EXPECT_EQ(s->mSnapshotUID[1], 0x01234567u);
    EXPECT_EQ(s->GetSnapshotUID(), 0x0123456789ABCDEFull);
}

// A record with something in every part that a reset clears or keeps.
void Fill(DM_Snapshot& ioSnapshot)
{
    // The values here differ from what a reset leaves, for example 90000 against a tempo of 120000
    // and 40 against a crossfade of 0. With equal values, a reset that skipped a field would go
    // unnoticed.
    ioSnapshot.SetName("Verse");
    ioSnapshot.SetComment("quiet");
    ioSnapshot.SetTimeCode(DM_TimeCode{0x01020304});
    ioSnapshot.SetTempo(90000);
    ioSnapshot.SetIsTimeCodeTriggered(true);
    ioSnapshot.SetXFadeTime(40);
    ioSnapshot.SetIsSelected(true);
    ioSnapshot.SetIsLocked(true);
    ioSnapshot.SetNotifyLinkOnRecall(false);
    ioSnapshot.SetDataTypeScopeAll(true);
    // The first number is the count of enabled events and the second the count of disabled ones. A
    // reset keeps them, but a copy does not take them.
    ioSnapshot.SetNumberTriggeredEvents(3, 4);
    ioSnapshot.AddMIDIMsg(Message(1));
    // The record owns the new settings from here on, and deletes them when its plug-in list is
    // cleared or it is destroyed.
    ioSnapshot.SetPlugIn(7, true, Patch(0x2F), Settings("abc"));
    DM_OutputUser user;
    user.InitAsMonitorBus(eSide_Left);
    ioSnapshot.mOutputAssignments.SetNthAssignment(5, user);
    DM_SnapshotStripData& data = ioSnapshot.GetStripData();
    *data.GetAudioStripDelay(3) = 0x80000010;
    *data.GetStripVolume(10) = 700;
    data.GetInputStripPreAmp(2)->mValue = 0x20000123;
}

TEST_F(DM_SnapshotTest, ResetEmptiesTheRecordAndKeepsDelaysAndIdentity)
{
    // The flag decides the fate of three fields: comment, time code and tempo. The name goes back
    // to its placeholder either way, and so do the scopes, the flags other than selection, and the
    // lists.
    for (bool keepAttributes : {false, true})
    {
        auto s = NewSnapshot();
        Fill(*s);
        const uint32_t id = s->GetSnapshotID();
        const uint64_t uid = s->GetSnapshotUID();
        // Read after Fill so that any change made by the setters is already counted. Reset itself
        // does not raise the serial, so it does not by itself show up as a change.
        const uint32_t serial = s->GetChangeSerial();
        s->Reset(keepAttributes);

        // A reset record is not the same as a new one: its name is this placeholder where a new
        // record has an empty name, and its scopes are empty where a new record has some bits set.
        EXPECT_EQ(s->GetName(), Cmn_String("<Untitled>"));
        EXPECT_EQ(s->GetComment(), Cmn_String(keepAttributes ? "quiet" : ""));
        EXPECT_EQ(s->GetTimeCode().mValue, keepAttributes ? 0x01020304u : 0u);
        EXPECT_EQ(s->GetTempo(), keepAttributes ? 90000 : 120000);
        EXPECT_TRUE(s->mDataTypeScope.IsNone());
        EXPECT_TRUE(s->mStripScope.IsNone());
        EXPECT_FALSE(s->IsTimeCodeTriggered());
        EXPECT_EQ(s->GetXFadeTime(), 0);
        EXPECT_FALSE(s->IsLocked());
        EXPECT_TRUE(s->GetNotifyLinkOnRecall());
        EXPECT_EQ(s->GetNumberMIDIMsgs(), 0u);
        EXPECT_EQ(s->GetNumberPlugIns(), 0u);
        EXPECT_EQ(s->mOutputAssignments, DM_OutputAssignments());
        EXPECT_EQ(*s->GetStripData().GetStripVolume(10), 0);
        EXPECT_EQ(s->GetStripData().GetInputStripPreAmp(2)->mValue, 0x18000000u);
        // What a reset never touches.
        EXPECT_EQ(*s->GetStripData().GetAudioStripDelay(3), 0x80000010u);
        EXPECT_TRUE(s->IsSelected());
        EXPECT_EQ(s->GetSnapshotID(), id);
        EXPECT_EQ(s->GetSnapshotUID(), uid);
        EXPECT_EQ(s->GetChangeSerial(), serial);
        EXPECT_EQ(s->GetNumberEnabledTriggeredEvents(), 3);
    }
}

// What an assignment from the filled source copies, and a construction from it.
void ExpectCopyOfFilled(const DM_Snapshot& inCopy, const DM_Snapshot& inSource)
{
    EXPECT_NE(inCopy.GetSnapshotID(), inSource.GetSnapshotID());
    // The filled source has three enabled events, so a zero here shows that the counts were left
    // behind and not that there was nothing to copy.
    EXPECT_EQ(inCopy.GetNumberEnabledTriggeredEvents(), 0);
    // The serial travels with the contents. Equal serials therefore do not mean the same record;
    // the identity has to be compared for that.
    EXPECT_EQ(inCopy.GetChangeSerial(), inSource.GetChangeSerial());
    EXPECT_TRUE(inCopy.IsName("Verse"));
    EXPECT_TRUE(inCopy.IsComment("quiet"));
    EXPECT_EQ(inCopy.GetTempo(), 90000);
    EXPECT_TRUE(inCopy.IsSelected() && inCopy.IsLocked() && inCopy.IsTimeCodeTriggered());
    EXPECT_FALSE(inCopy.GetNotifyLinkOnRecall());
    EXPECT_EQ(inCopy.mDataTypeScope, inSource.mDataTypeScope);
    EXPECT_EQ(inCopy.mStripScope, inSource.mStripScope);
    EXPECT_EQ(inCopy.GetTimeCode().mValue, inSource.GetTimeCode().mValue);
    EXPECT_EQ(inCopy.GetXFadeTime(), inSource.GetXFadeTime());
    EXPECT_EQ(inCopy.mOutputAssignments, inSource.mOutputAssignments);
    // The comparison covers the whole block of strip data, so a field added to it later is checked
    // here without any change to this function.
    EXPECT_EQ(0,
              std::memcmp(&inCopy.mStripData, &inSource.mStripData, sizeof(DM_SnapshotStripData)));
    DM_MIDIMsg message;
    // Asserted and not merely expected, since the next line would otherwise compare a message that
    // was never filled in.
    ASSERT_TRUE(inCopy.GetNthMIDIMsg(1, message));
    EXPECT_EQ(message, Message(1));

    ASSERT_EQ(inCopy.GetNumberPlugIns(), 1u);
    // The pointers must differ although the bytes are equal. Each record deletes the settings it
    // owns, so a shared pointer would be deleted twice.
    EXPECT_NE(inCopy.GetNthPlugInSettings(1), inSource.GetNthPlugInSettings(1));
    EXPECT_EQ(BytesOf(inCopy.GetNthPlugInSettings(1)), "abc");
    int32_t slot = 0;
    bool inCircuit = false;
    bool hasSettings = false;
    DM_EffectPatch patch;
    ASSERT_TRUE(inCopy.GetNthPlugIn(1, slot, inCircuit, patch, hasSettings));
    EXPECT_EQ(slot, 7);
    EXPECT_TRUE(inCircuit && hasSettings);
    EXPECT_EQ(patch.GetRaw(), 0x2Fu);
}

TEST_F(DM_SnapshotTest, CopyTakesEverythingButIdentityAndEventCountsAndClonesSettings)
{
    auto source = NewSnapshot();
    Fill(*source);
    // Fill leaves the strip scope at its default, which the target has as well. Emptying it here
    // makes the two differ, so the scope comparison can detect a copy that skips it.
    source->SetStripScopeAll(false);
    auto copy = NewSnapshot();
    // Gives the target an entry of its own. The assignment has to drop it and delete its settings:
    // the helper expects exactly one entry afterwards, and the count in TearDown would show a
    // leak.
    copy->SetPlugIn(9, false, Patch(0x1F), Settings("old"));
    *copy = *source;
    ExpectCopyOfFilled(*copy, *source);
    EXPECT_NE(copy->GetSnapshotUID(), source->GetSnapshotUID());

    // Built from the source with an identifier of its own: the same copy, without a record
    // made first.
    const uint32_t nextID = NewSnapshot()->GetSnapshotID() + 1;
    const auto built = std::make_unique<DM_Snapshot>(*source, uint64_t{0x0123456789ABCDEF});
    ExpectCopyOfFilled(*built, *source);
    EXPECT_EQ(built->GetSnapshotID(), nextID);
    EXPECT_EQ(built->GetSnapshotUID(), 0x0123456789ABCDEFu);

    // Deletes the source's settings. Reading the bytes from both copies afterwards shows that they
    // hold clones and not pointers into the source.
    source->ClearPlugIns();
    EXPECT_EQ(BytesOf(copy->GetNthPlugInSettings(1)), "abc");
    EXPECT_EQ(BytesOf(built->GetNthPlugInSettings(1)), "abc");
}

TEST_F(DM_SnapshotTest, AttributeSettersTellWhetherTheValueChanged)
{
    auto s = NewSnapshot();
    const struct
    {
        // The value passed in, followed by what the limits of 0 and 999 leave of it: 1500 is
        // stored as 999 and -5 as 0.
        int32_t mRequested;
        int32_t mStored;
    } fades[] = {{1500, 999}, {-5, 0}, {999, 999}, {0, 0}, {500, 500}};
    // Starts from whatever a new record holds, so the expected result of each call follows from
    // the stored values alone and not from the requested ones.
    int32_t previous = s->GetXFadeTime();
    for (const auto& c : fades)
    {
        EXPECT_EQ(s->SetXFadeTime(c.mRequested), c.mStored != previous) << c.mRequested;
        EXPECT_EQ(s->GetXFadeTime(), c.mStored);
        previous = c.mStored;
    }

    const std::string longName(40, 'n');
    EXPECT_TRUE(s->SetName(longName.c_str()));
    EXPECT_EQ(s->GetName().GetLength(), 31);
    // The name is already the first 31 characters, so setting those reports no change.
    EXPECT_FALSE(s->SetName(longName.substr(0, 31).c_str()));
    // IsName cuts its argument to the stored length before comparing, so 35 characters still match
    // the 31 that were kept.
    EXPECT_TRUE(s->IsName(longName.substr(0, 35).c_str()));
    EXPECT_TRUE(s->SetName("ab"));
    EXPECT_EQ(s->GetName(), Cmn_String("ab"));
    // The whole text is compared: a name that is merely the start of the argument does not match.
    // The check above it also shows that a short name leaves nothing of the longer one behind.
    EXPECT_FALSE(s->IsName("abc"));
    s->AppendToName("cd");
    EXPECT_EQ(s->GetName(), Cmn_String("abcd"));
    // Appending obeys the same limit: four characters are in place, so 27 of the 40 fit.
    s->AppendToName(longName.c_str());
    EXPECT_EQ(s->GetName(), Cmn_String(("abcd" + longName).substr(0, 31).c_str()));

    EXPECT_TRUE(s->SetComment(std::string(250, 'c').c_str()));
    EXPECT_EQ(s->GetComment().GetLength(), 200);
    EXPECT_TRUE(s->SetTempo(5));
    EXPECT_FALSE(s->SetTempo(5));
    EXPECT_TRUE(s->SetIsLocked(true));
    EXPECT_FALSE(s->SetIsLocked(true));
    EXPECT_TRUE(s->SetStripScopeAll(true));
    EXPECT_FALSE(s->SetStripScopeAll(true));
    // Word 5 covers strips 160 to 191, but the strips end at 162, so just its three lowest bits
    // are set. Bits past the last strip stay clear even when everything is in scope, which keeps
    // comparisons between scopes meaningful.
    EXPECT_EQ(s->mStripScope.mWords[5], 7u);
    EXPECT_TRUE(s->SetDataTypeScopeAll(false));
    EXPECT_EQ(s->mDataTypeScope.mWords[0], 0u);
}

TEST_F(DM_SnapshotTest, MIDIListHoldsTwentyMessagesNumberedFromOne)
{
    auto s = NewSnapshot();
    for (int32_t i = 1; i <= 20; ++i)
        EXPECT_TRUE(s->AddMIDIMsg(Message(i)));
    EXPECT_FALSE(s->AddMIDIMsg(Message(1)));
    EXPECT_EQ(s->GetNumberMIDIMsgs(), 20u);

    DM_MIDIMsg message;
    EXPECT_FALSE(s->GetNthMIDIMsg(0, message));
    EXPECT_FALSE(s->GetNthMIDIMsg(21, message));
    // Setting replaces an existing message and does not extend the list, so a position past the
    // end is refused.
    EXPECT_FALSE(s->SetNthMIDIMsg(21, Message(3)));
    EXPECT_FALSE(s->RemoveNthMIDIMsg(-1));
    // Later messages move down to close the gap: the one added third is now second, and 19 remain,
    // which makes position 19 the last one used below.
    EXPECT_TRUE(s->RemoveNthMIDIMsg(2));
    ASSERT_TRUE(s->GetNthMIDIMsg(2, message));
    EXPECT_EQ(message, Message(3));
    EXPECT_TRUE(s->SetNthMIDIMsg(19, Message(9)));
    ASSERT_TRUE(s->GetNthMIDIMsg(19, message));
    EXPECT_EQ(message, Message(9));
    s->ClearMIDIMsgs();
    EXPECT_EQ(s->GetNumberMIDIMsgs(), 0u);
}

// Slots of the entries in list order, with their settings.
std::string PlugIns(const DM_Snapshot& inSnapshot)
{
    // Each entry becomes its slot, a plus when in circuit or a minus when not, a colon, the
    // settings and a space. "4+:b 9-:(none) " is slot 4 in circuit with settings "b", then slot 9
    // out of circuit with none.
    std::string text;
    for (int32_t n = 1; n <= static_cast<int32_t>(inSnapshot.GetNumberPlugIns()); ++n)
    {
        int32_t slot = 0;
        bool inCircuit = false;
        bool hasSettings = false;
        DM_EffectPatch patch;
        inSnapshot.GetNthPlugIn(n, slot, inCircuit, patch, hasSettings);
        text += std::to_string(slot) + (inCircuit ? "+" : "-") + ":" +
                BytesOf(inSnapshot.GetNthPlugInSettings(n)) + " ";
    }
    return text;
}

TEST_F(DM_SnapshotTest, SetPlugInUpdatesAppendsOrRefusesAndDeletesWhatItRefuses)
{
    auto s = NewSnapshot();
    EXPECT_TRUE(s->SetPlugIn(4, true, Patch(0xF), Settings("a")));
    // The last argument has three meanings for an existing entry: this constant leaves its
    // settings alone, null removes them, and a pointer replaces them.
    EXPECT_TRUE(s->SetPlugIn(4, false, Patch(0xF), cKeepPlugInSettings));
    EXPECT_EQ(PlugIns(*s), "4-:a ");
    EXPECT_TRUE(s->SetPlugIn(4, true, Patch(0xF), nullptr));
    EXPECT_EQ(PlugIns(*s), "4+:(none) ");
    EXPECT_TRUE(s->SetPlugIn(4, true, Patch(0xF), Settings("b")));
    EXPECT_EQ(PlugIns(*s), "4+:b ");
    // With nothing to keep, a new slot is still added, just without settings.
    EXPECT_TRUE(s->SetPlugIn(9, false, Patch(0xF), cKeepPlugInSettings));
    EXPECT_EQ(PlugIns(*s), "4+:b 9-:(none) ");

    // Two entries exist, so slots 10 to 107 bring the list to its limit of 100. The list itself
    // does not check slot numbers against the rack; that is left to the time when they are
    // applied.
    for (int32_t slot = 10; s->GetNumberPlugIns() < 100; ++slot)
        s->SetPlugIn(slot, false, Patch(0xF), Settings("x"));
    // Read before the next settings are created, so an unchanged count after the refusal proves
    // that SetPlugIn deleted them.
    const uint32_t live = DM_PlugInSettingsTable::GetCount();
    EXPECT_FALSE(s->SetPlugIn(500, true, Patch(0xF), Settings("refused")));
    EXPECT_EQ(DM_PlugInSettingsTable::GetCount(), live);
    // A full list refuses new slots but still accepts an update of a slot it holds.
    EXPECT_TRUE(s->SetPlugIn(9, true, Patch(0xF), Settings("c")));
    EXPECT_EQ(s->GetNumberPlugIns(), 100u);
}

TEST_F(DM_SnapshotTest, AddOrUpdatePlugInOnlyDoesWhatItIsAskedFor)
{
    const struct
    {
        // Names the case in failure messages.
        const char* mWhat;
        bool mExists;
        bool mFull;
        bool mUpdateExisting;
        bool mResult;
    } cases[] = {
        {"update existing", true, false, true, true},
        {"add over existing", true, false, false, false},
        {"update missing", false, false, true, false},
        {"add new", false, false, false, true},
        {"add to full list", false, true, false, false},
        {"update in full list", true, true, true, true},
    };
    for (const auto& c : cases)
    {
        auto s = NewSnapshot();
        if (c.mExists)
            s->SetPlugIn(5, false, Patch(0xF), Settings("old"));
        // Fills the list from slot 20 up, clear of slot 5, which the cases work on. The fillers
        // have no settings, so they do not disturb the count of live ones.
        for (int32_t slot = 20; c.mFull && s->GetNumberPlugIns() < 100; ++slot)
            s->SetPlugIn(slot, false, Patch(0xF), nullptr);
        const uint32_t count = s->GetNumberPlugIns();
        const uint32_t live = DM_PlugInSettingsTable::GetCount();
        // The settings are created in the argument, after the live count was read. An accepted
        // update swaps old for new and leaves the count as it was, an accepted addition raises it
        // by one, and a refusal must delete them.
        EXPECT_EQ(s->AddOrUpdatePlugIn(5, true, Patch(0xF), Settings("new"), c.mUpdateExisting),
                  c.mResult)
            << c.mWhat;
        EXPECT_EQ(s->HasPlugIn(5), c.mExists || c.mResult) << c.mWhat;
        // The list grows in one situation, an accepted call for a slot it did not have.
        EXPECT_EQ(s->GetNumberPlugIns(), count + (c.mResult && !c.mExists ? 1 : 0)) << c.mWhat;
        // The refused settings are gone; accepted ones replace or join.
        EXPECT_EQ(DM_PlugInSettingsTable::GetCount(), live + (c.mResult && !c.mExists ? 1 : 0))
            << c.mWhat;
    }
}

TEST_F(DM_SnapshotTest, RemovingAndRenumberingPlugIns)
{
    auto s = NewSnapshot();
    for (int32_t slot : {3, 5, 8})
        s->SetPlugIn(slot, false, Patch(0xF), Settings(std::to_string(slot)));
    // The entry keeps its place in the list and its settings; just the slot number changes, which
    // is why the text below shows "6-:5".
    EXPECT_TRUE(s->ChangePlugInRackSlot(5, 6));
    // Changing a slot to itself succeeds although no entry uses slot 4, whereas the next call
    // fails because slot 5 has already moved away.
    EXPECT_TRUE(s->ChangePlugInRackSlot(4, 4));
    EXPECT_FALSE(s->ChangePlugInRackSlot(5, 7));
    EXPECT_EQ(PlugIns(*s), "3-:3 6-:5 8-:8 ");
    EXPECT_FALSE(s->RemovePlugIn(5));
    EXPECT_TRUE(s->RemovePlugIn(3));
    EXPECT_EQ(PlugIns(*s), "6-:5 8-:8 ");
    // RemovePlugIn takes a slot number and this takes a position counted from one. Two entries are
    // left, so position 3 does not exist and position 2 is slot 8.
    EXPECT_FALSE(s->RemoveNthPlugIn(3));
    EXPECT_TRUE(s->RemoveNthPlugIn(2));
    EXPECT_EQ(PlugIns(*s), "6-:5 ");
    s->ClearPlugIns();
    EXPECT_EQ(PlugIns(*s), "");
}

// A rack that accepts the patches of the slots listed and records what reaches it.
class FakeRack : public DM_IF_SnapshotRack
{
public:
    // Installs the fake as the current rack until its destructor clears the pointer, so it must
    // outlive the calls that reach the rack.
    FakeRack() { sRack = this; }
    ~FakeRack() { sRack = nullptr; }
    bool IsPatchValidForRackPos(DM_EffectPatch inPatch, int32_t inRackPos) const override
    {
        // Raw patch 0xF is accepted in every slot. Other patches need their slot listed in the
        // map, where the presence of the key counts and the value is ignored.
        return inPatch.GetRaw() == 0xF || mValidSlots.count(inRackPos) != 0;
    }
    void SetRackSlot(int32_t inRackPos, bool inIsInCircuit, DM_EffectPatch inPatch) override
    {
        mLog += "slot " + std::to_string(inRackPos) + (inIsInCircuit ? " in " : " out ") +
                std::to_string(inPatch.GetRaw()) + "; ";
    }
    void LoadRackSlotSettings(int32_t inRackPos, const FX_EffectSetting& inSettings) override
    {
        mLog += "load " + std::to_string(inRackPos) + " " + BytesOf(&inSettings) + "; ";
    }

    std::map<int32_t, bool> mValidSlots;
    std::string mLog;
};

TEST_F(DM_SnapshotTest, InvalidPlugInsAreRemovedWithTheirSettings)
{
    FakeRack rack;
    rack.mValidSlots[2] = true;
    auto s = NewSnapshot();
    s->SetPlugIn(1, false, Patch(0x2F), Settings("bad1"));
    s->SetPlugIn(2, false, Patch(0x2F), Settings("good"));
    // Slot 0 is not in the rack's list, yet the entry survives: an entry without a rack position
    // is not subject to the rack's check.
    s->SetPlugIn(0, false, Patch(0x2F), Settings("no slot"));
    s->SetPlugIn(3, false, Patch(0x2F), Settings("bad3"));
    EXPECT_TRUE(s->RemoveInvalidPlugIns());
    EXPECT_EQ(PlugIns(*s), "2-:good 0-:no slot ");
    // The result tells whether anything was removed, so a second pass over the remaining entries
    // reports false.
    EXPECT_FALSE(s->RemoveInvalidPlugIns());
}

TEST_F(DM_SnapshotTest, ApplyPlugInsToRackHandsOverEveryEntryInOrder)
{
    FakeRack rack;
    auto s = NewSnapshot();
    s->SetPlugIn(7, true, Patch(0x2F), Settings("seven"));
    // Slot 101 lies beyond the rack. It is logged once and skipped, and the entry after it is
    // still handed over.
    s->SetPlugIn(101, false, Patch(0xF), nullptr);
    s->SetPlugIn(3, false, Patch(0xF), nullptr);
    KtLog::Mark mark;
    s->ApplyPlugInsToRack(false);
    // Entries go in list order, not slot order, so 7 precedes 3. Patches are logged in decimal:
    // 0x2F is 47 and 0xF is 15.
    EXPECT_EQ(rack.mLog, "slot 7 in 47; slot 3 out 15; ");
    EXPECT_EQ(
        KtLog::Count(mark.Since(), "'rackPos >= 1 && rackPos <= cMaxNumberRackEffects' failed"),
        1u);
    rack.mLog.clear();
    s->ApplyPlugInsToRack(true);
    // Settings are loaded right after their own slot is set, so they reach the effect that has
    // just been placed there. Slot 3 has none and gets no load.
    EXPECT_EQ(rack.mLog, "slot 7 in 47; load 7 seven; slot 3 out 15; ");
}

// One strip has a different index in each array. Group 2 is 129 among the audio strips, 17 among
// the masters once the 112 input strips are taken off, and 1 among the groups. A wrong conversion
// would reset a neighbour, which the byte counts below detect.
TEST_F(DM_SnapshotTest, ResetStripDataResetsTheStripInEachOfItsIndexSpaces)
{
    FakeConfiguration configuration;
    configuration.mBusMode = 2;
    auto s = NewSnapshot();
    DM_SnapshotStripData& data = s->GetStripData();
    // Everything but the names and the padding set to 0x5A.
    std::memset(static_cast<void*>(&data.mStripVolumeData), 0x5A,
                sizeof(data) - offsetof(DM_SnapshotStripData, mStripVolumeData));
    // The untouched state, used both to restore the record before each case and to find the bytes
    // that a reset changed.
    const DM_SnapshotStripData dirty = data;
    const struct
    {
        DM_StripType mStrip;
        // The pointers lead into the record's own strip data. Restoring it by assignment keeps the
        // storage in place, so they stay valid through all the cases.
        std::vector<std::pair<const void*, size_t>> mReset; // blocks of the strip, besides name,
                                                            // fader and mute
    } cases[] = {
        {cChannel3,
         {{data.GetAudioStripVCAMembership(2), 1},
          {data.GetAudioStripPan(2), 2},
          {data.GetAudioStripHWInsert(2), 6},
          {data.GetAudioStripDirectOut(2), 2},
          {data.GetInputStripInput(2), 4},
          {data.GetInputStripPreAmp(2), 4},
          {data.GetInputStrip4BandEQ(2), 34},
          {data.GetInputStripAuxSet(2), 72},
          {data.GetInputStripBusAssigns(2), 3},
          {data.GetMicLineStripHPF(2), 2},
          {data.GetMicLineStripCompLim(2), 32},
          {data.GetMicLineStripExpGate(2), 32},
          {data.GetMicLineStripGateSideChain(2), 4}}},
        {cFXReturn1,
         {{data.GetAudioStripVCAMembership(96), 1},
          {data.GetAudioStripPan(96), 2},
          {data.GetAudioStripHWInsert(96), 6},
          {data.GetAudioStripDirectOut(96), 2},
          {data.GetInputStripInput(96), 4},
          {data.GetInputStripPreAmp(96), 4},
          {data.GetInputStrip4BandEQ(96), 34},
          {data.GetInputStripAuxSet(96), 72},
          {data.GetInputStripBusAssigns(96), 3}}},
        {cGroup2,
         {{data.GetAudioStripVCAMembership(129), 1},
          {data.GetAudioStripPan(129), 2},
          {data.GetAudioStripHWInsert(129), 6},
          {data.GetAudioStripDirectOut(129), 2},
          {data.GetAudioMasterStripGEQ(17), 34},
          {data.GetGroupStripToMainBusAssigns(1), 1}}},
        {cMatrix4,
         {{data.GetAudioStripVCAMembership(139), 1},
          {data.GetAudioStripPan(139), 2},
          {data.GetAudioStripHWInsert(139), 6},
          {data.GetAudioStripDirectOut(139), 2},
          {data.GetAudioMasterStripGEQ(27), 34},
          {data.GetMatrixStripMix(3), 40},
          {data.GetMatrixStripMixSourceIndexes(3), 48},
          {data.GetMatrixStripMixSourceLinks(3), 6}}},
        {cZK1,
         {{data.GetAudioStripVCAMembership(144), 1},
          {data.GetAudioStripPan(144), 2},
          {data.GetAudioStripHWInsert(144), 6},
          {data.GetAudioStripDirectOut(144), 2},
          {data.GetAudioMasterStripGEQ(32), 34},
          {data.GetZKStripMix(0), 44},
          {data.GetZKStripMixSourceIndexes(0), 48},
          {data.GetZKStripMixSourceLinks(0), 6}}},
        {cVCA2, {}},
    };
    for (const auto& c : cases)
    {
        data = dirty;
        s->ResetStripData(c.mStrip);
        const int32_t linear = c.mStrip.GetLinearIndex();
        std::vector<std::pair<const void*, size_t>> reset = c.mReset;
        reset.push_back({data.GetStripVolume(linear), 2});
        reset.push_back({data.GetStripMute(linear), 1});
        // Every byte outside the strip's elements (its delay among them) stays.
        const auto* base = reinterpret_cast<const uint8_t*>(&data);
        const auto* before = reinterpret_cast<const uint8_t*>(&dirty);
        size_t changed = 0;
        // Changed bytes are counted over the whole block and then over the strip's own elements.
        // Equal totals mean that nothing outside them changed. Reset values are checked
        // separately, since an element left alone adds to neither total.
        for (size_t i = 0; i < sizeof(data); ++i)
            changed += base[i] != before[i];
        size_t expected = 0;
        for (const auto& [element, size] : reset)
        {
            const auto* bytes = static_cast<const uint8_t*>(element);
            // A reset byte may happen to equal the fill value, so the bytes that differ are
            // counted instead of adding the full size.
            for (size_t i = 0; i < size; ++i)
                expected += bytes[i] != 0x5A;
        }
        EXPECT_EQ(changed, expected) << c.mStrip.GetShortName().c_str();
        EXPECT_EQ(*data.GetStripVolume(linear), 0);
        // A VCA has no delay element and its linear index is out of range there, so the first
        // strip's delay is checked instead.
        EXPECT_EQ(*data.GetAudioStripDelay(c.mStrip.IsAnAudio() ? linear : 0), 0x5A5A5A5Au);
    }
    data = dirty;
    s->ResetStripData(cChannel3);
    EXPECT_EQ(data.GetInputStripPreAmp(2)->mValue, 0x18000000u);
    EXPECT_EQ(data.GetInputStripBusAssigns(2)->mGroupStereoOrLinks, 0); // bus mode 2
    EXPECT_EQ(*data.GetMicLineStripHPF(2), 20);
    EXPECT_EQ(data.GetMicLineStripExpGate(2)->mRatio, 125);
    EXPECT_EQ(data.GetMicLineStripGateSideChain(2)->GetRaw(), 0x10000000u);
    s->ResetStripData(cZK1);
    EXPECT_EQ(data.GetZKStripMix(0)->mMix.mUserSource.GetRaw(), 0x10000000u);
    EXPECT_EQ(data.GetZKStripMix(0)->mLimiter, 0);
}

TEST_F(DM_SnapshotTest, ABadIndexGivesASharedZeroElementInsteadOfARecordAddress)
{
    auto s = NewSnapshot();
    DM_SnapshotStripData& data = s->GetStripData();
    const auto* first = reinterpret_cast<const uint8_t*>(&data);
    const auto* end = first + sizeof(data);
    auto outside = [&](const void* inElement)
    {
        const auto* element = static_cast<const uint8_t*>(inElement);
        return element < first || element >= end;
    };

    KtLog::Mark mark;
    // Valid strips are 0 to 162, so this is the first index past the end.
    uint16_t* volume = data.GetStripVolume(163);
    EXPECT_TRUE(outside(volume));
    *volume = 99;
    // The write of 99 above went to the shared element. It is zeroed each time it is handed out,
    // so a bad write does not leak into a later bad read, and a pointer to it should not be kept.
    EXPECT_EQ(*data.GetStripVolume(-1), 0); // zero again when handed out next
    EXPECT_TRUE(outside(data.GetAudioStripDelay(155)));
    EXPECT_TRUE(outside(data.GetInputStripAuxSet(112)));
    EXPECT_TRUE(outside(data.GetMicLineStripCompLim(96)));
    EXPECT_TRUE(outside(data.GetGroupStripToMainBusAssigns(8)));
    // Index 42 is the last master strip, so it yields a real element and logs nothing. The six
    // failures counted next come from the other accesses: 163, -1, 155, 112, 96 and 8.
    EXPECT_FALSE(outside(data.GetAudioMasterStripGEQ(42)));
    EXPECT_EQ(KtLog::Count(mark.Since(), "failed"), 6u);

    const struct
    {
        const char* mText;
        // A function and not a pointer, so that the access happens inside the loop, after the log
        // mark is set. Evaluated in the table, the failures would be logged too early to be
        // counted.
        std::function<const void*()> mAccess;
    } elements[] = {
        {"'inAuxPairIndex >= 0 && inAuxPairIndex < cMaxNumberAuxSendBusPairs' failed",
         [&]
         {
             return data.GetInputStripAuxSet(0)->GetPair(12);
         }},
        {"'inBandNum >= 1 && inBandNum <= cNumberBandsIn31BandEQ' failed",
         [&]
         {
             return data.GetAudioMasterStripGEQ(0)->GetBand(0);
         }},
        {"'inNthBand >= 1 && inNthBand <= eEQBand_TotalNumber' failed",
         [&]
         {
             return data.GetInputStrip4BandEQ(0)->GetNthBand(5);
         }},
        {"'inSrcIndex >=0 && inSrcIndex < eMatrixSendType_TotalNumber' failed",
         [&]
         {
             return data.GetMatrixStripMix(0)->GetSourceLevel(12);
         }},
        {"'inSrcIndex >=0 && inSrcIndex < eMatrixSendType_TotalNumber' failed",
         [&]
         {
             return data.GetZKStripMixSourceIndexes(0)->GetSourceIndexPtr(-1);
         }},
        {"'inSrcPairIndex >=0 && inSrcPairIndex < eMatrixSendPairType_TotalNumber' failed",
         [&]
         {
             return data.GetMatrixStripMixSourceLinks(0)->GetPairLinkPtr(6);
         }},
    };
    for (const auto& c : elements)
    {
        KtLog::Mark elementMark;
        EXPECT_TRUE(outside(c.mAccess())) << c.mText;
        EXPECT_EQ(KtLog::Count(elementMark.Since(), c.mText), 1u) << c.mText;
    }
    const DM_SnapshotEQBand* band = data.GetInputStrip4BandEQ(0)->GetNthBand(0);
    EXPECT_EQ(band->mFrequency, 5000);
    EXPECT_EQ(data.GetInputStrip4BandEQ(0)->GetNthBand(4),
              &data.mInputStrip4BandEQData[0].mBands[3]);
    EXPECT_EQ(data.GetAudioMasterStripGEQ(0)->GetBand(31),
              &data.mAudioMasterStripGEQData[0].mBandGains[30]);
    // Pairs count from zero, unlike the bands above, so 11 is the last of the twelve and maps to
    // the same array index.
    EXPECT_EQ(data.GetInputStripAuxSet(5)->GetPair(11), &data.mInputStripAuxSetData[5].mPairs[11]);
}

TEST_F(DM_SnapshotTest, ClearMixSourcesClearsPansAndSendsOnly)
{
    for (bool firstEight : {true, false})
    {
        auto s = NewSnapshot();
        DM_SnapshotStripData& data = s->GetStripData();
        for (int32_t i = 0; i < 8; ++i)
        {
            // Every field gets a value that differs from zero, including the ones that must
            // survive, so both clearing too little and clearing too much would show.
            data.mZKStripMixData[i].mMix.mUserSource.SetFromRaw(0x10000003, false);
            data.mZKStripMixData[i].mLimiter = 0x8010;
            data.mMatrixStripMixData[i].mPan[0] = 5;
            std::fill(std::begin(data.mZKStripMixData[i].mMix.mPan),
                      std::end(data.mZKStripMixData[i].mMix.mPan), int8_t(-3));
            std::fill(std::begin(data.mZKStripMixData[i].mMix.mLevel),
                      std::end(data.mZKStripMixData[i].mMix.mLevel), uint16_t(0x8100));
            data.mZKStripMixSourceIndexesData[i].mIndexes[0] = 7;
        }
        // False as the first argument selects the ZK mixes, so the matrix pan set to 5 must stay.
        // The second limits the clearing to sources 0 to 7; without it all twelve are cleared.
        s->ClearMixSources(false, firstEight);
        for (int32_t i = 0; i < 8; ++i)
        {
            const DM_SnapshotZKMix& mix = data.mZKStripMixData[i];
            EXPECT_EQ(mix.mMix.mPan[7], 0);
            EXPECT_EQ(mix.mMix.mLevel[7], 0);
            // Index 7 above is the last source of the first eight and 8 is the first one after
            // them, so the two together pin down the boundary; 11 is the last source of the mix.
            EXPECT_EQ(mix.mMix.mPan[8], firstEight ? -3 : 0);
            EXPECT_EQ(mix.mMix.mLevel[11], firstEight ? 0x8100 : 0);
            EXPECT_EQ(mix.mMix.mUserSource.GetRaw(), 0x10000003u);
            EXPECT_EQ(mix.mLimiter, 0x8010);
            EXPECT_EQ(data.mZKStripMixSourceIndexesData[i].mIndexes[0], 7);
            EXPECT_EQ(data.mMatrixStripMixData[i].mPan[0], 5);
        }
    }
}
} // namespace
