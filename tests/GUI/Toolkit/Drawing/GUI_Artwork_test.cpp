// The artwork the build drew: the contact sheet's index names every image the GUI's panes, pages,
// header, footer and alerts ask for, in the picture layout they cut it with; every image loads
// through the bitmap cache; and the font strips built into the program keep their size rules.
#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "Platform/GUI/Plt_Png.h"
#include "Platform/GUI/Plt_ResourceModule.h"
#include "tests/GUI/Kt_GUISupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace
{
struct Indexed
{
    std::string type;
    int32_t width = 0; // of one picture
    int32_t height = 0;
    int32_t pictures = 0;
    int32_t bits = 0;
    std::string storage;
};

std::map<int32_t, Indexed> ReadIndex(const char* inType)
{
    std::map<int32_t, Indexed> images;
    std::ifstream index(std::string(KT_ARTWORK_DIR) + "/contact-sheet.txt");
    std::string line;
    while (std::getline(index, line))
    {
        std::istringstream fields(line);
        Indexed image;
        int32_t id = 0;
        fields >> image.type >> id >> image.width >> image.height >> image.pictures >> image.bits >>
            image.storage;
        if (image.type == inType ||
            (std::strcmp(inType, "image") == 0 && image.type != "FONTSTRIP"))
        {
            images[id] = image;
        }
    }
    return images;
}

// What a Part asks of one image: how many pictures lie side by side, and the size of one where the
// Part fixes it (0: the artwork's choice).
struct Need
{
    int32_t id;
    int32_t pictures;
    int32_t width = 0;
    int32_t height = 0;
};

// Every image number the GUI's Parts name.
const std::vector<Need>& Needs()
{
    static const std::vector<Need> sNeeds = {
        // Page window: the preview overlay.
        {-1002, 1},
        // The splash window's pictures, elsewhere and on the console's own machine.
        {-1157, 1},
        {-847, 1},
        // Header tabs: two states per row in three rows, the header's height.
        {-330, 6, 0, 48},
        {-331, 6, 0, 48},
        {-332, 6, 0, 48},
        {-333, 6, 0, 48},
        {-334, 6, 0, 48},
        {-335, 6, 0, 48},
        {-336, 6, 0, 48},
        // Footer.
        {-111, 1, 1024, 45},
        {661, 1, 38, 39},
        {631, 3},
        {-633, 3},
        {-632, 6},
        {-919, 4, 26, 13},
        {-1036, 1, 77, 39},
        {-897, 1},
        {-882, 3},
        // Multi-state panes and buttons, editors, time code.
        {-767, 6},
        {-444, 6},
        {-797, 9},
        {-863, 1},
        {-1111, 3},
        // The Snapshots page's snapshot-system button: two states per row in three rows.
        {-422, 6},
        // The Options page: background, ten tabs of two states per row in three rows, section
        // markers, the configuration's buttons and choosers.
        {-765, 1, 1024, 675},
        {-803, 6},
        {-804, 6},
        {-805, 6},
        {-806, 6},
        {-807, 6},
        {-808, 6},
        {-809, 6},
        {-810, 6},
        {-811, 6},
        {-1060, 6},
        {-985, 1},
        {-1109, 1},
        {-783, 6},
        {-784, 6},
        {-785, 6},
        {-789, 3},
        {-1164, 3},
        // The plug-ins pane: its ground, the install button and the installer source chooser.
        {-814, 1, 1024, 624},
        {-815, 6, 118, 44},
        {-817, 3},
        // Lists and scroll bars.
        {-813, 1, 0, 20},
        {391, 1, 0, 20},
        {-1052, 1, 0, 20},
        {-1065, 1, 0, 20},
        {166, 1},
        {167, 1},
        {168, 1},
        {169, 1},
        {170, 1},
        {172, 1},
        {173, 1},
        {174, 1},
        {175, 1},
        {363, 1},
        {364, 1},
        {365, 1},
        {366, 1},
        {238, 1},
        {239, 1},
        {240, 1},
        {241, 1},
        {242, 1},
        {243, 1},
        {244, 1},
        {245, 1},
        {246, 1},
        {367, 1},
        {368, 1},
        {369, 1},
        {370, 1},
        {-655, 1},
        {-656, 1},
        {-657, 1},
        {-658, 1},
        {-659, 1},
        {-660, 1},
        // Text edit, knobs, radio buttons.
        {-849, 1},
        {-898, 21},
        {-915, 21},
        {-899, 7},
        {-766, 6},
        // Alerts: nine frames per strip, the body, the buttons and the minimise box.
        {-679, 1, 432, 249},
        {-745, 9},
        {-744, 9},
        {742, 9},
        {741, 9},
        {-743, 9},
        {-750, 9},
        {-749, 9},
        {747, 9},
        {746, 9},
        {-748, 9},
        {-735, 9},
        {-736, 9},
        {733, 9},
        {734, 9},
        {-732, 9},
        {-737, 6},
        {-738, 6},
        {-739, 6},
        {-740, 6},
        // The Filing page: the tabs' grounds, the tab strip, the show buttons (two states in
        // three rows) at the size of their places in the button groups.
        {-865, 1, 1024, 675},
        {-866, 1, 1024, 675},
        {-864, 1, 1024, 675},
        {-860, 6},
        {-859, 6},
        {-398, 6},
        {-881, 6},
        {-381, 6, 143, 42},
        {-382, 6, 143, 42},
        {-383, 6, 143, 42},
        {-384, 6, 143, 42},
        {-395, 6},
        // The Transfer tab: the diagram of each kind, the choosers (one state in three rows),
        // the icons, the list's ground and the three large buttons.
        {-315, 1, 384, 410},
        {-895, 1, 384, 410},
        {-318, 1, 384, 410},
        {-316, 1, 384, 410},
        {-314, 1, 384, 410},
        {-319, 1, 384, 410},
        {-323, 1, 384, 410},
        {-981, 1, 384, 410},
        {-917, 3},
        {-918, 3},
        {-916, 3},
        {-393, 1, 72, 39},
        {-392, 1, 72, 39},
        {-394, 1, 72, 39},
        {-867, 1, 286, 384},
        {-386, 6},
        {-388, 6},
        {-389, 6},
        // The filing window: its frame and grounds, headers, buttons (two states in three
        // rows), the grip and the folder drop-down (one state in three rows).
        {686, 1, 12, 12},
        {685, 1, 12, 12},
        {680, 1, 12, 12},
        {681, 1, 12, 12},
        {682, 1, 360, 12},
        {687, 1, 360, 12},
        {684, 1, 12, 676},
        {683, 1, 12, 676},
        {-869, 1, 302, 502},
        {688, 1, 22, 510},
        {-691, 1},
        {-692, 1},
        {-693, 1},
        {-699, 1},
        {-695, 6},
        {-698, 6},
        {-694, 6},
        {-696, 6},
        {-700, 6},
        {-697, 3},
        // The snapshots options pane: the aux pairs' link headers and the caption of 24 auxes;
        // the interaction pane's viewing-angle chooser.
        {-671, 2},
        {-672, 2},
        {-673, 2},
        {-674, 2},
        {-675, 2},
        {-676, 2},
        {-677, 2},
        {-678, 2},
        {-935, 1, 830, 14},
        {-781, 3},
    };
    return sNeeds;
}
} // namespace

