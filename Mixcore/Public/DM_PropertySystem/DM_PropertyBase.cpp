#include "Mixcore/Public/DM_PropertySystem/DM_PropertyBase.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ClientRequest.h"
#include "Mixcore/Public/DM_PropertySystem/DM_MessageBuffer.h"
#include "Mixcore/Public/DM_PropertySystem/DM_PropertyTestSupport.h"

#include <cstring>
#include <memory>
#include <vector>

uint8_t gRegisterAsPreviewable = 0;
DM_MsgSender* gMsgSender = nullptr;
DM_DirtyCounter* gSaveDirtyCounter = nullptr;
DM_ValueChangedCallback gValueChangedCallback = nullptr;

EPreviewMode DM_PropertyBase::sPreviewMode = ePreviewMode_Off;
DM_RequestWriter* DM_PropertyBase::sRequestWriter = nullptr;
std::ptrdiff_t DM_PropertyBase::sValueImageOffset = 0;
const char* DM_PropertyBase::sValueImageCopyBegin = nullptr;
const char* DM_PropertyBase::sValueImageCopyEnd = nullptr;

std::vector<DM_PropertyBase*> DM_PropertyBase::sPropertyList;
std::vector<uint8_t> DM_PropertyBase::sObserved;

namespace
{
// Like the property list, plain pointers that own nothing, which a property leaves when it is
// destroyed.
std::vector<DM_PropertyBase*> sChangedList;
std::vector<DM_PropertyBase*> sPreviewableList;
std::vector<DM_PropertyBase*> sSentInlineList;

constexpr uint32_t kTextMessageTag = 0x60000000;

// Reserved once, so that registering the console's properties never moves the list.
template <class Entry> void ReservePropertyList(std::vector<Entry>& inOutList)
{
    if (inOutList.capacity() < DM_PropertyBase::cMaxNumberProperties)
        inOutList.reserve(DM_PropertyBase::cMaxNumberProperties);
}

// Removes the property's entry; a property is listed at most once. Properties die in the reverse
// order of their registration (members of one console), so the search from the end stops at once.
void Forget(std::vector<DM_PropertyBase*>& inOutList, const DM_PropertyBase* inProperty)
{
    for (size_t i = inOutList.size(); i-- > 0;)
    {
        if (inOutList[i] == inProperty)
        {
            inOutList.erase(inOutList.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}
} // namespace

DM_PropertyBase::DM_PropertyBase()
{
    ReservePropertyList(sPropertyList);
    ReservePropertyList(sObserved);
    sPropertyList.push_back(this);
    sObserved.push_back(1);
    mIDAndFlags = static_cast<uint32_t>(sPropertyList.size());
    if (gRegisterAsPreviewable != 0)
    {
        mIDAndFlags |= cFlagCallback | cFlagPreviewable;
        sPreviewableList.push_back(this);
    }
}

DM_PropertyBase::~DM_PropertyBase()
{
    // The slot keeps its place so that the later properties keep their IDs; empty slots at the
    // end go.
    const size_t slot = GetPropertyID() - 1;
    if (slot < sPropertyList.size() && sPropertyList[slot] == this)
    {
        sPropertyList[slot] = nullptr;
        // An empty slot counts as observed, so that a reader fetches it, finds no property and
        // reports the ID.
        sObserved[slot] = 1;
        while (!sPropertyList.empty() && sPropertyList.back() == nullptr)
            sPropertyList.pop_back();
        sObserved.resize(sPropertyList.size());
    }
    if (mIDAndFlags & cFlagChanged)
        Forget(sChangedList, this);
    if (mIDAndFlags & cFlagPreviewable)
        Forget(sPreviewableList, this);
    if (mIDAndFlags & cFlagSentInline)
        Forget(sSentInlineList, this);
}

void DM_PropertyBase::NotifyChanged()
{
    NotifyBehaviors();
}

bool DM_PropertyBase::RequestInvert()
{
    return Cmn_VERIFY(false);
}

DM_PropertyBase* DM_PropertyBase::ReportNoProperty(uint32_t inPropertyID)
{
    Cmn_VERIFY(inPropertyID >= 1 && inPropertyID <= sPropertyList.size());
    return nullptr;
}

void DM_PropertyBase::ResetPropertyList()
{
    sPropertyList.clear();
    sObserved.clear();
    ReservePropertyList(sPropertyList);
}

void DM_PropertyBase::MarkChanged()
{
    if (mIDAndFlags & cFlagChanged)
        return;
    mIDAndFlags |= cFlagChanged;
    sChangedList.push_back(this);
}

void DM_PropertyBase::SetSentInline()
{
    if (mIDAndFlags & cFlagSentInline)
        return;
    mIDAndFlags |= cFlagSentInline;
    sSentInlineList.push_back(this);
}

void DM_PropertyBase::MakePreviewable()
{
    if (mIDAndFlags & cFlagPreviewable)
        return;
    mIDAndFlags |= cFlagCallback | cFlagPreviewable;
    sPreviewableList.push_back(this);
}

void DM_PropertyBase::SetAlwaysPublish(bool inAlsoNotCounted)
{
    mIDAndFlags |= cFlagAlwaysPublish;
    if (inAlsoNotCounted)
        mIDAndFlags |= cFlagNotCounted;
}

void DM_PropertyBase::ClearWrittenOfflineFlags()
{
    for (DM_PropertyBase* property : sPropertyList)
        if (property != nullptr)
            property->mIDAndFlags &= ~cFlagWrittenOffline;
}

void DM_PropertyBase::NotifyChangedProperties()
{
    for (size_t i = 0; i < sChangedList.size(); ++i)
        sChangedList[i]->NotifyChanged();
}

bool DM_PropertyBase::SendTextMessage(const Cmn_String& inText, uint32_t inClientMask)
{
    if (sRequestWriter != nullptr)
    {
        if ((inClientMask & ~kClientMask_GUI) != 0)
            RequestTextMessage(inText, inClientMask);
        if (inClientMask & kClientMask_GUI)
            DeliverMessage(inText);
        return true;
    }
    bool sent = false;
    uint32_t clients = inClientMask & ~kClientMask_DataModel;
    if (clients != 0 && gMsgSender != nullptr)
    {
        size_t textLength = static_cast<size_t>(inText.GetLength());
        size_t length = textLength + 5;
        DM_MessageBuffer buffer(length);
        char* message = buffer.Data();
        uint32_t header = kTextMessageTag | GetPropertyID();
        std::memcpy(message, &header, sizeof(header));
        if (textLength != 0)
            std::memcpy(message + 4, inText.c_str(), textLength);
        message[4 + textLength] = '\0';
        sent = gMsgSender->SendToClients(message, static_cast<uint32_t>(length), clients);
    }
    if (inClientMask & kClientMask_DataModel)
        DeliverMessage(inText);
    return sent;
}

bool DM_PropertyBase::SendRequest(int32_t inKind, const void* inBody, uint32_t inSize) const
{
    if (sRequestWriter == nullptr)
        return false;
    const DM_ClientRequest request = DM_ClientRequest::Value(
        GetPropertyID(), static_cast<EClientRequestKind>(inKind), inBody, inSize);
    return sRequestWriter->Send(request.Data(), request.Size());
}

bool DM_PropertyBase::RequestRawValue(const void* inValue, uint32_t inSize) const
{
    return SendRequest(eClientRequestKind_Set, inValue, inSize);
}

bool DM_PropertyBase::RequestToggle() const
{
    return SendRequest(eClientRequestKind_Invert, nullptr, 0);
}

void DM_PropertyBase::RequestTextMessage(const Cmn_String& inText, uint32_t inClientMask) const
{
    const DM_ClientRequest request =
        DM_ClientRequest::Text(GetPropertyID(), static_cast<uint8_t>(inClientMask), inText.c_str());
    sRequestWriter->Send(request.Data(), request.Size());
}

DM_RequestWriter* DM_PropertyBase::SetRequestWriter(DM_RequestWriter* inWriter)
{
    DM_RequestWriter* previous = sRequestWriter;
    sRequestWriter = inWriter;
    return previous;
}

void DM_PropertyBase::SendInlineValues(uint32_t inClientMask, uint8_t inKind)
{
    for (size_t i = 0; i < sSentInlineList.size(); ++i)
        sSentInlineList[i]->SendValue(inClientMask, inKind);
}

void DM_PropertyBase::SetPreviewMode(EPreviewMode inMode, bool inQuiet)
{
    if (inMode == sPreviewMode)
        return;
    EPreviewMode oldMode = sPreviewMode;
    sPreviewMode = inMode;
    if (inQuiet)
        return;
    size_t count = sPreviewableList.size();
    if (inMode == ePreviewMode_Off)
    {
        for (size_t i = 0; i < count; ++i)
            sPreviewableList[i]->RevertToOnlineValue();
    }
    else if (oldMode == ePreviewMode_Off)
    {
        for (size_t i = 0; i < count; ++i)
            sPreviewableList[i]->CopyValueToOnline();
    }
}

DM_MsgSender* DM_PropertyBase::SetMsgSender(DM_MsgSender* inSender)
{
    DM_MsgSender* previous = gMsgSender;
    gMsgSender = inSender;
    return previous;
}

DM_DirtyCounter* DM_PropertyBase::SetSaveDirtyCounter(DM_DirtyCounter* inCounter)
{
    DM_DirtyCounter* previous = gSaveDirtyCounter;
    gSaveDirtyCounter = inCounter;
    return previous;
}

void DM_PropertyBase::SetValueChangedCallback(DM_ValueChangedCallback inCallback)
{
    gValueChangedCallback = inCallback;
}

void DM_PropertyBase::SetRegisterAsPreviewable(bool inRegister)
{
    gRegisterAsPreviewable = inRegister ? 1 : 0;
}

void DM_PropertyBase::PublishChange(const void* inValue, uint32_t inSize, uint32_t inKind) const
{
    if (gMsgSender == nullptr)
        return;
    uint32_t id = GetPropertyID();
    if (mIDAndFlags & cFlagSentInline)
        gMsgSender->SendWithHeader(id | (inKind << 30), inValue, inSize, kClientMask_AllClients);
    else
        gMsgSender->SendNotification(&id, sizeof(id), id);
}

void DM_PropertyBase::CountChange() const
{
    if ((mIDAndFlags & cFlagNotCounted) == 0 && gSaveDirtyCounter != nullptr)
        gSaveDirtyCounter->CountChange();
}

void DM_PropertyBase::CallChangeCallback() const
{
    if (gValueChangedCallback != nullptr && (mIDAndFlags & cFlagCallback))
        gValueChangedCallback();
}

DM_ForceOnlineScope::DM_ForceOnlineScope(bool inArmed)
    : mArmed(inArmed), mRecordedMode(DM_PropertyBase::GetPreviewMode())
{
    if (mArmed && mRecordedMode == ePreviewMode_Preview)
        DM_PropertyBase::SetPreviewMode(ePreviewMode_Online, true);
}

DM_ForceOnlineScope::~DM_ForceOnlineScope()
{
    if (mArmed && mRecordedMode == ePreviewMode_Preview &&
        DM_PropertyBase::GetPreviewMode() == ePreviewMode_Online)
        DM_PropertyBase::SetPreviewMode(ePreviewMode_Preview, true);
}

DM_ForceOfflineScope::DM_ForceOfflineScope(bool inArmed)
    : mArmed(inArmed), mRecordedMode(DM_PropertyBase::GetPreviewMode())
{
    if (mArmed && mRecordedMode == ePreviewMode_Online)
        DM_PropertyBase::SetPreviewMode(ePreviewMode_Preview, true);
}

DM_ForceOfflineScope::~DM_ForceOfflineScope()
{
    if (mArmed && mRecordedMode == ePreviewMode_Online &&
        DM_PropertyBase::GetPreviewMode() == ePreviewMode_Preview)
        DM_PropertyBase::SetPreviewMode(ePreviewMode_Online, true);
}

DM_MsgSenderSuspendScope::DM_MsgSenderSuspendScope() : mMsgSender(gMsgSender)
{
    gMsgSender = nullptr;
}

DM_MsgSenderSuspendScope::~DM_MsgSenderSuspendScope()
{
    if (Cmn_VERIFY(mMsgSender != NULL))
        gMsgSender = mMsgSender;
}

void DM_PropertyBase::SetValueImage(const void* inCopy, size_t inSize, std::ptrdiff_t inOffset)
{
    const bool attached = inCopy != nullptr && inOffset != 0;
    sValueImageCopyBegin = attached ? static_cast<const char*>(inCopy) : nullptr;
    sValueImageCopyEnd = attached ? sValueImageCopyBegin + inSize : nullptr;
    sValueImageOffset = attached ? inOffset : 0;
}

void DM_PropertyTestSupport::ResetProcessState()
{
    DM_PropertyBase::SetValueImage(nullptr, 0, 0);
    DM_PropertyBase::ResetPropertyList();
    sChangedList.clear();
    sPreviewableList.clear();
    sSentInlineList.clear();
    DM_PropertyBase::SetPreviewMode(ePreviewMode_Off, true);
    gRegisterAsPreviewable = 0;
    gMsgSender = nullptr;
    gSaveDirtyCounter = nullptr;
    gValueChangedCallback = nullptr;
    DM_PropertyBase::SetRequestWriter(nullptr);
}
