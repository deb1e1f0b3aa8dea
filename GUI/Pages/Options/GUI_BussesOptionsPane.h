// The busses pane of the Options page: the pick-off point of every aux bus, which aux and matrix
// buses are linked into stereo pairs (through their link editors) and whether a linked aux pair
// follows the channel's pan, the solo type and options, and the stereo group mode. Every control
// shows a console property and sends its changes to the data model; the pane keeps no settings.
// The bus count comes from the console's bus mode when the pane is built.
#pragma once

#include "GUI/Pages/Options/GUI_OptionsPane.h"
#include "GUI/Pages/Options/GUI_PropertyValues.h"
#include "GUI/Toolkit/Menus/GUI_PopupMenuPane.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ValueTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class GUI_ActionButton;
class GUI_BusLinkEditor;
class GUI_OptionsSection;
class GUI_PageOptions;

// Named values of a bool or enumeration console property, listed in a given order: a choice
// sends the value (one byte for a bool, four for an enumeration).
template <class T> class GUI_NamedValueChoices : public GUI_ChoiceSource
{
public:
    struct Item
    {
        T mValue;
        const char* mText;
    };
    GUI_NamedValueChoices(DM_Property<T>& inProperty, std::vector<Item> inItems,
                          std::function<bool()> inEnabled = {})
        : mProperty(inProperty), mItems(std::move(inItems)), mEnabled(std::move(inEnabled))
    {
    }
    int32_t GetChoice() override;
    void SetChoice(int32_t inChoice, int32_t, int32_t) override;
    bool IsEnabled() override { return !mEnabled || mEnabled(); }
    Cmn_String GetItemText(int32_t inItem) override;
    int32_t GetCount() override { return static_cast<int32_t>(mItems.size()); }

private:
    DM_Property<T>& mProperty;
    std::vector<Item> mItems;
    std::function<bool()> mEnabled;
};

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
    GUI_ChoicePopupPane* GetGroupModeChooser() const { return mGroupModeChooser; }

private:
    class FollowsPanButton;

    void BuildAuxiliaries(GUI_PageOptions* inPage);
    void BuildSolo(GUI_PageOptions* inPage);
    void BuildMatrixes(GUI_PageOptions* inPage);
    void BuildPanning(GUI_PageOptions* inPage);
    GUI_ChoicePopupPane* AddChooser(GUI_Pane* inParent, Plt_Point inPosition, int32_t inBitmap,
                                    GUI_ChoiceSource* inSource);
    bool ConfigMode() const;

    int32_t mNumberAuxBuses = 0;
    bool m24BusMode = false;
    std::vector<std::unique_ptr<GUI_BoolPropertyValue>> mBoolValues;
    std::vector<std::unique_ptr<GUI_LongPropertyValue>> mRadioValues;
    std::unique_ptr<GUI_NamedValueChoices<ESoloOperationType>> mSoloTypeChoices;
    std::unique_ptr<GUI_NamedValueChoices<bool>> mGroupModeChoices;
    GUI_OptionsSection* mAuxSection = nullptr;
    GUI_BusLinkEditor* mAuxEditor = nullptr;
    GUI_BusLinkEditor* mMatrixEditor = nullptr;
    GUI_ActionButton* mAuxOpenButton = nullptr;
    GUI_ActionButton* mMatrixOpenButton = nullptr;
    GUI_ChoicePopupPane* mGroupModeChooser = nullptr;
};
