// Output users, the table of the 160 outputs' users, and external key sources.
#include "Mixcore/Public/Strips/DM_StripQueries.h"
#include "Mixcore/Public/Vocabulary/DM_ExternalSource.h"
#include "Mixcore/Public/Vocabulary/DM_OutputAssignments.h"

#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Mixcore/Public/Kt_VocabularyFakes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// Auxes and groups are stereo here; every valid strip is available.
using FakeConsole = Kt::Kt_FakeStripQueries;

// Checks the packed words that say who uses an output and where an external key comes from, and
// the table that maps 160 outputs to their users. Users and sources are built by typed
// initialisers or loaded from stored words, with or without a validity check, then read back as
// fields, texts or availability. Validity depends on the console, for instance on whether a strip
// is stereo, so tests create a fake console first and keep it alive while they ask. The limit on
// master sides driving outputs is tested by filling that fake with a known number of them.
const DM_StripType cFirstChannel(eStripType_Input_MicLine, 0);
const DM_StripType cAux0(eStripType_Output_Aux, 0);
const DM_StripType cMatrix1(eStripType_Output_Matrix, 1);
const DM_StripType cVCA0(eStripType_VCA, 0);

TEST(DM_OutputUser, InitFormsPackTheirWordsOrKeepTheDefault)
{
    // Must exist before any initialiser runs: the strip forms ask it which strips and sides exist,
    // which is why the right side of the mono matrix is refused.
    FakeConsole console;
    KtLog::Mark mark;
    const struct
    {
        const char* mWhat;
        // A lambda without captures converts to a plain function pointer, so each row can carry
        // its own initialiser.
        bool (*mInit)(DM_OutputUser&);
        // The user type is in the low three bits, the strip from bit 3, the left flag at 0x8000,
        // the plug-in slot from bit 16 and its output from bit 24. Slot 3 output 2 is thus 2 << 24
        // | 3 << 16 | 0x8000 | 4 = 0x02038004.
        uint32_t mWord; // the default when invalid
    } cases[] = {
        {"plug-in slot 3 out 2", [](DM_OutputUser& u) { return u.InitAsPlugInOutput(3, 2); },
         0x02038004},
        {"plug-in out 9", [](DM_OutputUser& u) { return u.InitAsPlugInOutput(3, 9); }, 0x01008000},
        {"plug-in slot 101", [](DM_OutputUser& u) { return u.InitAsPlugInOutput(101, 1); },
         0x01008000},
        {"aux 0 left",
         [](DM_OutputUser& u) { return u.InitAsStripOutput(cAux0, eSide_Left, false); },
         0x01009801},
        {"aux 0 right direct",
         [](DM_OutputUser& u) { return u.InitAsStripOutput(cAux0, eSide_Right, true); },
         0x01001802},
        {"mono matrix right",
         [](DM_OutputUser& u) { return u.InitAsStripOutput(cMatrix1, eSide_Right, false); },
         0x01008000},
        {"VCA direct",
         [](DM_OutputUser& u) { return u.InitAsStripOutput(cVCA0, eSide_Left, true); }, 0x01008000},
        {"channel main out",
         [](DM_OutputUser& u) { return u.InitAsStripOutput(cFirstChannel, eSide_Left, false); },
         0x01008000},
        {"channel insert",
         [](DM_OutputUser& u) { return u.InitAsHWInsert(cFirstChannel, eSide_Left); }, 0x01008803},
        {"monitor right", [](DM_OutputUser& u) { return u.InitAsMonitorBus(eSide_Right); },
         0x01000005},
    };
    for (const auto& test : cases)
    {
        // A fresh user for each row, so a refused initialiser is seen to end at the default and
        // not at the word of the row before.
        DM_OutputUser user;
        // The expected result is worked out from the word, which holds only as long as no accepted
        // row expects the default word itself.
        EXPECT_EQ(test.mInit(user), test.mWord != DM_OutputUser::cDefault) << test.mWhat;
        EXPECT_EQ(user.GetRaw(), test.mWord) << test.mWhat;
    }
    EXPECT_NE(mark.Since().find("'IsValid()' failed"), std::string::npos);

    DM_OutputUser aux;
    aux.InitAsStripOutput(cAux0, eSide_Left, false);
    EXPECT_EQ(aux.GetStripType(), cAux0);
    EXPECT_TRUE(aux.IsLeftSide());
    DM_OutputUser plugIn;
    plugIn.InitAsPlugInOutput(3, 2);
    EXPECT_EQ(plugIn.GetPlugInRackPos(), 3);
    // A plug-in user has no strip, and asking for one gives none.
    EXPECT_TRUE(plugIn.GetStripType().IsNone());
}

