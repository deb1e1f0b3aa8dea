#include "LSCmn/Cmn_IniFile.h"

#include "LSCmn/Cmn_CodePage.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
std::string Trim(const std::string& inText)
{
    size_t begin = inText.find_first_not_of(" \t\r");
    if (begin == std::string::npos)
        return {};
    size_t end = inText.find_last_not_of(" \t\r");
    return inText.substr(begin, end - begin + 1);
}

bool SameName(const std::string& inName, const char* inWanted)
{
    return Cmn_CodePage::CompareNoCase(inName.c_str(), inWanted) == 0;
}

// The lines of a file without their line ends; none when it cannot be read.
std::vector<std::string> ReadLines(const char* inPath)
{
    std::vector<std::string> lines;
    std::ifstream file(inPath, std::ios::binary);
    std::string line;
    while (std::getline(file, line))
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The section's name when the line is a section header.
bool IsSection(const std::string& inLine, std::string& outName)
{
    std::string line = Trim(inLine);
    if (line.empty() || line[0] != '[')
        return false;
    size_t close = line.find(']');
    outName = Trim(line.substr(1, close == std::string::npos ? std::string::npos : close - 1));
    return true;
}

// The key and value when the line is a key line.
bool IsKey(const std::string& inLine, std::string& outKey, std::string& outValue)
{
    std::string line = Trim(inLine);
    size_t equal = line.find('=');
    if (line.empty() || line[0] == ';' || equal == std::string::npos)
        return false;
    outKey = Trim(line.substr(0, equal));
    outValue = Trim(line.substr(equal + 1));
    if (outValue.size() >= 2 && (outValue[0] == '"' || outValue[0] == '\'') &&
        outValue.back() == outValue[0])
        outValue = outValue.substr(1, outValue.size() - 2);
    return true;
}
} // namespace

Cmn_String Cmn_IniFile::GetString(const char* inPath, const char* inSection, const char* inKey,
                                  const char* inDefault)
{
    bool inSectionWanted = false;
    for (const std::string& line : ReadLines(inPath))
    {
        std::string name, key, value;
        if (IsSection(line, name))
            inSectionWanted = SameName(name, inSection);
        else if (inSectionWanted && IsKey(line, key, value) && SameName(key, inKey))
            return Cmn_String(value.c_str());
    }
    return Cmn_String(inDefault);
}

bool Cmn_IniFile::WriteString(const char* inPath, const char* inSection, const char* inKey,
                              const char* inValue)
{
    std::vector<std::string> lines = ReadLines(inPath);
    std::string entry = std::string(inKey) + "=" + inValue;

    // Where the key is, or where it goes: after the last key line of the section.
    bool inSectionWanted = false;
    size_t insertAt = lines.size();
    bool sectionFound = false, replaced = false;
    for (size_t i = 0; i < lines.size() && !replaced; ++i)
    {
        std::string name, key, value;
        if (IsSection(lines[i], name))
        {
            inSectionWanted = SameName(name, inSection);
            if (inSectionWanted)
            {
                sectionFound = true;
                insertAt = i + 1;
            }
        }
        else if (inSectionWanted && IsKey(lines[i], key, value))
        {
            if (SameName(key, inKey))
            {
                lines[i] = entry;
                replaced = true;
            }
            else
                insertAt = i + 1;
        }
    }
    if (!replaced)
    {
        if (!sectionFound)
            lines.push_back(std::string("[") + inSection + "]");
        lines.insert(sectionFound ? lines.begin() + static_cast<long>(insertAt) : lines.end(),
                     entry);
    }

    std::ostringstream text;
    for (const std::string& line : lines)
        text << line << "\r\n";
    // Readers in other programs see the old file or the new one, never a part.
    std::string temporary = std::string(inPath) + ".new";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << text.str();
        if (!file.flush())
            return false;
    }
    if (std::rename(temporary.c_str(), inPath) == 0)
        return true;
    std::remove(temporary.c_str());
    return false;
}
