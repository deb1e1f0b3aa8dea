#include "Storage/St_Storage.h"

#include "Storage/St_Array.h"
#include "Storage/St_Serial.h"

#include <algorithm>

namespace
{
// The fewest bytes of one storage entry: an empty name (2) and a bool (2).
constexpr uint64_t cMinEntrySize = 4;

// Leaves the nesting level of a storage read however the read ends.
class ReadLevel
{
public:
    explicit ReadLevel(St_Serial& inSerial) : mSerial(inSerial), mEntered(inSerial.EnterRead()) {}
    ~ReadLevel()
    {
        if (mEntered)
            mSerial.LeaveRead();
    }
    bool IsEntered() const { return mEntered; }

private:
    St_Serial& mSerial;
    bool mEntered;
};

using FragmentPtr = St_Storage::FragmentPtr;

// The fragments a storage reads go into its block where it has room (inOwner); those read alone
// go on the heap.
template <typename T> FragmentPtr MakeFor(St_Storage* inOwner)
{
    return inOwner ? inOwner->MakeRead<T>() : FragmentPtr(new T(), St_Storage::FragmentDeleter());
}

template <typename T> FragmentPtr ReadOne(St_Serial& inSerial, St_Storage* inOwner)
{
    FragmentPtr fragment = MakeFor<T>(inOwner);
    if (!static_cast<T&>(*fragment).Read(inSerial))
        return nullptr;
    return fragment;
}

template <typename T>
FragmentPtr BuildArray(St_Serial& inSerial, uint32_t inCount, St_Storage* inOwner)
{
    FragmentPtr array = MakeFor<St_Array<T>>(inOwner);
    if (!static_cast<St_Array<T>&>(*array).ReadElements(inSerial, inCount))
        return nullptr;
    return array;
}

using ArrayBuilder = FragmentPtr (*)(St_Serial&, uint32_t, St_Storage*);

const ArrayBuilder sArrayBuilders[eSt_Type_Count] = {
    nullptr,
    BuildArray<St_Bool>,
    BuildArray<St_Int8>,
    BuildArray<St_UInt8>,
    BuildArray<St_Int16>,
    BuildArray<St_UInt16>,
    BuildArray<St_Int32>,
    BuildArray<St_UInt32>,
    BuildArray<St_Int64>,
    BuildArray<St_UInt64>,
    BuildArray<St_String>,
    BuildArray<St_Storage>,
    nullptr,
    BuildArray<St_Serial>,
    BuildArray<St_Raw>,
    BuildArray<St_Float32>,
    BuildArray<St_Float64>,
};

FragmentPtr ReadArray(St_Serial& inSerial, St_Storage* inOwner)
{
    uint8_t header[6];
    if (!inSerial.Read(header, 6))
        return nullptr;
    const int32_t type = header[1];
    uint32_t count = 0;
    std::memcpy(&count, header + 2, 4);
    if (!Cmn_VERIFY(type > 0 && type < eSt_Type_Count))
        return nullptr;
    const ArrayBuilder constructor = sArrayBuilders[type];
    if (!Cmn_VERIFY(constructor != 0))
        return nullptr;
    return constructor(inSerial, count, inOwner);
}

using Reader = FragmentPtr (*)(St_Serial&, St_Storage*);

const Reader sReaders[eSt_Type_Count] = {
    nullptr,
    ReadOne<St_Bool>,
    ReadOne<St_Int8>,
    ReadOne<St_UInt8>,
    ReadOne<St_Int16>,
    ReadOne<St_UInt16>,
    ReadOne<St_Int32>,
    ReadOne<St_UInt32>,
    ReadOne<St_Int64>,
    ReadOne<St_UInt64>,
    ReadOne<St_String>,
    ReadOne<St_Storage>,
    ReadArray,
    ReadOne<St_Serial>,
    ReadOne<St_Raw>,
    ReadOne<St_Float32>,
    ReadOne<St_Float64>,
};

bool PeekValidType(St_Serial& inSerial, int32_t& outType)
{
    int32_t type = 0;
    if (!Cmn_VERIFY(inSerial.PeekType(type) && type > 0 && type < eSt_Type_Count))
        return false;
    outType = type;
    return true;
}

// A value made in its storage's room from its encoding (type byte and value) at inData, as its
// own read would make it (a bool taking any byte but 0 as true).
template <typename T> FragmentPtr MakeValue(St_Storage& ioOwner, const uint8_t* inData)
{
    FragmentPtr fragment = ioOwner.MakeRead<T>();
    auto& value = static_cast<T&>(*fragment).mValue;
    if constexpr (std::is_same_v<decltype(T::mValue), bool>)
        value = inData[1] != 0;
    else
        std::memcpy(&value, inData + 1, sizeof(value));
    return fragment;
}

using ValueMaker = FragmentPtr (*)(St_Storage&, const uint8_t*);

// By type code: the encoded size of a value, and its maker; 0 and null for the other kinds.
constexpr uint8_t sValueSizes[eSt_Type_Count] = {0, 2, 2, 2, 3, 3, 5, 5, 9, 9, 0, 0, 0, 0, 0, 5, 9};
const ValueMaker sValueMakers[eSt_Type_Count] = {
    nullptr,
    MakeValue<St_Bool>,
    MakeValue<St_Int8>,
    MakeValue<St_UInt8>,
    MakeValue<St_Int16>,
    MakeValue<St_UInt16>,
    MakeValue<St_Int32>,
    MakeValue<St_UInt32>,
    MakeValue<St_Int64>,
    MakeValue<St_UInt64>,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    MakeValue<St_Float32>,
    MakeValue<St_Float64>,
};

Cmn_String ElementTag(const Cmn_String& inName, const char* inAttributes)
{
    Cmn_String tag("<element name=\"");
    tag += St_Serial::Escape(inName);
    tag += "\"";
    tag += inAttributes;
    tag += ">";
    return tag;
}
} // namespace

