#include "LSCmn/Cmn_Registry.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"

#include <atomic>
#include <cstring>

namespace Reg = Plt_Registry;

// Every value operation first checks that a key is open; each site is a failure location of its
// own.
#define Cmn_VERIFY_KEY()                                                                           \
    (mRegistryKey != Reg::kNoKey ||                                                                \
     Cmn_Assert::FailedVerify("mRegistryKey != 0", __FILE__, __LINE__))

namespace
{
constexpr uint32_t kMaxTextSize = 2048; // a text read, terminator included

// A damaged, locked or unreadable database is traced (once until a call succeeds again, so that
// a program that reads many values does not flood its log); the caller takes its defaults.
bool Succeeded(Reg::EStatus inStatus)
{
    static std::atomic<int32_t> sLastTraced{Reg::eStatus_Ok};
    switch (inStatus)
    {
    case Reg::eStatus_Ok:
        if (sLastTraced.load(std::memory_order_relaxed) != Reg::eStatus_Ok)
            sLastTraced.store(Reg::eStatus_Ok);
        return true;
    case Reg::eStatus_Busy:
    case Reg::eStatus_Corrupt:
    case Reg::eStatus_IOFailed:
        if (sLastTraced.exchange(inStatus) != inStatus)
            Cmn_Trace("Registry: %s\n", Reg::LastErrorDetail().c_str());
        return false;
    default:
        return false;
    }
}

uint32_t Size(int32_t inSize)
{
    return inSize > 0 ? static_cast<uint32_t>(inSize) : 0;
}

void PutLE(uint8_t* outBytes, uint64_t inValue, int inCount)
{
    for (int i = 0; i < inCount; ++i)
        outBytes[i] = static_cast<uint8_t>(inValue >> (8 * i));
}

uint64_t GetLE(const uint8_t* inBytes, int inCount)
{
    uint64_t value = 0;
    for (int i = inCount; i-- > 0;)
        value = value << 8 | inBytes[i];
    return value;
}
} // namespace

Cmn_Registry::Cmn_Registry(HKEY inRoot, const char* inSubKey, ERegistryAccess inAccess,
                           bool inReportFailure)
{
    Create(inRoot, inSubKey, inAccess, inReportFailure);
}

Cmn_Registry::~Cmn_Registry()
{
    if (Inited())
    {
        Reg::FlushKey(mRegistryKey);
        Reg::CloseKey(mRegistryKey);
    }
}

Cmn_Registry::operator HKEY()
{
    Cmn_VERIFY_KEY();
    return mRegistryKey;
}

bool Cmn_Registry::Create(HKEY inRoot, const char* inSubKey, ERegistryAccess inAccess,
                          bool inReportFailure)
{
    Close();
    if (!inSubKey)
    {
        if (inReportFailure)
            Cmn_FAILURE("Cmn_Registry::SetRoot invalid parameters!");
        return false;
    }
    Reg::EStatus st =
        Reg::CreateKey(inRoot, inSubKey, inAccess == eRegistryAccess_AllOperations, mRegistryKey);
    if (Succeeded(st))
        return true;
    if (inReportFailure)
    {
        Cmn_String message;
        message.Printf("Failure to access registry! (%s)", Reg::LastErrorDetail().c_str());
        Cmn_FAILURE(message.c_str());
    }
    return false;
}

bool Cmn_Registry::Open(HKEY inRoot, const char* inSubKey, ERegistryAccess inAccess)
{
    Close();
    if (!inSubKey)
    {
        Cmn_FAILURE("Cmn_Registry::SetRoot invalid parameters!");
        return false;
    }
    return Succeeded(
        Reg::OpenKey(inRoot, inSubKey, inAccess == eRegistryAccess_AllOperations, mRegistryKey));
}

bool Cmn_Registry::Close()
{
    if (Inited())
        Reg::CloseKey(mRegistryKey);
    mRegistryKey = Reg::kNoKey;
    return true;
}

bool Cmn_Registry::Flush()
{
    return Cmn_VERIFY_KEY() && Succeeded(Reg::FlushKey(mRegistryKey));
}

// The value must have exactly this type and size.
bool Cmn_Registry::Query(const char* inName, uint32_t inType, void* outData, uint32_t inSize)
{
    uint8_t buffer[8];
    uint32_t type = 0, size = sizeof buffer;
    if (!Succeeded(Reg::QueryValue(mRegistryKey, inName, &type, buffer, &size)) || type != inType ||
        size != inSize)
        return false;
    std::memcpy(outData, buffer, inSize);
    return true;
}

bool Cmn_Registry::Store(const char* inName, uint32_t inType, const void* inData, uint32_t inSize)
{
    return Succeeded(Reg::SetValue(mRegistryKey, inName, inType, inData, inSize));
}

