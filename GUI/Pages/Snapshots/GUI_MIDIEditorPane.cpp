/*
 * Edits one MIDI message of the target snapshot: its kind, its channel and up to two parameters,
 * the second shown as time code for MMC Locate. The editor keeps no copy of the message. Its
 * menus, labels and number interfaces read it through ReadMessage when they need it, and a change
 * goes out as a whole packed message through SendReplace; mMessageIndex selects the message for
 * both. Layout shows the parts that the kind calls for, and OnDraw repeats it when the kind has
 * changed. Return closes the editor, as does a move of the focus to a handler outside it.
 */
#include "GUI/Pages/Snapshots/GUI_MIDIEditorPane.h"

#include "GUI/Client/GUI_NumericTextEntry.h"
#include "GUI/Client/GUI_TimeCodeEntry.h"
#include "GUI/Pages/Snapshots/GUI_SnapshotMIDITable.h"
#include "GUI/Pages/Snapshots/GUI_SnapshotState.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Drawing/GUI_Utilities.h"
#include "GUI/Toolkit/Menus/GUI_PopupMenu.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Platform/GUI/Plt_DC.h"
#include "Platform/GUI/Plt_Font.h"

namespace
{
constexpr int32_t cKindBitmap = 793;
constexpr int32_t cChannelBitmap = 794;
constexpr int32_t cEditorFontHeight = 13;
constexpr int32_t cLabelMeasureHeight = 14;
constexpr uint32_t cKeyReturn = 13;
constexpr uint32_t cLabelFormat = cPlt_DT_SingleLine | cPlt_DT_VCenter;
constexpr Plt_Colour cLabelColour = 0xE0E0E0;
constexpr Plt_Size cParameterEntrySize{32, 24};
constexpr Plt_Size cTimeCodeEntrySize{78, 24};
constexpr int32_t cChannels = 16;

int32_t TextWidthIn(const GUI_Font& inFont, const Cmn_String& inText)
{
    // A font object that holds no platform font is measured with the default font.
    const Plt_Font* font = inFont.Get() != nullptr ? inFont.Get() : Plt_Font::Default();
    return font->TextWidth(inText.c_str());
}

int32_t ParameterTextWidth(const Cmn_String& inText)
{
    GUI_Font font;
    font.Create(-cLabelMeasureHeight, "Arial", false, 0);
    return TextWidthIn(font, inText);
}
} // namespace

// Starts a message of the given kind with its other fields at 0, except that an MMC kind gets 127
// as its first parameter. The kind menu sends the result as it is, so a change of kind drops the
// old channel and parameters.
DM_MIDIMsg GUI_NewMIDIMessage(int32_t inKind)
{
    DM_MIDIMsg message;
    message.Set(static_cast<EMIDIMsgKind>(inKind), 0, 0, 0);
    if (message.IsMMCKind())
        message.SetNthParameter(1, 127);
    return message;
}

// ---- Kind menu

GUI_MIDIKindMenuPane::GUI_MIDIKindMenuPane(CGUIPage* inOwner, GUI_Pane* inParent,
                                           Plt_Point inPosition, Plt_Size inSize,
                                           GUI_MIDIEditorPane* inEditor)
    : GUI_PopupMenuPane(inOwner, inParent, inPosition, inSize, cLabelColour, cEditorFontHeight,
                        "Arial Bold", 0, ePlacement_Below),
      mEditor(inEditor)
{
}

int32_t GUI_MIDIKindMenuPane::GetChoice()
{
    DM_MIDIMsg message;
    mEditor->ReadMessage(message);
    // Choices count from 1 and kinds from 0: kind 2 is choice 3. UpdateText and SetChoice take the
    // 1 off again.
    return message.GetKind() + 1;
}

bool GUI_MIDIKindMenuPane::IsEnabled()
{
    return GUI_TargetSnapshotNumber() != 0;
}

void GUI_MIDIKindMenuPane::UpdateText()
{
    mText = DM_MIDIMsg::GetKindName(mChoice - 1);
}

void GUI_MIDIKindMenuPane::SetChoice(int32_t inChoice, int32_t, int32_t)
{
    // Picking the kind already in force sends nothing; otherwise its channel and parameters would
    // be reset by the fresh message.
    if (inChoice < 1 || inChoice > eMIDIMsgKind_Count || inChoice == GetChoice())
        return;
    mEditor->SendReplace(GUI_NewMIDIMessage(inChoice - 1));
}

