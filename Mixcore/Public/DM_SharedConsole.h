// The console object: every console setting and every channel strip as numbered properties that are
// direct members, so the whole console state is one contiguous image. The data model builds it in
// place at the start of the user data of the block "Kestro Shared Memory - Data Model Data"; every
// client builds its own copy on its heap and reads the data model's values at one displacement from
// its own members. Both builds must therefore agree on every member, and a client checks that
// before it reads anything. Nothing inside the other program's image is ever called through a
// virtual function or followed as a pointer: only value bytes and plain words are read there.
#pragma once

#include "IPC/IPC_SharedMemory.h"
#include "LSCmn/Cmn_SimpleBitMask.h"
#include "Mixcore/Public/DM_ConsoleStrips.h"
#include "Mixcore/Public/DM_PropertySystem/DM_Name.h"
#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"
#include "Mixcore/Public/DM_PropertySystem/DM_RangeValue.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

inline constexpr const char* cDataModelDataName = "Kestro Shared Memory - Data Model Data";

// Constructed before any member: the console's properties are numbered from 1 in declaration order.
struct DM_PropertyListReset
{
    DM_PropertyListReset() { DM_PropertyBase::ResetPropertyList(); }
};

// A member that switches the property system's register-as-previewable flag where it stands.
template <bool tOn> struct DM_RegisterAsPreviewable
{
    DM_RegisterAsPreviewable() { DM_PropertyBase::SetRegisterAsPreviewable(tOn); }
};

class DM_SharedConsole : private DM_PropertyListReset, public DM_IF_SharedConsole
{
public:
    static constexpr const char* cIncompatibleClientText =
        "This client is not compatible with the running Mixcore. You may need to recompile...";

    // inConsoleImage: null in the data model (this object is the image), otherwise the data
    // model's console in the mapped block.
    explicit DM_SharedConsole(const void* inConsoleImage);
    ~DM_SharedConsole();
    DM_SharedConsole(const DM_SharedConsole&) = delete;
    DM_SharedConsole& operator=(const DM_SharedConsole&) = delete;

    int32_t GetNumberSnapshots() const override { return 0; }

    bool IsCreator() const { return mIsCreator; }
    std::ptrdiff_t GetValueImageOffset() const { return mValueImageOffset; }
    uint32_t GetPropertyCount() const { return mPropertyCount; }
    uint64_t GetLayoutFingerprint() const { return mLayoutFingerprint; }

    // Null when this build can read the image; otherwise the text the client gives up with.
    const char* CheckCompatibility() const;

    // The value of one of this object's properties as the data model holds it: a client reads it
    // out of the image (its inline properties from its own copy, which the notifications keep
    // current); the data model reads its own.
    template <class T> T GetImageValue(const DM_Property<T>& inProperty) const
    {
        if (mValueImageOffset == 0 || inProperty.IsSentInline())
            return inProperty.GetValue();
        return ReadImage(inProperty.GetConstRef());
    }

    // Row numbers in the names follow the member order of the image; a role that only the code
    // using it knows yet is named by its place.
    DM_Property<bool> mConsoleSwitches[2];
    DM_Property<bool> mMuteGroupOption;
    DM_Property<Cmn_SimpleBitMask<8, unsigned char>> mMuteGroupSet;
    DM_Property<bool> mAuxBusPairLinks[2][12];
    DM_Property<int32_t> mInteractionValue;
    DM_Property<bool> mInteractionSwitches[6];
    DM_Property<DM_StripType> mLastInputTarget;
    DM_Property<DM_StripType> mLastOutputTarget;
    DM_Property<DM_StripType> mCopiedStripType;
    DM_Property<DM_StripType> mInteractionStrip;
    DM_Property<DM_Name<31>> mRackColumnNames[4];
    DM_Property<bool> mMeterOption;

    // True while the console transaction count is above 0.
    DM_ClientReadOnlyProperty<bool> mTransactionFlag;
    DM_Property<uint64_t> mConsoleWord;

private:
    // Placement and identity words, written after every member exists.
    std::ptrdiff_t mValueImageOffset = 0;
    uint32_t mObjectSize = 0;
    uint32_t mPropertyCount = 0;
    // Where every property sits and how wide its value is: two builds that agree on it read the
    // same bytes for the same property.
    uint64_t mLayoutFingerprint = 0;
    bool mIsCreator = false;

public:
    DM_Property<DM_Range> mSnapshotSelectionRange;
    DM_Property<DM_Range> mEventSelectionRange;

    // The strips keep online copies for snapshot previews.
    [[no_unique_address]] DM_RegisterAsPreviewable<true> mPreviewableFrom;
    DM_ConsoleStrips mStrips;
    [[no_unique_address]] DM_RegisterAsPreviewable<false> mPreviewableTo;

#ifdef DM_SHARED_CONSOLE_LAYOUT_PROBE
    // Only in the test build that plays a client of another layout.
    DM_Property<bool> mLayoutProbe;
#endif

private:
    // The bytes in the image that correspond to one of this object's own fields. Only bytes are
    // copied: the image's objects are never touched as objects of this process.
    template <class T> T ReadImage(const T& inOwnField) const
    {
        T value;
        std::memcpy(static_cast<void*>(&value),
                    reinterpret_cast<const char*>(&inOwnField) + mValueImageOffset, sizeof(T));
        return value;
    }
    uint64_t ComputeLayoutFingerprint() const;
    void SetInitialValues();
};

// The user data of "Kestro Shared Memory - Data Model Data": the console image.
inline constexpr uint32_t cDataModelDataSize = sizeof(DM_SharedConsole);
static_assert(alignof(DM_SharedConsole) <= 16, "the image starts at a 16-byte aligned offset");

// The data model's side: creates the block and builds the console at the start of its user data;
// null when the block cannot be created.
DM_SharedConsole* DM_CreateConsoleImage(IPC_SharedMemory& inOutBlock);
// A client's side: the data model's console in the block once it can be opened read-only; null
// while there is none.
const void* DM_OpenConsoleImage(IPC_SharedMemory& inOutBlock);
