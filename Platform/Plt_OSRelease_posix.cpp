/*
 * Looks up one NAME=value field in an os-release file and returns its value without quotes. A
 * lookup without a path tries the system's files in order, and the first that opens decides, even
 * if it lacks the field. The service pack text is one such lookup, read anew at each call.
 */
#include "Platform/Plt_OSRelease.h"

#include <fstream>
#include <string_view>

namespace
{
constexpr const char* cReleaseFiles[] = {"/etc/os-release", "/usr/lib/os-release"};
constexpr const char* cServicePackField = "KESTRO_SERVICE_PACK";

// A value as the shell would read it: quotes removed, and within double quotes the escaped
// characters taken as they are.
std::string Unquoted(std::string_view inValue)
{
    if (inValue.size() >= 2 && inValue.front() == '\'' && inValue.back() == '\'')
        return std::string(inValue.substr(1, inValue.size() - 2));
    if (inValue.size() < 2 || inValue.front() != '"' || inValue.back() != '"')
        return std::string(inValue);
    std::string value;
    const std::string_view inner = inValue.substr(1, inValue.size() - 2);
    for (size_t i = 0; i < inner.size(); ++i)
    {
        // Skips the backslash and takes the character after it: a\"b becomes a"b. A backslash at
        // the very end stays.
        if (inner[i] == '\\' && i + 1 < inner.size())
            ++i;
        value += inner[i];
    }
    return value;
}

// The result tells whether the file opened, not whether the field was found.
bool ReadField(const std::string& inPath, const std::string& inName, std::string& outValue)
{
    std::ifstream file(inPath);
    if (!file)
        return false;
    const std::string prefix = inName + "=";
    for (std::string line; std::getline(file, line);)
    {
        // A leftover carriage return would hide the closing quote from Unquoted.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The prefix includes the equals sign, so ID does not match a line ID_LIKE=; the first
        // match wins.
        if (line.compare(0, prefix.size(), prefix) == 0)
        {
            outValue = Unquoted(std::string_view(line).substr(prefix.size()));
            return true;
        }
    }
    // A file that exists stands, with or without the field.
    outValue.clear();
    return true;
}
} // namespace

std::string Plt_ReadOSReleaseField(const std::string& inName, const std::string& inPath)
{
    std::string value;
    if (!inPath.empty())
    {
        ReadField(inPath, inName, value);
        return value;
    }
    for (const char* path : cReleaseFiles)
        if (ReadField(path, inName, value))
            return value;
    return std::string();
}

std::string Plt_GetServicePackText()
{
    return Plt_ReadOSReleaseField(cServicePackField);
}
