/*
 * Carries out script calls on one rack position. Changes to the effect, its switches and its patch
 * go as requests to the console record found by SlotRecord, while states and placed types are read
 * from the rack, and presets pass between files and the rack. Exercise sweeps the effect's
 * controls: RunExercise makes the slot the observer's listener and yields in a loop, and the
 * observer's reports then drive PageChanged, NextControl, ControlChanged and NextStep until the
 * pages run out. EndExercise must follow every such run, since it gives the observer back to its
 * former listener.
 */
#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Time.h"
#include "Mixcore/FXMgr/FX_Mgr.h"
#include "Mixcore/FXMgr/FX_Rack.h"
#include "Mixcore/JS_ScriptEngine/Classes/JS_Effect.h"
#include "Mixcore/JS_ScriptEngine/Classes/JS_EffectPatch.h"
#include "Mixcore/JS_ScriptEngine/Classes/JS_Keywords.h"
#include "Mixcore/JS_ScriptEngine/Classes/JS_Rack.h"
#include "Mixcore/JS_ScriptEngine/Host/JS_ScriptEngine.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/Engine/FX_EffectSetting.h"
#include "Shared/LS_FolderFinder.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>

namespace
{
// The number in an entry equals the count passed to SlotCall, except where the method passes -1
// and leaves the count unchecked.
constexpr JS_FunctionDef cRackSlotFunctions[] = {
    {"HasEffect", &JS_RackSlot::HasEffect, 0},
    {"GetEffect", &JS_RackSlot::GetEffect, 0},
    {"GetEffectState", &JS_RackSlot::GetEffectState, 0},
    {"GetEffectActive", &JS_RackSlot::GetEffectActive, 0},
    {"SetEffect", &JS_RackSlot::SetEffect, 1},
    {"RemoveEffect", &JS_RackSlot::RemoveEffect, 0},
    {"SetEffectActive", &JS_RackSlot::SetEffectActive, 1},
    {"SetEffectBypass", &JS_RackSlot::SetEffectBypass, 1},
    {"SetPatching", &JS_RackSlot::SetPatching, 1},
    {"UnpatchEffect", &JS_RackSlot::UnpatchEffect, 0},
    {"GetPatching", &JS_RackSlot::GetPatching, 0},
    {"LoadPresetSettings", &JS_RackSlot::LoadPresetSettings, 1},
    {"GetPresetSettingsCount", &JS_RackSlot::GetPresetSettingsCount, 0},
    {"GetPresetSettingName", &JS_RackSlot::GetPresetSettingName, 1},
    {"ClearPresetSettings", &JS_RackSlot::ClearPresetSettings, 0},
    {"LoadPreset", &JS_RackSlot::LoadPreset, 2},
    {"SavePreset", &JS_RackSlot::SavePreset, 2},
    {"Exercise", &JS_RackSlot::Exercise, 0},
};

// The names scripts read of the effect states 0 to 11.
constexpr const char* cEffectStateNames[] = {"ready",
                                             "user",
                                             "lastSavedAs",
                                             "plugInNotPresent",
                                             "insufficientDSP",
                                             "insufficientTDMSlots",
                                             "miscError",
                                             "rackCondition",
                                             "constructing",
                                             "destructing",
                                             "destructingPrevious",
                                             "waiting"};

// Its length, 4, is written out in EndsWithPresetExtension and LoadPresetSettings; a longer or
// shorter extension needs those changed too.
constexpr const char* cPresetExtension = ".kpr";

// The position's console record; none (traced) outside the rack's positions.
DM_RackSlot* SlotRecord(const JS_RackSlot& inSlot)
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    const int32_t position = inSlot.GetRackPosition();
    if (console == nullptr)
        return nullptr;
    // The bound is the console's maximum and not the present rack's size, which PlacedType uses.
    // Positions count from 1 and the array from 0, so position 1 is mRackSlots[0].
    if (position < 1 || position > cMaxNumberRackEffects)
    {
        JS_Trace("Effect position %d is not valid.\n", position);
        return nullptr;
    }
    return &console->mRackSlots[position - 1];
}

