/*
 * Answers by table lookup where a field lies in each of the four images and how many bytes it
 * takes. The front-of-house tables are written out; the stage offsets are computed at compile
 * time. The base class checks the indices and adds the offset to the buffer, the concrete classes
 * choose the tables, and the outgoing ones also zero a deadline to have a part sent. Both images
 * of a pair share their sizes, so a size can be nonzero where GetPlace gives null.
 */
#include "Mixcore/MixEngine/Source/CME_BinaryImageMap.h"

#include <array>

namespace
{
using OffsetTable = int32_t[cBinaryImageSections][cBinaryImageFields];
using SizeTable = std::array<std::array<uint32_t, cBinaryImageFields>, cBinaryImageSections>;

// clang-format off
// Rows are sections, columns fields 0 to 9 (9 the header); -1 where the image has no field.
constexpr OffsetTable cFOHIncomingPlaces = {
    {8, 20, 820, -1, -1, -1, 26, -1, -1, 0},
    {76, 92, 822, -1, -1, -1, 96, 112, -1, 68},
    {144, 158, 826, -1, -1, -1, 160, 176, -1, 136},
    {204, 226, 828, -1, -1, -1, 230, 262, -1, 196},
    {304, 326, 832, -1, -1, -1, 330, 362, -1, 296},
    {404, 426, 836, -1, -1, -1, 430, 462, -1, 396},
    {504, 518, 840, -1, -1, -1, 522, 548, -1, 496},
    {588, 598, 842, -1, -1, -1, 604, 642, -1, 580},
    {688, 702, 846, -1, -1, -1, 706, 724, -1, 680},
    {768, 778, 850, -1, -1, -1, 782, 800, -1, 760},
};
// The offsets follow from the sizes below: in section 0, field 6 at 8 takes 42 bytes, field 3 at
// 50 takes 26, and section 1's header comes at 76. Field 5 runs on across the sections: 1052 + 6 =
// 1058, then + 30 = 1088.
constexpr OffsetTable cFOHOutgoingPlaces = {
    {-1, -1, -1, 50, 1444, 1052, 8, -1, 1414, 0},
    {-1, -1, -1, 122, 1558, 1058, 84, 100, 1448, 76},
    {-1, -1, -1, 206, 1634, 1088, 172, 188, 1566, 164},
    {-1, -1, -1, 312, 1754, 1114, 248, 280, 1638, 240},
    {-1, -1, -1, 444, 1878, 1166, 380, 412, 1762, 372},
    {-1, -1, -1, 576, 2002, 1218, 512, 544, 1886, 504},
    {-1, -1, -1, 702, 2242, 1270, 644, 670, 2010, 636},
    {-1, -1, -1, 844, 2478, 1312, 768, 806, 2246, 760},
    {-1, -1, -1, 948, -1, 1350, 896, 914, 2482, 888},
    {-1, -1, -1, 1030, 2944, 1382, 992, 1010, 2706, 984},
};
// Section 1, field 3 gives 40 even for the incoming map, which has no place for it. A changed size
// also means new offsets in each place table that carries the field.
constexpr SizeTable cFOHSizes = {{
    {12, 6, 2, 26, 2, 6, 42, 0, 30, 8},
    {16, 4, 4, 40, 4, 30, 16, 22, 110, 8},
    {14, 2, 2, 34, 2, 26, 16, 18, 68, 8},
    {22, 4, 4, 58, 4, 52, 32, 32, 116, 8},
    {22, 4, 4, 58, 4, 52, 32, 32, 116, 8},
    {22, 4, 4, 58, 4, 52, 32, 32, 116, 8},
    {14, 4, 2, 58, 2, 42, 26, 32, 232, 8},
    {10, 6, 4, 42, 2, 38, 38, 38, 232, 8},
    {14, 4, 4, 36, 0, 32, 18, 34, 224, 8},
    {10, 4, 2, 20, 2, 32, 18, 20, 238, 8},
}};
// clang-format on

constexpr int32_t cNoPlace = -1;

// The stage images' sections 2 to 9 repeat one layout at a stride.
struct StageRow
{
    int32_t mField;
    int32_t mOffset; // from the section's start
};

// Valid for sections 2 to 9 only. Section 9 starts at 104 + 56 * 7 = 496 or 72 + 20 * 7 = 212, and
// one more stride gives the image sizes 552 and 232.
constexpr int32_t StageSectionStart(bool inOutgoing, int32_t inSection)
{
    return inOutgoing ? 104 + 56 * (inSection - 2) : 72 + 20 * (inSection - 2);
}

struct StageTables
{
    OffsetTable mIncoming;
    OffsetTable mOutgoing;
};

constexpr StageTables MakeStageTables()
{
    StageTables tables{};
    // The entries start as 0, which is a real offset (section 0's header), so all are set to -1
    // before the carried fields are filled in.
    for (auto* table : {&tables.mIncoming, &tables.mOutgoing})
        for (auto& row : *table)
            for (int32_t& place : row)
                place = cNoPlace;
    tables.mIncoming[0][9] = 0;
    tables.mIncoming[0][0] = 8;
    tables.mIncoming[0][7] = 60;
    tables.mIncoming[1][9] = 64;
    tables.mOutgoing[0][9] = 0;
    tables.mOutgoing[0][3] = 8;
    tables.mOutgoing[0][7] = 68;
    tables.mOutgoing[1][9] = 72;
    tables.mOutgoing[1][3] = 80;
    for (int32_t section = 2; section < cBinaryImageSections; ++section)
    {
        for (StageRow row : {StageRow{9, 0}, StageRow{0, 8}, StageRow{1, 10}, StageRow{6, 12}})
            tables.mIncoming[section][row.mField] = StageSectionStart(false, section) + row.mOffset;
        for (StageRow row :
             {StageRow{9, 0}, StageRow{6, 8}, StageRow{3, 14}, StageRow{8, 20}, StageRow{4, 50}})
            tables.mOutgoing[section][row.mField] = StageSectionStart(true, section) + row.mOffset;
    }
    return tables;
}
constexpr StageTables cStageTables = MakeStageTables();

// Expects indices that passed IsField; the default branch would give any other section number the
// layout of sections 2 to 9.
uint32_t StageSize(int32_t inSection, int32_t inField)
{
    if (inField == cBinaryImageHeaderField)
        return 8;
    switch (inSection)
    {
    case 0:
        return inField == 0 ? 52 : inField == 3 ? 60 : inField == 7 ? 4 : 0;
    case 1:
        return inField == 3 ? 24 : 0;
    default:
        switch (inField)
        {
        case 0:
        case 1:
        case 4:
            return 2;
        case 3:
        case 6:
            return 6;
        case 8:
            return 30;
        default:
            return 0;
        }
    }
}
} // namespace

