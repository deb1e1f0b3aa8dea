#include "Mixcore/Public/Engine/FX_EffectSetting.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_FS.h"
#include "LSCmn/Cmn_Log.h"
#include "Platform/Plt_File.h"

#include <cstring>

namespace
{
constexpr uint32_t cHeaderSize = sizeof(SZubPlugInChunkHeader);
// The chunk limit of the plug-in host's Plug-in Control message, which carries a whole setting
// each way.
constexpr uint64_t kMaxSettingSize = 65536;

// Incremented before each assignment, so every non-empty setting gets a serial of its own.
int32_t sChangeCounter = 0;

uint32_t Swapped(uint32_t inWord)
{
    return __builtin_bswap32(inWord);
}

uint32_t LengthAt(const uint8_t* inHeader)
{
    uint32_t length;
    std::memcpy(&length, inHeader, sizeof(length));
    return length;
}

// Closes the handle when it goes.
class OpenFile
{
public:
    explicit OpenFile(Plt_File::Handle inHandle) : mHandle(inHandle) {}
    ~OpenFile() { Close(); }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    bool IsOpen() const { return mHandle != Plt_File::cInvalidHandle; }
    Plt_File::Handle Get() const { return mHandle; }
    void Close()
    {
        if (IsOpen())
            Plt_File::Close(mHandle);
        mHandle = Plt_File::cInvalidHandle;
    }

private:
    Plt_File::Handle mHandle;
};
} // namespace

void SwapChunkHeader(SZubPlugInChunkHeader* ioChunkToSwap)
{
    if (!Cmn_VERIFY(ioChunkToSwap))
        return;
    for (uint32_t* word :
         {&ioChunkToSwap->mLength, &ioChunkToSwap->mVersion, &ioChunkToSwap->mManufacturerID,
          &ioChunkToSwap->mProductID, &ioChunkToSwap->mTypeID, &ioChunkToSwap->mSelector})
        *word = Swapped(*word);
}

bool SwapChunkHeaders(uint8_t* inDataPtr, int64_t inDataSize, bool inToFileOrder)
{
    if (!Cmn_VERIFY(inDataPtr) || !Cmn_VERIFY(inDataSize > 0))
        return true;
    int64_t remaining = inDataSize;
    uint8_t* next = inDataPtr;
    while (remaining >= cHeaderSize)
    {
        // The length is read in memory order: before the swap to a file, after the swap from one.
        int32_t length = static_cast<int32_t>(inToFileOrder ? LengthAt(next) : 0);
        SZubPlugInChunkHeader header;
        std::memcpy(&header, next, cHeaderSize);
        SwapChunkHeader(&header);
        std::memcpy(next, &header, cHeaderSize);
        if (!inToFileOrder)
            length = static_cast<int32_t>(LengthAt(next));
        if (length <= 0)
            return true;
        // A chunk that runs past the end leaves a list that cannot be walked back.
        if (length > remaining)
            return false;
        next += length;
        remaining -= length;
        if (remaining == 0)
            return true;
    }
    return false; // 1 to 23 bytes after the last header
}

FX_EffectTypeID FX_EffectSetting::GetTypeID() const
{
    if (mBytes.empty())
        return {};
    if (mBytes.size() < sizeof(SZubPlugInChunkHeader))
        return Cmn_Assert::FailedVerify("mDataSizeInBytes >= sizeof(SZubPlugInChunkHeader)",
                                        __FILE__, __LINE__),
               FX_EffectTypeID{};
    SZubPlugInChunkHeader header;
    std::memcpy(&header, mBytes.data(), sizeof(header));
    return {header.mManufacturerID, header.mProductID, header.mTypeID};
}

void FX_EffectSetting::Adopt(std::vector<uint8_t>&& inBytes)
{
    mBytes = std::move(inBytes);
    mChangeSerial = mBytes.empty() ? 0 : ++sChangeCounter;
}

FX_EffectSetting* FX_EffectSetting::Clone() const
{
    auto* copy = new FX_EffectSetting;
    copy->Adopt(std::vector<uint8_t>(mBytes));
    return copy;
}

bool FX_EffectSetting::SetData(const void* inData, uint32_t inSizeInBytes)
{
    Clear();
    if (!Cmn_VERIFY(inSizeInBytes >= sizeof(SZubPlugInChunkHeader)) || !inData)
    {
        Cmn_Assert::FailedVerify(
            "inData != 0 && CMN_VERIFY(inSizeInBytes >= sizeof(SZubPlugInChunkHeader))", __FILE__,
            __LINE__);
        return false;
    }
    const auto* bytes = static_cast<const uint8_t*>(inData);
    Adopt(std::vector<uint8_t>(bytes, bytes + inSizeInBytes));
    return true;
}

void FX_EffectSetting::Clear()
{
    mBytes.clear();
    mBytes.shrink_to_fit();
    mChangeSerial = 0;
}

