/*
 * Pins down the XML a storage fragment writes and the listing that comparing two fragments gives.
 * Both helpers write into a fresh St_Serial and return its text, so each test builds its own trees
 * and compares strings, mostly whole and in a few places by searching for a tag. Plain forms come
 * first, then the line breaks in hexadecimal data, then differences, from equal trees through
 * changed, removed and added entries to mismatched types. The last test compares generated
 * listings far longer than the 1024 bytes the helpers reserve.
 */
#include "Storage/St_Array.h"
#include "Storage/St_Storage.h"
#include "tests/Storage/Kt_StorageSupport.h"

#include <gtest/gtest.h>

namespace
{
std::string Xml(const St_Fragment& inFragment)
{
    St_Serial out;
    out.Reserve(1024);
    inFragment.WriteXML(out);
    return KtSt::Text(out);
}

// The listing and whether the comparison found a difference.
std::pair<std::string, bool> Diff(const St_Fragment& inOld, const St_Fragment& inNew)
{
    St_Serial out;
    out.Reserve(1024);
    // The old fragment is the one asked, so "removed" means present only in inOld and "added"
    // present only in inNew.
    const bool differs = inOld.Diff(inNew, out);
    return {KtSt::Text(out), differs};
}
} // namespace

TEST(St_Xml, ValueStringAndStorageForms)
{
    St_Storage storage;
    storage.ProvideElement<St_Int32>("Gain")->mValue = 5;
    storage.ProvideElement<St_String>("Name")->mValue = "A&B";
    // Each entry ends its own line, and a further line break stands before the closing tag. That
    // leaves an empty line after the last entry here, and puts the closing tag of the empty
    // storage below on a line of its own.
    EXPECT_EQ(Xml(storage), "<storage size=\"2\"><element name=\"Gain\"><int32>5</int32>\n"
                            "</element>\n<element name=\"Name\"><string>A&amp;B</string>\n"
                            "</element>\n\n</storage>\n");
    EXPECT_EQ(Xml(St_Storage()), "<storage size=\"0\">\n</storage>\n");

    const struct
    {
        // Pointers to the base let one table hold fragments of different types. The 8-bit values
        // -128 and 255 must come out as numbers, not as the single characters a C++ stream would
        // print for such types.
        std::unique_ptr<St_Fragment> mFragment;
        const char* mXml;
    } cases[] = {
        {std::make_unique<St_Int32>(-3), "<int32>-3</int32>\n"},
        {std::make_unique<St_Int8>(-128), "<int8>-128</int8>\n"},
        {std::make_unique<St_UInt8>(255), "<uint8>255</uint8>\n"},
        {std::make_unique<St_Bool>(true), "<bool>1</bool>\n"},
        {std::make_unique<St_UInt64>(UINT64_MAX), "<uint64>18446744073709551615</uint64>\n"},
        {std::make_unique<St_Float64>(0.1), "<float64>0.1</float64>\n"},
        // Twelve significant digits: a whole number keeps its point, and one that rounds up to
        // thirteen digits takes the exponent form.
        {std::make_unique<St_Float64>(123456789012.0), "<float64>123456789012.</float64>\n"},
        {std::make_unique<St_Float64>(999999999999.5), "<float64>1.e+012</float64>\n"},
        {std::make_unique<St_String>(Cmn_String("<\"'&>")),
         "<string>&lt;&quot;&apos;&amp;&gt;</string>\n"},
    };
    for (const auto& item : cases)
        EXPECT_EQ(Xml(*item.mFragment), item.mXml);

    // An entry's name needs escaping just as a string's value does, since XML does not allow a
    // bare '<' in an attribute.
    St_Storage special;
    special.ProvideElement<St_Bool>("a<b");
    EXPECT_NE(Xml(special).find("<element name=\"a&lt;b\">"), std::string::npos);
}

TEST(St_Xml, HexadecimalFormsBreakEverySixtyFourBytes)
{
    St_Raw raw;
    std::vector<uint8_t> bytes(65);
    // No two bytes are equal, so a misplaced one shows. The last is 64 * 3 = 192, the "c0"
    // expected below, and still fits in a byte.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 3);
    std::string line;
    for (size_t i = 0; i < 64; ++i)
    {
        // Room for two digits, the space and the terminating null.
        char pair[4];
        std::snprintf(pair, sizeof pair, "%02x ", bytes[i]);
        line += pair;
    }
    raw.SetData(bytes.data(), 64);
    // The break follows the 64th byte at once, even when no byte comes after it. With 65 bytes the
    // last one therefore stands alone on the second line, directly before the closing tag.
    EXPECT_EQ(Xml(raw), "<raw size=\"64\">" + line + "\n</raw>\n");
    raw.SetData(bytes.data(), 65);
    EXPECT_EQ(Xml(raw), "<raw size=\"65\">" + line + "\nc0 </raw>\n");

    // A serial restarts the count at each chunk.
    St_Serial serial;
    // The first write fills the two reserved bytes, so the third byte lands in another chunk. The
    // expected text still runs on from "02" to "ab" without a break.
    serial.Reserve(2);
    serial.Write("\x01\x02", 2);
    serial.Write("\xAB", 1);
    EXPECT_EQ(Xml(serial), "<serial size=\"3\">01 02 ab </serial>\n");

    St_Array<St_Int16> array;
    array.SetSize(2);
    // Index 1 is listed as number="2", because listings count from one. Element 0 is left
    // untouched and shows the 0 it has after SetSize.
    array[1].mValue = -1;
    EXPECT_EQ(Xml(array),
              "<array type=\"int16\" size=\"2\"><element number=\"1\"><int16>0</int16>\n"
              "</element>\n<element number=\"2\"><int16>-1</int16>\n</element>\n"
              "</array>\n");
}

