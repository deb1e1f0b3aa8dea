// The part that every property of the console shares: a number that identifies it in every process
// and on every pipe, a word of state flags, and the operations through which request readers, the
// preview machinery and the client notifier reach a property without knowing its value type.
// The process-wide property list, the preview mode and the pointers to the neighbours that a change
// reaches (client notifier, save-dirty counter, change callback) live here too.
//
// Nothing here takes a lock: the lists are filled while the console is built, and the data model
// changes properties from its event-manager thread (and a few status properties from its polling
// thread, which never meet the same property).
#pragma once

#include "LSCmn/Cmn_String.h"

#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <vector>

// Process-wide preview mode: off, online edits during a preview, preview on.
enum EPreviewMode : int32_t
{
    ePreviewMode_Off = 0,
    ePreviewMode_Online = 1,
    ePreviewMode_Preview = 2,
};

// Client bits of a client mask: which processes a message goes to.
constexpr uint32_t kClientMask_DataModel = 0x01;
constexpr uint32_t kClientMask_ControlSurface = 0x02;
constexpr uint32_t kClientMask_GUI = 0x04;
constexpr uint32_t kClientMask_Link = 0x08;
constexpr uint32_t kClientMask_AutoTest = 0x10;
constexpr uint32_t kClientMask_AllClients = 0x1E;

// Kinds in bits 30-31 of a value message's header.
constexpr uint32_t kValueMsgKind_Value = 0;
constexpr uint32_t kValueMsgKind_Change = 1;
constexpr uint32_t kValueMsgKind_OnlineValue = 2;
constexpr uint32_t kValueMsgKind_OnlineChange = 3;

// The client notifier as the property system reaches it.
class DM_MsgSender
{
public:
    virtual ~DM_MsgSender() = default;
    // Plain notification: inData (inSize bytes, the 4-byte ID) goes to the clients that read values
    // in place, coalesced per client by the notifier.
    virtual void SendNotification(const void* inData, uint32_t inSize, uint32_t inPropertyID) = 0;
    // One message of the header word and inCount value bytes to every client in the mask.
    virtual bool SendWithHeader(uint32_t inHeader, const void* inValue, uint32_t inCount,
                                uint32_t inClientMask) = 0;
    // The message to every client that reads values in place, whatever it has not yet taken, so
    // that it reads the property again.
    virtual void SendForced(const void* inData, uint32_t inSize) = 0;
    // The buffer as one message to every client in the mask (bit 0x01 is not acted on).
    virtual bool SendToClients(const void* inBuffer, uint32_t inLength, uint32_t inClientMask) = 0;
    // Between the two, what is sent may wait and go to each client together, at the end. Batches
    // nest, and may be opened on several threads.
    virtual void BeginBatch() {}
    virtual void EndBatch() {}
};

// Counts unsaved changes for the auto-saver.
class DM_DirtyCounter
{
public:
    virtual ~DM_DirtyCounter() = default;
    virtual void CountChange() = 0;
};

using DM_ValueChangedCallback = void (*)();

// Where a client process's requests leave for the data model (its request pipe). A client installs
// one; the data model never does, so its properties send no requests.
class DM_RequestWriter
{
public:
    virtual ~DM_RequestWriter() = default;
    // Writes one whole message; false when it was not taken, and the request is then lost: nothing
    // is queued or retried, the page shows the data model's value when it next reads it.
    virtual bool Send(const void* inData, int32_t inSize) = 0;
};

// While non-zero, every property constructed becomes previewable (the console sets it around the
// members that take part in snapshot preview).
extern uint8_t gRegisterAsPreviewable;
// The client notifier; null publishes nothing.
extern DM_MsgSender* gMsgSender;
// Bumped on every counted change; null counts nothing.
extern DM_DirtyCounter* gSaveDirtyCounter;
// Called after a change of a property that carries the callback flag; null calls nothing.
extern DM_ValueChangedCallback gValueChangedCallback;

// The behaviours one property holds, for checks of what an installation hung where: its set-value
// behaviour (null when none) and the classes of its value-changed chain in running order.
struct DM_BehaviorList
{
    const void* mSetValue = nullptr;
    const std::type_info* mSetValueType = nullptr;
    std::vector<const std::type_info*> mChain;
};

