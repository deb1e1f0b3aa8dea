// Plug-in settings: the chunk header walk, change serials, and preset files (".kpr") saved and
// loaded back, refused when damaged or foreign without touching what the setting held.
#include "Mixcore/Public/Engine/FX_EffectSetting.h"

#include "LSCmn/Cmn_TestSupport.h"
#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Support/Kt_TestEnv.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{
// One chunk in memory order: a header for 'Kstr' 'Verb' 'Hall' and inPayload bytes after it.
std::vector<uint8_t> Chunk(uint32_t inPayload, uint8_t inFill = 0x5A)
{
    // The first word is the chunk's whole length, header included: Chunk(7) stores 31. The three
    // words from byte 8 on form the effect type ID, which the tests read back or wipe at that
    // place.
    SZubPlugInChunkHeader header{24 + inPayload, 1, 0x4B737472, 0x56657262, 0x48616C6C, 0x5041524D};
    // The fill covers the header's bytes too, and the copy below then overwrites the first 24, so
    // only the payload keeps inFill.
    std::vector<uint8_t> bytes(sizeof(header) + inPayload, inFill);
    std::memcpy(bytes.data(), &header, sizeof(header));
    return bytes;
}

std::vector<uint8_t> SettingBytes(const FX_EffectSetting& inSetting)
{
    return std::vector<uint8_t>(inSetting.GetDataPtr(),
                                inSetting.GetDataPtr() + inSetting.GetDataSize());
}

std::vector<uint8_t> ReadFile(const std::string& inPath)
{
    std::ifstream file(inPath, std::ios::binary);
    // The stream-buffer iterator takes raw bytes, where istream_iterator would skip bytes that
    // look like whitespace. A file that cannot be opened gives an empty vector, so callers notice
    // it by the size.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {});
}

void WriteFile(const std::string& inPath, const std::vector<uint8_t>& inBytes)
{
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // before a test loads it. Opening also truncates what was there. A failed write is not
    // reported here.
    std::ofstream(inPath, std::ios::binary)
        .write(reinterpret_cast<const char*>(inBytes.data()),
               static_cast<std::streamsize>(inBytes.size()));
}

const std::string& Home()
{
    return Kt::HomeFolder();
}

TEST(FX_EffectSetting, SetDataNeedsAWholeHeaderAndEachChangeGetsANewSerial)
{
    FX_EffectSetting setting;
    EXPECT_TRUE(setting.IsEmpty());
    EXPECT_EQ(setting.GetChangeSerial(), 0);
    EXPECT_EQ(setting.GetTypeID(), FX_EffectTypeID{});

    const std::vector<uint8_t> header = Chunk(0);
    // 24 bytes is the smallest accepted setting: one header whose length word is 24, with no
    // payload.
    ASSERT_TRUE(setting.SetData(header.data(), 24));
    const int32_t first = setting.GetChangeSerial();
    EXPECT_EQ(setting.GetTypeID(), (FX_EffectTypeID{0x4B737472, 0x56657262, 0x48616C6C}));
    // Setting the very same bytes again still gives a new serial. The serial marks the act of
    // setting, not a difference in content.
    ASSERT_TRUE(setting.SetData(header.data(), 24));
    EXPECT_NE(setting.GetChangeSerial(), first);
    std::unique_ptr<FX_EffectSetting> copy(setting.Clone());
    EXPECT_EQ(SettingBytes(*copy), SettingBytes(setting));
    // A clone has equal bytes under its own serial, so differing serials do not prove differing
    // contents.
    EXPECT_NE(copy->GetChangeSerial(), setting.GetChangeSerial());

    KtLog::Mark mark;
    // One byte short of a header is not merely refused: the setting loses what it held and its
    // serial returns to 0. LoadFromFile differs here, as it keeps the old contents when it refuses
    // a file.
    EXPECT_FALSE(setting.SetData(header.data(), 23));
    EXPECT_TRUE(setting.IsEmpty());
    EXPECT_EQ(setting.GetChangeSerial(), 0);
    EXPECT_NE(mark.Since().find("inSizeInBytes >= sizeof(SZubPlugInChunkHeader)"),
              std::string::npos);
    // Cloning an empty setting yields an empty object, not null, so the result can be
    // dereferenced.
    std::unique_ptr<FX_EffectSetting> emptyCopy(setting.Clone());
    EXPECT_TRUE(emptyCopy->IsEmpty());
}

TEST(FX_EffectSetting, AssignSettingCopiesOrEmptiesTheSlot)
{
    FX_EffectSetting source;
    const std::vector<uint8_t> chunk = Chunk(4);
    source.SetData(chunk.data(), static_cast<uint32_t>(chunk.size()));
    FX_EffectSetting* slot = nullptr;
    // AssignSetting changes the caller's pointer itself: the null slot now points to a setting
    // holding the 28 bytes of the chunk.
    FX_EffectSetting::AssignSetting(slot, &source);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(SettingBytes(*slot), chunk);
    FX_EffectSetting empty;
    // An empty source leaves the slot null instead of pointing to an empty setting, so a null slot
    // means "no setting". Nothing is left here for the test to delete.
    FX_EffectSetting::AssignSetting(slot, &empty);
    EXPECT_EQ(slot, nullptr);
}

