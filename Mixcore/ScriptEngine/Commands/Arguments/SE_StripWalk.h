// The walk of the commands that take a strip kind S and a strip number N: the kinds of S's range,
// and in each the strips that N names (0: all of them), one at a time. A kind or number argument
// written as a variable name is also a loop variable: before each strip is handled the kind
// variable holds the strip's kind code and the number variable its number, so that the command's
// other arguments, evaluated per strip, can depend on the strip; at the end each variable gets
// back the value its argument had at the start.
#pragma once

#include "LSCmn/Cmn_String.h"
#include "Mixcore/Public/Model/DM_StripType.h"
#include "Mixcore/ScriptEngine/Core/SE_Value.h"

#include <cstdint>
#include <functional>

class DM_Strip;

struct SE_WalkedStrip
{
    int32_t mKind;
    int32_t mNumber;
    DM_StripType mStripType;
    DM_Strip* mStrip;
    // The walk of this kind covers more than one strip.
    bool mSeveral;
};

class SE_StripWalk
{
public:
    // inKindWord, inNumberWord: the argument tokens. Without inKeepVariables no loop variable is
    // kept.
    SE_StripWalk(const char* inKindWord, const char* inNumberWord, bool inKeepVariables);
    ~SE_StripWalk();
    SE_StripWalk(const SE_StripWalk&) = delete;
    SE_StripWalk& operator=(const SE_StripWalk&) = delete;

    // The kind argument names some kind (else it has warned, and nothing is walked).
    bool HasKinds() const { return mHasKinds; }
    // The kinds of the range, in order.
    void ForEachKind(const std::function<void(int32_t inKind)>& inVisit) const;
    // Every strip of the walk, the loop variables set before each; a number out of range warns
    // once per kind and skips that kind. With inKinds, only the kinds it accepts are walked (the
    // others pass without a message).
    void ForEachStrip(const std::function<void(const SE_WalkedStrip&)>& inVisit,
                      const std::function<bool(int32_t inKind)>& inKinds = {});
    // Sets the number variable (when there is one) to a strip number.
    void SetNumberVariable(int32_t inNumber);
    const SE_Value& GetNumberValue() const { return mNumberValue; }

private:
    void SetVariable(const Cmn_String& inName, int32_t inValue);

    SE_Value mKindValue;
    SE_Value mNumberValue;
    Cmn_String mKindVariable;
    Cmn_String mNumberVariable;
    int32_t mFirstKind = 0;
    int32_t mLastKind = -1;
    bool mHasKinds = false;
};
