// The image codec: the exact token streams the encoder writes, round trips of both methods, and
// damaged or truncated blocks refused with a report without a byte read or written outside.
#include "Utilities/PngConvertor/BIN_EncodeDecode.h"

#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Utilities/PngConvertor/Kt_CodecExercise.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

using testing::HasSubstr;
using Bytes = std::vector<uint8_t>;

namespace
{
Bytes Repeat(const Bytes& inPart, int inTimes)
{
    Bytes out;
    for (int i = 0; i < inTimes; ++i)
    {
        out.insert(out.end(), inPart.begin(), inPart.end());
    }
    return out;
}

Bytes Concat(std::initializer_list<Bytes> inParts)
{
    Bytes out;
    for (const Bytes& part : inParts)
    {
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

// Both ends are included. The counter is an int because a uint8_t one would wrap from 255 to 0 and
// never end FromTo(0, 255).
Bytes FromTo(int inFirst, int inLast)
{
    Bytes out;
    for (int v = inFirst; v <= inLast; ++v)
    {
        out.push_back(static_cast<uint8_t>(v));
    }
    return out;
}

Bytes AllValues()
{
    return FromTo(0, 255);
}

// Put after AllValues(), this makes every value occur twice except 7 and 9, which occur once and
// so tie as the rarest.
Bytes AllBut7And9()
{
    return Concat({FromTo(0, 6), {8}, FromTo(10, 255)});
}

// Returns only the bytes written, which the encoder shows by moving the cursor. With inRoom 0 the
// room is twice the input plus 16: an escape byte in the data may take two bytes, and the method
// and escape bytes come on top.
Bytes Encode(const Bytes& inData, size_t inRoom = 0)
{
    Bytes out(inRoom ? inRoom : 2 * inData.size() + 16);
    uint8_t* cursor = out.data();
    EXPECT_TRUE(
        BIN_Encode(inData.data(), inData.data() + inData.size(), cursor, out.data() + out.size()));
    out.resize(cursor - out.data());
    return out;
}

// Data that does not compress comes out slightly longer than it went in, hence the spare 64 bytes.
Bytes EncodeZlib(const Bytes& inData)
{
    Bytes out(inData.size() + 64);
    uint8_t* cursor = out.data();
    EXPECT_TRUE(BIN_EncodeZlib(inData.data(), inData.data() + inData.size(), cursor,
                               out.data() + out.size()));
    out.resize(cursor - out.data());
    return out;
}

// Works on its own copy of the block; inCut must not exceed the block's size.
Bytes Truncated(Bytes inBlock, size_t inCut)
{
    inBlock.erase(inBlock.end() - static_cast<ptrdiff_t>(inCut), inBlock.end());
    return inBlock;
}

// Decodes into a target of the size, first filled with 0xA5.
bool Decode(const Bytes& inBlock, size_t inTargetSize, Bytes& outTarget)
{
    // The fill shows which bytes a decode left alone, and assigning it drops what an earlier call
    // put into the same vector.
    outTarget.assign(inTargetSize, 0xA5);
    return BIN_Decode(inBlock.data(), inBlock.data() + inBlock.size(), outTarget.data(),
                      outTarget.data() + outTarget.size());
}
} // namespace

// A method 1 block is the byte 1, the escape byte, then tokens. A byte other than the escape
// stands for itself. The escape followed by 0 or 1 means one or two escape bytes of data; followed
// by 2 or more, that number is a repeat count, and a pattern length and the pattern follow. So {0,
// 5, 1, b} after the header {1, 0} is b five times.
TEST(BIN_Encode, WritesTheShortestTokenStreamTheRulesAllow)
{
    const uint8_t b = 'b';
    const uint8_t a = 'a';
    struct Case
    {
        const char* name;
        Bytes data;
        Bytes encoded;
    };
    // A run costs 3 bytes plus its pattern, so it must cover more than that: four b's tie at 4
    // bytes and stay literals, five win. Two pairs would cost 5 bytes against 4, three pairs 5
    // against 6. A count ends at 255, so 600 b's need a pattern of 3 (200 times), since 2 x 255 is
    // only 510. Mind the brackets: Bytes(4, b) is four b's, but {4, b} is two bytes.
    const Case cases[] = {
        {"empty", {}, {1, 0}},
        {"four equal bytes stay literals", Bytes(4, b), {1, 0, b, b, b, b}},
        {"five equal bytes make a run", Bytes(5, b), {1, 0, 0, 5, 1, b}},
        {"equal coverage keeps the shorter pattern", Bytes(8, b), {1, 0, 0, 8, 1, b}},
        {"600 bytes: one 3-byte run", Bytes(600, b), {1, 0, 0, 200, 3, b, b, b}},
        {"300 bytes: one 2-byte run", Bytes(300, b), {1, 0, 0, 150, 2, b, b}},
        {"two pairs stay literals", {a, b, a, b}, {1, 0, a, b, a, b}},
        {"three pairs make a run", {a, b, a, b, a, b}, {1, 0, 0, 3, 2, a, b}},
        {"the rarest byte is the escape, the lowest on a tie", Concat({AllValues(), AllBut7And9()}),
         Concat({{1, 7, 0, 1, 2, 3, 4, 5, 6, 7, 0}, FromTo(8, 255), AllBut7And9()})},
        {"a single escape byte", Concat({{0}, FromTo(1, 255)}),
         Concat({{1, 0, 0, 0}, FromTo(1, 255)})},
        {"two escape bytes", Concat({{0, 0}, Repeat(FromTo(1, 255), 3)}),
         Concat({{1, 0, 0, 1, 0, 3, 255}, FromTo(1, 255)})},
        {"three escape bytes", Concat({{0, 0, 0}, Repeat(FromTo(1, 255), 4)}),
         Concat({{1, 0, 0, 1, 0, 0, 0, 4, 255}, FromTo(1, 255)})},
        {"input ending in the escape byte", Concat({Repeat(FromTo(1, 255), 2), {0}}),
         Concat({{1, 0, 0, 2, 255}, FromTo(1, 255), {0, 0}})},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Bytes encoded = Encode(c.data);
        EXPECT_EQ(encoded, c.encoded);
        Bytes decoded;
        // The block does not hold the size of its data, so the decoder must be given a target of
        // exactly that size.
        EXPECT_TRUE(Decode(encoded, c.data.size(), decoded));
        EXPECT_EQ(decoded, c.data);
    }
}

TEST(BIN_Encode, StopsWhenTheRoomRunsOut)
{
    const Bytes data = Concat({Bytes(10, 'x'), {'a', 'b', 'c'}});
    // Nine bytes here: 2 of header, 4 for the run of ten x and 3 literals. The rooms 0 to 8
    // therefore end in the header, inside the run and among the literals.
    const size_t full = Encode(data).size();
    for (size_t room = 0; room < full; ++room)
    {
        Bytes out(room + 1, 0xEE); // one guard byte after the room
        uint8_t* cursor = out.data();
        EXPECT_FALSE(BIN_Encode(data.data(), data.data() + data.size(), cursor, out.data() + room))
            << room;
        EXPECT_LE(cursor, out.data() + room);
        EXPECT_EQ(out[room], 0xEE);
    }
}

TEST(BIN_Codec, BothMethodsGiveBackEveryByte)
{
    // The fixed seed gives the same inputs on every run. The noise calls share this generator, so
    // a new one put before others changes the data of those after it.
    std::mt19937 random(31);
    auto noise = [&](size_t inSize, int inValues)
    {
        Bytes out(inSize);
        for (uint8_t& byte : out)
        {
            byte = static_cast<uint8_t>(random() % inValues);
        }
        return out;
    };
    // Pixel-like data: a premultiplied gradient with transparent margins.
    Bytes pixels;
    for (int y = 0; y < 20; ++y)
    {
        for (int x = 0; x < 40; ++x)
        {
            const uint8_t alpha = x < 4 || x >= 36 ? 0 : 255;
            const uint8_t grey = static_cast<uint8_t>(alpha ? 40 + y * 3 : 0);
            pixels.insert(pixels.end(), {grey, grey, grey, alpha});
        }
    }
    // The 70000 sevens are more than one run can cover (255 times a pattern of 255 is 65025), so
    // they need several tokens. In the pixels, each row repeats one 4-byte pixel 32 times between
    // its transparent margins.
    const std::vector<Bytes> inputs = {
        {},
        {0},
        noise(1000, 256),
        noise(5000, 3),
        Repeat(noise(300, 256), 3),
        Repeat({7}, 70000),
        Concat({Bytes(254, 9), noise(17, 2), Bytes(1000, 0)}),
        pixels,
    };
    for (size_t i = 0; i < inputs.size(); ++i)
    {
        SCOPED_TRACE(i);
        // The decoder is not told the method: it has to take it from the first byte of each block.
        for (const Bytes& block : {Encode(inputs[i]), EncodeZlib(inputs[i])})
        {
            Bytes decoded;
            EXPECT_TRUE(Decode(block, inputs[i].size(), decoded));
            EXPECT_EQ(decoded, inputs[i]);
        }
    }
}

TEST(BIN_Decode, RefusesDamagedBlocksWithAReport)
{
    struct Case
    {
        const char* name;
        Bytes block;
        size_t targetSize;
        Bytes decodedPart;  // what the target holds after the refusal
        const char* report; // null: refused without a report
    };
    // The reports are the texts of conditions in the decoder, so rewording one there means
    // changing it here. In "run beyond the target", 5 times one byte does not fit into 4, and
    // nothing of the run is written. In "pattern beyond the block", 3 pattern bytes are announced
    // and 2 are left. In "two escapes with room for one", the first escape byte fills the target,
    // and it is the 'b' left over that makes the block wrong.
    const Case cases[] = {
        {"empty block", {}, 2, {}, nullptr},
        {"method 0", {0, 'a', 'b'}, 2, {}, nullptr},
        {"method 3", {3, 'a', 'b'}, 2, {}, nullptr},
        {"method 1 without its escape byte", {1}, 0, {}, nullptr},
        {"tokens short of the target", {1, 0, 'a'}, 2, {'a'}, nullptr},
        {"tokens beyond the target", {1, 0, 'a', 'b', 'c'}, 2, {'a', 'b'}, "source == lastsource"},
        {"escape byte at the end", {1, 0, 'a', 0}, 3, {'a'}, "source < lastsource"},
        {"run without its length", {1, 0, 'a', 0, 5}, 6, {'a'}, nullptr},
        {"run beyond the target", {1, 0, 0, 5, 1, 'x'}, 4, {}, "false"},
        {"pattern beyond the block", {1, 0, 0, 2, 3, 'x', 'y'}, 6, {}, "false"},
        {"literal after a run that filled the target",
         {1, 0, 0, 4, 1, 'x', 'y'},
         4,
         {'x', 'x', 'x', 'x'},
         "target <= lasttarget"},
        {"two escapes with room for one, then more tokens",
         {1, 0, 'a', 0, 1, 'b'},
         2,
         {'a', 0},
         "source == lastsource"},
        {"literal into an empty target", {1, 0, 'a'}, 0, {}, "target <= lasttarget"},
        {"zlib stream cut short",
         Truncated(EncodeZlib(Bytes(500, 'q')), 5),
         500,
         {},
         "decompressedData.UnzipFrom(compressedData, lasttarget - target)"},
        {"zlib stream without its header",
         {2, 0x12, 0x34, 0x56},
         8,
         {},
         "decompressedData.UnzipFrom(compressedData, lasttarget - target)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Made anew before each decode, so that a report of an earlier case cannot satisfy this
        // one.
        KtLog::Mark mark;
        Bytes target;
        EXPECT_FALSE(Decode(c.block, c.targetSize, target));
        // Only the start of the target is compared, and an empty decodedPart leaves the contents
        // unchecked here.
        if (!c.decodedPart.empty())
        {
            EXPECT_EQ(Bytes(target.begin(), target.begin() + c.decodedPart.size()), c.decodedPart);
        }
        // An unknown method must be refused before anything is written. The size is tested first
        // because the empty block has no first byte.
        if (c.block.size() >= 1 && (c.block[0] == 0 || c.block[0] == 3))
        {
            EXPECT_EQ(target, Bytes(c.targetSize, 0xA5)); // not touched
        }
        if (c.report)
        {
            EXPECT_THAT(mark.Since(), HasSubstr(c.report));
        }
    }
}

// The counterpart of the refusals above: source and target run out together, starting with a bare
// header for an empty target.
TEST(BIN_Decode, AcceptsBlocksThatFillTheTargetExactly)
{
    Bytes target;
    EXPECT_TRUE(Decode({1, 0}, 0, target));
    EXPECT_TRUE(Decode({1, 0, 0, 4, 1, 'x'}, 4, target));
    EXPECT_EQ(target, Bytes(4, 'x'));
    // The escape is 7 here, so {7, 1} gives two sevens after the 'a'.
    EXPECT_TRUE(Decode({1, 7, 'a', 7, 1}, 3, target)); // a two-byte token may end the block
    EXPECT_EQ(target, (Bytes{'a', 7, 7}));
    // Two escape bytes with room for one: the first fills the target, and the block ends there.
    EXPECT_TRUE(Decode({1, 7, 'a', 7, 1}, 2, target));
    EXPECT_EQ(target, (Bytes{'a', 7}));
}

TEST(BIN_Decode, ZlibFillsOnlyTheTarget)
{
    // A shorter stream leaves the rest as it was; a longer one never writes past the end (the
    // sanitizer watches the exactly sized target).
    Bytes target;
    // Unlike method 1, which refuses tokens that fall short of the target, a zlib block that gives
    // 3 of 5 bytes is accepted.
    EXPECT_TRUE(Decode(EncodeZlib(Bytes(3, 'z')), 5, target));
    EXPECT_EQ(target, (Bytes{'z', 'z', 'z', 0xA5, 0xA5}));
    // Surplus data is no error for zlib either: the first 7 of the 5000 bytes are kept and the
    // decode succeeds.
    EXPECT_TRUE(Decode(EncodeZlib(Bytes(5000, 'z')), 7, target));
    EXPECT_EQ(target, Bytes(7, 'z'));
}

TEST(BIN_FuzzCases, EveryKeptInputDecodesWithoutHarm)
{
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(KT_CODEC_FUZZ_CASES_FOLDER))
    {
        std::ifstream file(entry.path(), std::ios::binary);
        const Bytes input{std::istreambuf_iterator<char>(file), {}};
        // The first two bytes are the target size, low byte first, so {4, 1} asks for 260 bytes. A
        // failed round trip aborts the whole test program, not just this test; inputs under two
        // bytes return at once but are still counted.
        KtBin::ExerciseCodec(input.data(), input.size());
        ++count;
    }
    // Without this an empty folder would pass, as the loop would have run nothing.
    EXPECT_GE(count, 3u);
}
