// The messages exchanged with the plug-in host, one layout per class. Every message begins with
// the 12-byte header of IPC_Message (checksum, class, ID, size); the classes with a variable part
// carry it as a chunk after their fixed part, read with a cookie (a byte offset into the chunk
// that each read advances). Little-endian, the layout of this processor.
#pragma once

#include "Corekit/Corekit_API.h"
#include "LSCmn/Cmn_Assert.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

enum EMessageClass : int32_t
{
    eMessageClass_First = 0,
    eMessageClass_Service = 1,
    eMessageClass_HostStatus = 2,
    eMessageClass_EffectType = 3,
    eMessageClass_PluginControl = 4,
    eMessageClass_DSPCardInfo = 6,
    eMessageClass_Tempo = 7,
    eMessageClass_End = 8,
};

enum EIPC_PIControlStatus : int32_t
{
    eIPC_PIControlStatus_NotEnoughDSP = 1,
    eIPC_PIControlStatus_Success = 3,
};

struct IPC_MessageHeader
{
    uint32_t mChecksum = 0;
    uint16_t mClass = 0;
    int16_t mID = 0;
    int32_t mSize = 0;
};
static_assert(sizeof(IPC_MessageHeader) == 12);

// The header alone, and what every class shares: checksum over the final size.
class COREKIT_API IPC_MessageBase
{
public:
    IPC_MessageHeader mHeader;

    void SetChecksum();
    bool CheckIntegrity() const;
    int32_t GetClass() const { return mHeader.mClass; }
    int32_t GetID() const { return mHeader.mID; }
    int32_t GetSize() const { return mHeader.mSize; }

protected:
    IPC_MessageBase(int32_t inClass, int32_t inID, int32_t inSize);
    const uint8_t* Bytes() const { return reinterpret_cast<const uint8_t*>(this); }
    uint8_t* Bytes() { return reinterpret_cast<uint8_t*>(this); }
};

// The checks that a chunk too large for its class reports, by the name of the class's chunk.
inline constexpr char cIPC_BufferLimitCheck[] = "inSize <= sizeof(mBuffer)";
inline constexpr char cIPC_ChunkLimitCheck[] = "inSize <= sizeof(mChunk)";

// A message whose fixed part (header included) of cFixed bytes is followed by a chunk of at most
// cLimit bytes. The object always has room for the largest message of its class.
template <int32_t cFixed, int32_t cLimit, const char* cLimitCheck = cIPC_ChunkLimitCheck>
class IPC_ChunkMessage : public IPC_MessageBase
{
public:
    static constexpr int32_t cFixedSize = cFixed;
    static constexpr int32_t cChunkLimit = cLimit;
    static constexpr int32_t cMaxSize = cFixed + cLimit;

    int32_t GetChunkSize() const { return Header().mSize - cFixed; }
    const uint8_t* GetChunk() const { return Bytes() + cFixed; }
    // Copies the bytes in as the whole chunk. Beyond the limit the failure is reported and false
    // returned, the message unchanged.
    bool SetChunk(const void* inBytes, int32_t inSize);
    // Width bytes (1 or 4) at the cookie; false when they do not all lie in the chunk.
    bool Get(int32_t& ioCookie, void* outValue, int32_t inWidth) const;
    template <typename T> bool Get(int32_t& ioCookie, T* outValue) const
    {
        return Get(ioCookie, outValue, static_cast<int32_t>(sizeof(T)));
    }
    // The zero-terminated text at the cookie; its zero byte must lie inside the chunk.
    bool GetString(int32_t& ioCookie, const char*& outText) const;
    // Appends bytes to the chunk; false (nothing changed) when the message would outgrow its class.
    bool Put(const void* inBytes, int32_t inWidth);
    template <typename T> bool Put(const T& inValue)
    {
        return Put(&inValue, static_cast<int32_t>(sizeof(T)));
    }
    // Appends up to inLength characters (fewer at a zero byte) and a terminating zero.
    bool PutString(const char* inText, int32_t inLength);

protected:
    IPC_ChunkMessage(int32_t inClass, int32_t inID) : IPC_MessageBase(inClass, inID, cFixed) {}
    const IPC_MessageHeader& Header() const { return mHeader; }
};

