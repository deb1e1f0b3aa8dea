// Output users, the table of the 160 outputs' users, and external key sources.
#include "Mixcore/Public/DM_ExternalSource.h"
#include "Mixcore/Public/DM_OutputAssignments.h"
#include "Mixcore/Public/DM_StripQueries.h"

#include "tests/LSCmn/Kt_LogSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Auxes and groups are stereo here; every valid strip is available.
class FakeConsole : public DM_IF_StripQueries
{
public:
    FakeConsole() { sQueries = this; }
    ~FakeConsole() { sQueries = nullptr; }
    bool StripIsAvailable(DM_StripType inStrip) const override { return inStrip.IsValid(); }
    bool IsStereo(DM_StripType inStrip) const override
    {
        return inStrip.GetType() == eStripType_Output_Aux ||
               inStrip.GetType() == eStripType_Output_Group;
    }
};

const DM_StripType cChannel0(eStripType_Input_MicLine, 0);
const DM_StripType cAux0(eStripType_Output_Aux, 0);
const DM_StripType cMatrix1(eStripType_Output_Matrix, 1);
const DM_StripType cVCA0(eStripType_VCA, 0);

TEST(DM_OutputUser, InitFormsPackTheirWordsOrKeepTheDefault)
{
    FakeConsole console;
    KtLog::Mark mark;
    const struct
    {
        const char* mWhat;
        bool (*mInit)(DM_OutputUser&);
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
         [](DM_OutputUser& u) { return u.InitAsStripOutput(cChannel0, eSide_Left, false); },
         0x01008000},
        {"channel insert", [](DM_OutputUser& u) { return u.InitAsHWInsert(cChannel0, eSide_Left); },
         0x01008803},
        {"monitor right", [](DM_OutputUser& u) { return u.InitAsMonitorBus(eSide_Right); },
         0x01000005},
    };
    for (const auto& test : cases)
    {
        DM_OutputUser user;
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
    EXPECT_TRUE(plugIn.GetStripType().IsNone());
}

TEST(DM_OutputUser, StoredWordsAreCheckedOnRequest)
{
    FakeConsole console;
    KtLog::Mark mark;
    for (uint32_t word : {0x00000006u, 0x00000007u, 0x01004801u, 0x01000004u, 0x01780001u})
    {
        DM_OutputUser user;
        EXPECT_FALSE(user.SetFromRaw(word, true)) << std::hex << word;
        EXPECT_EQ(user.GetRaw(), DM_OutputUser::cDefault);
        EXPECT_TRUE(user.SetFromRaw(word, false));
        EXPECT_EQ(user.GetRaw(), word);
    }
    DM_OutputUser user;
    user.SetFromRaw(0x00007801u, false); // strip type 15
    EXPECT_TRUE(user.GetStripType().IsNone());
    const std::string log = mark.Since();
    EXPECT_NE(log.find("'this->IsValid()' failed"), std::string::npos);
    EXPECT_NE(log.find("'stripType.SetFrom12Bits(stripTypeData)' failed"), std::string::npos);
}

TEST(DM_OutputAssignments, TableQueries)
{
    FakeConsole console;
    DM_OutputAssignments table;
    DM_PatchBayIO output;
    const DM_OutputUser none;
    EXPECT_TRUE(table.FindFirstOutput(none, output));
    EXPECT_EQ(output.GetNthOutput(), 1);
    EXPECT_EQ(table.CountOutputs(none, output), 160);
    EXPECT_FALSE(table.HasAnyAssignment());

    DM_OutputUser aux;
    aux.InitAsStripOutput(cAux0, eSide_Left, false);
    DM_PatchBayIO foh1;
    foh1.SetFromNthOutput(105);
    table.SetAssignment(foh1, aux);
    table.SetNthAssignment(7, aux);
    table.SetNthAssignment(160, aux);
    EXPECT_TRUE(table.HasAnyAssignment());
    EXPECT_TRUE(table.HasUserOfType(eOutputUserType_StripOutput));
    EXPECT_FALSE(table.HasUserOfType(eOutputUserType_MonitorBus));
    EXPECT_EQ(table.CountOutputs(aux, output), 3);
    EXPECT_EQ(output.GetNthOutput(), 7);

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
    EXPECT_EQ(got.GetUserType(), eOutputUserType_None);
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
    EXPECT_EQ(source.GetRaw(), 0x10000000u);
    EXPECT_TRUE(source.IsValid());

    // FOH miscellaneous input 8 (Oscillator) exists as an input only.
    source.InitFromRawInput(0x0408);
    EXPECT_EQ(source.GetRaw(), 0x10408000u);
    EXPECT_TRUE(source.SetFromRaw(source.GetRaw(), true));
    EXPECT_EQ(source.GetRawInput().GetNthInput(), 105);
    EXPECT_FALSE(DM_PatchBayIO::IsValid12Bits(0x0408, false));

    source.InitFromStrip(cAux0.mValue, false, eExternalSourcePickOffPoint_PostFader);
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
        EXPECT_EQ(stored.GetRaw(), test.mValid ? test.mWord : 0x10000000u);
    }
    DM_ExternalSource raw;
    raw.SetFromRaw(0x10F00000u, false);
    EXPECT_TRUE(raw.GetRawInput().IsNone());
    EXPECT_TRUE(raw.GetStripType().IsNone());
    EXPECT_TRUE(raw.IsLeftSide());
    EXPECT_EQ(raw.GetPickOffPoint(), 0);
    const std::string log = mark.Since();
    EXPECT_NE(log.find("'this->IsValid()' failed"), std::string::npos);
    EXPECT_NE(log.find("'rawInput.SetFrom12Bits(patch, true)' failed"), std::string::npos);
    EXPECT_NE(log.find("'!IsRawInputNotStrip()' failed"), std::string::npos);
}
} // namespace
