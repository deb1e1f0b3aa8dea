#include "Platform/GUI/Plt_ResourceModule.h"

#include "Platform/GUI/Plt_ResourcePack.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

// A program that builds resources in defines these two symbols around its pack (see
// GUI/Resources); in any other program they stay null.
extern "C" __attribute__((weak)) const uint8_t kestro_program_resources[];
extern "C" __attribute__((weak)) const uint8_t kestro_program_resources_end[];

std::unique_ptr<Plt_ResourceModule> Plt_ResourceModule::Load(const std::string& inPath)
{
    const int fd = open(inPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
    {
        return nullptr;
    }
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0)
    {
        close(fd);
        return nullptr;
    }
    const size_t size = static_cast<size_t>(info.st_size);
    void* mapping = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    close(fd);
    if (mapping == MAP_FAILED)
    {
        return nullptr;
    }
    std::unique_ptr<Plt_ResourceModule> module(new Plt_ResourceModule);
    module->mMapping = mapping;
    module->mMappingSize = size;
    if (!module->Index({static_cast<const uint8_t*>(mapping), size}))
    {
        return nullptr;
    }
    return module;
}

std::unique_ptr<Plt_ResourceModule> Plt_ResourceModule::FromMemory(std::span<const uint8_t> inPack)
{
    std::unique_ptr<Plt_ResourceModule> module(new Plt_ResourceModule);
    if (!module->Index(inPack))
    {
        return nullptr;
    }
    return module;
}

const Plt_ResourceModule& Plt_ResourceModule::Program()
{
    static const std::unique_ptr<Plt_ResourceModule> sProgram = []
    {
        std::unique_ptr<Plt_ResourceModule> module;
        if (kestro_program_resources && kestro_program_resources_end)
        {
            module = FromMemory({kestro_program_resources, kestro_program_resources_end});
        }
        return module ? std::move(module)
                      : std::unique_ptr<Plt_ResourceModule>(new Plt_ResourceModule);
    }();
    return *sProgram;
}

Plt_ResourceModule::~Plt_ResourceModule()
{
    if (mMapping)
    {
        munmap(mMapping, mMappingSize);
    }
}

bool Plt_ResourceModule::Index(std::span<const uint8_t> inPack)
{
    Plt_ResourcePackHeader header;
    if (inPack.size() < sizeof header)
    {
        return false;
    }
    std::memcpy(&header, inPack.data(), sizeof header);
    if (std::memcmp(header.magic, Plt_ResourcePackHeader::cMagic, sizeof header.magic) != 0 ||
        header.version != Plt_ResourcePackHeader::cVersion ||
        header.count > (inPack.size() - sizeof header) / sizeof(Plt_ResourcePackEntry))
    {
        return false;
    }
    mEntries.reserve(header.count);
    for (uint32_t i = 0; i < header.count; ++i)
    {
        Plt_ResourcePackEntry entry;
        std::memcpy(&entry, inPack.data() + sizeof header + i * sizeof entry, sizeof entry);
        if (entry.id > UINT16_MAX || entry.offset > inPack.size() ||
            entry.size > inPack.size() - entry.offset)
        {
            mEntries.clear();
            return false;
        }
        const size_t typeLength = strnlen(entry.type, sizeof entry.type);
        mEntries.push_back({std::string(entry.type, typeLength), static_cast<uint16_t>(entry.id),
                            inPack.subspan(entry.offset, entry.size)});
    }
    return true;
}

std::span<const uint8_t> Plt_ResourceModule::Find(std::string_view inType, uint16_t inId) const
{
    for (const Entry& entry : mEntries)
    {
        if (entry.id == inId && entry.type == inType)
        {
            return entry.bytes;
        }
    }
    return {};
}
