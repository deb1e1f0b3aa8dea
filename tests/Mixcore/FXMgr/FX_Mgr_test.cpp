// The effect-type catalogue: declarations by the plug-in host, show-file types, purging, and the
// saved form of the "Effect Type List".
#include "Mixcore/FXMgr/FX_Mgr.h"

#include "Storage/St_Array.h"
#include "Storage/St_Serial.h"
#include "Storage/St_Storage.h"
#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Mixcore/FXMgr/Kt_EffectTypeMessages.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{
using KtFX::Code;
using KtFX::Declaration;

// Counts the calls, so that a missing notification and a doubled one both show.
class CountingListener : public FX_IF_MgrNotification
{
public:
    void EffectTypesChanged() override { ++mCalls; }
    int mCalls = 0;
};

// A rack whose slots use the types named in mUsed.
class FakeRack : public FX_IF_RackTypeUser
{
public:
    int32_t GetRackStateValue() const override { return mState; }
    bool IsEffectTypeUsed(const FX_IF_EffectType* inType) const override
    {
        mAsked.push_back(inType->GetTypeID().mTypeID);
        // Compares just the type word of the ID. That is enough here, because the types in these
        // tests share the other two words.
        return mUsed.count(inType->GetTypeID().mTypeID) != 0;
    }
    void SaveSlots(St_Storage&) const override { ++mSaves; }
    void RestoreSlots(St_Storage&) override { ++mRestores; }

    // The purge test shows the meaning that matters to the manager: with 2 the purge runs, with 3
    // it is refused.
    int32_t mState = 0;
    std::set<uint32_t> mUsed;
    mutable int mSaves = 0;
    // Mutable because the manager asks through a const method, and the question itself is what a
    // test wants to see.
    mutable std::vector<uint32_t> mAsked; // the types asked about
    int mRestores = 0;
};

// Builds the ID under which the tests look up a type declared or saved with the same type word.
FX_EffectTypeID VerbID(uint32_t inType)
{
    return {Code("Kstr"), Code("Verb"), inType};
}

TEST(FX_EffectTypeID, OrdersWordByWordAsSignedNumbers)
{
    // As an unsigned number this word would be the greater one, and the order would turn round.
    const FX_EffectTypeID low{0x80000000u, 0, 0}; // negative as a signed word
    const FX_EffectTypeID high{1, 0, 0};
    EXPECT_TRUE(low < high);
    EXPECT_FALSE(high < low);
    EXPECT_TRUE((FX_EffectTypeID{1, 2, 3} < FX_EffectTypeID{1, 2, 4}));
    // The second word decides, 1 against 2, although the third words 9 and 0 would say the
    // opposite.
    EXPECT_TRUE((FX_EffectTypeID{1, 1, 9} < FX_EffectTypeID{1, 2, 0}));
    // Equal IDs are not less than each other, as a strict ordering for sorted containers requires.
    EXPECT_FALSE((FX_EffectTypeID{1, 2, 3} < FX_EffectTypeID{1, 2, 3}));
}

