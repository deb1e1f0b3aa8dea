// SetValue over a fake console of about a hundred properties of mixed types and flags, in preview
// modes 0, 2 and 1: the copies stored, the chains run, what the notifier received, what was counted
// and called back, all in order.
#include "tests/Mixcore/Public/DM_PropertySystem/Kt_PropertyFakes.h"

#include "Mixcore/Public/DM_PropertySystem/DM_EngineValueTypes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>

namespace
{
using Bytes = std::vector<uint8_t>;

template <class T> Bytes BytesOf(const T& inValue)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(&inValue);
    return Bytes(bytes, bytes + sizeof(T));
}

enum Kt_Flag : uint32_t
{
    kPreviewable = 1,
    kSentInline = 2,
    kNotCounted = 4,
    kNoCallback = 8,
    kAlwaysPublish = 16,
};

struct Kt_Case
{
    std::string mName;
    DM_PropertyBase* mProperty;
    uint32_t mFlags;
    bool mChanges;
    Bytes mInitial, mOld, mNew;
    std::function<bool()> mSet;
    // The value and the online copy as stored, whatever the mode.
    std::function<std::pair<Bytes, Bytes>()> mCopies;
};

class Kt_FakeConsole
{
public:
    template <class T>
    void Add(const std::string& inName, const T& inOld, const T& inNew, bool inChanges,
             uint32_t inFlags)
    {
        auto owned = std::make_unique<DM_Property<T>>();
        DM_Property<T>* property = owned.get();
        mProperties.push_back(std::move(owned));
        if (inFlags & kPreviewable)
            property->MakePreviewable();
        if (inFlags & kSentInline)
            property->SetSentInline();
        if (inFlags & kNotCounted)
            property->SetNotCounted();
        if (inFlags & kNoCallback)
            property->ClearCallbackFlag();
        if (inFlags & kAlwaysPublish)
            property->SetAlwaysPublish(false);
        // The setter and the copies' reader are given below.
        Kt_Case c{inName,         property,       inFlags, inChanges, BytesOf(T{}),
                  BytesOf(inOld), BytesOf(inNew), {},      {}};
        property->SetStoredValue(inOld);
        // Names are stored by a bounded copy that zero-fills: a tail after the terminator is not.
        c.mOld = BytesOf(property->GetValue());
        property->AddValueChangedBehavior(new Kt::Kt_RecordingBehavior<T>("V"));
        property->AddOnlineValueChangedBehavior(new Kt::Kt_RecordingBehavior<T>("O"));
        c.mSet = [property, inNew]
        {
            return property->SetValue(inNew);
        };
        c.mCopies = [property]
        {
            EPreviewMode mode = DM_PropertyBase::GetPreviewMode();
            DM_PropertyBase::SetPreviewMode(ePreviewMode_Preview, true);
            std::pair<Bytes, Bytes> copies{BytesOf(property->GetValue()),
                                           BytesOf(property->GetOnlineValue())};
            DM_PropertyBase::SetPreviewMode(mode, true);
            return copies;
        };
        mCases.push_back(std::move(c));
    }

    std::vector<std::unique_ptr<DM_PropertyBase>> mProperties;
    std::vector<Kt_Case> mCases;
};

DM_Name<16> Name16(const char* inText, const char* inTail = "")
{
    DM_Name<16> name(inText);
    std::strncpy(name.mText + std::strlen(inText) + 1, inTail, 15 - std::strlen(inText));
    return name;
}

DM_FXCards Cards(int32_t inCount, const char* inName)
{
    DM_FXCards cards;
    cards.mCount = inCount;
    std::strcpy(cards.mCards[0].mName, inName);
    std::strcpy(cards.mCards[5].mEntries[8].mPreset, inName);
    return cards;
}

