// Version numbers of up to four fields, read from any text, a text file or a module's version
// information, and compared as one 64-bit number; and the named strings of a module's version
// information (compiled into every program and library, see Platform/Plt_VersionInfo.h).
#pragma once

#include "Corekit/Corekit_API.h"
#include "LSCmn/Cmn_String.h"

#include <cstdint>
#include <string>

class COREKIT_API Cmn_Version
{
public:
    // Any run of non-digits separates the fields; at most four are read (16 bits each, the first
    // in the top bits), missing ones are 0. The text is kept unchanged. False when the number is 0.
    bool SetVersion(const Cmn_String& inText);
    // The text last given to SetVersion.
    Cmn_String GetVersion() const { return mText; }
    uint64_t GetNumber() const { return mVersion; }

    // The numbers alone are compared, never the texts.
    bool operator<(const Cmn_Version& inVersion) const { return mVersion < inVersion.mVersion; }
    bool operator<=(const Cmn_Version& inVersion) const { return mVersion <= inVersion.mVersion; }
    bool operator==(const Cmn_Version& inVersion) const { return mVersion == inVersion.mVersion; }

    // The string "FileVersion" of the module's version information; false when the module has
    // none, the string is missing or it parses to 0.
    bool LoadFileVersion(const Cmn_String& inPath);
    // The whole text of a file (at most 102,400 bytes); false when it cannot be read (the version
    // is then unchanged) or parses to 0.
    bool LoadTextFileVersion(const Cmn_String& inPath);

private:
    Cmn_String mText;
    uint64_t mVersion = 0;
};

class COREKIT_API Cmn_VersionResource
{
public:
    Cmn_VersionResource() = default;
    Cmn_VersionResource(const Cmn_VersionResource&) = delete;
    Cmn_VersionResource& operator=(const Cmn_VersionResource&) = delete;

    // Reads the version information of the module file at inPath; false when it has none.
    bool Load(const char* inPath);
    // The named string, looked up first in the U.S. English translations, then in the others;
    // true when a non-empty value was found.
    bool GetInfo(const char* inName, Cmn_String& outValue) const;

private:
    // The value at "\StringFileInfo\llllcccc\<name>", empty when missing.
    Cmn_String QueryVersion(uint16_t inLanguage, uint16_t inCodePage, const char* inName) const;
    // The value at a path of the block; null when missing.
    const char* Query(const char* inPath) const;

    std::string mBlock; // empty when nothing is loaded
};
