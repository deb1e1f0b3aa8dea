// The layouts of the four binary images that the control-surface network exchanges with the
// console: incoming and outgoing for the front-of-house surface (and its expansion group) and for
// the stage racks (and the stage expansion group). Each image is ten sections of up to ten fields;
// field 9 is a section's 8-byte header, and a field an image does not carry has no place and, in
// that image's own table, size 0. Places are byte offsets into the image; values are 16-bit
// little-endian words. The programs that fill and read the images agree through these maps.
#pragma once

#include <cstdint>
#include <memory>

inline constexpr int32_t cBinaryImageSections = 10;
inline constexpr int32_t cBinaryImageFields = 10;
inline constexpr int32_t cBinaryImageHeaderField = 9;

class BinaryImageMap
{
public:
    virtual ~BinaryImageMap() = default;

    virtual uint8_t* GetBuffer() const { return mBuffer; }
    virtual uint32_t GetImageSize() const = 0;
    // Null for a field the image does not carry, or a section or field out of range.
    virtual uint8_t* GetPlace(int32_t inSection, int32_t inField) const;
    virtual uint32_t GetSize(int32_t inSection, int32_t inField) const = 0;
    virtual uint32_t GetSecondSize(int32_t inSection, int32_t inField) const = 0;
    virtual int32_t GetSectionCount() const { return cBinaryImageSections; }
    // Asks the link to send a part of an outgoing image at its next pass; nothing for the others.
    virtual void MarkForSending(int32_t, int32_t, int32_t) {}

protected:
    using Offsets = int32_t[cBinaryImageSections][cBinaryImageFields]; // -1: no place
    // Over inBuffer, or over a buffer of its own of inSize bytes when inBuffer is null.
    BinaryImageMap(uint8_t* inBuffer, uint32_t inSize, const Offsets& inOffsets);
    static bool IsField(int32_t inSection, int32_t inField);

private:
    std::unique_ptr<uint8_t[]> mOwnBuffer;
    uint8_t* mBuffer;
    const Offsets& mOffsets;
};

// The front-of-house layouts: one size table for both images.
class FOHBinaryImageMap : public BinaryImageMap
{
public:
    uint32_t GetSize(int32_t inSection, int32_t inField) const override;
    uint32_t GetSecondSize(int32_t inSection, int32_t inField) const override;

protected:
    using BinaryImageMap::BinaryImageMap;
};

// The stage layouts: one size table for both images (sections 2 to 9 alike).
class StageBinaryImageMap : public BinaryImageMap
{
public:
    uint32_t GetSize(int32_t inSection, int32_t inField) const override;
    uint32_t GetSecondSize(int32_t inSection, int32_t inField) const override;

protected:
    using BinaryImageMap::BinaryImageMap;
};

// 852 bytes: the 30 Hz part (0-819), then the 70 Hz part (820-851).
class FOHIncomingBinaryImageMap : public FOHBinaryImageMap
{
public:
    static constexpr uint32_t cSize = 852;
    explicit FOHIncomingBinaryImageMap(uint8_t* inBuffer = nullptr);
    uint32_t GetImageSize() const override { return cSize; }
};

// 2,948 bytes in three parts: 0 (0-1,051), 1 the meters (1,052-1,413), 2 (1,414-2,947).
class FOHOutgoingBinaryImageMap : public FOHBinaryImageMap
{
public:
    static constexpr uint32_t cSize = 2948;
    // Where each part starts, and the end.
    static constexpr uint32_t cPartStarts[4] = {0, 1052, 1414, cSize};
    // inDeadlines: the ring buffer's send deadlines, three 64-bit times per network group.
    explicit FOHOutgoingBinaryImageMap(uint8_t* inBuffer = nullptr,
                                       uint64_t* inDeadlines = nullptr);
    uint32_t GetImageSize() const override { return cSize; }
    // The part that inField belongs to, in group inGroup's deadlines (the part argument is not
    // used: the field tells).
    void MarkForSending(int32_t inGroup, int32_t inPart, int32_t inField) override;
    // Fields 4 and 8 lie in part 2, field 5 in part 1, every other in part 0.
    static int32_t PartOfField(int32_t inField);

private:
    uint64_t* mDeadlines;
};

class StageIncomingBinaryImageMap : public StageBinaryImageMap
{
public:
    static constexpr uint32_t cSize = 232;
    explicit StageIncomingBinaryImageMap(uint8_t* inBuffer = nullptr);
    uint32_t GetImageSize() const override { return cSize; }
};

// 552 bytes in three parts: 0 (0-71), 1 (72-103), 2 (104-551).
class StageOutgoingBinaryImageMap : public StageBinaryImageMap
{
public:
    static constexpr uint32_t cSize = 552;
    static constexpr uint32_t cPartStarts[4] = {0, 72, 104, cSize};
    explicit StageOutgoingBinaryImageMap(uint8_t* inBuffer = nullptr,
                                         uint64_t* inDeadlines = nullptr);
    uint32_t GetImageSize() const override { return cSize; }
    // Part inPart in group inGroup's deadlines (the field is not used).
    void MarkForSending(int32_t inGroup, int32_t inPart, int32_t inField) override;

private:
    uint64_t* mDeadlines;
};
