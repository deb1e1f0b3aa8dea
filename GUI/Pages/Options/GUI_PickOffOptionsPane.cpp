/*
 * Lays out four boxed sections of radio buttons and binds each set of buttons to one console
 * property through a value object that the pane keeps. The constructor builds the arrangement with
 * the ZK parts. UpdateForConfiguration later folds those parts away or brings them back by
 * relative moves, with mZKPresent recording which arrangement stands. The two lower sections read
 * the same flag when they draw, so their labels and lines stay level with the buttons.
 * OnConfigModeChanged works apart from the layout and only locks or frees the source and insert
 * buttons.
 */
#include "GUI/Pages/Options/GUI_PickOffOptionsPane.h"

#include "GUI/Pages/Options/GUI_OptionsSection.h"
#include "GUI/Pages/Options/GUI_PageOptions.h"
#include "GUI/Toolkit/Buttons/GUI_RadioButton.h"
#include "GUI/Toolkit/Page/GUI_HelpText.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"

namespace
{
constexpr int32_t cPickOffBorder = 5;
constexpr int32_t cPickOffTitleBar = 25;
constexpr int32_t cPickOffRadioFlags = GUI_Button::cFlag_DisabledRow | GUI_Button::cFlag_HoverRow;
constexpr uint32_t cPickOffLabelFlags =
    GUI_OptionsSection::cLabel_Bold | GUI_OptionsSection::cLabel_Centred;
constexpr Plt_Size cSourceButtonSize = {120, 32};
constexpr Plt_Size cInsertButtonSize = {118, 32};
constexpr int32_t cSourceColumnX[GUI_PickOffOptionsPane::cSourceColumns] = {99, 333};
// Row bases in the arrangement with ZK. BuildSources adds 77 and 117, so the aux buttons stand at
// 99 and 139, between the header line at 51 and the row line at 162.
constexpr int32_t cSourceRowY[GUI_PickOffOptionsPane::cSourceRows] = {22, 132, 242};
// The rows are 71 apart, the same as cZKInsertShift, so moving the main row up by that much takes
// it from 329 to 258, the ZK row's place.
constexpr int32_t cInsertRowY[GUI_PickOffOptionsPane::cInsertRows] = {45, 116, 187, 258, 329};
constexpr int32_t cZKColumn = 1;
constexpr int32_t cZKInsertRow = 3;
constexpr int32_t cMainInsertRow = 4;

// The console options of the pane's sections.
enum : int32_t
{
    cPickOffOptionFaderSends = 20,
    cPickOffOptionDelayCompensation = 21,
    // 28 to 33 are six options, as many as the source cells, and 34 to 38 are five, as many as the
    // insert rows.
    cPickOffOptionFirstSource = 28,
    cPickOffOptionLastSource = 33,
    cPickOffOptionFirstInsert = 34,
    cPickOffOptionLastInsert = 38,
};

// The post-fader flag of a source cell, in the linker's order of the flags: mains, groups, auxes,
// each the matrices' then the personal mixes'.
DM_Property<bool>& SourceFlag(DM_SharedConsole& inConsole, int32_t inColumn, int32_t inRow)
{
    // The rows on screen run against the order of the flags, so aux starts at 4 and main at 0. The
    // ZK column's group cell, for example, is flag 2 + 1 = 3.
    constexpr int32_t kRowFlag[GUI_PickOffOptionsPane::cSourceRows] = {4, 2, 0};
    return DM_BusSourcePostFader(inConsole, kRowFlag[inRow] + inColumn);
}

// Master kinds of the insert flags: 0 aux, 1 group, 2 matrix, 3 ZK, 4 main, as the rows.
DM_Property<bool>& InsertFlag(DM_SharedConsole& inConsole, int32_t inRow)
{
    return DM_MasterInsertsPreFader(inConsole, inRow);
}
} // namespace