TEST(FX_EffectSetting, HeaderWalkAcceptsExactListsAndRefusesLeftovers)
{
    struct Case
    {
        const char* mWhat;
        std::vector<uint32_t> mLengths; // the chunks' length words
        uint32_t mSize;
        bool mValid;
    };
    // The walk steps from header to header by the length words: 30 + 26 lands exactly on 56. With
    // 30 of 40 the ten bytes left cannot hold a 24-byte header, and 100 reaches past 40. A zero
    // length stops the walk and is accepted although 60 bytes are there.
    const Case cases[] = {
        {"one chunk, exactly", {40}, 40, true},
        {"two chunks, exactly", {30, 26}, 56, true},
        {"ten bytes after the last header", {30}, 40, false},
        {"a length of 0 ends the walk", {0}, 60, true},
        {"a chunk past the end", {100}, 40, false},
    };
    for (const Case& item : cases)
    {
        std::vector<uint8_t> bytes(item.mSize, 0);
        uint32_t at = 0;
        for (uint32_t length : item.mLengths)
        {
            // Each length goes where the chunk before it ends, so 26 is written at offset 30. That
            // offset is not a multiple of four, hence memcpy instead of a write through a uint32_t
            // pointer.
            std::memcpy(bytes.data() + at, &length, 4);
            at += length;
        }
        std::vector<uint8_t> swapped = bytes;
        EXPECT_EQ(SwapChunkHeaders(swapped.data(), item.mSize, true), item.mValid) << item.mWhat;
        if (!item.mValid)
            continue;
        // For length 40 the memory bytes 28 00 00 00 (hex) become 00 00 00 28, so the low byte
        // moves from place 0 to place 3. In the zero-length case both are 0 and this line shows
        // nothing.
        EXPECT_EQ(swapped[3], bytes[0]) << item.mWhat; // big-endian in files
        // The last argument tells which order the bytes are in now: true for memory order going to
        // the file, false for file order coming back. The walk needs it to read the lengths, and
        // both passes together must restore the buffer.
        EXPECT_TRUE(SwapChunkHeaders(swapped.data(), item.mSize, false)) << item.mWhat;
        EXPECT_EQ(swapped, bytes) << item.mWhat;
    }
}

TEST(FX_EffectSetting, APresetSavedLoadsBackEqualWithHeadersBigEndianInTheFile)
{
    // Two chunks of 31 and 27 bytes make 58. The odd first length puts the second header at offset
    // 31, so the swap must cope with an unaligned header.
    std::vector<uint8_t> data = Chunk(7, 0x11);
    const std::vector<uint8_t> second = Chunk(3, 0x22);
    data.insert(data.end(), second.begin(), second.end());
    FX_EffectSetting setting;
    ASSERT_TRUE(setting.SetData(data.data(), static_cast<uint32_t>(data.size())));

    const std::string path = Home() + "/Presets/Verbs/hall.kpr"; // the folder is made
    ASSERT_EQ(setting.SaveToFile(path.c_str(), false), eFX_Preset_Success);
    const std::vector<uint8_t> file = ReadFile(path);
    ASSERT_EQ(file.size(), data.size());
    EXPECT_EQ(file[3], 31); // the first length word, 24 + 7, big-endian
    // This is the low byte of the second length, 24 + 3, and it shows that the swap went on past
    // the first chunk.
    EXPECT_EQ(file[31 + 3], 27);
    EXPECT_EQ(file[24], 0x11); // contents unchanged

    FX_EffectSetting loaded;
    ASSERT_EQ(loaded.LoadFromFile(path.c_str()), eFX_Preset_Success);
    EXPECT_EQ(SettingBytes(loaded), data);
    EXPECT_NE(loaded.GetChangeSerial(), 0);
}

