// The members of the output strip targeted on the console: the inputs sending to an aux, the
// inputs feeding a group, the strips assigned to a main bus, the strips of a VCA. A text list
// shows them in strip order; a press selects a member (and moves the GUI to its side), the row
// menu takes it off the bus. Nothing is kept but the list of the last count: every answer reads
// the console, and a change comes back through the data model's notification and the next count.
#pragma once

#include "GUI/Toolkit/Tables/GUI_TextListTable.h"
#include "Mixcore/Public/Model/DM_StripType.h"

#include <vector>

class DM_SharedConsole;
class GUI_PopupMenu;
class DM_Strip;

class GUI_MembersOfInterfaces : public GUI_TextListSource
{
public:
    static constexpr const char* cRemoveMemberCommand = "Remove Member";

    Cmn_String GetRowText(int32_t inRow) override;
    bool CanRename(int32_t) override { return false; }
    void SelectRow(int32_t inRow, uint32_t inFlags) override;
    void ShowRowMenu(GUI_TextListTable* inTable, int32_t inRow, Plt_Point inScreenPoint,
                     Plt_Window* inOwner) override;
    bool IsRowSelected(int32_t) override { return false; }
    void RenameRow(int32_t, const Cmn_String&) override {}
    bool FindRow(const Cmn_String&, bool, int32_t, int32_t& outRow) override
    {
        outRow = 0;
        return false;
    }
    // Reads the targeted output strip and lists its members again.
    int32_t GetRowCount() override;
    int32_t GetSelectedRow() override { return 0; }
    int32_t GetSelectedCount() override { return 0; }
    void OnPopupText(GUI_TextListTable* inTable, const Cmn_String& inText, int32_t inFirst,
                     int32_t inSecond) override;

    // The row menu unshown: one "Unassign" item, or null when the row has no member.
    GUI_PopupMenu* BuildRowMenu(int32_t inRow);
    DM_StripType GetInterface() const { return mInterface; }
    const std::vector<DM_StripType>& GetMembers() const { return mMembers; }

private:
    // 1-based, after a fresh count; null for 0, past the end or without a console.
    DM_Strip* GetMember(int32_t inNumber);
    void RemoveMember(DM_SharedConsole& inConsole, DM_StripType inInterface, DM_StripType inMember);

    DM_StripType mInterface;
    std::vector<DM_StripType> mMembers;
};
