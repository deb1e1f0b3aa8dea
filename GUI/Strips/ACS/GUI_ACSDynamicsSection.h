// The dynamics of the assignable channel strip: the compressor/limiter and the expander/gate, each
// with its in switch, six controls, gain-reduction meter and presets, and one side chain at a time
// beside them (filters, listen and key; the gate's also with the key sources), chosen by the GUI's
// side-chain setting through two radio buttons. Main thread only.
#pragma once

#include "GUI/Strips/ACS/GUI_ACSSectionPane.h"
#include "Mixcore/Public/Model/DM_StripType.h"

#include <array>
#include <cstdint>
#include <memory>

class GUI_ACSControls;
class GUI_ActionButton;
class GUI_PopupMenuPane;
class GUI_FilingButton;
class GUI_MeterSource;
class GUI_RadioButton;
class GUI_StripLEDMeter;

// The compressor/limiter's or the expander/gate's own pane: a press there also chooses its side
// chain.
class GUI_ACSDynamicsPane : public GUI_ACSSectionPane
{
public:
    GUI_ACSDynamicsPane(CGUIPage* inOwner, GUI_ACSGraphHost* inHost, GUI_Pane* inParent,
                        Plt_Point inPosition, Plt_Size inSize, bool inCompressor)
        : GUI_ACSSectionPane(inOwner, inHost, inParent, inPosition, inSize,
                             inCompressor ? eSection_CompLim : eSection_ExpGate)
    {
    }
};

class GUI_ACSDynamicsSectionPane : public GUI_ACSSectionPane
{
public:
    GUI_ACSDynamicsSectionPane(CGUIPage* inOwner, GUI_ACSGraphHost* inHost, GUI_Pane* inParent,
                               Plt_Point inPosition, Plt_Size inSize, GUI_ACSControls& inControls);
    ~GUI_ACSDynamicsSectionPane() override;

    // The side chain that the setting chooses, with its radio buttons; false before they exist.
    bool ShowSideChain(bool inCompressor);
    // The presets of the strip's compressor/limiter (none: an FX return's) and expander/gate.
    void RetargetPresets(DM_StripType inCompressor, DM_StripType inGate);
    // The gain-reduction meters follow the strip.
    void RetargetMeters(DM_StripType inStrip);
    // The meters draw the meter data now.
    void DrawMeters();
    // The key sources' buttons, refreshed or only redrawn.
    void RefreshKeySources(bool inRedrawOnly);
    // The named panes (mCompLimPane and the two side-chain sections), for the page's lookups.
    GUI_Pane* GetNamedPane(const char* inName) const;

private:
    void BuildDynamicsControls(GUI_Pane* inPane, bool inCompressor);
    void BuildSideChain(GUI_Pane* inArea, bool inCompressor);

    GUI_ACSControls& mControls;
    std::array<GUI_ACSDynamicsPane*, 2> mPanes{}; // compressor, gate
    std::array<GUI_StripLEDMeter*, 2> mGainReductionMeters{};
    std::array<std::unique_ptr<GUI_MeterSource>, 2> mGainReductionSources;
    std::array<GUI_FilingButton*, 2> mFilingButtons{};
    GUI_RadioButton* mSideChainSelectCompressor = nullptr;
    GUI_RadioButton* mSideChainSelectExpander = nullptr;
    GUI_Pane* mSideChainCompLimSectionPane = nullptr;
    GUI_Pane* mSideChainExpGateSectionPane = nullptr;
    std::array<GUI_ActionButton*, 2> mKeySourceButtons{};
    // The key source's popup and its pick-off popup.
    std::array<GUI_PopupMenuPane*, 2> mKeySourcePopups{};
};
