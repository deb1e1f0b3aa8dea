// The registry wrapper through which every program reads and writes the registry: an object owns
// one open key and offers typed reads and writes of its values. A read succeeds only when the
// value exists with exactly the registry type and size of its argument type; a value of another
// type or size is missing, never converted. Cmn_Preferences holds the program's preferences key.
#pragma once

#include "Corekit/Corekit_API.h"
#include "LSCmn/Cmn_LibraryStartup.h"
#include "LSCmn/Cmn_String.h"
#include "Platform/Plt_Registry.h"

#include <cstdint>

// A key handle, and the two roots of the registry.
using HKEY = Plt_Registry::HKey;
inline constexpr HKEY HKEY_CURRENT_USER = Plt_Registry::kCurrentUser;
inline constexpr HKEY HKEY_LOCAL_MACHINE = Plt_Registry::kLocalMachine;

// The access asked for when a key is opened or created; any value but 2 is read-only.
enum ERegistryAccess : int32_t
{
    eRegistryAccess_ReadOnly = 1,
    eRegistryAccess_AllOperations = 2,
};

class COREKIT_API Cmn_Registry
{
public:
    Cmn_Registry() = default;
    // Create with the same arguments; test the result with Inited.
    Cmn_Registry(HKEY inRoot, const char* inSubKey,
                 ERegistryAccess inAccess = eRegistryAccess_AllOperations,
                 bool inReportFailure = true);
    // Flushes and closes the open key.
    ~Cmn_Registry();
    Cmn_Registry(const Cmn_Registry&) = delete;
    Cmn_Registry& operator=(const Cmn_Registry&) = delete;

    bool Inited() const { return mRegistryKey != Plt_Registry::kNoKey; }
    // The open key, as the root of sub-keys.
    operator HKEY();

    // Closes the open key (without flushing), then creates the sub-key or opens it when it
    // exists. A refusal is reported when inReportFailure is true.
    bool Create(HKEY inRoot, const char* inSubKey,
                ERegistryAccess inAccess = eRegistryAccess_AllOperations,
                bool inReportFailure = true);
    // Closes the open key, then opens an existing sub-key; a missing one is not reported.
    bool Open(HKEY inRoot, const char* inSubKey, ERegistryAccess inAccess);
    // Closes the open key without flushing; always true.
    bool Close();
    // Makes what was written durable on disk.
    bool Flush();

    // Typed reads: on failure the value is left unchanged (the string is emptied).
    bool Read(const char* inName, bool& outValue);
    bool Read(const char* inName, char& outValue);
    bool Read(const char* inName, unsigned char& outValue);
    bool Read(const char* inName, int16_t& outValue);
    bool Read(const char* inName, uint16_t& outValue);
    bool Read(const char* inName, int32_t& outValue);
    bool Read(const char* inName, uint32_t& outValue);
    bool Read(const char* inName, int64_t& outValue);
    bool Read(const char* inName, uint64_t& outValue);
    // A text of at most 2,048 bytes with its terminator.
    bool Read(const char* inName, Cmn_String& outValue);
    // True only when the stored binary value has exactly inSize bytes; a shorter one still fills
    // its bytes.
    bool ReadBinary(const char* inName, void* outBuffer, int32_t inSize);
    // The size in bytes of a value of any type.
    bool GetSize(const char* inName, int32_t& outSize);
    // A multi-string value in a new array that the caller frees with delete[].
    bool ReadMultiStrings(const char* inName, const char*& outStrings, uint32_t& outSize);

    // Typed writes: numbers as DWORD (bool 1 or 0, signed types sign-extended) or QWORD, texts
    // with their terminating zero.
    bool Write(const char* inName, bool inValue);
    bool Write(const char* inName, char inValue);
    bool Write(const char* inName, unsigned char inValue);
    bool Write(const char* inName, int16_t inValue);
    bool Write(const char* inName, uint16_t inValue);
    bool Write(const char* inName, int32_t inValue);
    bool Write(const char* inName, uint32_t inValue);
    bool Write(const char* inName, int64_t inValue);
    bool Write(const char* inName, uint64_t inValue);
    bool Write(const char* inName, const Cmn_String& inValue);
    bool Write(const char* inName, const char* inValue);
    bool WriteBinary(const char* inName, const void* inData, uint32_t inSize);
    // Exactly the given bytes as a multi-string value.
    bool WriteMultiStrings(const char* inName, const char* inStrings, uint32_t inSize);
    // The text with every separator made a zero (unless it is 0), exactly the text's length:
    // callers end every item, the last one too, with the separator.
    bool WriteMultiStrings(const char* inName, const Cmn_String& inText, char inSeparator);

    bool Delete(const char* inName);
    // Deletes a sub-key that has no sub-keys.
    bool DeleteKey(const char* inSubKey);
    // Deletes a sub-key with everything below it.
    bool DeleteKeyRecursive(const char* inSubKey);

private:
    bool Query(const char* inName, uint32_t inType, void* outData, uint32_t inSize);
    bool Store(const char* inName, uint32_t inType, const void* inData, uint32_t inSize);

    HKEY mRegistryKey = Plt_Registry::kNoKey;
};

namespace Cmn_Preferences
{
// The program's preferences key (HKEY_CURRENT_USER\<root>); no key until SetRoot.
COREKIT_API extern Cmn_LibraryGlobal<Cmn_Registry, eCmn_LibraryGlobal_Preferences> Registry;
// Opens (creating it when missing) the preferences key; every program passes
// "Software\Halvorn\Kestro". Never reports a failure.
COREKIT_API bool SetRoot(const char* inSubKey);
COREKIT_API bool Delete(const char* inName);
COREKIT_API bool Flush();
} // namespace Cmn_Preferences
