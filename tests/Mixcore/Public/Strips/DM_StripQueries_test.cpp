// The strips' answers to the console's mute, solo, VCA, insert and source questions, their member
// sets, the console's strip accessors and the strip reset.
#include "Mixcore/Public/Strips/DM_ConsoleStrips.h"

#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Mixcore/Public/DM_PropertySystem/Kt_PropertyFakes.h"
#include "tests/Mixcore/Public/Kt_StripFakes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using testing::ElementsAre;
using testing::HasSubstr;

// Bit 0 stands for VCA 1 or mute group 1, so 0x05 means numbers 1 and 3.
Cmn_SimpleBitMask<8, unsigned char> Bits(unsigned char inBits)
{
    return {inBits};
}

// A key or user source that is not the cleared one.
DM_ExternalSource SomeSource()
{
    DM_ExternalSource source;
    // The raw value just has to differ from 0x10000000, which the reset tests expect of a cleared
    // source; otherwise a reset that skipped the source would pass unseen.
    source.InitFromRawInput(0x0003);
    return source;
}

// The flag decides whether the value is taken as an input or an output, so the same 12 bits can
// name two different connections. The tests pass true for mInput patches and false for inserts.
DM_PatchBayIO Patch(uint16_t inValue, bool inInput)
{
    DM_PatchBayIO patch;
    patch.SetFrom12Bits(inValue, inInput);
    return patch;
}

class DM_StripQueriesTest : public KtLog::ReportTest<>
{
protected:
    // The preview mode is set through a static function and so is not tied to this fixture's
    // objects. Without this step a test that ends in preview would hand that mode to the next one.
    void TearDown() override
    {
        DM_PropertyBase::SetPreviewMode(ePreviewMode_Off, true);
        KtLog::ReportTest<>::TearDown();
    }

    // The index is 0-based while the names in the recorded calls are 1-based: Channel(2) appears
    // as "Ch 3". The same holds for Aux and VCA.
    DM_MicLineInputStrip& Channel(int inIndex) { return mConsole.mStrips->mMicLineStrips[inIndex]; }
    DM_AuxMasterStrip& Aux(int inIndex) { return mConsole.mStrips->mAuxStrips[inIndex]; }
    DM_VCAStrip& VCA(int inIndex) { return mConsole.mStrips->mVCAStrips[inIndex]; }

    // Declared before mConsole, so the property world exists before the console's strips are built
    // and outlasts them.
    Kt::Kt_PropertyWorld mWorld;
    Kt::Kt_FakeStripConsole mConsole;
};

// The rows differ from one another in few inputs so that a failure points to one rule. A mute
// group counts with the mode off and no lockout; a muted VCA counts in the online mode too. With
// explicit mute off, neither counts while the mode is off, yet the muted VCA counts again in
// preview.
TEST_F(DM_StripQueriesTest, ImplicitMuteComesFromActiveMuteGroupsAndMutedVCAs)
{
    struct Case
    {
        const char* mName;
        bool mExplicitMute;
        EPreviewMode mPreview;
        bool mLockout;
        // Tested against 0x05: 0x04 shares group 3 and mutes the strip, 0x02 names group 2, which
        // is not active, and does not.
        unsigned char mGroups; // the strip's mute groups (active groups: 0x05)
        // VCA 2 is bit 1, so 0x03 includes the muted VCA and 0x01 does not.
        unsigned char mVCAs;   // the strip's VCAs (VCA 2 is muted)
        bool mExpected;
    };
    const Case cases[] = {
        {.mName = "active group",
         .mExplicitMute = true,
         .mPreview = ePreviewMode_Off,
         .mLockout = false,
         .mGroups = 0x04,
         .mVCAs = 0,
         .mExpected = true},
        {.mName = "inactive group",
         .mExplicitMute = true,
         .mPreview = ePreviewMode_Off,
         .mLockout = false,
         .mGroups = 0x02,
         .mVCAs = 0,
         .mExpected = false},
        {.mName = "explicit mute off",
         .mExplicitMute = false,
         .mPreview = ePreviewMode_Off,
         .mLockout = false,
         .mGroups = 0x04,
         .mVCAs = 0x02,
         .mExpected = false},
        {.mName = "explicit mute off, previewing",
         .mExplicitMute = false,
         .mPreview = ePreviewMode_Preview,
         .mLockout = false,
         .mGroups = 0x00,
         .mVCAs = 0x02,
         .mExpected = true},
        {.mName = "lockout",
         .mExplicitMute = true,
         .mPreview = ePreviewMode_Off,
         .mLockout = true,
         .mGroups = 0x04,
         .mVCAs = 0,
         .mExpected = false},
        {.mName = "groups only outside preview",
         .mExplicitMute = true,
         .mPreview = ePreviewMode_Online,
         .mLockout = false,
         .mGroups = 0x04,
         .mVCAs = 0,
         .mExpected = false},
        {.mName = "muted VCA",
         .mExplicitMute = true,
         .mPreview = ePreviewMode_Online,
         .mLockout = false,
         .mGroups = 0,
         .mVCAs = 0x03,
         .mExpected = true},
        {.mName = "unmuted VCA",
         .mExplicitMute = true,
         .mPreview = ePreviewMode_Off,
         .mLockout = false,
         .mGroups = 0,
         .mVCAs = 0x01,
         .mExpected = false},
    };
    // Makes groups 1 and 3 active for all rows.
    mConsole.mActiveMuteGroups = 0x05;
    VCA(1).mIsMuted.SetValue(true);
    // The rows run in several preview modes, so the mute is put in the online copy as well as the
    // edited one. The membership gets the same treatment in the loop.
    VCA(1).mIsMuted.CopyValueToOnline();
    for (const Case& test : cases)
    {
        DM_MicLineInputStrip& strip = Channel(0);
        // The previous row may have left a preview mode on, and a value set during a preview does
        // not reach the online copy. Going back to Off first gives each row the same start.
        DM_PropertyBase::SetPreviewMode(ePreviewMode_Off, true);
        strip.mExplicitMute.SetValue(test.mExplicitMute);
        strip.mMuteGroups.SetValue(Bits(test.mGroups));
        strip.mVCAMembership.SetValue(Bits(test.mVCAs));
        strip.mVCAMembership.CopyValueToOnline();
        mConsole.mMuteGroupLockout = test.mLockout;
        // Switched last, once the inputs are in place, so that the mode affects the answer and not
        // the way the inputs were stored.
        DM_PropertyBase::SetPreviewMode(test.mPreview, true);
        EXPECT_EQ(strip.IsImplicitlyMuted(), test.mExpected) << test.mName;
        // The shown state gives the same answer here because the rows set up no solo in place, the
        // other thing that can show a strip as muted.
        EXPECT_EQ(strip.IsShownImplicitlyMuted(), test.mExpected) << test.mName;
    }
    // The VCA's own mute is on, but that is an explicit mute; it does not make the VCA itself
    // implicitly muted.
    EXPECT_FALSE(VCA(1).IsImplicitlyMuted());
}

