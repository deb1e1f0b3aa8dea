#include "Filing/Cmn_CopyJournal.h"

#include "LSCmn/Cmn_FS.h"
#include "LSCmn/Cmn_Log.h"

#include <cinttypes>
#include <cstdio>
#include <vector>

namespace
{
std::string DefaultJournalPath()
{
    const std::string home = Plt_File::GetConsoleHome();
    Plt_File::CreateFolder(home.c_str());
    Plt_File::CreateFolder((home + "/Config").c_str());
    return home + "/Config/Copy.journal";
}

// One entry: "<volume> <index> <length> <path>\n"; the length lets any byte be in the path.
std::string FormatEntry(const Plt_File::FileIdentity& inIdentity, const std::string& inPath)
{
    char head[64];
    std::snprintf(head, sizeof head, "%" PRIu64 " %" PRIu64 " %zu ", inIdentity.mVolume,
                  inIdentity.mIndex, inPath.size());
    return head + inPath + "\n";
}

// The entries of a journal's text; a torn last entry (the copy was killed while writing it)
// ends the list.
struct Entry
{
    Plt_File::FileIdentity mIdentity;
    std::string mPath;
};
std::vector<Entry> ParseEntries(const std::string& inText)
{
    std::vector<Entry> entries;
    size_t at = 0;
    while (at < inText.size())
    {
        uint64_t volume = 0;
        uint64_t index = 0;
        size_t length = 0;
        int used = 0;
        if (std::sscanf(inText.c_str() + at, "%" SCNu64 " %" SCNu64 " %zu %n", &volume, &index,
                        &length, &used) != 3 ||
            used <= 0)
            break;
        at += static_cast<size_t>(used);
        if (length == 0 || length > inText.size() - at || at + length >= inText.size() ||
            inText[at + length] != '\n')
            break;
        entries.push_back({{volume, index}, inText.substr(at, length)});
        at += length + 1;
    }
    return entries;
}
} // namespace

Cmn_CopyJournal::Cmn_CopyJournal(std::string inPath) : mPath(std::move(inPath)) {}

Cmn_CopyJournal::~Cmn_CopyJournal()
{
    if (mFile != Plt_File::cInvalidHandle)
        Plt_File::Close(mFile);
}

bool Cmn_CopyJournal::Open()
{
    if (mFile != Plt_File::cInvalidHandle)
        return true;
    if (mOpenFailed)
        return false;
    if (mPath.empty())
        mPath = DefaultJournalPath();
    mFile = Plt_File::Open(mPath.c_str(), Plt_File::cGenericRead | Plt_File::cGenericWrite, 0,
                           Plt_File::cOpenAlways, 0);
    if (mFile != Plt_File::cInvalidHandle)
        return true;
    // Said once: the copies go on, only a killed one's leftovers are not cleared.
    mOpenFailed = true;
    Cmn_Trace("CopyHandler: no journal of temporary files (%s): a killed copy's leftovers "
              "stay.\n",
              Plt_File::GetErrorText(Plt_File::GetLastError()).c_str());
    return false;
}

void Cmn_CopyJournal::Begin()
{
    if (!Open())
        return;
    RemoveLeftovers();
    Empty();
}

void Cmn_CopyJournal::RemoveLeftovers()
{
    uint64_t size = 0;
    if (!Plt_File::GetSize(mFile, size) || size == 0)
        return;
    std::string text(size, '\0');
    uint32_t read = 0;
    uint64_t position = 0;
    if (!Plt_File::Seek(mFile, 0, Plt_File::cFileBegin, position) ||
        !Plt_File::Read(mFile, text.data(), static_cast<uint32_t>(size), read))
        return;
    text.resize(read);
    for (const Entry& entry : ParseEntries(text))
    {
        Plt_File::FileIdentity found{};
        if (!Plt_File::GetFileIdentity(entry.mPath.c_str(), found) || !(found == entry.mIdentity))
            continue;
        if (Plt_File::DeleteFile(entry.mPath.c_str()))
            Cmn_Trace("CopyHandler: deleted '%s', left by a copy that did not end.\n",
                      Cmn_FS::FromSystemName(entry.mPath).c_str());
    }
}

void Cmn_CopyJournal::Record(Plt_File::Handle inFile, const Cmn_String& inPath)
{
    Plt_File::FileIdentity identity{};
    if (mFile == Plt_File::cInvalidHandle || !Plt_File::GetIdentity(inFile, identity))
        return;
    const std::string entry = FormatEntry(identity, Cmn_FS::ToSystemPath(inPath.c_str()));
    uint32_t written = 0;
    if (Plt_File::Write(mFile, entry.data(), static_cast<uint32_t>(entry.size()), written))
        mHoldsEntries = true;
}

void Cmn_CopyJournal::End()
{
    if (mHoldsEntries)
        Empty();
}

void Cmn_CopyJournal::Empty()
{
    uint64_t position = 0;
    if (mFile != Plt_File::cInvalidHandle &&
        Plt_File::Seek(mFile, 0, Plt_File::cFileBegin, position))
        Plt_File::SetEndOfFile(mFile);
    mHoldsEntries = false;
}
