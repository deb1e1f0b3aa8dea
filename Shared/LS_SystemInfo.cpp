/*
 * Identifies the machine's board from its firmware texts, checks the BIOS date against a table of
 * update dates and builds the version report. GetMotherboard reads the board when first asked and
 * keeps it in sBoard; the BIOS check, the report and the default name and signature lookups go
 * through it, so they agree on one board. FindBoard turns a board value into its row of cBoards,
 * which is why the table must stay in EMotherboard order. A firmware or folder that cannot be read
 * is reported through Cmn_Assert, and the work goes on with a neutral answer or without that part.
 */
#include "Shared/LS_SystemInfo.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_FS.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Registry.h"
#include "LSCmn/Cmn_Version.h"
#include "Platform/Plt_Diagnostics.h"
#include "Platform/Plt_Firmware.h"
#include "Shared/LS_FolderFinder.h"
#include "Shared/LS_Startel.h"
#include "Shared/LS_TestSupport.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{
struct LS_Board
{
    const char* mName;
    const char* mSignature;
    int32_t mCritical;    // BIOS dates below this need the critical update
    int32_t mRecommended; // and below this the recommended one
};
// In EMotherboard order. BIOS dates are (year % 100) << 16 | month << 8 | day.
const LS_Board cBoards[] = {
    {"Unknown", "-u", 0, 0},
    {"Intel D865GBF", "-i", 0x040B18, 0x050804},
    {"Advantech AIMB-742", "-a", 0x06080B, 0x06080B},
    {"Kontron MBATX-865G-VEA3", "-k", 0x070119, 0x080C10},
    {"Portwell PEB-7603VG2A", "-p", 0x080806, 0x090303},
};
// The Intel board's BIOS that breaks the system restore CD.
constexpr int32_t cBrokenIntelBIOS = 0x04091D;
// The Portwell BIOS of 6 Aug 2008 reports its year with four digits.
constexpr int32_t cPortwellFixedDate = 0x07D80806;

// This text must match as a whole, at the start of a version text. The two below may stand
// anywhere in one and be followed by more.
const char* const cKontronVersion = "IntelR - 42302e31";
const char* const cAdvantechVersion = "AIMB-742";
const char* const cPortwellVersion = "PEB-7603VG2A";

// How a firmware that cannot be read, and a BIOS date that it lacks, are reported.
const char* const cFirmwareUnread =
    "machine.Open(HKEY_LOCAL_MACHINE, \"HARDWARE\\\\DESCRIPTION\\\\System\""
    ", eRegistryAccess_ReadOnly)";
const char* const cNoBiosDate = "machine.Read(\"SystemBiosDate\", biosDate)";

const char* const cSessionKey = "SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";
const char* const cDiagnosticsProgram = "HalvTest-LS";
const char* const cVNCServer = "Kestro Ethernet Control Software/winvnc";
const char* const cDriver = "Kaltor.sys";

// Differs from both eMotherboard_Current (-1) and eMotherboard_Unknown (0), so a board that was
// read but not recognised is told from one not read yet.
constexpr int32_t cBoardNotRead = -2;
std::atomic<int32_t> sBoard{cBoardNotRead};

// Guards the index into cBoards: -1 and anything above 4 are refused.
bool IsBoard(int32_t inBoard)
{
    return inBoard >= eMotherboard_Unknown && inBoard <= eMotherboard_PortwellPEB7603;
}

bool EqualNoCase(const std::string& inText, const char* inOther)
{
    return Cmn_String(inText.c_str()).Equal(inOther, false);
}

// The firmware's version texts as one multi-string: each text ends in a zero, the last one is
// followed by another. Empty when the firmware gave none.
std::string BiosVersions(const Plt_FirmwareIds& inIds)
{
    std::string versions;
    for (const std::string* text :
         {&inIds.mBiosVersion, &inIds.mBoardName, &inIds.mBoardVersion, &inIds.mProductName})
    {
        // An empty text would put two zeros side by side and look like the end of the list, so it
        // is left out. With "A" and "B" as the only texts the result is A, zero, B, zero, zero.
        if (!text->empty())
        {
            versions += *text;
            versions += '\0';
        }
    }
    if (!versions.empty())
        versions += '\0';
    return versions;
}

// Whether inText (with its terminating zero when inWhole) lies at inAt, within the buffer.
bool TextAt(const std::string& inBuffer, size_t inAt, const char* inText, bool inWhole)
{
    // Counting the terminating zero makes a longer text with the same beginning fail the
    // comparison.
    const size_t length = std::strlen(inText) + (inWhole ? 1 : 0);
    // The length test comes first and keeps memcmp within the buffer.
    return inAt + length <= inBuffer.size() && std::memcmp(&inBuffer[inAt], inText, length) == 0;
}

