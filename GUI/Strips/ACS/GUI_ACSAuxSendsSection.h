// The aux sends of the assignable channel strip: 24 sends in twelve pairs, in three groups (aux
// 1-8, aux 9-16, and aux 17-24 in the place of aux 1-8 while the input rotaries show them). Each
// pair shows its two sends, or, linked, the odd send with the pair's pan. Sends beyond the
// console's buses are hidden. Main thread only.
#pragma once

#include "GUI/Toolkit/Panes/GUI_Pane.h"

#include <array>
#include <cstdint>

class GUI_ACSControls;
class GUI_ImagePane;

class GUI_ACSAuxSendsSection : public GUI_Pane
{
public:
    static constexpr int32_t cNumberAuxPairs = 12;

    GUI_ACSAuxSendsSection(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                           Plt_Size inSize, GUI_ACSControls& inControls);

    // The groups, the pairs and their pans by the console's buses, links and flags.
    void Layout();
    // The pairs' pans alone.
    void LayoutPans();
    // The named panes of the section (mAuxGroup1-3), for the page's lookups.
    GUI_Pane* GetNamedPane(const char* inName) const;

private:
    // One aux pair's panes of its own.
    struct AuxPair
    {
        GUI_ImagePane* background = nullptr;
        GUI_Pane* pairPane = nullptr;
        GUI_ImagePane* preLabel = nullptr;
    };

    void BuildPair(int32_t inPair);

    GUI_ACSControls& mControls;
    std::array<GUI_Pane*, 3> mAuxGroupPanes{};
    std::array<GUI_ImagePane*, 2> mAuxTitles{};
    std::array<AuxPair, cNumberAuxPairs> mAuxPairs{};
};
