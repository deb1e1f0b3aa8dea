/*
 * Exercises the byte stream class in memory, through zlib compression and against real files,
 * comparing the results with byte lists built by hand. In memory a stream is a chain of chunks:
 * writes append to the last one, typed reads first merge the chain, and several tests look at the
 * chunk sizes to show that a case really crosses a chunk boundary. Test data comes from a seeded
 * generator, so expected bytes can be made again instead of kept. Misuse is checked through the
 * log: a mark is set before the action, and the reports since then are compared with the exact
 * expression texts. File tests write below the home folder and close the writing stream before
 * they read the file back.
 */
#include "LSCmn/Cmn_FS.h"
#include "Storage/St_Serial.h"
#include "tests/Storage/Kt_StorageSupport.h"
#include "tests/Support/Kt_TestEnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>

#include <zlib.h>

using KtSt::Bytes;

namespace
{
// Walks the chain by its links and collects the used bytes of each chunk, without reading from the
// stream, so that looking does not merge the chain. A stream with no chunk gives an empty list.
std::vector<uint32_t> ChunkSizes(const St_Serial& inSerial)
{
    std::vector<uint32_t> sizes;
    for (const St_SerialChunk* chunk = inSerial.GetFirstChunk(); chunk; chunk = chunk->mSubChunk)
        sizes.push_back(chunk->mUsed);
    return sizes;
}

std::string TestPath(const std::string& inName)
{
    return Kt::HomeFolder() + "/" + inName;
}

// The same size and seed give the same bytes on every call, and a shorter pattern is the beginning
// of a longer one with the same seed. Tests rely on this when they call it again for the expected
// content.
Bytes Pattern(size_t inSize, uint32_t inSeed)
{
    std::mt19937 random(inSeed);
    Bytes bytes(inSize);
    for (auto& byte : bytes)
        byte = static_cast<uint8_t>(random() % 7); // compressible, not trivially
    return bytes;
}
} // namespace

// Writing without reserving first is reported but still works: the ten bytes are stored, in a
// buffer of 16. The whole report list is compared, so a second report would fail the test too.
TEST(St_Serial, AFirstWriteWithoutReserveGetsASixteenByteBuffer)
{
    KtSt::LogMark mark;
    St_Serial serial;
    serial.Write("0123456789", 10);
    EXPECT_EQ(mark.Reports(), std::vector<std::string>{"mData != 0"});
    EXPECT_EQ(serial.GetFirstChunk()->mReserved, 16u);
    EXPECT_EQ(KtSt::Text(serial), "0123456789");
}

// A write that does not fit goes whole into a new chunk and is not split. With a reserve of 100
// the first 60 bytes fit, the next 60 would make 120 and open a second chunk, and the last 30 join
// them there, giving 60 and 90. The 40 bytes left in the first chunk stay unused.
TEST(St_Serial, WritesThatDoNotFitOpenAChunkOfTheGrowSize)
{
    St_Serial serial;
    serial.Reserve(100);
    const Bytes data = Pattern(60, 1);
    serial.Write(data.data(), 60);
    const uint8_t* first = serial.GetFirstChunk()->mData;
    serial.Write(data.data(), 60);
    serial.Write(data.data(), 30);
    EXPECT_EQ(ChunkSizes(serial), (std::vector<uint32_t>{60, 90}));
    EXPECT_EQ(serial.GetFirstChunk()->mSubChunk->mReserved, 100u);
    EXPECT_EQ(serial.GetUsed(), 150u);
    EXPECT_EQ(serial.GetFirstChunk()->mData, first) << "written data never moves";

    // Reserving empties the stream and keeps room for what it held.
    serial.Reserve(100);
    // Only 100 bytes are asked for, but the stream held 60 + 90 = 150, so the single buffer must
    // now have room for at least 150.
    EXPECT_EQ(serial.GetUsed(), 0u);
    EXPECT_GE(serial.GetFirstChunk()->mReserved, 150u);
}