TEST(FX_Mgr, DeclarationsAddTypesNumberedInOrderAndIndexedByReference)
{
    FX_Mgr manager;
    // Reference 4 is declared before reference 0, so the numbers 1 and 2 follow the order of
    // declaration and not the references.
    manager.DeclareEffectType(Declaration(4, "Hall", Code("Hall")));
    manager.DeclareEffectType(Declaration(0, "Room", Code("Room")));
    ASSERT_EQ(manager.GetNumberEffectTypes(), 2);
    EXPECT_EQ(manager.GetEffectTypeNumber(VerbID(Code("Hall"))), 1);
    EXPECT_EQ(manager.GetEffectTypeNumber(VerbID(Code("Room"))), 2);
    // Numbers start at 1, which leaves 0 free to mean that the type is unknown.
    EXPECT_EQ(manager.GetEffectTypeNumber(VerbID(Code("None"))), 0);

    const FX_EffectType* hall = manager.GetPaliskEffectType(4);
    ASSERT_NE(hall, nullptr);
    EXPECT_TRUE(hall->IsAvailable());
    EXPECT_STREQ(hall->GetName(31).c_str(), "Hall");
    EXPECT_STREQ(hall->GetProductName().c_str(), "Kestro Verbs");
    EXPECT_EQ(hall->GetDelay(), INT32_MIN); // not reported yet
    EXPECT_TRUE(hall->SupportsSideChain());
    // One check for three values: 3 * 100 + 4 * 10 + 5 = 345.
    EXPECT_EQ(hall->GetEQ() * 100 + hall->GetComp() * 10 + hall->GetGate(), 345);
    EXPECT_EQ(manager.GetPaliskEffectType(1), nullptr); // an empty entry of the table

    KtLog::Mark mark;
    // The highest reference is 4, so 5 lies outside the table and is logged, whereas the unused
    // reference 1 above was inside it and simply gave null.
    EXPECT_EQ(manager.GetPaliskEffectType(5), nullptr);
    EXPECT_EQ(manager.GetNthEffectType(0), nullptr);
    EXPECT_EQ(manager.GetNthEffectType(3), nullptr);
    const std::string log = mark.Since();
    EXPECT_NE(log.find("Cmn_UInt32(inPHTypeReference) < mPaliskEffectTypes.size()"),
              std::string::npos);
    EXPECT_EQ(KtLog::Count(log, "index <= mEffectTypes.size()"), 2u);
}

TEST(FX_Mgr, ReferenceNumbersStopBelowTenThousand)
{
    FX_Mgr manager;
    // The highest reference that is accepted. 10000 and -1 below both fail the same check.
    manager.DeclareEffectType(Declaration(9999, "Last", Code("Last")));
    EXPECT_EQ(manager.GetPaliskEffectType(9999)->GetTypeID(), VerbID(Code("Last")));

    KtLog::Mark mark;
    manager.DeclareEffectType(Declaration(10000, "Over", Code("Over")));
    manager.DeclareEffectType(Declaration(-1, "Negative", Code("Nega")));
    EXPECT_EQ(KtLog::Count(mark.Since(), "paliskReferenceID < 10000"), 2u);
    // The types are kept, without a reference.
    ASSERT_EQ(manager.GetNumberEffectTypes(), 3);
    EXPECT_FALSE(manager.GetNthEffectType(2)->IsAvailable());
    EXPECT_FALSE(manager.GetNthEffectType(3)->IsAvailable());
}

TEST(FX_Mgr, ARedeclarationUpdatesTheEntryAndWarnsOfRealChangesOnly)
{
    FX_Mgr manager;
    // The name has exactly 31 characters, the length up to which names are compared, so the longer
    // one below differs just in the part that is cut off.
    manager.DeclareEffectType(Declaration(1, "A name of exactly thirty-one ch", Code("Long")));
    {
        KtLog::Mark mark;
        // Longer, but the first 31 characters are the same: no rename.
        manager.DeclareEffectType(
            Declaration(1, "A name of exactly thirty-one chars!", Code("Long")));
        EXPECT_EQ(mark.Since().find("renamed"), std::string::npos);
    }
    KtLog::Mark mark;
    // The same type ID under a new reference, with another name and category. The ID alone decides
    // that this is a redeclaration and not a second type.
    IPC_MessageClass_EffectType changed = Declaration(2, "Plate", Code("Long"), 7);
    changed.mNumberOutputs = 1;
    changed.mSupportsSideChain = 0;
    // The fields were changed after the message was made, so the checksum has to be set anew or
    // the declaration would be dropped.
    changed.SetChecksum();
    manager.DeclareEffectType(changed);
    const std::string log = mark.Since();
    EXPECT_NE(log.find("Plug-in 'A name of exactly thirty-one ch' renamed 'Plate'!"),
              std::string::npos);
    EXPECT_NE(log.find("The plug-in 'Plate' categories have changed."), std::string::npos);
    // The changed number of outputs is logged as a failed check, yet the new value is taken over,
    // as the 1 output below shows.
    EXPECT_NE(log.find("type->GetNumberOutputs() == msg->mNumberOutputs"), std::string::npos);

    ASSERT_EQ(manager.GetNumberEffectTypes(), 1);
    const FX_IF_EffectType* type = manager.GetNthEffectType(1);
    EXPECT_STREQ(type->GetName(31).c_str(), "Plate");
    EXPECT_EQ(type->GetNumberOutputs(), 1);
    EXPECT_EQ(type->GetCategories(), 7);
    EXPECT_TRUE(type->SupportsSideChain()); // a declaration keeps side chain and product name
    // The new reference leads to the same entry, so no second object was made for it.
    EXPECT_EQ(manager.GetPaliskEffectType(2), type);
}