class DM_PropertyBase
{
public:
    static constexpr uint32_t cMaxNumberProperties = 36000;

    static constexpr uint32_t cPropertyIDMask = 0x01FFFFFF;
    static constexpr uint32_t cFlagChanged = 0x02000000;
    static constexpr uint32_t cFlagSentInline = 0x04000000;
    static constexpr uint32_t cFlagCallback = 0x08000000;
    static constexpr uint32_t cFlagPreviewable = 0x10000000;
    static constexpr uint32_t cFlagWrittenOffline = 0x20000000;
    static constexpr uint32_t cFlagNotCounted = 0x40000000;
    static constexpr uint32_t cFlagAlwaysPublish = 0x80000000;

    // Registers the property: its ID is its 1-based place in the property list.
    DM_PropertyBase();
    // Leaves every process-wide list.
    virtual ~DM_PropertyBase();
    DM_PropertyBase(const DM_PropertyBase&) = delete;
    DM_PropertyBase& operator=(const DM_PropertyBase&) = delete;

    // Re-runs the behaviour chains on the current value, storing and publishing nothing. An
    // override that does more than run its chains marks the property observed (SetObserved).
    virtual void NotifyBehaviors() = 0;
    // A text message addressed to the property's behaviours.
    virtual void DeliverMessage(const Cmn_String& inText) = 0;
    virtual void NotifyChanged();
    // Preview ends: the value takes the online copy back.
    virtual void RevertToOnlineValue() {}
    // Preview starts: the online copy takes the value.
    virtual void CopyValueToOnline() {}
    // Request kinds 7 and 1-6; each answers whether the value changed. The raw forms read the value
    // bytes as the property's value type; the caller passes at least GetValueSize() bytes.
    virtual bool RequestInvert();
    virtual bool RequestSetRaw(const void* inValue) = 0;
    virtual bool RequestAddRaw(const void* inValue) { return false; }
    virtual bool RequestMultiplyRaw(const void* inValue) { return false; }
    virtual bool RequestAndRaw(const void* inValue) { return false; }
    virtual bool RequestOrRaw(const void* inValue) { return false; }
    virtual bool RequestXorRaw(const void* inValue) { return false; }
    // Sends the value (and, in preview mode 1, first the online copy) to the clients of the mask;
    // inKind is kValueMsgKind_Value to bring a client in sync or kValueMsgKind_Change.
    virtual void SendValue(uint32_t inClientMask, uint8_t inKind) = 0;
    // A client stores a value that came in the data model's message: exactly the value's width
    // (else reported and dropped). An online value of a previewable property lands in the online
    // copy while the console previews. inNotify runs the value-changed behaviours on the bytes just
    // written; nothing is published or counted.
    virtual void SetFromRaw(const void* inData, int32_t inSize, bool inOnline, bool inNotify) = 0;
    // Width of the value type: what a value request carries after its header.
    virtual uint32_t GetValueSize() const = 0;
    virtual void ListBehaviors(DM_BehaviorList& outList) const = 0;

    // Registry. Null (reported) past the list, null for a property that is gone. Inline: every
    // message of a client's pipe and of a request pipe looks its property up.
    static DM_PropertyBase* GetProperty(uint32_t inPropertyID)
    {
        if (inPropertyID - 1 < sPropertyList.size())
            return sPropertyList[inPropertyID - 1];
        return ReportNoProperty(inPropertyID);
    }
    static uint32_t GetPropertyCount() { return static_cast<uint32_t>(sPropertyList.size()); }
    // False only for a property that has never had a behaviour to run, whose NotifyBehaviors does
    // nothing: a client's reader skips it, and need not fetch the property at all. True for an ID
    // outside the list or without a property.
    static bool IsObserved(uint32_t inPropertyID)
    {
        return inPropertyID - 1 >= sObserved.size() || sObserved[inPropertyID - 1] != 0;
    }
    // The list itself, GetPropertyCount() entries in ID order, for walks over every property.
    static DM_PropertyBase* const* GetPropertyList() { return sPropertyList.data(); }
    // Empties the list (IDs start at 1 again); the reservation of cMaxNumberProperties stays.
    static void ResetPropertyList();