// Appends land behind the last chunk however the chain changed since the last one: merged by a
// read, cut by Reserve, lengthened by a section or a handed-out buffer, or moved to another stream.
TEST(St_Serial, AppendsLandAtTheEndWhateverChangedTheChain)
{
    St_Serial serial;
    serial.Reserve(16);
    std::string expected;
    // The stream is a parameter because the content later moves to another object, while the
    // expected text goes on growing in one place.
    auto append = [&](St_Serial& outSerial, const std::string& inText)
    {
        outSerial.Write(inText.data(), static_cast<uint32_t>(inText.size()));
        expected += inText;
    };
    // Two texts of ten bytes do not fit in 16, so these five writes are sure to build a chain,
    // which the merge below needs.
    for (int i = 0; i < 5; ++i)
        append(serial, "0123456789");
    ASSERT_GT(ChunkSizes(serial).size(), 1u);
    int32_t type = 0;
    ASSERT_TRUE(serial.PeekType(type)); // merges the chain into one chunk
    append(serial, "after the merge");
    EXPECT_EQ(KtSt::Text(serial), expected);

    uint8_t* buffer = nullptr;
    uint32_t* used = nullptr;
    // The eight bytes count as used as soon as the buffer is handed out. The copy therefore only
    // fills them in, and the next append must land behind them.
    serial.GetWriteBuffer(8, buffer, used);
    std::memcpy(buffer, "buffered", 8);
    expected += "buffered";
    append(serial, "after the buffer");
    // A section starts with its id byte and a slot of four bytes that the caller fills in later.
    // The slot pointer must stay valid through the append that follows, which holds because
    // written data does not move.
    uint8_t* slot = serial.BeginSection(3);
    expected += std::string("\x03", 1) + "????";
    append(serial, "after the section");
    std::memcpy(slot, "????", 4);
    EXPECT_EQ(KtSt::Text(serial), expected);

    St_Serial moved(std::move(serial));
    append(moved, "after the move");
    EXPECT_EQ(KtSt::Text(moved), expected);

    // Reserve drops the content, so the expected text starts again from nothing.
    moved.Reserve(16);
    expected.clear();
    for (int i = 0; i < 3; ++i)
        append(moved, "0123456789");
    EXPECT_EQ(KtSt::Text(moved), expected);
}

// Each report prints the expression it checks, as it stands, with nothing around it.
TEST(St_Serial, ReportsPrintTheirExpressionWhole)
{
    // Each row pairs a report's exact text with a small function that provokes it once. The
    // functions capture nothing, which lets them be stored as plain function pointers, and each
    // makes its own streams.
    const struct
    {
        const char* mReport;
        void (*mRun)();
    } cases[] = {
        {"mData != 0",
         []
         {
             St_Serial serial;
             serial.Write("x", 1);
         }},
        {"inReserve >= mReserved",
         []
         {
             // The attached buffer already has 32 bytes, so asking for 16 would shrink it, which
             // is what the report is about.
             uint8_t buffer[32];
             St_Serial serial;
             serial.AttachBuffer(buffer, sizeof buffer);
             serial.Reserve(16);
         }},
        {"mFileHandle != 0",
         []
         {
             const Plt_File::FileTime time = {};
             St_Serial serial;
             EXPECT_FALSE(serial.SetFileTime(time, time, time));
         }},
        {"inLocation >= mReadPosition",
         []
         {
             // Five bytes are read, so the position is 5 and going to 2 is a step backwards. It is
             // reported, yet the position does change.
             St_Serial serial;
             KtSt::Fill(serial, Pattern(10, 2));
             uint8_t bytes[5];
             ASSERT_TRUE(serial.Read(bytes, 5));
             serial.ReadAt(2);
             EXPECT_EQ(serial.GetReadPosition(), 2u) << "applied all the same";
         }},
        {"mSubChunk == 0 && inRHS.mSubChunk == 0",
         []
         {
             // The first 16 bytes fill the reserve exactly and the next 15 open a second chunk.
             // Diff works on streams of a single chunk, so it reports and returns false.
             St_Serial left, right, out;
             for (St_Serial* serial : {&left, &right})
             {
                 serial->Reserve(16);
                 serial->Write("sixteen bytes ..", 16);
                 serial->Write("in a second one", 15);
             }
             out.Reserve(64);
             EXPECT_FALSE(left.Diff(right, out));
         }},
        {"GetChunk(chunk, chunkSize)",
         []
         {
             St_Serial empty, out;
             EXPECT_FALSE(empty.ZipTo(out, 1, 0));
         }},
        {"inSource.GetChunk(chunk, chunkSize)",
         []
         {
             St_Serial empty, out;
             EXPECT_FALSE(out.UnzipFrom(empty, 0));
         }},
    };
    for (const auto& item : cases)
    {
        // A new mark for each row keeps the reports of earlier rows out of the comparison.
        KtSt::LogMark mark;
        item.mRun();
        EXPECT_EQ(mark.Reports(), std::vector<std::string>{item.mReport});
    }
}

