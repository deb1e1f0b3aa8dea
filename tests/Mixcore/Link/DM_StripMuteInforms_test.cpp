// A strip's VCA mask and explicit mute on the master DSP: one packet per change, the strip's solo
// behaviours run again after a VCA change, and a resync takes the explicit mute from the DSP.
#include "Mixcore/Link/DM_StripMuteInforms.h"

#include "tests/Mixcore/Link/Kt_InformImages.h"
#include "tests/Mixcore/Public/Kt_StripFakes.h"

#include <algorithm>

namespace
{
constexpr uint32_t kMuteWord = 4000;
constexpr uint32_t kMuteField = CME_ImageAddress(eCME_Image_MasterMain, 24 * kMuteWord);

class StripMuteInforms : public Kt::InformImages
{
protected:
    DM_AudioStrip& Strip()
    {
        return static_cast<DM_AudioStrip&>(
            *mConsole.GetStrip(DM_StripType(eStripType_Input_MicLine, 4)));
    }
    Kt::Kt_FakeStripConsole mConsole;
};
} // namespace

TEST_F(StripMuteInforms, AVCAMaskIsOnePacketAndTheStripsSoloFollows)
{
    DM_AudioStrip& strip = Strip();
    auto* solo = new Kt::Kt_RecordingBehavior<bool>("solo");
    strip.mIsSoloed.AddOnlineValueChangedBehavior(solo);
    strip.mIsSoloed.SetValue(true);
    AttachInformBehavior(strip.mVCAMembership,
                         new VCAGroupMembershipInformMixEngine(&strip, kMuteField + 3));
    for (const unsigned char mask : {0x81, 0x00, 0xFF})
    {
        SCOPED_TRACE(int(mask));
        solo->mLastValue = false;
        Kt::gEvents.clear();
        const std::vector<uint64_t> marks = Marks();
        strip.mVCAMembership.SetValue(Cmn_SimpleBitMask<8, unsigned char>{mask});
        EXPECT_EQ((Writes{{int32_t(kMuteWord), 1}}), WritesSince(marks, kMaster));
        EXPECT_EQ(uint32_t(mask) << 3, DSPWord(kMaster, kMuteWord)); // zero-extended, in place
        EXPECT_EQ(1, std::count(Kt::gEvents.begin(), Kt::gEvents.end(), "solo"));
        EXPECT_TRUE(solo->mLastValue) << "re-run with the solo's current value";
    }
}

TEST_F(StripMuteInforms, TheExplicitMuteBitCarriesTheOnlineValueAndIsReadBackOnAResync)
{
    DM_AudioStrip& strip = Strip();
    strip.mExplicitMute.SetValue(false);
    CME_ImageTypes::WriteImageWord(kMuteField, true,
                                   0x000010); // bit 4 set, as a reconnect found it
    gResyncWithMixEngine = true;
    const std::vector<uint64_t> resync = Marks();
    AttachInformBehavior<bool>(strip.mExplicitMute,
                               new ExplicitMuteBoolInformMixEngine(&strip, kMuteField + 4));
    EXPECT_TRUE(strip.mExplicitMute.GetValue());
    EXPECT_EQ((Writes{{int32_t(kMuteWord), 1}}), WritesSince(resync, kMaster))
        << "written back nested";
    gResyncWithMixEngine = false;

    for (const bool mute : {false, true})
    {
        const std::vector<uint64_t> marks = Marks();
        strip.mExplicitMute.SetValue(mute);
        EXPECT_EQ((Writes{{int32_t(kMuteWord), 1}}), WritesSince(marks, kMaster));
        EXPECT_EQ(mute ? 0x10u : 0u, DSPWord(kMaster, kMuteWord));
        EXPECT_EQ(std::vector<uint32_t>{}, OtherImagesWritten(marks, {kMaster}));
    }
}