// A caller's buffer is neither cleared nor freed here, so it must hold the whole image and outlive
// the map; an own buffer starts zeroed. mOwnBuffer must stay declared before mBuffer, which is
// initialized from it. The offsets are kept by reference and need static lifetime.
BinaryImageMap::BinaryImageMap(uint8_t* inBuffer, uint32_t inSize, const Offsets& inOffsets)
    : mOwnBuffer(inBuffer ? nullptr : new uint8_t[inSize]()),
      mBuffer(inBuffer ? inBuffer : mOwnBuffer.get()), mOffsets(inOffsets)
{
}

bool BinaryImageMap::IsField(int32_t inSection, int32_t inField)
{
    return inSection >= 0 && inSection < cBinaryImageSections && inField >= 0 &&
           inField < cBinaryImageFields;
}

uint8_t* BinaryImageMap::GetPlace(int32_t inSection, int32_t inField) const
{
    if (!IsField(inSection, inField) || mOffsets[inSection][inField] == cNoPlace)
        return nullptr;
    return mBuffer + mOffsets[inSection][inField];
}

uint32_t FOHBinaryImageMap::GetSize(int32_t inSection, int32_t inField) const
{
    return IsField(inSection, inField) ? cFOHSizes[inSection][inField] : 0;
}

uint32_t FOHBinaryImageMap::GetSecondSize(int32_t inSection, int32_t inField) const
{
    return inField == 3 || inField == 6 || inField == 7 ? GetSize(inSection, inField) : 0;
}

uint32_t StageBinaryImageMap::GetSize(int32_t inSection, int32_t inField) const
{
    return IsField(inSection, inField) ? StageSize(inSection, inField) : 0;
}

// Not interchangeable with GetSize: section 0, field 3 gives 56 here and 60 there.
uint32_t StageBinaryImageMap::GetSecondSize(int32_t inSection, int32_t inField) const
{
    if (!IsField(inSection, inField))
        return 0;
    switch (inSection)
    {
    case 0:
        return inField == 3 ? 56 : inField == 7 ? 4 : 0;
    case 1:
        return inField == 3 ? 24 : 0;
    default:
        return inField == 3 || inField == 4 || inField == 6 || inField == 8
                   ? StageSize(inSection, inField)
                   : 0;
    }
}

FOHIncomingBinaryImageMap::FOHIncomingBinaryImageMap(uint8_t* inBuffer)
    : FOHBinaryImageMap(inBuffer, cSize, cFOHIncomingPlaces)
{
}

FOHOutgoingBinaryImageMap::FOHOutgoingBinaryImageMap(uint8_t* inBuffer, uint64_t* inDeadlines)
    : FOHBinaryImageMap(inBuffer, cSize, cFOHOutgoingPlaces), mDeadlines(inDeadlines)
{
}

int32_t FOHOutgoingBinaryImageMap::PartOfField(int32_t inField)
{
    return inField == 4 || inField == 8 ? 2 : inField == 5 ? 1 : 0;
}

// A group's three deadlines lie side by side: group 2, field 5 is entry 3 * 2 + 1 = 7. The array
// must cover inGroup; without an array the call does nothing.
void FOHOutgoingBinaryImageMap::MarkForSending(int32_t inGroup, int32_t, int32_t inField)
{
    if (mDeadlines != nullptr)
        mDeadlines[3 * inGroup + PartOfField(inField)] = 0;
}

StageIncomingBinaryImageMap::StageIncomingBinaryImageMap(uint8_t* inBuffer)
    : StageBinaryImageMap(inBuffer, cSize, cStageTables.mIncoming)
{
}

StageOutgoingBinaryImageMap::StageOutgoingBinaryImageMap(uint8_t* inBuffer, uint64_t* inDeadlines)
    : StageBinaryImageMap(inBuffer, cSize, cStageTables.mOutgoing), mDeadlines(inDeadlines)
{
}

// A part outside 0 to 2 is ignored, as it would hit a neighbour: group 1, part 3 would be entry 6,
// group 2's first.
void StageOutgoingBinaryImageMap::MarkForSending(int32_t inGroup, int32_t inPart, int32_t)
{
    if (mDeadlines != nullptr && inPart >= 0 && inPart < 3)
        mDeadlines[3 * inGroup + inPart] = 0;
}