// The sources' row and column labels and lines, which move with the ZK layout.
class GUI_PickOffOptionsPane::SourcesSection : public GUI_OptionsSection
{
public:
    // Position and size are those with ZK: 175 + 414 ends at 589, level with the insert section's
    // 205 + 384.
    SourcesSection(CGUIPage* inOwner, GUI_PickOffOptionsPane* inPane)
        : GUI_OptionsSection(inOwner, inPane, {10, 175}, {555, 414}, "", cPickOffBorder,
                             cPickOffTitleBar),
          mPane(inPane)
    {
    }
    void OnDraw() override
    {
        GUI_OptionsSection::OnDraw();
        const int32_t height = GetHeight();
        const int32_t width = GetWidth();
        DrawVerticalLine(80, 0, height);
        // Without ZK the header strip is gone and everything below it moves up by 51: the aux
        // label from 113 to 62, the first row line from 162 to 111. UpdateForConfiguration moves
        // the buttons by the same constant; if the two differed, labels and buttons would part.
        const int32_t d = mPane->HasZKLayout() ? 0 : -cZKSourceShift;
        if (mPane->HasZKLayout())
        {
            DrawVerticalLine(315, 0, height);
            DrawHorizontalLine(51, 0, width);
            DrawLabel("Matrix", {199, 32}, cPickOffLabelFlags);
            DrawLabel("ZK", {431, 32}, cPickOffLabelFlags);
        }
        DrawLabel("Aux", {41, 113 + d}, cPickOffLabelFlags);
        DrawLabel("Group", {41, 224 + d}, cPickOffLabelFlags);
        DrawLabel(MainRowLabel(), {41, 335 + d}, cPickOffLabelFlags);
        DrawHorizontalLine(162 + d, 0, width);
        DrawHorizontalLine(273 + d, 0, width);
    }

private:
    GUI_PickOffOptionsPane* mPane;
};

// Draws the row labels and lines of the master inserts. Here only the last row depends on ZK:
// without it the line at 283 is left out and the main label takes the ZK label's place at 254.
class GUI_PickOffOptionsPane::InsertSection : public GUI_OptionsSection
{
public:
    InsertSection(CGUIPage* inOwner, GUI_PickOffOptionsPane* inPane)
        : GUI_OptionsSection(inOwner, inPane, {579, 205}, {435, 384}, "Master Insert Points",
                             cPickOffBorder, cPickOffTitleBar),
          mPane(inPane)
    {
    }
    void OnDraw() override
    {
        GUI_OptionsSection::OnDraw();
        const int32_t width = GetWidth();
        DrawVerticalLine(80, 0, GetHeight());
        for (int32_t y : {70, 141, 212})
            DrawHorizontalLine(y, 0, width);
        DrawLabel("Aux", {40, 41}, cPickOffLabelFlags);
        DrawLabel("Group", {40, 112}, cPickOffLabelFlags);
        DrawLabel("Matrix", {40, 183}, cPickOffLabelFlags);
        if (mPane->HasZKLayout())
        {
            DrawHorizontalLine(283, 0, width);
            DrawLabel("ZK", {40, 254}, cPickOffLabelFlags);
            DrawLabel(MainRowLabel(), {40, 325}, cPickOffLabelFlags);
        }
        else
            DrawLabel(MainRowLabel(), {40, 254}, cPickOffLabelFlags);
    }

private:
    GUI_PickOffOptionsPane* mPane;
};

GUI_PickOffOptionsPane::GUI_PickOffOptionsPane(GUI_PageOptions* inPage, GUI_Pane* inParent,
                                               Plt_Point inPosition, Plt_Size inSize)
    : GUI_OptionsPane(inPage, inParent, inPosition, inSize)
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    // Leaving here keeps all section and button pointers null, which the later update methods have
    // to allow for.
    if (!Cmn_VERIFY(console != nullptr))
        return;
    CGUIPage* owner = GetOwner();
    mFaderSection =
        new GUI_OptionsSection(owner, this, {10, 5}, {555, 140}, "Input Strip Fader Pickoff Point",
                               cPickOffBorder, cPickOffTitleBar);
    // The property is true for pre-fader, so "Pre-Fader" has the value 1. The buttons get a plain
    // pointer to the group; that pointer holds when mBoolGroups grows, because the vector moves
    // its unique_ptrs and not the groups they own.
    mBoolGroups.push_back(
        std::make_unique<GUI_BoolRadioPropertyValue>(DM_InputFaderSendsPreFader(*console)));
    mFaderButtons[0] =
        AddRadio(mFaderSection, {24, 45}, {118, 32}, 1, mBoolGroups.back().get(), "Pre-Fader");
    mFaderButtons[1] =
        AddRadio(mFaderSection, {24, 85}, {122, 32}, 0, mBoolGroups.back().get(), "Post-Fader");
    inPage->SetOptionPane(cPickOffOptionFaderSends, mFaderSection);

    mDelaySection = new GUI_OptionsSection(owner, this, {579, 5}, {435, 180}, "Delay Compensation",
                                           cPickOffBorder, cPickOffTitleBar);
    // The mode is a number, not a flag. Its values 0 to 2 are also the indices into mDelayButtons,
    // on which GetDelayButton relies.
    mDelayGroup = std::make_unique<GUI_LongPropertyValue>(console->mDelayCompensationMode);
    mDelayButtons[0] = AddRadio(mDelaySection, {24, 45}, {66, 32}, 0, mDelayGroup.get(), "Off");
    mDelayButtons[1] =
        AddRadio(mDelaySection, {24, 85}, {102, 32}, 1, mDelayGroup.get(), "Mix Only");
    mDelayButtons[2] =
        AddRadio(mDelaySection, {24, 125}, {136, 32}, 2, mDelayGroup.get(), "Mix & Inserts");
    inPage->SetOptionPane(cPickOffOptionDelayCompensation, mDelaySection);

    BuildSources(inPage);
    BuildInserts(inPage);
    // The rectangles above are those with ZK, so the first UpdateForConfiguration on a console
    // without ZK strips finds a difference and folds the layout.
    mZKPresent = true;
}