GUI_PopupMenu* GUI_MIDIKindMenuPane::BuildMenu(uint32_t, int32_t&, int32_t&)
{
    const int32_t current = GetChoice();
    auto* menu = new GUI_PopupMenu;
    const GUI_PopupMenuHandle root = menu->GetRoot();
    for (int32_t kind = 0; kind < eMIDIMsgKind_Count; ++kind)
    {
        if (kind == eMIDIMsgKind_MMCStop)
            menu->InsertSeparator(root);
        // The answer is the choice number and not the kind, so kind 0 answers "1", in the range
        // that SetChoice accepts.
        Cmn_String answer;
        answer.Printf("%d", kind + 1);
        menu->InsertItem(root, DM_MIDIMsg::GetKindName(kind), answer, true,
                         kind + 1 == current ? GUI_PopupMenuItem::eStyle_Checked : 0u);
    }
    return menu;
}

// ---- Channel menu

GUI_MIDIChannelMenuPane::GUI_MIDIChannelMenuPane(CGUIPage* inOwner, GUI_Pane* inParent,
                                                 Plt_Point inPosition, Plt_Size inSize,
                                                 GUI_MIDIEditorPane* inEditor)
    : GUI_PopupMenuPane(inOwner, inParent, inPosition, inSize, cLabelColour, cEditorFontHeight,
                        "Arial Bold", 0, ePlacement_Below),
      mEditor(inEditor)
{
}

int32_t GUI_MIDIChannelMenuPane::GetChoice()
{
    DM_MIDIMsg message;
    mEditor->ReadMessage(message);
    return message.GetChannel() + 1;
}

bool GUI_MIDIChannelMenuPane::IsEnabled()
{
    return GUI_TargetSnapshotNumber() != 0;
}

void GUI_MIDIChannelMenuPane::UpdateText()
{
    mText.Printf("%d", mChoice);
}

void GUI_MIDIChannelMenuPane::SetChoice(int32_t inChoice, int32_t, int32_t)
{
    DM_MIDIMsg message;
    // The message is read here so that its kind and parameters go back unchanged with the new
    // channel. If it can't be read, nothing is sent. The message counts channels from 0, so choice
    // 16 is stored as 15.
    if (inChoice < 1 || inChoice > cChannels || inChoice == GetChoice() ||
        !mEditor->ReadMessage(message))
        return;
    message.SetChannel(inChoice - 1);
    mEditor->SendReplace(message);
}

GUI_PopupMenu* GUI_MIDIChannelMenuPane::BuildMenu(uint32_t, int32_t&, int32_t&)
{
    const int32_t current = GetChoice();
    auto* menu = new GUI_PopupMenu;
    for (int32_t channel = 1; channel <= cChannels; ++channel)
    {
        // The channel number serves as both the item's text and its answer.
        Cmn_String text;
        text.Printf("%d", channel);
        menu->InsertItem(menu->GetRoot(), text, text, true,
                         channel == current ? GUI_PopupMenuItem::eStyle_Checked : 0u);
    }
    return menu;
}

// ---- Interfaces and labels

int32_t GUI_MIDIParameterNI::GetValue()
{
    DM_MIDIMsg message;
    int32_t value = 0;
    if (!mEditor->ReadMessage(message) || !message.GetNthParameter(mNth, value))
        return 0;
    return value;
}

void GUI_MIDIParameterNI::SetValue(int32_t inValue)
{
    DM_MIDIMsg message;
    if (!mEditor->ReadMessage(message))
        return;
    // Only the low eight bits are passed on: 127 stays 127, while 300 would become 44. The rest of
    // the message is sent back as it was read.
    message.SetNthParameter(mNth, inValue & 0xFF);
    mEditor->SendReplace(message);
}

// A parameter that the message lacks gives empty text, whereas GetValue gives 0 for it, so on
// screen a missing parameter differs from one set to 0.
Cmn_String GUI_MIDIParameterNI::GetText()
{
    Cmn_String text;
    DM_MIDIMsg message;
    int32_t value = 0;
    if (mEditor->ReadMessage(message) && message.GetNthParameter(mNth, value))
        text.Printf("%d", value);
    return text;
}

void GUI_MIDITimeCodeNI::GetTimeCode(DM_TimeCode& outTimeCode)
{
    DM_MIDIMsg message;
    // The time code is the message's second parameter, held as one packed 32-bit value. If it
    // can't be read, the time code is 0.
    int32_t value = 0;
    if (!mEditor->ReadMessage(message) || !message.GetNthParameter(2, value))
        value = 0;
    outTimeCode = DM_TimeCode{static_cast<uint32_t>(value)};
}

void GUI_MIDITimeCodeNI::SetTimeCode(DM_TimeCode inTimeCode)
{
    DM_MIDIMsg message;
    if (!mEditor->ReadMessage(message))
        return;
    // The whole packed value is stored, without the eight-bit mask of a plain parameter, which
    // would cut off most of the time code.
    message.SetNthParameter(2, static_cast<int32_t>(inTimeCode.mValue));
    mEditor->SendReplace(message);
}

