#include "LSCmn/Cmn_Handle.h"

#include "LSCmn/Cmn_FS.h"
#include "LSCmn/Cmn_String.h"

Cmn_Handle::Cmn_Handle(const char* inPath, uint32_t inAccess, uint32_t inShareMode,
                       uint32_t inDisposition, uint32_t inFlags)
    : mHandle(Cmn_FS::CreateFileA(inPath, inAccess, inShareMode, inDisposition, inFlags))
{
}

Cmn_Handle& Cmn_Handle::operator=(Plt_File::Handle inHandle)
{
    if (inHandle != mHandle)
    {
        Close();
        mHandle = inHandle;
    }
    return *this;
}

bool Cmn_Handle::Create(const char* inPath, uint32_t inAccess, uint32_t inShareMode,
                        uint32_t inDisposition, uint32_t inFlags)
{
    *this = Cmn_FS::CreateFileA(inPath, inAccess, inShareMode, inDisposition, inFlags);
    return IsValid();
}

bool Cmn_Handle::Open(const char* inPath)
{
    return Create(inPath, Plt_File::cGenericRead, Plt_File::cShareRead | Plt_File::cShareWrite,
                  Plt_File::cOpenExisting, Plt_File::cAttributeNormal);
}

bool Cmn_Handle::Close()
{
    if (!IsValid())
        return true;
    const bool closed = Plt_File::Close(mHandle);
    mHandle = Plt_File::cInvalidHandle;
    return closed;
}

bool Cmn_Handle::GetFileSize(uint64_t& outSize) const
{
    return Plt_File::GetSize(mHandle, outSize);
}

bool Cmn_Handle::GetFileSize(uint32_t& outSize) const
{
    uint64_t size = 0;
    if (!GetFileSize(size) || size > UINT32_MAX)
        return false;
    outSize = static_cast<uint32_t>(size);
    return true;
}

bool Cmn_Handle::Read(void* outBuffer, uint32_t inCount) const
{
    uint32_t read = 0;
    return Read(outBuffer, inCount, read);
}

bool Cmn_Handle::Read(void* outBuffer, uint32_t inCount, uint32_t& outRead) const
{
    return Plt_File::Read(mHandle, outBuffer, inCount, outRead) && outRead == inCount;
}

bool Cmn_Handle::Write(const void* inData, uint32_t inCount) const
{
    uint32_t written = 0;
    return Write(inData, inCount, written);
}

bool Cmn_Handle::Write(const void* inData, uint32_t inCount, uint32_t& outWritten) const
{
    return Plt_File::Write(mHandle, inData, inCount, outWritten) && outWritten == inCount;
}

bool Cmn_Handle::Write(const Cmn_String& inText) const
{
    return Write(inText.c_str(), static_cast<uint32_t>(inText.GetLength()));
}

bool Cmn_Handle::SetFilePointer(int64_t inDistance, uint32_t inMoveMethod) const
{
    uint64_t position = 0;
    return SetFilePointer(inDistance, inMoveMethod, position);
}

bool Cmn_Handle::SetFilePointer(int64_t inDistance, uint32_t inMoveMethod,
                                uint64_t& outPosition) const
{
    return Plt_File::Seek(mHandle, inDistance, inMoveMethod, outPosition);
}

bool Cmn_Handle::SetEndOfFile() const
{
    return Plt_File::SetEndOfFile(mHandle);
}
