// The console-wide settings that scripts set and read one argument per setting: how each
// argument's word reaches its property (the property, and the conversion between the script's
// number and the property's value). A Set command requests the settings whose arguments its line
// holds, in order; a Get command fills the variables its line names.
#pragma once

#include "Mixcore/ScriptEngine/Commands/Arguments/SE_WordsCommand.h"

#include <cstdint>
#include <span>
#include <type_traits>
#include <utility>

class DM_SharedConsole;

inline constexpr const char* cSE_ConfigurationCategory = "Configuration";

// How a script's number becomes the property's value.
enum ESE_SettingForm
{
    eSE_SettingForm_Flag,    // a flag, read back as 1 or 0
    eSE_SettingForm_Whole,   // an integer, unchanged
    eSE_SettingForm_Tenths,  // whole dB set as tenths; read back in dB, fractions kept
    eSE_SettingForm_FromOne, // counted from 1 by the script, from 0 by the property
};

struct SE_Setting
{
    ESE_SettingForm mForm;
    int32_t (*mGet)(DM_SharedConsole&);
    void (*mSet)(DM_SharedConsole&, int32_t);
};

// The reach of the property a captureless lambda picks (console -> property&).
template <class TPick> constexpr SE_Setting SE_MakeSetting(ESE_SettingForm inForm, TPick)
{
    using Property = std::remove_cvref_t<decltype(TPick{}(std::declval<DM_SharedConsole&>()))>;
    using Value = std::remove_cvref_t<decltype(std::declval<Property&>().GetValue())>;
    return {inForm,
            [](DM_SharedConsole& ioConsole)
            { return static_cast<int32_t>(TPick{}(ioConsole).GetValue()); },
            [](DM_SharedConsole& ioConsole, int32_t inValue)
            {
                if constexpr (std::is_same_v<Value, bool>)
                    TPick{}(ioConsole).RequestSetValue(inValue != 0);
                else
                    TPick{}(ioConsole).RequestSetValue(static_cast<Value>(inValue));
            }};
}

// Requests each setting whose argument the line holds (argument 1 for the first setting).
class SE_SettingsSetter : public SE_WordsCommand
{
public:
    SE_SettingsSetter(const SE_Parameters& inWords, std::span<const SE_Setting> inSettings)
        : SE_WordsCommand(inWords), mSettings(inSettings)
    {
    }
    bool Execute() override;

private:
    std::span<const SE_Setting> mSettings;
};

// Sets each variable the line names from its setting.
class SE_SettingsGetter : public SE_WordsCommand
{
public:
    SE_SettingsGetter(const SE_Parameters& inWords, std::span<const SE_Setting> inSettings)
        : SE_WordsCommand(inWords), mSettings(inSettings)
    {
    }
    bool Execute() override;

private:
    std::span<const SE_Setting> mSettings;
};
