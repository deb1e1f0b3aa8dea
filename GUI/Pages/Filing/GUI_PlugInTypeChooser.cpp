/*
 * Offers the console's effect types in a popup menu and turns a chosen item's answer back into a
 * type number. The fill copies what it needs from the catalogue under DM_EffectTypesLock, then
 * sorts the copies and builds the submenus after the lock is released. An item answers with
 * identifier text instead of an index. The finder compares that answer with text from the same
 * formatting function, so menu and lookup agree as long as both use it.
 */
#include "GUI/Pages/Filing/GUI_PlugInTypeChooser.h"

#include "GUI/Toolkit/Menus/GUI_PopupMenu.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"

#include <algorithm>
#include <vector>

namespace
{
// Holds copies of the record's values, because the records are read only while the catalogue lock
// is held and the menu is built afterwards.
struct ChooserEntry
{
    int32_t number; // 1-based place in the list
    Cmn_String name;
    Cmn_String tag;
    FX_EffectTypeID id;
    int32_t inputs;
    int32_t outputs;
    uint32_t categories;
};

} // namespace

Cmn_String GUI_EffectLayoutText(int32_t inInputs, int32_t inOutputs)
{
    if (inInputs == 1 && inOutputs == 1)
        return "(mono)";
    if (inInputs == 2 && inOutputs == 2)
        return "(stereo)";
    Cmn_String text;
    text.Printf("(%d in, %d out)", inInputs, inOutputs);
    return text;
}

// Hexadecimal digits are lower case and unpadded: identifiers 0x1A, 0x2 and 0x30 give ":1a:2:30:".
Cmn_String GUI_EffectTypeIdentifierText(const FX_EffectTypeID& inType)
{
    Cmn_String text;
    text.Printf(":%x:%x:%x:", inType.mManufacturerID, inType.mProductID, inType.mTypeID);
    return text;
}

// Formats the text of each record in turn and stops at the first match. Null records are passed
// over, and the index is raised by one so that 0 stays free for no match.
int32_t GUI_FindEffectTypeByIdentifierText(const Cmn_String& inAnswer)
{
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr)
        return 0;
    DM_EffectTypesLock lock;
    const int32_t count = console->GetNumberEffectTypes();
    for (int32_t index = 0; index < count; ++index)
        if (const DM_SharedEffectType* record = console->GetNthEffectTypeRecord(index))
            if (GUI_EffectTypeIdentifierText(record->mTypeID) == inAnswer)
                return index + 1;
    return 0;
}

void GUI_FillPlugInTypeChooser(GUI_PopupMenu& ioMenu, int32_t inMarkType, bool inCompact,
                               bool inTag)
{
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr)
        return;
    // The lists, the last one "Other".
    std::array<std::vector<ChooserEntry>, cGUI_EffectCategoryCount + 1> lists;
    {
        DM_EffectTypesLock lock;
        const int32_t count = console->GetNumberEffectTypes();
        for (int32_t index = 0; index < count; ++index)
        {
            const DM_SharedEffectType* record = console->GetNthEffectTypeRecord(index);
            // A type that the catalogue removed is not offered.
            if (record == nullptr || record->mFlags[4] != 0)
                continue;
            // The number comes from the catalogue index, so skipped records leave gaps and it
            // still agrees with inMarkType and the finder's result.
            ChooserEntry entry{index + 1,
                               record->GetName(),
                               {},
                               record->mTypeID,
                               record->mNumberInputs,
                               record->mNumberOutputs,
                               record->mCategories & cGUI_EffectCategoryMask};
            entry.tag.Printf("%s [%06X]", record->GetSecondName().c_str(),
                             record->mTypeID.mProductID);
            // A mask of 0x5 puts the type in lists 0 and 2, EQ and Pitch Shift. A type that has a
            // category but neither one nor two inputs enters no list.
            if (entry.categories == 0)
                lists[cGUI_EffectCategoryCount].push_back(entry);
            else if (entry.inputs == 1 || entry.inputs == 2)
                for (int32_t category = 0; category < cGUI_EffectCategoryCount; ++category)
                    if ((entry.categories & (1u << category)) != 0)
                        lists[static_cast<size_t>(category)].push_back(entry);
        }
    }
    const GUI_PopupMenuHandle root = ioMenu.GetRoot();
    for (size_t list = 0; list < lists.size(); ++list)
    {
        std::vector<ChooserEntry>& types = lists[list];
        if (types.empty())
            continue;
        // The sort is stable, so types of equal name stay in catalogue order; in the compact menu
        // that order decides which layout stands for the others.
        std::stable_sort(types.begin(), types.end(),
                         [](const ChooserEntry& inA, const ChooserEntry& inB)
                         { return inA.name.Compare(inB.name, true) < 0; });
        const GUI_PopupMenuHandle submenu = ioMenu.NewSubMenu();
        bool marked = false;
        for (size_t at = 0; at < types.size(); ++at)
        {
            const ChooserEntry& type = types[at];
            // Layouts of one plug-in come once: the first of the list stands for them.
            if (inCompact &&
                std::any_of(types.begin(), types.begin() + static_cast<std::ptrdiff_t>(at),
                            [&type](const ChooserEntry& inEarlier)
                            { return inEarlier.tag == type.tag && inEarlier.name == type.name; }))
                continue;
            Cmn_String text = type.name;
            if (!inCompact)
                text += Cmn_String(" ") + GUI_EffectLayoutText(type.inputs, type.outputs);
            if (inTag)
                text += Cmn_String(" - ") + type.tag;
            // Numbers start at 1, so an inMarkType of 0 marks nothing.
            const bool mark = type.number == inMarkType;
            marked = marked || mark;
            ioMenu.InsertItem(submenu, text, GUI_EffectTypeIdentifierText(type.id), true,
                              mark ? GUI_PopupMenuItem::eStyle_Checked : 0u);
        }
        // The last list's index, 12, lies past the end of the name array, which is what selects
        // "Other".
        ioMenu.InsertSubMenu(
            root, list < cGUI_EffectCategoryNames.size() ? cGUI_EffectCategoryNames[list] : "Other",
            submenu, true, marked ? GUI_PopupMenuItem::eStyle_Checked : 0u);
    }
}