TEST(GUI_Artwork, TheContactSheetListsEveryImageThePartsNameInTheirLayout)
{
    const std::map<int32_t, Indexed> images = ReadIndex("image");
    for (const Need& need : Needs())
    {
        SCOPED_TRACE(need.id);
        const auto found = images.find(need.id);
        ASSERT_NE(found, images.end());
        const Indexed& image = found->second;
        EXPECT_EQ(image.type, need.id > 0 ? "BITMAP" : "ALPHABITMAP");
        EXPECT_EQ(image.pictures, need.pictures);
        if (need.width)
        {
            EXPECT_EQ(image.width, need.width);
        }
        if (need.height)
        {
            EXPECT_EQ(image.height, need.height);
        }
    }
    // The sheet itself was drawn.
    Plt_Bitmap sheet;
    ASSERT_TRUE(Plt_Png::Read(std::string(KT_ARTWORK_DIR) + "/contact-sheet.png", sheet,
                              Plt_Png::eAlpha_None));
    EXPECT_GT(sheet.Height(), static_cast<int32_t>(Needs().size()) * 30);
}

TEST(GUI_Artwork, PicturesFitWhereThePartsPlaceThem)
{
    const std::map<int32_t, Indexed> images = ReadIndex("image");
    // The seven tabs side by side fill no more than the header.
    int32_t tabs = 0;
    for (int32_t id = -336; id <= -330; ++id)
    {
        tabs += images.at(id).width;
    }
    EXPECT_LE(tabs, 1024);
    // So do the Options page's ten tabs.
    int32_t optionsTabs = images.at(-1060).width;
    for (int32_t id = -811; id <= -803; ++id)
    {
        optionsTabs += images.at(id).width;
    }
    EXPECT_LE(optionsTabs, 1024);
    // Alert frame: corners square, the top edge's frame half the window at least, the side edges
    // and the body as tall as the open window below the corner.
    for (int32_t corner : {741, 742, 746, 747, 733, 734})
    {
        EXPECT_EQ(images.at(corner).width, images.at(corner).height) << corner;
        EXPECT_EQ(images.at(corner).width, 9) << corner; // the body starts at (9, 9)
    }
    for (int32_t top : {-743, -748, -732})
    {
        EXPECT_GE(images.at(top).width, (450 - 18 + 1) / 2) << top;
    }
    for (int32_t side : {-745, -744, -750, -749, -735, -736})
    {
        EXPECT_GE(images.at(side).height, 258 - 9) << side;
    }
    // Knob cap and shadow frames are the same size; thumbs are the thumb plus 2 across, 5 along.
    EXPECT_EQ(images.at(-898).width, images.at(-899).width);
    EXPECT_EQ(images.at(-915).width, images.at(-899).width);
    EXPECT_EQ(images.at(-655).width, 18);
    EXPECT_EQ(images.at(-655).height, 23);
    EXPECT_EQ(images.at(-658).width, 23);
    EXPECT_EQ(images.at(-658).height, 18);
    // The time-code group's pictures fit its 106 x 43 pixels where the footer puts them.
    EXPECT_LE(42 + images.at(631).width, 77);
    EXPECT_LE(77 + images.at(-633).width, 93);
    EXPECT_LE(93 + images.at(-632).width, 106);
    // The rack overlay covers the rack status pane (947, 20, 63 x 20) from x = left - 944.
    EXPECT_GE(images.at(-897).width, 947 - 944 + 63);
    EXPECT_GE(images.at(-897).height, 20 + 20);
}