namespace
{
FragmentPtr ReadFragmentFor(St_Serial& inSerial, St_Storage* inOwner)
{
    int32_t type = 0;
    if (!PeekValidType(inSerial, type))
        return nullptr;
    return sReaders[type](inSerial, inOwner);
}

// The fragment at the read position, inAvailable bytes of which lie in the buffer at inData,
// for a storage read as inLike's owner was: a string, or an array of inLike's element type, is
// made straight from the buffer, as its own read would make it, where it lies there whole.
FragmentPtr ReadFragmentLike(St_Serial& inSerial, St_Storage& ioOwner, const St_Fragment& inLike,
                             const uint8_t* inData, uint32_t inAvailable)
{
    if (inLike.GetType() == eSt_String && inAvailable > 1)
    {
        const void* zero = std::memchr(inData + 1, 0, inAvailable - 1);
        const auto length =
            zero ? static_cast<uint32_t>(static_cast<const uint8_t*>(zero) - (inData + 1)) : 0;
        if (zero && length <= INT32_MAX && inSerial.GetArena())
        {
            FragmentPtr text = ioOwner.MakeRead<St_String>();
            static_cast<St_String&>(*text).mValue.Set(reinterpret_cast<const char*>(inData + 1),
                                                      static_cast<int32_t>(length),
                                                      inSerial.GetArena()->GetStrings());
            inSerial.Skip(length + 2);
            return text;
        }
    }
    else if (inLike.GetType() == eSt_Array && inAvailable >= 6 && inData[1] == inLike.GetSubType())
    {
        uint32_t count = 0;
        std::memcpy(&count, inData + 2, 4);
        inSerial.Skip(6);
        return sArrayBuilders[inData[1]](inSerial, count, &ioOwner);
    }
    return ReadFragmentFor(inSerial, &ioOwner);
}

// What one entry's fragment takes of a storage's block on average: a value, a string or an
// array; storages and serials are larger and take the room of several.
constexpr uint32_t cBlockPerEntry = 32;
// A block is never larger, whatever a file's count says: the entries beyond go on the heap.
constexpr uint32_t cMaxBlock = 65536;
// Nor are more entries reserved at once before they are read.
constexpr uint32_t cMaxReserve = 4096;
} // namespace

