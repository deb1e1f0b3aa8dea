/*
 * Finds updater programs and batch files on the drives D to Z, reads the texts they want shown,
 * and asks the user before one is run. FindUpdaters goes from the last drive letter down and
 * applies the rows of cUpdaterSearches to each drive through SearchDrive and ExamineFolder, so the
 * list is ordered by drive first and by table row second. Titles, descriptions and button texts
 * come from a program's version resource or a batch file's leading lines; whatever these lack
 * keeps the default that the LS_Updater constructor sets. RunUpdater hands the path to the
 * caller's runner only after the user has agreed.
 */
#include "Shared/LS_Updater.h"

#include "LSCmn/Cmn_Dialog.h"
#include "LSCmn/Cmn_FS.h"
#include "LSCmn/Cmn_Handle.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Version.h"
#include "Platform/Plt_Drives.h"
#include "Platform/Plt_File.h"
#include "Shared/LS_FolderFinder.h"

#include <algorithm>
#include <string>

namespace
{
// A static inside the function is built at first use, so an LS_Updater constructed during another
// file's static initialisation still finds its default texts.
const Cmn_String& DefaultTitle()
{
    static const Cmn_String sText("Confirm System Update");
    return sText;
}
const Cmn_String& DefaultDescription()
{
    static const Cmn_String sText(
        "Are you sure you want to quit the Tolva software and update the system?");
    return sText;
}
const Cmn_String& DefaultButton()
{
    static const Cmn_String sText("Update");
    return sText;
}

const char* const cAnyProgram = "*.exe";
// Batch files this large are not read for their texts; of the others only the beginning.
constexpr uint64_t cMaxBatchFile = 0x100000;
constexpr uint32_t cMaxBatchHeader = 102400;

const char* const cNetworkDeployFolder = "Kestro Network Deploy";
const char* const cEthernetControl = "Kestro Ethernet Control Software";
const char* const cInstallerBatch = "Kestro Installer.bat";

// The confirmation: question icon, the update button and "Cancel", which is the default.
constexpr uint32_t cConfirmFlags = 0x1 | 0x20 | 0x100;

struct LS_Search
{
    const char* mSubFolder; // "" the root, "*" every first-level folder
    const char* mPattern;
};
// The row order is the order of the offers from one drive. The wildcard row can meet a file that
// an earlier row has already listed; AppendUnique keeps it from appearing twice.
const LS_Search cUpdaterSearches[] = {
    {"", "Kestro Updater.bat"}, {"", "Kestro Updater.exe"},
    {"*", cInstallerBatch},     {"*", "Kestro Installer.exe"},
    {"", cAnyProgram},          {"DailyBuild/Deployment/", "Deploy.bat"},
};

Cmn_String NameFromSystem(const std::string& inText)
{
    Cmn_String text;
    text.FromUTF8(inText.c_str(), static_cast<int32_t>(inText.size()));
    return text;
}

// The folder's entries sorted by name without regard to case, as the file systems of the first
// platform list them.
std::vector<Plt_File::FolderEntry> ListFolder(const Cmn_String& inFolder)
{
    std::vector<Plt_File::FolderEntry> entries;
    Plt_File::ListFolder(inFolder.ToUTF8().c_str(), entries);
    // ExamineFolder takes the first acceptable entry, so this order decides which file is offered.
    // Names that differ only in case compare equal and come in no fixed order.
    std::sort(entries.begin(), entries.end(),
              [](const Plt_File::FolderEntry& inA, const Plt_File::FolderEntry& inB) {
                  return NameFromSystem(inA.mName).Compare(NameFromSystem(inB.mName).c_str(),
                                                           false) < 0;
              });
    return entries;
}

// The folders that hold the volume's own housekeeping rather than the user's files.
bool IsSystemFolder(const Cmn_String& inName)
{
    // The leading dot also covers the entries "." and "..".
    return inName.First() == '.' || inName.Equal("lost+found", true) ||
           inName.Equal("System Volume Information", false) || inName.Equal("$RECYCLE.BIN", false);
}

// The existing folder below inRoot whose path matches inRelative without regard to case; the
// path as given when there is none.
Cmn_String ResolveFolder(const Cmn_String& inRoot, const Cmn_String& inRelative)
{
    // Goes down one path part at a time. inRoot must end in a slash, since the parts are joined to
    // it directly; an empty inRelative gives inRoot back.
    Cmn_String folder = inRoot;
    Cmn_String rest = inRelative;
    Cmn_String part;
    while (!rest.IsEmpty())
    {
        const int32_t slash = rest.Find('/');
        part = slash < 0 ? rest : rest.Begin(slash);
        rest = slash < 0 ? Cmn_String() : rest.SubString(slash + 1, INT32_MAX);
        // A folder with the exact spelling wins without a listing. Otherwise the listing supplies
        // the spelling on disk: "DailyBuild" becomes "dailybuild" if that is what the drive holds,
        // and the search goes on below it.
        if (!Cmn_FS::IsFolder(folder + part))
        {
            for (const Plt_File::FolderEntry& entry : ListFolder(folder))
            {
                if (Cmn_FS::IsFolder(entry.mAttributes) &&
                    NameFromSystem(entry.mName).Equal(part, false))
                {
                    part = NameFromSystem(entry.mName);
                    break;
                }
            }
        }
        // A part without a match is added as given, so the caller gets a path that does not exist
        // rather than an error.
        folder += part + "/";
    }
    return folder;
}

// Reads one line from inOutCursor: blanks and line ends before it are skipped, those after it
// cut; the cursor stays on the line's end. False when the line is empty.
bool ReadHeaderLine(const char*& inOutCursor, Cmn_String& outLine)
{
    // Line ends are skipped too, so blank lines do not end a header. Only the terminating zero can
    // leave an empty line here, which is why false means the end of the text.
    while (*inOutCursor == '\r' || *inOutCursor == '\n' || *inOutCursor == ' ' ||
           *inOutCursor == '\t')
        ++inOutCursor;
    const char* start = inOutCursor;
    while (*inOutCursor && *inOutCursor != '\r' && *inOutCursor != '\n')
        ++inOutCursor;
    const char* end = inOutCursor;
    while (end > start && (end[-1] == ' ' || end[-1] == '\t'))
        --end;
    outLine.Set(start, static_cast<int32_t>(end - start));
    return !outLine.IsEmpty();
}

// The batch file's leading lines, in their order: "@echo off", "REM Title ...", any number of
// "REM Text ..." and "REM Button ...".
void ReadBatchHeader(const Cmn_String& inText, LS_Updater& inOutUpdater)
{
    enum EStep
    {
        eEcho,
        eTitle,
        eText,
        eButton,
        eDone
    };
    // The earliest kind of line still accepted. Kinds may be left out but not come back: after a
    // "REM Text" line, a "REM Title" line ends the header and the title keeps its default.
    EStep step = eEcho;
    bool firstText = true;
    const char* cursor = inText.c_str();
    Cmn_String line;
    while (ReadHeaderLine(cursor, line))
    {
        if (step <= eEcho && line.Equal("@echo off", false))
            step = eTitle;
        else if (step <= eTitle && line.BeginsWith("REM Title ", false))
        {
            // Ten is the length of "REM Title " with its blank; the 9 and 11 below count their own
            // prefixes in the same way.
            inOutUpdater.mTitle = line.SubString(10, INT32_MAX);
            step = eText;
        }
        else if (step <= eText &&
                 (line.BeginsWith("REM Text ", false) || line.Equal("REM Text", false)))
        {
            // ReadHeaderLine cuts blanks at the end, so a text line with nothing after it arrives
            // as "REM Text" without the blank. That is why the condition tests for this form
            // separately.
            const Cmn_String text = line.SubString(9, INT32_MAX);
            // The first text line replaces the default description; later ones are added below it.
            if (firstText)
                inOutUpdater.mDescription = text;
            else
                inOutUpdater.mDescription += Cmn_String("\n") + text;
            firstText = false;
            step = eText;
        }
        else if (step <= eButton && line.BeginsWith("REM Button ", false))
        {
            inOutUpdater.mButton = line.SubString(11, INT32_MAX);
            // No kind of line is accepted after the button, so the next line ends the loop.
            step = eDone;
        }
        else
            break;
    }
}

// A program is described by its version information; false when it has none of the texts.
bool ReadProgramTexts(LS_Updater& inOutUpdater)
{
    Cmn_VersionResource resource;
    if (!resource.Load(inOutUpdater.mPath.ToUTF8().c_str()))
        return false;
    Cmn_String text;
    // One of the three texts is enough to count as described; the missing ones keep their
    // defaults.
    bool described = false;
    if (resource.GetInfo("Kestro Description", text))
        inOutUpdater.mDescription = text, described = true;
    if (resource.GetInfo("Kestro Title", text))
        inOutUpdater.mTitle = text, described = true;
    if (resource.GetInfo("Kestro Button", text))
        inOutUpdater.mButton = text, described = true;
    return described;
}

void ReadBatchTexts(LS_Updater& inOutUpdater)
{
    uint64_t size = 0;
    Cmn_Handle file;
    // On any failure the updater keeps its default texts and is still offered.
    if (!Cmn_FS::GetFileSize(inOutUpdater.mPath, size) || size >= cMaxBatchFile ||
        !file.Open(inOutUpdater.mPath))
        return;
    // A file of 200,000 bytes is below the limit of 1,048,576 and has its first 102,400 read; a
    // line cut off there is taken as it stands.
    std::string data(static_cast<size_t>(std::min<uint64_t>(size, cMaxBatchHeader)), '\0');
    if (file.Read(data.data(), static_cast<uint32_t>(data.size())))
        ReadBatchHeader(Cmn_String().Set(data.c_str(), static_cast<int32_t>(data.size())),
                        inOutUpdater);
}

// The path alone identifies an updater, and the entry listed first stays with the texts it has.
void AppendUnique(std::vector<LS_Updater>& inOutList, const LS_Updater& inUpdater)
{
    for (const LS_Updater& updater : inOutList)
        if (updater.mPath == inUpdater.mPath)
            return;
    inOutList.push_back(inUpdater);
}

// Offers the first file of the folder that matches the pattern and is acceptable.
void ExamineFolder(const Cmn_String& inFolder, const char* inPattern,
                   std::vector<LS_Updater>& inOutList)
{
    // Wrapped in a Cmn_String so that the characters are compared, not the two pointers.
    const bool anyProgram = Cmn_String(inPattern) == cAnyProgram;
    for (const Plt_File::FolderEntry& entry : ListFolder(inFolder))
    {
        const Cmn_String name = NameFromSystem(entry.mName);
        // The wildcard is not expanded as a pattern: it stands for any name ending in ".exe",
        // while every other pattern must equal the whole name. Case is ignored in both.
        if (!Cmn_FS::IsFile(entry.mAttributes) ||
            !(anyProgram ? name.EndsWith(".exe", false) : name.Equal(inPattern, false)))
            continue;
        LS_Updater updater;
        updater.mPath = inFolder + name;
        // A program found by its full name is offered even without texts of its own.
        if (name.EndsWith(".exe", false))
        {
            // A program found by the wildcard is offered only when it describes itself.
            if (!ReadProgramTexts(updater) && anyProgram)
                continue;
        }
        else if (name.EndsWith(".bat", false))
            ReadBatchTexts(updater);
        // The search of the folder ends here even if the file was already listed, so the wildcard
        // row does not move on to the next program.
        AppendUnique(inOutList, updater);
        return;
    }
}

// inRoot must end in a slash, because folder names are joined to it directly.
void SearchDrive(const Cmn_String& inRoot, const LS_Search& inSearch,
                 std::vector<LS_Updater>& inOutList)
{
    if (Cmn_String(inSearch.mSubFolder) != "*")
    {
        ExamineFolder(ResolveFolder(inRoot, inSearch.mSubFolder), inSearch.mPattern, inOutList);
        return;
    }
    // Each first-level folder can add one file, so a drive with the installer in three folders
    // gives three offers.
    for (const Plt_File::FolderEntry& entry : ListFolder(inRoot))
    {
        const Cmn_String name = NameFromSystem(entry.mName);
        if (Cmn_FS::IsFolder(entry.mAttributes) && !IsSystemFolder(name))
            ExamineFolder(inRoot + name + "/", inSearch.mPattern, inOutList);
    }
}

// The drives from D to Z, in ascending letter order.
std::vector<Plt_Drive> GetSearchedDrives()
{
    std::vector<Plt_Drive> drives = Plt_GetDriveTable().GetDrives();
    // Removing entries this way keeps the rest in the order of the drive table, which FindUpdaters
    // then reverses.
    drives.erase(std::remove_if(drives.begin(), drives.end(),
                                [](const Plt_Drive& inDrive)
                                { return inDrive.mLetter < 'D' || inDrive.mLetter > 'Z'; }),
                 drives.end());
    return drives;
}

// The Ethernet-control software is offered while it is not installed, when nothing else or only
// the network deployment was found.
void OfferEthernetControl(std::vector<LS_Updater>& inOutList)
{
    Plt_Drive d;
    const Cmn_String deploy =
        Plt_FindDrive('D', d) ? NameFromSystem(d.mRoot) + cNetworkDeployFolder : Cmn_String();
    // The prefix is empty when there is no drive D; it is tested first because an empty prefix
    // could match any path.
    const bool onlyDeploy =
        inOutList.size() == 1 && !deploy.IsEmpty() && inOutList[0].mPath.BeginsWith(deploy, true);
    Cmn_String programFiles, installers;
    gLSFolderFinder.FindFolder(programFiles, eCmn_Folder_ProgramFiles, false);
    // Anything else found, or the software's folder already present among the installed programs,
    // means no offer.
    if (!(inOutList.empty() || onlyDeploy) || Cmn_FS::IsFolder(programFiles + cEthernetControl))
        return;
    gLSFolderFinder.FindFolder(installers, eLS_Folder_OptionalInstallers, false);
    if (Cmn_FS::IsFolder(installers + cEthernetControl))
        ExamineFolder(installers + cEthernetControl + "/", cInstallerBatch, inOutList);
}
} // namespace