TEST(GUI_Artwork, EveryImageLoadsThroughTheBitmapCacheAtItsSize)
{
    GUI_BitmapMap map(KtGUI::PackPath().c_str());
    std::set<std::string> storages;
    for (const auto& [id, image] : ReadIndex("image"))
    {
        SCOPED_TRACE(id);
        GUI_Bitmap* bitmap = map.GetBitmap(id);
        ASSERT_TRUE(bitmap->Load());
        EXPECT_EQ(bitmap->GetWidth(), image.width * image.pictures);
        EXPECT_EQ(bitmap->GetHeight(), image.height);
        EXPECT_EQ(bitmap->HasAlpha(), image.bits == 32);
        if (image.type == "ALPHABITMAP")
        {
            storages.insert(image.storage);
        }
    }
    // Raw pixels and both methods of the codec are in the pack.
    EXPECT_EQ(storages, (std::set<std::string>{"raw", "patterns", "zlib"}));
}

TEST(GUI_Artwork, TheFontStripsInTheProgramKeepTheirSizeRules)
{
    struct Rule
    {
        int32_t id, cellWidth, cellHeight;
        bool crisp; // opaque or clear pixels only
    };
    const Rule rules[] = {
        {862, 12, 14, true}, {1125, 16, 16, false}, {1126, 16, 17, false}, {1172, 21, 13, true}};
    const Plt_ResourceModule& program = Plt_ResourceModule::Program();
    for (const Rule& rule : rules)
    {
        SCOPED_TRACE(rule.id);
        const std::span<const uint8_t> strip =
            program.Find("FONTSTRIP", static_cast<uint16_t>(rule.id));
        ASSERT_FALSE(strip.empty());
        int32_t info[5];
        std::memcpy(info, strip.data(), sizeof info);
        EXPECT_EQ(info[0], 256);
        EXPECT_EQ(info[1], 8);
        EXPECT_EQ(info[2], 32);
        EXPECT_EQ(info[3], rule.cellWidth);
        EXPECT_EQ(info[4], rule.cellHeight);
        const size_t pixels = size_t(32 * rule.cellWidth) * (8 * rule.cellHeight);
        ASSERT_EQ(strip.size(), 20 + 4 * 256 + 4 * pixels);
        std::vector<int32_t> advances(256);
        std::memcpy(advances.data(), strip.data() + 20, 4 * 256);
        for (int32_t code = 0; code < 256; ++code)
        {
            EXPECT_LE(advances[code], rule.cellWidth) << code;
            EXPECT_GE(advances[code], 0) << code;
        }
        EXPECT_GT(advances['M'], 0);
        const uint8_t* p = strip.data() + 20 + 4 * 256;
        size_t inked = 0;
        for (size_t i = 0; i < pixels; ++i, p += 4)
        {
            // White, premultiplied: blue = green = red = alpha.
            ASSERT_TRUE(p[0] == p[3] && p[1] == p[3] && p[2] == p[3]) << i;
            if (rule.crisp)
            {
                ASSERT_TRUE(p[3] == 0 || p[3] == 255) << i;
            }
            inked += p[3] != 0;
        }
        EXPECT_GT(inked, pixels / 50);
    }
    // The small label font measures A and B five pixels each.
    const std::span<const uint8_t> small = program.Find("FONTSTRIP", 862);
    int32_t a = 0, b = 0;
    std::memcpy(&a, small.data() + 20 + 4 * 'A', 4);
    std::memcpy(&b, small.data() + 20 + 4 * 'B', 4);
    EXPECT_EQ(a + b, 10);
}