std::unique_ptr<St_Fragment> ReadFragment(St_Serial& inSerial)
{
    FragmentPtr fragment = ReadFragmentFor(inSerial, nullptr);
    return std::unique_ptr<St_Fragment>(fragment.release());
}

St_Storage::Entries::const_iterator St_Storage::LowerBound(const Key& inKey) const
{
    return std::lower_bound(mEntries.begin(), mEntries.end(), inKey,
                            [](const Entry& inEntry, const Key& inWanted)
                            { return inEntry.first < inWanted; });
}

St_Storage::Entries::const_iterator St_Storage::Find(const Key& inKey) const
{
    const auto found = LowerBound(inKey);
    return found != mEntries.end() && found->first == inKey ? found : mEntries.end();
}

void St_Storage::Clear()
{
    // The entries go first: they may lie in the block.
    mEntries = Entries();
    mBlock.reset();
}

void St_Storage::ProvideBlock(uint32_t inCount, St_Arena* inArena, const St_Storage* inLike)
{
    if (mBlock || inCount == 0)
        return;
    const uint32_t entries = std::min(inCount, cMaxReserve);
    const uint32_t fragments = std::min(inCount, cMaxBlock / cBlockPerEntry) * cBlockPerEntry;
    uint32_t size = static_cast<uint32_t>(entries * sizeof(Entry)) + fragments;
    // A storage read as the one before it mostly takes what that one took, no more: the tree
    // lies closer together (what does not fit goes to the arena).
    if (inLike && inLike->mBlock && inLike->GetSize() == inCount &&
        inLike->mBlock->GetUsed() >= entries * sizeof(Entry))
        size = std::min(size, inLike->mBlock->GetUsed());
    mBlock = St_StorageBlock::New(size, inArena);
    // Entries already there stay where they are.
    if (mEntries.empty())
    {
        mEntries = Entries(St_BlockAllocator<Entry>(mBlock.get()));
        mEntries.reserve(entries);
    }
}

void St_Storage::SetElement(const Cmn_String& inName, std::unique_ptr<St_Fragment> inFragment)
{
    SetElement(Cmn_String(inName), std::move(inFragment));
}

void St_Storage::SetElement(Cmn_String&& inName, std::unique_ptr<St_Fragment> inFragment)
{
    const int32_t type = inFragment->GetType();
    Store(Key{type, std::move(inName)}, FragmentPtr(inFragment.release()));
}

void St_Storage::StoreAmong(Key&& inKey, FragmentPtr inFragment)
{
    const auto at = mEntries.begin() + (LowerBound(inKey) - mEntries.begin());
    if (at != mEntries.end() && at->first == inKey)
        at->second = std::move(inFragment);
    else
        mEntries.emplace(at, std::move(inKey), std::move(inFragment));
}

void St_Storage::Write(St_Serial& outSerial) const
{
    uint8_t header[5] = {static_cast<uint8_t>(eSt_Storage)};
    const uint32_t count = GetSize();
    std::memcpy(header + 1, &count, 4);
    outSerial.Write(header, 5);
    for (const auto& [key, fragment] : mEntries)
    {
        outSerial.WriteString(key.mName.c_str(), key.mName.GetLength());
        fragment->Write(outSerial);
    }
}

bool St_Storage::Read(St_Serial& inSerial)
{
    return ReadEntries(inSerial, nullptr);
}

bool St_Storage::Read(St_Serial& inSerial, const St_Storage& inLike)
{
    return ReadEntries(inSerial, &inLike);
}

bool St_Storage::ReadEntries(St_Serial& inSerial, const St_Storage* inLike)
{
    ReadLevel level(inSerial);
    if (!Cmn_VERIFY(level.IsEntered()))
        return false;
    uint8_t header[5];
    if (!inSerial.Read(header, 5))
        return false;
    uint32_t count = 0;
    std::memcpy(&count, header + 1, 4);
    if (inSerial.GetRemaining() / cMinEntrySize < count)
        return false;
    ProvideBlock(count, inSerial.GetArena(), inLike);
    if (mEntries.capacity() - mEntries.size() < std::min(count, cMaxReserve))
        mEntries.reserve(mEntries.size() + std::min(count, cMaxReserve));
    uint32_t i = 0;
    if (inLike && count == inLike->GetSize() && mEntries.empty() &&
        !ReadEntriesLike(inSerial, *inLike, i))
        return false;
    for (; i < count; ++i)
    {
        if (!ReadEntry(inSerial, i))
            return false;
    }
    return true;
}

