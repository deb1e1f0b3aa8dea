// The request messages that clients send the data model, one per pipe message, little-endian: a
// 32-bit header, then the body of its kind. Clients build them here and the data model's request
// readers decode them, so both ends share one layout.
#pragma once

#include "Mixcore/Public/Model/DM_StripType.h"

#include <cstdint>
#include <memory>

// bits 0-23 property ID, bits 24-30 kind, bit 31 online (reach the live value during a preview)
struct DM_Client2ServerMsg
{
    uint32_t mHeader;
};
static_assert(sizeof(DM_Client2ServerMsg) == 4);

enum EClientRequestKind : int32_t
{
    eClientRequestKind_Set = 1,         // value bytes
    eClientRequestKind_Add = 2,         // value bytes
    eClientRequestKind_Multiply = 3,    // value bytes
    eClientRequestKind_And = 4,         // value bytes
    eClientRequestKind_Or = 5,          // value bytes
    eClientRequestKind_Xor = 6,         // value bytes
    eClientRequestKind_Invert = 7,      // no body
    eClientRequestKind_StepEncoder = 8, // signed 32-bit step count
    eClientRequestKind_StepStripControl = 9,
    eClientRequestKind_SetStripControlRelative = 10,
    eClientRequestKind_SetStripControlAbsolute = 11,
    eClientRequestKind_SetStripBoolControl = 12,
    eClientRequestKind_Text = 13, // client mask byte, then the text and its terminating zero
};

constexpr uint32_t kClientRequest_IDMask = 0x00FFFFFF;
constexpr uint32_t kClientRequest_OnlineBit = 0x80000000;

// The body of kinds 9 to 12, after the header.
struct DM_StripControlRequest
{
    uint8_t mApplyToSelection; // also the selected strips of the target's side
    uint8_t mLinkSuspend;      // non-zero: the change does not follow links
    DM_StripType mStripType;   // the target strip
    int32_t mControlType;      // finds the same control on the other strips
    int32_t mValue;            // kind 9: step; 10, 11: value; 12: the low byte is the state
};
static_assert(sizeof(DM_StripControlRequest) == 12);

// One request message, built in place (a text longer than the inline room goes to the heap).
class DM_ClientRequest
{
public:
    static constexpr uint32_t kInlineSize = 512;

    // Kinds 1 to 6: inSize bytes of the property's value type.
    static DM_ClientRequest Value(uint32_t inPropertyID, EClientRequestKind inKind,
                                  const void* inValue, uint32_t inSize, bool inOnline = false);
    template <class T>
    static DM_ClientRequest Set(uint32_t inPropertyID, const T& inValue, bool inOnline = false)
    {
        return Value(inPropertyID, eClientRequestKind_Set, &inValue, sizeof(T), inOnline);
    }
    static DM_ClientRequest Invert(uint32_t inPropertyID, bool inOnline = false);
    static DM_ClientRequest StepEncoder(uint32_t inPropertyID, int32_t inSteps);
    // Kinds 9 to 12; inControlID is the control's property on the target strip.
    static DM_ClientRequest StripControl(EClientRequestKind inKind, uint32_t inControlID,
                                         const DM_StripControlRequest& inBody);
    // Kind 13: the text goes to the receivers of the mask (bit 0x01: the data model itself).
    static DM_ClientRequest Text(uint32_t inPropertyID, uint8_t inClientMask, const char* inText);

    const char* Data() const { return mHeap ? mHeap.get() : mInline; }
    int32_t Size() const { return static_cast<int32_t>(mSize); }

private:
    DM_ClientRequest(uint32_t inPropertyID, EClientRequestKind inKind, bool inOnline,
                     uint32_t inBodySize);
    char* Body() { return (mHeap ? mHeap.get() : mInline) + sizeof(DM_Client2ServerMsg); }

    uint32_t mSize;
    std::unique_ptr<char[]> mHeap;
    char mInline[kInlineSize];
};