bool FX_EffectSetting::InitFromPtr(const void* inBytes, uint32_t inSize)
{
    Clear();
    if (inBytes == nullptr)
        return false;
    const auto* bytes = static_cast<const uint8_t*>(inBytes);
    Adopt(std::vector<uint8_t>(bytes, bytes + inSize));
    return true;
}

void FX_EffectSetting::AssignSetting(FX_EffectSetting*& ioSlot, const FX_EffectSetting* inSource)
{
    if (!inSource || inSource->IsEmpty())
    {
        delete ioSlot;
        ioSlot = nullptr;
        return;
    }
    if (!ioSlot)
        ioSlot = new FX_EffectSetting;
    ioSlot->SetData(inSource->GetDataPtr(), inSource->GetDataSize());
}

int32_t FX_EffectSetting::SaveToFile(const char* inPath, bool inReplace) const
{
    // An empty setting is refused before the file is opened: opening it would cut an existing
    // preset to nothing.
    if (IsEmpty())
        return Cmn_Assert::FailedVerify("!copyOfSetting->IsEmpty()", __FILE__, __LINE__),
               eFX_Preset_CannotOpenOrWrite;
    const Cmn_String inFile(inPath);
    Cmn_VERIFY(Cmn_FS::CreateFolder(inFile, true));
    Cmn_FS::MakeReadOnly(inPath, false);
    OpenFile file(Cmn_FS::CreateFileA(inPath, Plt_File::cGenericWrite, 0,
                                      inReplace ? Plt_File::cOpenExisting : Plt_File::cCreateAlways,
                                      0));
    if (!file.IsOpen())
    {
        Cmn_Assert::FailedVerify("file.Create(inFile, GENERIC_WRITE, 0, inReplaceNotCreate ? "
                                 "OPEN_EXISTING : CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL)",
                                 __FILE__, __LINE__);
        return eFX_Preset_CannotOpenOrWrite;
    }
    std::vector<uint8_t> copy(mBytes);
    if (!SwapChunkHeaders(copy.data(), static_cast<int64_t>(copy.size()), true))
        Cmn_Warning("Corrupt preset detected when trying to save to '%s'.", inPath);
    uint32_t written = 0;
    // A replaced file is cut to the new length: bytes of a longer old preset would otherwise
    // remain behind the new one and damage it.
    const bool ok =
        Plt_File::Write(file.Get(), copy.data(), static_cast<uint32_t>(copy.size()), written) &&
        written == copy.size() && Plt_File::SetEndOfFile(file.Get());
    if (ok)
        return eFX_Preset_Success;
    file.Close();
    Cmn_FS::Delete(inPath);
    return eFX_Preset_CannotOpenOrWrite;
}

int32_t FX_EffectSetting::LoadFromFile(const char* inPath)
{
    OpenFile file(Cmn_FS::CreateFileA(inPath, Plt_File::cGenericRead, Plt_File::cShareRead,
                                      Plt_File::cOpenExisting, 0));
    if (!file.IsOpen())
        return eFX_Preset_CannotOpenOrWrite;
    uint64_t fileSize = 0;
    if (!Plt_File::GetSize(file.Get(), fileSize) || fileSize < cHeaderSize)
        return eFX_Preset_TooSmall;
    // A setting travels to and from the plug-in host in one message's chunk: a larger file is no
    // preset of ours, and is not read into memory.
    if (fileSize > kMaxSettingSize)
    {
        Cmn_Warning(
            "The preset file '%s' is larger than any plug-in setting (%llu bytes): refused.",
            inPath, static_cast<unsigned long long>(fileSize));
        return eFX_Preset_CannotRead;
    }
    std::vector<uint8_t> newData(fileSize);
    uint32_t read = 0;
    if (!Plt_File::Read(file.Get(), newData.data(), static_cast<uint32_t>(fileSize), read) ||
        read != fileSize)
    {
        Cmn_Assert::FailedVerify("file.Read(newDataPtr, fileSize)", __FILE__, __LINE__);
        return eFX_Preset_CannotRead;
    }
    // A damaged chunk list, or one that names no plug-in type, is not a preset of ours: the
    // setting keeps what it held rather than taking bytes the plug-in host would misread.
    const bool walked = SwapChunkHeaders(newData.data(), static_cast<int64_t>(fileSize), false);
    SZubPlugInChunkHeader first;
    std::memcpy(&first, newData.data(), sizeof(first));
    if (!walked || FX_EffectTypeID{first.mManufacturerID, first.mProductID, first.mTypeID} ==
                       FX_EffectTypeID{})
    {
        Cmn_Warning("The preset file '%s' seems corrupted.", inPath);
        return eFX_Preset_CannotRead;
    }
    Adopt(std::move(newData));
    return eFX_Preset_Success;
}
