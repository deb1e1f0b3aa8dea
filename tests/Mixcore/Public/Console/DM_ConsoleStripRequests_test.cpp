// A client's strip-control requests: the 16 bytes, and when they carry a change to the selection
// and past the links.
#include "Mixcore/Public/Console/DM_ModifierKeys.h"
#include "tests/Mixcore/Public/DM_PropertySystem/Kt_PropertyFakes.h"
#include "tests/Mixcore/Public/Kt_ConsoleInBlock.h"

#include <gmock/gmock.h>

namespace
{
using testing::HasSubstr;
using Bytes = std::vector<uint8_t>;

// Each test gets a console in its block plus a writer that keeps every request message as raw
// bytes, so the tests can compare exact layouts instead of decoded fields.
class DM_ConsoleStripRequests : public Kt::ConsoleInBlock
{
protected:
    // The writer is a static setting of DM_PropertyBase, so it is installed for the whole process,
    // not for this console alone.
    DM_ConsoleStripRequests() { DM_PropertyBase::SetRequestWriter(&mWriter); }
    // Taking the writer out here, while mWriter still exists, keeps the static pointer from
    // dangling into the next test.
    ~DM_ConsoleStripRequests() override { DM_PropertyBase::SetRequestWriter(nullptr); }

    // Builds the first four bytes: the property number's low 24 bits, lowest byte first, then the
    // request kind. Number 0x0123 with kind 0x0C gives 23 01 00 0C.
    Bytes Header(const DM_PropertyBase& inControl, uint8_t inKind)
    {
        const uint32_t id = inControl.GetPropertyID();
        return {uint8_t(id), uint8_t(id >> 8), uint8_t(id >> 16), inKind};
    }
    Kt::Kt_RecordingWriter mWriter;
};

TEST_F(DM_ConsoleStripRequests, AnOnOffRequestOfASelectedStripGoesToTheSelection)
{
    // Two input strips have to be selected: with one alone the apply-to-selection byte would stay
    // 0.
    Channel(0).mIsSelected.SetValue(true);
    Channel(5).mIsSelected.SetValue(true);
    DM_Property<bool>& control = Channel(0).mIsSelected;
    EXPECT_TRUE(mConsole->RequestStripBoolControl(&Channel(0), &control, 3, true));

    const uint16_t strip = Channel(0).GetStripType().mValue;
    Bytes expected = Header(control, 0x0C);
    // After the header come apply-to-selection 1, link override 0, the strip type in two bytes,
    // then 3 and the value true as 32-bit numbers, lowest byte first.
    expected.insert(expected.end(),
                    {1, 0, uint8_t(strip), uint8_t(strip >> 8), 3, 0, 0, 0, 1, 0, 0, 0});
    ASSERT_EQ(mWriter.mMessages.size(), 1u);
    EXPECT_EQ(mWriter.mMessages[0], expected);
}

TEST_F(DM_ConsoleStripRequests, TheSelectionAndTheWindowsKeyDecideTheTwoFlags)
{
    DM_Property<bool>* windowsKey =
        DM_GetModifierKeyProperty(*mConsole, eDM_Client_GUI, eDM_ModifierKey_Windows);
    ASSERT_NE(windowsKey, nullptr);
    const struct
    {
        const char* mName;
        bool mStripSelected;
        bool mOtherInputSelected;
        bool mOutputSelected;
        int32_t mSelectButtonMode;
        int32_t mCoreControlMode;
        bool mWindowsKey;
        uint8_t mApplyToSelection;
        uint8_t mLinkOverride;
    } cases[] = {
        {"not selected", false, true, false, 0, 0, false, 0, 0},
        {"selected alone", true, false, false, 0, 0, false, 0, 0},
        {"selected alone on its side", true, false, true, 0, 0, false, 0, 0},
        {"one of two", true, true, false, 0, 0, false, 1, 0},
        {"select buttons assign", true, true, false, 1, 0, false, 0, 0},
        {"the surface's encoder section", true, true, false, 0, 4, false, 1, 0},
        {"windows key", false, false, false, 0, 0, true, 0, 1},
    };
    for (const auto& c : cases)
    {
        Channel(0).mIsSelected.SetValue(c.mStripSelected);
        Channel(1).mIsSelected.SetValue(c.mOtherInputSelected);
        Aux(0).mIsSelected.SetValue(c.mOutputSelected);
        mConsole->mSelectButtonMode.SetValue(ESelectButtonMode(c.mSelectButtonMode));
        mConsole->mCoreControlMode.SetValue(ECoreControlMode(c.mCoreControlMode));
        windowsKey->SetValue(c.mWindowsKey);
        // Each case starts with an empty record, so the count of two below belongs to this case
        // alone.
        mWriter.mMessages.clear();
        DM_PropertyBase& fader = Channel(0).mFader;
        mConsole->RequestStripControlRelative(&Channel(0), &fader, 7, -120);
        mConsole->RequestStripControlAbsolute(&Channel(0), &fader, 7, -120);
        ASSERT_EQ(mWriter.mMessages.size(), 2u) << c.mName;
        for (size_t i = 0; i < 2; ++i)
        {
            const Bytes& message = mWriter.mMessages[i];
            ASSERT_EQ(message.size(), 16u) << c.mName;
            // The relative request has kind 10 and the absolute one kind 11; apart from that both
            // must carry the same bytes.
            EXPECT_EQ(Bytes(message.begin(), message.begin() + 4), Header(fader, uint8_t(10 + i)));
            EXPECT_EQ(message[4], c.mApplyToSelection) << c.mName;
            EXPECT_EQ(message[5], c.mLinkOverride) << c.mName;
            // The value is a signed 32-bit number: -120 is 0xFFFFFF88, sent as 88 FF FF FF.
            EXPECT_EQ(Bytes(message.begin() + 8, message.end()),
                      Bytes({7, 0, 0, 0, 0x88, 0xFF, 0xFF, 0xFF}))
                << c.mName;
        }
    }
}

TEST_F(DM_ConsoleStripRequests, AMissingStripOrControlSendsNothing)
{
    // A null argument is reported by its parameter name, and the request is dropped before
    // anything reaches the writer.
    mConsole->RequestStripBoolControl(nullptr, &Channel(0).mIsSelected, 3, true);
    EXPECT_THAT(TakeReports(), HasSubstr("inStrip"));
    mConsole->RequestStripControlAbsolute(&Channel(0), nullptr, 3, 1);
    EXPECT_THAT(TakeReports(), HasSubstr("inControl"));
    EXPECT_TRUE(mWriter.mMessages.empty());
}
} // namespace
