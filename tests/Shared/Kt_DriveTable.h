// A drive table of temporary folders for tests: installed while it lives. Drive C is a folder of
// its own; the test adds the other drives with their labels, kinds and states.
#pragma once

#include "Platform/Plt_Drives.h"

#include <string>
#include <utility>
#include <vector>

class Kt_DriveTable : public Plt_DriveTable
{
public:
    Kt_DriveTable();
    ~Kt_DriveTable() override;

    // Adds a drive in a new folder and returns its root ("/" at the end).
    std::string Add(char inLetter, const char* inLabel,
                    EPlt_DriveType inType = ePlt_DriveType_Fixed, bool inReadOnly = false,
                    bool inVolumeReadable = true);
    // Adds a drive over an existing folder.
    void AddAt(char inLetter, const std::string& inRoot, const char* inLabel);
    std::string Root(char inLetter) const;
    // The drive of that letter, to change; null when there is none.
    Plt_Drive* Find(char inLetter);
    void Remove(char inLetter);

    std::vector<Plt_Drive> GetDrives() override;
    bool SetLabel(char inLetter, const std::string& inLabel) override;

    bool mRefusesLabels = false;
    std::vector<std::pair<char, std::string>> mLabelsSet;

private:
    std::string mBase;
    std::vector<Plt_Drive> mDrives;
    Plt_DriveTable* mPrevious;
};
