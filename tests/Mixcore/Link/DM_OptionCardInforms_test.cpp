// The option cards' settings: each a packet into its field of the master image, a third slot's
// bits refused, and the reconnect read-back of modes, sources and card revisions.
#include "Mixcore/Link/DM_OptionCardInforms.h"

#include "Mixcore/MixEngine/Source/CME_ConfigInfo.h"
#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Mixcore/Link/Kt_InformImages.h"

#include <functional>
#include <string>

namespace
{
// Checks both directions between the option cards' properties and their fields. Going out, four
// changes are made in turn, and each one's packet and whole resulting word are compared; two of
// them share a word, so the later expectation depends on the earlier change. Coming in, the fields
// are filled first, and one read-back call has to bring the properties and the card revisions into
// line with them.
constexpr uint32_t kSwitchesWord = 368496 / 24; // self-test bits 0-1, output-mode bits 0-1 at 24
constexpr uint32_t kSourcesWord = 368544 / 24;  // slot 0 in bits 0-7, slot 1 in bits 8-15

// Adds nothing of its own; it gives the tests their suite name.
class OptionCardInforms : public Kt::InformImages
{
};
} // namespace

TEST_F(OptionCardInforms, EachSettingIsOnePacketIntoItsSlotsField)
{
    DM_Property<ELurrenInputSource> source0, source1;
    DM_Property<ELurrenChannelFormat> mode1;
    DM_Property<bool> selfTest0;
    AttachInformBehavior(source0, new DM_LurrenInputSourceChanged(0));
    AttachInformBehavior(source1, new DM_LurrenInputSourceChanged(1));
    AttachInformBehavior(mode1, new DM_LurrenOutputModeChanged(1));
    AttachInformBehavior(selfTest0, new DM_LurrenSelfTestChanged(0));
    // 0x1A5 is cut to the field's 8 bits, 0xA5; source 1 then puts 3 in bits 8-15 and keeps that
    // byte, giving 0x3A5.
    const struct
    {
        const char* mName;
        std::function<void()> mChange;
        uint32_t mWord;
        uint32_t mValue;
    } kCases[] = {
        {"source 0", [&] { source0.SetValue(ELurrenInputSource(0x1A5)); }, kSourcesWord, 0xA5},
        {"source 1", [&] { source1.SetValue(ELurrenInputSource(3)); }, kSourcesWord, 0x3A5},
        {"mode 1", [&] { mode1.SetValue(ELurrenChannelFormat(1)); }, kSwitchesWord + 1, 1u << 1},
        {"self-test 0", [&] { selfTest0.SetValue(true); }, kSwitchesWord, 1},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.mName);
        const std::vector<uint64_t> marks = Marks();
        c.mChange();
        EXPECT_EQ((Writes{{int32_t(c.mWord), 1}}), WritesSince(marks, kMaster));
        EXPECT_EQ(c.mValue, DSPWord(kMaster, c.mWord));
        EXPECT_EQ(std::vector<uint32_t>{}, OtherImagesWritten(marks, {kMaster}));
    }

    const KtLog::Mark log;
    const std::vector<uint64_t> marks = Marks();
    DM_Property<bool> selfTest2;
    AttachInformBehavior(selfTest2, new DM_LurrenSelfTestChanged(2));
    selfTest2.SetValue(true);
    EXPECT_EQ(std::vector<uint32_t>{}, OtherImagesWritten(marks, {}));
    // One report comes from attaching, which already runs the behaviour, and one from the change.
    EXPECT_EQ(2u, KtLog::Count(log.Since(), "pos < size"));
}

TEST_F(OptionCardInforms, AReconnectReadsModesSourcesAndRevisionsBack)
{
    auto local = [](uint32_t inBit, uint32_t inWidth, uint32_t inValue)
    {
        CME_ImageTypes::WriteImageField(CME_ImageAddress(kMaster, inBit), inWidth, true, inValue);
    };
    local(368520, 1, 0);
    local(368521, 1, 1);
    local(368544, 8, 7);
    local(368552, 8, 0x42);
    // Only the low byte counts: 0x35 splits into 3 and 5 and comes back as 0x305, the digits above
    // it dropped.
    local(368688, 24, 0xABC35); // revision 3.5
    local(368712, 24, 0x00012); // revision 1.2
    DM_Property<ELurrenChannelFormat> mode1, mode2;
    DM_Property<ELurrenInputSource> source1, source2;
    // Set to 1 so that the 0 read back is a visible change.
    mode1.SetValue(ELurrenChannelFormat(1));
    const std::vector<uint64_t> marks = Marks();
    ReadBackLurrenSettings(0, {mode1, source1, mode2, source2});
    EXPECT_EQ(0, int32_t(mode1.GetValue()));
    EXPECT_EQ(7, int32_t(source1.GetValue()));
    EXPECT_EQ(1, int32_t(mode2.GetValue()));
    EXPECT_EQ(0x42, int32_t(source2.GetValue()));
    EXPECT_EQ(0x305, CME_ConfigInfo::GetLurrenRevision(1));
    EXPECT_EQ(0x102, CME_ConfigInfo::GetLurrenRevision(2));
    // With no image excepted, a write to the master would show up here too.
    EXPECT_EQ(std::vector<uint32_t>{}, OtherImagesWritten(marks, {})) << "read from the local copy";
}
