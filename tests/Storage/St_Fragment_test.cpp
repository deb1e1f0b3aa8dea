/*
 * Checks how fragments turn into bytes and back, and how storages and arrays behave in memory.
 * Most tests build a tree of fragments, encode it and compare exact bytes, or decode bytes by hand
 * and look entries up by type and name. Encoding what was decoded is the usual proof that nothing
 * was lost. Input that can't be read has to give a null fragment, and a log mark set beforehand
 * shows which failed conditions were reported. Later tests hold raw pointers across changes, moves
 * and clearing to pin down who owns what was read.
 */
#include "Storage/St_Array.h"
#include "Storage/St_Storage.h"
#include "tests/Storage/Kt_StorageSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using KtSt::Bytes;

namespace
{
// Copies the bytes into a fresh serial and lets ReadFragment choose the fragment's type from the
// leading byte. The caller owns the result, which is null when the read fails, so tests check it
// before use. The serial ends with this call while the fragment is still used afterwards.
std::unique_ptr<St_Fragment> Decode(const Bytes& inBytes)
{
    St_Serial serial;
    KtSt::Fill(serial, inBytes);
    return ReadFragment(serial);
}

// A storage is its type byte 0x0B, a 32-bit little-endian count and then the entries. Each entry
// is a name, written as a string fragment (0x0A, characters, closing zero), followed by the value
// with its own type byte. Here that is two entries: Gain as int32 (0x06) 5, then Name as string
// Kick.
const Bytes cGainAndName = {0x0B, 0x02, 0x00, 0x00, 0x00, 0x0A, 'G',  'a', 'i', 'n',
                            0x00, 0x06, 0x05, 0x00, 0x00, 0x00, 0x0A, 'N', 'a', 'm',
                            'e',  0x00, 0x0A, 'K',  'i',  'c',  'k',  0x00};
} // namespace

TEST(St_Fragment, StorageEncodesEntriesInKeyOrderWhateverTheInsertionOrder)
{
    St_Storage storage;
    // Name goes in before Gain, the reverse of the expected bytes, where int32 (6) sorts ahead of
    // string (10).
    storage.ProvideElement<St_String>("Name")->mValue = "Kick";
    storage.ProvideElement<St_Int32>("Gain")->mValue = 5;
    EXPECT_EQ(KtSt::Encode(storage), cGainAndName);

    const auto decoded = Decode(cGainAndName);
    ASSERT_NE(decoded, nullptr);
    // The cast is unchecked. It holds because the bytes start with 0x0B, the type code of a
    // storage.
    auto& read = static_cast<St_Storage&>(*decoded);
    ASSERT_NE(read.FindElement<St_Int32>("Gain"), nullptr);
    EXPECT_EQ(read.FindElement<St_Int32>("Gain")->mValue, 5);
    EXPECT_EQ(read.FindElement<St_String>("Name")->mValue, "Kick");
    EXPECT_EQ(KtSt::Encode(read), cGainAndName);
}

TEST(St_Fragment, EmptyFragmentsAndScalarsEncodeExactly)
{
    St_Array<St_Int32> ints;
    St_Bool yes;
    yes.mValue = true;
    St_Int16 minus;
    minus.mValue = -2;
    St_Float64 one;
    one.mValue = 1.0;
    // The table mixes named fragments with temporaries. Brace initialisation of an aggregate
    // extends the life of a temporary bound to a reference member, so they stay valid for the
    // whole loop. Numbers are little-endian: the int16 -2 is 0xFFFE and gives FE FF, and the
    // double 1.0 ends in F0 3F.
    const struct
    {
        const St_Fragment& mFragment;
        Bytes mBytes;
    } cases[] = {
        {St_Storage(), {0x0B, 0, 0, 0, 0}}, {St_String(), {0x0A, 0}},
        {ints, {0x0C, 0x06, 0, 0, 0, 0}},   {St_Raw(), {0x0E, 0, 0, 0, 0}},
        {St_Serial(), {0x0D, 0, 0, 0, 0}},  {yes, {0x01, 0x01}},
        {minus, {0x04, 0xFE, 0xFF}},        {one, {0x10, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F}},
    };
    for (const auto& item : cases)
    {
        EXPECT_EQ(KtSt::Encode(item.mFragment), item.mBytes) << item.mFragment.GetTypeName();
        const auto decoded = Decode(item.mBytes);
        ASSERT_NE(decoded, nullptr) << item.mFragment.GetTypeName();
        // Comparing the bytes again, rather than the values, lets one check serve every fragment
        // type.
        EXPECT_EQ(KtSt::Encode(*decoded), item.mBytes) << item.mFragment.GetTypeName();
    }
}

