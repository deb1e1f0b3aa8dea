// The contact sheet: every image of the pack with its number, name, picture size, picture count
// and storage, each picture of its strip numbered, alpha shown over a checkerboard, and the font
// strips after them; as a PNG for people and an index text for tools and tests.
#pragma once

#include "Platform/GUI/Plt_Bitmap.h"

#include <cstdint>
#include <string>
#include <vector>

struct Art_SheetEntry
{
    std::string caption;   // what the sheet prints above the strip
    std::string indexLine; // the entry's line of the index
    const Plt_Bitmap* strip;
    int32_t pictures;
    bool alpha;
};

Plt_Bitmap Art_ComposeContactSheet(const std::vector<Art_SheetEntry>& inEntries);
