/*
 * Keeps the catalogue of effect types, fed by the host's declarations and by show files.
 * mEffectTypes owns the entries; mEffectTypeIndex maps an ID to a position in it, and
 * mPaliskEffectTypes maps a host reference to a plain pointer. Both sources look an entry up by ID
 * first and append only an unknown one, so an ID appears once. Code that moves entries must
 * rebuild the index, and code that drops one must make sure that no host reference or rack slot
 * still points at it.
 */
#include "Mixcore/FXMgr/FX_Mgr.h"

#include "IPC/IPC_MessageClasses.h"
#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/FXMgr/FX_Listener.h"
#include "Storage/St_Array.h"
#include "Storage/St_Serial.h"
#include "Storage/St_Storage.h"

#include <cstring>

namespace
{
// Save and Restore both use this key; with another one, the lists in existing shows would not be
// found.
const char* const cEffectTypeListKey = "Effect Type List";
const char* const cCategoriesChanged =
    "The plug-in '%s' categories have changed.\nThis means that the plug-in version has changed.";

// A fixed text field of a declaration (checked to hold its zero byte before it got here).
Cmn_String FieldText(const char (&inField)[IPC_MessageClass_EffectType::cTextSize])
{
    // The length search stops at the field's size, so it cannot run past the array.
    Cmn_String text;
    text.Set(inField, static_cast<int32_t>(strnlen(inField, sizeof(inField))));
    return text;
}

FX_EffectTypeID IDOf(const IPC_MessageClass_EffectType& inMessage)
{
    return {inMessage.mTypeID[0], inMessage.mTypeID[1], inMessage.mTypeID[2]};
}
} // namespace

FX_IF_Mgr* gFXMgr = nullptr;

FX_Mgr* FX_CreateMgr()
{
    // Made on the first call and shared by later ones; the caller gets a pointer to a static
    // object and must not delete it.
    static FX_Mgr sManager;
    return &sManager;
}

FX_Mgr::~FX_Mgr() = default;

const FX_IF_EffectType* FX_Mgr::GetNthEffectType(int32_t inN) const
{
    // Numbers start at 1: number 1 is element 0, while 0, negatives and numbers past the end fail
    // the check and give null.
    if (inN < 1 || static_cast<size_t>(inN) > mEffectTypes.size())
        return Cmn_Assert::FailedVerify("index <= mEffectTypes.size()", __FILE__, __LINE__),
               nullptr;
    return mEffectTypes[static_cast<size_t>(inN) - 1].get();
}

// The counterpart of GetNthEffectType: position 0 gives 1, which leaves 0 free to mean an unknown
// ID. A number holds only until entries are removed, as later ones then move down.
int32_t FX_Mgr::GetEffectTypeNumber(const FX_EffectTypeID& inID) const
{
    const auto found = mEffectTypeIndex.find(inID);
    return found == mEffectTypeIndex.end() ? 0 : static_cast<int32_t>(found->second) + 1;
}

FX_EffectType* FX_Mgr::FindEffectType(const FX_EffectTypeID& inID) const
{
    const auto found = mEffectTypeIndex.find(inID);
    return found == mEffectTypeIndex.end() ? nullptr : mEffectTypes[found->second].get();
}

FX_EffectType* FX_Mgr::GetPaliskEffectType(int32_t inReference) const
{
    // The cast turns a negative reference into a large number, -1 into 4294967295, so one
    // comparison refuses both ends. A reference within range can still give null when the host
    // skipped it.
    if (static_cast<uint32_t>(inReference) >= mPaliskEffectTypes.size())
        return Cmn_Assert::FailedVerify("Cmn_UInt32(inPHTypeReference) < mPaliskEffectTypes.size()",
                                        __FILE__, __LINE__),
               nullptr;
    return mPaliskEffectTypes[static_cast<size_t>(inReference)];
}

FX_IF_MgrNotification* FX_Mgr::SetNotification(FX_IF_MgrNotification* inListener)
{
    return FX_ReplaceListener(mNotification, inListener);
}

void FX_Mgr::NotifyChanged()
{
    if (mNotification)
        mNotification->EffectTypesChanged();
}

void FX_Mgr::ForgetPaliskReferences()
{
    // The entries stay in the catalogue as unavailable. Their references and the table are reset
    // together, since each side describes the other.
    for (auto& type : mEffectTypes)
        type->SetPaliskReference(-1);
    mPaliskEffectTypes.clear();
}

void FX_Mgr::Append(std::unique_ptr<FX_EffectType> inType)
{
    // The size before the push is the position the new entry will get, so the index is written
    // first, while inType still owns the object. The ID must already be set and be new to the
    // catalogue, or the older entry could no longer be found by it.
    mEffectTypeIndex[inType->GetTypeID()] = mEffectTypes.size();
    mEffectTypes.push_back(std::move(inType));
}

void FX_Mgr::RebuildIndex()
{
    mEffectTypeIndex.clear();
    for (size_t i = 0; i < mEffectTypes.size(); ++i)
        mEffectTypeIndex[mEffectTypes[i]->GetTypeID()] = i;
}

