// Operations on paths, files and folders. Paths use "/"; a folder path ends in "/".
#pragma once

#include "Corekit/Corekit_API.h"
#include "LSCmn/Cmn_String.h"
#include "Platform/Plt_File.h"

#include <cstdint>
#include <string>

class COREKIT_API Cmn_FS
{
public:
    // Attribute words (all bits set: no such file).
    static bool IsFolder(uint32_t inAttributes);
    static bool IsFile(uint32_t inAttributes);
    static bool IsReadOnly(uint32_t inAttributes);

    static bool Exists(const char* inPath);
    static bool IsFile(const char* inPath);
    static bool IsReadOnly(const char* inPath);
    // After removing one trailing "/".
    static bool IsFolder(const Cmn_String& inPath);
    // True at once when the path already has that state.
    static bool MakeReadOnly(const char* inPath, bool inReadOnly);

    static bool GetFileSize(const char* inPath, uint64_t& outSize);
    static bool GetLastModificationTime(const char* inPath, Plt_File::FileTime& outTime);
    static bool GetInfos(const char* inPath, uint32_t& outAttributes, uint64_t& outSize,
                         Plt_File::FileTime& outLastWrite);

    // File times: 100-ns intervals since 1601 (UTC).
    static uint64_t GetTimeAsFileTime();
    static uint64_t ConvertFileTime(const Plt_File::FileTime& inFileTime);
    static void ConvertFileTime(uint64_t inTime, Plt_File::FileTime& outFileTime);
    // To local calendar time; a failure is reported as a failed verification.
    static void ConvertFileTime(const Plt_File::FileTime& inFileTime,
                                Plt_SystemTime& outSystemTime);

    // Opens or creates a file; while another program's share mode refuses it, retries after
    // 10, 20, 30, 40 and 50 ms. Plt_File::cInvalidHandle on failure, with the last error of the
    // last attempt.
    static Plt_File::Handle CreateFileA(const char* inPath, uint32_t inAccess, uint32_t inShareMode,
                                        uint32_t inDisposition, uint32_t inFlags);

    static Cmn_String GetRootFolder(const Cmn_String& inPath);
    static bool GetDiskFreeSpaceA(const Cmn_String& inPath, uint64_t& outBytes);

    // A missing path counts as deleted. With all bits set the attributes are read from the path.
    static bool Delete(const Cmn_String& inPath,
                       uint32_t inAttributes = Plt_File::cInvalidAttributes);
    // Deletes what a pattern matches; with inSubFolders, folders and the files they hold.
    static bool DeleteAll(const Cmn_String& inPattern, bool inSubFolders);
    // Creates a folder and its missing parents; inIsFilePath: the path names a file in it.
    static bool CreateFolder(const Cmn_String& inPath, bool inIsFilePath);

    // A file-name pattern of the Windows kind: '*' any run of characters, '?' any one
    // character, letters matched without regard to case; "*.*" matches every name.
    static bool MatchesPattern(const char* inPattern, const char* inName);

    // True for / \ ? * : " < > |, which no file name holds.
    static bool IsAnIllegalCharacter(uint32_t inChar);
    static Cmn_String ReplaceIllegalCharacters(const Cmn_String& inName, char inReplacement);
    // False for the system's reserved device names.
    static bool IsAValidFileName(const char* inName);

    // A path of the system's text as the file system names it (UTF-8), for the platform's calls,
    // and a name that the file system listed, as the system's text.
    static std::string ToSystemPath(const char* inPath);
    static Cmn_String FromSystemName(const std::string& inName);

    // The system's text for an error code, without trailing line breaks.
    static Cmn_String GetErrorDescription(uint32_t inError);
    static Cmn_String GetLastErrorDescription();
};