// The effect type in the position: none without a catalogue or a rack, or for a position outside
// the rack (traced).
const FX_IF_EffectType* PlacedType(const JS_RackSlot& inSlot)
{
    const FX_Rack* rack = JS_Rack::GetRack();
    if (gFXMgr == nullptr || rack == nullptr)
        return nullptr;
    const int32_t position = inSlot.GetRackPosition();
    if (position < 1 || position > rack->GetNumberSlots())
    {
        JS_Trace("Effect position %d is not valid.\n", position);
        return nullptr;
    }
    return rack->GetEffectType(position);
}

// A null gFXMgr makes PlacedType return null, so the catalogue is there whenever it is used here.
// 0 means that no type is placed.
int32_t PlacedTypeNumber(const JS_RackSlot& inSlot)
{
    const FX_IF_EffectType* type = PlacedType(inSlot);
    return type != nullptr ? gFXMgr->GetEffectTypeNumber(type->GetTypeID()) : 0;
}

// The folder of a type's presets below the "Effect Presets" folder; false when there is none.
bool PresetFolder(const Cmn_String& inFolder, const FX_IF_EffectType& inType, Cmn_String& outPath)
{
    Cmn_String presets;
    if (!gLSFolderFinder.FindFolder(presets, eLS_Folder_EffectPresets, false))
        return false;
    Cmn_String typeFolder;
    // The product ID in the name keeps products of the same name apart. With the folder text
    // "Hall", product "Plate" and ID 0x1A2B, the presets path is followed by "Hall/Plate
    // [001A2B]". No separator is put before the folder text, and whether the resulting folder
    // exists is not checked.
    typeFolder.Printf("%s%s/%s [%06X]", presets.c_str(), inFolder.c_str(),
                      inType.GetProductName().c_str(), inType.GetTypeID().mProductID);
    outPath = typeFolder;
    return true;
}

bool EndsWithPresetExtension(const Cmn_String& inName)
{
    const int32_t length = inName.GetLength();
    // The length test comes first so that the pointer never moves to before the start of a short
    // name. Case is ignored, so "Hall.KPR" also counts as a preset.
    return length >= 4 &&
           Cmn_String(inName.c_str() + length - 4).Compare(cPresetExtension, false) == 0;
}

// The preset file of a name, with its extension added unless it has it.
Cmn_String PresetPath(const Cmn_String& inTypeFolder, const Cmn_String& inName)
{
    Cmn_String path = inTypeFolder;
    path += "/";
    path += inName;
    if (!EndsWithPresetExtension(inName))
        path += cPresetExtension;
    return path;
}

// The record of a RackSlot call after its count is checked; none when the count is wrong or on
// another object.
JS_RackSlot* SlotCall(JS_Call& ioCall, const char* inFunction, int32_t inCount)
{
    // A negative count skips the check, and inFunction is then not used and may be null.
    if (inCount >= 0 && !ioCall.CheckCount(inFunction, inCount))
        return nullptr;
    return ioCall.GetThis<JS_RackSlot>();
}

// How long the exercise waits for the plug-in to show a page and to answer a control change.
constexpr uint64_t cExercisePageWait = 1000;
// Both waits are in milliseconds. This one starts again with each step, so it limits a single
// answer and not the whole sweep.
constexpr uint64_t cExerciseControlWait = 500;
// Limits the sweep of a discrete control that reports very many steps. At the slowest answers
// accepted, close to 500 ms each, 1000 steps already take about 500 seconds.
constexpr int32_t cMaxExerciseSteps = 1000;
} // namespace

const JS_ClassDef JS_RackSlot::cClass = {
    "RackSlot", &JS_RackSlot::Constructor, cRackSlotFunctions, {}};
namespace
{
// Follows the definition of cClass in the same source file, so the class is initialized before it
// is registered.
const JS_ClassRegistrar sRackSlotRegistration(JS_RackSlot::cClass);
} // namespace

bool JS_RackSlot::Constructor(JS_Call& ioCall)
{
    if (!ioCall.CheckCount("RackSlot::Constructor", 1))
        return false;
    // The position is fixed for the object's life. It is taken as given, and the calls that use it
    // check it against their own limits.
    return ioCall.SetPrivate(new JS_RackSlot(ioCall.GetInt(0)));
}