// Brings a known entry in line with a new declaration. Differences in channels and stem formats
// are checked, those in categories and name are warned of, and the host's numbers are then taken
// over in either case.
void FX_Mgr::UpdateDeclaredType(FX_EffectType& ioType, const IPC_MessageClass_EffectType& inMessage)
{
    const IPC_MessageClass_EffectType* msg = &inMessage;
    const FX_EffectType* type = &ioType;
    Cmn_VERIFY(type->GetNumberInputs() == msg->mNumberInputs);
    Cmn_VERIFY(type->GetNumberOutputs() == msg->mNumberOutputs);
    Cmn_VERIFY(type->GetInputStemFormat() == msg->mInputStemFormat);
    Cmn_VERIFY(type->GetOutputStemFormat() == msg->mOutputStemFormat);
    const Cmn_String name = FieldText(inMessage.mName);
    if (ioType.GetCategories() != inMessage.mCategories)
        Cmn_Warning(cCategoriesChanged, name.c_str());
    const Cmn_String oldName = ioType.GetName(FX_EffectType::cShownNameLength);
    // Both names are compared at the shown length because an entry from a show file holds only 31
    // characters. A 40-character name with the same first 31 is therefore no rename, and the
    // stored name stays as it is.
    if (oldName != name.SubString(0, FX_EffectType::cShownNameLength))
    {
        Cmn_Warning("Plug-in '%s' renamed '%s'!\n", oldName.c_str(), name.c_str());
        ioType.SetName(name);
    }
    ioType.SetChannels(inMessage.mNumberInputs, inMessage.mNumberOutputs,
                       inMessage.mInputStemFormat, inMessage.mOutputStemFormat);
    ioType.SetCategories(inMessage.mCategories);
}

// Adds or updates the entry by its ID, then ties it to the host's reference, which is what makes
// it available.
void FX_Mgr::DeclareEffectType(const IPC_MessageClass_EffectType& inMessage)
{
    const IPC_MessageClass_EffectType* message = &inMessage;
    if (!Cmn_VERIFY(message->CheckIntegrity()))
        return;
    const FX_EffectTypeID id = IDOf(inMessage);
    FX_EffectType* type = FindEffectType(id);
    if (type)
        UpdateDeclaredType(*type, inMessage);
    else
    {
        auto created = std::make_unique<FX_EffectType>();
        created->SetName(FieldText(inMessage.mName));
        created->SetProductName(FieldText(inMessage.mProductName));
        created->SetID(id);
        created->SetChannels(inMessage.mNumberInputs, inMessage.mNumberOutputs,
                             inMessage.mInputStemFormat, inMessage.mOutputStemFormat);
        created->SetCategories(inMessage.mCategories);
        created->SetSupportsSideChain(inMessage.mSupportsSideChain != 0);
        created->SetExtraInfo(inMessage.mEQ, inMessage.mComp, inMessage.mGate);
        // The plain pointer is taken before ownership moves to the catalogue. It stays valid when
        // the vector grows, as only the unique_ptr moves, not the object.
        type = created.get();
        Append(std::move(created));
    }
    const int32_t paliskReferenceID = inMessage.mReference;
    // The unsigned comparison also refuses negative references. The type remains in the catalogue
    // by then, but gets no new reference from this message.
    if (static_cast<uint32_t>(paliskReferenceID) >= cMaxPaliskReference)
    {
        Cmn_Assert::FailedVerify("paliskReferenceID < 10000", __FILE__, __LINE__);
        return;
    }
    // References may arrive in any order: reference 5 on an empty table makes six places, with 0
    // to 4 null until they are declared.
    if (mPaliskEffectTypes.size() <= static_cast<size_t>(paliskReferenceID))
        mPaliskEffectTypes.resize(static_cast<size_t>(paliskReferenceID) + 1, nullptr);
    // A reference the host gave another type before now names this one.
    FX_EffectType*& slot = mPaliskEffectTypes[static_cast<size_t>(paliskReferenceID)];
    // The former holder becomes unavailable but stays in the catalogue. Without this, two entries
    // would claim the same reference.
    if (slot && slot != type)
        slot->SetPaliskReference(-1);
    slot = type;
    type->SetPaliskReference(paliskReferenceID);
    Cmn_Trace("Type #%d '%s' %d->%d %sStem: %d/%d '%s'\n", paliskReferenceID,
              FieldText(inMessage.mName).c_str(), inMessage.mNumberInputs, inMessage.mNumberOutputs,
              inMessage.mSupportsSideChain ? "(supports sidechain) " : "",
              inMessage.mInputStemFormat, inMessage.mOutputStemFormat,
              FieldText(inMessage.mProductName).c_str());
}

