// What the system configuration's section and editor share: the value objects that bind their
// check boxes and radio groups to one field of a configuration, the feature rules that decide
// which controls a console's hardware shows, and the controls that depend on the option cards.
//
// Each value object holds the base value (the console's configuration as the section knows it)
// and the edited value, which it reads and writes; Revert copies the base again.
#pragma once

#include "GUI/Toolkit/Buttons/GUI_Button.h"
#include "GUI/Toolkit/Buttons/GUI_RadioButton.h"
#include "Mixcore/Public/Engine/CME_ConfigDescriptor.h"
#include "Mixcore/Public/Engine/CME_HWEnvironment.h"

#include <cstdint>
#include <functional>
#include <map>

class GUI_ChoicePopupPane;
class GUI_Pane;
class GUI_TextPane;

// A radio group of a bool field (the LCR flag): 0 or 1.
class GUI_ConfigBoolInterface : public GUI_RadioControlInterface
{
public:
    GUI_ConfigBoolInterface(bool& inBase, bool& inEdited, GUI_Pane* inPane);
    int32_t GetValue() override { return mEdited ? 1 : 0; }
    void SetValue(int32_t inValue) override;
    void SetDisabled(bool inDisabled) override { mDisabled = inDisabled; }
    bool IsDisabled() override { return mDisabled; }
    void Revert() { mEdited = mBase; }

private:
    bool& mBase;
    bool& mEdited;
    GUI_Pane* mPane;
    bool mDisabled = false;
};

// A radio group of an integer field (the bus mode).
class GUI_ConfigIntInterface : public GUI_RadioControlInterface
{
public:
    GUI_ConfigIntInterface(int32_t& inBase, int32_t& inEdited, GUI_Pane* inPane);
    int32_t GetValue() override { return mEdited; }
    void SetValue(int32_t inValue) override;
    void SetDisabled(bool inDisabled) override { mDisabled = inDisabled; }
    bool IsDisabled() override { return mDisabled; }
    void Revert() { mEdited = mBase; }

private:
    int32_t& mBase;
    int32_t& mEdited;
    GUI_Pane* mPane;
    bool mDisabled = false;
};

// A check box of a bool field whose change runs the editor's update (none in the section).
class GUI_ConfigCheckInterface : public GUI_CheckboxControlInterface
{
public:
    GUI_ConfigCheckInterface(bool& inBase, bool& inEdited, GUI_Pane* inPane,
                             std::function<void()> inUpdate);
    bool GetValue() override { return mEdited; }
    void SetValue(bool inValue) override;
    void Revert() { mEdited = mBase; }

private:
    bool& mBase;
    bool& mEdited;
    GUI_Pane* mPane;
    std::function<void()> mUpdate;
};

// The two radios of an input source: 0 the stage, 1 the card of the slot (the TDM card when the
// slot holds one, else the MADI card). With an update (the editor's), choosing the stage also
// sets the source's virtual-soundcheck flag, so that a later card choice starts in it.
class GUI_ConfigSourceInterface : public GUI_RadioControlInterface
{
public:
    GUI_ConfigSourceInterface(int32_t& inBase, int32_t& inEdited, bool& inVSCFlag, GUI_Pane* inPane,
                              std::function<void()> inUpdate, bool inInputs49To96,
                              const CME_HWEnvironment& inEnvironment);
    int32_t GetValue() override;
    void SetValue(int32_t inValue) override;
    void SetDisabled(bool inDisabled) override { mDisabled = inDisabled; }
    bool IsDisabled() override { return mDisabled; }
    void Revert() { mEdited = mBase; }
    // The slot's card kind from an environment.
    void TakeCardKind(const CME_HWEnvironment& inEnvironment);

private:
    int32_t& mBase;
    int32_t& mEdited;
    bool& mVSCFlag;
    GUI_Pane* mPane;
    std::function<void()> mUpdate;
    bool mInputs49To96;
    bool mJessekCard = true;
    bool mDisabled = false;
};

// {feature, alternative feature or -1, rack type or -1}: holds for an environment of that rack
// type (any, for -1) where the feature or the alternative is available.
struct GUI_FeatureRule
{
    int32_t mFeature;
    int32_t mAlternative;
    int32_t mRackType;
    bool Holds(const CME_HWEnvironment& inEnvironment) const;
};

struct GUI_FeatureVisibility
{
    GUI_Pane* mPane;
    bool mShowWhenTrue;
    GUI_FeatureRule mRule;
};

// The controls that depend on the option cards, and the visibility rule of every pane that has
// one (the first rule given for a pane stays).
struct GUI_ConfigCardControls
{
    void AddRule(GUI_Pane* inPane, GUI_FeatureRule inRule, bool inShowWhenTrue = true);
    // The rules, the cards' names in the labels and help texts, and the format panes' own rules.
    void Update(const CME_HWEnvironment& inEnvironment);

    GUI_RadioButton* mStage1Radio = nullptr;
    GUI_RadioButton* mFirstCardRadio = nullptr;
    GUI_RadioButton* mStage2Radio = nullptr;
    GUI_RadioButton* mSecondCardRadio = nullptr;
    GUI_CheckboxButton* mSecondCardCheckbox = nullptr;
    GUI_TextPane* mFormat1Label = nullptr;
    GUI_Pane* mLurren1Chooser = nullptr;
    GUI_TextPane* mFormat2Label = nullptr;
    GUI_Pane* mLurren2Chooser = nullptr;
    GUI_TextPane* mMADI2Label = nullptr;
    GUI_CheckboxButton* mMirrorCheckbox = nullptr;
    // The editor names the mirror "<second> Outputs Mirror <first>", the section "Copy ...".
    bool mEditorMirrorLabel = false;
    std::map<GUI_Pane*, GUI_FeatureVisibility> mRules;
};

// The feature rows the configuration's controls follow.
enum : int32_t
{
    eConfigFeature_VariableGroups = 0,
    eConfigFeature_MixEngineCount = 1,
    eConfigFeature_FXReturnCount = 2,
    eConfigFeature_Stage2 = 5,
    eConfigFeature_Jessek1 = 14,
    eConfigFeature_Jessek2 = 15,
    eConfigFeature_Lurren1 = 16,
    eConfigFeature_Lurren2 = 17,
    eConfigFeature_Source49To96 = 18,
};