// Feeds the same solo flags to an input strip and an aux master and states the answers side by
// side. The two differ in several rows: a solo safe input counts as implicitly soloed in AFL while
// the master does not, and in place neither of the master's answers is ever true.
TEST_F(DM_StripQueriesTest, SoloAnswersOfInputAndMasterStrips)
{
    struct Case
    {
        const char* mName;
        ESoloOperationType mType;
        // The console's two solo counts. They matter for whether any solo is active: "solo safe in
        // AFL" with {0, 2} gives an implicit solo, "solo safe without solos" with {0, 0} does not.
        int32_t mCounts[2];
        // Takes effect on the master alone, and just while a solo is active: with counts {0, 1}
        // the master's own solo and its VCA solo are both ignored, with {0, 0} both count again.
        // The input strip answers the same in both rows.
        bool mInputPriority;
        bool mSoloed, mSoloSafe, mSoloedByVCA;
        // Input strip: soloed, implicitly soloed, muted by solo in place; master: soloed,
        // implicitly soloed.
        bool mInSoloed, mInImplicit, mInMuted, mMasterSoloed, mMasterImplicit;
    };
    // In place, an input strip is muted when another strip is soloed and it is itself neither
    // soloed, solo safe nor soloed by a VCA. The four "in place" rows take these conditions one at
    // a time, so each exemption is shown alone.
    const Case cases[] = {
        {.mName = "idle",
         .mType = eSoloOperationType_PFL,
         .mCounts = {0, 0},
         .mInputPriority = false,
         .mSoloed = false,
         .mSoloSafe = false,
         .mSoloedByVCA = false,
         .mInSoloed = false,
         .mInImplicit = false,
         .mInMuted = false,
         .mMasterSoloed = false,
         .mMasterImplicit = false},
        {.mName = "soloed in PFL",
         .mType = eSoloOperationType_PFL,
         .mCounts = {1, 0},
         .mInputPriority = false,
         .mSoloed = true,
         .mSoloSafe = false,
         .mSoloedByVCA = false,
         .mInSoloed = true,
         .mInImplicit = false,
         .mInMuted = false,
         .mMasterSoloed = true,
         .mMasterImplicit = false},
        {.mName = "solo safe in PFL",
         .mType = eSoloOperationType_PFL,
         .mCounts = {1, 0},
         .mInputPriority = false,
         .mSoloed = false,
         .mSoloSafe = true,
         .mSoloedByVCA = false,
         .mInSoloed = false,
         .mInImplicit = false,
         .mInMuted = false,
         .mMasterSoloed = false,
         .mMasterImplicit = false},
        {.mName = "solo safe in AFL",
         .mType = eSoloOperationType_AFL,
         .mCounts = {0, 2},
         .mInputPriority = false,
         .mSoloed = false,
         .mSoloSafe = true,
         .mSoloedByVCA = false,
         .mInSoloed = false,
         .mInImplicit = true,
         .mInMuted = false,
         .mMasterSoloed = false,
         .mMasterImplicit = false},
        {.mName = "solo safe without solos",
         .mType = eSoloOperationType_AFL,
         .mCounts = {0, 0},
         .mInputPriority = false,
         .mSoloed = false,
         .mSoloSafe = true,
         .mSoloedByVCA = false,
         .mInSoloed = false,
         .mInImplicit = false,
         .mInMuted = false,
         .mMasterSoloed = false,
         .mMasterImplicit = false},
        {.mName = "other strip in place",
         .mType = eSoloOperationType_SoloInPlace,
         .mCounts = {1, 0},
         .mInputPriority = false,
         .mSoloed = false,
         .mSoloSafe = false,
         .mSoloedByVCA = false,
         .mInSoloed = false,
         .mInImplicit = false,
         .mInMuted = true,
         .mMasterSoloed = false,
         .mMasterImplicit = false},
        {.mName = "safe strip in place",
         .mType = eSoloOperationType_SoloInPlace,
         .mCounts = {1, 0},
         .mInputPriority = false,
         .mSoloed = false,
         .mSoloSafe = true,
         .mSoloedByVCA = false,
         .mInSoloed = false,
         .mInImplicit = true,
         .mInMuted = false,
         .mMasterSoloed = false,
         .mMasterImplicit = false},
        {.mName = "soloed in place",
         .mType = eSoloOperationType_SoloInPlace,
         .mCounts = {0, 1},
         .mInputPriority = false,
         .mSoloed = true,
         .mSoloSafe = false,
         .mSoloedByVCA = false,
         .mInSoloed = true,
         .mInImplicit = false,
         .mInMuted = false,
         .mMasterSoloed = false,
         .mMasterImplicit = false},
        {.mName = "soloed by VCA in place",
         .mType = eSoloOperationType_SoloInPlace,
         .mCounts = {1, 0},
         .mInputPriority = false,
         .mSoloed = false,
         .mSoloSafe = false,
         .mSoloedByVCA = true,
         .mInSoloed = false,
         .mInImplicit = true,
         .mInMuted = false,
         .mMasterSoloed = false,
         .mMasterImplicit = false},
        {.mName = "soloed by VCA in AFL",
         .mType = eSoloOperationType_AFL,
         .mCounts = {1, 0},
         .mInputPriority = false,
         .mSoloed = false,
         .mSoloSafe = false,
         .mSoloedByVCA = true,
         .mInSoloed = false,
         .mInImplicit = true,
         .mInMuted = false,
         .mMasterSoloed = false,
         .mMasterImplicit = true},
        {.mName = "input priority",
         .mType = eSoloOperationType_AFL,
         .mCounts = {0, 1},
         .mInputPriority = true,
         .mSoloed = true,
         .mSoloSafe = false,
         .mSoloedByVCA = true,
         .mInSoloed = true,
         .mInImplicit = true,
         .mInMuted = false,
         .mMasterSoloed = false,
         .mMasterImplicit = false},
        {.mName = "input priority without solos",
         .mType = eSoloOperationType_AFL,
         .mCounts = {0, 0},
         .mInputPriority = true,
         .mSoloed = true,
         .mSoloSafe = false,
         .mSoloedByVCA = true,
         .mInSoloed = true,
         .mInImplicit = true,
         .mInMuted = false,
         .mMasterSoloed = true,
         .mMasterImplicit = true},
    };
    for (const Case& test : cases)
    {
        mConsole.mSoloType = test.mType;
        mConsole.mSoloCounts[0] = test.mCounts[0];
        mConsole.mSoloCounts[1] = test.mCounts[1];
        mConsole.mInputPriority = test.mInputPriority;
        // The casts give both pointers the common type that the braced list needs. Channel 4 and
        // aux 4 get identical flags, so a difference in the answers comes from the kind of strip.
        for (DM_AudioStrip* strip :
             {static_cast<DM_AudioStrip*>(&Channel(3)), static_cast<DM_AudioStrip*>(&Aux(3))})
        {
            strip->mIsSoloed.SetValue(test.mSoloed);
            strip->mIsSoloSafe.SetValue(test.mSoloSafe);
            strip->mIsSoloedByVCA.SetValue(test.mSoloedByVCA);
        }
        EXPECT_EQ(Channel(3).IsSoloed(), test.mInSoloed) << test.mName;
        EXPECT_EQ(Channel(3).IsSoloedImplicitly(), test.mInImplicit) << test.mName;
        EXPECT_EQ(Channel(3).IsMutedBySoloInPlace(), test.mInMuted) << test.mName;
        // No mute group or VCA mute is set in this test, so the shown mute has to equal the mute
        // by solo in place.
        EXPECT_EQ(Channel(3).IsShownImplicitlyMuted(), test.mInMuted) << test.mName;
        EXPECT_EQ(Aux(3).IsSoloed(), test.mMasterSoloed) << test.mName;
        EXPECT_EQ(Aux(3).IsSoloedImplicitly(), test.mMasterImplicit) << test.mName;
        // Expected of the master in all rows, including those where the input strip is muted in
        // place.
        EXPECT_FALSE(Aux(3).IsMutedBySoloInPlace()) << test.mName;
    }
    // A VCA's own solo is explicit. This runs with the settings of the last row still in force:
    // AFL, input priority and no active solos.
    VCA(0).mIsSoloed.SetValue(true);
    EXPECT_TRUE(VCA(0).IsSoloed());
    EXPECT_FALSE(VCA(0).IsSoloedImplicitly());
}

