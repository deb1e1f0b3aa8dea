/*
 * Walks the user through saving one file to a removable disk, using a single alert that is closed
 * and reopened with new text for each step. Start collects the disks and asks about the first; the
 * pressed button's label then decides in Pressed whether to step on, copy or just close. The disk
 * map and mDiskIndex carry the choice from the question to Save, so the disk copied to is the one
 * last shown. SaveFileToUSBKeyDisk creates the alert when there is no living one.
 */
#include "GUI/Pages/Options/GUI_USBKeySaveAlert.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_FS.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Platform/Plt_Drives.h"
#include "Shared/LS_Startel.h"

#include <filesystem>
#include <system_error>

namespace
{
// This pointer may outlast the alert it names. Go through GetUSBKeySaveAlert, which compares the
// serial as well, before using it.
GUI_USBKeySaveAlert* sUSBKeySaveAlert = nullptr;
// Whatever ends the alert (the program's end, its window's), the next save makes it again.
uint64_t sUSBKeySaveSerial = 0;
// In bytes. A need of exactly 2097152 still reads "2048 KB"; one byte more reads "3 MB", because
// SpaceNeeded rounds up.
constexpr uint64_t cMegabyteLimit = 2097152;

bool IsDeveloperMachine()
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    return console != nullptr && console->mSupportMode.GetValue();
}
} // namespace

GUI_USBKeySaveAlert::GUI_USBKeySaveAlert() : GUI_Alert(3, "Alert", "", "", "OK") {}

Cmn_String GUI_USBKeySaveAlert::SpaceNeeded(uint64_t inFileSize)
{
    // Adds 1% and then 2% of the sum, in whole numbers: 1000000 bytes become 1010000, then
    // 1030200, which rounds up to "1007 KB".
    const uint64_t withTable = inFileSize + inFileSize / 100;
    const uint64_t room = withTable + withTable / 50;
    Cmn_String text;
    if (room > cMegabyteLimit)
        text.Printf("%llu MB", static_cast<unsigned long long>((room + 1048575) / 1048576));
    else
        text.Printf("%llu KB", static_cast<unsigned long long>((room + 1023) / 1024));
    return text;
}

Cmn_String GUI_USBKeySaveAlert::FreeName(const std::string& inFolder, const Cmn_String& inName)
{
    const std::string name = inName.c_str();
    // Folder and name are joined as they are, so inFolder must end with its separator.
    if (!Cmn_FS::Exists((inFolder + name).c_str()))
        return inName;
    // "Report.html" gives "Report" and ".html"; a name without a dot after its first character
    // has no extension.
    const size_t dot = name.rfind('.');
    // The split is at the last dot: "a.tar.gz" is tried as "a.tar - 1.gz", then "a.tar - 2.gz".
    const bool split = dot != std::string::npos && dot > 0;
    const std::string base = split ? name.substr(0, dot) : name;
    const std::string extension = split ? name.substr(dot) : "";
    for (int32_t n = 1;; ++n)
    {
        const std::string candidate = base + " - " + std::to_string(n) + extension;
        if (!Cmn_FS::Exists((inFolder + candidate).c_str()))
            return candidate.c_str();
    }
}

void GUI_USBKeySaveAlert::SetButtons(const Cmn_String& inFarLeft, const Cmn_String& inLeft,
                                     const Cmn_String& inRight)
{
    SetFarLeftButton(inFarLeft);
    // The substitution happens just for an empty left label, so "Next Disk" keeps its place when
    // there are several disks.
    SetLeftButton(inLeft.IsEmpty() && IsDeveloperMachine() ? Cmn_String("View") : inLeft);
    SetRightButton(inRight);
}

void GUI_USBKeySaveAlert::Start(const Cmn_String& inFolder, const Cmn_String& inFileName,
                                const Cmn_String& inDescription)
{
    if (IsOpen())
        Close();
    mArchiveFilePath = inFolder + inFileName;
    mFileName = inFileName;
    mDescription = inDescription;
    // Here the file is opened directly and no alert appears; a previous one has already been
    // closed above.
    if (!LS_Startel::IsXPEmbedded())
    {
        LS_Startel::OpenDocument(mArchiveFilePath);
        return;
    }
    FindDisks();
    if (mDisks.empty())
    {
        uint64_t size = 0;
        // A size that cannot be read is reported, but the user still gets the alert about the
        // missing disk.
        if (!Cmn_FS::GetFileSize(mArchiveFilePath.c_str(), size))
            Cmn_Assert::FailedVerify("Cmn_FS::GetFileSize(mArchiveFilePath, size)", __FILE__,
                                     __LINE__);
        SetTitle("No USB Key Disk Available");
        SetText(Cmn_String("No USB key disk could be found.\nPlease insert a key disk with at "
                           "least ") +
                SpaceNeeded(size) + " of free space and try again.");
        SetButtons("", "", "OK");
        Open();
        return;
    }
    mDiskIndex = 0;
    ShowConfirmation();
}

