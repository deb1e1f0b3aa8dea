// Strip: one channel strip of the console (a channel, FX return, aux, group, matrix, ZK mix,
// mains strip or VCA), named by a type keyword and a number from 1. The object holds only the
// strip's identity: every call reads the console anew or requests the change on the strip's
// property, so the console's own rules, notifications and mix-engine updates apply as for a
// change from the screen. Controls are named by the scripts' control words
// (DM_JSBoolControlNames, DM_JSIntControlNames).
#pragma once

#include "LSCmn/Cmn_String.h"
#include "Mixcore/JS_ScriptEngine/Host/JS_Binding.h"
#include "Mixcore/Public/Model/DM_StripType.h"

#include <vector>

class DM_SharedConsole;

class JS_Strip : public JS_PrivateRecord
{
public:
    static const JS_ClassDef cClass;

    // (type keyword, number); an unknown keyword refuses the object, a number beyond the type's
    // strips gives a strip of type None.
    static bool Constructor(JS_Call& ioCall);
    static bool SetControlValue(JS_Call& ioCall);
    static bool GetControlValue(JS_Call& ioCall);
    static bool SetName(JS_Call& ioCall);
    static bool GetName(JS_Call& ioCall);
    static bool SetVCAAssignment(JS_Call& ioCall);
    static bool SetOscillator(JS_Call& ioCall);
    static bool SetGEQ(JS_Call& ioCall);
    static bool GetGEQ(JS_Call& ioCall);
    static bool GetControlRecallSafe(JS_Call& ioCall);
    static bool GetMeterValue(JS_Call& ioCall);
    static bool GetControlInfo(JS_Call& ioCall);
    static bool GetSideCount(JS_Call& ioCall);
    static bool GetType(JS_Call& ioCall);
    static bool GetNumber(JS_Call& ioCall);
    static bool GetPositionInInputLayout(JS_Call& ioCall);
    static bool IsBankSafed(JS_Call& ioCall);
    static bool SetBankSafe(JS_Call& ioCall);
    static bool ToggleBankSafe(JS_Call& ioCall);
    static bool Reset(JS_Call& ioCall);
    static bool GetControlNameArray(JS_Call& ioCall);
    static bool GetBoolControlNameArray(JS_Call& ioCall);
    static bool GetIntControlNameArray(JS_Call& ioCall);

    // Type 1 to 8 of a keyword (blanks, hyphens and letter case ignored); 0, with a trace line,
    // for another.
    static int32_t GetStripTypeByName(const Cmn_String& inName);
    // The keyword of type 1 to 8; empty for another.
    static Cmn_String GetStripTypeName(int32_t inType);
    // Makes the Strip object of the strip the call's result; a strip that no keyword names
    // reports "<inCaller> - Failed to construct Strip object" and gives false.
    static bool ConstructFor(JS_Call& ioCall, DM_StripType inStrip, const char* inCaller);
    // The on/off (continuous) control number of a control word (blanks and letter case
    // ignored); -1 for a word that names none.
    static int32_t GetBoolControlID(const Cmn_String& inName);
    static int32_t GetIntControlID(const Cmn_String& inName);
    // The words of each table in ascending byte order, aliases included.
    static std::vector<Cmn_String> GetBoolControlNames();
    static std::vector<Cmn_String> GetIntControlNames();
    // dB of a meter level word (2^17 units per factor of two, 0 at +20 dB), held to -70..80.
    static double MeterLevelToDB(int32_t inLevel);

    DM_StripType GetStripType() const { return mStripType; }

private:
    explicit JS_Strip(DM_StripType inStrip) : mStripType(inStrip) {}

    const DM_StripType mStripType;
};

// What GetControlInfo reports of one control of a strip.
struct JS_StripControlInfo
{
    bool mUsable = false;
    int32_t mMin = 0;
    int32_t mMax = 0;
    int32_t mIncrement = 0;
    bool mLinked = false;
    bool mIsLeft = true;
};

// The control-word rules: whether a control of the strip can be used now, whether it follows its
// partner strip's, and the recall-safe state of the control's data.
class JS_StripControls
{
public:
    // A word that names no control is traced ("Invalid control name").
    static JS_StripControlInfo Describe(DM_SharedConsole& inConsole, DM_StripType inStrip,
                                        const Cmn_String& inName);
    // The strip's data under the control's recall-safe scope is kept from recalls (or the strip's
    // own safe switch is on). A word that names no control, or one without a scope, is traced and
    // gives false.
    static bool IsRecallSafe(DM_SharedConsole& inConsole, DM_StripType inStrip,
                             const Cmn_String& inName);
};