TEST(St_Serial, TypedReadsMergeTheChainOnce)
{
    // A string takes a type byte, its text and a zero, so ten of them need at least 30 bytes and
    // cannot fit in one chunk of 16.
    St_Serial serial;
    serial.Reserve(16);
    for (int i = 0; i < 10; ++i)
        serial.WriteString(Cmn_String(int32_t(i * 1000)));
    EXPECT_GT(ChunkSizes(serial).size(), 1u);
    for (int i = 0; i < 10; ++i)
    {
        Cmn_String text;
        ASSERT_TRUE(serial.ReadString(text));
        EXPECT_EQ(text.AsInt32(), i * 1000);
    }
    EXPECT_EQ(ChunkSizes(serial).size(), 1u);
    Cmn_String none;
    // With the ten strings read, nothing is left, and a further read returns false.
    EXPECT_FALSE(serial.ReadString(none));
}

TEST(St_Serial, RecordsAndTexts)
{
    St_Serial serial;
    struct Record
    {
        int32_t mA;
        uint16_t mB;
    } record{-5, 7};
    // The record is read back into a second, zeroed one, so matching fields must have come out of
    // the stream.
    serial.SetContent(record);
    Record back{};
    EXPECT_TRUE(serial.GetContent(back));
    EXPECT_EQ(back.mA, -5);
    EXPECT_EQ(back.mB, 7);

    St_Serial texts;
    texts.Reserve(64);
    // The array has eight bytes, but only the text and its zero are written: five letters and one
    // zero make the 6 bytes checked below. No type byte goes in front.
    const char name[8] = "Snare";
    texts.Put(name);
    Cmn_String read;
    EXPECT_TRUE(texts.Get(read));
    EXPECT_EQ(read, "Snare");
    EXPECT_EQ(texts.GetUsed(), 6u);

    // A text in place: whole across chunks, its zero passed; without a zero nothing is read.
    St_Serial chained;
    // The first 11 bytes leave room for 5, so the next 9, which include the closing zero, open a
    // second chunk. The text is then 19 characters long and its zero moves the read position to
    // 20. The four bytes of "tail" have no zero, so the second call fails and leaves the position
    // at 20.
    chained.Reserve(16);
    chained.Write("Kick drum, ", 11);
    chained.Write("left mic", 9);
    chained.Write("tail", 4);
    ASSERT_GT(ChunkSizes(chained).size(), 1u);
    const char* text = nullptr;
    uint32_t length = 0;
    ASSERT_TRUE(chained.GetText(text, length));
    EXPECT_EQ(std::string(text, length), "Kick drum, left mic");
    EXPECT_EQ(chained.GetReadPosition(), 20u);
    EXPECT_FALSE(chained.GetText(text, length));
    EXPECT_EQ(chained.GetReadPosition(), 20u);
}

