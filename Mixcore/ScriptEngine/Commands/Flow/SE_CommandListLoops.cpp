// Loops over lists of names found on disk: the show folders (LoopShowFolder V), the shows of a
// folder (LoopShow S V) and the presets of an effect type (LoopEffectSettings N S V), each closed
// by Next. The list is built when the loop's line runs, ordered by the lower-case names; V holds
// the name of the pass, and a body that gives V a name not in the list ends the loop.
#include "LSCmn/Cmn_FS.h"
#include "Mixcore/FXMgr/FX_EffectType.h"
#include "Mixcore/FXMgr/FX_Mgr.h"
#include "Mixcore/ScriptEngine/Commands/Flow/SE_FlowWords.h"
#include "Mixcore/ScriptEngine/Core/SE_ArgumentCheck.h"
#include "Mixcore/ScriptEngine/Core/SE_Control.h"
#include "Mixcore/ScriptEngine/Core/SE_HelpLine.h"
#include "Shared/LS_FolderFinder.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>

namespace
{
// The names in a folder: its sub-folders, or its files whose names begin with inPrefix and end
// with inExtension (both without regard to case, as the console's file names are matched), the
// extension then cut off.
using NameList = std::map<Cmn_String, Cmn_String>;

bool StartsWithFolded(const std::string& inText, const std::string& inStart)
{
    if (inText.size() < inStart.size())
        return false;
    return SE_LowerCased(inText.substr(0, inStart.size()).c_str()) ==
           SE_LowerCased(inStart.c_str());
}

void AddName(NameList& ioList, const std::string& inName)
{
    const Cmn_String name(inName.c_str());
    ioList[SE_LowerCased(name.c_str())] = name;
}

// inFolder is the system's text; the file system's names are converted both ways.
void ListFolder(const Cmn_String& inFolder, bool inFolders, const std::string& inPrefix,
                const std::string& inExtension, NameList& outList)
{
    std::error_code error;
    const std::filesystem::path folder = Cmn_FS::ToSystemPath(inFolder.c_str());
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error))
    {
        const std::string name = Cmn_FS::FromSystemName(entry->path().filename().string()).c_str();
        if (entry->is_directory(error) != inFolders)
            continue;
        if (inFolders)
        {
            AddName(outList, name);
            continue;
        }
        const size_t cut = name.size() - inExtension.size();
        if (name.size() < inExtension.size() || !StartsWithFolded(name, inPrefix) ||
            SE_LowerCased(name.substr(cut).c_str()) != SE_LowerCased(inExtension.c_str()))
            continue;
        AddName(outList, name.size() > inExtension.size() ? name.substr(0, cut) : name);
    }
}

// A pattern's text may name sub-folders: the part up to its last separator is a folder below
// inFolder, the rest the start of the names.
void ListFiles(const Cmn_String& inFolder, const Cmn_String& inPattern, const char* inExtension,
               NameList& outList)
{
    std::string pattern = inPattern.c_str();
    for (char& c : pattern)
        if (c == '\\')
            c = '/';
    const size_t slash = pattern.rfind('/');
    Cmn_String folder = inFolder;
    if (slash != std::string::npos)
        folder = folder + "/" + pattern.substr(0, slash).c_str();
    ListFolder(folder, false, slash == std::string::npos ? pattern : pattern.substr(slash + 1),
               inExtension, outList);
}
} // namespace

// What the three list loops share: the list, V, and the steps through the list.
class SE_ListLoop : public SE_Control
{
public:
    explicit SE_ListLoop(const char* inVariable) : mVariable(SE_LowerCased(inVariable)) {}
    bool Execute() override
    {
        SE_ScriptEngine& engine = gSE_ScriptEngine;
        PrepareList();
        if (mList.empty())
        {
            engine.GetVariable(mVariable).SetText("");
            engine.SkipBlock();
            return true;
        }
        engine.GetVariable(mVariable).SetText(mList.begin()->second.c_str());
        engine.PushLoop();
        return true;
    }
    // On to the next name; finished after the last one, or when the body gave V another name.
    bool LoopTest() override
    {
        SE_Value& variable = gSE_ScriptEngine.GetVariable(mVariable);
        auto found = mList.find(SE_LowerCased(variable.AsString().c_str()));
        if (found == mList.end() || ++found == mList.end())
            return true;
        variable.SetText(found->second.c_str());
        return false;
    }
    void Reset() override { mList.clear(); }
    ESE_ControlKind GetControlKind() const override { return eSE_ControlKind_Loop; }
    int32_t GetNestingDelta() const override { return 1; }

protected:
    NameList mList;

private:
    const Cmn_String mVariable;
};