    uint32_t GetPropertyID() const { return mIDAndFlags & cPropertyIDMask; }
    uint32_t GetFlags() const { return mIDAndFlags & ~cPropertyIDMask; }
    bool IsPreviewable() const { return (mIDAndFlags & cFlagPreviewable) != 0; }
    bool IsSentInline() const { return (mIDAndFlags & cFlagSentInline) != 0; }
    bool IsWrittenOffline() const { return (mIDAndFlags & cFlagWrittenOffline) != 0; }
    // The identity and flags word itself, for reading another program's copy of it in place.
    const uint32_t& GetIDAndFlagsWord() const { return mIDAndFlags; }

    // Flags; none of them is ever cleared again except the written-offline marks.
    void MarkChanged();
    void SetSentInline();
    void MakePreviewable();
    void SetNotCounted() { mIDAndFlags |= cFlagNotCounted; }
    void SetAlwaysPublish(bool inAlsoNotCounted);
    // The console keeps some previewable members from calling back.
    void ClearCallbackFlag() { mIDAndFlags &= ~cFlagCallback; }
    static void ClearWrittenOfflineFlags();
    static void NotifyChangedProperties();

    // Publishing. Inline: a burst of changes calls it once per property.
    void NotifyClients() const
    {
        if (gMsgSender == nullptr)
            return;
        const uint32_t id = GetPropertyID();
        gMsgSender->SendNotification(&id, sizeof(id), id);
    }
    // Sends the text tied to this property to the processes of the mask; the own process's bit
    // delivers it to the property's own behaviours too. In the data model (bit 0x01 its own) the
    // result says whether the notifier sent it. In a client (one with a request writer; bit 0x04
    // its own) the text goes to the data model as a request whenever another bit is set, the data
    // model forwarding it to the clients of the mask; the result is then always true.
    bool SendTextMessage(const Cmn_String& inText, uint32_t inClientMask);
    // Every sent-inline property sends its value to the clients of the mask.
    static void SendInlineValues(uint32_t inClientMask, uint8_t inKind);

    // Requests of a client. Each is one message through the request writer and changes nothing
    // here: the new value arrives with the data model's notification. Without a writer nothing is
    // sent. The result is the writer's.
    // inKind is an EClientRequestKind; inBody (inSize bytes) follows the header unchanged.
    bool SendRequest(int32_t inKind, const void* inBody, uint32_t inSize) const;
    // Kind 1: sets the value to the inSize bytes of inValue.
    bool RequestRawValue(const void* inValue, uint32_t inSize) const;
    // Toggles a bool, negates a number.
    bool RequestToggle() const;
    static DM_RequestWriter* SetRequestWriter(DM_RequestWriter* inWriter);
    static DM_RequestWriter* GetRequestWriter() { return sRequestWriter; }

    // A client's copy of the console reads its values where the data model keeps them: every
    // property inside [inCopy, inCopy + inSize) finds its value at inOffset from its own field,
    // unless it carries its value in messages (cFlagSentInline), which the client then stores in
    // its own field. A null copy ends this; properties outside the copy always read their own.
    static void SetValueImage(const void* inCopy, size_t inSize, std::ptrdiff_t inOffset);

    // Preview mode. A quiet switch moves no value between the copies.
    static void SetPreviewMode(EPreviewMode inMode, bool inQuiet);
    static EPreviewMode GetPreviewMode() { return sPreviewMode; }