// The answer is 0 when the strip is not held down, the VCA's number when its single VCA does it,
// and -1 when the strip belongs to several.
TEST_F(DM_StripQueriesTest, VCACutNamesTheVCAsThatHoldTheStripDown)
{
    struct Case
    {
        unsigned char mVCAs;
        // The rows put the limit at a sum of -600 over the strip's own VCAs. VCAs 1 and 3 at -300
        // each reach it and give -1; at -300 and -299 the sum is -599 and the answer 0. In the
        // first row all faders are at -1440, but the strip has no VCA, so the answer is 0 as well.
        int32_t mFaders[3]; // VCAs 1, 2 and 3
        int32_t mExpected;
    };
    // In the last row VCA 1 alone is down, yet the answer is -1 and not 1: with three VCAs in the
    // membership no single number is given.
    const Case cases[] = {
        {0x00, {-1440, -1440, -1440}, 0}, {0x05, {-300, 0, -300}, -1}, {0x02, {0, -600, 0}, 2},
        {0x02, {0, -599, 0}, 0},          {0x05, {-300, 0, -299}, 0},  {0x07, {-1440, 0, 0}, -1},
    };
    for (const Case& test : cases)
    {
        // Sets the three faders for every row, so no value is left over from the row before.
        for (int vca = 0; vca < 3; ++vca)
            VCA(vca).mFader.SetValue(test.mFaders[vca]);
        Aux(0).mVCAMembership.SetValue(Bits(test.mVCAs));
        EXPECT_EQ(Aux(0).GetVCACut(), test.mExpected) << int(test.mVCAs);
    }
    // VCA 1's own fader is still at -1440 from the last row. A VCA belongs to no other VCA, so it
    // answers 0 all the same.
    EXPECT_EQ(VCA(0).GetVCACut(), 0);
}

// Adds up the delay of hardware insert, plug-ins and graphic EQ. In the rows an analog insert
// costs 45 and a digital one 98, a plug-in its own delay plus 5, and a graphic EQ 6 alone or 3 on
// top of a plug-in.
TEST_F(DM_StripQueriesTest, InsertsDelayCountsHardwareAndPlugInInsertsAndTheGraphicEQ)
{
    const DM_PatchBayIO analog = Patch(0x0301, false); // FOH analog output 2
    const DM_PatchBayIO aes = Patch(0x0311, false);    // FOH AES output 2
    // Maps a rack position to the delay of its plug-in. Position 7 gives 10 + 5 = 15, and position
    // 8 gives 0 + 5 = 5, since the 5 is due even for a plug-in without delay. Position 9 is not
    // listed, which stands for an empty or bypassed slot and costs nothing.
    mConsole.mPlugInDelays = {{7, 10}, {8, 0}};
    struct Case
    {
        const char* mName;
        // The hardware insert counts when it is switched on, the console has the feature and there
        // is a patch. The rows drop one of these at a time and expect 0.
        bool mHWInsertOn, mFeature, mStereo;
        // The right patch counts for a stereo strip only: the same AES patch on the right gives 98
        // in stereo and 0 in mono.
        DM_PatchBayIO mLeft, mRight;
        // The rack position put into software slot 2; 0 leaves the slot empty.
        int32_t mSlot2;
        // The upper 16 bits hold the left EQ's number and the lower 16 the right one's. 0x00030000
        // assigns EQ 3 to the left, and 0x00000002 assigns EQ 2 to the right, which costs nothing
        // on these mono strips.
        uint32_t mGEQs;
        // Separate results because the graphic EQ belongs to masters. With plug-in and EQ the
        // input strip stays at 15 while the master has 15 + 3 = 18.
        int32_t mInput, mMaster;
    };
    const Case cases[] = {
        {.mName = "nothing",
         .mHWInsertOn = false,
         .mFeature = true,
         .mStereo = false,
         .mLeft = {},
         .mRight = {},
         .mSlot2 = 0,
         .mGEQs = 0,
         .mInput = 0,
         .mMaster = 0},
        {.mName = "analog hardware insert",
         .mHWInsertOn = true,
         .mFeature = true,
         .mStereo = false,
         .mLeft = analog,
         .mRight = {},
         .mSlot2 = 0,
         .mGEQs = 0,
         .mInput = 45,
         .mMaster = 45},
        {.mName = "digital hardware insert",
         .mHWInsertOn = true,
         .mFeature = true,
         .mStereo = false,
         .mLeft = aes,
         .mRight = {},
         .mSlot2 = 0,
         .mGEQs = 0,
         .mInput = 98,
         .mMaster = 98},
        {.mName = "hardware insert without the feature",
         .mHWInsertOn = true,
         .mFeature = false,
         .mStereo = false,
         .mLeft = analog,
         .mRight = {},
         .mSlot2 = 0,
         .mGEQs = 0,
         .mInput = 0,
         .mMaster = 0},
        {.mName = "hardware insert switched off",
         .mHWInsertOn = false,
         .mFeature = true,
         .mStereo = false,
         .mLeft = analog,
         .mRight = {},
         .mSlot2 = 0,
         .mGEQs = 0,
         .mInput = 0,
         .mMaster = 0},
        {.mName = "right insert of a stereo strip",
         .mHWInsertOn = true,
         .mFeature = true,
         .mStereo = true,
         .mLeft = {},
         .mRight = aes,
         .mSlot2 = 0,
         .mGEQs = 0,
         .mInput = 98,
         .mMaster = 98},
        {.mName = "right insert of a mono strip",
         .mHWInsertOn = true,
         .mFeature = true,
         .mStereo = false,
         .mLeft = {},
         .mRight = aes,
         .mSlot2 = 0,
         .mGEQs = 0,
         .mInput = 0,
         .mMaster = 0},
        {.mName = "plug-in",
         .mHWInsertOn = false,
         .mFeature = true,
         .mStereo = false,
         .mLeft = {},
         .mRight = {},
         .mSlot2 = 7,
         .mGEQs = 0,
         .mInput = 15,
         .mMaster = 15},
        {.mName = "plug-in without delay",
         .mHWInsertOn = false,
         .mFeature = true,
         .mStereo = false,
         .mLeft = {},
         .mRight = {},
         .mSlot2 = 8,
         .mGEQs = 0,
         .mInput = 5,
         .mMaster = 5},
        {.mName = "empty or bypassed slot",
         .mHWInsertOn = false,
         .mFeature = true,
         .mStereo = false,
         .mLeft = {},
         .mRight = {},
         .mSlot2 = 9,
         .mGEQs = 0,
         .mInput = 0,
         .mMaster = 0},
        {.mName = "plug-in and graphic EQ",
         .mHWInsertOn = false,
         .mFeature = true,
         .mStereo = false,
         .mLeft = {},
         .mRight = {},
         .mSlot2 = 7,
         .mGEQs = 0x00030000,
         .mInput = 15,
         .mMaster = 18},
        {.mName = "graphic EQ alone",
         .mHWInsertOn = false,
         .mFeature = true,
         .mStereo = false,
         .mLeft = {},
         .mRight = {},
         .mSlot2 = 0,
         .mGEQs = 0x00010000,
         .mInput = 0,
         .mMaster = 6},
        {.mName = "right graphic EQ alone",
         .mHWInsertOn = false,
         .mFeature = true,
         .mStereo = false,
         .mLeft = {},
         .mRight = {},
         .mSlot2 = 0,
         .mGEQs = 0x00000002,
         .mInput = 0,
         .mMaster = 0},
    };
    for (const Case& test : cases)
    {
        mConsole.mHWInsertFeature = test.mFeature;
        // Both strips get the same inserts, so wherever mInput and mMaster are equal, the shared
        // part of the sum is shown to be the same.
        for (DM_AudioStrip* strip :
             {static_cast<DM_AudioStrip*>(&Channel(0)), static_cast<DM_AudioStrip*>(&Aux(0))})
        {
            strip->mHWInsertIsOn.SetValue(test.mHWInsertOn);
            strip->mIsStereo.SetValue(test.mStereo);
            strip->mHWInsertPatch[0].SetValue(test.mLeft);
            strip->mHWInsertPatch[1].SetValue(test.mRight);
            // The array is 0-based, so index 1 is slot 2.
            strip->mSWInsert[1].SetValue(test.mSlot2);
        }
        // Set on the aux alone, outside the loop over both strips, because the field is not part
        // of DM_AudioStrip's common settings used there.
        Aux(0).m31BandEQsAssigned.SetValue(DM_31BandEQsAssigned{test.mGEQs});
        EXPECT_EQ(Channel(0).GetInsertsDelay(), test.mInput) << test.mName;
        EXPECT_EQ(Aux(0).GetInsertsDelay(), test.mMaster) << test.mName;
    }
    // None of the rows may leave a report, not even those whose result is 0. A missing insert is a
    // normal state, in contrast to the cases of the next test.
    EXPECT_EQ(mMark.Since(), "");
}

