// The VCAs' and the solo system's set-value behaviours on a console as the start-up installs them:
// VCA membership, mute and solo reach the members, the console's solo counts follow, solo requests
// honour each solo type, and the expander/gate keys taken inside strips are counted and capped.
#include "tests/Mixcore/Behaviours/Kt_InstalledConsole.h"

#include "Mixcore/Public/Vocabulary/DM_ExternalSource.h"

#include <gmock/gmock.h>

namespace
{
using testing::ElementsAre;
using testing::HasSubstr;

Cmn_SimpleBitMask<8, unsigned char> VCAs(std::initializer_list<int32_t> inNumbers)
{
    Cmn_SimpleBitMask<8, unsigned char> mask;
    for (int32_t number : inNumbers)
        mask.mBits = static_cast<unsigned char>(mask.mBits | 1 << (number - 1));
    return mask;
}

// Keeps every value a count takes.
class Kt_CountRecorder : public DM_ValueChangedBehavior<int32_t>
{
public:
    explicit Kt_CountRecorder(std::vector<int32_t>& outValues) : mValues(outValues) {}
    void OnValueChanged(DM_Property<int32_t>*, const int32_t* inValue) override
    {
        mValues.push_back(*inValue);
    }

private:
    std::vector<int32_t>& mValues;
};

class DM_VCASoloBehaviours : public Kt::InstalledConsole
{
protected:
    DM_VCAStrip& VCA(int32_t inNumber) { return mConsole->mStrips.mVCAStrips[inNumber - 1]; }
    DM_Property<int32_t>& Counter(int32_t inCounter)
    {
        return mConsole->mConsoleCounters[inCounter];
    }
    void Solo(DM_Strip& inStrip, bool inOn)
    {
        inStrip.mSoloRequest.RequestSetValue(DM_SoloRequest{static_cast<uint16_t>(inOn ? 1 : 0)});
    }
    static DM_ExternalSource Key(DM_StripType inStrip, int32_t inPickOffPoint)
    {
        DM_ExternalSource source;
        source.InitFromStrip(inStrip.mValue, true, inPickOffPoint);
        return source;
    }
};

TEST_F(DM_VCASoloBehaviours, AStripsMembershipKeepsTheMemberListsAndItsSoloByVCA)
{
    DM_MicLineInputStrip& channel2 = Channel(1);
    EXPECT_TRUE(channel2.mVCAMembership.RequestSetValue(VCAs({1, 3})));
    EXPECT_EQ(VCA(1).GetMembers().count(&channel2), 1u);
    EXPECT_EQ(VCA(3).GetMembers().count(&channel2), 1u);

    // A soloed VCA solos its members; the console counts the input strips it solos.
    EXPECT_TRUE(VCA(3).mIsSoloed.RequestSetValue(true));
    EXPECT_TRUE(channel2.mIsSoloedByVCA.GetValue());
    EXPECT_EQ(Counter(cDM_SecondSoloCounter).GetValue(), 1);
    // Leaving the soloed VCA ends it; the other membership stays.
    EXPECT_TRUE(channel2.mVCAMembership.RequestSetValue(VCAs({1})));
    EXPECT_EQ(VCA(3).GetMembers().count(&channel2), 0u);
    EXPECT_EQ(VCA(1).GetMembers().count(&channel2), 1u);
    EXPECT_FALSE(channel2.mIsSoloedByVCA.GetValue());
    EXPECT_EQ(Counter(cDM_SecondSoloCounter).GetValue(), 0);
    EXPECT_FALSE(channel2.mVCAMembership.RequestSetValue(VCAs({1})));

    // During a preview the members follow the live membership, which the request leaves alone.
    DM_PropertyBase::SetPreviewMode(ePreviewMode_Preview, false);
    EXPECT_TRUE(channel2.mVCAMembership.RequestSetValue(VCAs({3})));
    EXPECT_EQ(VCA(1).GetMembers().count(&channel2), 1u);
    EXPECT_EQ(VCA(3).GetMembers().count(&channel2), 0u);
    EXPECT_EQ(TakeReports(), "");
}

// A VCA muted mutes each member explicitly (bool control 4), unless a show loads or a preview
// is shown; unmuting leaves the members' mutes to them.
TEST_F(DM_VCASoloBehaviours, MutingAVCAMutesItsMembersOutsideLoadsAndPreviews)
{
    struct Row
    {
        const char* mCase;
        bool mLoading;
        EPreviewMode mPreview;
        bool mMute;
        bool mMembersMuted;
    };
    const Row rows[] = {
        {"muted", false, ePreviewMode_Off, true, true},
        {"unmuted", false, ePreviewMode_Off, false, false},
        {"muted while a show loads", true, ePreviewMode_Off, true, false},
        {"muted while previewing", false, ePreviewMode_Preview, true, false},
        {"muted, online edit of a preview", false, ePreviewMode_Online, true, true},
    };
    DM_Strip* members[] = {&Channel(0), &Aux(1), &mConsole->mStrips.mLCRStrips[2]};
    for (const Row& row : rows)
    {
        DM_PropertyBase::SetPreviewMode(ePreviewMode_Off, true);
        for (DM_Strip* member : members)
        {
            static_cast<DM_AudioStrip*>(member)->mVCAMembership.SetValue(VCAs({2, 5}));
            member->mExplicitMute.SetValue(false);
        }
        Channel(2).mVCAMembership.SetValue(VCAs({5}));
        Channel(2).mExplicitMute.SetValue(false);
        VCA(2).mIsMuted.SetValue(!row.mMute);
        mConsole->mLoadInProgress = row.mLoading ? 1 : -1;
        // Into the preview with the live values as they are now.
        DM_PropertyBase::SetPreviewMode(row.mPreview, false);

        EXPECT_TRUE(VCA(2).mIsMuted.RequestSetValue(row.mMute)) << row.mCase;
        for (DM_Strip* member : members)
            EXPECT_EQ(member->mExplicitMute.GetValue(), row.mMembersMuted) << row.mCase;
        EXPECT_FALSE(Channel(2).mExplicitMute.GetValue()) << row.mCase;
    }
    mConsole->mLoadInProgress = -1;
}

// A solo request of a channel and of an aux under each solo type: solo in place takes no output
// solo. With auto cancel the channel's solo cancels the others without the soloed-inputs count
// ever reaching 0 on the way.
TEST_F(DM_VCASoloBehaviours, SoloRequestsUnderEachSoloType)
{
    DM_ServerConsole& c = *mConsole;
    c.mMonitorSwitches[0].SetValue(true);  // auto cancel
    c.mMonitorSwitches[1].SetValue(false); // no input priority
    std::vector<int32_t> inputCounts;
    Counter(cDM_SoloedInputsCounter).AddValueChangedBehavior(new Kt_CountRecorder(inputCounts));
    for (ESoloOperationType type :
         {eSoloOperationType_PFL, eSoloOperationType_AFL, eSoloOperationType_SoloInPlace})
    {
        c.mSoloOperationType.RequestSetValue(type);
        Solo(Channel(0), true);
        inputCounts.clear();
        Solo(Channel(2), true);
        EXPECT_FALSE(Channel(0).mIsSoloed.GetValue()) << type;
        EXPECT_TRUE(Channel(2).mIsSoloed.GetValue()) << type;
        EXPECT_EQ(Counter(cDM_SoloedInputsCounter).GetValue(), 1) << type;
        EXPECT_THAT(inputCounts, testing::Not(testing::Contains(0))) << type;

        Solo(Aux(0), true);
        const bool outputSolos = type != eSoloOperationType_SoloInPlace;
        EXPECT_EQ(Aux(0).mIsSoloed.GetValue(), outputSolos) << type;
        EXPECT_EQ(Counter(cDM_SoloedOutputsCounter).GetValue(), outputSolos ? 1 : 0) << type;
        // Without input priority the aux's solo cancelled the channel's.
        EXPECT_EQ(Channel(2).mIsSoloed.GetValue(), !outputSolos) << type;
        c.CancelSolosOutside({}, true, true);
    }
}

// Keeps whether an exclusive solo was in progress at each change of a strip's solo.
class Kt_ExclusiveRecorder : public DM_ValueChangedBehavior<bool>
{
public:
    Kt_ExclusiveRecorder(const DM_ServerConsole& inConsole, std::vector<bool>& outSeen)
        : mConsole(inConsole), mSeen(outSeen)
    {
    }
    void OnValueChanged(DM_Property<bool>*, const bool*) override
    {
        mSeen.push_back(mConsole.mExclusiveSoloInProgress);
    }

private:
    const DM_ServerConsole& mConsole;
    std::vector<bool>& mSeen;
};

// An auto-cancelling solo marks the console while it cancels the other solos, and only then: the
// other strip's solo goes off inside the exclusive solo, the new one comes on after it.
TEST_F(DM_VCASoloBehaviours, AnExclusiveSoloIsInProgressWhileItCancelsTheOthers)
{
    mConsole->mMonitorSwitches[0].SetValue(true); // auto cancel
    std::vector<bool> first;
    std::vector<bool> second;
    Channel(0).mIsSoloed.AddValueChangedBehavior(new Kt_ExclusiveRecorder(*mConsole, first));
    Channel(2).mIsSoloed.AddValueChangedBehavior(new Kt_ExclusiveRecorder(*mConsole, second));
    Solo(Channel(0), true);
    Solo(Channel(2), true);
    EXPECT_THAT(first, ElementsAre(false, true));
    EXPECT_THAT(second, ElementsAre(false));
    EXPECT_FALSE(mConsole->mExclusiveSoloInProgress);
}

// The solo type: traced, solo in place starting with no solo at all and showing its alert while
// it is the type.
TEST_F(DM_VCASoloBehaviours, SwitchingToSoloInPlaceCancelsEverySoloAndShowsItsAlert)
{
    DM_ServerConsole& c = *mConsole;
    Solo(Channel(4), true);
    Solo(Aux(3), true);
    VCA(1).mSoloRequest.RequestSetValue(DM_SoloRequest{0x101});
    const KtLog::Mark mark;
    EXPECT_TRUE(c.mSoloOperationType.RequestSetValue(eSoloOperationType_SoloInPlace));
    EXPECT_FALSE(Channel(4).mIsSoloed.GetValue() || Aux(3).mIsSoloed.GetValue() ||
                 VCA(1).mIsSoloed.GetValue());
    for (int32_t counter :
         {cDM_SoloedInputsCounter, cDM_SoloedOutputsCounter, cDM_SoloedVCAsCounter})
        EXPECT_EQ(Counter(counter).GetValue(), 0) << counter;
    EXPECT_EQ(DM_SoloInPlaceAlert(c).GetValue(), eAlertControl_MinimizeUnlessOpen);
    EXPECT_FALSE(c.mSoloOperationType.RequestSetValue(eSoloOperationType_SoloInPlace));
    EXPECT_TRUE(c.mSoloOperationType.RequestSetValue(eSoloOperationType_AFL));
    EXPECT_EQ(DM_SoloInPlaceAlert(c).GetValue(), eAlertControl_Close);
    c.mSoloOperationType.RequestSetValue(eSoloOperationType_PFL);
    const std::string log = mark.Since();
    EXPECT_THAT(log, HasSubstr("Solo Type: Solo in Place\r\n"));
    EXPECT_THAT(log, HasSubstr("Solo Type: AFL\r\n"));
    EXPECT_THAT(log, HasSubstr("Solo Type: PFL\r\n"));
}

// At most 31 channels take their gate's key from inside a strip; a key moved between two such
// sources, or given back to an input, keeps the count right.
TEST_F(DM_VCASoloBehaviours, TheGatesKeysTakenInsideStripsAreCountedAndCapped)
{
    DM_Property<int32_t>& count = Counter(cDM_InsideExpGateKeysCounter);
    const DM_StripType aux1(eStripType_Output_Aux, 0);
    const DM_StripType channel40(eStripType_Input_MicLine, 39);
    struct Row
    {
        const char* mCase;
        DM_ExternalSource mFrom;
        DM_ExternalSource mTo;
        int32_t mCountBefore;
        bool mStored;
        int32_t mCountAfter;
    };
    const Row rows[] = {
        {"an input's key into a strip", DM_ExternalSource(), Key(aux1, 3), 0, true, 1},
        {"the 31st", DM_ExternalSource(), Key(channel40, 1), 30, true, 31},
        {"the 32nd", DM_ExternalSource(), Key(channel40, 4), 31, false, 31},
        {"from one strip to another", Key(aux1, 3), Key(channel40, 2), 31, true, 31},
        {"back to an input", Key(aux1, 3), DM_ExternalSource(), 31, true, 30},
        {"the top of a channel is no inside key", DM_ExternalSource(), Key(channel40, 0), 31, true,
         31},
        {"nor the bottom of an aux", DM_ExternalSource(), Key(aux1, 5), 31, true, 31},
    };
    DM_Property<DM_ExternalSource>& key = Channel(6).mExpGate.mSidechain.mKeySource;
    for (const Row& row : rows)
    {
        key.SetValue(row.mFrom);
        count.SetValue(row.mCountBefore);
        EXPECT_EQ(key.RequestSetValue(row.mTo), row.mStored) << row.mCase;
        EXPECT_EQ(key.GetValue(), row.mStored ? row.mTo : row.mFrom) << row.mCase;
        EXPECT_EQ(count.GetValue(), row.mCountAfter) << row.mCase;
    }
    EXPECT_THAT(TakeReports(),
                HasSubstr("numSpecialInUse < cMaxNumberExpGateSpecialSidechainSources"));
}
} // namespace