TEST(St_Serial, SectionsAreFoundInAscendingOrderAndUnknownOnesSkipped)
{
    St_Serial serial;
    serial.Reserve(8); // small chunks: headers and offsets cross chunk boundaries
    // Each section is a header of 5 bytes and a body of id + 3. Section 0 ends at 8, section 1 at
    // 17 and section 3 at 28. The end is an offset from the start of the stream and is known only
    // after the body is written, so the slot is filled last.
    for (const uint8_t id : {0, 1, 3})
    {
        uint8_t* slot = serial.BeginSection(id);
        const Bytes body = Pattern(id + 3, id);
        serial.Write(body.data(), static_cast<uint32_t>(body.size()));
        const uint32_t end = serial.GetUsed();
        std::memcpy(slot, &end, 4);
    }
    uint32_t next = 0;
    // Looking for section 1 passes over section 0 by its stored end and gives 17 as the next
    // offset, where the header of section 3 starts.
    ASSERT_TRUE(serial.ReadSection(1, next));
    serial.ReadAt(next);
    const uint32_t header3 = serial.GetReadPosition();
    // Section 3 comes next, and since ids ascend, section 2 cannot follow it. The search fails and
    // puts the position back at 17, so that section 3 can still be found.
    EXPECT_FALSE(serial.ReadSection(2, next));
    EXPECT_EQ(serial.GetReadPosition(), header3);
    ASSERT_TRUE(serial.ReadSection(3, next));
    EXPECT_EQ(next, serial.GetUsed());

    serial.ResetReadPositions();
    St_Serial later;
    later.Reserve(32);
    uint8_t* slot = later.BeginSection(2);
    // This section has no body, so its end is just the size of its header, 5. Looking for section
    // 0 meets the higher id 2 at once and must leave the position at 0.
    const uint32_t end = 5;
    std::memcpy(slot, &end, 4);
    EXPECT_FALSE(later.ReadSection(0, next));
    EXPECT_EQ(later.GetReadPosition(), 0u);
}

TEST(St_Serial, ASerialFragmentRoundTripsItsBytes)
{
    // An empty stream written as a fragment is still its type byte and a length of four zero
    // bytes, with no content after them.
    St_Serial empty;
    EXPECT_EQ(KtSt::Encode(empty), (Bytes{0x0D, 0, 0, 0, 0}));

    St_Serial source;
    // The small reserve splits the content over chunks, which must not show in the encoded
    // fragment.
    source.Reserve(4);
    const Bytes data = Pattern(50, 3);
    source.Write(data.data(), 25);
    source.Write(data.data() + 25, 25);
    St_Serial encoded;
    KtSt::Fill(encoded, KtSt::Encode(source));
    St_Serial back;
    ASSERT_TRUE(back.Read(encoded));
    EXPECT_EQ(KtSt::Content(back), data);
}

TEST(St_Serial, CompressionRoundTripsAcrossChunks)
{
    // Content in several chunks that compresses worse than the output reserve.
    St_Serial source;
    // Each write of 1000 bytes fills a chunk, so the input is 20 chunks. Random bytes hardly
    // compress, so the output stays near 20,000 bytes and outgrows its reserve of 2048 as well.
    source.Reserve(1000);
    std::mt19937 random(9);
    Bytes noise(20000);
    for (auto& byte : noise)
        byte = static_cast<uint8_t>(random());
    for (size_t offset = 0; offset < noise.size(); offset += 1000)
        source.Write(noise.data() + offset, 1000);
    St_Serial compressed;
    ASSERT_TRUE(source.ZipTo(compressed, 1, 2048));
    EXPECT_GT(ChunkSizes(compressed).size(), 1u);
    St_Serial expanded;
    ASSERT_TRUE(expanded.UnzipFrom(compressed, 0));
    EXPECT_EQ(KtSt::Content(expanded), noise);

    // Compressible content, and the same streams reused.
    const Bytes data = Pattern(300000, 4);
    St_Serial big;
    KtSt::Fill(big, data);
    // Both target streams still hold the results from above, which must be replaced and not added
    // to. Seven equally likely values need about 2.8 bits of the 8 in a byte, so a result below
    // half the size is well within reach.
    ASSERT_TRUE(big.ZipTo(compressed, 1, 0));
    EXPECT_LT(compressed.GetUsed(), data.size() / 2);
    ASSERT_TRUE(expanded.UnzipFrom(compressed, 1024));
    EXPECT_EQ(KtSt::Content(expanded), data);
}