// Covers the settings that are reported. In these cases the bad part is left out of the sum and
// the call still returns a number.
TEST_F(DM_StripQueriesTest, InsertsDelayReportsStageInsertsBadPartnersAndBadGraphicEQs)
{
    // A stage output cannot be an insert: reported and not counted.
    Channel(0).mHWInsertIsOn.SetValue(true);
    Channel(0).mHWInsertPatch[0].SetValue(Patch(0x0101, false));
    EXPECT_EQ(Channel(0).GetInsertsDelay(), 0);
    EXPECT_THAT(mMark.Since(), HasSubstr("'!hwInsert.IsStageIO()' failed"));

    // The second side of a linked aux pair runs its partner's plug-ins.
    mConsole.mPlugInDelays = {{7, 10}};
    // Put on aux 1 alone. Aux 2's own slots stay empty, so the 10 + 5 = 15 that it returns below
    // must come from aux 1.
    Aux(0).mSWInsert[0].SetValue(7);
    // The flag is false in the entry of the second side and true in that of the first. The second
    // side looks to its partner for plug-ins, while the first keeps to its own, which is why both
    // answer 15.
    mConsole.mPartners[Aux(1).mStripType.mValue] = {Aux(0).mStripType, false};
    mConsole.mPartners[Aux(0).mStripType.mValue] = {Aux(1).mStripType, true};
    EXPECT_EQ(Aux(1).GetInsertsDelay(), 15);
    EXPECT_EQ(Aux(0).GetInsertsDelay(), 15);
    // An input strip cannot be the partner of an aux. The delay falls back to 0, and the plug-in
    // of the former partner no longer counts.
    mConsole.mPartners[Aux(1).mStripType.mValue] = {Channel(0).mStripType, false};
    EXPECT_EQ(Aux(1).GetInsertsDelay(), 0);
    EXPECT_THAT(mMark.Since(), HasSubstr("'buddyStripType.IsAnAudioMaster()' failed"));

    // 0x0019 is 25, beyond the highest graphic EQ number, and it stands in both halves. The left
    // and the right number are checked separately, so two reports are expected and no delay is
    // added.
    Aux(2).m31BandEQsAssigned.SetValue(DM_31BandEQsAssigned{0x00190019});
    EXPECT_EQ(Aux(2).GetInsertsDelay(), 0);
    EXPECT_THAT(mMark.Since(),
                HasSubstr("'leftEQNum >= 0 && leftEQNum <= CME_HWEnvironment::cMaxNumberGEQs'"));
    EXPECT_THAT(mMark.Since(),
                HasSubstr("'rightEQNum >= 0 && rightEQNum <= CME_HWEnvironment::cMaxNumberGEQs'"));
}

TEST_F(DM_StripQueriesTest, SoftwareInsertRackPositionsBySlot)
{
    // Every slot gets a value of its own, 11 to 14 and 21 to 24, so a shift by one slot or a
    // mix-up of the strips shows in the result.
    for (int slot = 0; slot < 4; ++slot)
    {
        Channel(0).mSWInsert[slot].SetValue(11 + slot);
        Aux(0).mSWInsert[slot].SetValue(21 + slot);
    }
    // An input strip has one more rack position, that of its effects input source, which is asked
    // for as slot 0.
    Channel(0).mFXInputSourceRackPos.SetValue(9);
    std::vector<int32_t> input, master;
    // Goes one step past both ends of the valid slots, 0 to 4, so the limits are tested too.
    for (int slot = -1; slot <= 5; ++slot)
    {
        input.push_back(Channel(0).GetSWInsertRackPos(slot));
        master.push_back(Aux(0).GetSWInsertRackPos(slot));
    }
    // Reads from slot -1 to slot 5: nothing, the source at 9, the four inserts, nothing. A master
    // has no effects source, so its slot 0 gives 0 in the next line.
    EXPECT_THAT(input, ElementsAre(0, 9, 11, 12, 13, 14, 0));
    EXPECT_THAT(master, ElementsAre(0, 0, 21, 22, 23, 24, 0));
    // Asking for a rack position outside the slots is allowed and leaves no report, whereas
    // GetSWInsert below reports it.
    EXPECT_EQ(mMark.Since(), "");

    // Slots count from 1 here and the array from 0, so slot 4 is element 3. Slot 0 is not a
    // software insert, so it is refused with a report and a null pointer, just as slot 5 is.
    EXPECT_EQ(Aux(0).GetSWInsert(4), &Aux(0).mSWInsert[3]);
    EXPECT_EQ(Aux(0).GetSWInsert(0), nullptr);
    EXPECT_THAT(mMark.Since(), HasSubstr("'slot >= eInsertSlot_FirstSWInsert' failed"));
    EXPECT_EQ(Aux(0).GetSWInsert(5), nullptr);
    EXPECT_THAT(mMark.Since(), HasSubstr("'slot <= eInsertSlot_LastSWInsert' failed"));
}