// Answers false, and does not fail, when there is no rack or the position is out of range.
bool JS_RackSlot::HasEffect(JS_Call& ioCall)
{
    const JS_RackSlot* slot = SlotCall(ioCall, nullptr, -1);
    if (slot == nullptr)
        return false;
    const FX_Rack* rack = JS_Rack::GetRack();
    const int32_t position = slot->GetRackPosition();
    bool has = false;
    if (rack != nullptr && Cmn_VERIFY(position >= 1 && position <= cMaxNumberRackEffects))
        has = rack->GetEffectType(position) != nullptr;
    ioCall.SetBool(has);
    return true;
}

// An empty position still gives the script an Effect object, built with type number 0.
bool JS_RackSlot::GetEffect(JS_Call& ioCall)
{
    const JS_RackSlot* slot = SlotCall(ioCall, nullptr, -1);
    if (slot == nullptr)
        return false;
    return ioCall.Construct(JS_Effect::cClass, {PlacedTypeNumber(*slot)}, "RackSlot::GetEffect",
                            "Effect");
}

// Gives the name of the state the rack reports. A position beyond the rack, or a state outside the
// name table, gives an empty text and the call still succeeds.
bool JS_RackSlot::GetEffectState(JS_Call& ioCall)
{
    const JS_RackSlot* slot = SlotCall(ioCall, nullptr, -1);
    if (slot == nullptr)
        return false;
    const FX_Rack* rack = JS_Rack::GetRack();
    const int32_t position = slot->GetRackPosition();
    Cmn_String name;
    if (gFXMgr != nullptr && rack != nullptr)
    {
        if (position < 0 || position > rack->GetNumberSlots())
            JS_Trace("Effect position %d is not valid.\n", position);
        else
        {
            const int32_t state = rack->GetEffectState(position);
            if (Cmn_VERIFY(state >= 0 && state < int32_t(std::size(cEffectStateNames))))
                name = cEffectStateNames[state];
        }
    }
    ioCall.SetText(name);
    return true;
}

// Reads the rack's own flag and not mUserActive, which is what SetEffectActive requests, so the
// two need not agree.
bool JS_RackSlot::GetEffectActive(JS_Call& ioCall)
{
    const JS_RackSlot* slot = SlotCall(ioCall, nullptr, -1);
    if (slot == nullptr)
        return false;
    const FX_Rack* rack = JS_Rack::GetRack();
    const int32_t position = slot->GetRackPosition();
    bool active = false;
    if (rack != nullptr && Cmn_VERIFY(position >= 1 && position <= cMaxNumberRackEffects))
        active = rack->GetActive(position);
    ioCall.SetBool(active);
    return true;
}

// Requests the given effect for the position; type number 0 empties it. A position without a
// console record is left alone and the call succeeds.
bool JS_RackSlot::SetEffect(JS_Call& ioCall)
{
    const JS_RackSlot* slot = SlotCall(ioCall, "RackSlot::SetEffect", 1);
    const auto* effect = ioCall.GetRecordAs<JS_Effect::Record>(0, JS_Effect::cClass);
    if (slot == nullptr || effect == nullptr)
        return false;
    DM_RackSlot* record = SlotRecord(*slot);
    if (record == nullptr)
        return true;
    const int32_t newEffectN = effect->mEffectType;
    const int32_t previousEffectN = record->mEffectType.GetValue();
    // The comparison decides no more than whether to empty the position first; the new number is
    // requested in either case. Going from a type with 1 input and 1 output to one with 2 and 2
    // sends 0 and then the new number. Removing an effect, or filling an empty position, needs no
    // comparison.
    if (newEffectN != 0 && previousEffectN > 0 && gFXMgr != nullptr &&
        Cmn_VERIFY(previousEffectN <= gFXMgr->GetNumberEffectTypes()))
    {
        const FX_IF_EffectType* previousEffect = gFXMgr->GetNthEffectType(previousEffectN);
        const FX_IF_EffectType* newEffect = gFXMgr->GetNthEffectType(newEffectN);
        // An effect of another channel format goes only into an emptied position.
        if (Cmn_VERIFY(previousEffect != 0 && newEffect != 0) &&
            (previousEffect->GetNumberInputs() != newEffect->GetNumberInputs() ||
             previousEffect->GetNumberOutputs() != newEffect->GetNumberOutputs()))
            record->mEffectType.RequestSetValue(0);
    }
    record->mEffectType.RequestSetValue(newEffectN);
    return true;
}