bool St_Storage::ReadEntriesLike(St_Serial& inSerial, const St_Storage& inLike, uint32_t& outCount)
{
    outCount = 0;
    // The names borrowed in inLike lie in the arena of its load: this storage may borrow them
    // too where its block lies in the same arena (which then goes after the entries of both).
    const St_Arena* arena = inSerial.GetArena();
    if (!arena || !mBlock || mBlock->GetArena() != arena || !inLike.mBlock ||
        inLike.mBlock->GetArena() != arena)
        return true;
    // The values are read in place from the buffer, and passed together before any other read.
    const uint8_t* data = nullptr;
    uint32_t available = 0;
    uint32_t passed = 0;
    if (!inSerial.GetBuffered(data, available))
        return true;
    for (const auto& [key, fragment] : inLike.mEntries)
    {
        // The entry's encoding: the name as a string (type byte, text, zero), then the
        // fragment, whose type byte is its key's.
        const uint32_t length = key.mName.GetLength();
        const int32_t type = key.mType;
        const uint32_t named = length + 2;
        const uint32_t valueSize = sValueSizes[type];
        const char* name = key.mName.c_str();
        if (!key.mName.IsBorrowed() || available < named + std::max(valueSize, 1u) ||
            data[0] != eSt_String || data[length + 1] != 0 || data[named] != type ||
            !(length <= St_Serial::cSmallPiece ? St_EqualSmall(data + 1, name, length)
                                               : std::memcmp(data + 1, name, length) == 0))
            break;
        // The keys come in inLike's order, which is the storage's: each goes after the last.
        Key entryKey{type, St_EntryName::Borrowed(name, length)};
        if (valueSize != 0)
        {
            mEntries.emplace_back(std::move(entryKey), sValueMakers[type](*this, data + named));
            data += named + valueSize;
            available -= named + valueSize;
            passed += named + valueSize;
        }
        else
        {
            inSerial.Skip(passed + named);
            passed = 0;
            FragmentPtr read =
                ReadFragmentLike(inSerial, *this, *fragment, data + named, available - named);
            if (!read)
                return false;
            mEntries.emplace_back(std::move(entryKey), std::move(read));
            if (!inSerial.GetBuffered(data, available))
            {
                ++outCount;
                return true;
            }
        }
        ++outCount;
    }
    inSerial.Skip(passed);
    return true;
}

bool St_Storage::ReadEntry(St_Serial& inSerial, uint32_t inPlace)
{
    // Mostly the name is the one the storage before held at this place, and a value follows it,
    // all in the buffer: the entry is made straight from the bytes.
    const uint8_t* data = nullptr;
    uint32_t available = 0;
    if (const St_ReadName* guessed = inSerial.ReadGuessedName(inPlace, data, available))
    {
        const uint8_t type = available != 0 && data[0] < eSt_Type_Count ? data[0] : 0;
        if (sValueMakers[type] && available >= sValueSizes[type])
        {
            Store(KeyFor(type, *guessed, inSerial.GetArena()), sValueMakers[type](*this, data));
            inSerial.Skip(sValueSizes[type]);
            return true;
        }
        return ReadFragmentNamed(inSerial, KeyFor(type, *guessed, inSerial.GetArena()));
    }
    const St_ReadName* name = inSerial.ReadName(inPlace);
    return name && ReadFragmentNamed(inSerial, KeyFor(0, *name, inSerial.GetArena()));
}

St_Storage::Key St_Storage::CopiedKey(int32_t inType, const St_ReadName& inName)
{
    if (!inName.InArena())
        return Key{inType, inName.mShared};
    Cmn_String text;
    text.Set(inName.mText, static_cast<int32_t>(inName.mLength));
    return Key{inType, std::move(text)};
}