// A hundred properties: ten value types in turn, flag combinations varying across them.
void BuildConsole(Kt_FakeConsole& ioConsole)
{
    for (int i = 0; i < 100; ++i)
    {
        uint32_t flags = 0;
        if (i % 3 != 0)
            flags |= kPreviewable;
        if ((i / 2) % 2 == 0)
            flags |= kSentInline;
        if (i % 7 == 0)
            flags |= kNotCounted;
        if (i % 9 == 1)
            flags |= kNoCallback;
        // Every thirteenth property is set to the value it holds and always publishes.
        bool same = i % 13 == 0;
        if (same)
            flags |= kAlwaysPublish;
        std::string name = "#" + std::to_string(i);
        auto add = [&](auto inOld, auto inNew)
        {
            ioConsole.Add(name, inOld, same ? inOld : inNew, true, flags);
        };
        switch (i % 10)
        {
        case 0:
            add(false, true);
            break;
        case 1:
            add(int32_t(i), int32_t(-1000 * i - 1));
            break;
        case 2:
            add(uint16_t(7), uint16_t(65000 - i));
            break;
        case 3:
            add(uint64_t(1), uint64_t(0x123456789ABCDEF0ull + i));
            break;
        case 4:
            add(static_cast<EMainBus>(1), static_cast<EMainBus>(i));
            break;
        case 5:
            add(Name16("old"), DM_Name<16>("sixteen letters!"));
            break;
        case 6:
            add(DM_Command{1, 2, {3, 4, 5}}, DM_Command{1, 2, {3, 4, i}});
            break;
        case 7:
            add(DM_XFade{10, 20, 0}, DM_XFade{uint64_t(i) << 40, 20, 0});
            break;
        case 8:
            add(Cards(1, "left"), Cards(2, "right"));
            break;
        case 9:
            add(DM_SnapshotStripScope(), DM_SnapshotStripScope(true));
            break;
        }
    }
    // Values that look different but are equal, and one that never is.
    ioConsole.Add("name tail", Name16("abc", "xy"), Name16("abc", "zw"), false, kSentInline);
    ioConsole.Add("name tail previewable", Name16("abc", "xy"), Name16("abc", "zw"), false,
                  kPreviewable | kSentInline);
    ioConsole.Add("confirmed", DM_ConfirmedCommand{5, 6, {1, 2, 3}, 1, {}},
                  DM_ConfirmedCommand{5, 6, {7, 8, 9}, 1, {}}, false, 0);
    ioConsole.Add("confirmed none", DM_ConfirmedCommand{0, 6, {1, 2, 3}, 1, {}},
                  DM_ConfirmedCommand{0, 7, {1, 2, 3}, 0, {}}, false, kPreviewable);
    ioConsole.Add("cards identical", Cards(1, "same"), Cards(1, "same"), true, kSentInline);
    ioConsole.Add("bool unchanged", true, true, false, kPreviewable | kSentInline);
}

std::vector<std::string> ExpectedEvents(const Kt_Case& inCase, EPreviewMode inMode)
{
    if (!inCase.mChanges)
        return {};
    bool previewable = inCase.mFlags & kPreviewable;
    std::vector<std::string> events;
    if (!previewable || inMode == ePreviewMode_Off)
        events = {"V", "O"};
    else if (inMode == ePreviewMode_Preview)
        events = {"V"};
    else
        events = {"O"};
    uint32_t id = inCase.mProperty->GetPropertyID();
    if (inCase.mFlags & kSentInline)
    {
        uint32_t kind = previewable && inMode == ePreviewMode_Online ? 3 : 1;
        char text[32];
        std::snprintf(text, sizeof(text), "M%08X/1E", id | (kind << 30));
        events.push_back(text);
    }
    else
        events.push_back("N" + std::to_string(id));
    if (!(inCase.mFlags & kNotCounted))
        events.push_back("C");
    if (previewable && !(inCase.mFlags & kNoCallback))
        events.push_back("B");
    return events;
}

// The copies expected after the change: {value, online copy}.
std::pair<Bytes, Bytes> ExpectedCopies(const Kt_Case& inCase, EPreviewMode inMode)
{
    const Bytes& changed = inCase.mChanges ? inCase.mNew : inCase.mOld;
    if (!(inCase.mFlags & kPreviewable))
        return {changed, {}};
    switch (inMode)
    {
    case ePreviewMode_Off:
        return {changed, inCase.mInitial};
    case ePreviewMode_Preview:
        return {changed, inCase.mOld};
    default:
        return {inCase.mOld, changed};
    }
}

TEST(DM_SetValueTable, EveryPropertyInEveryPreviewMode)
{
    for (EPreviewMode mode : {ePreviewMode_Off, ePreviewMode_Preview, ePreviewMode_Online})
    {
        SCOPED_TRACE("preview mode " + std::to_string(mode));
        Kt::Kt_PropertyWorld world;
        Kt_FakeConsole console;
        BuildConsole(console);
        ASSERT_GE(console.mCases.size(), 100u);
        DM_PropertyBase::SetPreviewMode(mode, false);

        int expectedCount = 0;
        for (size_t i = 0; i < console.mCases.size(); ++i)
        {
            const Kt_Case& c = console.mCases[i];
            SCOPED_TRACE(c.mName);
            ASSERT_EQ(c.mProperty->GetPropertyID(), i + 1);
            Kt::gEvents.clear();
            world.mSender.mMessages.clear();

            EXPECT_EQ(c.mSet(), c.mChanges);
            EXPECT_EQ(Kt::gEvents, ExpectedEvents(c, mode));
            if (c.mChanges && (c.mFlags & kSentInline))
            {
                ASSERT_EQ(world.mSender.mMessages.size(), 1u);
                EXPECT_EQ(world.mSender.mMessages[0].mBytes, c.mNew);
            }
            auto [value, online] = c.mCopies();
            auto [expectedValue, expectedOnline] = ExpectedCopies(c, mode);
            EXPECT_EQ(value, expectedValue);
            if (c.mFlags & kPreviewable)
            {
                EXPECT_EQ(online, expectedOnline);
            }
            bool previewable = c.mFlags & kPreviewable;
            EXPECT_EQ(c.mProperty->IsWrittenOffline(), previewable && mode != ePreviewMode_Online);
            if (c.mChanges && !(c.mFlags & kNotCounted))
                ++expectedCount;
        }
        EXPECT_EQ(world.mCounter.mCount, expectedCount);
    }
}
} // namespace
