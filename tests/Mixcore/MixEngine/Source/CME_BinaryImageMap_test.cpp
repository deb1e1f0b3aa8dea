// The control-surface images' layouts: every field inside its image and its part, without
// overlap, the part sizes the network link sends, the shared size
// tables, buffer ownership and the marking for sending.
#include "Mixcore/MixEngine/Source/CME_BinaryImageMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
struct Field
{
    uint32_t mOffset;
    uint32_t mSize;
};

// The fields that have a place in a map, by offset.
std::vector<Field> PlacedFields(const BinaryImageMap& inMap)
{
    // GetPlace gives null for a field that the map's image does not carry, and such fields are
    // left out. The offsets are distances from the map's own buffer, so they compare with the
    // image size. The list is sorted because the tables' order by section and field need not be
    // the order in memory.
    std::vector<Field> fields;
    for (int32_t section = 0; section < inMap.GetSectionCount(); ++section)
        for (int32_t field = 0; field < cBinaryImageFields; ++field)
            if (const uint8_t* place = inMap.GetPlace(section, field))
                fields.push_back({static_cast<uint32_t>(place - inMap.GetBuffer()),
                                  inMap.GetSize(section, field)});
    std::sort(fields.begin(), fields.end(),
              [](const Field& inA, const Field& inB) { return inA.mOffset < inB.mOffset; });
    return fields;
}
} // namespace

TEST(CME_BinaryImageMap, TheFieldsOfEachImageFollowOneAnotherWithoutOverlap)
{
    const std::unique_ptr<BinaryImageMap> maps[] = {
        std::make_unique<FOHIncomingBinaryImageMap>(),
        std::make_unique<FOHOutgoingBinaryImageMap>(),
        std::make_unique<StageIncomingBinaryImageMap>(),
        std::make_unique<StageOutgoingBinaryImageMap>(),
    };
    // Paired with the maps above by index, so both lists must keep the same order.
    const uint32_t sizes[] = {852, 2948, 232, 552};
    for (size_t index = 0; index < std::size(maps); ++index)
    {
        SCOPED_TRACE(index);
        const BinaryImageMap& map = *maps[index];
        EXPECT_EQ(map.GetImageSize(), sizes[index]);
        EXPECT_EQ(map.GetSectionCount(), 10);
        // The first byte after the fields seen so far. A field at offset 12 of 26 bytes moves it
        // to 38, so the next field may start at 38, 40 or 42: not earlier, not at an odd offset,
        // and with no more than 4 bytes skipped.
        uint32_t end = 0;
        for (const Field& field : PlacedFields(map))
        {
            EXPECT_EQ(field.mOffset % 2, 0u) << field.mOffset;
            EXPECT_GT(field.mSize, 0u) << field.mOffset;
            // No overlap, and at most a few bytes of padding between.
            EXPECT_GE(field.mOffset, end);
            EXPECT_LE(field.mOffset, end + 4) << field.mOffset;
            end = field.mOffset + field.mSize;
        }
        EXPECT_LE(end, map.GetImageSize());
        // The last field must reach close to the image's end: in the 852-byte image it ends
        // between 848 and 852. A field missing at the tail would show here, since the loop above
        // compares neighbours only.
        EXPECT_GE(end + 4, map.GetImageSize());
        for (int32_t section = 0; section < 10; ++section)
            EXPECT_EQ(map.GetSize(section, cBinaryImageHeaderField), 8u);
    }
}

TEST(CME_BinaryImageMap, TheOutgoingPartsHoldTheValuesTheLinkSendsAndEachFieldLiesInItsPart)
{
    const auto& foh = FOHOutgoingBinaryImageMap::cPartStarts;
    // The part starts are byte offsets, halved here to count 16-bit values. 526 + 181 + 767 = 1474
    // values are 2948 bytes, the whole front-of-house outgoing image.
    EXPECT_EQ((foh[1] - foh[0]) / 2, 526u);
    EXPECT_EQ((foh[2] - foh[1]) / 2, 181u);
    EXPECT_EQ((foh[3] - foh[2]) / 2, 767u);
    FOHOutgoingBinaryImageMap map;
    for (int32_t section = 0; section < 10; ++section)
        for (int32_t field = 0; field < 10; ++field)
            if (const uint8_t* place = map.GetPlace(section, field))
            {
                const auto offset = static_cast<uint32_t>(place - map.GetBuffer());
                const int32_t part = FOHOutgoingBinaryImageMap::PartOfField(field);
                EXPECT_GE(offset, foh[part]) << section << "," << field;
                // The start of the next part serves as the end of this one, so the table has one
                // entry more than there are parts. The part follows from the field number alone,
                // whatever the section.
                EXPECT_LE(offset + map.GetSize(section, field), foh[part + 1])
                    << section << "," << field;
            }
    // The stage section 0 with and without its field 7.
    StageOutgoingBinaryImageMap stage;
    // Field 7 of section 0 starts at 68 and takes 4 bytes, so it ends at 72, just where part 1
    // begins. Leaving it off shortens the part from 36 values to 34.
    EXPECT_EQ(StageOutgoingBinaryImageMap::cPartStarts[1], 72u);
    EXPECT_EQ(stage.GetPlace(0, 7) - stage.GetBuffer(), 68);
}