TEST(St_Serial, ACallersBufferIsNeverWrittenPastItsCapacity)
{
    // Expansion into a buffer of the caller's: what does not fit goes to chunks of the stream's
    // own.
    const Bytes data = Pattern(5000, 7);
    St_Serial source, compressed;
    KtSt::Fill(source, data);
    ASSERT_TRUE(source.ZipTo(compressed, 1, 0));
    for (uint32_t capacity : {0u, 1u, 100u})
    {
        SCOPED_TRACE(capacity);
        // Exactly sized, so that the address sanitizer sees any byte written past it.
        const std::unique_ptr<uint8_t[]> buffer(new uint8_t[std::max(capacity, 1u)]);
        St_Serial expanded;
        expanded.AttachBuffer(buffer.get(), capacity);
        ASSERT_TRUE(expanded.UnzipFrom(compressed, capacity));
        EXPECT_EQ(KtSt::Content(expanded), data);
        // The caller's buffer must also be filled to its end before other chunks are used: with a
        // capacity of 100 it holds the first 100 bytes and the other 4900 are elsewhere. With a
        // capacity of 0 this compares nothing and passes.
        EXPECT_TRUE(std::equal(buffer.get(), buffer.get() + capacity, data.begin()));
    }
    // A write buffer larger than the caller's buffer is not the caller's buffer.
    uint8_t small[8];
    St_Serial stream;
    stream.AttachBuffer(small, sizeof small);
    uint8_t* buffer = nullptr;
    uint32_t* used = nullptr;
    stream.GetWriteBuffer(64, buffer, used);
    EXPECT_NE(buffer, small);
    // The whole requested size counts as used at once, before the caller has written a byte.
    EXPECT_EQ(*used, 64u);
}

TEST(St_Serial, CompressionFailures)
{
    KtSt::LogMark mark;
    St_Serial empty, out;
    EXPECT_FALSE(empty.ZipTo(out, 1, 0));
    EXPECT_EQ(mark.Reports(), std::vector<std::string>{"GetChunk(chunk, chunkSize)"});

    St_Serial garbage;
    // The pattern holds values from 0 to 6, while the low four bits of a zlib stream's first byte
    // must be 8, so expansion fails at the header.
    KtSt::Fill(garbage, Pattern(100, 5));
    EXPECT_FALSE(out.UnzipFrom(garbage, 0));

    // A truncated stream fails instead of waiting for more.
    St_Serial source, compressed;
    KtSt::Fill(source, Pattern(10000, 6));
    ASSERT_TRUE(source.ZipTo(compressed, 1, 0));
    Bytes cut = KtSt::Content(compressed);
    cut.resize(cut.size() / 2);
    St_Serial truncated;
    KtSt::Fill(truncated, cut);
    EXPECT_FALSE(out.UnzipFrom(truncated, 0));
}

TEST(St_Serial, ExpansionIsBounded)
{
    // 110 MB of zeros compress to about a hundred kilobytes.
    z_stream stream = {};
    ASSERT_EQ(deflateInit(&stream, 9), Z_OK);
    // One block of 1 MiB is fed in 110 times, so the 115,343,360 bytes never exist in memory. The
    // output has ample room, so each call takes its whole input and the input pointer can simply
    // be set back. Only the last call finishes the stream.
    const Bytes zeros(1 << 20, 0);
    Bytes packed(1 << 20);
    stream.next_out = packed.data();
    stream.avail_out = static_cast<uInt>(packed.size());
    for (int i = 0; i < 110; ++i)
    {
        stream.next_in = const_cast<uint8_t*>(zeros.data());
        stream.avail_in = static_cast<uInt>(zeros.size());
        ASSERT_EQ(deflate(&stream, i == 109 ? Z_FINISH : Z_NO_FLUSH),
                  i == 109 ? Z_STREAM_END : Z_OK);
    }
    packed.resize(stream.total_out);
    deflateEnd(&stream);

    St_Serial compressed;
    KtSt::Fill(compressed, packed);
    St_Serial expanded;
    KtSt::LogMark mark;
    // The packed stream is valid, so the size limit alone makes this fail, as the single report
    // confirms.
    EXPECT_FALSE(expanded.UnzipFrom(compressed, 0));
    EXPECT_EQ(mark.Reports(), std::vector<std::string>{"GetUsed() < maximum"});
}

