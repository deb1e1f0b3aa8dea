// The registry: a tree of keys holding named, typed values, kept in one database per installation
// ($KESTRO_HOME/Config/registry.db). Several programs read and write it at once; every write is
// one transaction, so it survives a crash of the writer, and a Batch makes several writes atomic.
// Key and value names are compared without regard to case (code page 1252 case); text is stored
// as the caller's bytes (code page 1252). Status codes carry the numbers of the Windows error
// codes, value types the Windows type numbers, so the callers keep the semantics they rely on.
#pragma once

#include "Corekit/Corekit_API.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Plt_Registry
{
enum EStatus : int32_t
{
    eStatus_Ok = 0,
    eStatus_NotFound = 2,          // no such key or value
    eStatus_AccessDenied = 5,      // a write through a read-only key, or a read-only database
    eStatus_InvalidHandle = 6,     // a key that is not open
    eStatus_InvalidParameter = 87, // a malformed path or name
    eStatus_Busy = 170,            // the database stayed locked by another program
    eStatus_MoreData = 234,        // the buffer is too small; the size needed is returned
    eStatus_NoMoreItems = 259,     // enumeration past the last item
    eStatus_Corrupt = 1015,        // the database file is damaged or not a registry
    eStatus_IOFailed = 1016,       // the database could not be opened, read or written
    eStatus_KeyDeleted = 1018,     // the open key was deleted meanwhile
    eStatus_HasSubKeys = 1020,     // DeleteKey of a key that has sub-keys
};

enum EType : uint32_t
{
    eType_None = 0,
    eType_String = 1,       // REG_SZ: the text and its terminating zero
    eType_ExpandString = 2, // REG_EXPAND_SZ
    eType_Binary = 3,       // REG_BINARY
    eType_DWord = 4,        // REG_DWORD: 4 bytes, little-endian
    eType_MultiString = 7,  // REG_MULTI_SZ: zero-terminated texts, then a zero
    eType_QWord = 11,       // REG_QWORD: 8 bytes, little-endian
};

// A key handle: kNoKey, one of the two roots, or a key opened by CreateKey or OpenKey (valid until
// CloseKey; handles are never reused within a process).
enum class HKey : uint64_t
{
};
inline constexpr HKey kNoKey{0};
inline constexpr HKey kCurrentUser{0x80000001};
inline constexpr HKey kLocalMachine{0x80000002};

// Longest key name (one path component) and value name, in bytes.
inline constexpr size_t kMaxKeyName = 255;
inline constexpr size_t kMaxValueName = 16383;

// Paths are key names separated by '\'; an empty path opens the root key itself again.
// CreateKey opens the key, creating it and the keys above it when missing; outCreated (when
// given) tells whether the key itself was created. Opening a key that exists never waits for
// another program's write. Read-only handles refuse value writes.
COREKIT_API EStatus CreateKey(HKey inRoot, std::string_view inPath, bool inWritable, HKey& outKey,
                              bool* outCreated = nullptr);
COREKIT_API EStatus OpenKey(HKey inRoot, std::string_view inPath, bool inWritable, HKey& outKey);
COREKIT_API EStatus CloseKey(HKey inKey);
// Makes everything written so far durable on disk, not only safe against a crash of the writer.
COREKIT_API EStatus FlushKey(HKey inKey);
// Deletes the sub-key with its values; fails with eStatus_HasSubKeys when it has sub-keys.
COREKIT_API EStatus DeleteKey(HKey inKey, std::string_view inSubKey);
// Deletes the sub-key with everything below it, in one transaction.
COREKIT_API EStatus DeleteKeyTree(HKey inKey, std::string_view inSubKey);

// Sub-keys and values in the order of their case-folded names. Walking a key by ascending index
// costs one seek per call.
COREKIT_API EStatus EnumKey(HKey inKey, uint32_t inIndex, std::string& outName);
COREKIT_API EStatus EnumValue(HKey inKey, uint32_t inIndex, std::string& outName, uint32_t& outType,
                              std::vector<uint8_t>& outData);

// The empty name is the key's default value.
COREKIT_API EStatus SetValue(HKey inKey, std::string_view inName, uint32_t inType,
                             const void* inData, uint32_t inSize);
// Reads a value into a buffer of *inOutSize bytes; *inOutSize becomes the value's size. Without a
// buffer only the type and size are returned; a buffer too small gives eStatus_MoreData.
COREKIT_API EStatus QueryValue(HKey inKey, std::string_view inName, uint32_t* outType,
                               void* outData, uint32_t* inOutSize);
COREKIT_API EStatus QueryValue(HKey inKey, std::string_view inName, uint32_t& outType,
                               std::vector<uint8_t>& outData);
COREKIT_API EStatus DeleteValue(HKey inKey, std::string_view inName);

// Every registry call of this thread between construction and Commit is one transaction, which
// other programs see whole or not at all; destroyed without Commit, the batch is rolled back.
// Other threads of the process wait while a batch is open. After a failure of the database inside
// the batch, its further calls fail and Commit rolls back.
class COREKIT_API Batch
{
public:
    Batch();
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

    EStatus Status() const { return mStatus; }
    EStatus Commit();

private:
    EStatus mStatus;
    bool mOpen;
};

// Every read of this thread while it lives sees one state of the registry, and other programs
// go on writing meanwhile; writes in it are refused (eStatus_AccessDenied). Inside a Batch it is
// part of the batch. Other threads of the process wait while it lives.
class COREKIT_API Snapshot
{
public:
    Snapshot();
    ~Snapshot();
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;

    EStatus Status() const { return mStatus; }

private:
    EStatus mStatus;
    bool mOpen;
};

// The database engine's steps (rows visited and the like) for this process's calls so far: what
// the calls cost, whatever the speed of the machine.
COREKIT_API uint64_t EngineSteps();

// A short English description of a status.
COREKIT_API const char* DescribeStatus(EStatus inStatus);
// The last failure of this thread, with the database's own message and file.
COREKIT_API std::string LastErrorDetail();

// The database file in use: the one set by UseDatabase, else $KESTRO_HOME/Config/registry.db
// (KESTRO_HOME defaults to $XDG_DATA_HOME/kestro, else ~/.local/share/kestro).
COREKIT_API std::string DatabasePath();
// Switches to another database file ("" for the default); open keys of the process are closed.
COREKIT_API void UseDatabase(const std::string& inPath);
// How long a call waits for a lock held by another program before eStatus_Busy (default 10 s).
COREKIT_API void SetBusyTimeout(int32_t inMilliseconds);
} // namespace Plt_Registry