TEST(St_Fragment, KeysOrderByTypeThenCaseSensitiveName)
{
    // Type and name together form the key, so an int32 and a string can both be called Level.
    // Types compare as numbers, which puts 6 before 10 although the text "10" would sort first.
    // Within type 6 the names compare by character code: A (65), L (76), a (97).
    St_Storage storage;
    storage.ProvideElement<St_String>("Level")->mValue = "x";
    storage.ProvideElement<St_Int32>("Level")->mValue = 1;
    storage.ProvideElement<St_Int32>("a");
    storage.ProvideElement<St_Int32>("A");
    EXPECT_EQ(storage.GetSize(), 4u);
    std::vector<std::string> order;
    for (const auto& [key, fragment] : storage)
        order.push_back(std::to_string(key.mType) + key.mName.c_str());
    EXPECT_EQ(order, (std::vector<std::string>{"6A", "6Level", "6a", "10Level"}));
}

TEST(St_Fragment, GetOnAMissAddsADefaultEntryThatIsWritten)
{
    St_Storage storage;
    // Starts as null so that the check after the miss proves Get pointed it at the new entry.
    St_Int32* value = nullptr;
    EXPECT_FALSE(storage.Get("Gain", value));
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->mValue, 0);
    // The same call now succeeds, because the miss before it added the entry.
    EXPECT_TRUE(storage.Get("Gain", value));
    EXPECT_EQ(KtSt::Encode(storage),
              (Bytes{0x0B, 1, 0, 0, 0, 0x0A, 'G', 'a', 'i', 'n', 0, 0x06, 0, 0, 0, 0}));
    // The name exists, but only under int32. Finding or removing it as a string therefore misses
    // and leaves the int32 entry for the next removal.
    EXPECT_EQ(storage.FindElement<St_String>("Gain"), nullptr);
    EXPECT_FALSE(storage.RemoveElement<St_String>("Gain"));
    EXPECT_TRUE(storage.RemoveElement<St_Int32>("Gain"));
    EXPECT_EQ(storage.GetSize(), 0u);
}

TEST(St_Fragment, AnArrayIsNeverSeenAsOneOfAnotherElementType)
{
    St_Storage storage;
    storage.ProvideElement<St_Array<St_Int32>>("Routing")->SetSize(3);
    // Arrays of either kind encode with type byte 0x0C and differ only in the element type after
    // it. The lookup has to check that too, or the caller would get int32 elements typed as bools.
    EXPECT_EQ(storage.FindElement<St_Array<St_Bool>>("Routing"), nullptr);
    EXPECT_FALSE(storage.RemoveElement<St_Array<St_Bool>>("Routing"));
    ASSERT_NE(storage.FindElement<St_Array<St_Int32>>("Routing"), nullptr);
    EXPECT_EQ(storage.FindElement<St_Array<St_Int32>>("Routing")->GetSize(), 3u);
}

TEST(St_Fragment, ReadersAcceptAnyOrderAndTheLastDuplicateWins)
{
    const Bytes bytes = {0x0B, 3,   0, 0,    0,           // three entries
                         0x0A, 'B', 0, 0x06, 2, 0, 0, 0,  // B = 2
                         0x0A, 'A', 0, 0x06, 1, 0, 0, 0,  // A = 1
                         0x0A, 'B', 0, 0x06, 3, 0, 0, 0}; // B = 3 again
    const auto decoded = Decode(bytes);
    ASSERT_NE(decoded, nullptr);
    auto& storage = static_cast<St_Storage&>(*decoded);
    // Three entries were read but B came twice, so two keys remain and B holds the later value, 3.
    EXPECT_EQ(storage.GetSize(), 2u);
    EXPECT_EQ(storage.FindElement<St_Int32>("A")->mValue, 1);
    EXPECT_EQ(storage.FindElement<St_Int32>("B")->mValue, 3);
}

