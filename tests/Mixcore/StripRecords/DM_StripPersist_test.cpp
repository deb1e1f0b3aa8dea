// Strip records: their bytes, and what each read mode applies, over a console of strips built as
// the console builds them.
#include "Mixcore/StripRecords/DM_StripPersist.h"

#include "Mixcore/StripRecords/DM_StripLoadContext.h"
#include "Storage/St_Serial.h"
#include "Storage/St_Storage.h"
#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Mixcore/Kt_StripRandom.h"
#include "tests/Mixcore/Public/Kt_StripFakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Stands in for the console that the strip reader and writer ask about things a strip does not
// hold itself: the select button mode, the mains links, the matrix source options and the graphic
// EQs in use. Tests set the public fields to steer those answers, or look at them afterwards to
// see what a read asked for.
class FakePersistConsole : public DM_IF_StripPersistConsole
{
public:
    // DM_StripPersist is given no console by the tests, so it has to be reached through this
    // static pointer. The constructor installs the fake and the destructor clears it, which means
    // two of them must not overlap: the first to go would clear the pointer for the other.
    FakePersistConsole() { sConsole = this; }
    ~FakePersistConsole() { sConsole = nullptr; }

    int32_t GetSelectButtonMode() const override { return mSelectButtonMode; }
    bool GetMainsLink(int32_t inIndex) const override { return mMainsLinks[inIndex]; }
    // Takes effect at once, so a write that follows a read already sees the requested link.
    void RequestMainsLink(int32_t inIndex, bool inLinked) override
    {
        mMainsLinks[inIndex] = inLinked;
    }
    // Returns the old state so that a caller can put it back when it is done. mRestoreSeen
    // latches, because after a well-behaved read mRestoring is false again and would not show that
    // it was ever raised.
    bool ExchangeMatrixSendRestore(bool inRestoring) override
    {
        const bool previous = mRestoring;
        mRestoring = inRestoring;
        mRestoreSeen |= inRestoring;
        return previous;
    }
    int32_t GetMatrixSourceOption(bool inZK) const override { return mSourceOptions[inZK]; }
    int32_t GetNumberGEQsInUse() const override { return mGEQsInUse; }

    int32_t mSelectButtonMode = 0;
    bool mMainsLinks[3] = {};
    bool mRestoring = false;
    bool mRestoreSeen = false;
    int32_t mSourceOptions[2] = {0, 0};
    // High enough that the graphic EQ numbers 3 and 4 are valid by default; the graphic EQ test
    // lowers it to 12 to put number 13 out of reach.
    int32_t mGEQsInUse = 24;
};

using Bytes = std::vector<uint8_t>;

// Copies out a whole element without disturbing it for later use. The read position is reset
// before, since an earlier read may have advanced it, and again after, so that
// DM_StripPersist::Read still finds the record from its start. A key that is not stored gives an
// empty vector.
Bytes ElementBytes(St_Storage& inStorage, const char* inKey)
{
    St_Serial* serial = inStorage.FindElement<St_Serial>(inKey);
    if (!serial)
        return {};
    serial->ResetReadPositions();
    Bytes bytes(serial->GetUsed());
    EXPECT_TRUE(serial->Read(bytes.data(), static_cast<uint32_t>(bytes.size())));
    serial->ResetReadPositions();
    return bytes;
}

// Puts hand-made bytes under a key, which is how the tests build old, short or damaged records.
// Callers that shorten a record count on the new bytes replacing the old ones entirely.
void SetElement(St_Storage& outStorage, const char* inKey, const Bytes& inBytes)
{
    St_Serial* serial = outStorage.ProvideElement<St_Serial>(inKey);
    serial->Reserve(static_cast<uint32_t>(inBytes.size()));
    serial->Write(inBytes.data(), static_cast<uint32_t>(inBytes.size()));
}

// The keys come in the storage's own iteration order, not in the order of writing, so expected
// lists have to be spelled in that order.
std::vector<std::string> Keys(const St_Storage& inStorage)
{
    std::vector<std::string> keys;
    for (const auto& entry : inStorage)
        keys.push_back(entry.first.mName.c_str());
    return keys;
}

// A name of 16 characters fills mText with no terminator, so the length is bounded by strnlen;
// building the string from the bare pointer would run past the end.
std::string Name(const DM_Strip& inStrip)
{
    return std::string(inStrip.mName.GetConstRef().mText,
                       strnlen(inStrip.mName.GetConstRef().mText, 16));
}

// A packed file version of release 3.0.0.0.
constexpr int32_t kVersion3 = 0x03000000;

// Each test gets its own strips, fake console and load context, so settings changed in one test do
// not reach another. By default a read sees a 3.0 file and a layout of 16 auxes and 8 variable
// groups; tests of other versions or layouts change mContext before reading.
class StripPersistTest : public ::testing::Test
{
protected:
    StripPersistTest()
    {
        mContext.mVersion = kVersion3;
        mContext.mCurrentConfig.mBusConfigMode = eBusConfigMode_16AuxesAnd8VariableGroups;
    }