LS_Updater::LS_Updater()
    : mTitle(DefaultTitle()), mDescription(DefaultDescription()), mButton(DefaultButton())
{
}

Cmn_String LS_Updater::GetConfirmationText() const
{
    Cmn_String text = mDescription;
    text += Cmn_String("\n\nFile: ") + mPath;
    Plt_Drive drive;
    // A path that lies on no known drive simply gets no drive line.
    if (Plt_FindDriveOfPath(mPath.ToUTF8().c_str(), drive))
    {
        text.AppendPrintf("\nDrive: %c:", drive.mLetter);
        if (!drive.mLabel.empty())
            text += Cmn_String(" \"") + NameFromSystem(drive.mLabel) + "\"";
        // Every type other than fixed is shown as removable. A full line reads, for example:
        // Drive: E: "BACKUP" (removable).
        text += drive.mType == ePlt_DriveType_Fixed ? " (fixed)" : " (removable)";
    }
    return text;
}

LS_UpdaterRunner::~LS_UpdaterRunner() = default;

bool LS_Startel::FindUpdaters(std::vector<LS_Updater>& outUpdaters)
{
    outUpdaters.clear();
    std::vector<Plt_Drive> drives = GetSearchedDrives();
    // Later letters come first, so updaters on the highest drive letter head the list.
    std::reverse(drives.begin(), drives.end());
    for (const Plt_Drive& drive : drives)
    {
        // A drive without a readable volume is passed over before any of its folders is listed.
        if (!drive.mVolumeReadable)
            continue;
        for (const LS_Search& search : cUpdaterSearches)
            SearchDrive(NameFromSystem(drive.mRoot), search, outUpdaters);
    }
    // Must follow the drive searches, since it judges by the complete list of what they found.
    OfferEthernetControl(outUpdaters);
    if (outUpdaters.empty())
        return false;
    Cmn_Trace("Found %u updater(s):\n", static_cast<uint32_t>(outUpdaters.size()));
    for (const LS_Updater& updater : outUpdaters)
    {
        Cmn_Trace("Path: %s\n", updater.mPath.c_str());
        Cmn_Trace("Title: %s\n", updater.mTitle.c_str());
        Cmn_Trace("Description: %s\n", updater.mDescription.c_str());
        Cmn_Trace("Button: %s\n", updater.mButton.c_str());
    }
    return true;
}

bool LS_Startel::FindHalvtestSubstitute(LS_Updater& outUpdater)
{
    const LS_Search search = {"HalvTestSubstitute/", "HalvTestSubstitute.exe"};
    std::vector<LS_Updater> found;
    // The drives are taken in the table's own order here, not reversed, and the first match is the
    // one returned.
    for (const Plt_Drive& drive : GetSearchedDrives())
        SearchDrive(NameFromSystem(drive.mRoot), search, found);
    // outUpdater is left as it was when nothing is found.
    if (found.empty())
        return false;
    outUpdater = found.front();
    return true;
}

bool LS_Startel::ConfirmUpdater(const LS_Updater& inUpdater)
{
    // Any answer other than the update button counts as a refusal.
    return Cmn_Dialog::AskUser(inUpdater.GetConfirmationText(), inUpdater.mTitle, cConfirmFlags,
                               inUpdater.mButton, "Cancel") == eDialogButton_Action1;
}

bool LS_Startel::RunUpdater(const LS_Updater& inUpdater, LS_UpdaterRunner& inRunner)
{
    // The runner is not called without consent. False can mean a refusal or a failed run, and the
    // caller cannot tell which.
    return ConfirmUpdater(inUpdater) && inRunner.Run(inUpdater.mPath);
}