// Goes through the buffer once. An Advantech or Portwell text ends the scan and outranks a Kontron
// text seen earlier, which is only a candidate until the end is reached.
EMotherboard IdentifyFromVersions(const std::string& inVersions)
{
    bool kontron = false, advantech = false, portwell = false;
    bool atStart = true;
    for (size_t i = 0; i < inVersions.size() && !advantech && !portwell; ++i)
    {
        const char c = inVersions[i];
        if (atStart && c == 'I')
            kontron = kontron || TextAt(inVersions, i, cKontronVersion, true);
        else if (c == 'A')
            advantech = TextAt(inVersions, i, cAdvantechVersion, false);
        else if (c == 'P')
            portwell = TextAt(inVersions, i, cPortwellVersion, false);
        // The character after a zero begins the next text. Only the Kontron test uses this.
        atStart = c == 0;
    }
    if (portwell)
        return eMotherboard_PortwellPEB7603;
    if (advantech)
        return eMotherboard_AdvantechAIMB742;
    return kontron ? eMotherboard_KontronMBATX865G : eMotherboard_Unknown;
}

EMotherboard ReadMotherboard()
{
    // Only the console's own machine has one of its boards.
    if (!LS_Startel::IsXPEmbedded())
        return eMotherboard_Unknown;
    Plt_FirmwareIds ids;
    if (!Plt_ReadFirmwareIds(ids))
    {
        Cmn_Assert::FailedVerify(cFirmwareUnread, __FILE__, __LINE__);
        return eMotherboard_Unknown;
    }
    // Vendor and model must both match. This board is settled before the Award test, which is
    // meant for the others.
    if (Cmn_String(ids.mBoardVendor.c_str()).BeginsWith("Intel", false) &&
        EqualNoCase(ids.mBoardName, "D865GBF"))
        return eMotherboard_IntelD865GBF;
    // The other boards have an Award BIOS.
    if (Cmn_String(ids.mBiosVendor.c_str()).Findi("Award") < 0)
        return eMotherboard_Unknown;
    const std::string version = BiosVersions(ids);
    if (version.empty())
    {
        // An Award BIOS without any version text is reported, while a text that matches no board
        // is quietly unknown.
        Cmn_Assert::FailedVerify("version", __FILE__, __LINE__);
        return eMotherboard_Unknown;
    }
    return IdentifyFromVersions(version);
}

// The board's row of the table (eMotherboard_Current: this machine's); null, reported, for a
// value that is no board.
const LS_Board* FindBoard(EMotherboard inBoard)
{
    // Current is replaced before the range test, because -1 itself is no row. Portwell, for
    // example, is 4 and gives the fifth row.
    const EMotherboard board =
        inBoard == eMotherboard_Current ? LS_Startel::GetMotherboard() : inBoard;
    if (IsBoard(board))
        return &cBoards[board];
    Cmn_Assert::FailedVerify("false", __FILE__, __LINE__);
    return nullptr;
}

// "name version" or "name not found"; the version is loaded into outVersion.
Cmn_String ComponentEntry(const Cmn_String& inFolder, const char* inName, Cmn_Version& outVersion,
                          bool& outFound)
{
    // Callers must look at outFound before they compare outVersion with another version.
    outFound = outVersion.LoadFileVersion(inFolder + inName);
    Cmn_String entry(inName);
    entry += outFound ? Cmn_String(" ") + outVersion.GetVersion() : Cmn_String(" not found");
    return entry;
}

// Tells whether a report text still needs its full stop; one that already ends in a full stop does
// not get a second.
bool EndsWithLetterOrDigit(const Cmn_String& inText)
{
    const char last = inText.Last();
    return (last >= '0' && last <= '9') || (last >= 'A' && last <= 'Z') ||
           (last >= 'a' && last <= 'z');
}

// Physical memory in MB, rounded up to a multiple of 32 (1,023 MB is reported as 1024).
uint64_t RoundedMemoryMB(uint64_t inBytes)
{
    // Part of a megabyte is dropped first. Then 1,023 gives 1054 / 32 = 32 blocks, or 1024; an
    // exact 1,024 stays as it is, and 1,025 becomes 1056.
    const uint64_t megabytes = inBytes / (1024 * 1024);
    return (megabytes + 31) / 32 * 32;
}
} // namespace

void LS_TestSupport::ForgetMachine()
{
    // Only the board is remembered, so nothing else has to be reset; the BIOS date is read from
    // the firmware at each check.
    sBoard.store(cBoardNotRead);
}