bool JS_RackSlot::RemoveEffect(JS_Call& ioCall)
{
    const JS_RackSlot* slot = SlotCall(ioCall, nullptr, -1);
    if (slot == nullptr)
        return false;
    if (DM_RackSlot* record = SlotRecord(*slot))
        record->mEffectType.RequestSetValue(0);
    return true;
}

bool JS_RackSlot::SetEffectActive(JS_Call& ioCall)
{
    const JS_RackSlot* slot = SlotCall(ioCall, "RackSlot::SetEffectActive", 1);
    if (slot == nullptr)
        return false;
    if (DM_RackSlot* record = SlotRecord(*slot))
        record->mUserActive.RequestSetValue(ioCall.GetBool(0));
    return true;
}

bool JS_RackSlot::SetEffectBypass(JS_Call& ioCall)
{
    const JS_RackSlot* slot = SlotCall(ioCall, "RackSlot::SetEffectBypass", 1);
    if (slot == nullptr)
        return false;
    // The record holds the opposite of bypass: bypass true requests in-circuit false.
    if (DM_RackSlot* record = SlotRecord(*slot))
        record->mInCircuit.RequestSetValue(!ioCall.GetBool(0));
    return true;
}

bool JS_RackSlot::SetPatching(JS_Call& ioCall)
{
    const JS_RackSlot* slot = SlotCall(ioCall, "RackSlot::SetPatching", 1);
    const auto* patch = ioCall.GetRecordAs<JS_EffectPatch>(0, JS_EffectPatch::cClass);
    if (slot == nullptr || patch == nullptr)
        return false;
    if (DM_RackSlot* record = SlotRecord(*slot))
        record->mEffectPatch.RequestSetValue(patch->GetPatch());
    return true;
}

bool JS_RackSlot::UnpatchEffect(JS_Call& ioCall)
{
    const JS_RackSlot* slot = SlotCall(ioCall, nullptr, -1);
    if (slot == nullptr)
        return false;
    if (DM_RackSlot* record = SlotRecord(*slot))
    {
        // A default-made patch stands for no patching.
        record->mEffectPatch.RequestSetValue(DM_EffectPatch());
        // Unpatched already or not, the behaviours settle the position again.
        record->mEffectPatch.NotifyBehaviors();
    }
    return true;
}

// Returns a new EffectPatch object holding a copy of the position's patch, so what the script does
// to that object reaches the console only through SetPatching. Without a record the object holds a
// default-made patch.
bool JS_RackSlot::GetPatching(JS_Call& ioCall)
{
    const JS_RackSlot* slot = SlotCall(ioCall, nullptr, -1);
    if (slot == nullptr)
        return false;
    DM_EffectPatch patch;
    if (const DM_RackSlot* record = SlotRecord(*slot))
        patch.SetFromRaw(record->mEffectPatch.GetValue().GetRaw(), true);
    // The object is made empty and filled afterwards through the call's result, so Construct has
    // to come before GetResultAs.
    if (!ioCall.Construct(JS_EffectPatch::cClass, {}, "RackSlot::GetPatching", "EffectPatch"))
        return false;
    if (auto* made = ioCall.GetResultAs<JS_EffectPatch>(JS_EffectPatch::cClass))
        made->SetPatch(patch);
    return true;
}