Cmn_String GUI_MIDITimeCodeNI::GetText()
{
    DM_TimeCode code;
    GetTimeCode(code);
    // The frame rate is not taken from the message; the text follows the rate that the time code
    // entry reports.
    return code.AsString(GUI_TimeCodeEntry::FrameRate());
}

GUI_MIDIParameterLabel::GUI_MIDIParameterLabel(CGUIPage* inOwner, GUI_Pane* inParent,
                                               GUI_MIDIEditorPane* inEditor, int32_t inNth)
    : GUI_TextPane(inOwner, inParent, {0, 5}, {120, inParent->GetHeight() - 10}, "", cLabelColour,
                   cEditorFontHeight, "Arial Bold", cLabelFormat),
      mEditor(inEditor), mNth(inNth)
{
}

Cmn_String GUI_MIDIParameterLabel::GetText() const
{
    // The name is looked up from the message at each call, so the label follows a change of kind
    // without being told.
    DM_MIDIMsg message;
    mEditor->ReadMessage(message);
    Cmn_String name;
    message.GetParameterName(mNth, name);
    return name;
}

// ---- The editor

GUI_MIDIEditorPane::GUI_MIDIEditorPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                                       Plt_Size inSize)
    : GUI_EditorPane(inOwner, inParent, inPosition, inSize)
{
    // The order matters: the button needs its action, the menu needs the button as its parent, and
    // only then can the action be given the menu. The channel button below is built the same way.
    auto* kindEnabled = new GUI_PopupEnabledAction;
    mKindButton = new GUI_ActionButton(inOwner, this, {3, 3}, cKindBitmap, kindEnabled, 1, false);
    mKindMenu =
        new GUI_MIDIKindMenuPane(inOwner, mKindButton, {2, 2},
                                 {mKindButton->GetWidth(), mKindButton->GetHeight() - 4}, this);
    kindEnabled->mPane = mKindMenu;
    auto* channelEnabled = new GUI_PopupEnabledAction;
    mChannelButton = new GUI_ActionButton(inOwner, this, {mKindButton->GetWidth() + 26, 3},
                                          cChannelBitmap, channelEnabled, 1, false);
    mChannelMenu = new GUI_MIDIChannelMenuPane(
        inOwner, mChannelButton, {2, 2},
        {mChannelButton->GetWidth() - 4, mChannelButton->GetHeight() - 4}, this);
    channelEnabled->mPane = mChannelMenu;
    // The positions given from here on are provisional; Layout moves each part into place before
    // it is shown.
    mChannelLabel = new GUI_TextPane(inOwner, this, {0, 5}, {18, inSize.cy - 10}, "Ch",
                                     cLabelColour, cEditorFontHeight, "Arial Bold", cLabelFormat);
    mParameterLabel1 = new GUI_MIDIParameterLabel(inOwner, this, this, 1);
    mParameterLabel2 = new GUI_MIDIParameterLabel(inOwner, this, this, 2);
    // Each entry is given the address of one of the editor's own interface members, through which
    // its value is read and its edits reach SendReplace.
    mParameterEntry1 =
        new GUI_NumericTextEntry(inOwner, this, {1, 4}, cParameterEntrySize, cEditorFontHeight,
                                 &mParameter1, cEntryText, cEntryBackground);
    mParameterEntry2 =
        new GUI_NumericTextEntry(inOwner, this, {1, 4}, cParameterEntrySize, cEditorFontHeight,
                                 &mParameter2, cEntryText, cEntryBackground);
    mTimeCodeEntry =
        new GUI_TimeCodeEntry(inOwner, this, {1, 4}, cTimeCodeEntrySize, cEditorFontHeight,
                              &mTimeCode, cEntryText, cEntryBackground);
}

GUI_Pane* GUI_MIDIEditorPane::GetChannelButton() const
{
    return mChannelButton;
}

bool GUI_MIDIEditorPane::ReadMessage(DM_MIDIMsg& outMessage) const
{
    // A negative index means that no message is chosen. The caller then gets a default message as
    // well as false, so callers that ignore the result still have one to work with.
    if (mMessageIndex < 0)
    {
        outMessage = DM_MIDIMsg();
        return false;
    }
    return GUI_ReadTargetMIDIMessage(mMessageIndex + 1, outMessage);
}

void GUI_MIDIEditorPane::SendReplace(const DM_MIDIMsg& inMessage) const
{
    // The target is read at the moment of sending. The command counts messages from 1, as the read
    // does, so index 0 goes out as message 1.
    const int32_t target = GUI_TargetSnapshotNumber();
    if (target == 0)
        return;
    GUI_SendSnapshotMIDICommand(eSnapshotMIDICommand_Replace, target, mMessageIndex + 1,
                                static_cast<int32_t>(inMessage.GetPackedData()));
}

void GUI_MIDIEditorPane::Open()
{
    // The parts are laid out while the editor is still hidden, so that it appears with those of
    // the present message.
    Layout();
    GUI_KeyHandler::SetFocus(this);
    BringToFront();
    SetVisible(true, true);
}