TEST(St_Fragment, DamagedEncodingsFailTheRead)
{
    // The count says three but only two bools follow; the loop appends the third entry with a bad
    // type, so the count itself is right.
    const Bytes twoGood = {0x0B, 3, 0, 0, 0, 0x0A, 'A', 0, 0x01, 1, 0x0A, 'B', 0, 0x01, 0};
    // Valid codes run from 1 to 0x10, so these are the values just outside either end.
    for (const uint8_t badType : {0x11, 0x00})
    {
        KtSt::LogMark mark;
        Bytes bytes = twoGood;
        bytes.insert(bytes.end(), {0x0A, 'C', 0, badType, 0});
        St_Serial serial;
        KtSt::Fill(serial, bytes);
        St_Storage storage;
        // Read is called on a storage of our own instead of going through Decode, which returns
        // null on failure and would leave no entries to count.
        EXPECT_FALSE(storage.Read(serial));
        EXPECT_EQ(storage.GetSize(), 2u) << "entries before the failure stay";
        EXPECT_EQ(mark.Reports(),
                  std::vector<std::string>{
                      "inSerial.PeekType(type) && type > 0 && type < eSt_Type_Count"});
    }

    const struct
    {
        Bytes mBytes;
        // The condition text expected in the log, or null where the read has to fail without a
        // report, as it does for data that ends early or an element whose type differs from the
        // array's.
        const char* mReport;
    } cases[] = {
        {{0x0C, 0x06, 2, 0, 0, 0, 0x06, 1, 0, 0, 0, 0x07, 1, 0, 0, 0}, nullptr},
        // The room sized for the elements goes with the array when not one of them was read.
        {{0x0C, 0x06, 2, 0, 0, 0, 0x07, 1, 0, 0, 0, 0x06, 1, 0, 0, 0}, nullptr},
        {{0x0C, 0x0C, 0, 0, 0, 0}, "constructor != 0"},
        {{0x0C, 0x00, 0, 0, 0, 0}, "type > 0 && type < eSt_Type_Count"},
        {{0x0C, 0x11, 0, 0, 0, 0}, "type > 0 && type < eSt_Type_Count"},
        {{0x0A, 'K', 'i', 'c', 'k'}, nullptr},
        {{0x0E, 10, 0, 0, 0, 1, 2}, nullptr},
        {{0x06, 1, 0}, nullptr},
        // Counts far beyond the bytes that follow are refused before anything is sized.
        {{0x0C, 0x0B, 0xFF, 0xFF, 0xFF, 0x7F, 0x0B, 0, 0, 0, 0}, nullptr},
        {{0x0B, 0xFF, 0xFF, 0xFF, 0xFF, 0x0A, 0, 0x01, 0}, nullptr},
        {{0x0D, 0xFF, 0xFF, 0xFF, 0xFF, 0}, nullptr},
    };
    for (const auto& item : cases)
    {
        KtSt::LogMark mark;
        EXPECT_EQ(Decode(item.mBytes), nullptr);
        // The null case needs its own empty list, since a std::string can't be built from a null
        // pointer. It also makes an unexpected report fail the test.
        EXPECT_EQ(mark.Reports(), item.mReport ? std::vector<std::string>{item.mReport}
                                               : std::vector<std::string>{});
    }
}

TEST(St_Fragment, DeepNestingIsRefused)
{
    // Each round opens a storage with one entry whose name is empty, and the next round supplies
    // that entry's value. The empty storage added last closes the chain, so the bytes are complete
    // and only the depth can be refused.
    Bytes bytes;
    for (int i = 0; i < 1000; ++i)
        bytes.insert(bytes.end(), {0x0B, 1, 0, 0, 0, 0x0A, 0});
    bytes.insert(bytes.end(), {0x0B, 0, 0, 0, 0});
    EXPECT_EQ(Decode(bytes), nullptr);

    // The same pattern at ten levels has to be accepted, which shows that the refusal above comes
    // from the depth and not from the empty names.
    Bytes shallow;
    for (int i = 0; i < 10; ++i)
        shallow.insert(shallow.end(), {0x0B, 1, 0, 0, 0, 0x0A, 0});
    shallow.insert(shallow.end(), {0x0B, 0, 0, 0, 0});
    EXPECT_NE(Decode(shallow), nullptr);
}

