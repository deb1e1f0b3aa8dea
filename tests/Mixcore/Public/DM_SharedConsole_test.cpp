#include "Mixcore/Public/DM_SharedConsole.h"

#include "tests/Support/Kt_Child.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

TEST(DM_SharedConsole, BuildsItsPropertiesFromOneInDeclarationOrderWithTheirInitialValues)
{
    DM_Property<bool> before; // dropped: the console numbers its own properties
    auto console = std::make_unique<DM_SharedConsole>(nullptr);
    EXPECT_TRUE(console->IsCreator());
    EXPECT_EQ(console->GetValueImageOffset(), 0);
    EXPECT_EQ(console->mConsoleSwitches[0].GetPropertyID(), 1u);
    EXPECT_EQ(console->GetPropertyCount(), DM_PropertyBase::GetPropertyCount());
    EXPECT_EQ(DM_IF_SharedConsole::sConsole, console.get());

    EXPECT_TRUE(console->mConsoleSwitches[1].GetValue());
    const bool interaction[6] = {false, true, false, true, true, true};
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_EQ(console->mInteractionSwitches[i].GetValue(), interaction[i]) << i;
    EXPECT_STREQ(console->mRackColumnNames[3].GetValue().mText, "Rack 4");
    EXPECT_TRUE(console->mTransactionFlag.IsSentInline());
    // The strips keep online copies; the console-wide switches before them do not.
    EXPECT_TRUE(console->mStrips.mMicLineStrips[0].mFader.IsPreviewable());
    EXPECT_TRUE(console->mStrips.mLCRStrips[2].mIsMuted.IsPreviewable());
    EXPECT_FALSE(console->mSnapshotSelectionRange.IsPreviewable());
    EXPECT_EQ(console->mStrips.mGroupStrips[5].GetStripType().GetIndex(), 5);

    // A second build of the same class agrees on the layout.
    uint64_t fingerprint = console->GetLayoutFingerprint();
    console.reset();
    EXPECT_EQ(DM_IF_SharedConsole::sConsole, nullptr);
    auto again = std::make_unique<DM_SharedConsole>(nullptr);
    EXPECT_EQ(again->GetLayoutFingerprint(), fingerprint);
    EXPECT_EQ(again->CheckCompatibility(), nullptr);
}

TEST(DM_SharedConsole, ClientReadsTheDataModelsValuesAndRefusesAnotherLayout)
{
    // The reader starts first and waits for the block.
    Kt::Child reader("kt_console_peer", {"read"});
    Kt::Child creator("kt_console_peer", {"create", "-300", "1", "Drums"});
    std::string line;
    ASSERT_TRUE(creator.ReadLine(line));
    ASSERT_EQ(line, "ready");

    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_EQ(line, "fader=-300 mute=1 rack=Drums");
    EXPECT_EQ(reader.Wait(), 0);

    std::string output;
    EXPECT_EQ(Kt::RunProgram("kt_console_probe_peer", {"read"}, &output), 1);
    EXPECT_EQ(output, std::string(DM_SharedConsole::cIncompatibleClientText) + "\n");

    creator.CloseInput();
    EXPECT_EQ(creator.Wait(), 0);
}