GUI_PickOffOptionsPane::~GUI_PickOffOptionsPane() = default;

GUI_RadioButton* GUI_PickOffOptionsPane::AddRadio(GUI_Pane* inParent, Plt_Point inAt,
                                                  Plt_Size inSize, int32_t inValue,
                                                  GUI_RadioControlInterface* inGroup,
                                                  const char* inLabel)
{
    return new GUI_RadioButton(GetOwner(), inParent, inAt, inSize, inValue, inGroup, inLabel,
                               GUI_RadioButton::cLabelledBitmap, cPickOffRadioFlags);
}

void GUI_PickOffOptionsPane::BuildSources(GUI_PageOptions* inPage)
{
    DM_SharedConsole& console = *DM_SharedConsole::GetConsole();
    mSourcesSection = new SourcesSection(GetOwner(), this);
    for (int32_t column = 0; column < cSourceColumns; ++column)
        for (int32_t row = 0; row < cSourceRows; ++row)
        {
            mBoolGroups.push_back(
                std::make_unique<GUI_BoolRadioPropertyValue>(SourceFlag(console, column, row)));
            GUI_BoolRadioPropertyValue* group = mBoolGroups.back().get();
            const int32_t x = cSourceColumnX[column];
            const int32_t base = cSourceRowY[row];
            // Must agree with GetSourceButton. Column 1, row 2 gives (3 + 2) * 2 = 10, so its
            // "Pre-Fader" button is 10 and its "Post-Fader" button 11.
            const int32_t cell = (column * cSourceRows + row) * 2;
            mSourceButtons[cell] =
                AddRadio(mSourcesSection, {x, base + 77}, cSourceButtonSize, 0, group, "Pre-Fader");
            mSourceButtons[cell + 1] = AddRadio(mSourcesSection, {x, base + 117}, cSourceButtonSize,
                                                1, group, "Post-Fader");
        }
    for (int32_t option = cPickOffOptionFirstSource; option <= cPickOffOptionLastSource; ++option)
        inPage->SetOptionPane(option, mSourcesSection);
    for (GUI_RadioButton* button : mSourceButtons)
    {
        // The buttons start locked, with a help text that gives the reason, until
        // OnConfigModeChanged reports configuration mode.
        button->SetDisabled(true);
        button->SetHelpTextObject(new GUI_StaticHelpText(cConfigModeHelp));
    }
}

void GUI_PickOffOptionsPane::BuildInserts(GUI_PageOptions* inPage)
{
    DM_SharedConsole& console = *DM_SharedConsole::GetConsole();
    mInsertSection = new InsertSection(GetOwner(), this);
    for (int32_t row = 0; row < cInsertRows; ++row)
    {
        mBoolGroups.push_back(
            std::make_unique<GUI_BoolRadioPropertyValue>(InsertFlag(console, row)));
        GUI_BoolRadioPropertyValue* group = mBoolGroups.back().get();
        const int32_t y = cInsertRowY[row];
        // These flags mean pre-fader, the reverse of the source flags, so the values are swapped:
        // 1 for pre, 0 for post. The places in the array stay pre first, as GetInsertButton
        // expects.
        mInsertButtons[row * 2] =
            AddRadio(mInsertSection, {99, y}, cInsertButtonSize, 1, group, "Pre-Fader");
        mInsertButtons[row * 2 + 1] =
            AddRadio(mInsertSection, {264, y}, cInsertButtonSize, 0, group, "Post-Fader");
    }
    for (int32_t option = cPickOffOptionFirstInsert; option <= cPickOffOptionLastInsert; ++option)
        inPage->SetOptionPane(option, mInsertSection);
    for (GUI_RadioButton* button : mInsertButtons)
    {
        button->SetDisabled(true);
        button->SetHelpTextObject(new GUI_StaticHelpText(cConfigModeHelp));
    }
}