TEST_F(DM_StripQueriesTest, VCAMembersFollowTheSoloOfTheirVCAs)
{
    DM_MicLineInputStrip& strip = Channel(5);
    // Bits 1 and 2, so the strip belongs to VCA 2 and VCA 3, which are VCA(1) and VCA(2) here.
    strip.mVCAMembership.SetValue(Bits(0x06));
    // Joining and leaving look at the online membership, so it has to be filled before
    // SetVCAMember is called.
    strip.mVCAMembership.CopyValueToOnline();
    // Soloed before the strip joins, so the flag checked below shows that SetVCAMember itself
    // passes on a solo that is already there.
    VCA(2).mIsSoloed.SetValue(true);
    VCA(2).SetVCAMember(true, &strip);
    EXPECT_TRUE(strip.mIsSoloedByVCA.GetValue());
    EXPECT_EQ(VCA(2).GetMembers().count(&strip), 1u);

    VCA(2).mIsSoloed.SetValue(false);
    // Carries the VCA's changed solo to its members. VCA 3 was the one soloed VCA of the strip, so
    // the flag goes off.
    VCA(2).UpdateMembersVCASolo();
    EXPECT_FALSE(strip.mIsSoloedByVCA.GetValue());

    // A solo of a VCA the strip does not belong to does not reach it.
    VCA(0).mIsSoloed.SetValue(true);
    strip.UpdateSoloedByVCA();
    EXPECT_FALSE(strip.mIsSoloedByVCA.GetValue());

    // The membership as the online value counts when a member joins or leaves.
    VCA(1).mIsSoloed.SetValue(true);
    DM_PropertyBase::SetPreviewMode(ePreviewMode_Preview, true);
    strip.mVCAMembership.SetValue(Bits(0x01));
    VCA(1).SetVCAMember(false, &strip);
    EXPECT_TRUE(strip.mIsSoloedByVCA.GetValue());
    EXPECT_TRUE(VCA(1).GetMembers().empty());
    DM_PropertyBase::SetPreviewMode(ePreviewMode_Off, true);

    // A null strip is reported and nothing is joined; the same is checked for groups at the end.
    VCA(1).SetVCAMember(true, nullptr);
    EXPECT_THAT(mMark.Since(), HasSubstr("'inAudioStrip' failed"));
    DM_GroupMasterStrip& group = mConsole.mStrips->mGroupStrips[0];
    group.SetGroupMember(true, &strip);
    group.SetGroupMember(true, &Channel(1));
    // Two strips joined and one left, so one member remains.
    group.SetGroupMember(false, &strip);
    EXPECT_EQ(group.GetMembers().size(), 1u);
    group.SetGroupMember(true, nullptr);
    EXPECT_THAT(mMark.Since(), HasSubstr("'inInputStrip' failed"));
}

// The argument picks the copy that is read: 0 the current values, 1 the live ones. Outside a
// preview both give the same answer.
TEST_F(DM_StripQueriesTest, AuxSendPairsOnReadTheLiveValuesInMode1)
{
    DM_InputStrip& strip = mConsole.mStrips->mFXReturnStrips[2];
    EXPECT_FALSE(strip.AnyAuxSendPairOn(0));
    // The second send of a pair does not count.
    strip.mAuxSends[4].mSends[1].mIsOn.SetValue(true);
    EXPECT_FALSE(strip.AnyAuxSendPairOn(0));
    // The first send of the last of the 12 pairs, so the search has to run to the end to find it.
    strip.mAuxSends[11].mSends[0].mIsOn.SetValue(true);
    EXPECT_TRUE(strip.AnyAuxSendPairOn(0));
    EXPECT_TRUE(strip.AnyAuxSendPairOn(1));
    // During a preview the live copy is still off.
    DM_PropertyBase::SetPreviewMode(ePreviewMode_Preview, true);
    EXPECT_TRUE(strip.AnyAuxSendPairOn(0));
    // The sends were switched on without being copied to online, so mode 1 finds none of them on
    // once a preview separates the two copies.
    EXPECT_FALSE(strip.AnyAuxSendPairOn(1));
}

