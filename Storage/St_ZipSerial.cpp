// Compression of whole streams. One deflate and one inflate stream serve the process, initialised
// on first use and reset between calls, so that their working memory is allocated once; a lock per
// direction keeps two threads from sharing one.
#include "Storage/St_Serial.h"

#include <zlib.h>

#include <algorithm>
#include <mutex>

namespace
{
std::mutex sDeflateLock;
std::mutex sInflateLock;

// The flag belongs to the function, not to the stream passed in, so each call must pass the same
// z_stream, with sDeflateLock held. The first call sets the stream up, and later ones only rewind
// it, which also drops whatever a failed run left behind.
bool PrepareDeflate(z_stream& inOutStream)
{
    static bool sInitialised = false;
    if (!sInitialised)
    {
        inOutStream = {};
        if (deflateInit(&inOutStream, 1) != Z_OK)
            return Cmn_Assert::FailedVerify("deflateInit(&sStream, 1) == Z_OK", __FILE__, __LINE__);
        // Set only after success, so a failed deflateInit is tried again by the next call.
        sInitialised = true;
        return true;
    }
    if (deflateReset(&inOutStream) != Z_OK)
        return Cmn_Assert::FailedVerify("deflateReset(&sStream) == Z_OK", __FILE__, __LINE__);
    return true;
}

// Works as PrepareDeflate does, with a flag of its own: one z_stream only, and sInflateLock held.
bool PrepareInflate(z_stream& inOutStream)
{
    static bool sInitialised = false;
    if (!sInitialised)
    {
        inOutStream = {};
        if (inflateInit(&inOutStream) != Z_OK)
            return Cmn_Assert::FailedVerify("inflateInit(&sStream) == Z_OK", __FILE__, __LINE__);
        sInitialised = true;
        return true;
    }
    if (inflateReset(&inOutStream) != Z_OK)
        return Cmn_Assert::FailedVerify("inflateReset(&sStream) == Z_OK", __FILE__, __LINE__);
    return true;
}

void SetOutput(z_stream& inOutStream, uint8_t* inBuffer, uint32_t* inUsed)
{
    // The count behind inUsed arrives as the full room of the buffer. zlib counts avail_out down
    // from it, and the callers subtract what is left once the stream has ended.
    inOutStream.next_out = inBuffer;
    inOutStream.avail_out = *inUsed;
}
} // namespace

// Feeds this stream's chunks to deflate one after another, then finishes. Only a true return means
// that outCompressed holds a complete zlib stream.
bool St_Serial::ZipTo(St_Serial& outCompressed, int32_t inLevel, uint32_t inReserve)
{
    std::lock_guard<std::mutex> lock(sDeflateLock);
    static z_stream sStream;
    if (!PrepareDeflate(sStream))
        return false;
    ResetReadPositions();
    const uint8_t* chunk = nullptr;
    uint32_t chunkSize = 0;
    if (!Cmn_VERIFY(GetChunk(chunk, chunkSize)))
        return false;
    // With no reserve given, a third of the input is assumed, at least 2048 and rounded up to a
    // multiple of 2048: 9000 bytes used give 3000, hence 4096, and each later buffer asks for
    // 2048.
    uint32_t reserve = inReserve ? inReserve : GetUsed() / 3;
    reserve = std::max(reserve, 2048u);
    reserve = (reserve + 2047) / 2048 * 2048;
    outCompressed.Reserve(reserve);
    uint8_t* buffer = nullptr;
    uint32_t* used = nullptr;
    outCompressed.GetWriteBuffer(0, buffer, used);
    SetOutput(sStream, buffer, used);
    // zlib declares next_in without const by default, but deflate only reads from it.
    sStream.next_in = const_cast<uint8_t*>(chunk);
    sStream.avail_in = chunkSize;
    for (;;)
    {
        const int err = deflate(&sStream, Z_NO_FLUSH);
        if (err != Z_OK)
            return Cmn_VERIFY(err == Z_OK);
        // Renewed before the input is looked at, so that the finishing loop below also starts with
        // room to write to.
        if (sStream.avail_out == 0)
        {
            outCompressed.GetWriteBuffer(reserve / 2, buffer, used);
            SetOutput(sStream, buffer, used);
        }
        if (sStream.avail_in == 0)
        {
            if (!GetChunk(chunk, chunkSize))
                break;
            sStream.next_in = const_cast<uint8_t*>(chunk);
            sStream.avail_in = chunkSize;
        }
    }
    int err;
    // Z_OK here means that deflate still has output pending, which is right only when the room ran
    // out; with room left it counts as a failure.
    while ((err = deflate(&sStream, Z_FINISH)) == Z_OK)
    {
        if (sStream.avail_out != 0)
            return Cmn_VERIFY(err == Z_STREAM_END);
        outCompressed.GetWriteBuffer(reserve / 2, buffer, used);
        SetOutput(sStream, buffer, used);
    }
    if (err != Z_STREAM_END)
        return Cmn_VERIFY(err == Z_STREAM_END);
    *used -= sStream.avail_out;
    return true;
}