// Class 1: service requests between the programs (terminate, timing, crash, new console).
class COREKIT_API IPC_MessageClass_Service
    : public IPC_ChunkMessage<16, 64512, cIPC_BufferLimitCheck>
{
public:
    enum EID : int32_t
    {
        eTerminate = 0,
        eTerminateToo = 1,
        eTimeStamp = 2,
        eCrash = 3,
        eStatistics = 4,
        eNewConsole = 5,
    };
    explicit IPC_MessageClass_Service(int32_t inID = 0);
    int32_t mParameter = 0;
    uint8_t mBuffer[64512];
};

// Class 2: the host's state (started, reconnected, type list complete, setup failed, window).
class COREKIT_API IPC_MessageClass_HostStatus : public IPC_MessageBase
{
public:
    enum EID : int32_t
    {
        eStarted = 0,
        eReconnected = 2,
        eTypeListComplete = 3,
        eSetupFailed = 4,
        eShowWindow = 5,
    };
    explicit IPC_MessageClass_HostStatus(int32_t inID = 0, int32_t inParameter = 0);
    int32_t mParameter = 0;
};

// Class 3: one plug-in type that the host offers.
class COREKIT_API IPC_MessageClass_EffectType : public IPC_MessageBase
{
public:
    static constexpr int32_t cTextSize = 32;
    IPC_MessageClass_EffectType();
    int32_t mReference = -1;
    char mName[cTextSize] = {};
    char mProductName[cTextSize] = {};
    uint32_t mTypeID[3] = {}; // maker, product and type codes
    int32_t mNumberInputs = 0;
    int32_t mNumberOutputs = 0;
    int32_t mCategories = 0;
    int32_t mInputStemFormat = 0;
    int32_t mOutputStemFormat = 0;
    uint8_t mSupportsSideChain = 0;
    uint8_t mEQ = 0;
    uint8_t mComp = 0;
    uint8_t mGate = 0;
};

// Class 4: requests about rack slots and the host's answers and notices.
class COREKIT_API IPC_MessageClass_PluginControl : public IPC_ChunkMessage<32, 65536>
{
public:
    enum EID : int32_t
    {
        eInstantiate = 0,
        eRunningInstance = 1,
        eDelete = 2,
        eSettings = 3,
        eSettingsNotificationFlush = 4,
        eControlChange = 5,
        eShowUI = 6,
        eSetBypass = 7,
        eObserverList = 8,
        eObserverRequest = 9,
        eSetTypeNumberPages = 10,
        eSetExtraInfo = 11,
        eResetControl = 12,
        eSetSideChainEnable = 13,
        eControlSurfaceType = 14,
        eTargetEffect = 15,
        eEnd = 16,
    };
    // The ID's name for traces; "Unknown!" for others.
    static const char* GetIDName(int32_t inID);
    IPC_MessageClass_PluginControl(int32_t inID = 0, int32_t inPosition = 0,
                                   int32_t inTypeReference = 0, int32_t inInstanceID = -1);
    int32_t mPosition;
    int32_t mTypeReference;
    int32_t mInstanceID;
    int32_t mParameter = 0;
    int32_t mRequestStatus = 0;
    uint8_t mChunk[65536];
};

// Class 6: the DSP cards that the host runs plug-ins on.
class COREKIT_API IPC_MessageClass_DSPCardInfo : public IPC_ChunkMessage<12, 65536>
{
public:
    enum EID : int32_t
    {
        eRequestInfo = 0,
        eReserveDSP = 1,
    };
    explicit IPC_MessageClass_DSPCardInfo(int32_t inID = 0);
    uint8_t mChunk[65536];
};