namespace
{
// Reads a DWORD and hands its value to inTake.
template <class Take> bool ReadDWord(Cmn_Registry& inRegistry, const char* inName, Take&& inTake)
{
    uint32_t value;
    if (!inRegistry.Read(inName, value))
        return false;
    inTake(value);
    return true;
}
} // namespace

bool Cmn_Registry::Read(const char* inName, bool& outValue)
{
    return ReadDWord(*this, inName, [&](uint32_t inValue) { outValue = inValue != 0; });
}

bool Cmn_Registry::Read(const char* inName, char& outValue)
{
    return ReadDWord(*this, inName,
                     [&](uint32_t inValue) { outValue = static_cast<char>(inValue); });
}

bool Cmn_Registry::Read(const char* inName, unsigned char& outValue)
{
    return ReadDWord(*this, inName,
                     [&](uint32_t inValue) { outValue = static_cast<unsigned char>(inValue); });
}

bool Cmn_Registry::Read(const char* inName, int16_t& outValue)
{
    return ReadDWord(*this, inName,
                     [&](uint32_t inValue) { outValue = static_cast<int16_t>(inValue); });
}

bool Cmn_Registry::Read(const char* inName, uint16_t& outValue)
{
    return ReadDWord(*this, inName,
                     [&](uint32_t inValue) { outValue = static_cast<uint16_t>(inValue); });
}

bool Cmn_Registry::Read(const char* inName, int32_t& outValue)
{
    return ReadDWord(*this, inName,
                     [&](uint32_t inValue) { outValue = static_cast<int32_t>(inValue); });
}

bool Cmn_Registry::Read(const char* inName, uint32_t& outValue)
{
    if (!Cmn_VERIFY_KEY())
        return false;
    uint8_t bytes[4];
    if (!Query(inName, Reg::eType_DWord, bytes, sizeof bytes))
        return false;
    outValue = static_cast<uint32_t>(GetLE(bytes, 4));
    return true;
}

bool Cmn_Registry::Read(const char* inName, int64_t& outValue)
{
    uint64_t value;
    if (!Read(inName, value))
        return false;
    outValue = static_cast<int64_t>(value);
    return true;
}

bool Cmn_Registry::Read(const char* inName, uint64_t& outValue)
{
    if (!Cmn_VERIFY_KEY())
        return false;
    uint8_t bytes[8];
    if (!Query(inName, Reg::eType_QWord, bytes, sizeof bytes))
        return false;
    outValue = GetLE(bytes, 8);
    return true;
}

bool Cmn_Registry::Read(const char* inName, Cmn_String& outValue)
{
    outValue.Clear();
    if (!Cmn_VERIFY_KEY())
        return false;
    char buffer[kMaxTextSize];
    uint32_t type = 0, size = sizeof buffer;
    if (!Succeeded(Reg::QueryValue(mRegistryKey, inName, &type, buffer, &size)) ||
        type != Reg::eType_String)
        return false;
    outValue.Set(buffer, static_cast<int32_t>(size)); // up to the first zero
    return true;
}

bool Cmn_Registry::ReadBinary(const char* inName, void* outBuffer, int32_t inSize)
{
    if (!Cmn_VERIFY_KEY())
        return false;
    uint32_t type = 0, size = 0;
    if (!Succeeded(Reg::QueryValue(mRegistryKey, inName, &type, nullptr, &size)) ||
        type != Reg::eType_Binary || size > Size(inSize))
        return false;
    // A shorter value fills its bytes, and the read still fails.
    uint32_t room = Size(inSize);
    if (!Succeeded(Reg::QueryValue(mRegistryKey, inName, &type, outBuffer, &room)))
        return false;
    return type == Reg::eType_Binary && room == Size(inSize);
}

bool Cmn_Registry::GetSize(const char* inName, int32_t& outSize)
{
    uint32_t size = 0;
    if (!Cmn_VERIFY_KEY() ||
        !Succeeded(Reg::QueryValue(mRegistryKey, inName, nullptr, nullptr, &size)))
        return false;
    outSize = static_cast<int32_t>(size);
    return true;
}

bool Cmn_Registry::ReadMultiStrings(const char* inName, const char*& outStrings, uint32_t& outSize)
{
    int32_t size = 0;
    if (!GetSize(inName, size))
    {
        outStrings = nullptr;
        return false;
    }
    char* strings = new char[Size(size)];
    uint32_t type = 0, room = Size(size);
    if (Succeeded(Reg::QueryValue(mRegistryKey, inName, &type, strings, &room)) &&
        type == Reg::eType_MultiString)
    {
        outStrings = strings;
        outSize = room;
        return true;
    }
    delete[] strings;
    outStrings = nullptr;
    outSize = 0;
    return false;
}

bool Cmn_Registry::Write(const char* inName, bool inValue)
{
    return Write(inName, uint32_t{inValue ? 1u : 0u});
}