// Adds a show file's type if its ID is unknown. A known entry keeps its own values, and
// differences only cause warnings. The argument is copied, so it may be a local, as in Restore.
void FX_Mgr::MergeEffectType(const FX_IF_EffectType* inEffectType)
{
    if (!inEffectType)
    {
        Cmn_Assert::FailedVerify("inEffectType!=NULL", __FILE__, __LINE__);
        return;
    }
    FX_EffectType* known = FindEffectType(inEffectType->GetTypeID());
    if (!known)
    {
        Append(std::make_unique<FX_EffectType>(*inEffectType));
        return;
    }
    const Cmn_String showName = inEffectType->GetName(FX_EffectType::cShownNameLength);
    if (known->GetCategories() != inEffectType->GetCategories())
        Cmn_Warning(cCategoriesChanged, showName.c_str());
    const Cmn_String ownName = known->GetName(FX_EffectType::cShownNameLength);
    if (ownName != showName)
        Cmn_Warning("Plug-in '%s' was known as '%s' in the show file!", ownName.c_str(),
                    showName.c_str());
    // The show brings this type again, so it must not be left out of the next save.
    known->SetRemoved(false);
}

// Only marks entries; none is deleted, so positions and pointers stay valid. Without a rack, or
// with a rack state outside 0 to 2, nothing is marked and the answer is false.
bool FX_Mgr::PurgeUnusedEffectTypes()
{
    if (!mRack)
        return false;
    const int32_t state = mRack->GetRackStateValue();
    if (state < 0 || state > 2)
        return false;
    bool marked = false;
    // The test comes before the decrement, so three entries are visited as 2, 1, 0 and an empty
    // list not at all, without the unsigned index wrapping inside the loop.
    for (size_t i = mEffectTypes.size(); i-- > 0;)
    {
        FX_EffectType* type = mEffectTypes[i].get();
        if (type->GetPaliskReference() < 0 && !mRack->IsEffectTypeUsed(type))
        {
            type->SetRemoved(true);
            marked = true;
        }
    }
    if (marked)
        NotifyChanged();
    return marked;
}

// Takes the types without a host reference out of the catalogue. They are moved to mDroppedTypes
// rather than destroyed at once, and types kept there by earlier calls are looked at again too.
bool FX_Mgr::RemoveUnavailableEffectTypes()
{
    std::vector<std::unique_ptr<FX_EffectType>> kept;
    kept.reserve(mEffectTypes.size());
    // The kept objects themselves do not move in memory, so the pointers in mPaliskEffectTypes
    // remain valid.
    for (auto& type : mEffectTypes)
        (type->IsAvailable() ? kept : mDroppedTypes).push_back(std::move(type));
    mEffectTypes = std::move(kept);
    // With the second of three types dropped, the third moves from position 2 to 1, so the old
    // index would point past the end.
    RebuildIndex();
    // A slot may still point at a dropped type until it takes another; nothing else refers to
    // one (an unavailable type has no host reference), so the others go now.
    std::erase_if(mDroppedTypes, [this](const std::unique_ptr<FX_EffectType>& inType)
                  { return mRack == nullptr || !mRack->IsEffectTypeUsed(inType.get()); });
    return true;
}

void FX_Mgr::Save(St_Storage& outStorage) const
{
    std::vector<const FX_EffectType*> saved;
    // Unavailable types are saved as well unless they carry the removed mark: five types with two
    // marked give three records.
    for (const auto& type : mEffectTypes)
        if (!type->IsRemoved())
            saved.push_back(type.get());
    auto* array = outStorage.ProvideElement<St_Array<St_Serial>>(cEffectTypeListKey);
    array->SetSize(static_cast<uint32_t>(saved.size()));
    for (uint32_t i = 0; i < saved.size(); ++i)
        saved[i]->Save((*array)[i]);
    if (mRack)
        mRack->SaveSlots(outStorage);
    else
        Cmn_Trace("Effects: no rack runs: the show keeps no plug-in slots.\n");
}

// Replaces the last show's types with those of this one. Types the host has declared survive the
// first step, so the show's records merge into them. The catalogue is complete and its listener
// told before the rack restores its slots.
void FX_Mgr::Restore(St_Storage& inStorage)
{
    RemoveUnavailableEffectTypes();
    if (auto* array = inStorage.FindElement<St_Array<St_Serial>>(cEffectTypeListKey))
    {
        for (uint32_t num = 0; num < array->GetSize(); ++num)
        {
            // A fresh object for each record keeps a half-read one from leaving values in the
            // next.
            FX_EffectType effectType;
            (*array)[num].ResetReadPositions();
            if (!effectType.Restore((*array)[num]))
            {
                // A record that cannot be read is skipped and the others are still merged.
                Cmn_Assert::FailedVerify("effectType.Restore(array[num])", __FILE__, __LINE__);
                continue;
            }
            MergeEffectType(&effectType);
        }
    }
    // Sent even when the show has no type list, since the first step may have removed entries.
    NotifyChanged();
    if (mRack)
        mRack->RestoreSlots(inStorage);
    else
        Cmn_Trace("Effects: no rack runs: the show's plug-in slots were not restored.\n");
}
