// The patch bay's answers in a running program, from the console's own properties: which groups
// are there and how many points they have, their labels, and whether the hardware carrying a
// point is present (stage cards, option cards, the FireWire card).
#include "Mixcore/Public/Console/DM_ConsolePatchBayHardware.h"

#include "tests/Mixcore/Public/Kt_ConsoleInBlock.h"

namespace
{
// The static questions of DM_PatchBayIO are answered through the hardware object installed last.
// The fixture keeps one installed over the test's console, so a test changes the console's
// properties and then asks DM_PatchBayIO.
class DM_ConsolePatchBayHardwareTest : public Kt::ConsoleInBlock
{
protected:
    void SetUp() override
    {
        // The base class has to run first, since the hardware object is built on the console.
        Kt::ConsoleInBlock::SetUp();
        mHardware = std::make_unique<DM_ConsolePatchBayHardware>(*mConsole, false);
    }
    void TearDown() override
    {
        // Released before the base class tears down, because the object was built on *mConsole.
        mHardware.reset();
        Kt::ConsoleInBlock::TearDown();
    }
    // A stage rack on a bank, as the stage behaviours report it.
    void SetStageRack(int32_t inRack, bool inPresent)
    {
        // A rack is reported through two properties that are kept in step: its first module and
        // its card location. The location is the rack's index plus one when present, so 1 for rack
        // 0 and 2 for rack 1, and 0 when absent.
        SStageModulesPresent modules;
        modules.mModules[0] = inPresent ? 1 : 0;
        mConsole->mStageUnits[inRack].SetValue(modules);
        mConsole->mStageIOCardLocations[inRack].SetValue(
            static_cast<EStageIOCardLocation>(inPresent ? inRack + 1 : 0));
    }
    void SetEnvironment(bool inHubA, bool inMADI1, bool inMADI2)
    {
        CME_HWEnvironment environment;
        // Only the hub and the two MADI cards vary between the tests; the other presence flags
        // stay false.
        environment.SetEnvironmentFromPresence(2, inHubA, false, false, false, inMADI1, inMADI2,
                                               false);
        mConsole->mCurrentHWEnvironment.SetValue(environment);
    }
    static DM_PatchBayIO Point(EPatchBayType inGroup, int32_t inIndex, bool inInput)
    {
        DM_PatchBayIO point;
        // The group goes above the low eight bits and the index into them, so index 17 of a group
        // is the group's number times 256 plus 17. The index must stay below 256 or it would
        // change the group.
        point.SetFrom12Bits(static_cast<uint16_t>((inGroup << 8) | inIndex), inInput);
        return point;
    }