// Fills the list that GetPresetSettingsCount and GetPresetSettingName read. With no effect in the
// position the earlier list stays; with no presets folder, or one that can't be opened, the list
// ends up empty.
bool JS_RackSlot::LoadPresetSettings(JS_Call& ioCall)
{
    JS_RackSlot* slot = SlotCall(ioCall, "RackSlot::LoadPresetSettings", 1);
    if (slot == nullptr)
        return false;
    const FX_IF_EffectType* type = PlacedType(*slot);
    if (type == nullptr)
        return true;
    slot->mPresetNames.clear();
    Cmn_String folder;
    if (!PresetFolder(ioCall.GetText(0), *type, folder))
        return true;
    std::error_code error;
    std::vector<Cmn_String> names;
    // Given an error code, the iterator does not throw when the folder can't be opened but equals
    // the end, so the loop body is not entered.
    for (const auto& entry : std::filesystem::directory_iterator(folder.c_str(), error))
    {
        if (entry.is_directory(error))
            continue;
        Cmn_String name(entry.path().filename().c_str());
        if (!EndsWithPresetExtension(name))
            continue;
        // "Hall.kpr" is listed as "Hall", and PresetPath puts the extension back when the name
        // comes to LoadPreset. A file called just ".kpr" keeps its name, which would otherwise be
        // empty.
        if (name.GetLength() > 4)
            name = Cmn_String(std::string(name.c_str(), name.GetLength() - 4).c_str());
        names.push_back(name);
    }
    // In name order, as the console's file system lists them.
    std::sort(names.begin(), names.end(),
              [](const Cmn_String& inA, const Cmn_String& inB)
              { return std::strcmp(inA.c_str(), inB.c_str()) < 0; });
    slot->mPresetNames = std::move(names);
    return true;
}

bool JS_RackSlot::GetPresetSettingsCount(JS_Call& ioCall)
{
    const JS_RackSlot* slot = SlotCall(ioCall, "RackSlot::GetPresetSettingsCount", 0);
    if (slot == nullptr)
        return false;
    ioCall.SetInt(static_cast<int32_t>(slot->mPresetNames.size()));
    return true;
}

bool JS_RackSlot::GetPresetSettingName(JS_Call& ioCall)
{
    const JS_RackSlot* slot = SlotCall(ioCall, "RackSlot::GetPresetSettingName", 1);
    if (slot == nullptr)
        return false;
    const int32_t index = ioCall.GetInt(0);
    // Indexes start at 0. One outside the list, negative ones included, gives an empty text and
    // not a failure.
    const bool inList = index >= 0 && index < static_cast<int32_t>(slot->mPresetNames.size());
    ioCall.SetText(inList ? slot->mPresetNames[size_t(index)] : Cmn_String());
    return true;
}

bool JS_RackSlot::ClearPresetSettings(JS_Call& ioCall)
{
    JS_RackSlot* slot = SlotCall(ioCall, "RackSlot::ClearPresetSettings", 0);
    if (slot == nullptr)
        return false;
    slot->mPresetNames.clear();
    return true;
}

// Reads a preset file into a setting of its own and hands that to the rack directly, not through
// the console record. Failures are traced, and the script's call still succeeds.
bool JS_RackSlot::LoadPreset(JS_Call& ioCall)
{
    const JS_RackSlot* slot = SlotCall(ioCall, "RackSlot::LoadPreset", 2);
    if (slot == nullptr)
        return false;
    const FX_IF_EffectType* type = PlacedType(*slot);
    FX_Rack* rack = JS_Rack::GetRack();
    if (type == nullptr || rack == nullptr)
        return true;
    Cmn_String folder;
    if (!PresetFolder(ioCall.GetText(0), *type, folder))
    {
        JS_Trace("No preset folder.");
        return true;
    }
    const Cmn_String path = PresetPath(folder, ioCall.GetText(1));
    // The new setting belongs to this call and is freed on return. The rack is given it only after
    // the file has loaded, so a failed load leaves the effect's present setting as it was.
    const std::unique_ptr<FX_EffectSetting> setting(rack->NewEffectSetting());
    if (setting == nullptr || setting->LoadFromFile(path.c_str()) != eFX_Preset_Success)
        JS_Trace("Loading preset '%s' failed", path.c_str());
    else
        rack->SetEffectSetting(slot->GetRackPosition(), *setting, false);
    return true;
}