// Class 7: the tempo in beats per minute.
class COREKIT_API IPC_MessageClass_Tempo : public IPC_MessageBase
{
public:
    explicit IPC_MessageClass_Tempo(float inBeatsPerMinute = 0);
    float mBeatsPerMinute;
};

static_assert(sizeof(IPC_MessageClass_Service) == 16 + 64512);
static_assert(sizeof(IPC_MessageClass_HostStatus) == 16);
static_assert(sizeof(IPC_MessageClass_EffectType) == 116);
static_assert(sizeof(IPC_MessageClass_PluginControl) == 32 + 65536);
static_assert(sizeof(IPC_MessageClass_DSPCardInfo) == 12 + 65536);
static_assert(sizeof(IPC_MessageClass_Tempo) == 16);

// The largest message of any class: the size of a receive buffer that holds every one.
constexpr int32_t cIPC_MaxMessageSize = IPC_MessageClass_PluginControl::cMaxSize;

template <int32_t cFixed, int32_t cLimit, const char* cLimitCheck>
bool IPC_ChunkMessage<cFixed, cLimit, cLimitCheck>::SetChunk(const void* inBytes, int32_t inSize)
{
    if (inSize > cLimit)
        return Cmn_Assert::FailedVerify(cLimitCheck, __FILE__, __LINE__);
    if (inSize < 0)
        return false;
    // An empty chunk may come without bytes (an empty buffer's data is null).
    if (inSize > 0)
        std::memcpy(Bytes() + cFixed, inBytes, static_cast<size_t>(inSize));
    mHeader.mSize = cFixed + inSize;
    return true;
}

template <int32_t cFixed, int32_t cLimit, const char* cLimitCheck>
bool IPC_ChunkMessage<cFixed, cLimit, cLimitCheck>::Get(int32_t& ioCookie, void* outValue,
                                                        int32_t inWidth) const
{
    if (ioCookie < 0 || inWidth < 0 || int64_t(ioCookie) + inWidth > GetChunkSize())
        return false;
    std::memcpy(outValue, GetChunk() + ioCookie, static_cast<size_t>(inWidth));
    ioCookie += inWidth;
    return true;
}

template <int32_t cFixed, int32_t cLimit, const char* cLimitCheck>
bool IPC_ChunkMessage<cFixed, cLimit, cLimitCheck>::GetString(int32_t& ioCookie,
                                                              const char*& outText) const
{
    const int32_t size = GetChunkSize();
    if (ioCookie < 0 || ioCookie >= size)
        return false;
    const void* zero = std::memchr(GetChunk() + ioCookie, 0, static_cast<size_t>(size - ioCookie));
    if (!zero)
        return false;
    outText = reinterpret_cast<const char*>(GetChunk() + ioCookie);
    ioCookie = static_cast<int32_t>(static_cast<const uint8_t*>(zero) - GetChunk()) + 1;
    return true;
}

template <int32_t cFixed, int32_t cLimit, const char* cLimitCheck>
bool IPC_ChunkMessage<cFixed, cLimit, cLimitCheck>::Put(const void* inBytes, int32_t inWidth)
{
    auto& header = mHeader;
    if (inWidth < 0 || header.mSize < cFixed || int64_t(header.mSize) + inWidth > cMaxSize)
        return false;
    std::memcpy(Bytes() + header.mSize, inBytes, static_cast<size_t>(inWidth));
    header.mSize += inWidth;
    return true;
}

template <int32_t cFixed, int32_t cLimit, const char* cLimitCheck>
bool IPC_ChunkMessage<cFixed, cLimit, cLimitCheck>::PutString(const char* inText, int32_t inLength)
{
    const int32_t length = inText ? static_cast<int32_t>(strnlen(
                                        inText, static_cast<size_t>(inLength > 0 ? inLength : 0)))
                                  : 0;
    const auto& header = Header();
    if (int64_t(header.mSize) + length + 1 > cMaxSize)
        return false;
    const char zero = 0;
    return Put(inText, length) && Put(&zero, 1);
}
