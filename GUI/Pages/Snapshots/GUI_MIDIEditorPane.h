// The editor of one MIDI message of the target snapshot, laid over its row of the MIDI list: the
// message's kind, and as the kind has them its channel and one or two parameters (the Locate time
// as a time code). It keeps no copy of the message: every control reads message index + 1 of the
// target snapshot whenever it draws or is asked, and every change goes at once to the data model
// as the replace command {6, 3, target, message number, packed message}. It lays itself out
// again whenever the message's kind changes, whoever changed it. Main thread only.
#pragma once

#include "GUI/Toolkit/Menus/GUI_PopupMenuPane.h"
#include "GUI/Toolkit/Panes/GUI_EditorPane.h"
#include "GUI/Toolkit/Text/GUI_NumericEditInterface.h"
#include "GUI/Toolkit/Text/GUI_TextPane.h"
#include "GUI/Toolkit/Text/GUI_TimeCodeEditInterface.h"
#include "Mixcore/Public/Vocabulary/DM_MIDIMsg.h"

#include <cstdint>

class GUI_ActionButton;
class GUI_MIDIEditorPane;
class GUI_NumericTextEntry;
class GUI_TimeCodeEntry;

// A new message of a kind: channel 0, parameters 0, and device 127 (all devices) for the
// machine-control kinds.
DM_MIDIMsg GUI_NewMIDIMessage(int32_t inKind);

// The kind menu: the sixteen kinds, answering kind + 1; a new kind replaces the whole message.
class GUI_MIDIKindMenuPane : public GUI_PopupMenuPane
{
public:
    GUI_MIDIKindMenuPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                         Plt_Size inSize, GUI_MIDIEditorPane* inEditor);
    int32_t GetChoice() override;
    bool IsEnabled() override;
    void UpdateText() override;
    void SetChoice(int32_t inChoice, int32_t inA, int32_t inB) override;
    GUI_PopupMenu* BuildMenu(uint32_t inFlags, int32_t& outA, int32_t& outB) override;

private:
    GUI_MIDIEditorPane* mEditor;
};

// The channel menu: 1 to 16, answering the channel + 1.
class GUI_MIDIChannelMenuPane : public GUI_PopupMenuPane
{
public:
    GUI_MIDIChannelMenuPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                            Plt_Size inSize, GUI_MIDIEditorPane* inEditor);
    int32_t GetChoice() override;
    bool IsEnabled() override;
    void UpdateText() override;
    void SetChoice(int32_t inChoice, int32_t inA, int32_t inB) override;
    GUI_PopupMenu* BuildMenu(uint32_t inFlags, int32_t& outA, int32_t& outB) override;

private:
    GUI_MIDIEditorPane* mEditor;
};

// Parameter 1 or 2 of the message, 0 to 127; a value is stored as its low 8 bits.
class GUI_MIDIParameterNI : public GUI_NumericEditInterface
{
public:
    GUI_MIDIParameterNI(GUI_MIDIEditorPane* inEditor, int32_t inNth)
        : mEditor(inEditor), mNth(inNth)
    {
    }
    int32_t GetValue() override;
    void SetValue(int32_t inValue) override;
    Cmn_String GetText() override;
    int32_t GetMinimum() override { return 0; }
    int32_t GetMaximum() override { return 127; }
    int32_t GetStepSize(bool) override { return 1; }

private:
    GUI_MIDIEditorPane* mEditor;
    int32_t mNth;
};

// The Locate time (parameter 2), written at the console's MIDI time-code frame rate.
class GUI_MIDITimeCodeNI : public GUI_TimeCodeEditInterface
{
public:
    explicit GUI_MIDITimeCodeNI(GUI_MIDIEditorPane* inEditor) : mEditor(inEditor) {}
    Cmn_String GetText() override;
    void SetTimeCode(DM_TimeCode inTimeCode) override;
    void GetTimeCode(DM_TimeCode& outTimeCode) override;

private:
    GUI_MIDIEditorPane* mEditor;
};