// Writes the effect's present setting to a preset file, replacing nothing in the list that
// LoadPresetSettings filled; a new preset appears there after the next load.
bool JS_RackSlot::SavePreset(JS_Call& ioCall)
{
    const JS_RackSlot* slot = SlotCall(ioCall, "RackSlot::SavePreset", 2);
    if (slot == nullptr)
        return false;
    const FX_Rack* rack = JS_Rack::GetRack();
    const int32_t position = slot->GetRackPosition();
    const FX_IF_EffectType* type = rack != nullptr ? rack->GetEffectType(position) : nullptr;
    if (type == nullptr)
    {
        JS_Trace("There is no effect at rack position: %d\n", position);
        return true;
    }
    Cmn_String folder;
    if (!PresetFolder(ioCall.GetText(0), *type, folder))
    {
        JS_Trace("No preset folder.\n");
        return true;
    }
    const Cmn_String path = PresetPath(folder, ioCall.GetText(1));
    std::error_code error;
    // Makes the type's folder and any missing parents before the file is written. The error code
    // keeps a failure from throwing, and its value is not looked at; the result of SaveToFile is
    // what gets traced.
    std::filesystem::create_directories(folder.c_str(), error);
    const FX_EffectSetting* setting = rack->GetEffectSetting(position);
    if (setting != nullptr && setting->SaveToFile(path.c_str(), false) != eFX_Preset_Success)
        JS_Trace("Saving preset '%s' failed\n", path.c_str());
    return true;
}

// Sweeps the controls of the placed effect and returns when the walk is over. An empty position, a
// missing observer or an effect that is not ready ends the call early but successfully; a false
// result comes from a wrong call or a stopped script.
bool JS_RackSlot::Exercise(JS_Call& ioCall)
{
    JS_RackSlot* slot = SlotCall(ioCall, "RackSlot::Exercise", 0);
    if (slot == nullptr)
        return false;
    const FX_IF_EffectType* type = PlacedType(*slot);
    FX_Rack* rack = JS_Rack::GetRack();
    if (type == nullptr || rack == nullptr)
        return true;
    // Looked up at each exercise: the rack may have been built anew since.
    FX_EffectPageObserver* observer = rack->FindEffectPageObserver(cFX_SingleControlPageSpec);
    if (observer == nullptr)
    {
        JS_Trace("Exercise failed: can't find the observer!\n");
        return true;
    }
    slot->mDefaultStepCount = 10;
    if (type->GetTypeID() == FX_EffectTypeID{} ||
        rack->GetEffectState(slot->mRackPosition) != eFX_EffectState_Ready)
        return true;
    return slot->RunExercise(*observer);
}

// Runs the walk on the script's side: it starts the first page, then yields and watches the
// deadline while the reports do the stepping. mExercising is the shared signal, cleared by
// NextControl after the last page.
bool JS_RackSlot::RunExercise(FX_IF_EffectPageObserver& ioObserver)
{
    mObserver = &ioObserver;
    mPreviousNotification = ioObserver.SetNotification(this);
    // Set first: the observer may report the page before it returns.
    mExercising = true;
    mDeadline = Cmn_Time::GetInMilliseconds() + cExercisePageWait;
    // A refused target skips the loop, but EndExercise below still runs and puts the former
    // listener back.
    if (!ioObserver.Observe(mRackPosition, 1))
        mExercising = false;
    if (!mExercising)
        JS_Trace("Couldn't set target on effect %d\n", mRackPosition);
    while (mExercising)
    {
        // The observer's reports arrive while the event-manager thread has the turn.
        gJS_ScriptEngine.YieldToEventManager();
        if (!gJS_ScriptEngine.CheckStopOrPause())
        {
            // Needed before leaving, or the observer would go on reporting to this slot after the
            // script has stopped.
            EndExercise();
            return false;
        }
        // A late answer during a sweep gives up the rest of that control and turns the page. After
        // a page turn that brought no report, NextControl goes on to try control 1 all the same.
        // mExercising is tested again because the walk may have ended during the yield.
        if (mExercising && mDeadline != 0 && Cmn_Time::GetInMilliseconds() > mDeadline)
        {
            JS_Trace("Control '%s' has timeout\n", mControlName.c_str());
            NextControl();
        }
    }
    EndExercise();
    return true;
}