    std::unique_ptr<DM_ConsolePatchBayHardware> mHardware;
};

TEST_F(DM_ConsolePatchBayHardwareTest, TheFOHRacksGroupsFollowItsRacksAndConfiguration)
{
    SetStageRack(0, true);
    EXPECT_EQ(48, DM_PatchBayIO::GetNumberInputsInGroup(ePatchBayType_Stage1));
    EXPECT_EQ(48, DM_PatchBayIO::GetNumberOutputsInGroup(ePatchBayType_Stage1));
    // The second rack is absent here and still has 48 inputs: the size of a group does not depend
    // on its presence.
    EXPECT_EQ(48, DM_PatchBayIO::GetNumberInputsInGroup(ePatchBayType_Stage2));
    EXPECT_EQ(24, DM_PatchBayIO::GetNumberInputsInGroup(ePatchBayType_FOH));
    EXPECT_TRUE(DM_PatchBayIO::IsGroupPresent(ePatchBayType_Stage1));
    EXPECT_FALSE(DM_PatchBayIO::IsGroupPresent(ePatchBayType_Stage2));
    EXPECT_STREQ("Stage1", DM_PatchBayIO::GetIOGroupLabel(true, ePatchBayType_Stage1).c_str());

    // The second rack counts once the configuration enables stage 2 and the rack answers.
    Configure([](CME_ConfigDescriptor& ioConfig) { ioConfig.mEnableStage2 = true; });
    SetStageRack(1, true);
    EXPECT_TRUE(DM_PatchBayIO::IsGroupPresent(ePatchBayType_Stage2));
    // Racks are independent: taking away the first removes its own group even while the second is
    // there.
    SetStageRack(0, false);
    EXPECT_FALSE(DM_PatchBayIO::IsGroupPresent(ePatchBayType_Stage1));
}

TEST_F(DM_ConsolePatchBayHardwareTest, LabelsFollowTheInputSourceTheHubAndTheMADICards)
{
    // The input source renames the input side alone; the outputs of the same group keep their
    // label.
    Configure([](CME_ConfigDescriptor& ioConfig) { ioConfig.mInputSource1To48 = 1; });
    EXPECT_STREQ("Jessek1", DM_PatchBayIO::GetIOGroupLabel(true, ePatchBayType_Stage1).c_str());
    EXPECT_STREQ("Stage1", DM_PatchBayIO::GetIOGroupLabel(false, ePatchBayType_Stage1).c_str());
    // Put back, so that the label checked next depends on the hub and not on the input source.
    Configure([](CME_ConfigDescriptor& ioConfig) { ioConfig.mInputSource1To48 = 0; });

    // With the hub the label loses its number, Stage instead of Stage1.
    SetEnvironment(true, false, false);
    EXPECT_STREQ("Stage", DM_PatchBayIO::GetIOGroupLabel(true, ePatchBayType_Stage1).c_str());
    // The label of the assignable group depends on how many MADI cards there are: none gives the
    // first name, one gives both names joined, and two give MADI alone.
    SetEnvironment(false, false, false);
    EXPECT_STREQ("Trackmill",
                 DM_PatchBayIO::GetIOGroupLabel(true, ePatchBayType_Assignables).c_str());
    SetEnvironment(false, true, false);
    EXPECT_STREQ("Trackmill & MADI",
                 DM_PatchBayIO::GetIOGroupLabel(true, ePatchBayType_Assignables).c_str());
    SetEnvironment(false, true, true);
    EXPECT_STREQ("MADI", DM_PatchBayIO::GetIOGroupLabel(true, ePatchBayType_Assignables).c_str());
}

TEST_F(DM_ConsolePatchBayHardwareTest, AStagePointIsPresentOnlyWithAnAllowedCardOnAPresentRack)
{
    SetStageRack(0, true);
    const DM_PatchBayIO first = Point(ePatchBayType_Stage1, 0, true);
    // Available and present are separate answers: the rack alone makes the point available, but
    // its hardware also needs a suitable card in the slot.
    EXPECT_TRUE(first.IsAvailable());
    EXPECT_FALSE(first.IsHardwarePresent()) << "no card in the slot";
    // A card takes two settings, its kind and its place; the check for presence follows both.
    mConsole->mStageInputCards[0].SetValue(eStageIOCard_AnalogInput);
    mConsole->mStageInputCardLocations[0].SetValue(SStageIOCardLocation{1, 0});
    EXPECT_TRUE(first.IsHardwarePresent());
    EXPECT_STREQ("A1", DM_PatchBayIO::GetStageChannelLabel(true, 0).c_str());
    EXPECT_TRUE(first.IsStageInput(cStageChannel_Input | cStageChannel_MicPreamp));
    // An output card in an input slot is not allowed there.
    mConsole->mStageInputCards[0].SetValue(eStageIOCard_AnalogOutput);
    EXPECT_FALSE(first.IsHardwarePresent());
    // Restores the allowed card, so that the next failure can come from the missing rack alone.
    mConsole->mStageInputCards[0].SetValue(eStageIOCard_AnalogInput);
    SetStageRack(0, false);
    EXPECT_FALSE(first.IsHardwarePresent()) << "the rack is gone";
}

TEST_F(DM_ConsolePatchBayHardwareTest, OptionCardChannelsFollowTheFireWireCardAndTheMADIFormat)
{
    EXPECT_FALSE(DM_PatchBayIO::IsGroupPresent(ePatchBayType_Assignables));
    // The FireWire card's status: present (byte 2) with a version word that gives 18 channels.
    mConsole->mDaskelStatus.SetValue(DM_DaskelStatus{0x010101});
    EXPECT_TRUE(DM_PatchBayIO::IsGroupPresent(ePatchBayType_Assignables));
    EXPECT_TRUE(Point(ePatchBayType_Assignables, 17, true).IsHardwarePresent());
    EXPECT_FALSE(Point(ePatchBayType_Assignables, 18, true).IsHardwarePresent());
    {
        // Stand-alone, the card offers its full 32 channels whatever its version.
        DM_ConsolePatchBayHardware standAlone(*mConsole, true);
        EXPECT_TRUE(Point(ePatchBayType_Assignables, 31, true).IsHardwarePresent());
    }
    // The object of the inner scope had replaced the fixture's as the installed one, and going
    // away it cleared the pointer without restoring its predecessor.
    EXPECT_EQ(nullptr, DM_IF_PatchBayHardware::sHardware) << "the one installed last leaves none";
    // Installs an object again for the rest of the test. The new one is built before the
    // assignment destroys the old one, so a destructor must clear the pointer only if it still
    // refers to its own object.
    mHardware = std::make_unique<DM_ConsolePatchBayHardware>(*mConsole, false);

    // Takes the FireWire card out, so that the channels counted below come from the MADI card
    // alone.
    mConsole->mDaskelStatus.SetValue(DM_DaskelStatus{0});
    SetEnvironment(false, true, false);
    // Format 0 gives eight channels, so index 7 is present and 8 is not. Format 1 gives more, and
    // index 8 appears.
    mConsole->mMADIChannelFormats[0].SetValue(static_cast<ELurrenChannelFormat>(0));
    EXPECT_TRUE(Point(ePatchBayType_Assignables, 7, true).IsHardwarePresent());
    EXPECT_FALSE(Point(ePatchBayType_Assignables, 8, true).IsHardwarePresent());
    mConsole->mMADIChannelFormats[0].SetValue(static_cast<ELurrenChannelFormat>(1));
    EXPECT_TRUE(Point(ePatchBayType_Assignables, 8, true).IsHardwarePresent());
}
} // namespace