TEST(DM_OutputUser, StoredWordsAreCheckedOnRequest)
{
    FakeConsole console;
    KtLog::Mark mark;
    // Each word is loaded twice into one user: the checked load refuses it and leaves the default,
    // the unchecked one keeps it whole. An object loaded unchecked can therefore hold a word that
    // fails its own validity check.
    for (uint32_t word : {0x00000006u, 0x00000007u, 0x01004801u, 0x01000004u, 0x01780001u})
    {
        DM_OutputUser user;
        EXPECT_FALSE(user.SetFromRaw(word, true)) << std::hex << word;
        EXPECT_EQ(user.GetRaw(), DM_OutputUser::cDefault);
        EXPECT_TRUE(user.SetFromRaw(word, false));
        EXPECT_EQ(user.GetRaw(), word);
    }
    DM_OutputUser user;
    // The strip field is (0x7801 & 0x7FF8) >> 3 = 0xF00, so its type is 15. The word was stored
    // unchecked, and the field is checked only when it is read.
    user.SetFromRaw(0x00007801u, false); // strip type 15
    EXPECT_TRUE(user.GetStripType().IsNone());
    const std::string log = mark.Since();
    EXPECT_NE(log.find("'this->IsValid()' failed"), std::string::npos);
    EXPECT_NE(log.find("'stripType.SetFrom12Bits((Cmn_Int16)stripTypeData)' failed"),
              std::string::npos);
}

TEST(DM_OutputAssignments, TableQueries)
{
    FakeConsole console;
    DM_OutputAssignments table;
    DM_PatchBayIO output;
    const DM_OutputUser none;
    // Unused outputs are entries like the others: searching for the empty user finds free outputs,
    // all 160 of them in a new table.
    EXPECT_TRUE(table.FindFirstOutput(none, output));
    EXPECT_EQ(output.GetNthOutput(), 1);
    EXPECT_EQ(table.CountOutputs(none, output), 160);
    EXPECT_FALSE(table.HasAnyAssignment());

    DM_OutputUser aux;
    aux.InitAsStripOutput(cAux0, eSide_Left, false);
    DM_PatchBayIO foh1;
    // Output 105 is set through its patch position and the next two by number; the searches below
    // find all three, so both ways reach the same entries.
    foh1.SetFromNthOutput(105);
    table.SetAssignment(foh1, aux);
    table.SetNthAssignment(7, aux);
    table.SetNthAssignment(160, aux);
    EXPECT_TRUE(table.HasAnyAssignment());
    EXPECT_TRUE(table.HasUserOfType(eOutputUserType_StripOutput));
    EXPECT_FALSE(table.HasUserOfType(eOutputUserType_MonitorBus));
    EXPECT_EQ(table.CountOutputs(aux, output), 3);
    // Counting also hands back the first match in output order, which is 7 although 105 was
    // assigned first.
    EXPECT_EQ(output.GetNthOutput(), 7);

    // The cursor is the number of the last output found, and the search resumes after it. It
    // starts at 0 because outputs count from 1, and once it stands at 160 further calls keep
    // returning false.
    int32_t cursor = 0;
    std::vector<int32_t> found;
    while (table.GetNextOutput(cursor, aux, output))
        found.push_back(output.GetNthOutput());
    EXPECT_EQ(found, (std::vector<int32_t>{7, 105, 160}));
    EXPECT_EQ(cursor, 160);
    EXPECT_FALSE(table.GetNextOutput(cursor, aux, output));

    DM_OutputUser got;
    EXPECT_TRUE(table.GetAssignment(foh1, got));
    EXPECT_EQ(got, aux);

    KtLog::Mark mark;
    DM_PatchBayIO input;
    input.SetFromNthInput(3);
    table.SetAssignment(input, DM_OutputUser());
    EXPECT_FALSE(table.GetAssignment(input, got));
    // The variable still held the aux from the read above, so this shows that a failed read clears
    // it.
    EXPECT_EQ(got.GetUserType(), eOutputUserType_None);
    // Outputs run from 1 to 160, so these are the two nearest misses. The count of 3 below shows
    // that neither write cleared an entry.
    table.SetNthAssignment(0, none);
    table.SetNthAssignment(161, none);
    EXPECT_EQ(table.GetNthAssignment(161), none);
    EXPECT_EQ(table.CountOutputs(aux, output), 3);
    const std::string log = mark.Since();
    EXPECT_NE(log.find("'inOutput.IsOutput()' failed"), std::string::npos);
    EXPECT_NE(log.find("'inNthAssignment >= 1 && inNthAssignment <= cMaxNumberOutputs' failed"),
              std::string::npos);
}

