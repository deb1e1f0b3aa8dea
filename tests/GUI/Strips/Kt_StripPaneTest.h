// What the tests of the strip panes share: a data model's console in its block with the GUI's
// settings, a shell that sends commands on the console's first commander, a writer that records
// every request, and a page on the headless window system; and a popup menu's items as text.
#pragma once

#include "GUI/Settings/GUI_Mixcore.h"
#include "GUI/Toolkit/Menus/GUI_PopupMenu.h"
#include "Platform/GUI/Plt_Menu.h"
#include "tests/GUI/Kt_GUISupport.h"
#include "tests/GUI/Strips/Kt_StripRequests.h"
#include "tests/Mixcore/Public/DM_PropertySystem/Kt_PropertyFakes.h"
#include "tests/Mixcore/Public/Kt_ConsoleInBlock.h"

#include <memory>
#include <string>
#include <vector>

namespace KtStrip
{
// A menu's items as "label" or "label (off)" for a disabled one, "label [x]" for a marked one,
// separators as "-".
inline std::vector<std::string> MenuItems(const GUI_PopupMenu& inMenu, bool inShowMarks = false)
{
    std::vector<std::string> items;
    const Plt_Menu* root = inMenu.GetRoot().mMenu;
    for (int32_t position = 0; position < root->GetItemCount(); ++position)
    {
        Plt_MenuItemInfo info;
        info.mask = kMIIM_State | kMIIM_ID;
        root->GetItemInfo(position, true, info);
        const GUI_PopupMenuItem* item = inMenu.GetItem(info.id);
        if (item == nullptr || (item->mStyle & GUI_PopupMenuItem::eStyle_Separator) != 0)
        {
            items.push_back("-");
            continue;
        }
        std::string text = item->mDisplayText.c_str();
        if ((info.state & kMFS_Grayed) != 0)
            text += " (off)";
        if (inShowMarks && (item->mStyle & GUI_PopupMenuItem::eStyle_Checked) != 0)
            text += " [x]";
        items.push_back(text);
    }
    return items;
}

// Every item of a menu and its submenus: "title/item", its answer, whether it is enabled (an item
// of a disabled submenu counts as disabled) and its marks; a submenu is listed too, before its
// items, with an empty answer.
struct MenuEntry
{
    std::string path;
    std::string answer;
    bool enabled;
    uint32_t marks;
};

inline void CollectMenuEntries(const GUI_PopupMenu& inMenu, const Plt_Menu* inLevel,
                               const std::string& inPath, bool inEnabled,
                               std::vector<MenuEntry>& outEntries)
{
    for (int32_t position = 0; position < inLevel->GetItemCount(); ++position)
    {
        Plt_MenuItemInfo info;
        info.mask = kMIIM_State | kMIIM_ID | kMIIM_SubMenu;
        inLevel->GetItemInfo(position, true, info);
        const GUI_PopupMenuItem* item = inMenu.GetItem(info.id);
        if (item == nullptr || (item->mStyle & GUI_PopupMenuItem::eStyle_Separator) != 0)
            continue;
        const bool enabled = inEnabled && (info.state & kMFS_Grayed) == 0;
        const std::string path = inPath + item->mDisplayText.c_str();
        outEntries.push_back({path, item->mAnswerText.c_str(), enabled, item->mStyle});
        if (info.subMenu != nullptr)
            CollectMenuEntries(inMenu, info.subMenu, path + "/", enabled, outEntries);
    }
}

inline std::vector<MenuEntry> AllMenuItems(const GUI_PopupMenu& inMenu)
{
    std::vector<MenuEntry> entries;
    CollectMenuEntries(inMenu, inMenu.GetRoot().mMenu, "", true, entries);
    return entries;
}

class PaneTest : public Kt::ConsoleInBlock
{
protected:
    explicit PaneTest(Plt_Rect inDesk = {0, 0, 1024, 700}) : mDeskFrame(inDesk) {}

    void SetUp() override
    {
        Kt::ConsoleInBlock::SetUp();
        mShell.commander = &mConsole->mCommanders[0];
        KtGUI::UseBuiltPack();
        DM_PropertyBase::SetRequestWriter(&mWriter);
        ASSERT_TRUE(mPreferences.Create(HKEY_CURRENT_USER, cKey));
        mSettings = std::make_unique<GUI_Mixcore>(mPreferences);
        gGUIMixcore = mSettings.get();
        mDesk = std::make_unique<KtGUI::PageDesk>(mDeskFrame);
    }
    void TearDown() override
    {
        // Every report a test expects it takes; any other is a fault.
        EXPECT_EQ(TakeReports(), "");
        mDesk.reset();
        gGUIMixcore = nullptr;
        mSettings.reset();
        mPreferences.Close();
        Cmn_Registry(HKEY_CURRENT_USER, "Software").DeleteKeyRecursive("Kestro Strip Pane Test");
        DM_PropertyBase::SetRequestWriter(nullptr);
        Kt::ConsoleInBlock::TearDown();
    }

    std::vector<Bytes> Take() { return mWriter.Take(); }
    DM_Commander& Commander() { return mConsole->mCommanders[0]; }
    CGUIPage& Page() { return mDesk->Page(); }
    GUI_Pane* Root() { return mDesk->Root(); }
    // The page drawn and the screen as it shows it.
    Plt_Bitmap Draw()
    {
        mDesk->Page().Invalidate();
        mDesk->Pump();
        return mDesk->Display().Screen();
    }
    void TargetInput(DM_Strip& inStrip)
    {
        mConsole->mLastInputTarget.SetValue(inStrip.GetStripType());
    }
    void TargetOutput(DM_Strip& inStrip)
    {
        mConsole->mLastOutputTarget.SetValue(inStrip.GetStripType());
    }

    static constexpr const char* cKey = "Software\\Kestro Strip Pane Test";
    Plt_Rect mDeskFrame;
    Cmn_Registry mPreferences;
    std::unique_ptr<GUI_Mixcore> mSettings;
    KtGUI::FakeShell mShell;
    Kt::Kt_RecordingWriter mWriter;
    std::unique_ptr<KtGUI::PageDesk> mDesk;
};
} // namespace KtStrip
