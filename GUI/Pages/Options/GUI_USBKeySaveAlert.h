// Saving an exported file (the system information, the patch list) to a USB key disk. On the
// console's own machine the alert finds the removable disks from E on, asks which one to save
// to ("Next Disk" steps through them in letter order), copies the file under a free name
// ("Report - 1.html" beside an existing "Report.html") and says how it went; elsewhere the file
// opens in the desktop's program for it.
#pragma once

#include "GUI/Toolkit/Alerts/GUI_Alert.h"
#include "LSCmn/Cmn_String.h"

#include <cstdint>
#include <map>
#include <string>

class GUI_USBKeySaveAlert : public GUI_Alert
{
public:
    struct Disk
    {
        Cmn_String mText;
        std::string mMountRoot;
    };

    GUI_USBKeySaveAlert();

    void Start(const Cmn_String& inFolder, const Cmn_String& inFileName,
               const Cmn_String& inDescription);

    void OnLeftButton() override { Pressed(GetLeftButton()); }
    void OnRightButton() override { Pressed(GetRightButton()); }
    void OnFarLeftButton() override { Pressed(GetFarLeftButton()); }

    // "1007 KB" or "3 MB": the room a file of the size needs.
    static Cmn_String SpaceNeeded(uint64_t inFileSize);
    // inName itself when no file of it exists in the folder, else "base - n.ext" for the first
    // free n.
    static Cmn_String FreeName(const std::string& inFolder, const Cmn_String& inName);

    const std::map<Cmn_String, Disk>& GetDisks() const { return mDisks; }
    size_t GetDiskIndex() const { return mDiskIndex; }
    const Cmn_String& GetSavedName() const { return mSavedName; }

private:
    void FindDisks();
    void ShowConfirmation();
    // The disk at the index (wrapping to the first); false when there is none.
    bool GetNextDisk(Cmn_String& outRoot, Disk& outDisk);
    void Pressed(const Cmn_String& inLabel);
    void Save();
    // The buttons, "View" in place of an empty left one on a developer's machine.
    void SetButtons(const Cmn_String& inFarLeft, const Cmn_String& inLeft,
                    const Cmn_String& inRight);

    Cmn_String mArchiveFilePath;
    Cmn_String mFileName;
    Cmn_String mDescription;
    std::map<Cmn_String, Disk> mDisks;
    size_t mDiskIndex = 0;
    Cmn_String mSavedName;
};

// Offers the file for saving (the one process-wide alert, made on first use).
void SaveFileToUSBKeyDisk(const Cmn_String& inFolder, const Cmn_String& inFileName,
                          const Cmn_String& inDescription);
// Null until the first save was offered.
GUI_USBKeySaveAlert* GetUSBKeySaveAlert();