    DM_MicLineInputStrip& Channel(int32_t inIndex)
    {
        return mConsole.mStrips->mMicLineStrips[inIndex];
    }
    DM_VCAStrip& VCA(int32_t inIndex) { return mConsole.mStrips->mVCAStrips[inIndex]; }
    DM_Strip& Strip(EStripType inType, int32_t inIndex)
    {
        return *mConsole.mStrips->GetStrip(DM_StripType(inType, inIndex));
    }
    // What the console's request behaviours do with the selection and solo requests of a read.
    static void ApplyRequests(DM_Strip& outStrip)
    {
        // The low bit of a request carries the wanted state: 0x101 turns the flag on. A value of
        // 0, which means no request was made, also ends as off here.
        outStrip.mIsSelected.SetValue((outStrip.mSelectionRequest.GetValue().mValue & 1) != 0);
        outStrip.mIsSoloed.SetValue((outStrip.mSoloRequest.GetValue().mValue & 1) != 0);
    }

    Kt::Kt_FakeStripConsole mConsole;
    FakePersistConsole mPersist;
    DM_StripLoadContext mContext;
};

TEST_F(StripPersistTest, StripRecordBytes)
{
    // Fields left at their defaults would not show their place in the record, so several are set
    // to values that stand out, among them a negative fader.
    DM_VCAStrip& vca = VCA(2);
    vca.mName.SetValue(DM_Name<16>("Drums"));
    vca.mIsSelected.SetValue(true);
    vca.mIsMuted.SetValue(true);
    vca.mIsSoloSafe.SetValue(true);
    vca.mFader.SetValue(-123);
    vca.mExplicitMute.SetValue(false);
    St_Storage storage;
    DM_StripPersist::Write(vca, storage);

    EXPECT_EQ(Keys(storage), std::vector<std::string>{"Strip"});
    // After a leading byte come the name with its terminator, the selection, four more flags among
    // which mute and solo safe are set, the fader and the explicit mute. The fader is a 32-bit
    // number with its low byte first: -123 is 0xFFFFFF85, stored as 85 FF FF FF.
    const Bytes expected = {0, 'D', 'r', 'u',  'm',  's',  0,    1, 1,
                            0, 1,   0,   0x85, 0xFF, 0xFF, 0xFF, 0};
    EXPECT_EQ(ElementBytes(storage, "Strip"), expected);

    // Writing again replaces the record rather than appending to it.
    DM_StripPersist::Write(vca, storage);
    EXPECT_EQ(ElementBytes(storage, "Strip"), expected);
}

