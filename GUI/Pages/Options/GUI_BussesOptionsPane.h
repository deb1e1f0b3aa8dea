// The busses pane of the Options page: the pick-off point of every aux bus, which aux and matrix
// buses are linked into stereo pairs (through their link editors) and whether a linked aux pair
// follows the channel's pan, the solo type and options, the solo-bus trim, the monitor level and
// delay, the pan-centre divergence and the stereo group mode. Every control
// shows a console property and sends its changes to the data model; the pane keeps no settings.
// The bus count comes from the console's bus mode when the pane is built.
#pragma once

#include "GUI/Pages/Options/GUI_OptionsControls.h"
#include "GUI/Pages/Options/GUI_OptionsPane.h"
#include "GUI/Pages/Options/GUI_OptionsValueChooser.h"
#include "GUI/Pages/Options/GUI_PropertyValues.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ValueTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

class GUI_ActionButton;
class GUI_BusLinkEditor;
class GUI_OptionsSection;
class GUI_PageOptions;

class GUI_BussesOptionsPane : public GUI_OptionsPane
{
public:
    static constexpr int32_t cAuxDiagramBitmap = -777;
    static constexpr int32_t cMatrixDiagramBitmap = -1146;
    static constexpr int32_t cLinkBoxBitmap = -925;
    static constexpr int32_t cPickOffBitmap = -926;
    static constexpr int32_t cOpenEditorBitmap = -783;
    static constexpr int32_t cSoloTypeBitmap = -1110;
    static constexpr int32_t cGroupModeBitmap = -1148;
    static constexpr int32_t cTrimRing = -576;
    static constexpr int32_t cLevelRing = -517;
    static constexpr int32_t cInCircuitSwitch = -518;
    static constexpr Plt_Point cDivergenceMarker = {146, 29};

    GUI_BussesOptionsPane(GUI_PageOptions* inPage, GUI_Pane* inParent, Plt_Point inPosition,
                          Plt_Size inSize);
    ~GUI_BussesOptionsPane() override;

    // Off hides both link editors, dropping their edits; the pane is redrawn either way.
    void OnConfigModeChanged(bool inConfigMode) override;

    int32_t GetNumberAuxBuses() const { return mNumberAuxBuses; }
    GUI_BusLinkEditor* GetLinkEditor(bool inAux) const
    {
        return inAux ? mAuxEditor : mMatrixEditor;
    }
    GUI_ActionButton* GetOpenButton(bool inAux) const
    {
        return inAux ? mAuxOpenButton : mMatrixOpenButton;
    }
    GUI_OptionsSection* GetAuxSection() const { return mAuxSection; }
    GUI_OptionsValueChooser<bool>* GetGroupModeChooser() const { return mGroupModeChooser; }
    GUI_OptionsValueChooser<ESoloOperationType>* GetSoloTypeChooser() const
    {
        return mSoloTypeChooser;
    }
    GUI_NumericTextEntry* GetMonitorEntry() const { return mMonitorEntry; }
    GUI_RotaryPane* GetMonitorKnob() const { return mMonitorKnob; }
    GUI_NumericTextEntry* GetDelayEntry() const { return mDelayEntry; }
    GUI_Pane* GetDelaySwitch() const { return mDelaySwitch; }
    GUI_NumericTextEntry* GetDivergenceEntry() const { return mDivergenceEntry; }

private:
    class FollowsPanButton;

    void BuildAuxiliaries(GUI_PageOptions* inPage);
    void BuildSolo(GUI_PageOptions* inPage);
    void BuildMatrixes(GUI_PageOptions* inPage);
    void BuildPanning(GUI_PageOptions* inPage);
    void BuildMonitoring(GUI_PageOptions* inPage, GUI_OptionsSection* inSection);
    // The button a chooser sits on, enabled while the condition holds (empty: always).
    GUI_ActionButton* AddChooserButton(GUI_Pane* inParent, Plt_Point inPosition, int32_t inBitmap,
                                       GUI_OptionsCondition inEnabled);
    bool ConfigMode() const;

    int32_t mNumberAuxBuses = 0;
    bool m24BusMode = false;
    std::vector<std::unique_ptr<GUI_BoolPropertyValue>> mBoolValues;
    std::vector<std::unique_ptr<GUI_LongPropertyValue>> mRadioValues;
    GUI_OptionsControls mControls;
    GUI_OptionsSection* mAuxSection = nullptr;
    GUI_BusLinkEditor* mAuxEditor = nullptr;
    GUI_BusLinkEditor* mMatrixEditor = nullptr;
    GUI_ActionButton* mAuxOpenButton = nullptr;
    GUI_ActionButton* mMatrixOpenButton = nullptr;
    GUI_OptionsValueChooser<ESoloOperationType>* mSoloTypeChooser = nullptr;
    GUI_OptionsValueChooser<bool>* mGroupModeChooser = nullptr;
    GUI_NumericTextEntry* mMonitorEntry = nullptr;
    GUI_RotaryPane* mMonitorKnob = nullptr;
    GUI_NumericTextEntry* mDelayEntry = nullptr;
    GUI_Pane* mDelaySwitch = nullptr;
    GUI_NumericTextEntry* mDivergenceEntry = nullptr;
};