TEST(St_Serial, FileStreamsWriteInOrderAndReadBack)
{
    const std::string path = TestPath("sub/folder/stream.bin"); // the folders are created
    const Bytes big = Pattern(100, 7);
    {
        St_Serial out;
        out.Open(path.c_str(), eStorageMode_FileWrite, 262144);
        out.WriteString("Halvorn");
        out.Write(big.data(), 100); // flushes what is buffered, then goes straight to the file
        out.Write("tail", 4);
        out.Close();
    }
    // A string is stored as its type byte, its text and a zero, while raw writes add nothing of
    // their own: 9 + 100 + 4 = 113 bytes. The file is read with a separate helper, so an error
    // shared by the stream's writing and reading cannot hide.
    Bytes expected = {0x0A, 'H', 'a', 'l', 'v', 'o', 'r', 'n', 0};
    expected.insert(expected.end(), big.begin(), big.end());
    expected.insert(expected.end(), {'t', 'a', 'i', 'l'});
    const std::string file = KtSt::ReadFile(path);
    EXPECT_EQ(Bytes(file.begin(), file.end()), expected);

    // A reading buffer far smaller than the file refills as it goes.
    St_Serial in;
    in.Open(path.c_str(), eStorageMode_FileRead, 16);
    Cmn_String text;
    ASSERT_TRUE(in.ReadString(text));
    EXPECT_EQ(text, "Halvorn");
    Bytes back(100);
    ASSERT_TRUE(in.Read(back.data(), 100));
    EXPECT_EQ(back, big);
    // Of the 113 bytes, 9 and 100 have been read, which leaves the 4 of the tail.
    EXPECT_EQ(in.GetRemaining(), 4u);
    const uint8_t* block = nullptr;
    EXPECT_FALSE(in.GetBlock(1000, block)) << "a block larger than the rest of the file";
}

// Small pieces are copied inline in moves of a fixed size: every size up to the largest small
// piece, and values of every width, must land whole and in order, in memory and in a file.
TEST(St_Serial, PiecesOfEverySmallSizeLandWhole)
{
    const Bytes source = Pattern(St_Serial::cSmallPiece + 1, 11);
    Bytes expected;
    auto writeAll = [&](St_Serial& outSerial)
    {
        for (uint32_t size = 0; size <= St_Serial::cSmallPiece; ++size)
            outSerial.Write(source.data(), size);
        // The sizes stop one short of the largest small piece because the type byte comes on top.
        // A value is written as that byte and its bytes, with no length, so size 0 gives the type
        // byte alone.
        for (uint32_t size = 0; size < St_Serial::cSmallPiece; ++size)
            outSerial.WriteValue(eSt_Raw, size, source.data() + 1);
    };
    // The expected bytes are put together with plain vector inserts in the same order as the
    // writes, and serve for both memory and file.
    for (uint32_t size = 0; size <= St_Serial::cSmallPiece; ++size)
        expected.insert(expected.end(), source.begin(), source.begin() + size);
    for (uint32_t size = 0; size < St_Serial::cSmallPiece; ++size)
    {
        expected.push_back(eSt_Raw);
        expected.insert(expected.end(), source.begin() + 1, source.begin() + 1 + size);
    }

    St_Serial memory;
    memory.Reserve(100);
    writeAll(memory);
    EXPECT_EQ(KtSt::Content(memory), expected);

    const std::string path = TestPath("pieces.bin");
    {
        St_Serial file;
        file.Open(path.c_str(), eStorageMode_FileWrite, 128);
        writeAll(file);
        file.Close();
    }
    const std::string written = KtSt::ReadFile(path);
    EXPECT_EQ(Bytes(written.begin(), written.end()), expected);
}