// The name of parameter 1 or 2 of the message's kind.
class GUI_MIDIParameterLabel : public GUI_TextPane
{
public:
    GUI_MIDIParameterLabel(CGUIPage* inOwner, GUI_Pane* inParent, GUI_MIDIEditorPane* inEditor,
                           int32_t inNth);
    Cmn_String GetText() const override;

private:
    GUI_MIDIEditorPane* mEditor;
    int32_t mNth;
};

class GUI_MIDIEditorPane : public GUI_EditorPane
{
public:
    static constexpr Plt_Colour cEntryText = 0xE0E0E0;
    static constexpr Plt_Colour cEntryBackground = 0x433F3E;

    GUI_MIDIEditorPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                       Plt_Size inSize);

    void SetMessageIndex(int32_t inIndex) { mMessageIndex = inIndex; }
    int32_t GetMessageIndex() const { return mMessageIndex; }
    // Lays out, takes the key focus, comes to the front and shows.
    void Open();
    void Close();
    void Layout();
    // The message edited now; false (and "Not Defined") when it cannot be read.
    bool ReadMessage(DM_MIDIMsg& outMessage) const;
    // {6, 3, target, index + 1, packed}; nothing without a target.
    void SendReplace(const DM_MIDIMsg& inMessage) const;

    bool OnKeyDown(uint32_t inKey, uint32_t inRepeat, uint32_t inFlags) override;
    bool WillGiveUpFocus(GUI_KeyHandler* inNewFocus) override;
    bool WantsKeyFocus() override { return true; }
    bool OnLButtonDown(uint32_t, int32_t, int32_t) override { return true; }
    void OnDraw() override;

    GUI_MIDIKindMenuPane* GetKindMenu() const { return mKindMenu; }
    GUI_MIDIChannelMenuPane* GetChannelMenu() const { return mChannelMenu; }
    GUI_NumericTextEntry* GetParameterEntry(int32_t inNth) const
    {
        return inNth == 1 ? mParameterEntry1 : mParameterEntry2;
    }
    GUI_MIDIParameterLabel* GetParameterLabel(int32_t inNth) const
    {
        return inNth == 1 ? mParameterLabel1 : mParameterLabel2;
    }
    GUI_TimeCodeEntry* GetTimeCodeEntry() const { return mTimeCodeEntry; }
    GUI_Pane* GetChannelButton() const;
    GUI_Pane* GetChannelLabel() const { return mChannelLabel; }
    GUI_MIDIParameterNI& GetParameterInterface(int32_t inNth)
    {
        return inNth == 1 ? mParameter1 : mParameter2;
    }
    GUI_MIDITimeCodeNI& GetTimeCodeInterface() { return mTimeCode; }

private:
    // Whether the handler is this editor or one of its parts.
    bool OwnsHandler(const GUI_KeyHandler* inHandler) const;

    int32_t mMessageIndex = -1;
    int32_t mShownKind = -1;
    GUI_MIDIParameterNI mParameter1{this, 1};
    GUI_MIDIParameterNI mParameter2{this, 2};
    GUI_MIDITimeCodeNI mTimeCode{this};
    GUI_ActionButton* mKindButton = nullptr;
    GUI_MIDIKindMenuPane* mKindMenu = nullptr;
    GUI_ActionButton* mChannelButton = nullptr;
    GUI_MIDIChannelMenuPane* mChannelMenu = nullptr;
    GUI_TextPane* mChannelLabel = nullptr;
    GUI_MIDIParameterLabel* mParameterLabel1 = nullptr;
    GUI_MIDIParameterLabel* mParameterLabel2 = nullptr;
    GUI_NumericTextEntry* mParameterEntry1 = nullptr;
    GUI_NumericTextEntry* mParameterEntry2 = nullptr;
    GUI_TimeCodeEntry* mTimeCodeEntry = nullptr;
};