bool Cmn_Registry::Write(const char* inName, char inValue)
{
    return Write(inName, static_cast<uint32_t>(static_cast<int32_t>(inValue)));
}

bool Cmn_Registry::Write(const char* inName, unsigned char inValue)
{
    return Write(inName, uint32_t{inValue});
}

bool Cmn_Registry::Write(const char* inName, int16_t inValue)
{
    return Write(inName, static_cast<uint32_t>(static_cast<int32_t>(inValue)));
}

bool Cmn_Registry::Write(const char* inName, uint16_t inValue)
{
    return Write(inName, uint32_t{inValue});
}

bool Cmn_Registry::Write(const char* inName, int32_t inValue)
{
    return Write(inName, static_cast<uint32_t>(inValue));
}

bool Cmn_Registry::Write(const char* inName, uint32_t inValue)
{
    uint8_t bytes[4];
    PutLE(bytes, inValue, 4);
    return Cmn_VERIFY_KEY() && Store(inName, Reg::eType_DWord, bytes, sizeof bytes);
}

bool Cmn_Registry::Write(const char* inName, int64_t inValue)
{
    return Write(inName, static_cast<uint64_t>(inValue));
}

bool Cmn_Registry::Write(const char* inName, uint64_t inValue)
{
    uint8_t bytes[8];
    PutLE(bytes, inValue, 8);
    return Cmn_VERIFY_KEY() && Store(inName, Reg::eType_QWord, bytes, sizeof bytes);
}

bool Cmn_Registry::Write(const char* inName, const Cmn_String& inValue)
{
    return Write(inName, inValue.c_str());
}

bool Cmn_Registry::Write(const char* inName, const char* inValue)
{
    if (!inValue)
        inValue = "";
    return Cmn_VERIFY_KEY() && Store(inName, Reg::eType_String, inValue,
                                     static_cast<uint32_t>(std::strlen(inValue) + 1));
}

bool Cmn_Registry::WriteBinary(const char* inName, const void* inData, uint32_t inSize)
{
    return Cmn_VERIFY_KEY() && Store(inName, Reg::eType_Binary, inData, inSize);
}

bool Cmn_Registry::WriteMultiStrings(const char* inName, const char* inStrings, uint32_t inSize)
{
    return Cmn_VERIFY_KEY() && Store(inName, Reg::eType_MultiString, inStrings, inSize);
}

bool Cmn_Registry::WriteMultiStrings(const char* inName, const Cmn_String& inText, char inSeparator)
{
    Cmn_String copy = inText;
    const int32_t length = copy.GetLength();
    if (inSeparator != 0)
        for (int32_t i = 0; i < length; ++i)
            if (copy.At(i) == inSeparator)
                copy.At(i) = 0;
    return WriteMultiStrings(inName, copy.c_str(), Size(length));
}

bool Cmn_Registry::Delete(const char* inName)
{
    return Cmn_VERIFY_KEY() && Succeeded(Reg::DeleteValue(mRegistryKey, inName));
}

bool Cmn_Registry::DeleteKey(const char* inSubKey)
{
    return Cmn_VERIFY_KEY() && inSubKey && Succeeded(Reg::DeleteKey(mRegistryKey, inSubKey));
}

bool Cmn_Registry::DeleteKeyRecursive(const char* inSubKey)
{
    if (!inSubKey)
        Cmn_FAILURE("Cmn_Registry::SetRoot invalid parameters!");
    else
    {
        Cmn_Registry key;
        if (key.Open(*this, inSubKey, eRegistryAccess_AllOperations))
        {
            Reg::EStatus result;
            std::string child;
            // A sub-key that cannot be deleted would come first again: give up on it, and the
            // final delete fails.
            while ((result = Reg::EnumKey(key.mRegistryKey, 0, child)) == Reg::eStatus_Ok)
                if (!key.DeleteKeyRecursive(child.c_str()))
                    break;
            if (result != Reg::eStatus_Ok && result != Reg::eStatus_NoMoreItems)
                Cmn_Assert::FailedVerify("result == ERROR_NO_MORE_ITEMS", __FILE__, __LINE__);
            key.Close();
        }
    }
    return DeleteKey(inSubKey);
}

namespace Cmn_Preferences
{
Cmn_LibraryGlobal<Cmn_Registry, eCmn_LibraryGlobal_Preferences>
    Registry Cmn_LIBRARY_GLOBAL(eCmn_LibraryGlobal_Preferences);

bool SetRoot(const char* inSubKey)
{
    return Registry.Create(HKEY_CURRENT_USER, inSubKey, eRegistryAccess_AllOperations, false);
}

bool Delete(const char* inName)
{
    return Registry.Delete(inName);
}

bool Flush()
{
    return Registry.Flush();
}
} // namespace Cmn_Preferences
