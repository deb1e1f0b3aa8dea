/*
 * Writes and reads zip archives through libzip. A writer holds one archive at a time: Open comes
 * first, AddFile queues files, and Close writes them out, while Discard and the destructor drop
 * what was not closed. Plt_ReadZip works apart from the writer and loads the entries into memory.
 */
#include "Platform/Plt_Zip.h"

#include <zip.h>

namespace
{
zip_t* Archive(void* inArchive)
{
    return static_cast<zip_t*>(inArchive);
}

std::string ZipErrorText(int inCode)
{
    zip_error_t error;
    zip_error_init_with_code(&error, inCode);
    // The text belongs to the error, so it is copied before zip_error_fini frees it.
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}
} // namespace

Plt_ZipWriter::~Plt_ZipWriter()
{
    Discard();
}

bool Plt_ZipWriter::Open(const std::string& inArchive)
{
    Discard();
    int code = 0;
    mArchive = zip_open(inArchive.c_str(), ZIP_CREATE, &code);
    if (mArchive == nullptr)
        mError = ZipErrorText(code);
    return mArchive != nullptr;
}

bool Plt_ZipWriter::AddFile(const std::string& inPath, const std::string& inName)
{
    if (mArchive == nullptr)
        return false;
    // libzip reads the file when the archive is closed, so it has to stay in place until Close
    // returns.
    zip_source_t* source = zip_source_file(Archive(mArchive), inPath.c_str(), 0, -1);
    if (source == nullptr || zip_file_add(Archive(mArchive), inName.c_str(), source,
                                          ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0)
    {
        mError = zip_strerror(Archive(mArchive));
        // Only a successful zip_file_add takes over the source; after a failure it still has to be
        // freed here.
        if (source != nullptr)
            zip_source_free(source);
        return false;
    }
    return true;
}

bool Plt_ZipWriter::Close()
{
    if (mArchive == nullptr)
        return false;
    const bool written = zip_close(Archive(mArchive)) == 0;
    if (!written)
    {
        // A failed zip_close leaves the archive open: its error is copied first, then the handle
        // is discarded.
        mError = zip_strerror(Archive(mArchive));
        zip_discard(Archive(mArchive));
    }
    mArchive = nullptr;
    return written;
}

void Plt_ZipWriter::Discard()
{
    if (mArchive != nullptr)
        zip_discard(Archive(mArchive));
    mArchive = nullptr;
}

bool Plt_ReadZip(const std::string& inArchive, std::vector<Plt_ZipEntry>& outEntries)
{
    int code = 0;
    zip_t* archive = zip_open(inArchive.c_str(), ZIP_RDONLY, &code);
    if (archive == nullptr)
        return false;
    bool read = true;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t index = 0; read && index < count; ++index)
    {
        zip_stat_t stat;
        zip_file_t* file = nullptr;
        read = zip_stat_index(archive, static_cast<zip_uint64_t>(index), 0, &stat) == 0 &&
               (file = zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0)) != nullptr;
        if (!read)
            break;
        Plt_ZipEntry entry{stat.name, std::string(stat.size, '\0')};
        // Fewer bytes than the entry's size end the loop as a failure.
        read =
            zip_fread(file, entry.mData.data(), stat.size) == static_cast<zip_int64_t>(stat.size);
        zip_fclose(file);
        outEntries.push_back(std::move(entry));
    }
    zip_close(archive);
    return read;
}
