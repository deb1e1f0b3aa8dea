#include "Platform/Plt_VersionInfo.h"

#include <algorithm>
#include <cstring>
#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr const char* cSectionName = "kestro_version";
// Blocks are small; anything larger is not one of ours.
constexpr uint64_t cMaxBlock = 1 << 20;

bool ReadAt(int inFile, uint64_t inOffset, void* outData, size_t inSize)
{
    char* data = static_cast<char*>(outData);
    while (inSize > 0)
    {
        ssize_t read = pread(inFile, data, inSize, static_cast<off_t>(inOffset));
        if (read <= 0)
            return false;
        data += read;
        inOffset += static_cast<uint64_t>(read);
        inSize -= static_cast<size_t>(read);
    }
    return true;
}

bool ReadSection(int inFile, uint64_t inFileSize, std::string& outBlock)
{
    Elf64_Ehdr header;
    if (!ReadAt(inFile, 0, &header, sizeof header) ||
        std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_shentsize != sizeof(Elf64_Shdr) ||
        header.e_shstrndx >= header.e_shnum)
        return false;
    auto sectionAt = [&](uint16_t inIndex, Elf64_Shdr& outSection)
    {
        return ReadAt(inFile, header.e_shoff + uint64_t(inIndex) * sizeof(Elf64_Shdr), &outSection,
                      sizeof outSection);
    };
    Elf64_Shdr names;
    if (!sectionAt(header.e_shstrndx, names) || names.sh_offset > inFileSize ||
        names.sh_size > inFileSize - names.sh_offset)
        return false;
    const size_t nameLength = std::strlen(cSectionName) + 1;
    for (uint16_t i = 0; i < header.e_shnum; ++i)
    {
        Elf64_Shdr section;
        char name[32] = {};
        if (!sectionAt(i, section) || section.sh_name >= names.sh_size)
            continue;
        size_t available = std::min<uint64_t>(nameLength, names.sh_size - section.sh_name);
        if (!ReadAt(inFile, names.sh_offset + section.sh_name, name, available) ||
            std::strcmp(name, cSectionName) != 0)
            continue;
        if (section.sh_type == SHT_NOBITS || section.sh_size == 0 || section.sh_size > cMaxBlock ||
            section.sh_offset > inFileSize || section.sh_size > inFileSize - section.sh_offset)
            return false;
        outBlock.resize(section.sh_size);
        return ReadAt(inFile, section.sh_offset, outBlock.data(), outBlock.size());
    }
    return false;
}
} // namespace

bool Plt_ReadVersionBlock(const char* inPath, std::string& outBlock)
{
    outBlock.clear();
    int file = open(inPath, O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return false;
    struct stat status;
    bool found = fstat(file, &status) == 0 && S_ISREG(status.st_mode) &&
                 ReadSection(file, static_cast<uint64_t>(status.st_size), outBlock);
    close(file);
    if (!found)
        outBlock.clear();
    return found;
}