TEST(DM_ExternalSource, RawAndStripSources)
{
    FakeConsole console;
    DM_ExternalSource source;
    // Bit 28 marks a raw input as opposed to a strip. The default has it set with an empty input
    // field, and that counts as valid.
    EXPECT_EQ(source.GetRaw(), 0x10000000u);
    EXPECT_TRUE(source.IsValid());

    // FOH miscellaneous input 8 (Oscillator) exists as an input only.
    source.InitFromRawInput(0x0408);
    // The 12-bit patch value goes in from bit 12: 0x0408 << 12 = 0x00408000, plus the raw input
    // bit 0x10000000.
    EXPECT_EQ(source.GetRaw(), 0x10408000u);
    EXPECT_TRUE(source.SetFromRaw(source.GetRaw(), true));
    EXPECT_EQ(source.GetRawInput().GetNthInput(), 105);
    EXPECT_FALSE(DM_PatchBayIO::IsValid12Bits(0x0408, false));

    source.InitFromStrip(cAux0.mValue, false, eExternalSourcePickOffPoint_PostFader);
    // The strip value 0x300 goes in the same field, giving 0x00300000, and the pick-off point 4 is
    // in the low bits. Bit 28 is clear for a strip, and the left flag 0x100 is clear for the right
    // side.
    EXPECT_EQ(source.GetRaw(), 0x00300004u);
    EXPECT_TRUE(source.IsValid()); // the right side of a stereo aux
    EXPECT_EQ(source.GetStripType(), cAux0);
    EXPECT_FALSE(source.IsLeftSide());
    EXPECT_EQ(source.GetPickOffPoint(), 4);

    KtLog::Mark mark;
    const struct
    {
        uint32_t mWord;
        bool mValid;
    } words[] = {
        {0x00101100u, true},  // channel 1, left
        {0x00101000u, false}, // right side of a mono channel
        {0x00F00100u, false}, // strip type 15
        {0x10418000u, false}, // FOH misc input 24
        {0x10F00000u, false}, // group 15
    };
    for (const auto& test : words)
    {
        DM_ExternalSource stored;
        EXPECT_EQ(stored.SetFromRaw(test.mWord, true), test.mValid) << std::hex << test.mWord;
        // A refused word leaves the default source, not the word and not a partly filled source.
        EXPECT_EQ(stored.GetRaw(), test.mValid ? test.mWord : 0x10000000u);
    }
    DM_ExternalSource raw;
    // Loaded unchecked to see how the readers cope: the input field 0xF00 names group 15, so
    // reading the input gives none.
    raw.SetFromRaw(0x10F00000u, false);
    EXPECT_TRUE(raw.GetRawInput().IsNone());
    // Strip questions put to a raw input get fixed answers: no strip, left side, pick-off 0. Left
    // is the answer although the flag 0x100 is clear in this word. The refusal is logged, as the
    // last search shows.
    EXPECT_TRUE(raw.GetStripType().IsNone());
    EXPECT_TRUE(raw.IsLeftSide());
    EXPECT_EQ(raw.GetPickOffPoint(), 0);
    const std::string log = mark.Since();
    EXPECT_NE(log.find("'this->IsValid()' failed"), std::string::npos);
    EXPECT_NE(log.find("'rawInput.SetFrom12Bits(patch, true)' failed"), std::string::npos);
    EXPECT_NE(log.find("'!IsRawInputNotStrip()' failed"), std::string::npos);
}

const DM_StripType cMainsLeft(eStripType_Output_LCR, 0);
const DM_StripType cMainsCentre(eStripType_Output_LCR, 2);
const DM_StripType cGroup3(eStripType_Output_Group, 3);