TEST_F(DM_StripQueriesTest, ConsoleFindsStripsByTypeAndByPlaceInUse)
{
    DM_ConsoleStrips& strips = *mConsole.mStrips;
    // The indexes 7, 2, 15 and 1 differ per kind and the expected addresses lie in different
    // arrays, so a wrong array or a wrong index would be caught.
    EXPECT_EQ(strips.GetStrip(DM_StripType(eStripType_VCA, 7)), &strips.mVCAStrips[7]);
    EXPECT_EQ(strips.GetStrip(DM_StripType(eStripType_Output_LCR, 2)), &strips.mLCRStrips[2]);
    EXPECT_EQ(strips.GetAudioStrip(DM_StripType(eStripType_Input_FXReturn, 15)),
              &strips.mFXReturnStrips[15]);
    EXPECT_EQ(strips.GetAudioStrip(DM_StripType(eStripType_Output_ZK, 1)), &strips.mZKStrips[1]);
    EXPECT_EQ(mMark.Since(), "");

    // An unknown kind is reported and answered with the mic/line strip of the same index, not with
    // null. Callers therefore get a usable strip for index 4.
    EXPECT_EQ(strips.GetStrip(DM_StripType(eStripType_None, 4)), &strips.mMicLineStrips[4]);
    EXPECT_THAT(mMark.Since(), HasSubstr("'false' failed"));
    // A VCA is no audio master, and this accessor falls back to the aux strip of the same index.
    EXPECT_EQ(strips.GetAudioMasterStrip(DM_StripType(eStripType_VCA, 3)), &strips.mAuxStrips[3]);
    // An index beyond its kind names no strip.
    EXPECT_EQ(strips.GetStrip(DM_StripType(eStripType_Output_Group, 8)), nullptr);
    // The fallback for an unknown kind has the same index limit, so an index of 200 gives null
    // there too.
    EXPECT_EQ(strips.GetStrip(DM_StripType(eStripType_None, 200)), nullptr);

    // The numbers in use are set here and may be lower than what the arrays hold: 8 effects
    // returns are in use, although element 15 was reached above. The place lookups below go by
    // these numbers.
    mConsole.mNumberStrips = {{eStripType_Input_MicLine, 48}, {eStripType_Input_FXReturn, 8},
                              {eStripType_Output_LCR, 3},     {eStripType_Output_Group, 8},
                              {eStripType_Output_Aux, 16},    {eStripType_Output_Matrix, 8},
                              {eStripType_Output_ZK, 4}};
    // Places count from 1 and run over the mic/line strips, then the effects returns. With 48 + 8
    // in use, place 49 is the first effects return, 56 the last, and 0 and 57 name nothing.
    EXPECT_EQ(strips.GetNthInputStrip(1), &strips.mMicLineStrips[0]);
    EXPECT_EQ(strips.GetNthInputStrip(48), &strips.mMicLineStrips[47]);
    EXPECT_EQ(strips.GetNthInputStrip(49), &strips.mFXReturnStrips[0]);
    EXPECT_EQ(strips.GetNthInputStrip(56), &strips.mFXReturnStrips[7]);
    EXPECT_EQ(strips.GetNthInputStrip(57), nullptr);
    EXPECT_EQ(strips.GetNthInputStrip(0), nullptr);
    // The order is LCR, group, aux, matrix, ZK. With 3, 8, 16, 8 and 4 in use, the kinds start at
    // places 1, 4, 12, 28 and 36, and 39 is the last. Reordering the kinds would move these
    // starts.
    EXPECT_EQ(strips.GetNthAudioMasterStrip(1), &strips.mLCRStrips[0]);
    EXPECT_EQ(strips.GetNthAudioMasterStrip(4), &strips.mGroupStrips[0]);
    EXPECT_EQ(strips.GetNthAudioMasterStrip(12), &strips.mAuxStrips[0]);
    EXPECT_EQ(strips.GetNthAudioMasterStrip(28), &strips.mMatrixStrips[0]);
    EXPECT_EQ(strips.GetNthAudioMasterStrip(36), &strips.mZKStrips[0]);
    EXPECT_EQ(strips.GetNthAudioMasterStrip(39), &strips.mZKStrips[3]);
    EXPECT_EQ(strips.GetNthAudioMasterStrip(40), nullptr);
}

// Moves every setting that a reset returns, so that the reset shows in each.
void Disturb(DM_AudioStrip& ioStrip)
{
    ioStrip.mIsMuted.SetValue(true);
    ioStrip.mSoloRequest.SetValue(DM_SoloRequest{0x0101});
    ioStrip.mIsAutoIsolated.SetValue(true);
    ioStrip.mFader.SetValue(-100);
    ioStrip.mMainPan.SetValue(50);
    ioStrip.mMainPanWidth.SetValue(10);
    ioStrip.mLRBusIsAssigned.SetValue(true);
    ioStrip.mPhaseIsInverted.SetValue(true);
    ioStrip.mDelay.mIsIn.SetValue(true);
    ioStrip.mDelay.mTime.SetValue(100);
    ioStrip.mDirectOutIsOn.SetValue(true);
    ioStrip.mDirectOutLevel.SetValue(-50);
    ioStrip.mMuteGroups.SetValue(Bits(3));
    ioStrip.mVCAMembership.SetValue(Bits(3));
    // False because a reset turns explicit mute on; true would make the check meaningless.
    ioStrip.mExplicitMute.SetValue(false);
    ioStrip.mHWInsertPatch[1].SetValue(Patch(0x0301, false));
    ioStrip.mSWInsertSet[3].SetValue(12);
    // Any slot but 1 would do, since 1 is what a reset leaves.
    ioStrip.mSWInsertLastAccessed.SetValue(static_cast<EInsertSlot>(4));
    ioStrip.mIsStereo.SetValue(true);
}

// Checks the values that Disturb has moved, for whatever kind of strip. A setting added to the
// reset belongs in both functions, or a skipped reset goes unnoticed.
void ExpectAudioReset(const DM_AudioStrip& inStrip, bool inKeptLevels)
{
    EXPECT_FALSE(inStrip.mIsMuted.GetValue());
    EXPECT_EQ(inStrip.mSoloRequest.GetValue().mValue, 0);
    EXPECT_FALSE(inStrip.mIsAutoIsolated.GetValue());
    // The one value here that depends on keeping levels: -100 is what Disturb set. The direct out
    // level goes back to 0 in both cases.
    EXPECT_EQ(inStrip.mFader.GetValue(), inKeptLevels ? -100 : 0);
    EXPECT_EQ(inStrip.mMainPan.GetValue(), 0);
    // The width's rest value is 100, not 0 like the pan's.
    EXPECT_EQ(inStrip.mMainPanWidth.GetValue(), 100);
    EXPECT_FALSE(inStrip.mLRBusIsAssigned.GetValue());
    EXPECT_FALSE(inStrip.mPhaseIsInverted.GetValue());
    EXPECT_FALSE(inStrip.mDelay.mIsIn.GetValue());
    EXPECT_EQ(inStrip.mDelay.mTime.GetValue(), 0);
    EXPECT_FALSE(inStrip.mDirectOutIsOn.GetValue());
    EXPECT_EQ(inStrip.mDirectOutLevel.GetValue(), 0);
    EXPECT_EQ(inStrip.mMuteGroups.GetValue().mBits, 0);
    EXPECT_EQ(inStrip.mVCAMembership.GetValue().mBits, 0);
    EXPECT_TRUE(inStrip.mExplicitMute.GetValue());
    EXPECT_TRUE(inStrip.mHWInsertPatch[1].GetValue().IsNone());
    EXPECT_EQ(inStrip.mSWInsertSet[3].GetValue(), 0);
    EXPECT_EQ(inStrip.mSWInsertLastAccessed.GetValue(), 1);
}

