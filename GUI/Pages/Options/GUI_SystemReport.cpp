/*
 * Writes the system report as an HTML file from the console's current values. WriteSystemReport
 * settles the file name, opens the output file that the HTML helpers share, and calls
 * WriteSystemInformation and the patch list for the parts asked for. The section writers below
 * produce tables through scoped objects (Table, Row, Cell, HTML_Element) that close their element
 * at the end of their scope, so the nesting of braces and the order of declarations shape the
 * document. Stand-alone software has no hardware to ask, so many writers test ReportStandAlone and
 * write a fixed text instead. The public helpers in GUI_SystemReport hold the rules for detection,
 * naming and wording.
 */
#include "GUI/Pages/Options/GUI_SystemReport.h"

#include "GUI/Pages/Options/GUI_PatchListReport.h"
#include "GUI/Pages/Options/GUI_PlugInReport.h"
#include "GUI/Pages/Options/GUI_ReportHTML.h"
#include "GUI/Pages/Options/GUI_SystemConfigOptionsPane.h"
#include "GUI/Settings/GUI_Mixcore.h"
#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_FS.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Registry.h"
#include "LSCmn/Cmn_Time.h"
#include "LSCmn/Cmn_Version.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Shared/LS_FolderFinder.h"
#include "Shared/LS_NetworkConfig.h"
#include "Shared/LS_Startel.h"

#include <cstring>
#include <optional>
#include <utility>

namespace
{
using namespace GUI_Report;

constexpr const char* cReportTitle = "Corvane Tolva";
constexpr const char* cInstalled = "Installed";
constexpr const char* cNone = "-";
constexpr const char* cNotAvailable = "Information not available";
constexpr const char* cNotFromStandAlone = "Information not available from Standalone software.";
constexpr const char* cLongDate = "dddd',' MMMM d',' yyyy";
// Appended directly to the program folder without a separator, so the folder's name has to end
// with one.
constexpr const char* cVNCServer = "Kestro Ethernet Control Software/winvnc";
// The module slots of stage rack 1 and of stage rack 2; 2 is the state of a module that answers.
constexpr int32_t cStage1Module = 10;
constexpr int32_t cStage2Module = 30;
constexpr uint32_t cModuleAnswers = 2;
// The snake and hub words that say the clock comes from outside, and the second snake's word for
// "no second snake card".
constexpr uint32_t cExternalWordClock = 3;
constexpr uint32_t cNoSecondSnakeCard = 2;
// Feature rows the report tests besides the named ones.
constexpr int32_t cFeatureStageRacks = 3;
constexpr int32_t cFeatureSurface = 7;
constexpr int32_t cFeatureHespin = 10;
// The control-surface layout's entries: none, the main unit, sidecars above.
constexpr int32_t cNoUnit = -1;
constexpr int32_t cMainUnit = 0;
constexpr const char* cSlotLettersLeft = "ABCDEF";
constexpr const char* cSlotLettersRight = "GHJKLM";

bool ReportStandAlone()
{
    return LS_Startel::IsStandAlone();
}

// Without the GUI's settings object the 12-hour clock is used.
bool Clock24()
{
    return gGUIMixcore != nullptr && gGUIMixcore->mDisplayTime24Hour.Get();
}

const char* InstalledOrNone(bool inInstalled)
{
    return inInstalled ? cInstalled : cNone;
}

// Word n of a value counted in 32-bit words, as the hardware's records are described.
template <class T> uint32_t WordOf(const T& inValue, size_t inWord)
{
    uint32_t word = 0;
    if ((inWord + 1) * sizeof word <= sizeof inValue)
        std::memcpy(&word, reinterpret_cast<const char*>(&inValue) + inWord * sizeof word,
                    sizeof word);
    return word;
}

void LabelledRow(const Cmn_String& inLabel, const Cmn_String& inValue)
{
    // The row needs a name: it has to stay alive until both cells are written, as its end closes
    // the table row.
    Row row;
    TextCell(inLabel);
    TextCell(inValue);
}

// The outer layout of a section: a left and a right half with a narrow cell between.
class ReportHalves
{
public:
    // The table and its one row stay open as long as this object lives, so the caller writes its
    // cells within that time. The members are destroyed in reverse order, which closes the middle
    // cell, then the row, then the table.
    ReportHalves() : mTable(100, 0) {}
    // To be called once the left cell has ended. The callers close the returned cell at once, so
    // that the right cell becomes its neighbour and does not land inside it.
    HTML_Element& Middle() { return mMiddle.emplace(cHTML_TableData, MiddleStyle().c_str()); }

private:
    static Cmn_String MiddleStyle() { return Attribute(cHTML_Style, Cell::Style({.mWidth = 1})); }

