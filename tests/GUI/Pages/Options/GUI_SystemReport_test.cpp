// The system report over a console of the test's own: what each input and output of the patch
// list reads, the tables' shading and columns, the user's names escaped, the sections that the
// editor cannot fill, the file's names and that every element opened is closed.
#include "GUI/Pages/Options/GUI_PatchListReport.h"
#include "GUI/Pages/Options/GUI_SystemConfigOptionsPane.h"
#include "GUI/Pages/Options/GUI_SystemReport.h"

#include "Mixcore/Public/Strips/DM_InputStrips.h"
#include "Mixcore/Public/Vocabulary/DM_OutputAssignments.h"
#include "Shared/LS_FolderFinder.h"
#include "Shared/LS_TestSupport.h"
#include "tests/GUI/Pages/Options/Kt_HTMLCheck.h"
#include "tests/GUI/Strips/Kt_StripPaneTest.h"
#include "tests/Mixcore/Public/Kt_VocabularyFakes.h"
#include "tests/Support/Kt_TestEnv.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

namespace
{
DM_PatchBayIO Point(int32_t inGroup, int32_t inIndex, bool inInput)
{
    DM_PatchBayIO point;
    point.SetFrom12Bits(static_cast<uint16_t>(inGroup << 8 | inIndex), inInput);
    return point;
}

class GUI_SystemReportTest : public KtStrip::PaneTest
{
protected:
    void SetUp() override
    {
        KtStrip::PaneTest::SetUp();
        LS_TestSupport::SetInstallation(true, false);
    }
    void TearDown() override
    {
        LS_TestSupport::SetInstallation(false, true);
        KtStrip::PaneTest::TearDown();
    }
    DM_MicLineInputStrip& Channel(int32_t inIndex)
    {
        return mConsole->mStrips.mMicLineStrips[inIndex];
    }
    void Name(DM_Strip& inStrip, const char* inName)
    {
        inStrip.mName.SetValue(DM_Name<16>(inName));
    }
    // Writes the report and returns the file's text.
    std::string Report(bool inSystemInformation, bool inPatchList)
    {
        Cmn_String folder = (Kt::HomeFolder() + "/").c_str();
        Cmn_String name = "report.html";
        EXPECT_TRUE(GUI_SystemConfigOptionsPane::WriteSystemReport(
            folder, name, inSystemInformation, inPatchList));
        std::ifstream file(std::string(folder.c_str()) + name.c_str(), std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    Kt::Kt_FakePatchBayHardware mHardware;
};
} // namespace

// A stereo channel names its two inputs "-L" and "-R"; an input that also keys another channel's
// gate lists both; an output of a plug-in names its slot, the plug-in and the output.
TEST_F(GUI_SystemReportTest, EachInputAndOutputSaysWhatUsesIt)
{
    DM_MicLineInputStrip& stereo = Channel(0);
    Name(stereo, "Keys");
    stereo.mIsStereo.SetValue(true);
    stereo.mInput[eSide_Left].SetValue(Point(1, 2, true));
    stereo.mInput[eSide_Right].SetValue(Point(1, 3, true));
    Name(Channel(1), "Kick");
    DM_ExternalSource key;
    key.InitFromRawInput(Point(1, 2, true).Get12Bits());
    Channel(1).mExpGate.mSidechain.mKeySource.SetValue(key);

    DM_EffectTypesBlock* types = mConsole->GetEffectTypesBlock();
    types->mCount = 1;
    std::strcpy(types->mRecords[0].mName, "Echo");
    mConsole->mRackSlots[26].mEffectType.SetValue(1);
    DM_OutputUser plugIn;
    plugIn.InitAsPlugInOutput(27, 2);
    DM_OutputUser direct;
    direct.InitAsStripOutput(DM_StripType(eStripType_Input_MicLine, 0), eSide_Right, true);
    DM_OutputAssignments assignments = mConsole->mOutputAssignments.GetValue();
    assignments.SetAssignment(Point(1, 0, false), plugIn);
    assignments.SetAssignment(Point(3, 1, false), direct);
    mConsole->mOutputAssignments.SetValue(assignments);

    GUI_PatchListReport report(*mConsole);
    report.Collect();
    EXPECT_STREQ(report.GetInputText(3).c_str(), "Keys-L, Kick (gate key)");
    EXPECT_STREQ(report.GetInputText(4).c_str(), "Keys-R");
    EXPECT_STREQ(report.GetOutputText(1).c_str(), "PI 2-2: Echo Out 2");
    EXPECT_STREQ(report.GetOutputText(Point(3, 1, false).GetNthOutput()).c_str(),
                 "Keys-R (direct out)");
    EXPECT_TRUE(report.GetInputText(5).IsEmpty());
}

// Rows are shaded in blocks of eight with their number bold; without a first option card the
// stage tables split 50/50 with three columns; without stage 2 there is no stage-2 page.
TEST_F(GUI_SystemReportTest, TheStageTablesShadeBlocksOfEightRows)
{
    const std::string html = Report(false, true);
    EXPECT_THAT(html, HasSubstr("<tr style=\"background: #e0e0e0\">\r\n"
                                "<td style=\"vertical-align: top;text-align: center;\">\r\n"
                                "<span style=\"font-weight: bold;\">\r\n8</span>\r\n</td>\r\n"));
    EXPECT_THAT(html, HasSubstr("<tr>\r\n<td style=\"vertical-align: top;text-align: center;\">"
                                "\r\n9</td>\r\n"));
    EXPECT_THAT(html, HasSubstr("Stage 1 Inputs"));
    EXPECT_THAT(html, Not(HasSubstr("Stage 2 Inputs")));
    EXPECT_THAT(html, Not(HasSubstr("width: 55%;")));
    EXPECT_THAT(html, HasSubstr("FOH Inputs"));
    EXPECT_THAT(html, Not(HasSubstr("System Information"))) << "the patch list alone";
    EXPECT_EQ(KtHTML::Unbalanced(html), "");

    // With the first studio-link card fitted, the inputs carry the card's channel.
    CME_HWEnvironment environment = mConsole->mCurrentHWEnvironment.GetValue();
    environment.mJessek1Present = true;
    mConsole->mCurrentHWEnvironment.SetValue(environment);
    const std::string withCard = Report(false, true);
    EXPECT_THAT(withCard, HasSubstr("width: 55%;"));
    EXPECT_THAT(withCard, HasSubstr("Jessek1 7"));
}

// The user's names are text, never markup.
TEST_F(GUI_SystemReportTest, NamesAreWrittenEscaped)
{
    Name(Channel(0), "<b>&\"x\"");
    Channel(0).mInput[eSide_Left].SetValue(Point(1, 0, true));
    mConsole->mLastKnownAs.SetValue(DM_Name<256>("Tour <2027>"));
    const std::string html = Report(true, true);
    EXPECT_THAT(html, HasSubstr("&lt;b&gt;&amp;&quot;x&quot;"));
    EXPECT_THAT(html, HasSubstr("Tour &lt;2027&gt;"));
    EXPECT_THAT(html, Not(HasSubstr("<b>&")));
    EXPECT_EQ(KtHTML::Unbalanced(html), "");
    // The download page's preference cannot be read here.
    TakeReports();
}

// The installed plug-ins: the enabled ones that the show uses first, then the others, then the
// disabled ones, each with its maker, versions and update page.
TEST_F(GUI_SystemReportTest, ThePlugInTablesListTheInstalledPlugIns)
{
    Cmn_String folder;
    ASSERT_TRUE(gLSFolderFinder.FindFolder(folder, eLS_Folder_RUXPlugIns, true));
    const std::string plugIns = folder.c_str();
    // Copies of a library of this build carry its version information (0.1.0.0, Halvorn).
    for (const char* name : {"Delay.rvk", "Signal Generator.rvk", "Meter.rvq"})
    {
        std::filesystem::copy_file(Kt::BinFolder() + "/../lib/libCorekit.so", plugIns + name);
        std::ofstream(plugIns + name + (std::strchr(name, 'q') ? ".rvk.rsr" : ".rsr")) << "r";
    }
    DM_EffectTypesBlock* types = mConsole->GetEffectTypesBlock();
    types->mCount = 1;
    types->mRecords[0].mTypeID = {0x48616C76, 0x5369676E, 0x31315347}; // Halv Sign 11SG
    mConsole->mRackSlots[4].mEffectType.SetValue(1);
    mConsole->mRackSlots[4].mInCircuit.SetValue(true);

    const std::string html = Report(true, false);
    // A row's cells, each "<td ...>" and its text.
    const auto row = [](std::vector<std::string> inCells)
    {
        std::string text = "<tr>\r\n";
        for (const std::string& cell : inCells)
            text += "<td style=\"vertical-align: top;\">\r\n" + cell + "</td>\r\n";
        return text;
    };
    const std::string update = "<a href=\"http://www.kestro.example/plugins/console\">\r\n";
    const size_t generator = html.find(row({"Signal Generator", "Halvorn", "0.1.0.0", "0.1.0.0",
                                            update + "Check for Update</a>\r\n", "Y"}));
    const size_t delay = html.find(
        row({"Delay", "Halvorn", "0.1.0.0", "0.1.0.0", update + "Check for Update</a>\r\n", "N"}));
    ASSERT_NE(generator, std::string::npos) << html.substr(html.find("Enabled Plug-Ins"), 3000);
    ASSERT_NE(delay, std::string::npos);
    EXPECT_LT(generator, delay) << "the used ones first";
    const size_t disabled = html.find("Installed but Disabled Plug-Ins");
    ASSERT_NE(disabled, std::string::npos);
    EXPECT_NE(html.find(row({"Meter", "Halvorn", "0.1.0.0", "0.1.0.0",
                             update + "Recommended Update</a>\r\n"}) +
                            "</tr>",
                        disabled),
              std::string::npos);
    EXPECT_LT(delay, disabled);
    EXPECT_EQ(KtHTML::Unbalanced(html), "");
    TakeReports();
}

// The editor has no hardware to ask: the rows that need it and the plug-in and DSP sections say
// so; stages count as detected when their rack is there.
TEST_F(GUI_SystemReportTest, TheEditorSaysWhatItCannotKnow)
{
    LS_TestSupport::SetInstallation(false, true);
    SStageModulesPresent present;
    present.mModules[0] = 1;
    mConsole->mStageUnits[0].SetValue(present);
    EXPECT_TRUE(GUI_SystemReport::IsStageDetected(*mConsole, false));
    const std::string html = Report(true, false);
    EXPECT_THAT(html, HasSubstr("Renvik Ethernet Control</td>\r\n<td style=\"vertical-align: "
                                "top;\">\r\nInformation not available</td>"));
    EXPECT_THAT(html, HasSubstr("Installed Plug-Ins<br></span>"));
    EXPECT_THAT(html, HasSubstr("Information not available from Standalone software.<br>"));
    EXPECT_THAT(html, HasSubstr("<title>\r\nCorvane Tolva</title>"));
    EXPECT_THAT(html, Not(HasSubstr("Patch List")));
    EXPECT_EQ(KtHTML::Unbalanced(html), "");
}

TEST_F(GUI_SystemReportTest, TheFileNameGetsItsExtensionAndDefaults)
{
    EXPECT_STREQ(GUI_SystemReport::WithHTMLExtension("report.HTM").c_str(), "report.HTM");
    EXPECT_STREQ(GUI_SystemReport::WithHTMLExtension("report.txt").c_str(), "report.txt.html");
    Cmn_String folder;
    Cmn_String name;
    ASSERT_TRUE(GUI_SystemConfigOptionsPane::WriteSystemReport(folder, name, false, true));
    Cmn_String temp;
    ASSERT_TRUE(gLSFolderFinder.FindFolder(temp, eCmn_Folder_Temp, false));
    EXPECT_STREQ(folder.c_str(), temp.c_str());
    EXPECT_THAT(name.c_str(), StartsWith("Corvane Tolva Patch List "));
    EXPECT_TRUE(name.EndsWith(".html", true));
    EXPECT_TRUE(std::ifstream(std::string(folder.c_str()) + name.c_str()).good());
}

TEST(GUI_SystemReport, TheDSPUsageTextFollowsTheRecord)
{
    const auto entry = [](uint8_t inUsed, uint8_t inNoLoad, uint8_t inReserved, int32_t inLoad)
    {
        DM_FXCardEntry record;
        record.mSlot = inUsed;
        record.mState = inNoLoad;
        record.mKind = inReserved;
        record.mEffect = inLoad;
        std::strcpy(record.mName, "Reverb");
        return record;
    };
    const struct
    {
        DM_FXCardEntry mRecord;
        const char* mText;
    } cases[] = {{entry(1, 0, 1, 40), "Reserved"},
                 {entry(0, 0, 0, 40), "Available"},
                 {entry(1, 0, 0, 40), "40% Reverb"},
                 {entry(1, 1, 0, 40), "Reverb"},
                 {entry(1, 0, 0, 101), "No Information Available"}};
    for (const auto& c : cases)
        EXPECT_STREQ(GUI_SystemReport::DSPUsageText(c.mRecord).c_str(), c.mText) << c.mText;
}