TEST_F(DM_StripQueriesTest, ChannelResetReachesTheStagePatchAndRackAndKeepsLevelsWhenAsked)
{
    // The strip is disturbed anew in each pass, so the second pass does not profit from the reset
    // of the first.
    for (bool keepLevels : {false, true})
    {
        DM_MicLineInputStrip& strip = Channel(2);
        Disturb(strip);
        strip.mBusAssigns.mIsAssigned[3].SetValue(true);
        // Set against its rest value: after a reset the buses are stereo, so false is the setting
        // that has to be undone. The EQ band's switch and dynamics before EQ, which are on at
        // rest, are handled likewise.
        strip.mBusAssigns.mIsStereo[3].SetValue(false);
        strip.mBusAssigns.mIsLinked[1].SetValue(true);
        strip.mEQIsIn.SetValue(true);
        strip.mEQBands[5].mIsIn.SetValue(false);
        strip.mEQBands[5].mFrequency.SetValue(600);
        strip.mInputGain[1].SetValue(100);
        strip.mInput[0].SetValue(Patch(0x0104, true)); // stage 1 input 5
        // Makes sure the patch really took. If it were empty from the start, finding it empty
        // after the reset would prove nothing.
        ASSERT_FALSE(strip.mInput[0].GetValue().IsNone());
        strip.mInput[1].SetValue(Patch(0x0105, true));
        strip.mAuxSends[7].mPan.SetValue(-20);
        strip.mAuxSends[7].mSends[1].mIsOn.SetValue(true);
        strip.mAuxSends[7].mSends[1].mLevel.SetValue(0);
        // Assigned directly and read back without GetValue, unlike the settings around it, so the
        // reset has to clear it by a separate assignment.
        strip.mIsBankSafe = 1;
        strip.mMapEQPlugIn.SetValue(true);
        strip.mHPF.mIsIn.SetValue(true);
        strip.mDynamicsPreEQ.SetValue(false);
        strip.mCompLim.mIsIn.SetValue(true);
        strip.mCompLim.mRatio.SetValue(400);
        strip.mExpGate.mSidechain.mListen.SetValue(true);
        strip.mExpGate.mSidechain.mKeySource.SetValue(SomeSource());
        // Moved so that it can be shown to stay: this is the one setting here that the reset must
        // not bring back.
        strip.mIsActive.SetValue(false);
        mConsole.mInputGain.SetValue(300);
        mConsole.mStripGain.SetValue(50);
        // Drops what the set-up and the previous pass have recorded, so the list checked below
        // comes from this reset alone.
        mConsole.mCalls.clear();

        strip.Reset(keepLevels);

        ExpectAudioReset(strip, keepLevels);
        EXPECT_FALSE(strip.mBusAssigns.mIsAssigned[3].GetValue());
        EXPECT_TRUE(strip.mBusAssigns.mIsStereo[3].GetValue());
        EXPECT_FALSE(strip.mBusAssigns.mIsLinked[1].GetValue());
        EXPECT_FALSE(strip.mEQIsIn.GetValue());
        EXPECT_TRUE(strip.mEQBands[5].mIsIn.GetValue());
        EXPECT_EQ(strip.mEQBands[5].mFrequency.GetValue(), 2000);
        EXPECT_EQ(strip.mInputGain[1].GetValue(), 0);
        EXPECT_TRUE(strip.mInput[0].GetValue().IsNone());
        EXPECT_TRUE(strip.mInput[1].GetValue().IsNone());
        EXPECT_EQ(strip.mAuxSends[7].mPan.GetValue(), 0);
        EXPECT_FALSE(strip.mAuxSends[7].mSends[1].mIsOn.GetValue());
        // A send's rest level is -1440 and not 0, so the 0 set above counts as a change.
        EXPECT_EQ(strip.mAuxSends[7].mSends[1].mLevel.GetValue(), -1440);
        EXPECT_EQ(strip.mIsBankSafe, 0);
        EXPECT_FALSE(strip.mMapEQPlugIn.GetValue());
        EXPECT_FALSE(strip.mHPF.mIsIn.GetValue());
        EXPECT_TRUE(strip.mDynamicsPreEQ.GetValue());
        EXPECT_FALSE(strip.mCompLim.mIsIn.GetValue());
        EXPECT_EQ(strip.mCompLim.mRatio.GetValue(), 200);
        EXPECT_FALSE(strip.mExpGate.mSidechain.mListen.GetValue());
        EXPECT_EQ(strip.mExpGate.mSidechain.mKeySource.GetValue().GetRaw(), 0x10000000u);
        // The channel stays inactive: a reset does not touch it.
        EXPECT_FALSE(strip.mIsActive.GetValue());
        if (keepLevels)
        {
            // With levels kept, the console is not asked to do anything: gains, pad, phantom power
            // and direct outputs stay. The strip's own settings are still reset, including its
            // input patch.
            EXPECT_TRUE(mConsole.mCalls.empty());
            EXPECT_EQ(mConsole.mInputGain.GetValue(), 300);
            EXPECT_EQ(mConsole.mStripGain.GetValue(), 50);
        }
        else
        {
            // The order is checked as well as the content. "input gain 5" comes from the patch
            // 0x0104, stage input 5, so the reset must have read the patch before clearing it.
            EXPECT_THAT(mConsole.mCalls,
                        ElementsAre("direct Ch 3 L", "direct Ch 3 R", "pad Ch 3 off",
                                    "phantom Ch 3 off", "input gain 5", "strip gain Ch 3 L"));
            // The stage input's gain rests at 100 and the strip gain at 0, so the two must not be
            // treated alike.
            EXPECT_EQ(mConsole.mInputGain.GetValue(), 100);
            EXPECT_EQ(mConsole.mStripGain.GetValue(), 0);
        }
    }
}

TEST_F(DM_StripQueriesTest, AStripFedFromTheRackResetsItsEffectPatchAndNotTheStageGain)
{
    DM_FXReturnInputStrip& strip = mConsole.mStrips->mFXReturnStrips[1];
    // A rack position other than 0 makes the strip one that is fed from the rack. The stage patch
    // below is set as well, so the test shows which of the two the reset goes by.
    strip.mFXInputSourceRackPos.SetValue(17);
    strip.mInput[0].SetValue(Patch(0x0104, true));
    strip.Reset(false);
    // In contrast to the channel there is no "input gain 5", although the same stage input is
    // patched. "effect patch 17" comes last instead, with the rack position as its number.
    EXPECT_THAT(mConsole.mCalls,
                ElementsAre("direct FX 2 L", "direct FX 2 R", "pad FX 2 off", "phantom FX 2 off",
                            "strip gain FX 2 L", "effect patch 17"));
    // The effect behind the position is reset, but the strip stays connected to it.
    EXPECT_EQ(strip.mFXInputSourceRackPos.GetValue(), 17);
    // A reset brings every band of an effects return in.
    EXPECT_TRUE(strip.mEQBands[1].mIsIn.GetValue());
}