TEST(FX_Mgr, AMessageWithABadChecksumChangesNothing)
{
    FX_Mgr manager;
    IPC_MessageClass_EffectType message = Declaration(3, "Hall", Code("Hall"));
    // After the checksum. (The checksum shifts early words' bits out: only a late byte is sure to
    // show.)
    message.mGate = 9;
    KtLog::Mark mark;
    // The message is refused as a whole: the failed check is logged and no type is added, not even
    // one without a reference.
    manager.DeclareEffectType(message);
    EXPECT_NE(mark.Since().find("message->CheckIntegrity()"), std::string::npos);
    EXPECT_EQ(manager.GetNumberEffectTypes(), 0);
}

// A show's "Plug-In PatchBay" storage holding the catalogue of another console.
void SaveCatalogue(St_Storage& outStorage, std::initializer_list<uint32_t> inTypes)
{
    // A separate manager plays the other console. The references count up from 0, and the types
    // are saved in the order given, which is also the order in which a restore adds them.
    FX_Mgr other;
    int32_t reference = 0;
    for (uint32_t type : inTypes)
        other.DeclareEffectType(Declaration(reference++, "Show type", type));
    other.Save(outStorage);
}

TEST(FX_Mgr, SavedElementsHoldTheFieldsInTheirByteOrder)
{
    FX_Mgr manager;
    IPC_MessageClass_EffectType message = Declaration(0, "Ab", Code("Abcd"));
    // A product name of one letter keeps the expected bytes short. The checksum must be set again
    // after the change.
    std::strcpy(message.mProductName, "P");
    message.SetChecksum();
    manager.DeclareEffectType(message);
    St_Storage storage;
    const KtLog::Mark mark;
    manager.Save(storage);
    // Each element is a fresh stream: one written without its buffer reserved reports it.
    EXPECT_EQ(mark.Since().find("mData != 0"), std::string::npos) << mark.Since();
    auto* list = storage.FindElement<St_Array<St_Serial>>("Effect Type List");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetSize(), 1u);
    St_Serial& element = (*list)[0];
    // 45 bytes without padding: 5 for the two names with their zeros, 12 for the ID, 16 for four
    // words, 8 for delay and categories, 4 single bytes. An ID word holds its first letter in the
    // highest byte, so "Kstr" is stored as r, t, s, K. The unknown delay INT32_MIN, 0x80000000,
    // ends in 0x80.
    const uint8_t expected[] = {
        'A', 'b', 0,   'P',  0,                                      // names
        'r', 't', 's', 'K',  'b', 'r', 'e', 'V', 'd', 'c', 'b', 'A', // the ID, little-endian words
        2,   0,   0,   0,    2,   0,   0,   0,   2,   0,   0,   0,
        2,   0,   0,   0,                      // inputs, outputs, stem formats
        0,   0,   0,   0x80, 1,   0,   0,   0, // delay unknown, categories
        1,   3,   4,   5};                     // side chain, EQ, Comp, Gate
    ASSERT_EQ(element.GetUsed(), sizeof(expected));
    element.ResetReadPositions();
    uint8_t saved[sizeof(expected)] = {};
    ASSERT_TRUE(element.Read(saved, sizeof(saved)));
    EXPECT_EQ(0, std::memcmp(saved, expected, sizeof(expected)));
    // The show document lives on between saves: the next save replaces the record.
    manager.Save(storage);
    // Still 45 bytes and not 90, so the second save did not append to the first. The reference
    // from before that save is used again here, which relies on the list and its element staying
    // in place.
    EXPECT_EQ(element.GetUsed(), sizeof(expected));
}

