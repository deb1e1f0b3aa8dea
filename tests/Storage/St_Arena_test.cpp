#include "Storage/St_Arena.h"
#include "Storage/St_Array.h"
#include "Storage/St_Document.h"
#include "tests/Storage/Kt_StorageSupport.h"
#include "tests/Support/Kt_TestEnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

TEST(St_Arena, PiecesAreAlignedApartAndLargeOnesGetTheirOwnBlock)
{
    St_Arena::Ref arena = St_Arena::New();
    std::vector<std::pair<uint8_t*, size_t>> pieces;
    for (const size_t size : {1, 15, 16, 17, 1000, 3000, 5000, 40000, 3, 200000, 8})
    {
        auto* piece = static_cast<uint8_t*>(arena.Get()->Take(size));
        ASSERT_EQ(reinterpret_cast<uintptr_t>(piece) % St_Arena::cAlignment, 0u) << size;
        std::memset(piece, int(pieces.size()), size);
        pieces.emplace_back(piece, size);
    }
    for (size_t i = 0; i < pieces.size(); ++i)
    {
        const auto [piece, size] = pieces[i];
        EXPECT_TRUE(std::all_of(piece, piece + size, [i](uint8_t inByte) { return inByte == i; }))
            << "piece " << i << " was overwritten";
    }
    // The first block, the 40,000 and 200,000 bytes on their own, and the blocks grown since.
    EXPECT_LT(arena.Get()->GetReserved(), 600000u);
}

namespace
{
class St_ArenaTest : public testing::Test
{
protected:
    void SetUp() override
    {
        KtSt::InitFolders();
        mPath = Kt::HomeFolder() + "/" +
                testing::UnitTest::GetInstance()->current_test_info()->name() + ".kro";
        std::filesystem::remove(mPath);
    }

    // A tree with every kind that takes room in the arena: storages, value arrays, arrays of
    // storages and strings, and serials small and large, whose objects lie in it (their bytes have
    // buffers of their own).
    static void Fill(St_Storage& outTree)
    {
        auto* strips = outTree.ProvideElement<St_Array<St_Storage>>("Strips");
        strips->SetSize(30);
        for (uint32_t i = 0; i < 30; ++i)
        {
            St_Storage& strip = (*strips)[i];
            strip.ProvideElement<St_String>("Name")->mValue = Cmn_String("Strip ") + Cmn_String(i);
            strip.ProvideElement<St_Int32>("Fader")->mValue = int32_t(i) - 15;
            auto* sends = strip.ProvideElement<St_Array<St_Int32>>("Sends");
            sends->SetSize(8);
            for (uint32_t j = 0; j < 8; ++j)
                (*sends)[j].mValue = int32_t(i * 8 + j);
        }
        auto* serials = outTree.ProvideElement<St_Array<St_Serial>>("Snapshots");
        serials->SetSize(3);
        for (uint32_t i = 0; i < 3; ++i)
        {
            const uint32_t count = 1000 * i * i + 7;
            (*serials)[i].Reserve(count * 4);
            for (uint32_t j = 0; j < count; ++j)
                (*serials)[i].Put(uint32_t(i * 100000 + j));
        }
        St_Storage* nested = outTree.ProvideElement<St_Storage>("Setup");
        nested->ProvideElement<St_Storage>("Deeper")->ProvideElement<St_String>("Text")->mValue =
            "inner";
        auto* names = nested->ProvideElement<St_Array<St_String>>("Names");
        names->SetSize(4);
        (*names)[2].mValue = "third";
        St_Serial* blob = nested->ProvideElement<St_Serial>("Blob");
        blob->Reserve(32);
        for (uint64_t i = 0; i < 4; ++i)
            blob->Put(0x0123456789ABCDEF * i);
    }

    // The document saved with Fill's tree and loaded again.
    void SaveAndLoad(St_Document& outLoaded)
    {
        St_Document written(".kro");
        written.SetPath(mPath.c_str());
        Fill(written.GetDocument());
        St_SaveParameters parameters;
        ASSERT_EQ(written.ImmediateSave(&parameters), eSTResult_Success);
        outLoaded.SetPath(mPath.c_str());
        ASSERT_EQ(outLoaded.Load(false), eSTResult_Success);
        ASSERT_EQ(KtSt::Encode(outLoaded.GetDocument()), KtSt::Encode(written.GetDocument()));
    }

    std::string mPath;
};
} // namespace

// Storages, arrays and serials moved out of a loaded tree keep what they hold after the
// document, and all else of its load, has gone (the sanitizer build sees any use of freed room).
TEST_F(St_ArenaTest, WhatIsMovedOutOfALoadedTreeOutlivesItsDocument)
{
    St_Storage expected;
    Fill(expected);
    std::unique_ptr<St_Storage> setup;
    std::unique_ptr<St_Array<St_Storage>> strips;
    std::unique_ptr<St_Array<St_Int32>> sends;
    St_Serial snapshot;
    {
        St_Document loaded(".kro");
        SaveAndLoad(loaded);
        St_Storage& tree = loaded.GetDocument();
        setup = std::make_unique<St_Storage>(std::move(*tree.FindElement<St_Storage>("Setup")));
        auto& loadedStrips = *tree.FindElement<St_Array<St_Storage>>("Strips");
        sends = std::make_unique<St_Array<St_Int32>>(
            std::move(*loadedStrips[4].FindElement<St_Array<St_Int32>>("Sends")));
        strips = std::make_unique<St_Array<St_Storage>>(std::move(loadedStrips));
        snapshot = std::move((*tree.FindElement<St_Array<St_Serial>>("Snapshots"))[2]);
    }
    EXPECT_EQ(KtSt::Encode(*setup), KtSt::Encode(*expected.FindElement<St_Storage>("Setup")));
    const auto& expectedStrips = *expected.FindElement<St_Array<St_Storage>>("Strips");
    EXPECT_EQ(KtSt::Encode(*sends),
              KtSt::Encode(*expectedStrips[4].FindElement<St_Array<St_Int32>>("Sends")));
    ASSERT_EQ(strips->GetSize(), 30u);
    EXPECT_EQ(KtSt::Encode((*strips)[29]), KtSt::Encode(expectedStrips[29]));
    EXPECT_EQ(KtSt::Content(snapshot),
              KtSt::Content((*expected.FindElement<St_Array<St_Serial>>("Snapshots"))[2]));
}

