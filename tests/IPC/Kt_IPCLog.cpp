#include "tests/IPC/Kt_IPCLog.h"

#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_String.h"

#include <fstream>
#include <sstream>

namespace KtIPC
{
std::string OwnLog()
{
    Cmn_Log::Flush();
    std::ifstream file(Cmn_Log::GetLogFilePath().c_str());
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

size_t FailureCount()
{
    const std::string log = OwnLog();
    const std::string tag = Cmn_Log::kFailureTag;
    size_t count = 0;
    for (size_t at = log.find(tag); at != std::string::npos; at = log.find(tag, at + tag.size()))
        ++count;
    return count;
}

bool LogHas(const std::string& inText)
{
    return OwnLog().find(inText) != std::string::npos;
}

bool LogHasLineEndingWith(const std::string& inText)
{
    std::istringstream log(OwnLog());
    std::string line;
    while (std::getline(log, line))
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() >= inText.size() &&
            line.compare(line.size() - inText.size(), inText.size(), inText) == 0)
            return true;
    }
    return false;
}
} // namespace KtIPC