TEST(St_Fragment, ArraysOfEveryKindRoundTrip)
{
    St_Storage storage;
    auto* strips = storage.ProvideElement<St_Array<St_Storage>>("Strips");
    strips->SetSize(40);
    for (uint32_t i = 0; i < 40; ++i)
        (*strips)[i].ProvideElement<St_String>("Name")->mValue = Cmn_String(int32_t(i));
    auto* serials = storage.ProvideElement<St_Array<St_Serial>>("Lists");
    // Element 0 stays empty, so both an empty and a filled serial make the round trip.
    serials->SetSize(2);
    (*serials)[1].Reserve(8);
    (*serials)[1].Write("abc", 3);
    auto* raws = storage.ProvideElement<St_Array<St_Raw>>("Blocks");
    raws->SetSize(1);
    (*raws)[0].SetData("xyz", 3);
    storage.ProvideElement<St_Array<St_Float32>>("Levels")->SetSize(3);
    // Growing relocates the storages: their maps must survive the move.
    strips->SetSize(200);
    EXPECT_EQ((*strips)[39].FindElement<St_String>("Name")->mValue, "39");

    const Bytes bytes = KtSt::Encode(storage);
    const auto decoded = Decode(bytes);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(KtSt::Encode(*decoded), bytes);

    // A damaged file's bool may hold any byte: all but 0 read as true.
    const auto flags = Decode({0x0C, 0x01, 3, 0, 0, 0, 0x01, 0x02, 0x01, 0x00, 0x01, 0xFF});
    ASSERT_NE(flags, nullptr);
    // The stored bytes 02, 00 and FF come back as 01, 00 and 01: a bool is written from its value,
    // not from the byte it was read from.
    EXPECT_EQ(KtSt::Encode(*flags),
              (Bytes{0x0C, 0x01, 3, 0, 0, 0, 0x01, 0x01, 0x01, 0x00, 0x01, 0x01}));
}

TEST(St_Fragment, ArrayCapacityFollowsTheGrowAndShrinkRule)
{
    St_Array<St_Int32> array;
    array.SetSize(5);
    // Growing past the capacity reserves ten slots more than the size: 5 gives 15, 90 gives 100
    // and 990 gives 1000.
    EXPECT_EQ(array.GetCapacity(), 15u);
    array.SetSize(90);
    EXPECT_EQ(array.GetCapacity(), 100u);
    array.SetSize(50); // 50 unused slots stay under 10,240 bytes
    EXPECT_EQ(array.GetCapacity(), 100u);
    array.SetSize(990);
    EXPECT_EQ(array.GetCapacity(), 1000u);
    array[989].mValue = 7;
    // Index 9 is the last element kept by the cut to ten, so its value shows that shrinking
    // carries the survivors over.
    array[9].mValue = 9;
    array.SetSize(10);
    // With 990 of 1000 slots unused the room is given back, down to the size plus ten again.
    EXPECT_EQ(array.GetCapacity(), 20u);
    EXPECT_EQ(array[9].mValue, 9);
    array.SetSize(0);
    // Size zero frees everything instead of keeping ten spare slots.
    EXPECT_EQ(array.GetCapacity(), 0u);

    // A read array of values takes the capacity that setting its size gives.
    const auto read = Decode({0x0C, 0x06, 5, 0, 0, 0,    0x06, 1, 0, 0, 0,    0x06, 2, 0, 0, 0,
                              0x06, 3,    0, 0, 0, 0x06, 4,    0, 0, 0, 0x06, 5,    0, 0, 0});
    ASSERT_NE(read, nullptr);
    const auto& values = static_cast<const St_Array<St_Int32>&>(*read);
    EXPECT_EQ(values.GetCapacity(), 15u);
    EXPECT_EQ(values[4].mValue, 5);
}

// Storages of an array mostly repeat their names place by place; a name that only begins like the
// one read at its place before, or that it only begins like, is still read whole.
TEST(St_Fragment, NamesReadPlaceByPlaceComeBackWhole)
{
    St_Storage written;
    auto* strips = written.ProvideElement<St_Array<St_Storage>>("Strips");
    // Neighbouring names are prefixes of each other in both directions: Gains extends Gain, Gai
    // cuts it short, and the empty name begins every other. All of them sort before Trim, so they
    // share the first place in each storage while Trim repeats at the second.
    const char* const names[] = {"Gain", "Gains", "Gai", "Gain", "", "Gain"};
    strips->SetSize(std::size(names));
    for (uint32_t i = 0; i < std::size(names); ++i)
    {
        (*strips)[i].ProvideElement<St_Int32>(names[i])->mValue = int32_t(i);
        (*strips)[i].ProvideElement<St_Int32>("Trim")->mValue = -int32_t(i);
    }
    const Bytes bytes = KtSt::Encode(written);
    const auto decoded = Decode(bytes);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(KtSt::Encode(*decoded), bytes);
    const auto& read =
        *static_cast<St_Storage&>(*decoded).FindElement<St_Array<St_Storage>>("Strips");
    for (uint32_t i = 0; i < std::size(names); ++i)
        EXPECT_EQ(read[i].FindElement<St_Int32>(names[i])->mValue, int32_t(i)) << names[i];
}