DM_OutputUser User(uint32_t inWord)
{
    DM_OutputUser user;
    // Loaded with the check on, so a row with a word that is not valid in the fake console fails
    // here and not later in a confusing text.
    EXPECT_TRUE(user.SetFromRaw(inWord, true)) << std::hex << inWord;
    return user;
}

uint32_t StripUser(EOutputUserType inType, DM_StripType inStrip, bool inLeft)
{
    // For aux 0 left as a strip output: 1 | 0x300 << 3 | 0x8000 | 0x01000000 = 0x01009801, the
    // same word the initialiser test expects. The last term is always present, as in the default
    // word.
    return static_cast<uint32_t>(inType) | static_cast<uint32_t>(inStrip.mValue) << 3 |
           (inLeft ? 0x8000u : 0u) | 0x01000000u;
}

TEST(DM_OutputUser, OwnerUseAndDescriptionTexts)
{
    FakeConsole console;
    Kt::Kt_FakeRack rack;
    // Only aux 0 gets a name of its own, so it is the strip whose given name and standard name
    // "Aux 1" differ.
    console.mNames[cAux0.mValue] = "Drums";
    // The name is long on purpose: the expected owner text "PI 1-3: Plate Reverb With A Very Long
    // N" stops after 39 characters.
    rack.mPlugIns[3] = DM_RackPlugIn{2, 2, Cmn_String("Plate Reverb With A Very Long Name Indeed")};
    const struct
    {
        uint32_t mWord;
        bool mShort;
        // The alternative description adds the strip's standard name in brackets where it differs
        // from the owner name, as in "Drums (Aux 1)", and matches the plain one for "Ch 1". Short
        // texts put the use in brackets. The monitor rows leave out the use, and the plug-in's use
        // starts with a space, hence the double space before "Out 2".
        const char *mOwner, *mUse, *mDescription, *mAlternative;
    } cases[] = {
        {StripUser(eOutputUserType_StripOutput, cAux0, true), false, "Drums", "Output",
         "Drums Output", "Drums (Aux 1) Output"},
        {StripUser(eOutputUserType_StripOutput, cAux0, true), true, "Drums", "Aux", "Drums (Aux)",
         "Drums (Aux 1) (Aux)"},
        {StripUser(eOutputUserType_StripOutput, cMainsLeft, true), false, "Main Left", "Output",
         "Main Left Output", "Main Left (Left) Output"},
        {StripUser(eOutputUserType_StripOutput, cMainsCentre, true), true, "Mono", "Mono",
         "Mono (Mono)", "Mono (Mono)"},
        {StripUser(eOutputUserType_DirectOutput, cFirstChannel, true), false, "Ch 1",
         "Direct Output", "Ch 1 Direct Output", "Ch 1 Direct Output"},
        {StripUser(eOutputUserType_DirectOutput, cFirstChannel, true), true, "Ch 1", "Dir",
         "Ch 1 (Dir)", "Ch 1 (Dir)"},
        {StripUser(eOutputUserType_HWInsert, cMainsLeft, true), true, "Left", "Main Insert",
         "Left (Main Insert)", "Left (Main Insert)"},
        {StripUser(eOutputUserType_HWInsert, cGroup3, false), false, "Grp 4", "Insert",
         "Grp 4 Insert", "Grp 4 Insert"},
        {0x02038004, false, "PI 1-3: Plate Reverb With A Very Long N", " Out 2",
         "PI 1-3: Plate Reverb With A Very Long N  Out 2",
         "PI 1-3: Plate Reverb With A Very Long N  Out 2"},
        {0x01048004, true, "PI 1-4", "PI", "PI 1-4 (PI)", "PI 1-4 (PI)"},
        {0x01008005, false, "Monitor Left", "Mon", "Monitor Left", "Monitor Left"},
        {0x01000005, true, "Monitor R", "Mon", "Monitor R", "Monitor R"},
        {0x01008000, false, "", "", "", ""},
    };
    for (const auto& test : cases)
    {
        const DM_OutputUser user = User(test.mWord);
        EXPECT_STREQ(user.GetOwnerName(test.mShort).c_str(), test.mOwner) << test.mOwner;
        EXPECT_STREQ(user.GetUseName(test.mShort).c_str(), test.mUse) << test.mOwner;
        EXPECT_STREQ(user.GetDescription(test.mShort, false).c_str(), test.mDescription);
        EXPECT_STREQ(user.GetDescription(test.mShort, true).c_str(), test.mAlternative);
    }
}

