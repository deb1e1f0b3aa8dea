// The console options whose changes the pages hear as page commands: each option's property (or
// each element of an option array) gets one page-command behaviour with the option's event code,
// some of them also for the footer. Besides them: the effect pages' controls as indexed events,
// the link program's two entries as list events, the value texts of the console's controls (two
// of them taking turns), the mirror of a console flag in the GUI settings and the store-command
// observer.
#pragma once

#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"

#include <memory>

class DM_SharedConsole;
class GUI_PairedControlDisplay;

// An effect-page control (list kind 1 to 4: main, EQ, compressor, gate; record from 1) changed:
// the page on screen hears the kind and the record.
template <class T> class GUI_IndexedEventBehavior : public DM_ValueChangedBehavior<T>
{
public:
    GUI_IndexedEventBehavior(int32_t inKind, int32_t inIndex) : mKind(inKind), mIndex(inIndex) {}
    void OnValueChanged(DM_Property<T>*, const T*) override;

private:
    int32_t mKind;
    int32_t mIndex;
};

// Any change of the store command puts the filing operation in its stored state (3). Marks the
// property changed, so that the state is set once the GUI is in sync.
class GUI_StoreCommandObserver : public DM_ValueChangedBehavior<DM_StoreCommand>
{
public:
    static constexpr int32_t cStoredState = 3;
    explicit GUI_StoreCommandObserver(DM_Property<DM_StoreCommand>& inProperty);
    void OnValueChanged(DM_Property<DM_StoreCommand>*, const DM_StoreCommand*) override;
};

// Builds the behaviours; the paired display of the two monitoring levels is the caller's to keep.
[[nodiscard]] std::unique_ptr<GUI_PairedControlDisplay>
GUI_InstallPageHookBehaviors(DM_SharedConsole& inConsole);