TEST_F(DM_StripQueriesTest, MasterResetsTakeTheirMainOutputsOffAndResetTheirSources)
{
    DM_MatrixMasterStrip& matrix = mConsole.mStrips->mMatrixStrips[3];
    Disturb(matrix);
    matrix.mInjectTalkback.SetValue(true);
    // Assigns graphic EQ 5 to the left and 6 to the right, so both halves have to be cleared to
    // reach 0.
    matrix.m31BandEQsAssigned.SetValue(DM_31BandEQsAssigned{0x00050006});
    matrix.mUserSource.SetValue(SomeSource());
    for (int i = 0; i < 12; ++i)
    {
        matrix.mSends[i].mIsOn.SetValue(true);
        matrix.mSends[i].mIsSoloed.SetValue(true);
        matrix.mSends[i].mLevel.SetValue(-100);
        matrix.mSends[i].mPan.SetValue(30);
        // Moved like the rest, but expected to stay: a reset switches the sources off and brings
        // level and pan back, yet leaves which source each send takes.
        matrix.mSends[i].mSource.SetValue(20);
    }
    // Sets each flag to the opposite of its rest value. After a reset only index 4 is set, the
    // flag of the fifth pair, which holds sends 8 and 9.
    for (int i = 0; i < 6; ++i)
        matrix.mSourceFlags[i].SetValue(i != 4);

    matrix.Reset(false);
    ExpectAudioReset(matrix, false);
    EXPECT_FALSE(matrix.mInjectTalkback.GetValue());
    EXPECT_EQ(matrix.m31BandEQsAssigned.GetValue().mValue, 0u);
    EXPECT_EQ(matrix.mUserSource.GetValue().GetRaw(), 0x10000000u);
    // A master adds its main outputs to the direct ones, left before right. It has no stage input,
    // so there are no pad, phantom or gain calls.
    EXPECT_THAT(mConsole.mCalls,
                ElementsAre("direct Mtx 4 L", "direct Mtx 4 R", "main Mtx 4 L", "main Mtx 4 R"));
    for (int i = 0; i < 12; ++i)
    {
        EXPECT_FALSE(matrix.mSends[i].mIsOn.GetValue());
        EXPECT_FALSE(matrix.mSends[i].mIsSoloed.GetValue());
        EXPECT_EQ(matrix.mSends[i].mLevel.GetValue(), -1440);
        EXPECT_EQ(matrix.mSends[i].mPan.GetValue(), 0);
        EXPECT_EQ(matrix.mSends[i].mSource.GetValue(), 20);
    }
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(matrix.mSourceFlags[i].GetValue(), i == 4) << i;

    // Eight only leaves the last four sends alone; a ZK mix then pans its linked pairs apart.
    DM_ZKMasterStrip& zk = mConsole.mStrips->mZKStrips[0];
    for (int i = 0; i < 12; ++i)
        zk.mSends[i].mIsOn.SetValue(true);
    zk.mLimiter.mIsIn.SetValue(true);
    zk.mConsoleLockout.SetValue(true);
    // The argument limits the reset to the first eight sends: index 7 goes off and index 8 stays
    // on.
    zk.ResetSources(true);
    EXPECT_FALSE(zk.mSends[7].mIsOn.GetValue());
    EXPECT_TRUE(zk.mSends[8].mIsOn.GetValue());
    // Sends 8 and 9 form pair 4, the one whose source flag is set at rest, so they are panned
    // fully left and right. Send 0 is in an unlinked pair and stays in the centre.
    EXPECT_EQ(zk.mSends[8].mPan.GetValue(), -100);
    EXPECT_EQ(zk.mSends[9].mPan.GetValue(), 100);
    EXPECT_EQ(zk.mSends[0].mPan.GetValue(), 0);
    mConsole.mCalls.clear();
    zk.Reset(true);
    EXPECT_FALSE(zk.mLimiter.mIsIn.GetValue());
    EXPECT_FALSE(zk.mConsoleLockout.GetValue());
    // As with the channel, a reset that keeps levels leaves the outputs alone, while the limiter
    // and the lockout still go back.
    EXPECT_TRUE(mConsole.mCalls.empty());
}

TEST_F(DM_StripQueriesTest, OutputVisitsWalkTheRoutingOfEachSide)
{
    DM_AuxMasterStrip& aux = Aux(5);
    aux.mIsStereo.SetValue(true);
    // Gives the n-th output a user made of strip, side and main or direct. The assignments below
    // are made out of order, so the order of a visit cannot come from the order of assigning.
    auto assign = [&](int32_t inOutput, ESide inSide, bool inDirect)
    {
        DM_OutputUser user;
        user.InitAsStripOutput(aux.mStripType, inSide, inDirect);
        mConsole.mOutputs.SetNthAssignment(inOutput, user);
    };
    assign(3, eSide_Left, false);
    assign(9, eSide_Right, false);
    assign(1, eSide_Left, false);
    assign(4, eSide_Left, true);
    assign(2, eSide_Right, true);
    // Runs one of the walks and returns the output numbers in the order of the visit, which lets
    // the expectations check the order as well as the set.
    auto visit = [&](auto inWalk)
    {
        std::vector<int32_t> outputs;
        inWalk([&](DM_PatchBayIO inOutput) { outputs.push_back(inOutput.GetNthOutput()); });
        return outputs;
    };
    using Visitor = DM_AudioStrip::OutputVisitor;
    auto main = [&](const Visitor& inVisitor)
    {
        aux.VisitMainOutputs(inVisitor);
    };
    auto direct = [&](const Visitor& inVisitor)
    {
        aux.VisitDirectOutputs(inVisitor);
    };
    // The number picks the sides: 0 both, 1 the left, 2 the right. The false asks for main
    // outputs, not direct ones.
    auto sides = [&](int32_t inSides)
    {
        return [&aux, inSides](const Visitor& inVisitor)
        {
            aux.VisitAssignedOutputs(false, inSides, inVisitor);
        };
    };
    // A mono strip has no second side.
    aux.mIsStereo.SetValue(false);
    // The output on the right, number 9, is still assigned but is passed over while the strip is
    // mono.
    EXPECT_THAT(visit(main), ElementsAre(1, 3));
    EXPECT_THAT(visit(direct), ElementsAre(4));
    aux.mIsStereo.SetValue(true);
    EXPECT_THAT(visit(main), ElementsAre(1, 3, 9));
    // The walk takes the left side first and then the right, ascending within a side. Hence 4
    // comes before 2 here, although 2 is the lower output.
    EXPECT_THAT(visit(direct), ElementsAre(4, 2));
    EXPECT_THAT(visit(sides(0)), ElementsAre(1, 3, 9));
    EXPECT_THAT(visit(sides(1)), ElementsAre(1, 3));
    EXPECT_THAT(visit(sides(2)), ElementsAre(9));
    EXPECT_EQ(mMark.Since(), "");

    // An input strip has no main output: its user is reported and the walk goes over the
    // unassigned outputs.
    const auto channelMain = [&](const Visitor& inVisitor)
    {
        Channel(0).VisitMainOutputs(inVisitor);
    };
    // Five outputs were assigned above. The channel's invalid user matches the outputs without a
    // user, so the visit covers the maximum less those five. Another assign call would change the
    // number.
    EXPECT_EQ(visit(channelMain).size(), size_t{cMaxNumberOutputs - 5});
    EXPECT_THAT(mMark.Since(), HasSubstr("'IsValid()' failed"));
}

TEST_F(DM_StripQueriesTest, VCAResetLeavesTheFaderWhenKeepingLevels)
{
    VCA(4).mIsMuted.SetValue(true);
    VCA(4).mFader.SetValue(-200);
    // Keeping levels protects the fader and not the mute, so the mute is cleared while the fader
    // stays at -200.
    VCA(4).Reset(true);
    EXPECT_FALSE(VCA(4).mIsMuted.GetValue());
    EXPECT_EQ(VCA(4).mFader.GetValue(), -200);
    // The same strip is reset again without keeping levels, and the fader that survived the first
    // reset now goes to 0.
    VCA(4).Reset(false);
    EXPECT_EQ(VCA(4).mFader.GetValue(), 0);
}
} // namespace
