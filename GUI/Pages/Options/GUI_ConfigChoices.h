// The value sources of the system configuration's choosers: the counts (mix-engine cards,
// channels, FX returns, graphic EQs), each source's input mode, and each MADI card's input format.
// A count choice is offered enabled exactly when the edited configuration with that value would
// be supported by the edited hardware.
#pragma once

#include "GUI/Toolkit/Menus/GUI_PopupMenuPane.h"
#include "Mixcore/Public/Engine/CME_ConfigDescriptor.h"

#include <cstdint>
#include <vector>

class GUI_DSPConfigEditor;
template <class T> class DM_Property;
enum ELurrenInputSource : int32_t;

class GUI_ConfigCountChoices : public GUI_ChoiceSource
{
public:
    explicit GUI_ConfigCountChoices(GUI_DSPConfigEditor& inEditor) : mEditor(inEditor) {}
    virtual ~GUI_ConfigCountChoices() = default;

    // Rebuilds the list when the console's rack type is not the one it was built for.
    void Prepare() override;
    int32_t GetChoice() override;
    void SetChoice(int32_t inValue, int32_t, int32_t) override;
    Cmn_String GetItemText(int32_t inNthNumber) override;
    bool IsItemEnabled(int32_t inNthNumber) override;
    int32_t GetCount() override { return static_cast<int32_t>(mChoices.size()); }
    const std::vector<int32_t>& GetChoices() const { return mChoices; }

protected:
    virtual void Build(const CME_HWEnvironment& inEnvironment,
                       std::vector<int32_t>& outChoices) = 0;
    virtual int32_t Read() const = 0;
    // Puts the value in without the editor's update.
    virtual void Put(int32_t inValue) = 0;

    GUI_DSPConfigEditor& mEditor;

private:
    std::vector<int32_t> mChoices;
    int32_t mBuiltFor = -1;
};

class GUI_MixEngineChoices : public GUI_ConfigCountChoices
{
public:
    using GUI_ConfigCountChoices::GUI_ConfigCountChoices;

protected:
    void Build(const CME_HWEnvironment& inEnvironment, std::vector<int32_t>& outChoices) override;
    int32_t Read() const override;
    void Put(int32_t inValue) override;
};

// A count field of the configuration.
class GUI_ConfigFieldChoices : public GUI_ConfigCountChoices
{
public:
    GUI_ConfigFieldChoices(GUI_DSPConfigEditor& inEditor, int32_t CME_ConfigDescriptor::*inField)
        : GUI_ConfigCountChoices(inEditor), mField(inField)
    {
    }

protected:
    int32_t Read() const override;
    void Put(int32_t inValue) override;

private:
    int32_t CME_ConfigDescriptor::*mField;
};

// 16 to the rack type's maximum in steps of 8, where the rack type supports the count.
class GUI_ChannelChoices : public GUI_ConfigFieldChoices
{
public:
    explicit GUI_ChannelChoices(GUI_DSPConfigEditor& inEditor)
        : GUI_ConfigFieldChoices(inEditor, &CME_ConfigDescriptor::mNumChannels)
    {
    }

protected:
    void Build(const CME_HWEnvironment& inEnvironment, std::vector<int32_t>& outChoices) override;
};

// 8 to the rack type's maximum in steps of 8.
class GUI_FXReturnChoices : public GUI_ConfigFieldChoices
{
public:
    explicit GUI_FXReturnChoices(GUI_DSPConfigEditor& inEditor)
        : GUI_ConfigFieldChoices(inEditor, &CME_ConfigDescriptor::mNumFXReturns)
    {
    }

protected:
    void Build(const CME_HWEnvironment& inEnvironment, std::vector<int32_t>& outChoices) override;
};

// 0 to 24 in steps of 8.
class GUI_GEQChoices : public GUI_ConfigFieldChoices
{
public:
    explicit GUI_GEQChoices(GUI_DSPConfigEditor& inEditor)
        : GUI_ConfigFieldChoices(inEditor, &CME_ConfigDescriptor::mNumGEQs)
    {
    }

protected:
    void Build(const CME_HWEnvironment& inEnvironment, std::vector<int32_t>& outChoices) override;
};

// 1 "Virtual Soundcheck", 2 "Input Mode" of one source; enabled while the source is a card (for
// inputs 49-96 also the second card enabled).
class GUI_InputModeChoices : public GUI_ChoiceSource
{
public:
    GUI_InputModeChoices(GUI_DSPConfigEditor& inEditor, bool inInputs49To96)
        : mEditor(inEditor), mInputs49To96(inInputs49To96)
    {
    }
    virtual ~GUI_InputModeChoices() = default;
    int32_t GetChoice() override;
    void SetChoice(int32_t inChoice, int32_t, int32_t) override;
    bool IsEnabled() override;
    bool IsItemEnabled(int32_t) override { return IsEnabled(); }
    Cmn_String GetItemText(int32_t inChoice) override;
    int32_t GetCount() override { return 2; }

private:
    GUI_DSPConfigEditor& mEditor;
    bool mInputs49To96;
};

// 1 "Optical Priority", 2 "Coaxial", 3 "Optical" of a MADI card's input format property; a
// choice is requested of the data model at once, in configuration mode only.
class GUI_LurrenFormatChoices : public GUI_ChoiceSource
{
public:
    GUI_LurrenFormatChoices(DM_Property<ELurrenInputSource>* inFormat,
                            DM_Property<bool>* inConfigMode)
        : mFormat(inFormat), mConfigMode(inConfigMode)
    {
    }
    virtual ~GUI_LurrenFormatChoices() = default;
    int32_t GetChoice() override;
    void SetChoice(int32_t inChoice, int32_t, int32_t) override;
    bool IsEnabled() override;
    Cmn_String GetItemText(int32_t inChoice) override;
    int32_t GetCount() override { return 3; }

private:
    DM_Property<ELurrenInputSource>* mFormat;
    DM_Property<bool>* mConfigMode;
};
