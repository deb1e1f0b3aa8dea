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
// Removes what the console's programs keep in the test's home from one run to the next (the
// console's disk but its run logs: shows, history, presets, the auto-saved show; the data model's
// settings and the GUI's in the registry, "DM Settings" and "GUI Settings", the script engines'
// options ("Script Engine Settings", "JavaScript Engine Settings"), the counts of the
// start-up steps that did not complete, "Crash Monitoring", "Test Mode", and the configuration
// applied for the data model's next start, the "Config ..." values), so
// that the next ones start on the default console and an empty disk, as in a fresh home: the tests
// of one process share the home, and the programs would restore the show, the page and tab on
// screen and the surface settings of the ones before.
void ForgetConsoleState();

// A plug-in preset file: the header's chunk size and two type identifiers, padded with 'p' to
// inFileSize bytes (at least the 16 bytes of the fields; fewer cut the header short).
void WritePreset(const std::string& inPath, uint32_t inChunkSize, uint32_t inTypeID1,
                 uint32_t inTypeID2, size_t inFileSize);
void WriteFile(const std::string& inPath, const std::string& inContent);
std::string ReadFile(const std::string& inPath);
// The names of the collection's listed items and sub-collections, items first.
std::vector<std::string> Listed(const FL_Collection& inCollection);
} // namespace Kt