// The storages of an array mostly repeat their names place by place, and their values are then
// made straight from the bytes: they read as any other entry, damaged ones included.
TEST(St_Fragment, ValuesAfterARepeatedNameReadAsAnyOther)
{
    // Key order puts Mute (bool, 1) first, Trim (int16, 4) next and Pan (float64, 16) last in each
    // strip. The damage below relies on this, and on the last strip's Mute being true.
    St_Storage written;
    auto* strips = written.ProvideElement<St_Array<St_Storage>>("Strips");
    strips->SetSize(3);
    for (uint32_t i = 0; i < 3; ++i)
    {
        (*strips)[i].ProvideElement<St_Bool>("Mute")->mValue = i != 1;
        (*strips)[i].ProvideElement<St_Int16>("Trim")->mValue = int16_t(-int32_t(i));
        (*strips)[i].ProvideElement<St_Float64>("Pan")->mValue = 0.25 * i;
    }
    const Bytes bytes = KtSt::Encode(written);
    const auto decoded = Decode(bytes);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(KtSt::Encode(*decoded), bytes);

    // The last strip's Mute: its name, then its type byte and value.
    const Bytes mute = {0x0A, 'M', 'u', 't', 'e', 0x00, 0x01, 0x01};
    // Searching for the last match lands in the third strip, where the name has already been read
    // at the same place in earlier strips.
    const auto at = std::find_end(bytes.begin(), bytes.end(), mute.begin(), mute.end());
    ASSERT_NE(at, bytes.end());
    // Offset 7 skips the string type byte, four letters, the closing zero and the bool's type
    // byte. The byte before it is thus the type, which is overwritten further down.
    const size_t value = size_t(at - bytes.begin()) + 7;
    Bytes damaged = bytes;
    damaged[value] = 0x02;
    const auto anyByte = Decode(damaged);
    ASSERT_NE(anyByte, nullptr);
    EXPECT_EQ(KtSt::Encode(*anyByte), bytes) << "a bool's byte but 0 reads as true";

    for (const uint8_t badType : {0x11, 0x00})
    {
        KtSt::LogMark mark;
        // Starts again from the intact bytes, so each round has a single damaged byte.
        damaged = bytes;
        damaged[value - 1] = badType;
        EXPECT_EQ(Decode(damaged), nullptr);
        EXPECT_EQ(mark.Reports(),
                  std::vector<std::string>{
                      "inSerial.PeekType(type) && type > 0 && type < eSt_Type_Count"});
    }
    // Data that ends within the last value.
    KtSt::LogMark mark;
    // The data ends with the last strip's Pan, a double of eight bytes, so dropping three leaves
    // five of them.
    EXPECT_EQ(Decode(Bytes(bytes.begin(), bytes.end() - 3)), nullptr);
    EXPECT_EQ(mark.Reports(), std::vector<std::string>{});
}