TEST(DM_OutputUser, NoTextsWithoutAConsoleOrForAnInvalidUser)
{
    DM_OutputUser aux;
    {
        // This console is needed only while the user is initialised. It is gone after the block,
        // but the user keeps its packed word.
        FakeConsole console;
        aux.InitAsStripOutput(cAux0, eSide_Right, false);
    }
    KtLog::Mark mark;
    // The texts look the strip up when asked, so without a console they come back empty and the
    // missing console is logged.
    EXPECT_TRUE(aux.GetOwnerName(false).IsEmpty());
    EXPECT_TRUE(aux.GetUseName(true).IsEmpty());
    EXPECT_NE(mark.Since().find("'gConsole' failed"), std::string::npos);

    FakeConsole console;
    console.mStereo[cAux0.mValue] = false; // the right side is gone
    // The word has not changed, but with aux 0 now mono its right side no longer exists, so the
    // user is invalid and has no texts.
    EXPECT_TRUE(aux.GetOwnerName(false).IsEmpty());
    EXPECT_TRUE(aux.GetUseName(false).IsEmpty());
}

// Each side of the stereo auxes and groups and each mono matrix, ZK and mains strip drives one
// output, until the number of driving sides is reached.
void DriveSides(FakeConsole& outConsole, int32_t inSides)
{
    // Matched by position with the counts below. The order fixes which sides drive: 32 aux sides
    // and 16 group sides make 48, so side 50 is matrix index 1 and side 51 is matrix index 2.
    const EStripType kinds[] = {eStripType_Output_Aux, eStripType_Output_Group,
                                eStripType_Output_Matrix, eStripType_Output_ZK,
                                eStripType_Output_LCR};
    const int32_t counts[] = {16, 8, 8, 8, 3};
    for (int32_t kind = 0; kind < 5; ++kind)
        for (int32_t index = 0; index < counts[kind]; ++index)
        {
            const DM_StripType strip(kinds[kind], index);
            // Mono strips have only side 0 to offer; stereo ones give both sides before the next
            // strip has its turn.
            for (int32_t side = 0; side < (outConsole.IsStereo(strip) ? 2 : 1); ++side)
                if (inSides-- > 0)
                    outConsole.mOutputs[{strip.mValue, static_cast<ESide>(side)}] = 1;
        }
}

TEST(DM_OutputAssignments, AtMostFiftyMasterSidesDriveOutputs)
{
    // Shared by both blocks. It is empty throughout the first, so output 130 has no previous user
    // there.
    DM_OutputAssignments table;
    DM_PatchBayIO output;
    output.SetFromNthOutput(130);
    const DM_StripType mainsRight(eStripType_Output_LCR, 1);
    {
        FakeConsole console;
        DriveSides(console, 50);
        // The right mains side is not among the first 50, so it comes on top of them. Fifty others
        // still let it in; with 51 it is refused.
        EXPECT_TRUE(table.CanAssignOutputToMasterStrip(output, mainsRight, true));
        DriveSides(console, 51);
        EXPECT_FALSE(table.CanAssignOutputToMasterStrip(output, mainsRight, true));
        // The new user's own side is not counted: aux 1 left is among the 51.
        EXPECT_TRUE(table.CanAssignOutputToMasterStrip(output, cAux0, true));
        // ZK strips come only after side 56, so this one is not among the 51 and all of them count
        // against it.
        EXPECT_FALSE(table.CanAssignOutputToMasterStrip(
            output, DM_StripType(eStripType_Output_ZK, 0), true));
        // Masters missing from the configuration are not counted.
        console.mUnavailable.insert(cGroup3.mValue);
        // Group index 3 is stereo, so removing it takes away two sides: 51 - 2 = 49, back under
        // the limit.
        EXPECT_TRUE(table.CanAssignOutputToMasterStrip(output, mainsRight, true));
    }
    {
        // The side that drives this output gives it up: it counts only when it keeps another.
        FakeConsole console;
        DriveSides(console, 51);
        const DM_StripType aux15(eStripType_Output_Aux, 15);
        DM_OutputUser owner;
        ASSERT_TRUE(owner.InitAsStripOutput(aux15, eSide_Left, false));
        table.SetAssignment(output, owner);
        // Aux index 15 left is one of the 51 and this is its only output, so taking it over leaves
        // 50 others.
        EXPECT_TRUE(table.CanAssignOutputToMasterStrip(output, mainsRight, true));
        // With two outputs the aux would still have one after the change, so it goes on counting
        // and the total stays 51.
        console.mOutputs[{aux15.mValue, eSide_Left}] = 2;
        EXPECT_FALSE(table.CanAssignOutputToMasterStrip(output, mainsRight, true));
        // A direct output of the same strip is not a main output giving anything up.
        ASSERT_TRUE(owner.InitAsStripOutput(aux15, eSide_Left, true));
        table.SetAssignment(output, owner);
        // Back to one output, so the type of the user in the table is the only difference from the
        // accepted case above.
        console.mOutputs[{aux15.mValue, eSide_Left}] = 1;
        EXPECT_FALSE(table.CanAssignOutputToMasterStrip(output, mainsRight, true));

        KtLog::Mark mark;
        DM_PatchBayIO input;
        input.SetFromNthInput(1);
        // Both arguments are checked: an input is not a real output, and a channel is not an audio
        // master. Each is refused and logged under its own condition.
        EXPECT_FALSE(table.CanAssignOutputToMasterStrip(input, mainsRight, true));
        EXPECT_FALSE(table.CanAssignOutputToMasterStrip(output, cFirstChannel, true));
        const std::string log = mark.Since();
        EXPECT_NE(log.find("'inOutput.IsRealOutput()' failed"), std::string::npos);
        EXPECT_NE(log.find("'inStrip.IsAnAudioMaster()' failed"), std::string::npos);
    }
}

