#include "tests/Storage/Kt_StorageSupport.h"

#include "LSCmn/Cmn_FolderFinder.h"
#include "LSCmn/Cmn_Log.h"

#include <fstream>
#include <iterator>
#include <sstream>

namespace
{
// Installed before any test runs, so that no report finds the process without its finder.
Cmn_FolderFinder sFolderFinder;
} // namespace

namespace KtSt
{
void InitFolders()
{
    static const bool sInitialised = sFolderFinder.Init(false, "Kestro");
    (void)sInitialised;
}

Bytes Content(const St_Serial& inSerial)
{
    Bytes bytes;
    for (const St_SerialChunk* chunk = inSerial.GetFirstChunk(); chunk; chunk = chunk->mSubChunk)
        bytes.insert(bytes.end(), chunk->mData, chunk->mData + chunk->mUsed);
    return bytes;
}

std::string Text(const St_Serial& inSerial)
{
    const Bytes bytes = Content(inSerial);
    return std::string(bytes.begin(), bytes.end());
}

Bytes Encode(const St_Fragment& inFragment)
{
    St_Serial serial;
    serial.Reserve(1024);
    inFragment.Write(serial);
    return Content(serial);
}

void Fill(St_Serial& outSerial, const Bytes& inBytes)
{
    outSerial.Reserve(static_cast<uint32_t>(inBytes.size()));
    outSerial.Write(inBytes.data(), static_cast<uint32_t>(inBytes.size()));
}

std::string ReadFile(const std::string& inPath)
{
    std::ifstream file(inPath, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void WriteFile(const std::string& inPath, const Bytes& inBytes)
{
    std::ofstream file(inPath, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(inBytes.data()),
               static_cast<std::streamsize>(inBytes.size()));
}

LogMark::LogMark()
{
    Cmn_Trace("log mark\n");
    Cmn_Log::Flush();
    mStart = ReadFile(Cmn_Log::GetLogFilePath().c_str()).size();
}

std::string LogMark::Since() const
{
    Cmn_Log::Flush();
    const std::string log = ReadFile(Cmn_Log::GetLogFilePath().c_str());
    return log.size() > mStart ? log.substr(mStart) : std::string();
}
} // namespace KtSt
