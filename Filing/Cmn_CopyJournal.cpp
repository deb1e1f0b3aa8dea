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

// The identity of an entry for a name that only the journal gives: whatever regular file is
// there is ours. No file has it: no file system gives a file the index 0 on the volume 0.
constexpr Plt_File::FileIdentity cOwnName{0, 0};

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

// The n-th name tried for a temporary file: ".tmp", then ".tmp.1", ".tmp.2"...
Cmn_String TemporaryName(const Cmn_String& inTarget, int32_t inAttempt)
{
    return inAttempt ? Cmn_String().Printf("%s.tmp.%d", inTarget.c_str(), inAttempt)
                     : inTarget + ".tmp";
}

std::string FolderOf(const std::string& inPath)
{
    const size_t slash = inPath.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : inPath.substr(0, slash);
}

// Closes a file that failed to become the temporary file and deletes its name, if it has one,
// keeping the error that says why.
Plt_File::Handle Abandon(Plt_File::Handle inFile, const std::string& inName = {})
{
    const uint32_t error = Plt_File::GetLastError();
    Plt_File::Close(inFile);
    if (!inName.empty())
        Plt_File::DeleteFile(inName.c_str());
    Plt_File::SetLastError(error);
    return Plt_File::cInvalidHandle;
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
        if (!Plt_File::GetFileIdentity(entry.mPath.c_str(), found) ||
            !(found == entry.mIdentity || entry.mIdentity == cOwnName))
            continue;
        if (Plt_File::DeleteFile(entry.mPath.c_str()))
            Cmn_Trace("CopyHandler: deleted '%s', left by a copy that did not end.\n",
                      Cmn_FS::FromSystemName(entry.mPath).c_str());
    }
}

void Cmn_CopyJournal::Record(const Plt_File::FileIdentity& inIdentity, const Cmn_String& inPath)
{
    if (mFile == Plt_File::cInvalidHandle)
        return;
    const std::string entry = FormatEntry(inIdentity, Cmn_FS::ToSystemPath(inPath.c_str()));
    uint32_t written = 0;
    if (Plt_File::Write(mFile, entry.data(), static_cast<uint32_t>(entry.size()), written))
        mHoldsEntries = true;
}

Plt_File::Handle Cmn_CopyJournal::CreateTemporary(const Cmn_String& inTarget, Cmn_String& outPath)
{
    const Plt_File::Handle file = CreateNamedLater(inTarget, outPath);
    if (file != Plt_File::cInvalidHandle ||
        Plt_File::GetLastError() != Plt_File::cErrorNotSupported)
        return file;
    return CreateUnderOwnName(inTarget, outPath);
}

// Recorded before it is named: a kill before the name leaves nothing, one after it leaves a file
// that the journal knows.
Plt_File::Handle Cmn_CopyJournal::CreateNamedLater(const Cmn_String& inTarget, Cmn_String& outPath)
{
    outPath = TemporaryName(inTarget, 0);
    const std::string target = Cmn_FS::ToSystemPath(inTarget.c_str());
    const Plt_File::Handle file = Plt_File::CreateUnnamed(FolderOf(target).c_str(), 0);
    Plt_File::FileIdentity identity{};
    if (file == Plt_File::cInvalidHandle)
        return file;
    if (!Plt_File::GetIdentity(file, identity))
        return Abandon(file);
    for (int32_t attempt = 0;; outPath = TemporaryName(inTarget, ++attempt))
    {
        Record(identity, outPath);
        if (Plt_File::NameUnnamed(file, Cmn_FS::ToSystemPath(outPath.c_str()).c_str()))
            return file;
        if (Plt_File::GetLastError() != Plt_File::cErrorFileExists)
            return Abandon(file);
    }
}

// Where nothing can be made without a name: a name that no one else gives, recorded before the
// file is made, so that whatever is found there later is ours.
Plt_File::Handle Cmn_CopyJournal::CreateUnderOwnName(const Cmn_String& inTarget,
                                                     Cmn_String& outPath)
{
    Cmn_String own;
    Plt_File::Handle file = Plt_File::cInvalidHandle;
    do
    {
        own.Printf("%s.tmp~%016" PRIx64, inTarget.c_str(), mRandom());
        Record(cOwnName, own);
        file = Plt_File::Open(Cmn_FS::ToSystemPath(own.c_str()).c_str(),
                              Plt_File::cGenericRead | Plt_File::cGenericWrite, 0,
                              Plt_File::cCreateNew, 0);
    } while (file == Plt_File::cInvalidHandle &&
             Plt_File::GetLastError() == Plt_File::cErrorFileExists);
    const std::string ownPath = Cmn_FS::ToSystemPath(own.c_str());
    Plt_File::FileIdentity identity{};
    if (file == Plt_File::cInvalidHandle || !Plt_File::GetIdentity(file, identity))
    {
        outPath = TemporaryName(inTarget, 0);
        return file == Plt_File::cInvalidHandle ? file : Abandon(file, ownPath);
    }
    for (int32_t attempt = 0;; ++attempt)
    {
        outPath = TemporaryName(inTarget, attempt);
        Record(identity, outPath);
        if (Plt_File::RenameNoReplace(ownPath.c_str(),
                                      Cmn_FS::ToSystemPath(outPath.c_str()).c_str()))
            return file;
        const uint32_t error = Plt_File::GetLastError();
        if (error == Plt_File::cErrorNotSupported)
        {
            outPath = own;
            return file;
        }
        if (error != Plt_File::cErrorFileExists)
            return Abandon(file, ownPath);
    }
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