void GUI_MIDIEditorPane::Close()
{
    // The editor leaves the key handlers before it is hidden, so that a hidden pane gets no keys.
    GUI_KeyHandler::Remove(this);
    SetVisible(false, true);
}

void GUI_MIDIEditorPane::Layout()
{
    DM_MIDIMsg message;
    ReadMessage(message);
    // Everything but the kind button is hidden first, because the kind shown before may have used
    // parts that this one lacks.
    for (GUI_Pane* part :
         {static_cast<GUI_Pane*>(mChannelButton), static_cast<GUI_Pane*>(mParameterEntry1),
          static_cast<GUI_Pane*>(mParameterEntry2), static_cast<GUI_Pane*>(mTimeCodeEntry),
          static_cast<GUI_Pane*>(mChannelLabel), static_cast<GUI_Pane*>(mParameterLabel1),
          static_cast<GUI_Pane*>(mParameterLabel2)})
        part->SetVisible(false, false);
    mKindMenu->Update();
    // Remembers the kind laid out, for OnDraw to compare. It is set before the early return, so a
    // message of undefined kind, which shows the kind button alone, counts as laid out too.
    mShownKind = mKindMenu->GetStoredChoice();
    if (message.GetKind() == eMIDIMsgKind_NotDefined)
        return;
    const Plt_Point origin = GetOrigin();
    // Offsets are counted from the editor's own corner, and the origin is added for MoveTo.
    const auto place = [&origin](GUI_Pane* inPane, int32_t inX, int32_t inY)
    {
        inPane->MoveTo(origin.x + inX, origin.y + inY);
        inPane->SetVisible(true, false);
    };
    // From here x is the left edge of the next free place. With a kind button 100 wide it starts
    // at 109; a caption 18 wide puts a channel button 40 wide at 131, and x moves on to 179, a gap
    // of 8.
    int32_t x = mKindButton->GetWidth() + 9;
    if (message.IsChannelKind())
    {
        place(mChannelLabel, x, 5);
        const int32_t captionWidth = TextWidthIn(mChannelLabel->GetFont(), "Ch");
        place(mChannelButton, x + captionWidth + 4, 3);
        x += captionWidth + mChannelButton->GetWidth() + 12;
    }
    place(mParameterLabel1, x, 5);
    const int32_t firstWidth = ParameterTextWidth(mParameterLabel1->GetText());
    place(mParameterEntry1, x + firstWidth + 4, 4);
    // Only the result matters here: false means that this kind has no second parameter, and the
    // layout ends with the first.
    int32_t unused = 0;
    if (!message.GetNthParameter(2, unused))
        return;
    x += firstWidth + mParameterEntry1->GetWidth() + 12;
    place(mParameterLabel2, x, 5);
    x += ParameterTextWidth(mParameterLabel2->GetText()) + 4;
    // MMC Locate holds its time code in the second parameter, so the wider time code entry takes
    // the place of the numeric one.
    if (message.GetKind() == eMIDIMsgKind_MMCLocate)
        place(mTimeCodeEntry, x - 1, 4);
    else
        place(mParameterEntry2, x, 4);
}

bool GUI_MIDIEditorPane::OnKeyDown(uint32_t inKey, uint32_t, uint32_t)
{
    // Return with Control held is left for other handlers, like any other key.
    if (inKey != cKeyReturn || GUI_Utilities::IsControlKeyDown())
        return false;
    Close();
    return true;
}

bool GUI_MIDIEditorPane::OwnsHandler(const GUI_KeyHandler* inHandler) const
{
    // The two menus are children of their buttons and not of the editor, so they are tested by
    // name; the entries are found among the sub-panes below.
    if (inHandler == this || inHandler == mKindMenu || inHandler == mChannelMenu)
        return true;
    for (const GUI_Pane* part : mSubPaneList)
        if (inHandler == part)
            return true;
    return false;
}

bool GUI_MIDIEditorPane::WillGiveUpFocus(GUI_KeyHandler* inNewFocus)
{
    // Moving between the editor's own parts must not close it, so the focus is kept while the new
    // handler is one of them. For any other handler, or none, the editor hides and lets go.
    if (OwnsHandler(inNewFocus))
        return false;
    // The stack lets it go itself.
    SetVisible(false, true);
    return true;
}

void GUI_MIDIEditorPane::OnDraw()
{
    // The kind can change while the editor is open, through its own menu or from elsewhere, and
    // the parts must then be placed anew. Layout stores the new kind, so the next draw finds them
    // equal and does not lay out again.
    mKindMenu->Update();
    if (mKindMenu->GetStoredChoice() != mShownKind)
    {
        Layout();
        Invalidate(false, true);
    }
    DrawSunkenFrame();
}
