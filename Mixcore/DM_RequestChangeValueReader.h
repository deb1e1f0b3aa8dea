// The data model's side of a client's request pipe: each message asks one property for a change
// (set, add, multiply, and, or, exclusive or, invert), steps a control's encoder, changes a strip
// control on the target strip and its selected and linked companions, or sends a text tied to the
// property. Messages are applied one at a time on the event-manager thread; a faulty message is
// reported and dropped, and the next one is served as usual.
#pragma once

#include "IPC/IPC_Buffer.h"
#include "IPC/IPC_NamedPipe.h"
#include "Mixcore/Public/DM_PropertySystem/DM_PropertyBase.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ValueTypes.h"

#include <cstdint>
#include <memory>

// A request message, little-endian: this header, then the body of its kind.
//   bits 0-23 property ID, bits 24-30 kind, bit 31 online (reach the live value during a preview)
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
    eClientRequestKind_SetStripControlBool = 12,
    eClientRequestKind_Text = 13, // signed 8-bit client mask, then a NUL-terminated text
};

constexpr uint32_t kClientRequest_IDMask = 0x00FFFFFF;
constexpr uint32_t kClientRequest_OnlineBit = 0x80000000;

// The body of kinds 9 to 12, after the header.
struct DM_StripControlRequest
{
    uint8_t mApplyToSelection;
    uint8_t mFollowLinks;
    DM_StripType mStripType;
    int32_t mControlType;
    int32_t mValue; // kind 12: the low byte is the on/off value
};
static_assert(sizeof(DM_StripControlRequest) == 12);

// The server console's strip-control operations behind kinds 9 to 12: each changes the control on
// the target strip and, when asked, the same control on the selected and the linked strips.
class DM_IF_StripControls
{
public:
    virtual bool StepStripControl(bool inApplyToSelection, bool inFollowLinks,
                                  DM_StripType inStripType, DM_PropertyBase* inControl,
                                  int32_t inControlType, int32_t inSteps) = 0;
    // The others move by the target's difference.
    virtual bool SetStripControlRelative(bool inApplyToSelection, bool inFollowLinks,
                                         DM_StripType inStripType, DM_PropertyBase* inControl,
                                         int32_t inControlType, int32_t inValue) = 0;
    virtual bool SetStripControlAbsolute(bool inApplyToSelection, bool inFollowLinks,
                                         DM_StripType inStripType, DM_PropertyBase* inControl,
                                         int32_t inControlType, int32_t inValue) = 0;
    virtual bool SetStripControlBool(bool inApplyToSelection, bool inFollowLinks,
                                     DM_StripType inStripType, DM_PropertyBase* inControl,
                                     int32_t inControlType, bool inValue) = 0;

protected:
    ~DM_IF_StripControls() = default;
};

// A control that a client turns by encoder steps (kind 8).
class DM_IF_EncoderControl
{
public:
    virtual bool StepEncoder(int32_t inSteps, bool inOnline) = 0;

protected:
    ~DM_IF_EncoderControl() = default;
};

// Decodes one received request message and applies it. inStripControls serves kinds 9 to 12.
void DM_ApplyClientRequest(IPC_Buffer* inBuffer, DM_IF_StripControls* inStripControls);

// The data model's server end of one client's request pipe. It applies each message as it arrives
// and keeps the paired reply pipe to the same client connected while the client is.
class DM_RequestSetValueReader : public IPC_NamedPipe
{
public:
    // Takes ownership of the reply pipe (which may be null).
    DM_RequestSetValueReader(DM_IF_StripControls* inConsole, IPC_NamedPipe* inReplyPipe);
    ~DM_RequestSetValueReader() override;

    void ProcessARead(IPC_Buffer* inBuffer) override;
    // Once the client has announced itself the reply pipe reconnects on demand and is connected.
    void ConnectionEstablished(bool inAnnounced) override;
    // The reply pipe stops reconnecting and drops a client that is gone.
    void ConnectionLost() override;

    IPC_NamedPipe* GetReplyPipe() const { return mReplyPipe.get(); }

private:
    DM_IF_StripControls* mConsole;
    std::unique_ptr<IPC_NamedPipe> mReplyPipe;
};