    Table mTable;
    Row mRow;
    std::optional<HTML_Element> mMiddle;
};

void WriteConfigurationTable(DM_SharedConsole& inConsole, const CME_HWEnvironment& inHW)
{
    const bool standAlone = ReportStandAlone();
    Bold(Cmn_String(CME_HWEnvironment::GetMainRackTypeName(inHW.mMainRackType)) + " Configuration");
    Table table(100, 1);
    LabelledRow("Mix Engine Cards", Number(inHW.mNumMixEngineCards));
    if (inConsole.IsFeatureAvailable(eFeature_FOHAE))
        LabelledRow(inHW.mMainRackType == 1 || inHW.mMainRackType == 2 ? "KV16" : "Velmar",
                    InstalledOrNone(inConsole.mFOHAEPresent.GetValue()));
    if (inConsole.IsFeatureAvailable(eFeature_Stage2))
    {
        // The two modes use different sources. Stand-alone software knows only the configuration,
        // so a second stage that is not enabled reads as not available, not as absent. On the
        // console, word 0 of the second snake decides: 2 gives "-", any other value "Installed".
        const char* card =
            standAlone
                ? (inConsole.mConfiguration.GetValue().mEnableStage2 ? cInstalled : cNotAvailable)
                : InstalledOrNone(WordOf(inConsole.mSnakes[1].GetValue(), 0) != cNoSecondSnakeCard);
        LabelledRow("FOH Snake Card 2", card);
    }
    // Only bits 16 to 23 count. A status of 0x00030000 gives 3 and so "Installed"; 0x01000000
    // gives 0x100, which the mask turns into 0, and so "-".
    LabelledRow("Yarrik FireWire Option Card",
                InstalledOrNone(((inConsole.mDaskelStatus.GetValue().mValue >> 16) & 0xFF) != 0));
    // Two separate questions: a card whose feature is not available gets no row at all, while one
    // that is available but not present gets a row with "-".
    const struct
    {
        int32_t mFeature;
        const char* mLabel;
        bool mPresent;
    } cards[] = {{eFeature_Jessek1, "Jessek1 TDM Option Card", inHW.mJessek1Present},
                 {eFeature_Jessek2, "Jessek2 TDM Option Card", inHW.mJessek2Present},
                 {eFeature_MADI1, "MADI 1 Option Card", inHW.mMADI1Present},
                 {eFeature_MADI2, "MADI 2 Option Card", inHW.mMADI2Present}};
    for (const auto& card : cards)
        if (inConsole.IsFeatureAvailable(card.mFeature))
            LabelledRow(card.mLabel, InstalledOrNone(card.mPresent));
    Cmn_String programs;
    gLSFolderFinder.FindFolder(programs, eCmn_Folder_ProgramFiles, false);
    // The server's program file stands for the installation; whether the server runs is not looked
    // at.
    LabelledRow("Renvik Ethernet Control",
                standAlone ? cNotAvailable
                           : InstalledOrNone(Cmn_FS::IsFile((programs + cVNCServer).c_str())));
    // Either source is enough: word 5 of the first snake or word 1 of the first hub.
    const bool external = WordOf(inConsole.mSnakes[0].GetValue(), 5) == cExternalWordClock ||
                          inConsole.mBrel48Status[0].GetValue().mWords[1] == cExternalWordClock;
    LabelledRow("External Word Clock",
                standAlone ? cNotAvailable : (external ? "Detected" : cNone));
}

// The table ends early in three cases: in stand-alone software, when the server's version cannot
// be read, and after the address when it is assigned by DHCP. The network rows therefore appear
// only along with a readable server version.
void WriteSoftwareTable()
{
    Bold("System Software");
    Table table(100, 1);
    Cmn_String version;
    version.Printf("%d.%d.%d.%d", KESTRO_VERSION_MAJOR, KESTRO_VERSION_MINOR, KESTRO_VERSION_PATCH,
                   KESTRO_VERSION_BUILD);
    LabelledRow("Software Version", version);
    if (ReportStandAlone())
    {
        LabelledRow("Renvik Ethernet Control Software Version", cNotAvailable);
        return;
    }
    Cmn_String programs, vncVersion;
    gLSFolderFinder.FindFolder(programs, eCmn_Folder_ProgramFiles, false);
    Cmn_VersionResource vnc;
    // The file has to load before its version can be asked for; a failure of either step leaves
    // "-" as the version.
    const bool read =
        vnc.Load((programs + cVNCServer).c_str()) && vnc.GetInfo("ProductVersion", vncVersion);
    LabelledRow("Renvik Ethernet Control Software Version", read ? vncVersion : Cmn_String(cNone));
    if (!read)
        return;
    const bool dhcp = LS_NetworkConfig::IsDHCPEnabled();
    LabelledRow("Ethernet Configuration", dhcp ? "Assigned by DHCP" : "Manually Configured");
    if (dhcp)
    {
        LabelledRow("IP Address", LS_NetworkConfig::GetIPAddressText(false));
        return;
    }
    // A manual configuration lists the stored static values, each formatted from its number; the
    // DHCP branch above shows a ready-made address text and leaves out mask and gateway.
    LabelledRow("IP Address",
                LS_NetworkConfig::FormatIPAddress(LS_NetworkConfig::GetStaticIPAddress()));
    LabelledRow("Subnet Mask",
                LS_NetworkConfig::FormatIPAddress(LS_NetworkConfig::GetStaticSubnetMask()));
    LabelledRow("Gateway", LS_NetworkConfig::FormatIPAddress(LS_NetworkConfig::GetStaticGateway()));
}

void WriteSurfaceTable(DM_SharedConsole& inConsole)
{
    Bold("Console");
    Table table(100, 1);
    const DM_FOHUnitsLayout layout = inConsole.mFOHUnitsLayout.GetValue();
    const DM_FOHCS surface = inConsole.mConsoleType.GetValue();
    bool mainListed = false;
    bool sidecarListed = false;
    // Buses are numbered from 1 in the report but stored from 0, so bus 1 is mUnits[0] and bus 8
    // is mUnits[7]. Empty entries are skipped without a row.
    for (int32_t bus = 1; bus <= 8; ++bus)
    {
        const int32_t unit = layout.mUnits[bus - 1];
        if (unit == cNoUnit)
            continue;
        const bool main = unit == cMainUnit;
        // Sets one of the two flags according to the kind of unit; after the loop they decide
        // whether a line about a missing main unit is needed and how it is worded.
        const bool ownMain = surface.mCSType == eControlSurfaceType_Kestro;
        (main ? mainListed : sidecarListed) = true;
        Row row;
        TextCell(main ? (ownMain ? Cmn_String("Kestro Main") : surface.GetControlSurfaceName())
                      : Cmn_String("Kestro Sidecar"),
                 {.mWidth = 70});
        // A main unit of another surface type is listed under that surface's own name and without
        // a bus number, though it holds an entry in the layout.
        TextCell(main && !ownMain ? Cmn_String("Bus ID N/A") : Cmn_String("Bus ID ") + Number(bus),
                 {.mWidth = 30});
    }
    // With sidecars listed, the line must say which unit is missing: "Main Console Not Detected".
    // With an empty layout it is just "Not Detected".
    if (!mainListed)
    {
        Row row;
        TextCell(Cmn_String(sidecarListed ? "Main Console " : "") + "Not Detected",
                 {.mWidth = 100});
    }
}

// Totals over all stage units: module 1 counts as a rack, and modules 2 to 9 as up to eight
// controllers. Two units with a rack and three controllers each give 2 and 6.
void WriteHespinTable(DM_SharedConsole& inConsole)
{
    Bold("Hespin");
    Table table(100, 1);
    int32_t racks = 0;
    int32_t controllers = 0;
    for (const auto& stage : inConsole.mStageUnits)
    {
        const SStageModulesPresent present = stage.GetValue();
        racks += present.mModules[1] != 0 ? 1 : 0;
        for (int32_t controller = 2; controller < 10; ++controller)
            controllers += present.mModules[controller] != 0 ? 1 : 0;
    }
    for (const auto& [label, count] :
         {std::pair{"ZK Rack(s)", racks}, std::pair{"ZK Controller(s)", controllers}})
    {
        Row row;
        TextCell(label, {.mWidth = 70});
        TextCell(count == 0 ? Cmn_String(cNone) : Number(count), {.mWidth = 30});
    }
}

void WriteStageCardTable(const SStageCards<PStageRackCards>& inCards)
{
    Table table(100, 1);
    {
        Row header;
        for (const char* title : {"Slot", "Card Type", "Slot", "Card Type"})
            TextCell(title, {}, true);
    }
    // Twelve slots in six rows, the second half beside the first: the row for slot 2 shows C with
    // card 2 and J with card 8.
    for (int32_t slot = 0; slot < 6; ++slot)
    {
        Row row;
        TextCell(Cmn_String(&cSlotLettersLeft[slot], 1));
        TextCell(DM_PatchBayIO::GetStageIOCardTypeName(inCards.mCards[slot], false));
        TextCell(Cmn_String(&cSlotLettersRight[slot], 1));
        TextCell(DM_PatchBayIO::GetStageIOCardTypeName(inCards.mCards[slot + 6], false));
    }
}

void WriteStageSection(DM_SharedConsole& inConsole, const CME_HWEnvironment& inHW)
{
    Markup("<br>");
    if (inConsole.IsFeatureAvailable(cFeatureStageRacks))
    {
        Bold("Stage Rack Configuration");
        // Declared before the lambda is called, so that the cells it opens fall inside this
        // table's row.
        ReportHalves halves;
        const auto stage = [&](bool inSecond, const Cmn_String& inName)
        {
            Cell cell({.mWidth = 50});
            Bold(inName);
            if (GUI_SystemReport::IsStageDetected(inConsole, inSecond))
                WriteStageCardTable(inConsole.mStageCards[inSecond ? 1 : 0].GetValue());
            else
                Markup("<br>Not Detected");
        };
        stage(false, inHW.GetStageName());
        if (inConsole.IsFeatureAvailable(eFeature_Stage2))
        {
            halves.Middle().Close();
            stage(true, "Stage 2");
        }
        return;
    }
    Bold("Stage Configuration");
    Table table(50, 1);
    {
        Row header;
        TextCell("Slot", {}, true);
        TextCell("Card Type", {}, true);
    }
    // Taken once, so that the whole table comes from a single reading of the hub's cards.
    const SStageCards<PBrel48Cards> cards = DM_HubCards(inConsole).GetValue();
    // Each slot takes its letter from cSlotLettersLeft, which has six, so kNumberCards must not
    // exceed 6.
    for (int32_t slot = 0; slot < PBrel48Cards::kNumberCards; ++slot)
    {
        Row row;
        TextCell(Cmn_String(&cSlotLettersLeft[slot], 1));
        TextCell(DM_PatchBayIO::GetStageIOCardTypeName(cards.mCards[slot], false));
    }
}

// The address stored in the registry wins. A key that cannot be opened, a missing value and an
// empty one all lead to the built-in default.
Cmn_String DownloadPage()
{
    Cmn_Registry settings;
    Cmn_String page;
    if (settings.Create(Cmn_Preferences::Registry, "GUI Settings") &&
        settings.Read("Plug-In Download Page", page) && !page.IsEmpty())
        return page;
    return GUI_SystemReport::cDefaultPlugInDownloadPage;
}

void WritePlugIns(DM_SharedConsole& inConsole)
{
    Markup("<br>");
    if (ReportStandAlone())
    {
        {
            HTML_Element bold("span", Attribute(cHTML_Style, "font-weight: bold;").c_str());
            Text("Installed Plug-Ins");
            Markup("<br>");
        }
        Text(cNotFromStandAlone);
        Markup("<br>");
        return;
    }
    Markup("<br>");
    Bold("Enabled Plug-Ins");
    const Cmn_String page = DownloadPage();
    Markup("<BR>The latest plug-ins versions can be downloaded from ");
    {
        // The address can come from the registry, so it is escaped before it goes into the
        // attribute. The full stop belongs to the visible text only and is not part of the link's
        // target.
        HTML_Element link("a", Attribute("href", HTML_Escape(page)).c_str());
        Text(page + ".");
    }
    GUI_SystemReport::WriteInstalledPlugIns(inConsole);
}

void WriteConfiguration(DM_SharedConsole& inConsole, const CME_HWEnvironment& inHW)
{
    const CME_ConfigDescriptor configuration = inConsole.mConfiguration.GetValue();
    Markup("<br>");
    {
        HTML_Element bold("span", Attribute(cHTML_Style, "font-weight: bold;").c_str());
        Text("System Configuration");
        Markup("<br>");
    }
    Table table(50, 1);
    LabelledRow("Input Channels", Number(configuration.mNumChannels));
    LabelledRow("FX Returns", Number(configuration.mNumFXReturns));
    LabelledRow("Graphic EQs", Number(configuration.mNumGEQs));
    if (inConsole.IsFeatureAvailable(eFeature_Stage2))
        LabelledRow("Stage 2", configuration.mEnableStage2 ? "Enabled" : cNone);
    // One row serves both kinds of second option card, as they share the mEnableOrvend2 setting.
    // It is left out when neither card is both supported and present.
    if (GUI_SystemReport::IsCardAvailable(inHW, eFeature_Jessek2) ||
        GUI_SystemReport::IsCardAvailable(inHW, eFeature_MADI2))
        LabelledRow(inHW.GetSecondOptionCardName(),
                    configuration.mEnableOrvend2 ? "Enabled" : cNone);
    LabelledRow("DSPs Available for Plug-Ins", Number(configuration.GetNumberSpareDSPs(inHW)));
}

void WriteEngineDSPs(const DM_FXCard& inCard, int32_t inEngine)
{
    Bold(Cmn_String("Mix Engine ") + Number(inEngine));
    Table table(100, 1);
    // mType serves as the number of DSPs here and is held within the entries array: -1 gives 0
    // rows, and a value above kNumberEntries gives kNumberEntries rows.
    const int32_t dsps = inCard.mType < 0                           ? 0
                         : inCard.mType > DM_FXCard::kNumberEntries ? DM_FXCard::kNumberEntries
                                                                    : inCard.mType;
    for (int32_t dsp = 0; dsp < dsps; ++dsp)
    {
        Row row;
        TextCell(Cmn_String("DSP ") + Number(dsp + 1), {.mWidth = 25});
        TextCell(GUI_SystemReport::DSPUsageText(inCard.mEntries[dsp]), {.mWidth = 75});
    }
}

void WriteDSPUsage(DM_SharedConsole& inConsole)
{
    Markup("<br>");
    {
        HTML_Element bold("span", Attribute(cHTML_Style, "font-weight: bold;").c_str());
        Text("DSP Usage");
        Markup("<br>");
    }
    const DM_FXCards cards = inConsole.mFXCards.GetValue();
    // The count is limited to the size of mCards before it drives the loop, so a negative or too
    // large value cannot lead outside the array.
    const int32_t engines = cards.mCount < 0                          ? 0
                            : cards.mCount > DM_FXCards::kNumberCards ? DM_FXCards::kNumberCards
                                                                      : cards.mCount;
    if (ReportStandAlone() || engines == 0)
    {
        Text(cNotFromStandAlone);
        if (ReportStandAlone())
            Markup("<br>");
        return;
    }
    Table table(100, 0);
    // Two engines to a row. With three engines the first row shows 1 and 2, and the second shows 3
    // beside a cell that holds only a line break.
    for (int32_t engine = 0; engine < engines; engine += 2)
    {
        Row row;
        {
            Cell left({.mWidth = 50});
            WriteEngineDSPs(cards.mCards[engine], engine + 1);
        }
        {
            // An empty cell that closes with its block at once and serves as the gap between the
            // engines.
            Cell middle({.mWidth = 1});
        }
        Cell right({.mWidth = 50});
        if (engine + 1 < engines)
            WriteEngineDSPs(cards.mCards[engine + 1], engine + 2);
        else
            Markup("<br>");
    }
}
} // namespace

