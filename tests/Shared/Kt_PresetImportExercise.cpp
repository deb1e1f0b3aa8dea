/*
 * Runs one input through listing and import in a scratch folder and aborts on the first result
 * that disagrees with the header. The input is written as a preset file, offered to two
 * collections that differ in type, then imported with a move. What must be on disk afterwards
 * depends on whether the header fits the input's size.
 */
#include "tests/Shared/Kt_PresetImportExercise.h"

#include "Shared/LS_PresetCollections.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
void Expect(bool inCondition, const char* inWhat)
{
    if (inCondition)
        return;
    std::fprintf(stderr, "preset import: %s\n", inWhat);
    std::abort();
}

std::string Contents(const std::string& inPath)
{
    std::ifstream file(inPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}
} // namespace

namespace KtLS
{
void ExercisePresetImport(const uint8_t* inData, size_t inSize)
{
    const char* home = std::getenv("KESTRO_HOME");
    // The process id keeps runs in parallel out of each other's folders.
    const std::string base =
        std::string(home ? home : "/tmp") + "/preset-import-" + std::to_string(getpid()) + "/";
    const std::string source = base + "Plug-Ins/Plug/";
    const std::string category = base + "Category/";
    fs::remove_all(base);
    fs::create_directories(source);
    fs::create_directories(category);
    const std::string input(reinterpret_cast<const char*>(inData), inSize);
    const std::string preset = source + "Input.kpr";
    // The temporary stream closes at the end of this statement, so the import finds the whole file
    // on disk.
    std::ofstream(preset, std::ios::binary) << input;

    LS_PresetHeader header;
    // When no header can be read, the identifiers are still used below, and the listing must then
    // refuse the file.
    const bool hasHeader = header.Read(inData, inSize);
    // Listed by the kind folder of the type it names, and by no other.
    Cmn_String folder;
    FL_DirectoryEntry entry;
    Expect(FL_Collection::ProbePath(source.c_str(), folder, entry), "no source folder");
    LS_EffectPresetCollection listing(nullptr, "Plug", header.mTypeID1, header.mTypeID2, folder,
                                      entry);
    // Flipping the lowest bit gives a type that is sure to differ, such as 0x10 and 0x11.
    LS_EffectPresetCollection other(nullptr, "Plug", header.mTypeID1, header.mTypeID2 ^ 1, folder,
                                    entry);
    FL_DirectoryEntry file;
    file.mName = "Input.kpr";
    file.mFileSize = inSize;
    FL_Item item(source.c_str(), file);
    Expect(listing.AcceptObject(&item) == hasHeader, "listing differs from the header");
    Expect(!other.AcceptObject(&item), "listed by another plug-in type");

    LS_EffectPresetCollection::ImportPresetFolder((base + "Plug-Ins/Plug/").c_str(), "Plug",
                                                  category.c_str(), true);
    // A file of just the header is refused too: there must be at least one byte after it.
    const bool valid = inSize > LS_PresetHeader::cSize && header.FitsFileOfSize(uint32_t(inSize));
    // The folder carries the second identifier in six or more hex digits: 0x1A2B gives "Plug
    // [001A2B]".
    const std::string destination =
        category + Cmn_String().Printf("Plug [%06X]", header.mTypeID2).c_str() + "/Input.kpr";
    if (valid)
    {
        Expect(Contents(destination) == input, "imported preset differs");
        Expect(!fs::exists(preset), "moved preset left behind");
    }
    else
    {
        // Not even an empty kind folder may be made for a refused preset.
        Expect(fs::is_empty(category), "a refused preset left something");
        Expect(Contents(preset) == input, "a refused preset was touched");
    }
    // Reached when all checks passed; after an abort the folder stays on disk.
    fs::remove_all(base);
}
} // namespace KtLS