Cmn_String LS_Startel::GetXPeVersion()
{
    Cmn_Registry environment;
    Cmn_String revision;
    // A missing key and a missing value both give an empty text, without a report.
    if (!environment.Open(HKEY_LOCAL_MACHINE, cSessionKey, eRegistryAccess_ReadOnly) ||
        !environment.Read("RUNTIMEOEMREV", revision))
        return Cmn_String();
    return revision;
}

EMotherboard LS_Startel::GetMotherboard()
{
    int32_t board = sBoard.load();
    // An unknown board is kept as well, so a failed firmware read is not repeated in this process.
    // Two threads may both get here before the first store; each then reads the firmware and
    // stores its own answer.
    if (board == cBoardNotRead)
    {
        board = ReadMotherboard();
        sBoard.store(board);
    }
    return static_cast<EMotherboard>(board);
}

const char* LS_Startel::GetMotherboardName(EMotherboard inBoard)
{
    const LS_Board* board = FindBoard(inBoard);
    return board ? board->mName : "???";
}

const char* LS_Startel::GetMotherboardSignature(EMotherboard inBoard)
{
    const LS_Board* board = FindBoard(inBoard);
    return board ? board->mSignature : "";
}

EBIOSUpdate LS_Startel::CheckForBIOSUpdate()
{
    const EMotherboard board = GetMotherboard();
    // Leaves before the firmware is touched, so a machine without a known board reports no missing
    // BIOS date.
    if (board == eMotherboard_Unknown)
        return eBIOSUpdate_None;
    Plt_FirmwareIds ids;
    // The firmware is read again because GetMotherboard keeps only the board, not the texts.
    const bool read = Plt_ReadFirmwareIds(ids);
    if (!read || ids.mBiosDate.empty())
    {
        Cmn_Assert::FailedVerify(read ? cNoBiosDate : cFirmwareUnread, __FILE__, __LINE__);
        Cmn_Trace("Could not decode the BIOS date.\n");
        return eBIOSUpdate_None;
    }
    Cmn_Trace("BIOS: %s\n", ids.mBiosDate.c_str());
    int32_t month = 0, day = 0, year = 0;
    // The month comes first. A text that does not yield three numbers gives no update.
    if (std::sscanf(ids.mBiosDate.c_str(), "%d/%d/%d", &month, &day, &year) != 3)
        return eBIOSUpdate_None;
    // With the year on top, then month and day, a plain integer comparison orders the dates.
    // "09/29/2004" gives 4 << 16 | 9 << 8 | 29 = 0x04091D, and a year written as 04 gives the
    // same.
    int32_t date = (year % 100) << 16 | month << 8 | day;
    // This only raises the alarm; the check goes on, and 0x04091D lies below the Intel row's
    // 0x040B18, so the result is the critical update.
    if (board == eMotherboard_IntelD865GBF && date == cBrokenIntelBIOS)
        Cmn_FAILURE("This BIOS needs to be updated ASAP! It will make the system restore CD fail!");
    // The replacement date holds the whole year, 0x7D8, above the month and day. That puts it
    // above both dates of the Portwell row, so a BIOS with this text gets no update.
    if (board == eMotherboard_PortwellPEB7603 &&
        BiosVersions(ids).find("08062008") != std::string::npos)
        date = cPortwellFixedDate;
    // The critical limit is tested first, since a date below it can lie below the recommended one
    // too. The Advantech row has the same date twice, so that board gets a critical update or
    // none.
    if (date < cBoards[board].mCritical)
    {
        Cmn_Warning("This BIOS has a critical update available.");
        return eBIOSUpdate_Critical;
    }
    if (date < cBoards[board].mRecommended)
    {
        Cmn_Trace("This BIOS has a recommended update available.\n");
        return eBIOSUpdate_Recommended;
    }
    return eBIOSUpdate_None;
}