TEST(FX_Mgr, RestoreReplacesTheLastShowsUnavailableTypesAndKeepsDeclaredOnes)
{
    St_Storage firstShow;
    SaveCatalogue(firstShow, {Code("Old1"), Code("Both")});
    St_Storage secondShow;
    SaveCatalogue(secondShow, {Code("New1"), Code("Both")});

    FakeRack rack;
    FX_Mgr manager(&rack);
    CountingListener listener;
    manager.SetNotification(&listener);
    // Declared before either show is loaded, so this type is number 1 and available. Both shows
    // contain it too and must neither double it nor replace its name.
    manager.DeclareEffectType(Declaration(7, "Declared", Code("Both")));
    manager.Restore(firstShow);
    manager.Restore(secondShow);

    // The first show added "Old1" as number 2. The second drops it, and "New1" takes that number.
    EXPECT_EQ(manager.GetEffectTypeNumber(VerbID(Code("Old1"))), 0);
    EXPECT_EQ(manager.GetEffectTypeNumber(VerbID(Code("Both"))), 1);
    EXPECT_EQ(manager.GetEffectTypeNumber(VerbID(Code("New1"))), 2);
    const FX_IF_EffectType* both = manager.GetNthEffectType(1);
    EXPECT_TRUE(both->IsAvailable());
    EXPECT_STREQ(both->GetName(31).c_str(), "Declared"); // the catalogue's values are kept
    const FX_IF_EffectType* fromShow = manager.GetNthEffectType(2);
    EXPECT_FALSE(fromShow->IsAvailable());
    EXPECT_EQ(fromShow->GetNumberInputs(), 2);
    EXPECT_STREQ(fromShow->GetProductName().c_str(), "Kestro Verbs");
    // One notification for each of the two restores. The declaration came after the listener was
    // set and adds none.
    EXPECT_EQ(listener.mCalls, 2);
    EXPECT_EQ(rack.mRestores, 2);
}

// A type a show load drops is let go at once unless a slot still uses it; one that is kept is
// asked about again at each load until no slot uses it.
TEST(FX_Mgr, DroppedTypesLiveOnlyWhileASlotUsesThem)
{
    St_Storage show;
    SaveCatalogue(show, {Code("Kept"), Code("Gone")});
    // A show without a type list. Loading it drops every type that no host has declared.
    St_Storage noTypes;
    FakeRack rack;
    FX_Mgr manager(&rack);
    manager.Restore(show);
    // This pointer is kept across the next load on purpose, the way a slot keeps its type. It is
    // good just as long as the manager holds on to the dropped type.
    const FX_IF_EffectType* kept = manager.GetNthEffectType(1);
    rack.mUsed = {Code("Kept")};
    manager.Restore(noTypes);
    EXPECT_EQ(manager.GetNumberEffectTypes(), 0);
    EXPECT_EQ(kept->GetTypeID(), VerbID(Code("Kept"))) << "still there for its slot";
    const struct
    {
        std::set<uint32_t> mUsed;
        // In the first load a slot still uses the type, so it is asked about and kept. In the
        // second it is asked about again, found unused and let go. In the third there is nothing
        // left to ask about, and "kept" must no longer be read. "Gone" never appears, as it went
        // at the first drop.
        std::vector<uint32_t> mAsked;
    } kLoads[] = {{{Code("Kept")}, {Code("Kept")}}, {{}, {Code("Kept")}}, {{}, {}}};
    for (const auto& load : kLoads)
    {
        rack.mUsed = load.mUsed;
        rack.mAsked.clear();
        manager.Restore(noTypes);
        EXPECT_EQ(rack.mAsked, load.mAsked);
    }
}

