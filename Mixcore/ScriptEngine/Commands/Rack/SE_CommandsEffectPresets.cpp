// A rack effect's settings as preset files and their change count. Presets live in the effect
// presets folder by library and product: "<library>/<product> [<product code>]/<name>.kpr". Every
// new settings data of a slot gets the next value of one process-wide serial, so a script reads
// the count, changes something, and waits for another count to keep in step with the plug-in
// host.
#include "LSCmn/Cmn_Time.h"
#include "Mixcore/Public/Engine/FX_EffectSetting.h"
#include "Mixcore/ScriptEngine/Commands/Rack/SE_RackCommand.h"
#include "Platform/Plt_CodePage.h"
#include "Shared/LS_FolderFinder.h"

#include <cmath>
#include <filesystem>
#include <memory>
#include <system_error>

namespace
{
constexpr const char* cPresetExtension = ".kpr";

// The path below the folder with each part that exists in another letter case taken as it is on
// disk: libraries, products and presets are named without regard to case, as shows are. The path
// stays below the folder even when it begins with a separator (an empty library).
Cmn_String MatchCase(const Cmn_String& inFolder, const Cmn_String& inBelow)
{
    std::filesystem::path path(inFolder.c_str());
    for (const std::filesystem::path& part : std::filesystem::path(inBelow.c_str()).relative_path())
    {
        std::error_code error;
        std::filesystem::path next = path / part;
        if (!std::filesystem::exists(next, error))
            for (const auto& entry : std::filesystem::directory_iterator(path, error))
                if (Plt_CodePage::CompareNoCase(entry.path().filename().c_str(), part.c_str()) == 0)
                {
                    next = entry.path();
                    break;
                }
        path = next;
    }
    return path.c_str();
}

// The slot's change count: 0 while it has no settings.
uint32_t ChangeCount(const FX_Rack& inRack, int32_t inSlot)
{
    const FX_EffectSetting* setting = inRack.GetEffectSetting(inSlot);
    return setting ? static_cast<uint32_t>(setting->GetChangeSerial()) : 0;
}

class SE_PresetCommand : public SE_RackCommand
{
public:
    using SE_RackCommand::SE_RackCommand;

protected:
    // The slot, its type and the preset's path; false after a warning. A missing type is told
    // with the rack number (loading) or the slot (saving).
    bool Prepare(bool inLoading, FX_Rack*& outRack, int32_t& outSlot, Cmn_String& outPath) const
    {
        const int32_t number = Integer(1);
        const Cmn_String library = Text(2);
        const Cmn_String name = Text(3);
        outSlot = number;
        if (!SE_RackNumberToSlot(outSlot))
        {
            SE_WarnRackNumber(eSE_RackNumberWarning_Setter, number);
            return false;
        }
        outRack = SE_GetRack();
        if (!outRack)
            return false;
        const FX_EffectType* type = outRack->GetEffectType(outSlot);
        if (!type)
        {
            gSE_ScriptEngine.ScriptWarning("There is no effect at rack position: %d\n",
                                           inLoading ? number : outSlot);
            return false;
        }
        Cmn_String folder;
        if (!gLSFolderFinder.FindFolder(folder, eLS_Folder_EffectPresets, false))
        {
            gSE_ScriptEngine.ScriptWarning("No preset folder.\n");
            return false;
        }
        Cmn_String below;
        below.Printf("%s/%s [%06X]/%s", library.c_str(), type->GetProductName().c_str(),
                     type->GetTypeID().mProductID, name.c_str());
        if (!name.EndsWith(cPresetExtension, false))
            below += cPresetExtension;
        outPath = MatchCase(folder, below);
        return true;
    }
};

class SE_CommandLoadEffectSettings : public SE_PresetCommand
{
public:
    using SE_PresetCommand::SE_PresetCommand;
    bool Execute() override
    {
        FX_Rack* rack = nullptr;
        int32_t slot = 0;
        Cmn_String path;
        if (!Prepare(true, rack, slot, path))
            return true;
        const std::unique_ptr<FX_EffectSetting> setting(rack->NewEffectSetting());
        if (setting->LoadFromFile(path.c_str()) != eFX_Preset_Success)
            gSE_ScriptEngine.ScriptWarning("Loading preset '%s' failed\n", path.c_str());
        else
            // The rack keeps a copy and sends it to the plug-in host.
            rack->SetEffectSetting(slot, *setting, false);
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("LoadEffectSettings N S1 S2",
                         "Load settings of effect N in library S1 with the name S2.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandLoadEffectSettings::sRegistration(
    "LoadEffectSettings", cSE_RackCategory,
    &SE_CreateWordsCommand<SE_CommandLoadEffectSettings, 3, 3, cSE_Number, cSE_String, cSE_String>,
    &SE_CommandLoadEffectSettings::Help, nullptr);

class SE_CommandSaveEffectSettings : public SE_PresetCommand
{
public:
    using SE_PresetCommand::SE_PresetCommand;
    bool Execute() override
    {
        FX_Rack* rack = nullptr;
        int32_t slot = 0;
        Cmn_String path;
        if (!Prepare(false, rack, slot, path))
            return true;
        // A slot without settings saves nothing, and says nothing.
        const FX_EffectSetting* setting = rack->GetEffectSetting(slot);
        if (setting && setting->SaveToFile(path.c_str(), false) != eFX_Preset_Success)
            gSE_ScriptEngine.ScriptWarning("Saving preset '%s' failed\n", path.c_str());
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("SaveEffectSettings N S1 S2",
                         "Save settings of effect N in library S1 with the name S2.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandSaveEffectSettings::sRegistration(
    "SaveEffectSettings", cSE_RackCategory,
    &SE_CreateWordsCommand<SE_CommandSaveEffectSettings, 3, 3, cSE_Number, cSE_String, cSE_String>,
    &SE_CommandSaveEffectSettings::Help, nullptr);

class SE_CommandGetEffectSettingsChangeCount : public SE_RackCommand
{
public:
    using SE_RackCommand::SE_RackCommand;
    bool Execute() override
    {
        const int32_t slot = Slot(1);
        const FX_Rack* rack = SE_GetRack();
        if (slot == 0 || !rack)
            return true;
        Result(2).SetNumber(ChangeCount(*rack, slot));
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("GetEffectSettingsChangeCount N V",
                         "Get in V settings change count for effect in rack slot N.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandGetEffectSettingsChangeCount::sRegistration(
    "GetEffectSettingsChangeCount", cSE_RackCategory,
    &SE_CreateWordsCommand<SE_CommandGetEffectSettingsChangeCount, 2, 2, cSE_Number, cSE_Variable>,
    &SE_CommandGetEffectSettingsChangeCount::Help, nullptr);

class SE_CommandWaitEffectSettingsChanged : public SE_RackCommand
{
public:
    using SE_RackCommand::SE_RackCommand;
    bool Execute() override
    {
        const FX_Rack* rack = SE_GetRack();
        if (!rack)
            return Finish();
        const uint64_t now = Cmn_Time::GetInMilliseconds();
        if (mSlot == 0)
        {
            mSlot = Slot(1);
            if (mSlot == 0)
                return Finish();
            const uint32_t current = ChangeCount(*rack, mSlot);
            mReference = HasWord(2) ? static_cast<uint32_t>(static_cast<int32_t>(
                                          std::trunc(gSE_ScriptEngine.EvalDouble(Word(2)))))
                                    : current;
            if (mReference != current)
                return Finish();
            if (HasWord(3))
            {
                const auto wait =
                    static_cast<int64_t>(std::trunc(gSE_ScriptEngine.EvalDouble(Word(3)) * 1000));
                // A wait that is already over still has a deadline: the time it ended.
                mDeadline =
                    static_cast<uint64_t>(std::max<int64_t>(static_cast<int64_t>(now) + wait, 1));
            }
        }
        else if (ChangeCount(*rack, mSlot) != mReference)
            return Finish();
        if (mDeadline != 0 && now > mDeadline)
            return Finish();
        return false;
    }
    void Reset() override
    {
        mSlot = 0;
        mReference = 0;
        mDeadline = 0;
    }
    static void Help()
    {
        SE_WriteHelpLine("WaitEffectSettingsChanged N1 [N2 F]",
                         "Wait for N1th effect's settings change count to differ from N2.");
        SE_WriteHelpLine("", "Wait up to F seconds, if F specified, for ever otherwise.");
    }
    static SE_CommandRegistration sRegistration;

private:
    bool Finish()
    {
        Reset();
        return true;
    }

    int32_t mSlot = 0;
    uint32_t mReference = 0;
    uint64_t mDeadline = 0;
};
SE_CommandRegistration SE_CommandWaitEffectSettingsChanged::sRegistration(
    "WaitEffectSettingsChanged", cSE_RackCategory,
    &SE_CreateWordsCommand<SE_CommandWaitEffectSettingsChanged, 1, 3, cSE_Number, cSE_Number,
                           cSE_Number>,
    &SE_CommandWaitEffectSettingsChanged::Help, nullptr);
} // namespace