TEST(FX_EffectSetting, ReplacingALongerPresetLeavesNothingOfItBehind)
{
    const std::string path = Home() + "/replace.kpr";
    FX_EffectSetting setting;
    const std::vector<uint8_t> longer = Chunk(100);
    setting.SetData(longer.data(), static_cast<uint32_t>(longer.size()));
    ASSERT_EQ(setting.SaveToFile(path.c_str(), false), eFX_Preset_Success);
    const std::vector<uint8_t> shorter = Chunk(4);
    setting.SetData(shorter.data(), static_cast<uint32_t>(shorter.size()));
    // With true the call replaces an existing file. The old one has 124 bytes and the new one 28,
    // so without truncation 96 old bytes would stay behind the chunk.
    ASSERT_EQ(setting.SaveToFile(path.c_str(), true), eFX_Preset_Success);

    FX_EffectSetting loaded;
    ASSERT_EQ(loaded.LoadFromFile(path.c_str()), eFX_Preset_Success);
    EXPECT_EQ(SettingBytes(loaded), shorter);

    // Replacing a file that is not there fails, and so does saving nothing.
    const std::string missing = Home() + "/missing.kpr";
    KtLog::Mark mark;
    EXPECT_EQ(setting.SaveToFile(missing.c_str(), true), eFX_Preset_CannotOpenOrWrite);
    // The empty setting must be refused before the existing file is truncated; the size check
    // below still finds its 28 bytes.
    EXPECT_EQ(FX_EffectSetting().SaveToFile(path.c_str(), false), eFX_Preset_CannotOpenOrWrite);
    EXPECT_EQ(ReadFile(path).size(), shorter.size());
}

TEST(FX_EffectSetting, ADamagedOrForeignPresetIsRefusedAndChangesNothing)
{
    std::vector<uint8_t> damaged = Chunk(10);
    SwapChunkHeaders(damaged.data(), static_cast<int64_t>(damaged.size()), true);
    // The extra bytes come after the swap, because the walk in SwapChunkHeaders refuses a list
    // with leftovers.
    damaged.resize(damaged.size() + 10); // ten bytes after the last chunk
    std::vector<uint8_t> noType = Chunk(0);
    // The 12 bytes from offset 8 are the type ID. The chunk list stays well formed, so only the
    // missing type can cause the refusal.
    std::memset(noType.data() + 8, 0, 12);
    SwapChunkHeaders(noType.data(), 24, true);
    std::vector<uint8_t> image(300, 0);
    const char png[] = "\x89PNG\r\n\x1a\n";
    // Only the eight signature bytes are copied, without the string's closing zero. Read as a
    // big-endian length they begin with 0x89504E47, far past the 300 bytes of the file.
    std::memcpy(image.data(), png, 8);

    // A well-formed chunk list too large for any plug-in setting (the host's messages carry at
    // most 64 KiB of them) is not read in at all.
    std::vector<uint8_t> huge = Chunk(65536);
    SwapChunkHeaders(huge.data(), static_cast<int64_t>(huge.size()), true);

    const std::string corrupted = "seems corrupted.";
    const struct
    {
        const char* mName;
        std::vector<uint8_t> mBytes;
        int32_t mResult;
        std::string mTrace;
    } cases[] = {
        {"damaged.kpr", damaged, eFX_Preset_CannotRead, corrupted},
        {"no-type.kpr", noType, eFX_Preset_CannotRead, corrupted},
        {"picture.kpr", image, eFX_Preset_CannotRead, corrupted},
        {"huge.kpr", huge, eFX_Preset_CannotRead, "is larger than any plug-in setting"},
        {"short.kpr", std::vector<uint8_t>(23, 1), eFX_Preset_TooSmall, ""},
    };
    const std::vector<uint8_t> held = Chunk(5);
    for (const auto& item : cases)
    {
        const std::string path = Home() + "/" + item.mName;
        WriteFile(path, item.mBytes);
        FX_EffectSetting setting;
        setting.SetData(held.data(), static_cast<uint32_t>(held.size()));
        // A refused load must keep this serial as well as the bytes, otherwise users of the serial
        // would see a change that did not happen.
        const int32_t serial = setting.GetChangeSerial();
        // The mark is set after SetData, so the search below sees only what was logged from the
        // load on.
        KtLog::Mark mark;
        EXPECT_EQ(setting.LoadFromFile(path.c_str()), item.mResult) << item.mName;
        EXPECT_EQ(SettingBytes(setting), held) << item.mName;
        EXPECT_EQ(setting.GetChangeSerial(), serial) << item.mName;
        if (!item.mTrace.empty())
        {
            EXPECT_NE(mark.Since().find("The preset file '" + path + "' " + item.mTrace),
                      std::string::npos)
                << item.mName;
        }
    }
    FX_EffectSetting setting;
    EXPECT_EQ(setting.LoadFromFile((Home() + "/none.kpr").c_str()), eFX_Preset_CannotOpenOrWrite);
    // The largest setting a message can carry still loads.
    std::vector<uint8_t> largest = Chunk(65536 - 24);
    // This chunk is exactly 65536 bytes with its header, so the limit is inclusive; the refused
    // one above has 65560.
    SwapChunkHeaders(largest.data(), static_cast<int64_t>(largest.size()), true);
    WriteFile(Home() + "/largest.kpr", largest);
    EXPECT_EQ(setting.LoadFromFile((Home() + "/largest.kpr").c_str()), eFX_Preset_Success);
    EXPECT_EQ(setting.GetDataSize(), 65536u);
}
} // namespace