// A loaded storage's names lie in the room of its load, without a count; a copy of a key is a
// string of its own, which outlives the document (the sanitizer build sees any use of freed
// room), and a storage read outside a load holds shared names.
TEST_F(St_ArenaTest, ALoadedTreesNamesLieInItsRoomAndACopiedKeyIsItsOwn)
{
    St_Storage::Key copied;
    {
        St_Document loaded(".kro");
        SaveAndLoad(loaded);
        const St_Storage& strip =
            (*loaded.GetDocument().FindElement<St_Array<St_Storage>>("Strips"))[5];
        ASSERT_EQ(strip.GetSize(), 3u);
        for (const auto& [key, fragment] : strip)
            EXPECT_TRUE(key.mName.IsBorrowed()) << key.mName.c_str();
        copied = strip.begin()->first;
        EXPECT_FALSE(copied.mName.IsBorrowed());

        St_Serial encoded;
        encoded.Reserve(256);
        strip.Write(encoded);
        encoded.ResetReadPositions();
        std::unique_ptr<St_Fragment> read = ReadFragment(encoded);
        ASSERT_NE(read, nullptr);
        for (const auto& [key, fragment] : static_cast<const St_Storage&>(*read))
            EXPECT_FALSE(key.mName.IsBorrowed()) << key.mName.c_str();
    }
    EXPECT_STREQ(copied.mName.c_str(), "Fader");
    EXPECT_EQ(copied.mType, eSt_Int32);
}

// Whatever a caller does to a loaded tree (entries added, replaced and removed, arrays grown and
// emptied, serials rewritten and extended, storages cleared and refilled, a second load into
// the same document) gives the tree that the same steps give to one built in memory.
TEST_F(St_ArenaTest, ALoadedTreeChangesAsOneBuiltInMemory)
{
    auto change = [](St_Storage& ioTree)
    {
        for (int32_t i = 0; i < 200; ++i)
            ioTree.ProvideElement<St_Int32>(Cmn_String("Added ") + Cmn_String(i))->mValue = i;
        EXPECT_TRUE(ioTree.RemoveElement<St_Storage>("Setup"));
        ioTree.SetElement("Snapshots", std::make_unique<St_Array<St_Serial>>());
        auto& strips = *ioTree.FindElement<St_Array<St_Storage>>("Strips");
        strips.SetSize(500);
        strips[499].ProvideElement<St_Bool>("Last")->mValue = true;
        strips[3].Clear();
        strips[3].ProvideElement<St_String>("Name")->mValue = "cleared";
        auto& sends = *strips[7].FindElement<St_Array<St_Int32>>("Sends");
        sends.SetSize(100);
        sends[99].mValue = -99;
        strips[8].FindElement<St_Array<St_Int32>>("Sends")->SetSize(0);
        strips[9].FindElement<St_Array<St_Int32>>("Sends")->SetSize(2);
        St_Serial* grown = strips[10].ProvideElement<St_Serial>("Grown");
        grown->Reserve(2);
        grown->Put(uint16_t(5));
        strips.SetSize(20);
    };
    St_Storage expected;
    Fill(expected);
    St_Serial& expectedBlob =
        *expected.FindElement<St_Storage>("Setup")->FindElement<St_Serial>("Blob");
    St_Document loaded(".kro");
    SaveAndLoad(loaded);
    // A loaded serial is rewritten in the room it was read into, written on beyond it, and
    // rewritten in a smaller one.
    St_Serial& blob =
        *loaded.GetDocument().FindElement<St_Storage>("Setup")->FindElement<St_Serial>("Blob");
    for (St_Serial* serial : {&expectedBlob, &blob})
    {
        serial->Reserve(24);
        for (uint32_t i = 0; i < 5000; ++i)
            serial->Put(i);
    }
    EXPECT_EQ(KtSt::Content(blob), KtSt::Content(expectedBlob));
    for (St_Serial* serial : {&expectedBlob, &blob})
    {
        serial->Reserve(4);
        serial->Put(uint32_t(77));
    }
    EXPECT_EQ(KtSt::Content(blob), KtSt::Content(expectedBlob));

    change(expected);
    change(loaded.GetDocument());
    EXPECT_EQ(KtSt::Encode(loaded.GetDocument()), KtSt::Encode(expected));

    // A second load starts from the file again, the changed tree gone with the first load.
    ASSERT_EQ(loaded.Load(false), eSTResult_Success);
    St_Storage fresh;
    Fill(fresh);
    EXPECT_EQ(KtSt::Encode(loaded.GetDocument()), KtSt::Encode(fresh));
}
