/*
 * Stands in for the machine's drives with a list of folders, installed as the platform's drive
 * table from construction to destruction. Adding appends to the list, GetDrives returns a sorted
 * copy of it, and changes made through Find or SetLabel show in the next copy. The table installed
 * before is put back at the end, so nested tables must end in reverse order.
 */
#include "tests/Shared/Kt_DriveTable.h"

#include "tests/Support/Kt_TestEnv.h"

#include <algorithm>
#include <filesystem>

Kt_DriveTable::Kt_DriveTable()
{
    // Counts the tables of the process, so each gets its own base folder: drives0, drives1 and so
    // on.
    static int sCount = 0;
    mBase = Kt::HomeFolder() + "/drives" + std::to_string(sCount++) + "/";
    mPrevious = Plt_SetDriveTable(this);
    Add('C', "");
}

Kt_DriveTable::~Kt_DriveTable()
{
    Plt_SetDriveTable(mPrevious);
}

std::string Kt_DriveTable::Add(char inLetter, const char* inLabel, EPlt_DriveType inType,
                               bool inReadOnly, bool inVolumeReadable)
{
    const std::string root = mBase + inLetter + "/";
    std::filesystem::create_directories(root);
    mDrives.push_back({inLetter, root, inType, inLabel, inReadOnly, inVolumeReadable});
    return root;
}

void Kt_DriveTable::AddAt(char inLetter, const std::string& inRoot, const char* inLabel)
{
    mDrives.push_back({inLetter, inRoot, ePlt_DriveType_Fixed, inLabel, false, true});
}

std::string Kt_DriveTable::Root(char inLetter) const
{
    for (const Plt_Drive& drive : mDrives)
        if (drive.mLetter == inLetter)
            return drive.mRoot;
    return {};
}

// Points into the vector, so adding or removing a drive can invalidate the result.
Plt_Drive* Kt_DriveTable::Find(char inLetter)
{
    for (Plt_Drive& drive : mDrives)
        if (drive.mLetter == inLetter)
            return &drive;
    return nullptr;
}

void Kt_DriveTable::Remove(char inLetter)
{
    std::erase_if(mDrives, [&](const Plt_Drive& inDrive) { return inDrive.mLetter == inLetter; });
}

std::vector<Plt_Drive> Kt_DriveTable::GetDrives()
{
    std::vector<Plt_Drive> drives = mDrives;
    std::sort(drives.begin(), drives.end(),
              [](const Plt_Drive& inA, const Plt_Drive& inB) { return inA.mLetter < inB.mLetter; });
    return drives;
}

bool Kt_DriveTable::SetLabel(char inLetter, const std::string& inLabel)
{
    // Recorded before the refusal, so a test also sees the labels that were turned down.
    mLabelsSet.emplace_back(inLetter, inLabel);
    if (mRefusesLabels)
        return false;
    for (Plt_Drive& drive : mDrives)
        if (drive.mLetter == inLetter)
            drive.mLabel = inLabel;
    return true;
}
