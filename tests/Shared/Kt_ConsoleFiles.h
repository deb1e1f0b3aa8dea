// What the tests of the console's typed collections share: collections ended through Destroy(),
// a volume over a folder of the test's home, preset files with a chosen header, and the folders
// of the console's own user data.
#pragma once

#include "Filing/FL_Partition.h"
#include "Shared/LS_Collection.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Kt
{
struct DestroyCollection
{
    void operator()(FL_Collection* inCollection) const
    {
        if (inCollection)
            inCollection->Destroy();
    }
};
template <class T = LS_Collection> using Owned = std::unique_ptr<T, DestroyCollection>;

// A volume labelled inLabel over a fresh folder of the test's home; its root ends in "/".
Owned<FL_Partition> MakeVolume(const std::string& inName, const char* inLabel);
// The console's own folder of the finder (made when missing), ending in "/".
std::string OwnFolder(int32_t inFolder);
// Removes what a data model keeps in the test's home from one run to the next (its auto-saved
// show and its settings in the registry, "DM Settings"), so that the next one starts on the
// default console: the tests of one process share the home, and a data model would restore the
// show, the page on screen and the surface settings of the one before.
void ForgetDataModelState();

// A plug-in preset file: the header's chunk size and two type identifiers, padded with 'p' to
// inFileSize bytes (at least the 16 bytes of the fields; fewer cut the header short).
void WritePreset(const std::string& inPath, uint32_t inChunkSize, uint32_t inTypeID1,
                 uint32_t inTypeID2, size_t inFileSize);
void WriteFile(const std::string& inPath, const std::string& inContent);
std::string ReadFile(const std::string& inPath);
// The names of the collection's listed items and sub-collections, items first.
std::vector<std::string> Listed(const FL_Collection& inCollection);
} // namespace Kt
