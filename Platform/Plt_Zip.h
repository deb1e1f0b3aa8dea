// Zip archives, through libzip: files are added to an archive (made when missing, added to when it
// exists) and an archive's entries can be read back.
#pragma once

#include "Corekit/Corekit_API.h"

#include <string>
#include <vector>

struct Plt_ZipEntry
{
    std::string mName;
    std::string mData;
};

class COREKIT_API Plt_ZipWriter
{
public:
    Plt_ZipWriter() = default;
    ~Plt_ZipWriter();
    Plt_ZipWriter(const Plt_ZipWriter&) = delete;
    Plt_ZipWriter& operator=(const Plt_ZipWriter&) = delete;

    // Opens the archive; false (Error tells why) when it cannot be opened or made.
    bool Open(const std::string& inArchive);
    // Adds the file under the name (an entry of that name is replaced); the file is read when the
    // archive is closed.
    bool AddFile(const std::string& inPath, const std::string& inName);
    // Writes the archive; false when it could not be written. An archive without entries is not
    // written.
    bool Close();
    // Drops what was added; an archive that did not exist stays absent.
    void Discard();
    const std::string& Error() const { return mError; }

private:
    void* mArchive = nullptr; // zip_t
    std::string mError;
};

// Every file entry of the archive with its contents; false when it cannot be read.
COREKIT_API bool Plt_ReadZip(const std::string& inArchive, std::vector<Plt_ZipEntry>& outEntries);