// Gathered large pieces go out later, beside runs of the buffer: the buffer filling up between
// them, more pieces than one system call takes, and gathering turned off midway must still give
// every byte in the order written.
TEST(St_Serial, GatheredPiecesLandInOrder)
{
    const Bytes source = Pattern(4096, 5);
    std::vector<Bytes> kept; // the large pieces live until the stream is closed
    kept.reserve(2 * Plt_File::cMaxPiecesPerCall + 100);
    Bytes expected;
    const std::string path = TestPath("gathered.bin");
    {
        St_Serial out;
        out.Open(path.c_str(), eStorageMode_FileWrite, 256);
        out.SetGathering(true);
        std::mt19937 random(3);
        // The first rounds gather twice as many large pieces as one system call takes. The last
        // 100 run with gathering off, while earlier pieces may still be waiting and must reach the
        // file first.
        for (uint32_t i = 0; i < 2 * Plt_File::cMaxPiecesPerCall + 100; ++i)
        {
            if (i == 2 * Plt_File::cMaxPiecesPerCall)
                out.SetGathering(false);
            // A small piece into the buffer (which fills every few rounds), then a large one.
            const uint32_t small = random() % (St_Serial::cSmallPiece + 1);
            // The start stays below 2048 so that the longest piece, the small limit plus 1000
            // bytes, still ends inside the 4096 source bytes. A larger small limit or longer
            // pieces would need a larger source.
            const uint32_t at = random() % 2048;
            out.Write(source.data() + at, small);
            expected.insert(expected.end(), source.begin() + at, source.begin() + at + small);
            kept.emplace_back(source.begin() + at,
                              source.begin() + at + St_Serial::cSmallPiece + 1 + random() % 1000);
            out.Write(kept.back().data(), uint32_t(kept.back().size()));
            // The expected bytes are copied before the piece may be overwritten below.
            expected.insert(expected.end(), kept.back().begin(), kept.back().end());
            // A piece reused at once while gathering is off must have gone already.
            if (i >= 2 * Plt_File::cMaxPiecesPerCall)
                std::fill(kept.back().begin(), kept.back().end(), 0xEE);
        }
        out.Close();
    }
    const std::string written = KtSt::ReadFile(path);
    EXPECT_TRUE(Bytes(written.begin(), written.end()) == expected);
}

TEST(St_Serial, LargeFilesReadThroughACappedBuffer)
{
    const std::string path = TestPath("large.bin");
    St_Serial source;
    // A line takes 37 to 40 bytes, so the file comes to about 199,000 bytes, nearly three times
    // the reading buffer. Strings are therefore cut by the end of the buffer and must be completed
    // by a refill.
    source.Reserve(1 << 20);
    for (int i = 0; i < 5000; ++i)
        source.WriteString(Cmn_String(int32_t(i)) + " is a line of text in a large file");
    KtSt::WriteFile(path, KtSt::Content(source));
    St_Serial in;
    in.Open(path.c_str(), eStorageMode_FileRead, 65537 + 1000);
    EXPECT_LE(in.GetFirstChunk()->mReserved, 66537u);
    for (int i = 0; i < 5000; ++i)
    {
        Cmn_String line;
        ASSERT_TRUE(in.ReadString(line)) << i;
        ASSERT_EQ(line.AsInt32(), i);
    }
    int32_t type = 0;
    EXPECT_FALSE(in.PeekType(type));
}