namespace GUI_SystemReport
{
// Support is tested before presence, so an unsupported row is false whatever the card flags say.
// Beyond that only the four option card rows are valid; any other supported row ends in the failed
// check.
bool IsCardAvailable(const CME_HWEnvironment& inEnvironment, int32_t inFeatureRow)
{
    if (!inEnvironment.FeatureIsSupported(inFeatureRow))
        return false;
    switch (inFeatureRow)
    {
    case eFeature_Jessek1:
        return inEnvironment.mJessek1Present;
    case eFeature_Jessek2:
        return inEnvironment.mJessek2Present;
    case eFeature_MADI1:
        return inEnvironment.mMADI1Present;
    case eFeature_MADI2:
        return inEnvironment.mMADI2Present;
    default:
        return Cmn_VERIFY(false);
    }
}

// Three conditions in turn: the second stage must be enabled in the configuration, module 0 of the
// stage must be present, and on the console the stage's module must answer. Stand-alone software
// stops after the first two and does not look at the module state.
bool IsStageDetected(DM_SharedConsole& inConsole, bool inSecondStage)
{
    if (inSecondStage && !inConsole.mConfiguration.GetValue().mEnableStage2)
        return false;
    if (inConsole.mStageUnits[inSecondStage ? 1 : 0].GetValue().mModules[0] == 0)
        return false;
    const int32_t module = inSecondStage ? cStage2Module : cStage1Module;
    return ReportStandAlone() ||
           DM_DeviceState(inConsole.mModuleStates[module].GetValue()) == cModuleAnswers;
}

const char* TimePicture()
{
    return Clock24() ? "H':'mm" : "h':'mm tt";
}

// The tests go from the general to the particular. A nonzero kind is reserved, and slot 0 is free.
// With state 0 an effect of 35 and the name "Comp" give "35% Comp", while -1 or 101 gives the text
// about missing information. With any other state the name stands alone and the effect is not
// read.
Cmn_String DSPUsageText(const DM_FXCardEntry& inDSP)
{
    if (inDSP.mKind != 0)
        return "Reserved";
    if (inDSP.mSlot == 0)
        return "Available";
    Cmn_String text;
    if (inDSP.mState == 0)
    {
        if (inDSP.mEffect < 0 || inDSP.mEffect > 100)
            return "No Information Available";
        text.Printf("%d%% ", inDSP.mEffect);
    }
    // The name may fill its field without a closing zero, so the length is bounded by the field's
    // size.
    text += Cmn_String(inDSP.mName, static_cast<int32_t>(strnlen(inDSP.mName, sizeof inDSP.mName)));
    return text;
}

Cmn_String DefaultFileName(bool inPatchListOnly)
{
    Cmn_String name = Cmn_String(cReportTitle) + " ";
    if (inPatchListOnly)
        name += "Patch List ";
    // The time is written with a hyphen, as Windows does not allow a colon in file names: 15:07
    // becomes "15-07", or "3-07 PM" with the 12-hour clock. TimePicture, with its colon, is for
    // text inside the report.
    name += Cmn_Time::GetAsString("MMM dd yyyy", Clock24() ? "H'-'mm" : "h'-'mm tt", ", ");
    return name + ".html";
}

// Only the two HTML endings are recognised: "rack.htm" stays as it is, "rack" becomes "rack.html"
// and "rack.txt" becomes "rack.txt.html".
Cmn_String WithHTMLExtension(const Cmn_String& inFileName)
{
    if (inFileName.EndsWith(".html", false) || inFileName.EndsWith(".htm", false))
        return inFileName;
    return inFileName + ".html";
}

void WriteShowTable(DM_SharedConsole& inConsole)
{
    Table table(100, 0);
    const DM_Name<256> stored = inConsole.mLastKnownAs.GetValue();
    Cmn_String show(stored.mText, static_cast<int32_t>(stored.GetLength()));
    Cmn_String shows;
    // Shows below the shows folder are listed relative to it, others with their full name. The
    // empty test matters because every name begins with an empty prefix. The prefix goes before
    // the test for an empty name below, so a name equal to the folder itself also reads "N/A".
    if (gLSFolderFinder.FindFolder(shows, eLS_Folder_Shows, false) && !shows.IsEmpty() &&
        show.BeginsWith(shows, false))
        show = Cmn_String(show.c_str() + shows.GetLength());
    {
        Row row;
        TextCell("Show:", {.mWidth = 80, .mPoints = true}, true);
        TextCell(show.IsEmpty() ? Cmn_String("N/A") : show);
    }
    // Zero means that no time is known, and the row is left out.
    const uint64_t modified = inConsole.mLastLoadTime.GetValue();
    if (modified != 0)
    {
        // The 64-bit time is split into its low and high halves, in that order: 0x0000000200000001
        // becomes 1 and 2.
        const Plt_File::FileTime time{static_cast<uint32_t>(modified),
                                      static_cast<uint32_t>(modified >> 32)};
        Row row;
        TextCell("Last Modified:", {}, true);
        TextCell(Cmn_Time::GetAsString(time, cLongDate, TimePicture(), ", "));
    }
    Markup("<br>");
}

void WriteSystemInformation(DM_SharedConsole& inConsole)
{
    // Read once and handed to the section writers, so that they describe the same hardware even if
    // the console's value changes meanwhile.
    const CME_HWEnvironment hw = inConsole.mCurrentHWEnvironment.GetValue();
    Markup("<br>");
    Heading("System Information");
    {
        HTML_Element paragraph("p");
        Text(Cmn_String("As of ") + Cmn_Time::GetAsString(cLongDate, TimePicture(), ", "));
    }
    {
        ReportHalves halves;
        {
            Cell left({.mWidth = 50});
            WriteConfigurationTable(inConsole, hw);
        }
        halves.Middle().Close();
        Cell right({.mWidth = 50});
        WriteSoftwareTable();
    }
    if (inConsole.IsFeatureAvailable(cFeatureSurface))
    {
        Markup("<br>");
        ReportHalves halves;
        {
            Cell left({.mWidth = 50});
            WriteSurfaceTable(inConsole);
        }
        halves.Middle().Close();
        Cell right({.mWidth = 50});
        // The right cell is written in either case, with a line break as its content when there is
        // nothing to list.
        if (inConsole.IsFeatureAvailable(cFeatureHespin))
            WriteHespinTable(inConsole);
        else
            Markup("<br>");
    }
    // Either feature leads to the section; WriteStageSection itself chooses between the stage
    // racks and the hub's slots, with the racks taking precedence.
    if (inConsole.IsFeatureAvailable(cFeatureStageRacks) ||
        inConsole.IsFeatureAvailable(eFeature_Brel48A))
        WriteStageSection(inConsole, hw);
    WritePlugIns(inConsole);
    // A named object that lives until the function returns, so the show, configuration and DSP
    // parts below all fall within it.
    PageBreak untilTheEnd;
    Heading("Show File Information");
    WriteShowTable(inConsole);
    WriteConfiguration(inConsole, hw);
    WriteDSPUsage(inConsole);
}
} // namespace GUI_SystemReport

