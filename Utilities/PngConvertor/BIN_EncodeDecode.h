// The image codec of the image resource pack: the pixel data of an alpha bitmap, made smaller.
// An encoded block is a method byte and the data of that method:
//   1  an escape byte E, then tokens: a byte b other than E stands for itself; E 0 is one E;
//      E 1 is two E; E n L p1..pL (n 2..255, L 1..255) is the L-byte pattern written n times;
//   2  one complete zlib stream of the pixel bytes.
// Ranges are half-open [begin, end) byte ranges; an output cursor is passed by reference and
// advanced past what was written.
//
// The decoder never reads outside its source range nor writes outside its target range, whatever
// the block holds: the block comes from a file.
#pragma once

#include <cstdint>

enum EBIN_Method : uint8_t
{
    eBIN_Method_Patterns = 1,
    eBIN_Method_Zlib = 2,
};

// Decodes the block [inSource, inLastSource) into exactly [inTarget, inLastTarget). False when the
// block is not decodable or does not give exactly the target's bytes; the target then holds what
// was decoded so far.
bool BIN_Decode(const uint8_t* inSource, const uint8_t* inLastSource, uint8_t* inTarget,
                uint8_t* inLastTarget);

// Encodes [inData, inLastData) with method 1 into the room from inOutTarget to inLastTarget. False
// when the room runs out (what was written is then not a valid block).
bool BIN_Encode(const uint8_t* inData, const uint8_t* inLastData, uint8_t*& inOutTarget,
                uint8_t* inLastTarget);

// Encodes [inData, inLastData) with method 2 (zlib) likewise.
bool BIN_EncodeZlib(const uint8_t* inData, const uint8_t* inLastData, uint8_t*& inOutTarget,
                    uint8_t* inLastTarget);

// The token writer and reader of method 1, with the escape byte E.
bool BIN_EncodePatterns(const uint8_t* inData, const uint8_t* inLastData, uint8_t*& inOutTarget,
                        uint8_t* inLastTarget, uint8_t inEscape);
bool BIN_DecodePatterns(const uint8_t* inSource, const uint8_t* inLastSource, uint8_t*& inOutTarget,
                        uint8_t* inLastTarget, uint8_t inEscape);