// Blocks that reach past the buffer are read from the file straight into their fragments, with a
// short fill of what follows in the same call: runs of large blocks, small items after them, and
// a block that ends the file must all read back whole and in order.
TEST(St_Serial, BlocksPastTheBufferAndWhatFollowsThemReadBack)
{
    const std::string path = TestPath("blocks.bin");
    // Against a buffer of 65536 bytes, 70000 and 300000 are larger than all of it, and the two
    // blocks of 40000 cannot both fit. The others are small or empty, and the last one ends the
    // file.
    const uint32_t sizes[] = {70000, 3, 40000, 40000, 5000, 1, 300000, 0, 20000};
    St_Serial source;
    source.Reserve(1 << 20);
    for (uint32_t i = 0; i < std::size(sizes); ++i)
    {
        St_Serial block;
        const Bytes bytes = Pattern(sizes[i], i);
        block.Reserve(sizes[i]);
        block.Write(bytes.data(), sizes[i]);
        block.Write(source);
        // Strings follow only the blocks with an odd index, 50 each time, so the file has both
        // blocks directly behind one another and blocks followed by small items.
        for (int32_t line = 0; line < static_cast<int32_t>(50 * (i % 2)); ++line)
            source.WriteString(Cmn_String(line));
    }
    KtSt::WriteFile(path, KtSt::Content(source));

    St_Serial in;
    in.Open(path.c_str(), eStorageMode_FileRead, 65536);
    for (uint32_t i = 0; i < std::size(sizes); ++i)
    {
        St_Serial block;
        ASSERT_TRUE(block.Read(in)) << i;
        // The index served as the seed, so the expected block is made again here.
        ASSERT_EQ(KtSt::Content(block), Pattern(sizes[i], i)) << i;
        for (int32_t line = 0; line < static_cast<int32_t>(50 * (i % 2)); ++line)
        {
            Cmn_String text;
            ASSERT_TRUE(in.ReadString(text)) << i;
            ASSERT_EQ(text.AsInt32(), line);
        }
    }
    EXPECT_EQ(in.GetRemaining(), 0u);
    int32_t type = 0;
    EXPECT_FALSE(in.PeekType(type));
}

TEST(St_Serial, FileErrors)
{
    {
        KtSt::LogMark mark;
        St_Serial in;
        EXPECT_THROW(in.Open(TestPath("missing.bin").c_str(), eStorageMode_FileRead, 1024),
                     EStorageError);
        EXPECT_NE(mark.Since().find("Couldn't open '"), std::string::npos);
    }
    {
        const std::string path = TestPath("empty.bin");
        KtSt::WriteFile(path, {});
        KtSt::LogMark mark;
        St_Serial in;
        // An empty file opens without an exception. It is reported, and the reads that follow find
        // nothing.
        in.Open(path.c_str(), eStorageMode_FileRead, 262144);
        EXPECT_EQ(mark.Reports(), std::vector<std::string>{"maxRead > 0"});
        Cmn_String text;
        EXPECT_FALSE(in.ReadString(text));
    }
    {
        KtSt::LogMark mark;
        St_Serial out;
        try
        {
            // Folders cannot be created under /proc, even by root, so creating the file fails
            // whoever runs the test. The error is caught by hand to check its value and not just
            // its type.
            out.Open("/proc/kestro-no-such/file.bin", eStorageMode_FileWrite, 0);
            FAIL() << "no error";
        }
        catch (EStorageError inError)
        {
            EXPECT_EQ(inError, eStorageError_Create);
        }
        EXPECT_NE(mark.Since().find("Couldn't create save file '"), std::string::npos);
    }
}

TEST(St_Serial, LoadFileRefusesFilesFromOneHundredMebibytesAndAByte)
{
    const std::string path = TestPath("huge.bin");
    // 104,857,600 is 100 × 1024 × 1024, the largest size that loads. One byte more is refused.
    for (const uint32_t size : {104857600u, 104857601u})
    {
        {
            Plt_File::Handle file =
                Plt_File::Open(path.c_str(), Plt_File::cGenericWrite, Plt_File::cShareRead,
                               Plt_File::cCreateAlways, 0);
            ASSERT_NE(file, Plt_File::cInvalidHandle);
            uint64_t position = 0;
            // Seeking and setting the end there gives the file its length without writing any
            // content. The handle is closed before the file is opened again for reading.
            ASSERT_TRUE(Plt_File::Seek(file, size, Plt_File::cFileBegin, position));
            ASSERT_TRUE(Plt_File::SetEndOfFile(file));
            Plt_File::Close(file);
        }
        Plt_File::Handle file = Plt_File::Open(path.c_str(), Plt_File::cGenericRead,
                                               Plt_File::cShareRead, Plt_File::cOpenExisting, 0);
        St_Serial serial;
        EXPECT_EQ(serial.LoadFile(file, 0), size == 104857600u) << size;
        if (size == 104857600u)
        {
            EXPECT_EQ(serial.GetUsed(), size);
        }
        Plt_File::Close(file);
    }
    // The file is a hundred mebibytes long, so it is not left behind in the home folder.
    Cmn_FS::Delete(path.c_str());
}
