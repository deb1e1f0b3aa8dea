// The column of eight mute-group buttons beside the strips overview. A button shows whether its
// group is engaged and toggles it; while the select buttons assign strips to a mute group, the
// button of that group blinks instead. Main thread only.
#pragma once

#include "GUI/Toolkit/Buttons/GUI_ButtonAction.h"
#include "GUI/Toolkit/Page/GUI_HelpText.h"
#include "GUI/Toolkit/Panes/GUI_Pane.h"

#include <array>

class GUI_ActionButton;

class GUI_MuteGroupAction : public GUI_ButtonAction
{
public:
    explicit GUI_MuteGroupAction(int32_t inGroup) : mGroup(inGroup) {}

    void OnPress(uint32_t inFlags) override;
    int32_t GetState() override;

private:
    int32_t mGroup;
};

class GUI_MuteGroupHelpText : public GUI_HelpText
{
public:
    explicit GUI_MuteGroupHelpText(int32_t inGroup) : mGroup(inGroup) {}

    Cmn_String GetText() const override;
    bool HasText() const override { return true; }

private:
    int32_t mGroup;
};

class GUI_MuteGroupCluster : public GUI_Pane
{
public:
    static constexpr int32_t cNumberGroups = 8;
    static constexpr int32_t cButtonSpacing = 16;

    GUI_MuteGroupCluster(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                         Plt_Size inSize);
    ~GUI_MuteGroupCluster() override;

    // Every button reads its state again and redraws when it changed.
    void UpdateAll();
    GUI_ActionButton* GetButton(int32_t inGroup) const { return mButtons[inGroup]; }

private:
    std::array<GUI_ActionButton*, cNumberGroups> mButtons{};
};