// A storage read from a file keeps most of its fragments together: each must stay where it is,
// and alive, however the storage changes around it.
TEST(St_Fragment, ReadFragmentsStayValidWhileTheirStorageChanges)
{
    St_Storage written;
    for (int32_t i = 0; i < 60; ++i)
        written.ProvideElement<St_Int32>(Cmn_String("Value ") + Cmn_String(i))->mValue = i;
    // Larger fragments than the block plans for, beyond what its room holds.
    for (int32_t i = 0; i < 40; ++i)
        written.ProvideElement<St_Storage>(Cmn_String("Sub ") + Cmn_String(i))
            ->ProvideElement<St_String>("Name")
            ->mValue = Cmn_String(i);
    const auto decoded = Decode(KtSt::Encode(written));
    ASSERT_NE(decoded, nullptr);
    auto& storage = static_cast<St_Storage&>(*decoded);
    // Both pointers are taken before the storage changes and read again afterwards without a new
    // lookup; that is what tests that the fragments stay put.
    St_Int32* first = storage.FindElement<St_Int32>("Value 0");
    St_Storage* last = storage.FindElement<St_Storage>("Sub 39");
    ASSERT_TRUE(first != nullptr && last != nullptr);

    for (int32_t i = 0; i < 300; ++i)
        storage.ProvideElement<St_Bool>(Cmn_String("Added ") + Cmn_String(i))->mValue = true;
    EXPECT_TRUE(storage.RemoveElement<St_Int32>("Value 1"));
    // Replaces a fragment that came from the read with one allocated on its own, so the storage
    // has to release each in its own way.
    storage.SetElement("Value 2", std::make_unique<St_Int32>(-2));
    EXPECT_EQ(first->mValue, 0);
    EXPECT_EQ(last->FindElement<St_String>("Name")->mValue, "39");
    EXPECT_EQ(storage.FindElement<St_Int32>("Value 2")->mValue, -2);
    // 100 entries read, 300 added and one removed make 399. Setting Value 2 replaced an entry and
    // doesn't change the count.
    EXPECT_EQ(storage.GetSize(), 399u);

    // The same tree built in memory encodes alike.
    EXPECT_TRUE(written.RemoveElement<St_Int32>("Value 1"));
    written.ProvideElement<St_Int32>("Value 2")->mValue = -2;
    for (int32_t i = 0; i < 300; ++i)
        written.ProvideElement<St_Bool>(Cmn_String("Added ") + Cmn_String(i))->mValue = true;
    EXPECT_EQ(KtSt::Encode(storage), KtSt::Encode(written));

    // Moved (as an array relocates its storages) and cleared, it holds nothing of the old block.
    St_Storage moved(std::move(storage));
    // The fragment now belongs to the storage moved to and keeps its address. Clearing that
    // storage ends it, so neither pointer may be used after the next line.
    EXPECT_EQ(first->mValue, 0);
    moved.Clear();
    EXPECT_EQ(moved.GetSize(), 0u);
    moved.ProvideElement<St_Int32>("Again")->mValue = 1;
    EXPECT_EQ(KtSt::Encode(moved),
              (Bytes{0x0B, 1, 0, 0, 0, 0x0A, 'A', 'g', 'a', 'i', 'n', 0, 0x06, 1, 0, 0, 0}));
}

// A storage that was read and then moved from takes new entries of its own: they outlive the
// storage it moved to, whose block they must not use.
TEST(St_Fragment, AStorageMovedFromTakesNoRoomOfTheOneItMovedTo)
{
    const auto decoded = Decode(cGainAndName);
    ASSERT_NE(decoded, nullptr);
    auto& source = static_cast<St_Storage&>(*decoded);
    {
        // The inner scope destroys the new owner, along with what was read, before the source gets
        // its new entries.
        St_Storage moved(std::move(source));
        EXPECT_EQ(moved.FindElement<St_Int32>("Gain")->mValue, 5);
    }
    for (int32_t i = 0; i < 40; ++i)
        source.ProvideElement<St_Int32>(Cmn_String("Value ") + Cmn_String(i))->mValue = i;
    // Exactly 40, so Gain and Name left with the move and didn't stay behind.
    EXPECT_EQ(source.GetSize(), 40u);
    EXPECT_EQ(source.FindElement<St_Int32>("Value 39")->mValue, 39);
}

TEST(St_Fragment, ElementsCompareByTypeSizeAndBytes)
{
    St_String kick1(Cmn_String("Kick")), kick2(Cmn_String("Kick"));
    EXPECT_TRUE(kick1.IsEqual(kick2));
    // The four value bytes are the same, all zero, so only the type tells these apart.
    EXPECT_FALSE(St_Int32(0).IsEqual(St_UInt32(0)));
    // Equal as numbers, but the sign bit differs.
    EXPECT_FALSE(St_Float32(0.0f).IsEqual(St_Float32(-0.0f)));
    // A NaN never equals itself as a number, yet two with the same bytes count as equal here.
    EXPECT_TRUE(St_Float64(std::nan("")).IsEqual(St_Float64(std::nan(""))));
}

TEST(St_Fragment, TypeNamesAndBadCodes)
{
    EXPECT_EQ(GetTypeName(eSt_UInt16), "uint16");
    EXPECT_EQ(GetTypeName(eSt_Float64), "float64");
    KtSt::LogMark mark;
    // 17 is one past the last valid code, float64 at 16, and 0 lies just below the first. Each
    // call still returns a usable name and adds one report, hence the two copies expected.
    EXPECT_EQ(GetTypeName(17), "Unknown type");
    EXPECT_EQ(GetTypeName(0), "Unknown type");
    EXPECT_EQ(mark.Reports(), std::vector<std::string>(2, "inType > 0 && inType < eSt_Type_Count"));
}