// Expands inCompressed into this stream, growing the output by steps up to the smaller of
// inMaximum and cMaxExpandedSize.
bool St_Serial::UnzipFrom(St_Serial& inCompressed, uint32_t inReserve, uint32_t inMaximum)
{
    const uint32_t maximum = std::min(inMaximum, cMaxExpandedSize);
    std::lock_guard<std::mutex> lock(sInflateLock);
    static z_stream sStream;
    inCompressed.ResetReadPositions();
    const uint8_t* chunk = nullptr;
    uint32_t chunkSize = 0;
    if (!inCompressed.GetChunk(chunk, chunkSize))
        return Cmn_Assert::FailedVerify("inSource.GetChunk(chunk, chunkSize)", __FILE__, __LINE__);
    if (!PrepareInflate(sStream))
        return false;
    const uint32_t compressedSize = std::max(inCompressed.GetUsed(), 1024u);
    uint32_t reserve = inReserve;
    // A reserve below the compressed size is replaced by twice that size. Comparing with half the
    // maximum first keeps the doubling from overflowing: 5000 compressed bytes give 10000, but
    // 8000 under a maximum of 8000.
    if (reserve < compressedSize)
        reserve = compressedSize > maximum / 2 ? maximum : 2 * compressedSize;
    reserve = std::min(reserve, maximum);
    Reserve(reserve);
    uint8_t* buffer = nullptr;
    uint32_t* used = nullptr;
    GetWriteBuffer(0, buffer, used);
    SetOutput(sStream, buffer, used);
    sStream.next_in = const_cast<uint8_t*>(chunk);
    sStream.avail_in = chunkSize;
    for (;;)
    {
        // Asked to finish, a stream that ends within the room given is expanded straight into it,
        // without the copy of its last 32 KB into zlib's window that a later call would need. Until
        // the end, each call stops when the room or the input runs out.
        const int err = inflate(&sStream, Z_FINISH);
        if (err == Z_STREAM_END)
            break;
        // With Z_FINISH, Z_BUF_ERROR only says that the stream has not ended yet; anything else
        // here, such as damaged data, ends the call.
        if (err != Z_BUF_ERROR)
            return Cmn_VERIFY(err == Z_OK || err == Z_STREAM_END);
        bool more = false;
        if (sStream.avail_out == 0)
        {
            // A crafted stream could expand without end.
            if (!Cmn_VERIFY(GetUsed() < maximum))
                return false;
            // The check above keeps the subtraction above zero. With a maximum of 10000, a reserve
            // of 8000 and 8000 used, the step is 2000 rather than 4000.
            GetWriteBuffer(std::min(std::max(reserve / 2, 1024u), maximum - GetUsed()), buffer,
                           used);
            SetOutput(sStream, buffer, used);
            more = true;
        }
        // Tested apart from the output, since both can run out in one pass.
        if (sStream.avail_in == 0 && inCompressed.GetChunk(chunk, chunkSize))
        {
            sStream.next_in = const_cast<uint8_t*>(chunk);
            sStream.avail_in = chunkSize;
            more = true;
        }
        // The input ended before the stream did.
        if (!more)
            return Cmn_VERIFY(err == Z_OK || err == Z_STREAM_END);
    }
    *used -= sStream.avail_out;
    return true;
}