class SE_CommandLoopShow : public SE_ListLoop
{
public:
    explicit SE_CommandLoopShow(const SE_Parameters& inWords) : SE_ListLoop(inWords[1]) {}
    void PrepareList() override
    {
        mList.clear();
        Cmn_String shows;
        if (gLSFolderFinder.FindFolder(shows, eLS_Folder_Shows, false))
            ListFolder(shows, true, "", "", mList);
    }
    static SE_Command* Create(const SE_Parameters& inWords)
    {
        return SE_CheckArguments(inWords, 1, 1, eSE_WordType_Variable)
                   ? new SE_CommandLoopShow(inWords)
                   : nullptr;
    }
    static void Help()
    {
        SE_HelpLine("LoopShowFolder V",
                    "Give to the variable V the name of each show folder. For each value, execute "
                    "the code between this LoopShowFolder statement and the next 'Next' statement.",
                    gSE_HelpLinked);
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandLoopShow::sRegistration(
    "LoopShowFolder", cSE_FlowControl, &SE_CommandLoopShow::Create, &SE_CommandLoopShow::Help,
    "LoopShowFolder folder<br>&nbsp;&nbsp;Trace folder \"\\n\"<br>Next // every show folder");

class SE_CommandLoopShowVersion : public SE_ListLoop
{
public:
    explicit SE_CommandLoopShowVersion(const SE_Parameters& inWords)
        : SE_ListLoop(inWords[2]), mPattern(inWords[1])
    {
    }
    void PrepareList() override
    {
        mList.clear();
        Cmn_String shows;
        Cmn_String pattern;
        gSE_ScriptEngine.EvalString(mPattern, pattern);
        if (gLSFolderFinder.FindFolder(shows, eLS_Folder_Shows, false))
            ListFiles(shows, pattern, ".kro", mList);
    }
    static SE_Command* Create(const SE_Parameters& inWords)
    {
        return SE_CheckArguments(inWords, 2, 2, eSE_WordType_String, eSE_WordType_Variable)
                   ? new SE_CommandLoopShowVersion(inWords)
                   : nullptr;
    }
    static void Help()
    {
        SE_HelpLine("LoopShow S V",
                    "Give to the variable V the name of each show file in the show folder S. For "
                    "each value, execute the code between this LoopShow statement and the matching "
                    "'Next' statement.",
                    gSE_HelpLinked);
    }
    static SE_CommandRegistration sRegistration;

private:
    const char* mPattern;
};
SE_CommandRegistration SE_CommandLoopShowVersion::sRegistration(
    "LoopShow", cSE_FlowControl, &SE_CommandLoopShowVersion::Create,
    &SE_CommandLoopShowVersion::Help,
    "LoopShow \"Tour\" show<br>&nbsp;&nbsp;Trace show \"\\n\"<br>Next // every show of the folder "
    "\"Tour\"");

class SE_CommandLoopEffectSettings : public SE_ListLoop
{
public:
    explicit SE_CommandLoopEffectSettings(const SE_Parameters& inWords)
        : SE_ListLoop(inWords[3]), mType(inWords[1]), mLibrary(inWords[2])
    {
    }
    void PrepareList() override
    {
        mList.clear();
        const int32_t number = gSE_ScriptEngine.EvalInteger(mType);
        const FX_Mgr* manager = FX_CreateMgr();
        if (!manager || number < 1 || number > manager->GetNumberEffectTypes())
            return gSE_ScriptEngine.ScriptWarning("Type number invalid: %d\n", number);
        const FX_IF_EffectType* type = manager->GetNthEffectType(number);
        Cmn_String presets;
        Cmn_String library;
        gSE_ScriptEngine.EvalString(mLibrary, library);
        if (!type || !gLSFolderFinder.FindFolder(presets, eLS_Folder_EffectPresets, false))
            return;
        char identifier[16];
        std::snprintf(identifier, sizeof identifier, " [%06X]", type->GetTypeID().mProductID);
        // The finder's folders end in '/'.
        ListFolder(presets + library + "/" + type->GetName(256) + identifier, false, "", ".kpr",
                   mList);
    }
    static SE_Command* Create(const SE_Parameters& inWords)
    {
        return SE_CheckArguments(inWords, 3, 3, eSE_WordType_Number, eSE_WordType_String,
                                 eSE_WordType_Variable)
                   ? new SE_CommandLoopEffectSettings(inWords)
                   : nullptr;
    }
    static void Help()
    {
        SE_HelpLine("LoopEffectSettings N S V",
                    "Give to the variable V the name of each preset available. for the type N, in "
                    "the library S. For each value of N, execute the code between the "
                    "LoopEffectSettings statement and the matching 'Next' statement.",
                    gSE_HelpLinked);
    }
    static SE_CommandRegistration sRegistration;

private:
    const char* mType;
    const char* mLibrary;
};
SE_CommandRegistration SE_CommandLoopEffectSettings::sRegistration(
    "LoopEffectSettings", cSE_FlowControl, &SE_CommandLoopEffectSettings::Create,
    &SE_CommandLoopEffectSettings::Help,
    "LoopEffectSettings 3 \"Factory\" preset<br>&nbsp;&nbsp;Trace preset \"\\n\"<br>Next // every "
    "preset of effect type 3 in the library \"Factory\"");