TEST(CME_BinaryImageMap, TheImagesOfOneSideShareTheirSizeTable)
{
    // One row is checked against both images of a side. The size must be the same in both even
    // where one has no place for the field: front-of-house (0, 0) is absent from the outgoing
    // image, yet that map still gives 12. The second size is asked of the outgoing map.
    struct Case
    {
        int32_t mSection;
        int32_t mField;
        bool mInIncoming;
        bool mInOutgoing;
        uint32_t mSize;
        uint32_t mSecondSize;
    };
    // Front of house: (section, field), placed in incoming / outgoing, size, second size.
    const Case foh[] = {
        {0, 0, true, false, 12, 0},  {0, 2, true, false, 2, 0},   {0, 3, false, true, 26, 26},
        {0, 7, false, false, 0, 0},  {1, 7, true, true, 22, 22},  {3, 6, true, true, 32, 32},
        {8, 4, false, false, 0, 0},  {9, 8, false, true, 238, 0}, {9, 5, false, true, 32, 0},
        {6, 8, false, true, 232, 0},
    };
    FOHIncomingBinaryImageMap fohIn;
    FOHOutgoingBinaryImageMap fohOut;
    for (const Case& c : foh)
    {
        SCOPED_TRACE(testing::Message() << "FOH " << c.mSection << "," << c.mField);
        EXPECT_EQ(fohIn.GetPlace(c.mSection, c.mField) != nullptr, c.mInIncoming);
        EXPECT_EQ(fohOut.GetPlace(c.mSection, c.mField) != nullptr, c.mInOutgoing);
        EXPECT_EQ(fohIn.GetSize(c.mSection, c.mField), c.mSize);
        EXPECT_EQ(fohOut.GetSize(c.mSection, c.mField), c.mSize);
        EXPECT_EQ(fohOut.GetSecondSize(c.mSection, c.mField), c.mSecondSize);
    }
    const Case stage[] = {
        {0, 0, true, false, 52, 0},  {0, 3, false, true, 60, 56}, {0, 7, true, true, 4, 4},
        {1, 3, false, true, 24, 24}, {1, 0, false, false, 0, 0},  {2, 0, true, false, 2, 0},
        {5, 3, false, true, 6, 6},   {9, 8, false, true, 30, 30}, {9, 4, false, true, 2, 2},
        {4, 6, true, true, 6, 6},
    };
    StageIncomingBinaryImageMap stageIn;
    StageOutgoingBinaryImageMap stageOut;
    for (const Case& c : stage)
    {
        SCOPED_TRACE(testing::Message() << "stage " << c.mSection << "," << c.mField);
        EXPECT_EQ(stageIn.GetPlace(c.mSection, c.mField) != nullptr, c.mInIncoming);
        EXPECT_EQ(stageOut.GetPlace(c.mSection, c.mField) != nullptr, c.mInOutgoing);
        EXPECT_EQ(stageIn.GetSize(c.mSection, c.mField), c.mSize);
        EXPECT_EQ(stageOut.GetSecondSize(c.mSection, c.mField), c.mSecondSize);
    }
    EXPECT_EQ(stageIn.GetPlace(9, 6) - stageIn.GetBuffer(), 224);
    EXPECT_EQ(stageOut.GetPlace(9, 4) - stageOut.GetBuffer(), 546);
    // Sections run from 0 to 9, so 10 is the first one past the end. An index out of range must
    // give null or 0 and not read beyond the tables.
    EXPECT_EQ(fohIn.GetPlace(10, 0), nullptr);
    EXPECT_EQ(fohIn.GetSize(0, -1), 0u);
}

TEST(CME_BinaryImageMap, AMapOverAGivenBufferLeavesItAndMarkingZeroesThePartsDeadline)
{
    // The pieces laid over this buffer meet exactly: 12 deadlines of 8 bytes from 912 end at 1008,
    // where the incoming image starts, and the stage image of 552 bytes from 24800 ends at 25352.
    // A write past that last image would leave the vector.
    std::vector<uint8_t> ring(25352, 0xAA);
    auto* deadlines = reinterpret_cast<uint64_t*>(ring.data() + 912);
    std::fill(deadlines, deadlines + 12, uint64_t{12345});
    {
        // The maps are destroyed at the end of this block, before the checks, so a destructor that
        // touched the buffer would be noticed.
        FOHOutgoingBinaryImageMap foh(ring.data() + 7824, deadlines);
        EXPECT_EQ(foh.GetPlace(0, 9), ring.data() + 7824);
        foh.MarkForSending(0, 0, 8); // field 8: part 2 of FOH
        StageOutgoingBinaryImageMap stage(ring.data() + 24800, deadlines);
        stage.MarkForSending(3, 1, 0); // Stage Expansion, part 1
        // This map is given no deadlines, so its mark must leave all 12 entries as they are.
        FOHIncomingBinaryImageMap incoming(ring.data() + 1008);
        incoming.MarkForSending(0, 0, 0);
    }
    EXPECT_EQ(ring[7824], 0xAA); // not cleared, and not freed (the sanitizer would say)
    // Both outgoing maps share the one array; their two marks must zero entries 2 and 10 and leave
    // 12345 in the other ten.
    for (int32_t index = 0; index < 12; ++index)
        EXPECT_EQ(deadlines[index], index == 2 || index == 10 ? 0u : 12345u) << index;
    // Without a buffer a map owns a cleared one of its image's size.
    StageIncomingBinaryImageMap own;
    EXPECT_TRUE(std::all_of(own.GetBuffer(), own.GetBuffer() + own.GetImageSize(),
                            [](uint8_t inByte) { return inByte == 0; }));
}
