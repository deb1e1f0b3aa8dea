/*
 * Packs version strings into a block of NUL-terminated names and values and wraps it in a minimal
 * 64-bit ELF file. The parts are written back to back, so each offset is the sum of the sizes
 * before it, and the write order at the end must match those sums.
 */
#include "tests/Shared/Kt_Module.h"

#include <elf.h>

#include <cstring>
#include <fstream>

void Kt::WriteModule(const std::string& inPath,
                     const std::vector<std::pair<std::string, std::string>>& inStrings)
{
    std::string block = "\\VarFileInfo\\Translation";
    // Added as a character, since appending a string literal stops at its first NUL.
    block += '\0';
    block += "040904e4";
    block += '\0';
    for (const auto& [name, value] : inStrings)
    {
        block += "\\StringFileInfo\\040904e4\\" + name;
        block += '\0';
        block += value;
        block += '\0';
    }
    // The length 26 keeps the NULs inside the literal. The names start at offsets 1 and 16, which
    // the sh_name fields below use.
    const std::string names("\0kestro_version\0.shstrtab\0", 26);

    // Header, the block, the section names, then the three section headers.
    Elf64_Ehdr header{};
    std::memcpy(header.e_ident, ELFMAG, SELFMAG);
    header.e_ident[EI_CLASS] = ELFCLASS64;
    header.e_ident[EI_DATA] = ELFDATA2LSB;
    header.e_ident[EI_VERSION] = EV_CURRENT;
    header.e_type = ET_EXEC;
    header.e_machine = EM_X86_64;
    header.e_version = EV_CURRENT;
    header.e_ehsize = sizeof header;
    header.e_shentsize = sizeof(Elf64_Shdr);
    header.e_shnum = 3;
    header.e_shstrndx = 2;
    const uint64_t blockAt = sizeof header, namesAt = blockAt + block.size();
    header.e_shoff = namesAt + names.size();

    // Entry 0 stays zeroed, as ELF reserves it; entry 2 is the one e_shstrndx names.
    Elf64_Shdr sections[3]{};
    sections[1].sh_name = 1;
    sections[1].sh_type = SHT_PROGBITS;
    sections[1].sh_offset = blockAt;
    sections[1].sh_size = block.size();
    sections[2].sh_name = 16;
    sections[2].sh_type = SHT_STRTAB;
    sections[2].sh_offset = namesAt;
    sections[2].sh_size = names.size();

    std::ofstream file(inPath, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(&header), sizeof header);
    file << block << names;
    file.write(reinterpret_cast<const char*>(sections), sizeof sections);
}