std::vector<GUI_RadioButton*> GUI_PickOffOptionsPane::ConfigButtons() const
{
    std::vector<GUI_RadioButton*> buttons(mSourceButtons.begin(), mSourceButtons.end());
    buttons.insert(buttons.end(), mInsertButtons.begin(), mInsertButtons.end());
    return buttons;
}

const char* GUI_PickOffOptionsPane::MainRowLabel()
{
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    return console != nullptr && console->IsLCRPanning() ? "LCR" : "LR+M";
}

// Frees or locks the source and insert buttons together. The fader and delay buttons are not
// touched and stay usable in both modes.
void GUI_PickOffOptionsPane::OnConfigModeChanged(bool inConfigMode)
{
    for (GUI_RadioButton* button : ConfigButtons())
    {
        // The entries are null when the constructor found no console.
        if (button == nullptr)
            continue;
        button->SetDisabled(!inConfigMode);
        button->SetHelpTextObject(inConfigMode ? nullptr : new GUI_StaticHelpText(cConfigModeHelp));
        button->Invalidate(false, true);
    }
}

void GUI_PickOffOptionsPane::OnHardwareEnvironmentChanged(const CME_HWEnvironment&)
{
    UpdateForConfiguration();
}

void GUI_PickOffOptionsPane::UpdateForConfiguration()
{
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    // The section is tested first, so a pane that was never built returns here without reaching
    // the check on the console.
    if (mSourcesSection == nullptr || !Cmn_VERIFY(console != nullptr))
        return;
    const bool zk = console->GetNumberStrips(eStripType_Output_ZK) > 0;
    for (int32_t row = 0; row < cSourceRows; ++row)
        for (bool post : {false, true})
            GetSourceButton(cZKColumn, row, post)->SetVisible(zk, true);
    for (bool post : {false, true})
        GetInsertButton(cZKInsertRow, post)->SetVisible(zk, true);
    // The moves below are relative and may run only once for each change; a second run in the same
    // state would shift the source buttons by another 51. The flag is set before the redraw
    // because both sections read it in OnDraw.
    if (zk != mZKPresent)
    {
        mZKPresent = zk;
        const int32_t sign = zk ? 1 : -1;
        // The hidden ZK buttons move along with the matrix ones, so they are in the right place
        // when they are shown again.
        for (GUI_RadioButton* button : mSourceButtons)
            button->MoveBy(0, sign * cZKSourceShift);
        mSourcesSection->SetSize(mSourcesSection->GetWidth(),
                                 mSourcesSection->GetHeight() + sign * cZKSourceShift);
        mInsertSection->SetSize(mInsertSection->GetWidth(),
                                mInsertSection->GetHeight() + sign * cZKInsertShift);
        for (bool post : {false, true})
            GetInsertButton(cMainInsertRow, post)->MoveBy(0, sign * cZKInsertShift);
        if (zk)
        {
            // With ZK the insert section hangs below the delay section and the sources are aligned
            // to its bottom edge: 5 + 180 + 20 = 205, then 205 + 384 - 414 = 175. The heights must
            // already be the new ones.
            const int32_t insertTop =
                mDelaySection->GetPosition().y + mDelaySection->GetHeight() + cSectionGap;
            mInsertSection->SetY(insertTop, false);
            mSourcesSection->SetY(
                insertTop + mInsertSection->GetHeight() - mSourcesSection->GetHeight(), false);
        }
        else
        {
            // Without ZK the sources hang below the fader section and the inserts follow their
            // bottom edge: 5 + 140 + 20 = 165, then 165 + 363 - 313 = 215.
            const int32_t sourcesTop =
                mFaderSection->GetPosition().y + mFaderSection->GetHeight() + cSectionGap;
            mSourcesSection->SetY(sourcesTop, false);
            mInsertSection->SetY(
                sourcesTop + mSourcesSection->GetHeight() - mInsertSection->GetHeight(), false);
        }
        Invalidate(false, true);
    }
    // Set on each call, since the section is built with an empty title and needs one even if the
    // layout never changes.
    mSourcesSection->SetTitle(zk ? "Matrix & ZK Sources" : "Matrix Sources");
}