bool GUI_SystemConfigOptionsPane::WriteSystemReport(Cmn_String& inOutFolderName,
                                                    Cmn_String& inOutFileName,
                                                    bool inSystemInformation, bool inPatchList)
{
    if (inOutFolderName.IsEmpty() &&
        !gLSFolderFinder.FindFolder(inOutFolderName, eCmn_Folder_Temp, true))
        return Cmn_Assert::FailedVerify(
            "gLSFolderFinder.FindFolder(inOutFolderName, eCmn_Folder_Temp, true)", __FILE__,
            __LINE__);
    // The patch list name is used only when the patch list is wanted alone; a report with both
    // parts gets the general name.
    if (inOutFileName.IsEmpty())
        inOutFileName = GUI_SystemReport::DefaultFileName(inPatchList && !inSystemInformation);
    // Runs for the default name too, which already ends in ".html" and so passes unchanged. Folder
    // and file name are then joined without a separator, so a folder given by the caller has to
    // end with one.
    inOutFileName = GUI_SystemReport::WithHTMLExtension(inOutFileName);
    // The helpers write to this one shared file and take no handle, so only one report can be in
    // progress at a time. An existing file of the same name is replaced.
    Cmn_Handle& file = HTML_OutputFile();
    if (!file.Create((inOutFolderName + inOutFileName).c_str(), Plt_File::cGenericWrite,
                     Plt_File::cShareRead, Plt_File::cCreateAlways, Plt_File::cAttributeNormal))
        return Cmn_Assert::FailedVerify(
            "sHTMLFile.Create(inOutFolderName + inOutFileName, GENERIC_WRITE, FILE_SHARE_READ, "
            "CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL)",
            __FILE__, __LINE__);
    // A missing console is not an error: the file is still made, with its title but without the
    // sections, and the result is true.
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    {
        // The enclosing block is needed: the end tags of body and html are written when these
        // objects are destroyed, and that has to happen before the file is closed.
        HTML_Element html("html");
        {
            HTML_Element head("head");
            // The meta element has no end tag in HTML, so only its start tag is written and no
            // scoped element is used.
            HTML_WriteStartTag("meta", "http-equiv=\"content-type\" content=\"text/html; "
                                       "charset=ISO-8859-1\"");
            {
                HTML_Element title("title");
                Text(cReportTitle);
            }
            Cmn_String author;
            author.Printf("name=\"author\" content=\"Kestro %d.%d\"", KESTRO_VERSION_MAJOR,
                          KESTRO_VERSION_MINOR);
            HTML_WriteStartTag("meta", author.c_str());
            HTML_WriteStartTag("meta", "name=\"description\" content=\"Corvane Tolva\"");
        }
        HTML_Element body("body", "style=\"font-family: tahoma; font-size: 10pt;\"");
        {
            HTML_Element centred("div", "style=\"text-align: center;\"");
            HTML_Element blue("big", "style=\"color: rgb(0, 0, 170);\"");
            HTML_Element big("big");
            Bold(cReportTitle);
        }
        Markup("<br>");
        if (console != nullptr && inSystemInformation)
            GUI_SystemReport::WriteSystemInformation(*console);
        // The patch list is told whether the system information stands before it in the same file.
        if (console != nullptr && inPatchList)
            GUI_PatchListReport(*console).Write(inSystemInformation);
    }
    file.Close();
    return true;
}