TEST(FX_Mgr, ADamagedSavedElementIsSkippedAndTheRestRestored)
{
    St_Storage show;
    SaveCatalogue(show, {Code("Good"), Code("Torn")});
    // The list is changed inside the show itself, so the restore below meets one whole element and
    // one that ends after the first name.
    auto* list = show.FindElement<St_Array<St_Serial>>("Effect Type List");
    ASSERT_EQ(list->GetSize(), 2u);
    St_Serial torn;
    torn.Write("Torn", 5); // the name and nothing more
    (*list)[1] = std::move(torn);

    FX_Mgr manager;
    KtLog::Mark mark;
    manager.Restore(show);
    // The failed element is logged and passed over. The count of 1 below shows that no half-read
    // type was added for it.
    EXPECT_NE(mark.Since().find("effectType.Restore(array[num])"), std::string::npos);
    ASSERT_EQ(manager.GetNumberEffectTypes(), 1);
    EXPECT_EQ(manager.GetNthEffectType(1)->GetTypeID(), VerbID(Code("Good")));
}

TEST(FX_Mgr, PurgeMarksUnusedUndeclaredTypesWhichSavesThenLeaveOut)
{
    St_Storage show;
    // Both types come from a show and no host has declared them, so the question whether a slot
    // uses them decides alone.
    SaveCatalogue(show, {Code("Used"), Code("Gone")});
    FakeRack rack;
    rack.mUsed = {Code("Used")};
    FX_Mgr manager(&rack);
    manager.Restore(show);
    CountingListener listener;
    manager.SetNotification(&listener);

    rack.mState = 3; // a rack that is not running purges nothing
    EXPECT_FALSE(manager.PurgeUnusedEffectTypes());
    rack.mState = 2;
    EXPECT_TRUE(manager.PurgeUnusedEffectTypes());
    EXPECT_TRUE(manager.PurgeUnusedEffectTypes()); // already marked types count again
    // The refused purge did not notify, and the two that ran notified once each, even though the
    // second found no new type to mark.
    EXPECT_EQ(listener.mCalls, 2);
    EXPECT_FALSE(manager.GetNthEffectType(1)->IsRemoved());
    // A purge marks the type but leaves it in the catalogue, so the numbers of the other types
    // don't shift.
    EXPECT_TRUE(manager.GetNthEffectType(2)->IsRemoved());

    St_Storage saved;
    manager.Save(saved);
    // The marked type is left out here, so of the two just "Used" is saved.
    EXPECT_EQ(saved.FindElement<St_Array<St_Serial>>("Effect Type List")->GetSize(), 1u);

    // The host offering the type again brings it back.
    manager.DeclareEffectType(Declaration(0, "Show type", Code("Gone")));
    // The declaration finds the marked entry by its ID and clears the mark, so the type keeps its
    // number 2.
    EXPECT_FALSE(manager.GetNthEffectType(2)->IsRemoved());
}

TEST(FX_Mgr, ForgettingReferencesMakesEveryTypeUnavailable)
{
    FX_Mgr manager;
    manager.DeclareEffectType(Declaration(2, "Hall", Code("Hall")));
    // The types stay in the catalogue under their numbers. Just the way from the host's reference
    // to a type is cut, and with it their availability.
    manager.ForgetPaliskReferences();
    EXPECT_FALSE(manager.GetNthEffectType(1)->IsAvailable());
    KtLog::Mark mark;
    EXPECT_EQ(manager.GetPaliskEffectType(2), nullptr);
}

TEST(FX_Mgr, SetNotificationAnswersThePreviousListener)
{
    FX_Mgr manager;
    CountingListener first;
    CountingListener second;
    EXPECT_EQ(manager.SetNotification(&first), nullptr);
    // Setting the same listener again answers null and not that listener, so a caller can't read
    // null as "there was none before".
    EXPECT_EQ(manager.SetNotification(&first), nullptr);
    EXPECT_EQ(manager.SetNotification(&second), &first);
    manager.NotifyChanged();
    // The result 10 means that the first listener had no call and the second exactly one.
    EXPECT_EQ(first.mCalls + second.mCalls * 10, 10);
}
} // namespace