TEST_F(StripPersistTest, StripNamesAreCutTo16Bytes)
{
    struct Case
    {
        const char* mName;
        Bytes mStored;
    };
    const Case cases[] = {
        {"", {0}},
        {"ABCDEFGHIJKLMNOPQ",
         {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P', 0}},
    };
    for (const Case& c : cases)
    {
        DM_Name<16> name;
        // Copies at most 16 bytes and no terminator. The 17-letter name loses its Q here and fills
        // the text completely, so the writer has to add the terminator from its own knowledge of
        // the limit.
        memcpy(name.mText, c.mName, std::min<size_t>(strlen(c.mName), 16));
        VCA(0).mName.SetValue(name);
        St_Storage storage;
        DM_StripPersist::Write(VCA(0), storage);
        const Bytes bytes = ElementBytes(storage, "Strip");
        // Skips the record's leading byte. The full name takes 17 stored bytes, 16 letters and the
        // terminator; the empty one takes just the terminator.
        EXPECT_EQ(Bytes(bytes.begin() + 1, bytes.begin() + 1 + c.mStored.size()), c.mStored)
            << c.mName;
    }
}

TEST_F(StripPersistTest, SelectButtonModeStoresTheSavedSelection)
{
    // The live selection and the saved one are made to disagree, so the stored byte tells which of
    // them was written.
    VCA(0).mIsSelected.SetValue(true);
    VCA(0).mSavedSelection = 0;
    mPersist.mSelectButtonMode = 3;
    St_Storage storage;
    DM_StripPersist::Write(VCA(0), storage);
    // With an empty name the record starts with the leading byte and the terminator, which puts
    // the selection at index 2.
    EXPECT_EQ(ElementBytes(storage, "Strip")[2], 0);
}

// What each mode applies of a "Strip" record, read into a fresh strip.
TEST_F(StripPersistTest, StripRecordReadModes)
{
    DM_VCAStrip& source = VCA(0);
    source.mName.SetValue(DM_Name<16>("Vox"));
    source.mIsSelected.SetValue(true);
    source.mIsSoloed.SetValue(true);
    source.mIsMuted.SetValue(true);
    source.mFader.SetValue(-50);
    St_Storage storage;
    DM_StripPersist::Write(source, storage);

    struct Case
    {
        int32_t mMode;
        uint8_t mSkipSolo;
        const char* mName;
        uint16_t mSelection; // the request made, 0 for none
        uint16_t mSolo;
        bool mMuted;
    };
    // Mode 2 applies nothing of this record, modes 3 and 4 add a suffix to the name, and mode 4
    // leaves the selection alone while still asking for solo. The last case repeats mode 0 with
    // mSkipSolo set, which drops the solo request and nothing else that is checked.
    const Case cases[] = {
        {0, 0, "Vox", 0x101, 0x101, true}, {1, 0, "Vox", 0x101, 0x101, true},
        {2, 0, "", 0, 0, false},           {3, 0, "Vox-L", 0x101, 0x101, true},
        {4, 0, "Vox-R", 0, 0x101, true},   {0, 1, "Vox", 0x101, 0, true},
    };
    int32_t target = 1;
    for (const Case& c : cases)
    {
        // Every case reads into a strip not used before, VCA 1 to 6, so values from one mode
        // cannot pass for the result of the next.
        DM_VCAStrip& strip = VCA(target++);
        mContext.mSkipSolo = c.mSkipSolo;
        DM_StripPersist::Read(strip, storage, c.mMode, mContext);
        SCOPED_TRACE(c.mMode);
        EXPECT_EQ(Name(strip), c.mName);
        EXPECT_EQ(strip.mSelectionRequest.GetValue().mValue, c.mSelection);
        EXPECT_EQ(strip.mSoloRequest.GetValue().mValue, c.mSolo);
        EXPECT_EQ(strip.mIsMuted.GetValue(), c.mMuted);
        // The muted column doubles as the sign that the record was applied: the source is muted,
        // so an unmuted target must also have kept its default fader.
        EXPECT_EQ(strip.mFader.GetValue(), c.mMuted ? -50 : strip.mFader.mDefault);
    }
}

TEST_F(StripPersistTest, LongNameWithSuffixKeeps16Bytes)
{
    // 15 letters and the suffix "-L" make 17 characters. The cut to 16 falls inside the suffix, so
    // the dash stays and the L is lost.
    VCA(0).mName.SetValue(DM_Name<16>("ABCDEFGHIJKLMNO"));
    St_Storage storage;
    DM_StripPersist::Write(VCA(0), storage);
    DM_StripPersist::Read(VCA(1), storage, eStripReadMode_LeftHalf, mContext);
    EXPECT_EQ(Name(VCA(1)), "ABCDEFGHIJKLMNO-");
}

TEST_F(StripPersistTest, MissingExplicitMuteByteGivesTrue)
{
    VCA(0).mExplicitMute.SetValue(false);
    St_Storage storage;
    DM_StripPersist::Write(VCA(0), storage);
    Bytes bytes = ElementBytes(storage, "Strip");
    // The explicit mute is the last byte of the record, so dropping one byte gives a record
    // without that field and leaves the others whole.
    bytes.pop_back();
    SetElement(storage, "Strip", bytes);
    // Set to false beforehand, so that true can only come from the read filling in the missing
    // field.
    VCA(1).mExplicitMute.SetValue(false);
    DM_StripPersist::Read(VCA(1), storage, eStripReadMode_Same, mContext);
    EXPECT_TRUE(VCA(1).mExplicitMute.GetValue());

    // A damaged record stops at its end: the fields after it keep their values.
    bytes.resize(3);
    SetElement(storage, "Strip", bytes);
    VCA(2).mIsMuted.SetValue(false);
    VCA(2).mFader.SetValue(7);
    DM_StripPersist::Read(VCA(2), storage, eStripReadMode_Same, mContext);
    EXPECT_FALSE(VCA(2).mIsMuted.GetValue());
    EXPECT_EQ(VCA(2).mFader.GetValue(), 7);
}

TEST_F(StripPersistTest, EachKindStoresTheRecordsOfItsClassChain)
{
    struct Case
    {
        EStripType mType;
        std::vector<std::string> mKeys; // in the storage's order
        std::vector<uint32_t> mSizes;   // with an empty name
    };
    // The sizes pin the stored layout, so a field added to or removed from a record shows up here.
    // The 12 bytes of "Strip" are the leading byte, the terminator of an empty name, five flags,
    // the 4-byte fader and the explicit mute. A ZK strip stores the matrix record as well as its
    // own.
    const Case cases[] = {
        {eStripType_VCA, {"Strip"}, {12}},
        {eStripType_Input_MicLine,
         {"AudioStrip", "InputStrip", "MicLineInputStrip", "Strip"},
         {41, 215, 88, 12}},
        {eStripType_Input_FXReturn, {"AudioStrip", "InputStrip", "Strip"}, {41, 215, 12}},
        {eStripType_Output_Aux, {"AudioMasterStrip", "AudioStrip", "Strip"}, {11, 41, 12}},
        {eStripType_Output_Group, {"AudioMasterStrip", "AudioStrip", "Strip"}, {11, 41, 12}},
        {eStripType_Output_LCR,
         {"AudioMasterStrip", "AudioStrip", "LCRMasterStrip", "Strip"},
         {11, 41, 1, 12}},
        {eStripType_Output_Matrix,
         {"AudioMasterStrip", "AudioStrip", "MatrixMasterStrip v2.5", "Strip"},
         {11, 41, 166, 12}},
        {eStripType_Output_ZK,
         {"AudioMasterStrip", "AudioStrip", "MatrixMasterStrip v2.5", "Strip", "ZKMasterStrip"},
         {11, 41, 166, 12, 7}},
    };
    for (const Case& c : cases)
    {
        St_Storage storage;
        DM_StripPersist::Write(Strip(c.mType, 0), storage);
        SCOPED_TRACE(c.mType);
        // Stops the test on a mismatch, since the loop below pairs keys and sizes by index.
        ASSERT_EQ(Keys(storage), c.mKeys);
        for (size_t i = 0; i < c.mKeys.size(); ++i)
            EXPECT_EQ(ElementBytes(storage, c.mKeys[i].c_str()).size(), c.mSizes[i]) << c.mKeys[i];
    }
}

// Every stored member of every kind, mono and stereo, survives a write and a read: the second
// write gives the bytes of the first.
TEST_F(StripPersistTest, WriteReadWriteIsByteIdentical)
{
    const EStripType types[] = {eStripType_Input_MicLine, eStripType_Input_FXReturn,
                                eStripType_Output_Aux,    eStripType_Output_Group,
                                eStripType_Output_Matrix, eStripType_Output_ZK,
                                eStripType_Output_LCR,    eStripType_VCA};
    // The fixed seed gives the same values on each run, so a failure can be repeated from the
    // type, stereo state and round in its trace.
    Kt::Kt_StripRandomizer random(25);
    for (const EStripType type : types)
        for (const bool stereo : {false, true})
            for (int32_t round = 0; round < 3; ++round)
            {
                DM_Strip& source = Strip(type, 0);
                // The target is not reset between rounds. A member that the write stores but the
                // read forgets therefore keeps an older value and makes the second record differ.
                DM_Strip& target = Strip(type, 1);
                source.mIsStereo.SetValue(stereo);
                target.mIsStereo.SetValue(stereo);
                random.Randomize(source);
                // The mains link belongs to the fake console, not to the strip, so randomizing the
                // strip does not touch it.
                mPersist.mMainsLinks[0] = random.Flip();
                St_Storage first;
                DM_StripPersist::Write(source, first);
                DM_StripPersist::Read(target, first, eStripReadMode_Same, mContext);
                // A read only requests selection and solo. Without this step the second record
                // would hold the target's old flags and differ from the first.
                ApplyRequests(target);
                St_Storage second;
                DM_StripPersist::Write(target, second);
                SCOPED_TRACE(testing::Message()
                             << type << " stereo " << stereo << " round " << round);
                ASSERT_EQ(Keys(first), Keys(second));
                for (const std::string& key : Keys(first))
                    EXPECT_EQ(ElementBytes(first, key.c_str()), ElementBytes(second, key.c_str()))
                        << key;
                EXPECT_EQ(mContext.mWarnings, 0u);
            }
}
// This helper and the next build patch points from a running number, which lets the tables below
// state the expected patches without spelling out their raw form.
DM_PatchBayIO NthInput(int32_t inNth)
{
    DM_PatchBayIO point;
    point.SetFromNthInput(inNth);
    return point;
}

DM_PatchBayIO NthOutput(int32_t inNth)
{
    DM_PatchBayIO point;
    point.SetFromNthOutput(inNth);
    return point;
}

// A stereo channel "Vox" read into mono channels and merged into a stereo one.
TEST_F(StripPersistTest, InputStripReadModes)
{
    DM_MicLineInputStrip& vox = Channel(0);
    vox.mIsStereo.SetValue(true);
    vox.mName.SetValue(DM_Name<16>("Vox"));
    vox.mIsSelected.SetValue(true);
    vox.mMainPan.SetValue(30);
    vox.mMainPanWidth.SetValue(40);
    // Left and right patches get different numbers, so the results show which side of the record
    // each mode took.
    vox.mInput[0].SetValue(NthInput(5));
    vox.mInput[1].SetValue(NthInput(6));
    vox.mHWInsertPatch[0].SetValue(NthOutput(7));
    vox.mHWInsertPatch[1].SetValue(NthOutput(8));
    vox.mAuxSends[0].mPan.SetValue(-20);
    vox.mAuxSends[0].mSends[0].mIsOn.SetValue(true);
    vox.mCompLim.mThreshold.SetValue(-100);
    St_Storage storage;
    DM_StripPersist::Write(vox, storage);

    struct Case
    {
        int32_t mMode;
        bool mTargetStereo;
        const char* mName;
        int32_t mPan;
        int32_t mWidth;
        int32_t mAuxPan;
        DM_PatchBayIO mInputs[2];
        DM_PatchBayIO mInserts[2];
        bool mSelectionRequested;
        bool mRestored; // the other fields (aux on, compressor)
    };
    const DM_PatchBayIO none;
    // Mode 0 restores the stereo strip as it was. Mode 1 takes the left patches and centres the
    // pans, even when the target is stereo. Modes 3 and 4 split the strip: one half takes the left
    // patches panned to -100, the other the right patches panned to 100, and only the first asks
    // to be selected.
    const Case cases[] = {
        {0,
         true,
         "Vox",
         30,
         40,
         -20,
         {NthInput(5), NthInput(6)},
         {NthOutput(7), NthOutput(8)},
         true,
         true},
        {1, false, "Vox", 0, 100, 0, {NthInput(5), none}, {NthOutput(7), none}, true, true},
        {1, true, "Vox", 0, 100, 0, {NthInput(5), none}, {NthOutput(7), none}, true, true},
        {3, false, "Vox-L", -100, 100, -100, {NthInput(5), none}, {NthOutput(7), none}, true, true},
        {4, false, "Vox-R", 100, 100, 100, {NthInput(6), none}, {NthOutput(8), none}, false, true},
        // The merge takes the record's left patches as the target's right ones, nothing else.
        {2, true, "", 0, 100, 0, {none, NthInput(5)}, {none, NthOutput(7)}, false, false},
    };
    int32_t target = 1;
    for (const Case& c : cases)
    {
        DM_MicLineInputStrip& strip = Channel(target++);
        // Set before the read, because the target's stereo state decides whether it has a right
        // side to receive patches; the merge in the last case depends on it.
        strip.mIsStereo.SetValue(c.mTargetStereo);
        DM_StripPersist::Read(strip, storage, c.mMode, mContext);
        SCOPED_TRACE(testing::Message() << "mode " << c.mMode << " stereo " << c.mTargetStereo);
        EXPECT_EQ(Name(strip), c.mName);
        EXPECT_EQ(strip.mMainPan.GetValue(), c.mPan);
        EXPECT_EQ(strip.mMainPanWidth.GetValue(), c.mWidth);
        EXPECT_EQ(strip.mAuxSends[0].mPan.GetValue(), c.mAuxPan);
        for (int32_t side = 0; side < 2; ++side)
        {
            EXPECT_EQ(strip.mInput[side].GetValue().GetRaw(), c.mInputs[side].GetRaw()) << side;
            EXPECT_EQ(strip.mHWInsertPatch[side].GetValue().GetRaw(), c.mInserts[side].GetRaw())
                << side;
        }
        EXPECT_EQ(strip.mSelectionRequest.GetValue().mValue != 0, c.mSelectionRequested);
        EXPECT_EQ(strip.mAuxSends[0].mSends[0].mIsOn.GetValue(), c.mRestored);
        // Compares with the stored -100 instead of a default, so the check holds whatever the
        // default threshold is, as long as it is not -100.
        EXPECT_EQ(strip.mCompLim.mThreshold.GetValue() == -100, c.mRestored);
    }
    EXPECT_EQ(mContext.mWarnings, 0u);
}

// Merging needs a stereo target, since the record's patches go to its right side. Channel 1 is
// left mono, so the read must log the failed check and leave both sides unpatched.
TEST_F(StripPersistTest, MergeIntoAMonoStripIsReportedAndDropped)
{
    St_Storage storage;
    Channel(0).mInput[0].SetValue(NthInput(9));
    DM_StripPersist::Write(Channel(0), storage);
    // Taken just before the read, so that messages logged earlier are not counted.
    const KtLog::Mark mark;
    DM_StripPersist::Read(Channel(1), storage, eStripReadMode_MergeRight, mContext);
    EXPECT_TRUE(Channel(1).mInput[0].GetValue().IsNone());
    EXPECT_TRUE(Channel(1).mInput[1].GetValue().IsNone());
    // Once for the insert patch, once for the input patch.
    EXPECT_EQ(KtLog::Count(mark.Since(), "mIsStereo.GetValue()"), 2u);
}

// Patch points stored by a console that has them, read where they are not valid.
TEST_F(StripPersistTest, InvalidPatchPointsBecomeNoneWithAWarning)
{
    St_Storage storage;
    DM_StripPersist::Write(Channel(0), storage);
    Bytes bytes = ElementBytes(storage, "InputStrip");
    // The left input patch, after the switches, bands and gains: a group that does not exist.
    const size_t inputPatch = 1 + 20 + 3 + 4 * 14 + 8;
    // The patch is stored in two bytes, low byte first, so these two lines write 0x07FF at offset
    // 88.
    bytes[inputPatch] = 0xFF;
    bytes[inputPatch + 1] = 0x07;
    SetElement(storage, "InputStrip", bytes);
    // A valid patch is put in place first; finding none afterwards shows that the read cleared it
    // and did not merely skip the bad point.
    Channel(1).mInput[0].SetValue(NthInput(3));
    DM_StripPersist::Read(Channel(1), storage, eStripReadMode_Same, mContext);
    EXPECT_TRUE(Channel(1).mInput[0].GetValue().IsNone());
    EXPECT_EQ(mContext.mWarnings, cStripLoadWarning_InvalidPatchPoint);
}

// A 1.0 show holds 8 aux pairs per input strip; pairs 9..12 keep their values.
TEST_F(StripPersistTest, Version18HoldsEightAuxPairs)
{
    DM_MicLineInputStrip& source = Channel(0);
    for (DM_AuxSendPair& pair : source.mAuxSends)
        pair.mSends[1].mIsOn.SetValue(true);
    source.mMapExpGatePlugIn.SetValue(true);
    St_Storage storage;
    DM_StripPersist::Write(source, storage);
    Bytes bytes = ElementBytes(storage, "InputStrip");
    const size_t auxSends = 1 + 20 + 3 + 4 * 14 + 8 + 4;
    // Each pair takes 10 bytes and the pairs start at offset 92, so this removes bytes 172 to 211,
    // pairs 9 to 12. What followed them moves up to directly after pair 8, as in a 1.0 record.
    bytes.erase(bytes.begin() + auxSends + 8 * 10, bytes.begin() + auxSends + 12 * 10);
    SetElement(storage, "InputStrip", bytes);
    mContext.mVersion = cStripFileVersion_1_0;
    DM_MicLineInputStrip& target = Channel(1);
    DM_StripPersist::Read(target, storage, eStripReadMode_Same, mContext);
    for (int32_t pair = 0; pair < cMaxNumberAuxSendBusPairs; ++pair)
        EXPECT_EQ(target.mAuxSends[pair].mSends[1].mIsOn.GetValue(), pair < 8) << pair;
    // The trailing fields are read from their place after the eighth pair.
    EXPECT_TRUE(target.mMapExpGatePlugIn.GetValue());
}

// With 8 auxes the console has 4 pairs, yet the record still holds 12. The reader must consume all
// 12 and apply the first 4; stopping early would leave it in the middle of the sends when it
// reaches the fields after them.
TEST_F(StripPersistTest, AuxPairsBeyondTheConsolesAuxesAreReadNotApplied)
{
    DM_MicLineInputStrip& source = Channel(0);
    for (DM_AuxSendPair& pair : source.mAuxSends)
        pair.mSends[0].mIsOn.SetValue(true);
    source.mMapCompLimPlugIn.SetValue(true);
    St_Storage storage;
    DM_StripPersist::Write(source, storage);
    mContext.mCurrentConfig.mBusConfigMode = eBusConfigMode_8AuxesAnd8StereoGroups;
    DM_StripPersist::Read(Channel(1), storage, eStripReadMode_Same, mContext);
    for (int32_t pair = 0; pair < cMaxNumberAuxSendBusPairs; ++pair)
        EXPECT_EQ(Channel(1).mAuxSends[pair].mSends[0].mIsOn.GetValue(), pair < 4) << pair;
    EXPECT_TRUE(Channel(1).mMapCompLimPlugIn.GetValue());
}

TEST_F(StripPersistTest, AnalogEQStoresAndFillsTheAnalogSetOnly)
{
    DM_MicLineInputStrip& source = Channel(0);
    source.mEQIsAnalog.SetValue(true);
    // mEQBands holds two sets in one array, the digital bands first and the analog ones
    // eEQBand_TotalNumber further on. The two Lo gains differ so that the stored value shows which
    // set was written.
    source.mEQBands[eEQBand_TotalNumber + eEQBand_Lo].mGain.SetValue(55);
    source.mEQBands[eEQBand_Lo].mGain.SetValue(-77);
    St_Storage storage;
    DM_StripPersist::Write(source, storage);
    const Bytes bytes = ElementBytes(storage, "InputStrip");
    int32_t storedGain = 0;
    // The bands start at offset 24 and take 14 bytes each. The Lo band is the fourth, with its
    // gain 2 bytes in: 24 + 42 + 2 = 68.
    memcpy(&storedGain, &bytes[24 + 3 * 14 + 2], 4);
    EXPECT_EQ(storedGain, 55);

    DM_MicLineInputStrip& target = Channel(1);
    const int32_t digitalGain = target.mEQBands[eEQBand_Lo].mGain.GetValue();
    DM_StripPersist::Read(target, storage, eStripReadMode_Same, mContext);
    EXPECT_TRUE(target.mEQIsAnalog.GetValue());
    EXPECT_EQ(target.mEQBands[eEQBand_TotalNumber + eEQBand_Lo].mGain.GetValue(), 55);
    // The target keeps its own digital gain; the source's -77 is not in the record and must not
    // reach it.
    EXPECT_EQ(target.mEQBands[eEQBand_Lo].mGain.GetValue(), digitalGain);
}

TEST_F(StripPersistTest, GateKeyNamingAnOutputStripFallsBackToTheDefault)
{
    DM_ExternalSource aux1;
    aux1.InitFromStrip(DM_StripType(eStripType_Output_Aux, 0).mValue, true,
                       eExternalSourcePickOffPoint_PostFader);
    DM_ExternalSource channel2;
    channel2.InitFromStrip(DM_StripType(eStripType_Input_MicLine, 1).mValue, true,
                           eExternalSourcePickOffPoint_PreFader);
    for (const DM_ExternalSource& key : {aux1, channel2})
    {
        Channel(0).mExpGate.mSidechain.mKeySource.SetValue(key);
        St_Storage storage;
        DM_StripPersist::Write(Channel(0), storage);
        // The target starts with a key other than the default, so in the aux case the default must
        // have been set by the read.
        Channel(1).mExpGate.mSidechain.mKeySource.SetValue(channel2);
        DM_StripPersist::Read(Channel(1), storage, eStripReadMode_Same, mContext);
        EXPECT_EQ(Channel(1).mExpGate.mSidechain.mKeySource.GetValue(),
                  key == aux1 ? DM_ExternalSource() : channel2);
    }
}

TEST_F(StripPersistTest, GraphicEQNumbersTheConsoleCannotGiveBecomeNone)
{
    struct Case
    {
        int32_t mLeft, mRight;
        bool mStereo;
        int32_t mInUse;
        uint32_t mAssigned;
    };
    // The assignment packs the left number into the high 16 bits and the right into the low 16,
    // with 0 for none: 3 and 4 give 0x00030004. A mono target drops the right number. A number
    // above those in use, or a negative one, becomes 0 without affecting the other side.
    const Case cases[] = {
        {3, 4, true, 24, 0x00030004},  {3, 4, false, 24, 0x00030000}, {13, 4, true, 12, 0x00000004},
        {3, 13, true, 12, 0x00030000}, {-2, 4, true, 24, 0x00000004},
    };
    for (const Case& c : cases)
    {
        St_Storage storage;
        DM_StripPersist::Write(Strip(eStripType_Output_Aux, 0), storage);
        Bytes bytes = ElementBytes(storage, "AudioMasterStrip");
        // The numbers are written straight into the record, at offsets 3 and 7 of its 11 bytes, so
        // that it can hold values this console would not assign.
        memcpy(&bytes[3], &c.mLeft, 4);
        memcpy(&bytes[7], &c.mRight, 4);
        SetElement(storage, "AudioMasterStrip", bytes);
        DM_AudioMasterStrip& target =
            static_cast<DM_AudioMasterStrip&>(Strip(eStripType_Output_Aux, 1));
        target.mIsStereo.SetValue(c.mStereo);
        mPersist.mGEQsInUse = c.mInUse;
        DM_StripPersist::Read(target, storage, eStripReadMode_Same, mContext);
        EXPECT_EQ(target.m31BandEQsAssigned.GetValue().mValue, c.mAssigned)
            << c.mLeft << " " << c.mRight;
    }
}

// Matrix records of files from before release 2.5: the sends without sources.
TEST_F(StripPersistTest, OldMatrixRecordGetsDefaultSources)
{
    DM_MatrixMasterStrip& source = mConsole.mStrips->mMatrixStrips[0];
    source.mSends[2].mIsOn.SetValue(true);
    St_Storage storage;
    DM_StripPersist::Write(source, storage);
    Bytes bytes = ElementBytes(storage, "MatrixMasterStrip v2.5");
    // The sends come first in the new record, 9 bytes each after 4 leading bytes, with the sources
    // and flags behind them. Keeping 4 + 12 * 9 = 112 bytes thus leaves the old form, which is
    // stored under the old key.
    bytes.resize(4 + 12 * 9);
    storage.RemoveElement<St_Serial>("MatrixMasterStrip v2.5");
    SetElement(storage, "MatrixMasterStrip", bytes);
    mContext.mVersion = cStripFileVersion_1_1;

    DM_MatrixMasterStrip& target = mConsole.mStrips->mMatrixStrips[5];
    // Set beforehand, since the old record has no flags: the read has to clear this one itself.
    target.mSourceFlags[5].SetValue(true);
    DM_StripPersist::Read(target, storage, eStripReadMode_Same, mContext);
    // Sends 1 to 8 get sources 4 to 11 and sends 9 to 11 get 1 to 3. The last entry depends on the
    // target: 28 plus its strip index, here 5.
    const int32_t expected[12] = {4, 5, 6, 7, 8, 9, 10, 11, 1, 2, 3, 28 + 5};
    for (int32_t send = 0; send < cNumberMatrixSends; ++send)
        EXPECT_EQ(target.mSends[send].mSource.GetValue(), expected[send]) << send;
    EXPECT_TRUE(target.mSends[2].mIsOn.GetValue());
    EXPECT_FALSE(target.mSourceFlags[5].GetValue());
    // 16 auxes in use: the derived link flags are off.
    for (int32_t flag = 0; flag < 4; ++flag)
        EXPECT_FALSE(target.mSourceFlags[flag].GetValue());
    // The read raised the console's restore state while it worked and put it back before
    // returning.
    EXPECT_TRUE(mPersist.mRestoreSeen);
    EXPECT_FALSE(mPersist.mRestoring);
    // The record now lives under the new key.
    EXPECT_EQ(Keys(storage), (std::vector<std::string>{"AudioMasterStrip", "AudioStrip",
                                                       "MatrixMasterStrip v2.5", "Strip"}));
}

// A source that the console's bus layout no longer has: the send starts over, and the link flag of
// its pair (sends 2k+1 and 2k+2, flag k) is cleared, for the last pairs too.
TEST_F(StripPersistTest, MatrixSourceGoneInThisLayoutResetsTheSend)
{
    DM_MatrixMasterStrip& source = mConsole.mStrips->mMatrixStrips[0];
    // A group of the stored layout on sends 2, 9 and 12; an aux, moved up by 8, on the others.
    const std::vector<int32_t> lost = {1, 8, 11};
    for (int32_t send = 0; send < cNumberMatrixSends; ++send)
    {
        const bool gone = std::count(lost.begin(), lost.end(), send) != 0;
        // The stored layout has 8 auxes and the current one 16. Source 5 has no counterpart and
        // becomes 0, with its send switched off; source 14 moves up by the 8 added auxes to 22.
        source.mSends[send].mSource.SetValue(gone ? 5 : 14);
        source.mSends[send].mIsOn.SetValue(true);
    }
    for (DM_Property<bool>& flag : source.mSourceFlags)
        flag.SetValue(true);
    St_Storage storage;
    DM_StripPersist::Write(source, storage);
    CME_ConfigDescriptor stored = mContext.mCurrentConfig;
    stored.mBusConfigMode = eBusConfigMode_8AuxesAnd8StereoGroups;
    // The context holds a pointer to the stored layout, so the local must stay alive until the
    // read is done.
    mContext.mStoredConfig = &stored;
    DM_MatrixMasterStrip& target = mConsole.mStrips->mMatrixStrips[1];
    DM_StripPersist::Read(target, storage, eStripReadMode_Same, mContext);
    for (int32_t send = 0; send < cNumberMatrixSends; ++send)
    {
        const bool gone = std::count(lost.begin(), lost.end(), send) != 0;
        EXPECT_EQ(target.mSends[send].mSource.GetValue(), gone ? 0 : 22) << send;
        EXPECT_EQ(target.mSends[send].mIsOn.GetValue(), !gone) << send;
    }
    // The lost sends have indices 1, 8 and 11. Halved, they name flags 0, 4 and 5, which are
    // cleared; pairs whose two sends both survived keep their link.
    const bool linked[cNumberMatrixSourceFlags] = {false, true, true, true, false, false};
    for (int32_t flag = 0; flag < cNumberMatrixSourceFlags; ++flag)
        EXPECT_EQ(target.mSourceFlags[flag].GetValue(), linked[flag]) << flag;
}
// The copy has to go through the target's request path, so that a behaviour attached to a property
// can act on the value, as it would for a change made by a client. The two sends belong to
// different strip kinds, matrix and ZK.
TEST_F(StripPersistTest, MatrixSendCopyRequestsEachValueOnTheTarget)
{
    DM_MatrixSend& from = mConsole.mStrips->mMatrixStrips[0].mSends[3];
    DM_MatrixSend& to = mConsole.mStrips->mZKStrips[2].mSends[7];
    from.mIsOn.SetValue(true);
    from.mLevel.SetValue(-150);
    from.mPan.SetValue(40);
    from.mSource.SetValue(17);
    from.mIsSoloed.SetValue(true);
    struct Recorder : DM_SetValueBehavior<int32_t>
    {
        bool SetRequestedValue(DM_Property<int32_t>* inProperty, const int32_t* inValue) override
        {
            mSeen = *inValue;
            // Stores one more than was asked. A copy that set the value directly would leave -150
            // in the target, while one that goes through the behaviour leaves -149.
            return inProperty->SetValue(*inValue + 1);
        }
        int32_t mSeen = 0;
    };
    auto* recorder = new Recorder;
    to.mLevel.SetSetValueBehavior(recorder);
    DM_StripPersist::CopyMatrixSend(from, to);
    EXPECT_EQ(recorder->mSeen, -150);
    EXPECT_EQ(to.mLevel.GetValue(), -149);
    EXPECT_TRUE(to.mIsOn.GetValue());
    EXPECT_EQ(to.mPan.GetValue(), 40);
    EXPECT_EQ(to.mSource.GetValue(), 17);
    EXPECT_TRUE(to.mIsSoloed.GetValue());
    to.mLevel.SetSetValueBehavior(nullptr);
}
} // namespace
