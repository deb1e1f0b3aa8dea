/*
 * Keeps the current show's name and saved time as two texts and writes them to the panes of each
 * attached tab. The first Attach creates the one shared display, and each call adds a name pane
 * and a time pane for its controller. After that, watchers on the console's show path and load
 * time and on the 24-hour setting rebuild the text concerned and pass it to the panes. Controllers
 * and panes are held by plain pointers, so Destroy must run before they go, or a late change would
 * reach deleted objects.
 */
#include "GUI/Pages/Filing/GUI_LoadSaveController.h"
#include "GUI/Settings/GUI_Mixcore.h"
#include "GUI/Toolkit/Text/GUI_TextPane.h"
#include "LSCmn/Cmn_FS.h"
#include "LSCmn/Cmn_Time.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Storage/St_Document.h"

namespace
{
constexpr Plt_Size cPaneSize = {370, 20};
constexpr uint32_t cPaneFlags = 0x8020;

// A double click selects the current show on the tab the pane stands on.
class GUI_CurrentShowPane : public GUI_TextPane
{
public:
    GUI_CurrentShowPane(CGUIPage* inPage, GUI_Pane* inParent, Plt_Point inPosition,
                        GUI_LoadSaveController* inController)
        : GUI_TextPane(inPage, inParent, inPosition, cPaneSize, "", 0, 15, "Arial Bold",
                       cPaneFlags),
          mController(inController)
    {
    }
    bool OnDoubleClick(uint32_t, int32_t, int32_t) override
    {
        mController->SelectCurrentShow();
        return true;
    }

private:
    GUI_LoadSaveController* mController;
};

GUI_CurrentShowDisplay* sDisplay = nullptr;

uint64_t SavedTime()
{
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    // The 0 given without a console makes MakeTimeText return an empty text.
    return console ? console->GetImageValue(console->mLastLoadTime) : 0;
}

bool In24Hours()
{
    return gGUIMixcore && gGUIMixcore->mDisplayTime24Hour.Get();
}
} // namespace

// An empty base with a virtual destructor, so that the display can own watchers of different value
// types through one pointer type.
class GUI_CurrentShowDisplay::Watcher
{
public:
    virtual ~Watcher() = default;
};

namespace
{
// Hears a console value for as long as the display lives.
template <class T>
class GUI_ShowValueWatcher : public GUI_CurrentShowDisplay::Watcher,
                             public DM_OnlineValueChangedBehavior<T>
{
public:
    GUI_ShowValueWatcher(DM_Property<T>& inProperty, GUI_CurrentShowDisplay& inDisplay,
                         void (GUI_CurrentShowDisplay::*inReaction)())
        : DM_OnlineValueChangedBehavior<T>(inProperty), mDisplay(inDisplay), mReaction(inReaction)
    {
    }
    // The value passed in is ignored, as the reaction reads the current state itself.
    void OnValueChanged(DM_Property<T>*, const T*) override { (mDisplay.*mReaction)(); }

private:
    GUI_CurrentShowDisplay& mDisplay;
    void (GUI_CurrentShowDisplay::*mReaction)();
};
} // namespace

GUI_CurrentShowDisplay::GUI_CurrentShowDisplay()
{
    if (DM_SharedConsole* console = DM_SharedConsole::GetConsole())
    {
        mPathWatcher = std::make_unique<GUI_ShowValueWatcher<DM_Name<256>>>(
            console->mLastKnownAs, *this, &GUI_CurrentShowDisplay::OnShowPathChanged);
        mTimeWatcher = std::make_unique<GUI_ShowValueWatcher<uint64_t>>(
            console->mLastLoadTime, *this, &GUI_CurrentShowDisplay::OnTimeChanged);
    }
    // The hour format affects only the time text, so this shares the reaction of the load time.
    if (gGUIMixcore)
        mHoursObserver = std::make_unique<GUI_SettingCallback>(
            &gGUIMixcore->mDisplayTime24Hour, this, &GUI_CurrentShowDisplay::OnTimeChanged);
    // The first texts are made here, so that Attach can fill new panes before any change has been
    // heard.
    mNameText = MakeNameText(GUI_CurrentShowPath());
    mTimeText = MakeTimeText(GUI_CurrentShowPath(), SavedTime(), In24Hours());
}

// Defaulted here, where Watcher is a complete type, as deleting it through a unique_ptr requires.
GUI_CurrentShowDisplay::~GUI_CurrentShowDisplay() = default;

GUI_CurrentShowDisplay* GUI_CurrentShowDisplay::Get()
{
    return sDisplay;
}

void GUI_CurrentShowDisplay::Destroy()
{
    delete sDisplay;
    // Cleared so that Get reports no display and a later Attach starts a fresh one.
    sDisplay = nullptr;
}

void GUI_CurrentShowDisplay::Attach(GUI_LoadSaveController* inController, CGUIPage* inPage,
                                    GUI_Pane* inParentPane)
{
    if (!sDisplay)
        sDisplay = new GUI_CurrentShowDisplay;
    sDisplay->mControllers.push_back(inController);
    auto* name = new GUI_CurrentShowPane(inPage, inParentPane, cNamePosition, inController);
    auto* time = new GUI_CurrentShowPane(inPage, inParentPane, cTimePosition, inController);
    name->SetText(sDisplay->mNameText);
    time->SetText(sDisplay->mTimeText);
    sDisplay->mNamePanes.push_back(name);
    sDisplay->mTimePanes.push_back(time);
}

Cmn_String GUI_CurrentShowDisplay::MakeNameText(const Cmn_String& inPath)
{
    if (inPath.IsEmpty())
        return Cmn_String();
    Cmn_String text = DM_FixTimeSeparator(inPath);
    const int32_t last = text.RevFind('/');
    // Keeps the last folder and the file name: in "Consoles/FOH/Show1" last is 12 and before is 8,
    // which leaves "FOH/Show1". With fewer than two slashes before is -1 and the text stays whole;
    // testing last > 0 avoids searching from a negative position.
    const int32_t before = last > 0 ? text.RevFind('/', last - 1) : -1;
    if (before >= 0)
        text = text.SubString(before + 1, text.GetLength());
    return Cmn_String("Show: ") + text;
}

Cmn_String GUI_CurrentShowDisplay::MakeTimeText(const Cmn_String& inPath, uint64_t inSavedTime,
                                                bool in24Hours)
{
    // A saved time of 0 counts as no time known, so no date is made from it.
    if (inPath.IsEmpty() || inSavedTime == 0)
        return Cmn_String();
    Plt_File::FileTime time;
    Cmn_FS::ConvertFileTime(inSavedTime, time);
    // The commas and colons in quotes are literal text; the same time reads 14:05 with in24Hours
    // and 2:05 PM without.
    return Cmn_Time::GetAsString(time, "dddd',' MMMM d',' yyyy", in24Hours ? "H':'mm" : "h':'mm tt",
                                 ", ");
}

void GUI_CurrentShowDisplay::OnShowPathChanged()
{
    mNameText = MakeNameText(GUI_CurrentShowPath());
    for (GUI_TextPane* pane : mNamePanes)
        pane->SetText(mNameText);
    // Each attached tab also moves its selection to the new show, as a double click on its pane
    // would.
    for (GUI_LoadSaveController* controller : mControllers)
        controller->SelectCurrentShow();
}

void GUI_CurrentShowDisplay::OnTimeChanged()
{
    mTimeText = MakeTimeText(GUI_CurrentShowPath(), SavedTime(), In24Hours());
    for (GUI_TextPane* pane : mTimePanes)
        pane->SetText(mTimeText);
}