TEST(St_Xml, EqualTreesHaveNoDifference)
{
    St_Storage left, right;
    for (St_Storage* storage : {&left, &right})
    {
        storage->ProvideElement<St_Int32>("Gain")->mValue = 5;
        storage->ProvideElement<St_Array<St_Storage>>("Strips")->SetSize(3);
    }
    EXPECT_EQ(Diff(left, right), std::make_pair(std::string(), false));
}

TEST(St_Xml, ChangedRemovedAndAddedEntries)
{
    St_Storage before, after;
    before.ProvideElement<St_Int32>("Gain")->mValue = 5;
    after.ProvideElement<St_Int32>("Gain")->mValue = 6;
    // The root tag of a difference is "Storage", with a capital, unlike the "storage" of the plain
    // form. A single size is given when both sides hold equally many entries; unequal counts, as
    // below, give oldSize and newSize.
    EXPECT_EQ(Diff(before, after),
              std::make_pair(std::string("<Storage size=\"1\"><element name=\"Gain\"><OldValue>"
                                         "<int32>5</int32>\n</OldValue><NewValue><int32>6</int32>"
                                         "\n</NewValue></element>\n</Storage>\n"),
                             true));

    St_Storage two, one;
    two.ProvideElement<St_Int32>("A");
    two.ProvideElement<St_Int32>("B");
    one.ProvideElement<St_Int32>("A");
    // "A" is equal on both sides and stays out of the listing. The removed "B" is shown with its
    // old value, here the 0 of an integer that was never set.
    EXPECT_EQ(Diff(two, one).first,
              "<Storage oldSize=\"2\" newSize=\"1\"><element name=\"B\" change=\"removed\">"
              "<int32>0</int32>\n</element>\n</Storage>\n");
    // Unlike a removed entry, an added one names its type in the tag.
    EXPECT_EQ(Diff(one, two).first,
              "<Storage oldSize=\"1\" newSize=\"2\"><element name=\"B\" type=\"int32\" "
              "change=\"added\"><int32>0</int32>\n</element>\n</Storage>\n");

    // A renamed entry, and one whose type changed, are each listed as removed and added.
    St_Storage renamedOld, renamedNew;
    renamedOld.ProvideElement<St_Int32>("A");
    renamedNew.ProvideElement<St_Int32>("B");
    // Only the two tags are searched for, which leaves the order of removal and addition open.
    const std::string renamed = Diff(renamedOld, renamedNew).first;
    EXPECT_NE(renamed.find("<element name=\"A\" change=\"removed\">"), std::string::npos);
    EXPECT_NE(renamed.find("<element name=\"B\" type=\"int32\" change=\"added\">"),
              std::string::npos);
    St_Storage typedOld, typedNew;
    typedOld.ProvideElement<St_Int32>("Level");
    typedNew.ProvideElement<St_String>("Level");
    const std::string retyped = Diff(typedOld, typedNew).first;
    EXPECT_NE(retyped.find("<element name=\"Level\" change=\"removed\"><int32>"),
              std::string::npos);
    EXPECT_NE(retyped.find("<element name=\"Level\" type=\"string\" change=\"added\">"),
              std::string::npos);
}

TEST(St_Xml, NestedListingsNameOnlyWhatChanged)
{
    St_Storage before, after;
    // Both trees start with faders 0, 1 and 2. Then one tree gets 9 at index 1 and a fourth strip,
    // so the listing names element 2, with 1 against 9, and element 4 as added, while elements 1
    // and 3 stay out.
    for (St_Storage* storage : {&before, &after})
    {
        auto* strips = storage->ProvideElement<St_Array<St_Storage>>("Strips");
        strips->SetSize(3);
        for (uint32_t i = 0; i < 3; ++i)
            (*strips)[i].ProvideElement<St_Int32>("Fader")->mValue = int32_t(i);
    }
    (*after.FindElement<St_Array<St_Storage>>("Strips"))[1].FindElement<St_Int32>("Fader")->mValue =
        9;
    // Growing the array must keep the first three strips as they are, or their faders would turn
    // up in the listing too.
    after.FindElement<St_Array<St_Storage>>("Strips")->SetSize(4);
    EXPECT_EQ(Diff(before, after).first,
              "<Storage size=\"1\"><element name=\"Strips\"><array oldSize=\"3\" newSize=\"4\">"
              "<element number=\"2\"><Storage size=\"1\"><element name=\"Fader\"><OldValue>"
              "<int32>1</int32>\n</OldValue><NewValue><int32>9</int32>\n</NewValue></element>\n"
              "</Storage>\n</element>\n<element number=\"4\" change=\"added\">"
              "<storage size=\"0\">\n</storage>\n</element>\n</array>\n</element>\n"
              "</Storage>\n");
}

