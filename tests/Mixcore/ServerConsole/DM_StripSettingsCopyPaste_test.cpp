// Copy and paste of strip settings on the selected strips of the server console: which strips a
// paste reaches, the history comment and the messages to the GUI.
#include "tests/Mixcore/ServerConsole/Kt_SnapshotConsole.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace
{
using testing::ElementsAre;
using testing::IsEmpty;

class DM_StripSettingsCopyPaste : public Kt::SnapshotConsole
{
protected:
    // Names count from one and indices from zero: kCh3 has index 2 and kAuxStrip2 index 1.
    static inline const DM_StripType kCh1{eStripType_Input_MicLine, 0};
    static inline const DM_StripType kCh3{eStripType_Input_MicLine, 2};
    static inline const DM_StripType kFX1{eStripType_Input_FXReturn, 0};
    static inline const DM_StripType kAuxStrip2{eStripType_Output_Aux, 1};

    // The texts the GUI was sent.
    std::vector<std::string> GUITexts() const
    {
        // Gives the texts in the order they were sent since the test began. The list is never
        // emptied, so a later check has to name the earlier texts again.
        std::vector<std::string> texts;
        // The mask must equal the GUI's exactly. The bytes are then read up to their terminating
        // zero, which the message has to include.
        for (const Kt::Kt_Message& message : mSender.mMessages)
            if (message.mMask == kClientMask_GUI)
                texts.emplace_back(reinterpret_cast<const char*>(message.mBytes.data()));
        return texts;
    }
    // Dereferences the strip unchecked, so the strip must exist in the configuration.
    DM_Strip& Strip(DM_StripType inStrip) { return *mConsole->GetStrip(inStrip); }
    void Select(std::initializer_list<DM_StripType> inStrips)
    {
        for (DM_StripType strip : inStrips)
            Strip(strip).mIsSelected.SetValue(true);
    }
};

TEST_F(DM_StripSettingsCopyPaste, ACopyNamesTheStripToTheGUI)
{
    Channel(0).mFader.SetValue(-55);
    // The command takes the strip as its raw number, as a client sends it, and turns it back into
    // a strip type.
    mConsole->CopyStripSettingsCommand(kCh1.mValue);
    EXPECT_EQ(mConsole->mCopiedStripType.GetValue(), kCh1);
    EXPECT_EQ(mConsole->mStripSettingsClipboard.mFader, -55);
    Cmn_String name;
    // The expected name comes from the console's own formatting, so the test does not fix how
    // strips are named.
    mConsole->FormatStripText(name, kCh1, 0);
    EXPECT_THAT(GUITexts(), ElementsAre(std::string(name.c_str()) + " settings copied."));

    // A value that names no strip, or None, copies nothing.
    mConsole->CopyStripSettingsCommand(0);
    // Between them the two values meet both checks: the conversion from 12 bits and the test for
    // None or an invalid strip.
    mConsole->CopyStripSettingsCommand(0x9FF);
    // A refused copy leaves the earlier one in place, so channel 1 can still be pasted.
    EXPECT_EQ(mConsole->mCopiedStripType.GetValue(), kCh1);
    const std::string reports = TakeReports();
    EXPECT_THAT(reports, testing::HasSubstr("'stripType.SetFrom12Bits((Cmn_Int16) inCopyStrip)'"));
    EXPECT_THAT(reports, testing::HasSubstr("'!stripType.IsNone() && stripType.IsValid()'"));
}

TEST_F(DM_StripSettingsCopyPaste, NothingCopiedOrTheOtherSideMeansNoPaste)
{
    Select({kCh3});
    // True asks for a paste to the input strips, false to the output strips. Channel 3 is
    // selected, but nothing has been copied yet.
    mConsole->PasteStripSettings(true);
    EXPECT_EQ(mConsole->GetNumberStripsToPasteTo(true), 0);
    mConsole->CopyStripSettings(mConsole->mStripSettingsClipboard, kCh3);
    // Now an input strip is copied but the output side is asked for, so no strip qualifies and
    // neither a history comment nor a text results.
    mConsole->PasteStripSettings(false);
    EXPECT_EQ(mConsole->GetNumberStripsToPasteTo(false), 0);
    EXPECT_FALSE(mConsole->HasHistoryComments());
    EXPECT_THAT(GUITexts(), IsEmpty());
}

TEST_F(DM_StripSettingsCopyPaste, AnOutputStripReachesTheSelectedStripsOfItsTypeItselfIncluded)
{
    Aux(1).mFader.SetValue(-80);
    Select({DM_StripType(eStripType_Output_Aux, 0), kAuxStrip2,
            DM_StripType(eStripType_Output_Aux, 4), DM_StripType(eStripType_Output_Group, 0),
            kCh1});
    mConsole->CopyStripSettings(mConsole->mStripSettingsClipboard, kAuxStrip2);
    // Moved away after the copy, so that the paste onto the copied strip itself shows: aux 2 has
    // to return from -20 to the copied -80.
    Aux(1).mFader.SetValue(-20);
    // Five strips are selected, but only auxes 1, 2 and 5 share the copied strip's type. Group 1
    // and channel 1 are left out.
    EXPECT_EQ(mConsole->GetNumberStripsToPasteTo(false), 3);
    mConsole->PasteStripSettings(false);
    for (int32_t aux : {0, 1, 4})
        EXPECT_EQ(Aux(aux).mFader.GetValue(), -80) << aux;
    EXPECT_EQ(mConsole->mStrips.mGroupStrips[0].mFader.GetValue(), 0);
    EXPECT_EQ(Channel(0).mFader.GetValue(), 0);
    EXPECT_THAT(GUITexts(), ElementsAre("Settings pasted to selected channels."));
    DM_HistoryDescription description;
    // The comment speaks of the state before the paste, the state a user would go back to.
    mConsole->MakeHistoryDescription(description);
    EXPECT_STREQ(description.mComment.c_str(),
                 "Console state prior to pasting to one or more output strips.");
}

TEST_F(DM_StripSettingsCopyPaste, AnFXReturnPastesOntoChannels)
{
    mConsole->mStrips.mFXReturnStrips[0].mFader.SetValue(-33);
    Select({kCh1});
    mConsole->CopyStripSettings(mConsole->mStripSettingsClipboard, kFX1);
    // An FX return and a channel are both inputs, and among inputs the exact type need not match.
    mConsole->PasteStripSettings(true);
    EXPECT_EQ(Channel(0).mFader.GetValue(), -33);
    EXPECT_THAT(GUITexts(), ElementsAre("Settings pasted to selected channel."));

    // Adds to channel 1, which stays selected. The count is therefore 2 and the second text uses
    // the plural.
    Select({kCh3});
    mConsole->PasteStripSettings(true);
    EXPECT_EQ(Channel(2).mFader.GetValue(), -33);
    EXPECT_EQ(mConsole->GetNumberStripsToPasteTo(true), 2);
    EXPECT_THAT(GUITexts(), ElementsAre("Settings pasted to selected channel.",
                                        "Settings pasted to selected channels."));
}

TEST_F(DM_StripSettingsCopyPaste, APasteOntoAStripOfAnotherKindIsRefused)
{
    mConsole->CopyStripSettings(mConsole->mStripSettingsClipboard, kAuxStrip2);
    // Called directly for one strip, without the selection that would have left channel 1 out. The
    // check compares the target with the console's copied strip type, so the copy has to come
    // first: an aux and a channel are neither both inputs nor of one type.
    mConsole->PasteStripSettingsToStrip(mConsole->mStripSettingsClipboard, kCh1);
    EXPECT_THAT(TakeReports(),
                testing::HasSubstr("'inPasteStripType.IsValid() && "
                                   "gConsole->mCopiedStripType.GetConstRef().IsValid() && "
                                   "(inPasteStripType.IsAnInput() && "
                                   "gConsole->mCopiedStripType.GetConstRef().IsAnInput() || "
                                   "inPasteStripType.GetType() == "
                                   "gConsole->mCopiedStripType.GetConstRef().GetType())'"));
}
} // namespace
