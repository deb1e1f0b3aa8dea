// An owning wrapper of one file handle: assigning another handle, Create, Open, Close and
// destruction close the one it held.
#pragma once

#include "Corekit/Corekit_API.h"
#include "Platform/Plt_File.h"

#include <cstdint>

class Cmn_String;

class COREKIT_API Cmn_Handle
{
public:
    Cmn_Handle() = default;
    explicit Cmn_Handle(Plt_File::Handle inHandle) : mHandle(inHandle) {}
    Cmn_Handle(const char* inPath, uint32_t inAccess, uint32_t inShareMode, uint32_t inDisposition,
               uint32_t inFlags);
    ~Cmn_Handle() { Close(); }
    Cmn_Handle(const Cmn_Handle&) = delete;
    Cmn_Handle& operator=(const Cmn_Handle&) = delete;

    bool IsValid() const { return mHandle != Plt_File::cInvalidHandle; }
    operator Plt_File::Handle() const { return mHandle; }
    Cmn_Handle& operator=(Plt_File::Handle inHandle);

    // Through Cmn_FS::CreateFileA, with its retry while another program holds the file.
    bool Create(const char* inPath, uint32_t inAccess, uint32_t inShareMode, uint32_t inDisposition,
                uint32_t inFlags);
    // An existing file for reading, letting others read and write it.
    bool Open(const char* inPath);
    // True when there was nothing to close or the close succeeded; invalid afterwards.
    bool Close();

    bool GetFileSize(uint64_t& outSize) const;
    // False for files of 4 GiB or more.
    bool GetFileSize(uint32_t& outSize) const;
    // True only when exactly inCount bytes were read (written).
    bool Read(void* outBuffer, uint32_t inCount) const;
    bool Read(void* outBuffer, uint32_t inCount, uint32_t& outRead) const;
    bool Write(const void* inData, uint32_t inCount) const;
    bool Write(const void* inData, uint32_t inCount, uint32_t& outWritten) const;
    bool Write(const Cmn_String& inText) const;
    bool SetFilePointer(int64_t inDistance, uint32_t inMoveMethod) const;
    bool SetFilePointer(int64_t inDistance, uint32_t inMoveMethod, uint64_t& outPosition) const;
    bool SetEndOfFile() const;

private:
    Plt_File::Handle mHandle = Plt_File::cInvalidHandle;
};