void GUI_USBKeySaveAlert::FindDisks()
{
    mDisks.clear();
    for (const Plt_Drive& drive : Plt_GetDriveTable().GetDrives())
    {
        // Letters below E are left out even when the drive is readable, and so are optical drives.
        if (drive.mLetter < 'E' || drive.mLetter > 'Z' || !drive.mVolumeReadable ||
            drive.mType == ePlt_DriveType_CDROM)
            continue;
        Cmn_String root;
        root.Printf("%c:\\", drive.mLetter);
        Disk disk;
        disk.mMountRoot = drive.mRoot;
        // A drive labelled BACKUP reads "BACKUP (E:\)"; one without a label shows its root alone.
        disk.mText =
            drive.mLabel.empty() ? root : Cmn_String(drive.mLabel.c_str()) + " (" + root + ")";
        // Keyed by the root text, so the map's order is the letter order that mDiskIndex counts
        // through.
        mDisks[root] = disk;
    }
}

bool GUI_USBKeySaveAlert::GetNextDisk(Cmn_String& outRoot, Disk& outDisk)
{
    if (mDisks.empty())
        return false;
    // The wrapped index is stored back: with two disks, "Next Disk" on the second makes it 2, and
    // here it becomes 0.
    if (mDiskIndex >= mDisks.size())
        mDiskIndex = 0;
    auto at = std::next(mDisks.begin(), static_cast<std::ptrdiff_t>(mDiskIndex));
    outRoot = at->first;
    outDisk = at->second;
    return true;
}

void GUI_USBKeySaveAlert::ShowConfirmation()
{
    Cmn_String root;
    Disk disk;
    if (!GetNextDisk(root, disk))
        return;
    SetTitle("Save to USB Key Disk");
    SetText(Cmn_String("Save ") + mDescription + " to " + disk.mText + "?");
    SetButtons("Cancel", mDisks.size() >= 2 ? "Next Disk" : "", "Save");
    Open();
}

void GUI_USBKeySaveAlert::Pressed(const Cmn_String& inLabel)
{
    // Closed first because the next step may set new texts and open the alert again. "Cancel" and
    // "OK" match no branch below, so for them closing is all that happens.
    Close();
    if (inLabel == "Next Disk")
    {
        ++mDiskIndex;
        ShowConfirmation();
    }
    else if (inLabel == "Save")
        Save();
    else if (inLabel == "View")
        LS_Startel::OpenDocument(mArchiveFilePath);
}

void GUI_USBKeySaveAlert::Save()
{
    Cmn_String root;
    Disk disk;
    // Nothing changes the map or the index between the question and this call, so this yields the
    // disk named in the question.
    if (!Cmn_VERIFY(GetNextDisk(root, disk)))
        return;
    mSavedName = FreeName(disk.mMountRoot, mFileName);
    const std::filesystem::path destination =
        std::filesystem::path(disk.mMountRoot) / mSavedName.c_str();
    std::error_code error;
    // Never over a file: the free name was free a moment ago, and stays the disk's if it is not.
    std::filesystem::copy_file(mArchiveFilePath.c_str(), destination,
                               std::filesystem::copy_options::none, error);
    if (error)
    {
        std::error_code ignored;
        // A failed copy may leave a partial file, which is removed. With file_exists the file at
        // the destination is not ours and must stay.
        if (error != std::errc::file_exists)
            std::filesystem::remove(destination, ignored);
        SetTitle("Unable to Save to USB Key Disk");
        SetText(Cmn_String("An error occurred while saving to ") + disk.mText + ".\n\n" +
                Cmn_FS::GetErrorDescription(static_cast<uint32_t>(error.value())));
    }
    else
    {
        SetTitle("File Saved to USB Key Disk");
        SetText(Cmn_String("The ") + mDescription + " has been saved as\n" + mSavedName + ".");
    }
    SetButtons("", "", "OK");
    Open();
}

void SaveFileToUSBKeyDisk(const Cmn_String& inFolder, const Cmn_String& inFileName,
                          const Cmn_String& inDescription)
{
    if (GetUSBKeySaveAlert() == nullptr)
    {
        sUSBKeySaveAlert = new GUI_USBKeySaveAlert;
        sUSBKeySaveSerial = sUSBKeySaveAlert->GetSerial();
    }
    sUSBKeySaveAlert->Start(inFolder, inFileName, inDescription);
}

GUI_USBKeySaveAlert* GetUSBKeySaveAlert()
{
    return GUI_Alert::IsAlive(sUSBKeySaveAlert, sUSBKeySaveSerial) ? sUSBKeySaveAlert : nullptr;
}