void LS_Startel::GetVersionStrings(Cmn_String& outHeading, Cmn_String& outDetails,
                                   Cmn_String& outSummary, Cmn_String& outVersionLabel)
{
    outHeading = "Software Components";
    // The texts are cleared because the parts below are appended to them.
    outDetails.Clear();
    outSummary.Clear();
    outVersionLabel.Clear();
    Cmn_FolderFinder* finder = Cmn_FolderFinder::Get();
    const bool embedded = IsXPEmbedded();

    // These keep their initial state when no component or no folder is found, and the label and
    // summary are still built from them.
    Cmn_Version lowest, highest;
    Cmn_String folder;
    if (!finder->FindFolder(folder, eCmn_Folder_Bin, false))
        Cmn_Assert::FailedVerify("gLSFolderFinder.FindFolder(folderPath, eCmn_Folder_Bin)",
                                 __FILE__, __LINE__);
    else
    {
        bool any = false;
        // Generic because the two component lists are arrays of different length, and so of
        // different types.
        auto checkAll = [&](const auto& inNames)
        {
            for (const char* name : inNames)
            {
                Cmn_Version version;
                bool found = false;
                if (!outDetails.IsEmpty())
                    outDetails += "; ";
                outDetails += ComponentEntry(folder, name, version, found);
                // The first component found sets both ends of the range; later ones only widen it.
                // Found versions 5.1, 5.3 and 5.2 leave 5.1 and 5.3. Files not found are listed
                // but do not count.
                if (found && (!any || version < lowest))
                    lowest = version;
                if (found && (!any || highest < version))
                    highest = version;
                // Updated only after both comparisons; set earlier, the first component would be
                // compared with versions not yet filled in.
                any = any || found;
            }
        };
        if (IsStandAlone())
            checkAll(kStandAloneComponents);
        else
            checkAll(kConsoleComponents);

        if (embedded)
        {
            // The diagnostics program is listed, but its version stays out of the lowest and
            // highest.
            Cmn_Version diagnostics;
            outDetails += Cmn_String("; ") + cDiagnosticsProgram + " " +
                          (diagnostics.LoadFileVersion(folder + cDiagnosticsProgram)
                               ? diagnostics.GetVersion()
                               : Cmn_String("not found"));
            Cmn_String programFiles, vncVersion;
            finder->FindFolder(programFiles, eCmn_Folder_ProgramFiles, false);
            Cmn_VersionResource vnc;
            // A server that cannot be loaded is noted in the details; one that loads but lacks the
            // version text is reported and adds nothing to them.
            if (!vnc.Load((programFiles + cVNCServer).c_str()))
                outDetails += "; No VNC Server";
            else if (vnc.GetInfo("ProductVersion", vncVersion))
                outDetails += Cmn_String("; VNC Server ") + vncVersion;
            else
                Cmn_Assert::FailedVerify("versionRes.GetInfo(_T(\"ProductVersion\"), version)",
                                         __FILE__, __LINE__);
            outDetails += ".";
        }
    }

    outVersionLabel = Cmn_String("Version ") + highest.GetVersion();
    if (Cmn_InTestMode())
        outVersionLabel += " TEST";
    outSummary = Cmn_String("Tolva ") + lowest.GetVersion();
    // Differing component versions show in both texts: with 5.1 and 5.3 the summary gets the range
    // 5.1-5.3, and the label names 5.3 followed by a bare hyphen.
    if (!(lowest == highest))
    {
        outSummary += Cmn_String("-") + highest.GetVersion();
        outVersionLabel += "-";
    }

    // The driver is looked up only for the console. Its version comes after the range is written
    // and does not affect it.
    if (!IsStandAlone())
    {
        Cmn_String system;
        if (!finder->FindFolder(system, eCmn_Folder_System, false))
            Cmn_Assert::FailedVerify("gLSFolderFinder.FindFolder(systemPath, eCmn_Folder_System)",
                                     __FILE__, __LINE__);
        else
        {
            Cmn_Version driver;
            bool found = false;
            outDetails += Cmn_String("\n") +
                          ComponentEntry(system + "drivers/", cDriver, driver, found) + ".";
            outSummary += Cmn_String(", DAL ") + driver.GetVersion();
        }
    }

    if (embedded)
    {
        const Cmn_String revision = GetXPeVersion();
        outSummary += Cmn_String(", ") + revision + ", Motherboard: " + GetMotherboardName();
        Plt_MemoryStatus memory;
        // If the memory cannot be read, the summary simply lacks that part.
        if (Plt_GetMemoryStatus(memory))
            outSummary.AppendPrintf(
                ", %llu MB of RAM.",
                static_cast<unsigned long long>(RoundedMemoryMB(memory.mTotalPhysical)));
        else
            Cmn_Assert::FailedVerify("::GlobalMemoryStatusEx(&memInfo)", __FILE__, __LINE__);
        outDetails += Cmn_String("\nSystem: ") + revision;
    }

    if (EndsWithLetterOrDigit(outDetails))
        outDetails += ".";
    if (EndsWithLetterOrDigit(outSummary))
        outSummary += ".";
}

bool LS_Startel::CheckFixedFeatureButtonPush(uint32_t* outResult)
{
    uint32_t word = 0;
    // On both failures outResult is left untouched. It may be null when the caller only wants to
    // know whether the device answers.
    switch (Plt_QueryPowerButton(word))
    {
    case ePlt_DeviceQuery_NoDevice:
        Cmn_Trace("CreateFile failed with an invalid handle - check that driver is installed.\n");
        return false;
    case ePlt_DeviceQuery_Failed:
        Cmn_Trace("DeviceIOControl failed in CheckFixedFeatureButtonPush.\n");
        return false;
    default:
        if (outResult)
            *outResult = word;
        return true;
    }
}