TEST(DM_OutputAssignments, APatchWordFromAClientBeyondItsGroupNamesNoOutput)
{
    // Group 1 index 200: a word no constructor makes, but the bytes of a client request can.
    DM_PatchBayIO beyond;
    const uint16_t raw = 0x01C8;
    // Copying the bytes gets around the constructors and setters. The cast to void* states that
    // writing over the object's raw memory is intended.
    std::memcpy(static_cast<void*>(&beyond), &raw, sizeof raw);
    DM_OutputAssignments table;
    DM_OutputUser monitor;
    monitor.InitAsMonitorBus(eSide_Left);
    table.SetAssignment(beyond, monitor);
    EXPECT_FALSE(table.HasAnyAssignment());
    // Starts as the monitor user, so the None below shows that the failed read cleared it.
    DM_OutputUser got = monitor;
    EXPECT_FALSE(table.GetAssignment(beyond, got));
    EXPECT_EQ(got.GetUserType(), eOutputUserType_None);
    EXPECT_FALSE(beyond.IsAvailable());
}

TEST(DM_ExternalSource, AvailabilityInTheCurrentConfiguration)
{
    // Availability asks both fakes: the console for strips and sides, the patch bay hardware for
    // raw inputs. Both must outlive the loop.
    FakeConsole console;
    Kt::Kt_FakePatchBayHardware hardware;
    hardware.mRackType = 2; // no second stage, no intercom
    const struct
    {
        const char* mWhat;
        // The field from bit 12 holds a strip or an input, as bit 28 says. An empty field counts
        // as available either way, as the first two rows show.
        uint32_t mWord;
        bool mAvailable;
    } cases[] = {
        {"cleared", 0x10000000u, true},
        {"no strip", 0x00000000u, true},
        {"stage 1 input 1", 0x10100000u, true},
        {"stage 2 input 1", 0x10200000u, false},
        {"intercom", 0x10401000u, false},
        {"oscillator", 0x10408000u, true},
        {"invalid input field", 0x10418000u, false},
        {"strip type 15", 0x00F00000u, false},
        {"left side of a mono channel", 0x00100100u, true},
        {"right side of a mono channel", 0x00100000u, false},
        {"right side of a stereo aux", 0x00300000u, true},
    };
    for (const auto& test : cases)
    {
        DM_ExternalSource source;
        // Loaded unchecked, because the checked load would swap an invalid word for the default
        // source, which is available, and the invalid rows would then give the wrong answer.
        source.SetFromRaw(test.mWord, false);
        EXPECT_EQ(source.IsAvailable(), test.mAvailable) << test.mWhat;
    }
}
} // namespace