bool St_Storage::ReadFragmentNamed(St_Serial& inSerial, Key&& inKey)
{
    // Its own check of the type byte is the entry's. The key is made before: the fragment's own
    // names may take the stream's slot of this one.
    FragmentPtr fragment = ReadFragmentFor(inSerial, this);
    if (!fragment)
        return false;
    inKey.mType = fragment->GetType();
    Store(std::move(inKey), std::move(fragment));
    return true;
}

bool St_Storage::HasAllowedNesting(int32_t inDepth) const
{
    if (!IsNestingAllowed(inDepth))
        return false;
    // Only storages and arrays of storages hold storages; the type codes tell them (an array's
    // element code is its element class's), and as keys order by type code the walk goes from
    // the first storage to the last array.
    for (auto entry = LowerBound(Key{eSt_Storage, St_EntryName()});
         entry != mEntries.end() && entry->first.mType <= eSt_Array; ++entry)
    {
        const auto& [key, fragment] = *entry;
        if (key.mType == eSt_Storage)
        {
            if (!static_cast<const St_Storage&>(*fragment).HasAllowedNesting(inDepth + 1))
                return false;
        }
        else if (key.mType == eSt_Array && fragment->GetSubType() == eSt_Storage)
        {
            const auto* storages = static_cast<const St_Array<St_Storage>*>(fragment.get());
            for (uint32_t i = 0; i < storages->GetSize(); ++i)
            {
                if (!(*storages)[i].HasAllowedNesting(inDepth + 1))
                    return false;
            }
        }
    }
    return true;
}

void St_Storage::WriteXML(St_Serial& outSerial) const
{
    Cmn_String text;
    text.Printf("<storage size=\"%u\">", GetSize());
    outSerial.Write(text.c_str());
    for (const auto& [key, fragment] : mEntries)
    {
        outSerial.Write(ElementTag(key.mName.ToString(), "").c_str());
        fragment->WriteXML(outSerial);
        outSerial.Write("</element>\n");
    }
    outSerial.Write("\n</storage>\n");
}

bool St_Storage::Diff(const St_Fragment& inFragment, St_Serial& outSerial) const
{
    if (!Cmn_VERIFY(inFragment.GetType() == eSt_Storage))
        return true;
    const St_Storage& other = static_cast<const St_Storage&>(inFragment);
    St_Serial listing;
    listing.Reserve(40960);
    Cmn_String text;
    bool differs = other.GetSize() != GetSize();
    if (differs)
        text.Printf("<Storage oldSize=\"%u\" newSize=\"%u\">", GetSize(), other.GetSize());
    else
        text.Printf("<Storage size=\"%u\">", GetSize());
    listing.Write(text.c_str());
    for (auto iter = mEntries.begin(); iter != mEntries.end(); ++iter)
    {
        St_Serial entry;
        entry.Reserve(4096);
        const auto otherItem = other.Find(iter->first);
        if (otherItem == other.mEntries.end())
        {
            entry.Write(ElementTag(iter->first.mName.ToString(), " change=\"removed\"").c_str());
            iter->second->WriteXML(entry);
            entry.Write("</element>\n");
            listing.Append(entry);
            differs = true;
            continue;
        }
        if (!Cmn_VERIFY(iter->second->GetType() == otherItem->second->GetType() &&
                        iter->second->GetSubType() == otherItem->second->GetSubType()))
        {
            continue;
        }
        entry.Write(ElementTag(iter->first.mName.ToString(), "").c_str());
        St_Serial change;
        change.Reserve(4096);
        if (!iter->second->Diff(*otherItem->second, change))
            continue;
        entry.Append(change);
        entry.Write("</element>\n");
        listing.Append(entry);
        differs = true;
    }
    if (differs)
    {
        for (const auto& [key, fragment] : other.mEntries)
        {
            if (Find(key) != mEntries.end())
                continue;
            text.Printf(" type=\"%s\" change=\"added\"", fragment->GetTypeName().c_str());
            listing.Write(ElementTag(key.mName.ToString(), text.c_str()).c_str());
            fragment->WriteXML(listing);
            listing.Write("</element>\n");
        }
    }
    if (!differs)
        return false;
    listing.Write("</Storage>\n");
    outSerial.Append(listing);
    return true;
}
