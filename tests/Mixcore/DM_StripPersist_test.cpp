// Strip records: their bytes, and what each read mode applies, over a console of strips built as
// the console builds them.
#include "Mixcore/DM_StripPersist.h"

#include "Mixcore/DM_StripLoadContext.h"
#include "Storage/St_Serial.h"
#include "Storage/St_Storage.h"
#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Mixcore/Kt_StripRandom.h"
#include "tests/Mixcore/Public/Kt_StripFakes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// Stands in for the console that the strip persistence asks about settings outside the strip
// itself. It puts itself in sConsole when built and clears sConsole when destroyed, whoever is in
// it by then, so only one may live at a time. Its answers come from the public fields, which a
// test sets before it writes or reads a strip.
class FakePersistConsole : public DM_IF_StripPersistConsole
{
public:
    FakePersistConsole() { sConsole = this; }
    ~FakePersistConsole() { sConsole = nullptr; }

    int32_t GetSelectButtonMode() const override { return mSelectButtonMode; }
    bool GetMainsLink(int32_t inIndex) const override { return mMainsLinks[inIndex]; }
    void RequestMainsLink(int32_t inIndex, bool inLinked) override
    {
        mMainsLinks[inIndex] = inLinked;
    }
    // Hands back the flag it replaces, so the state before the call is not lost. mRestoreSeen only
    // gathers: once true it stays true when the flag drops again.
    bool ExchangeMatrixSendRestore(bool inRestoring) override
    {
        const bool previous = mRestoring;
        mRestoring = inRestoring;
        mRestoreSeen |= inRestoring;
        return previous;
    }
    // The bool is the index: false takes entry 0, true entry 1.
    int32_t GetMatrixSourceOption(bool inZK) const override { return mSourceOptions[inZK]; }
    int32_t GetNumberGEQsInUse() const override { return mGEQsInUse; }

    int32_t mSelectButtonMode = 0;
    bool mMainsLinks[3] = {};
    bool mRestoring = false;
    bool mRestoreSeen = false;
    int32_t mSourceOptions[2] = {0, 0};
    int32_t mGEQsInUse = 24;
};

using Bytes = std::vector<uint8_t>;

// Copies a whole element out. The read positions are reset before, because an earlier read may
// have moved them, and after, so that a following DM_StripPersist::Read starts at the first byte.
// A key that is not there gives an empty vector, the same as an empty record.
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

// Puts hand-made bytes under a key. The tests count on the element holding just these bytes
// afterwards, also where the key held a longer record before.
void SetElement(St_Storage& outStorage, const char* inKey, const Bytes& inBytes)
{
    St_Serial* serial = outStorage.ProvideElement<St_Serial>(inKey);
    serial->Reserve(static_cast<uint32_t>(inBytes.size()));
    serial->Write(inBytes.data(), static_cast<uint32_t>(inBytes.size()));
}

// The keys come in the storage's own order, which the expected lists in the tests have to follow.
std::vector<std::string> Keys(const St_Storage& inStorage)
{
    std::vector<std::string> keys;
    for (const auto& entry : inStorage)
        keys.push_back(entry.first.mName.c_str());
    return keys;
}

// A name of 16 characters fills mText with no terminator after it, so the length is capped at 16
// instead of searching on for a 0.
std::string Name(const DM_Strip& inStrip)
{
    return std::string(inStrip.mName.GetConstRef().mText,
                       strnlen(inStrip.mName.GetConstRef().mText, 16));
}

// A packed file version of release 3.0.0.0.
constexpr int32_t kVersion3 = 0x03000000;

// Gives each test a new fake console of strips, a registered FakePersistConsole and a load
// context, so nothing set in one test reaches the next.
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
        // Only bit 0 of a request is taken as the wanted state: 0x101 turns it on, and 0, no
        // request, turns it off. A read leaves requests and not states, while a write stores the
        // states, so a strip that was read must pass through here before it is written again.
        outStrip.mIsSelected.SetValue((outStrip.mSelectionRequest.GetValue().mValue & 1) != 0);
        outStrip.mIsSoloed.SetValue((outStrip.mSoloRequest.GetValue().mValue & 1) != 0);
    }

    Kt::Kt_FakeStripConsole mConsole;
    FakePersistConsole mPersist;
    DM_StripLoadContext mContext;
};

