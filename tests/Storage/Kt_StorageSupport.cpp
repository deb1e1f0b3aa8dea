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
    const std::string text = Text(inSerial);
    return Bytes(text.begin(), text.end());
}

std::string Text(const St_Serial& inSerial)
{
    std::string text;
    text.reserve(inSerial.GetUsed());
    for (const St_SerialChunk* chunk = inSerial.GetFirstChunk(); chunk; chunk = chunk->mSubChunk)
        text.append(reinterpret_cast<const char*>(chunk->mData), chunk->mUsed);
    return text;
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

std::vector<std::string> LogMark::Lines() const
{
    std::vector<std::string> lines;
    std::istringstream log(Since());
    for (std::string line; std::getline(log, line);)
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // A time stamp, when the log has them: seconds, a point, three digits and a blank.
        const size_t point = line.find_first_not_of("0123456789");
        if (point != 0 && point != std::string::npos && line.size() > point + 4 &&
            line[point] == '.' && line[point + 4] == ' ')
        {
            line.erase(0, point + 5);
        }
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> LogMark::Reports() const
{
    // "REPORT >>> Failed Verify! <date> '<expression>' failed in <file>(<line>)."
    std::vector<std::string> reports;
    for (const std::string& line : Lines())
    {
        const size_t tag = line.find(" Failed Verify! ");
        const size_t end = line.rfind("' failed in ");
        const size_t start = tag == std::string::npos ? tag : line.find('\'', tag);
        if (start != std::string::npos && end != std::string::npos && start < end)
            reports.push_back(line.substr(start + 1, end - start - 1));
    }
    return reports;
}
} // namespace KtSt