// Needs mObserver set, so it runs once at the end of each RunExercise and clears the pointer last.
void JS_RackSlot::EndExercise()
{
    mPage = 0;
    mPageCount = 0;
    mExercising = false;
    mDeadline = 0;
    // The page behaviours that listened before listen again.
    mObserver->SetNotification(mPreviousNotification);
    int32_t page = 0;
    int32_t pages = 0;
    if (mObserver->GetObservedPage(page, pages) != 0)
        mObserver->Observe(0, 0);
    mObserver = nullptr;
    mPreviousNotification = nullptr;
}

// Moves the walk on. With mControl at 0 it starts control 1 of the page; with a control already
// done it turns to the next page, or ends the walk on the last one. One control per page is enough
// because the observer is the single-control kind.
void JS_RackSlot::NextControl()
{
    const uint64_t now = Cmn_Time::GetInMilliseconds();
    if (mControl >= 1)
    {
        if (mPage >= mPageCount)
        {
            mExercising = false;
            return;
        }
        // Page, control and deadline are set before Observe, since the observer may report the new
        // page before that call returns. With mControl at 0, control reports are ignored until the
        // page is there.
        ++mPage;
        mControl = 0;
        mDeadline = now + cExercisePageWait;
        mObserver->Observe(mRackPosition, mPage);
        return;
    }
    // Set before the query so that, if GetControlInfo fails, the nested call takes the branch
    // above and turns the page; left at 0 it would call itself without end.
    mControl = 1;
    bool discrete = false;
    int32_t steps = 0;
    bool flags[3] = {};
    int32_t info = 0;
    if (!mObserver->GetControlInfo(1, mControlName, discrete, steps, flags[0], flags[1], flags[2],
                                   info))
        return NextControl();
    // A continuous control is swept in the default number of steps.
    mStepCount = std::min(discrete && steps > 0 ? steps : mDefaultStepCount, cMaxExerciseSteps);
    // Step 1 is the lowest position, sent here; NextStep carries on from step 2.
    mStep = 1;
    mObserver->SetControlValue(1, std::numeric_limits<int32_t>::min());
    mDeadline = now + cExerciseControlWait;
}

// Sends the next position of the sweep, or moves on after the last. With a step count of 1 the
// first call already goes to NextControl, so the division below never has a divisor of 0.
void JS_RackSlot::NextStep()
{
    if (++mStep > mStepCount)
        return NextControl();
    // Equal distances over the whole range of control positions, the last step at the top.
    constexpr int64_t cRange = 4294967295;
    // With 3 steps the positions are -2147483648, then 4294967295 / 2 - 2147483648 = -1, then
    // 2147483647. With the default 10, step 2 is 477218588 - 2147483648 = -1670265060. The sum is
    // done in 64 bits because the range alone does not fit in 32.
    const int64_t position = mStep == mStepCount
                                 ? std::numeric_limits<int32_t>::max()
                                 : (mStep - 1) * cRange / (mStepCount - 1) - 2147483648LL;
    mObserver->SetControlValue(mControl, static_cast<int32_t>(position));
    mDeadline = Cmn_Time::GetInMilliseconds() + cExerciseControlWait;
}

// Starts the sweep of the page just shown. The observer's page numbers replace the slot's own, and
// a repeated report of the same page begins its sweep again.
void JS_RackSlot::PageChanged(int32_t inNthEffect, int32_t inPage, int32_t inNumberPages)
{
    // Drops reports about another rack position and those that come after the walk has ended.
    if (!mExercising || inNthEffect != mRackPosition)
        return;
    mPage = inPage;
    mPageCount = inNumberPages;
    mControl = 0;
    NextControl();
}

// Takes the report of a changed value as the answer to the last step, traces the control's text
// and sends the next step. The sweep thus goes at the plug-in's pace and not by a timer.
void JS_RackSlot::ControlChanged(int32_t inNthControl, int32_t, int32_t, const Cmn_String&,
                                 const Cmn_String& inLongText)
{
    // While a page is awaited mControl is 0, which matches no control number counted from 1, so a
    // leftover report from the page before does not advance the sweep.
    if (!mExercising || mPage <= 0 || mPageCount <= 0 || inNthControl != mControl)
        return;
    JS_Trace("Control '%s': %s\n", mControlName.c_str(), inLongText.c_str());
    NextStep();
}