TEST_F(StripPersistTest, StripRecordBytes)
{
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
    // In order: a leading 0, the name with its terminator, five flag bytes of which the first is
    // the selection, the fader as four bytes with the lowest first, and the explicit mute. The
    // fader of -123 gives 0x85 because 256 - 123 = 133, and the other three bytes carry the sign.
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
    // The second name has 17 letters: A to P fill the 16 bytes of the name and leave no room for a
    // terminator, so the record has to add the 0 itself and stores 17 bytes.
    const Case cases[] = {
        {"", {0}},
        {"ABCDEFGHIJKLMNOPQ",
         {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P', 0}},
    };
    for (const Case& c : cases)
    {
        DM_Name<16> name;
        memcpy(name.mText, c.mName, std::min<size_t>(strlen(c.mName), 16));
        VCA(0).mName.SetValue(name);
        St_Storage storage;
        DM_StripPersist::Write(VCA(0), storage);
        const Bytes bytes = ElementBytes(storage, "Strip");
        // The name starts at byte 1, after the leading 0. The compared length includes the
        // terminator.
        EXPECT_EQ(Bytes(bytes.begin() + 1, bytes.begin() + 1 + c.mStored.size()), c.mStored)
            << c.mName;
    }
}

TEST_F(StripPersistTest, SelectButtonModeStoresTheSavedSelection)
{
    // The live and the saved selection are made to differ, so the stored byte tells which of the
    // two was used.
    VCA(0).mIsSelected.SetValue(true);
    VCA(0).mSavedSelection = 0;
    mPersist.mSelectButtonMode = 3;
    St_Storage storage;
    DM_StripPersist::Write(VCA(0), storage);
    // With an empty name, byte 0 is the leading 0, byte 1 the name's terminator and byte 2 the
    // selection.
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
    // Modes 0 and 1 apply the whole record and mode 2 applies none of it. Modes 3 and 4 add "-L"
    // and "-R" to the name, and mode 4 makes no selection request. mSkipSolo holds back the solo
    // request alone: name, selection, mute and fader still arrive.
    const Case cases[] = {
        {0, 0, "Vox", 0x101, 0x101, true}, {1, 0, "Vox", 0x101, 0x101, true},
        {2, 0, "", 0, 0, false},           {3, 0, "Vox-L", 0x101, 0x101, true},
        {4, 0, "Vox-R", 0, 0x101, true},   {0, 1, "Vox", 0x101, 0, true},
    };
    int32_t target = 1;
    for (const Case& c : cases)
    {
        // Each case reads into a strip of its own, VCA 1 to 6, so that a value left by one case
        // cannot pass for the result of the next.
        DM_VCAStrip& strip = VCA(target++);
        mContext.mSkipSolo = c.mSkipSolo;
        DM_StripPersist::Read(strip, storage, c.mMode, mContext);
        SCOPED_TRACE(c.mMode);
        EXPECT_EQ(Name(strip), c.mName);
        EXPECT_EQ(strip.mSelectionRequest.GetValue().mValue, c.mSelection);
        EXPECT_EQ(strip.mSoloRequest.GetValue().mValue, c.mSolo);
        EXPECT_EQ(strip.mIsMuted.GetValue(), c.mMuted);
        // mMuted doubles as the sign that the record was applied: then the fader is the stored
        // -50, else it is still at its default.
        EXPECT_EQ(strip.mFader.GetValue(), c.mMuted ? -50 : strip.mFader.mDefault);
    }
}

TEST_F(StripPersistTest, LongNameWithSuffixKeeps16Bytes)
{
    VCA(0).mName.SetValue(DM_Name<16>("ABCDEFGHIJKLMNO"));
    St_Storage storage;
    DM_StripPersist::Write(VCA(0), storage);
    // The 15 letters leave one byte free, so of the suffix "-L" only the dash fits.
    DM_StripPersist::Read(VCA(1), storage, eStripReadMode_LeftHalf, mContext);
    EXPECT_EQ(Name(VCA(1)), "ABCDEFGHIJKLMNO-");
}

TEST_F(StripPersistTest, MissingExplicitMuteByteGivesTrue)
{
    VCA(0).mExplicitMute.SetValue(false);
    St_Storage storage;
    DM_StripPersist::Write(VCA(0), storage);
    Bytes bytes = ElementBytes(storage, "Strip");
    // The explicit mute is the last byte, so dropping it cuts 12 bytes to 11 and leaves the other
    // fields whole. The target starts at false, so a true can only come from the read.
    bytes.pop_back();
    SetElement(storage, "Strip", bytes);
    VCA(1).mExplicitMute.SetValue(false);
    DM_StripPersist::Read(VCA(1), storage, eStripReadMode_Same, mContext);
    EXPECT_TRUE(VCA(1).mExplicitMute.GetValue());

    // A damaged record stops at its end: the fields after it keep their values.
    bytes.resize(3);
    // Three bytes hold the leading 0, the empty name's terminator and the selection; the mute and
    // the fader lie past the end.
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
    // Each class in a strip's chain adds a record under its own key, so a ZK strip has the three
    // records of a matrix, the common "Strip" and one more. The 12 bytes of "Strip" are 1 leading
    // byte, 1 terminator, 5 flags, 4 for the fader and 1 for the explicit mute. A new stored
    // member changes a size here.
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
        // A new storage for each case, or the keys of the kinds before would still be in the list.
        St_Storage storage;
        DM_StripPersist::Write(Strip(c.mType, 0), storage);
        SCOPED_TRACE(c.mType);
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
    Kt::Kt_StripRandomizer random(25);
    for (const EStripType type : types)
        for (const bool stereo : {false, true})
            for (int32_t round = 0; round < 3; ++round)
            {
                DM_Strip& source = Strip(type, 0);
                // The target keeps what the rounds before left in it, so a member that the read
                // fails to restore shows up as a differing byte in the second write.
                DM_Strip& target = Strip(type, 1);
                // Both strips get the same width before the values are drawn and copied, so the
                // records are written and read under the same setting.
                source.mIsStereo.SetValue(stereo);
                target.mIsStereo.SetValue(stereo);
                random.Randomize(source);
                mPersist.mMainsLinks[0] = random.Flip();
                St_Storage first;
                DM_StripPersist::Write(source, first);
                DM_StripPersist::Read(target, first, eStripReadMode_Same, mContext);
                ApplyRequests(target);
                St_Storage second;
                DM_StripPersist::Write(target, second);
                SCOPED_TRACE(testing::Message()
                             << type << " stereo " << stereo << " round " << round);
                // The keys are compared first, since a record present on one side only would
                // otherwise show just as bytes against an empty vector.
                ASSERT_EQ(Keys(first), Keys(second));
                for (const std::string& key : Keys(first))
                    EXPECT_EQ(ElementBytes(first, key.c_str()), ElementBytes(second, key.c_str()))
                        << key;
                // The context is shared by all rounds, so this also holds for the reads before
                // this one.
                EXPECT_EQ(mContext.mWarnings, 0u);
            }
}
} // namespace