TEST(St_Xml, MismatchedKindsAreReported)
{
    St_Storage before, after;
    before.ProvideElement<St_Array<St_Int32>>("Routing");
    after.ProvideElement<St_Array<St_Bool>>("Routing");
    KtSt::LogMark mark;
    // Both entries are arrays, but of different element types. The expected outcome is one logged
    // condition, an empty listing and false, so a false result alone does not prove two trees
    // equal.
    EXPECT_EQ(Diff(before, after), std::make_pair(std::string(), false));
    EXPECT_EQ(mark.Reports(), std::vector<std::string>{
                                  "iter->second->GetType() == otherItem->second->GetType() && "
                                  "iter->second->GetSubType() == otherItem->second->GetSubType()"});

    St_Serial serial;
    serial.Reserve(4);
    serial.Write("\x01", 1);
    const auto [text, differs] = Diff(serial, St_Int32(1));
    EXPECT_TRUE(differs);
    EXPECT_EQ(text, "St_Serial::Diff Error: Unexpected type!_T(<OldValue><serial size=\"1\">01 "
                    "</serial>\n</OldValue><NewValue><int32>1</int32>\n</NewValue>");

    // Here the listing is the message alone, without either value, and the result still counts as
    // a difference.
    EXPECT_EQ(Diff(St_Int32(1), St_Storage()),
              std::make_pair(std::string("St_Element diff Error"), true));
}

// A listing of a million elements removed with their storage entry, and of a hundred thousand
// removed one by one from their array: however many chunks a listing spans, each append goes
// straight to its end.
TEST(St_Xml, AMillionElementDifferenceListsEveryElement)
{
    // Sets every third flag, starting with the first: numbers 1, 4 and 7 are true, the ones
    // between false. The elements lambda repeats this pattern with i % 3, so the two must change
    // together.
    auto flags = [](uint32_t inCount)
    {
        St_Storage storage;
        auto* array = storage.ProvideElement<St_Array<St_Bool>>("Flags");
        array->SetSize(inCount);
        for (uint32_t i = 0; i < inCount; i += 3)
            (*array)[i].mValue = true;
        return storage;
    };
    auto elements = [](uint32_t inCount, const char* inChange)
    {
        std::string text;
        text.reserve(size_t(inCount) * 64);
        for (uint32_t i = 0; i < inCount; ++i)
        {
            text += "<element number=\"";
            text += std::to_string(i + 1);
            text += "\"";
            text += inChange;
            text += i % 3 == 0 ? "><bool>1</bool>\n</element>\n" : "><bool>0</bool>\n</element>\n";
        }
        return text;
    };
    // The two new trees lead to different listings. Without the entry, the whole array appears in
    // its plain form inside one removed entry; with an empty array under the same name, the arrays
    // are compared and each element carries its own change="removed".
    St_Storage withoutArray, withEmptyArray;
    withEmptyArray.ProvideElement<St_Array<St_Bool>>("Flags");
    const struct
    {
        uint32_t mCount;
        // A reference, not a copy: the storages above must outlive the table.
        const St_Storage& mNew;
        const char* mHead;
        const char* mChange;
    } cases[] = {
        {1000000, withoutArray,
         "<Storage oldSize=\"1\" newSize=\"0\"><element name=\"Flags\" change=\"removed\">"
         "<array type=\"bool\" size=\"1000000\">",
         ""},
        {100000, withEmptyArray,
         "<Storage size=\"1\"><element name=\"Flags\"><array oldSize=\"100000\" newSize=\"0\">",
         " change=\"removed\""},
    };
    for (const auto& item : cases)
    {
        const std::string expected =
            item.mHead + elements(item.mCount, item.mChange) + "</array>\n</element>\n</Storage>\n";
        const auto [listing, differs] = Diff(flags(item.mCount), item.mNew);
        EXPECT_TRUE(differs);
        EXPECT_EQ(listing.size(), expected.size());
        // EXPECT_EQ would print both strings on a failure, and the longer listing is about 50 MB.
        // The size check before it gives a short first hint.
        EXPECT_TRUE(listing == expected) << "the listings differ";
    }
}
