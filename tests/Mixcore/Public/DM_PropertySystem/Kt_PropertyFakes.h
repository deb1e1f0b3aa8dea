// Recording stand-ins for what the property system reaches: the client notifier, the save-dirty
// counter, the change callback and behaviours. Everything they see goes into one event list, in
// order, so a test checks what happened and in which order in one comparison.
#pragma once

#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"
#include "Mixcore/Public/DM_PropertySystem/DM_PropertyTestSupport.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace Kt
{
// One event per call: "N<id>" plain notification, "M<header hex>/<mask>" value message,
// "T<mask>" text message, "F<size>" forced message, "C" count, "B" change callback, "<name>"
// behaviour.
inline std::vector<std::string> gEvents;

struct Kt_Message
{
    uint32_t mHeader;
    std::vector<uint8_t> mBytes; // the value (or text) after the header
    uint32_t mMask;
};

class Kt_RecordingSender : public DM_MsgSender
{
public:
    void SendNotification(const void* inData, uint32_t inSize, uint32_t inPropertyID) override
    {
        uint32_t word = 0;
        if (inSize == sizeof(word))
            std::memcpy(&word, inData, sizeof(word));
        // The data must be the ID itself.
        gEvents.push_back("N" + std::to_string(word == inPropertyID ? inPropertyID : 0));
    }
    bool SendWithHeader(uint32_t inHeader, const void* inValue, uint32_t inCount,
                        uint32_t inClientMask) override
    {
        const auto* bytes = static_cast<const uint8_t*>(inValue);
        mMessages.push_back({inHeader, {bytes, bytes + inCount}, inClientMask});
        char text[32];
        std::snprintf(text, sizeof(text), "M%08X/%X", inHeader, inClientMask);
        gEvents.push_back(text);
        return true;
    }
    void SendForced(const void*, uint32_t inSize) override
    {
        gEvents.push_back("F" + std::to_string(inSize));
    }
    bool SendToClients(const void* inBuffer, uint32_t inLength, uint32_t inClientMask) override
    {
        const auto* bytes = static_cast<const uint8_t*>(inBuffer);
        uint32_t header = 0;
        std::memcpy(&header, bytes, sizeof(header));
        mMessages.push_back({header, {bytes + 4, bytes + inLength}, inClientMask});
        gEvents.push_back("T" + std::to_string(inClientMask));
        return mTextSendsSucceed;
    }
    std::vector<Kt_Message> mMessages;
    // What a text send answers (the send is recorded either way): false stands for a client that
    // cannot be reached.
    bool mTextSendsSucceed = true;
};

class Kt_CountingCounter : public DM_DirtyCounter
{
public:
    void CountChange() override
    {
        ++mCount;
        gEvents.push_back("C");
    }
    int mCount = 0;
};

inline void RecordCallback()
{
    gEvents.push_back("B");
}

// Records its name and the value it was given.
template <class T> class Kt_RecordingBehavior : public DM_ValueChangedBehavior<T>
{
public:
    explicit Kt_RecordingBehavior(std::string inName, int* inDestroyed = nullptr)
        : mName(std::move(inName)), mDestroyed(inDestroyed)
    {
    }
    ~Kt_RecordingBehavior() override
    {
        if (mDestroyed != nullptr)
            ++*mDestroyed;
    }
    void OnValueChanged(DM_Property<T>* inProperty, const T* inValue) override
    {
        gEvents.push_back(mName);
        mLastValue = *inValue;
    }
    void OnText(const Cmn_String& inText) override
    {
        gEvents.push_back(mName + ":" + inText.c_str());
    }
    std::string mName;
    int* mDestroyed;
    T mLastValue{};
};

// A client's request writer that keeps every message; its answer is mTakes.
class Kt_RecordingWriter : public DM_RequestWriter
{
public:
    bool Send(const void* inData, int32_t inSize) override
    {
        const auto* bytes = static_cast<const uint8_t*>(inData);
        mMessages.emplace_back(bytes, bytes + inSize);
        return mTakes;
    }
    // The messages sent since the last call.
    std::vector<std::vector<uint8_t>> Take()
    {
        std::vector<std::vector<uint8_t>> taken;
        taken.swap(mMessages);
        return taken;
    }
    std::vector<std::vector<uint8_t>> mMessages;
    bool mTakes = true;
};

// Installs the fakes over a fresh process state and takes them away again.
class Kt_PropertyWorld
{
public:
    Kt_PropertyWorld()
    {
        DM_PropertyTestSupport::ResetProcessState();
        gEvents.clear();
        DM_PropertyBase::SetMsgSender(&mSender);
        DM_PropertyBase::SetSaveDirtyCounter(&mCounter);
        DM_PropertyBase::SetValueChangedCallback(&RecordCallback);
    }
    ~Kt_PropertyWorld() { DM_PropertyTestSupport::ResetProcessState(); }
    Kt_PropertyWorld(const Kt_PropertyWorld&) = delete;
    Kt_PropertyWorld& operator=(const Kt_PropertyWorld&) = delete;

    Kt_RecordingSender mSender;
    Kt_CountingCounter mCounter;
};
} // namespace Kt