    static DM_MsgSender* SetMsgSender(DM_MsgSender* inSender);
    static DM_MsgSender* GetMsgSender() { return gMsgSender; }
    static DM_DirtyCounter* SetSaveDirtyCounter(DM_DirtyCounter* inCounter);
    static void SetValueChangedCallback(DM_ValueChangedCallback inCallback);
    static void SetRegisterAsPreviewable(bool inRegister);

protected:
    // Non-zero only in a client whose copy of the console reads the data model's image, so that
    // the data model's own reads pay one test of it.
    static std::ptrdiff_t sValueImageOffset;
    // Whether the property is a member of the client's copy of the console. Inline: the client
    // asks at every read and notification.
    bool IsInValueImageCopy() const
    {
        const char* place = reinterpret_cast<const char*>(this);
        return place >= sValueImageCopyBegin && place < sValueImageCopyEnd;
    }
    // The client's copy of the console whose members read the data model's image; empty without
    // one.
    static const char* sValueImageCopyBegin;
    static const char* sValueImageCopyEnd;
    // Where a client reads the value (inLive: the live value) of one of its properties: in the
    // image for a member of its copy, by the client's rules (the console's preview mode decides
    // the live value; the value itself is never the online copy); otherwise by the data model's.
    const void* LocateClientValue(const void* inValue, const void* inOnlineValue,
                                  bool inLive) const;

    // The tail of a change that every value type shares: publish (kind 1 or 3), count, call back.
    void PublishChange(const void* inValue, uint32_t inSize, uint32_t inKind) const;
    void CountChange() const;
    void CallChangeCallback() const;
    void SetWrittenOffline() { mIDAndFlags |= cFlagWrittenOffline; }
    // A property starts observed; DM_Property, whose NotifyBehaviors runs its chains only, starts
    // unobserved and is observed from its first behaviour on.
    void SetObserved(bool inObserved)
    {
        const size_t slot = GetPropertyID() - 1;
        if (slot < sPropertyList.size() && sPropertyList[slot] == this)
            sObserved[slot] = inObserved ? 1 : 0;
    }
    uint32_t mIDAndFlags;

private:
    // Sends the kind-13 text message of a client: the mask byte, the text and its zero.
    void RequestTextMessage(const Cmn_String& inText, uint32_t inClientMask) const;
    // GetProperty's report of an ID outside the list; null.
    static DM_PropertyBase* ReportNoProperty(uint32_t inPropertyID);

    // Every property in ID order (slot n - 1 for ID n): plain pointers that own nothing. A
    // property leaves the list when it is destroyed, so the list never names a property of a
    // console that is gone (a client rebuilds its copy, a test builds many).
    static std::vector<DM_PropertyBase*> sPropertyList;
    // Beside it, slot for slot, whether the property is observed (IsObserved); kept in the process
    // rather than in the property, which may lie in a block that other programs read.
    static std::vector<uint8_t> sObserved;

    static EPreviewMode sPreviewMode;
    static DM_RequestWriter* sRequestWriter;
};

// Scope objects, constructed on the stack.

// Lets its scope reach the live values: preview mode 2 becomes 1 quietly, and back at the end
// (unless something else changed the mode meanwhile).
class DM_ForceOnlineScope
{
public:
    explicit DM_ForceOnlineScope(bool inArmed);
    ~DM_ForceOnlineScope();
    DM_ForceOnlineScope(const DM_ForceOnlineScope&) = delete;
    DM_ForceOnlineScope& operator=(const DM_ForceOnlineScope&) = delete;

private:
    bool mArmed;
    EPreviewMode mRecordedMode;
};

// The opposite: preview mode 1 becomes 2 quietly for the scope.
class DM_ForceOfflineScope
{
public:
    explicit DM_ForceOfflineScope(bool inArmed);
    ~DM_ForceOfflineScope();
    DM_ForceOfflineScope(const DM_ForceOfflineScope&) = delete;
    DM_ForceOfflineScope& operator=(const DM_ForceOfflineScope&) = delete;

private:
    bool mArmed;
    EPreviewMode mRecordedMode;
};

// Publishes nothing while it lives.
class DM_MsgSenderSuspendScope
{
public:
    DM_MsgSenderSuspendScope();
    ~DM_MsgSenderSuspendScope();
    DM_MsgSenderSuspendScope(const DM_MsgSenderSuspendScope&) = delete;
    DM_MsgSenderSuspendScope& operator=(const DM_MsgSenderSuspendScope&) = delete;

private:
    DM_MsgSender* mMsgSender;
};
