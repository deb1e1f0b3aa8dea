// The pick-off points pane of the Options page: where the input strips' fader sends are taken
// from, the delay compensation mode, whether the matrices and the personal mixes (ZK) take their
// aux, group and main sources before or after the fader, and whether each kind of master strip
// has its inserts before or after the fader. Every control is a radio button on a console
// property; the sources and inserts change only in configuration mode. Without ZK strips the ZK
// column and row are hidden and the two lower sections close up.
#pragma once

#include "GUI/Pages/Options/GUI_OptionsPane.h"
#include "GUI/Pages/Options/GUI_PropertyValues.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class GUI_OptionsSection;
class GUI_PageOptions;
class GUI_RadioButton;

class GUI_PickOffOptionsPane : public GUI_OptionsPane
{
public:
    static constexpr int32_t cSourceColumns = 2; // matrix, ZK
    static constexpr int32_t cSourceRows = 3;    // aux, group, main
    static constexpr int32_t cInsertRows = 5;    // aux, group, matrix, ZK, main
    static constexpr int32_t cZKSourceShift = 51;
    static constexpr int32_t cZKInsertShift = 71;
    static constexpr int32_t cSectionGap = 20;

    GUI_PickOffOptionsPane(GUI_PageOptions* inPage, GUI_Pane* inParent, Plt_Point inPosition,
                           Plt_Size inSize);
    ~GUI_PickOffOptionsPane() override;

    void OnConfigModeChanged(bool inConfigMode) override;
    void OnHardwareEnvironmentChanged(const CME_HWEnvironment& inEnvironment) override;
    // Follows the console's ZK strips: the ZK column and row, the layout and the sources' title.
    void UpdateForConfiguration();

    bool HasZKLayout() const { return mZKPresent; }
    // The main busses' row label: "LCR" or "LR+M" by the configuration.
    static const char* MainRowLabel();

    GUI_OptionsSection* GetFaderSection() const { return mFaderSection; }
    GUI_OptionsSection* GetDelaySection() const { return mDelaySection; }
    GUI_OptionsSection* GetSourcesSection() const { return mSourcesSection; }
    GUI_OptionsSection* GetInsertSection() const { return mInsertSection; }
    // inColumn 0 matrix, 1 ZK; inRow 0 aux, 1 group, 2 main; inPost: the "Post-Fader" button.
    GUI_RadioButton* GetSourceButton(int32_t inColumn, int32_t inRow, bool inPost) const
    {
        return mSourceButtons[(inColumn * cSourceRows + inRow) * 2 + (inPost ? 1 : 0)];
    }
    // inRow 0 aux, 1 group, 2 matrix, 3 ZK, 4 main; inPost: the "Post-Fader" button.
    GUI_RadioButton* GetInsertButton(int32_t inRow, bool inPost) const
    {
        return mInsertButtons[inRow * 2 + (inPost ? 1 : 0)];
    }
    GUI_RadioButton* GetFaderButton(bool inPost) const { return mFaderButtons[inPost ? 1 : 0]; }
    GUI_RadioButton* GetDelayButton(int32_t inMode) const { return mDelayButtons[inMode]; }

private:
    class SourcesSection;
    class InsertSection;

    void BuildSources(GUI_PageOptions* inPage);
    void BuildInserts(GUI_PageOptions* inPage);
    GUI_RadioButton* AddRadio(GUI_Pane* inParent, Plt_Point inAt, Plt_Size inSize, int32_t inValue,
                              GUI_RadioControlInterface* inGroup, const char* inLabel);
    // The 22 buttons that wait for configuration mode: sources then inserts.
    std::vector<GUI_RadioButton*> ConfigButtons() const;

    bool mZKPresent = true;
    std::vector<std::unique_ptr<GUI_BoolRadioPropertyValue>> mBoolGroups;
    std::unique_ptr<GUI_LongPropertyValue> mDelayGroup;
    GUI_OptionsSection* mFaderSection = nullptr;
    GUI_OptionsSection* mDelaySection = nullptr;
    GUI_OptionsSection* mSourcesSection = nullptr;
    GUI_OptionsSection* mInsertSection = nullptr;
    std::array<GUI_RadioButton*, 2> mFaderButtons{};
    std::array<GUI_RadioButton*, 3> mDelayButtons{};
    std::array<GUI_RadioButton*, cSourceColumns * cSourceRows * 2> mSourceButtons{};
    std::array<GUI_RadioButton*, cInsertRows * 2> mInsertButtons{};
};
