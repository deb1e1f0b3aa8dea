// The .reg text form ("Windows Registry Editor Version 5.00"): sections naming keys, and value
// lines below them. The file is UTF-8; names, paths and text values here are code page 1252, as
// in the registry. String-typed values given in hex (hex(1), hex(2), hex(7)) are UTF-16LE in the
// file, as the form defines them. Text that is not valid UTF-8 (or UTF-16), or holds a character
// that code page 1252 has not, is refused with its line: nothing is stored other than it reads.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct Reg_Value
{
    size_t mLine = 0;     // where the value starts in the file (1 is the first line)
    std::string mName;    // "" is the default value ("@")
    bool mDelete = false; // "name"=-
    uint32_t mType = 0;
    std::vector<uint8_t> mData;
};

struct Reg_Section
{
    size_t mLine = 0;     // the line of the key in the file
    std::string mPath;    // with the root's name: HKEY_CURRENT_USER\Software\...
    bool mDelete = false; // [-path]: the key and everything below it
    std::vector<Reg_Value> mValues;
};

inline constexpr std::string_view kRegHeader = "Windows Registry Editor Version 5.00";

// Parses a whole file; on failure returns false with a message naming the line.
bool Reg_Parse(std::string_view inText, std::vector<Reg_Section>& outSections,
               std::string& outError);

// Appends a section (its line, its values, an empty line); false with a message when a name
// cannot be written in this form (a line break in a name).
bool Reg_Format(const Reg_Section& inSection, std::string& ioText, std::string& outError);
