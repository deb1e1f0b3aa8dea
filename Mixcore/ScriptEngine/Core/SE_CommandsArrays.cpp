// Arrays over ordinary variables: element i of array A is the variable "a#i", element (i, j)
// "a#i#j" (lower case, so "g_" arrays are global and the rest live in the current scope). The
// commands SetArray, GetArray, SetArray2 and GetArray2 take their operands from their words, the
// operations of the same names from the value stack.
#include "Mixcore/ScriptEngine/Core/SE_ArgumentCheck.h"
#include "Mixcore/ScriptEngine/Core/SE_Command.h"
#include "Mixcore/ScriptEngine/Core/SE_CommandWords.h"
#include "Mixcore/ScriptEngine/Core/SE_HelpLine.h"
#include "Mixcore/ScriptEngine/Core/SE_Operation.h"
#include "Mixcore/ScriptEngine/Core/SE_ScriptEngine.h"

#include <string>
#include <vector>

namespace
{
constexpr const char* cArrayCategory = "Variable Handling";

// The element's variable name, or false after the script error when the array's name is not an
// identifier.
bool ElementName(const Cmn_String& inArray, const std::vector<int32_t>& inIndexes,
                 Cmn_String& outName)
{
    // The name is checked alone, before any index is joined to it. On failure outName stays as it
    // was, so a caller must test the result before using it.
    if (!SE_IsIdentifier(inArray.c_str()))
    {
        gSE_ScriptEngine.ScriptError("\"%s\" is not a valid name for an array.", inArray.c_str());
        return false;
    }
    std::string name = inArray.c_str();
    // Indexes are joined as decimal text with no range check, so gaps and negative numbers are
    // possible: "Gains" with 3 gives "gains#3", "levels" with 2 and -1 gives "levels#2#-1".
    for (const int32_t index : inIndexes)
        name += "#" + std::to_string(index);
    outName = SE_LowerCased(name.c_str());
    return true;
}

// The element the words name: the array word's value, then each index word's (evaluated only for
// a valid name).
bool ElementOfWords(const SE_Parameters& inWords, uint32_t inIndexCount, Cmn_String& outName)
{
    Cmn_String array;
    gSE_ScriptEngine.EvalString(inWords[1], array);
    std::vector<int32_t> indexes;
    // With a bad name the index words are not run, so they have no side effects; ElementName is
    // then called with no indexes, just to raise the script error.
    if (SE_IsIdentifier(array.c_str()))
        for (uint32_t i = 0; i < inIndexCount; ++i)
            indexes.push_back(gSE_ScriptEngine.EvalInteger(inWords[2 + i]));
    return ElementName(array, indexes, outName);
}

// SetArray S N E and SetArray2 S N1 N2 E.
class SE_CommandSetArrayElement : public SE_Command
{
public:
    SE_CommandSetArrayElement(const SE_Parameters& inWords, uint32_t inIndexCount)
        : mWords(inWords), mIndexCount(inIndexCount)
    {
        // E starts right after the last index: at word 3 for one index, at word 4 for two (word 0
        // is the command itself).
        mExpression.CopyFrom(inWords, 2 + inIndexCount);
    }
    bool Execute() override
    {
        Cmn_String element;
        // A bad name ends the command before E is evaluated, so the values E would push or pop
        // stay as they are.
        if (!ElementOfWords(mWords, mIndexCount, element))
            return true;
        // Called for its effect alone: it creates a missing element, so an E that reads the
        // element being set finds the number 0 there.
        gSE_ScriptEngine.GetVariable(element);
        const SE_Value value = SE_EvaluateExpressionWords(mExpression);
        // The element is looked up afresh, since E has run in between and may itself have changed
        // variables; no reference is held across the evaluation.
        gSE_ScriptEngine.GetVariable(element) = value;
        return true;
    }

private:
    // Kept as words, not as values: the array's name and the indexes are evaluated at each run, so
    // one line in a loop can reach a different element each time.
    const SE_Parameters mWords;
    const uint32_t mIndexCount;
    SE_Parameters mExpression;
};

// GetArray S N V and GetArray2 S N1 N2 V: a missing element warns and leaves V as it was.
class SE_CommandGetArrayElement : public SE_Command
{
public:
    // V is the word after the last index, word 3 or 4. Unlike the array and the indexes it is a
    // fixed name, so it is lower-cased once, here.
    SE_CommandGetArrayElement(const SE_Parameters& inWords, uint32_t inIndexCount)
        : mWords(inWords), mIndexCount(inIndexCount),
          mVariable(SE_LowerCased(inWords[2 + inIndexCount]))
    {
    }
    bool Execute() override
    {
        Cmn_String element;
        if (!ElementOfWords(mWords, mIndexCount, element))
        {
            // A bad array name sets V to 0, whereas a missing element does not touch it.
            gSE_ScriptEngine.GetVariable(mVariable).SetNumber(0);
            return true;
        }
        SE_Value value;
        // The value goes through a local, so V is looked up, and created if need be, only once the
        // element is known to exist. The last argument asks for the warning.
        if (gSE_ScriptEngine.GetVariableValue(element, value, true))
            gSE_ScriptEngine.GetVariable(mVariable) = value;
        return true;
    }

private:
    const SE_Parameters mWords;
    const uint32_t mIndexCount;
    const Cmn_String mVariable;
};

class SE_CommandSetArray : public SE_CommandSetArrayElement
{
public:
    explicit SE_CommandSetArray(const SE_Parameters& inWords)
        : SE_CommandSetArrayElement(inWords, 1)
    {
    }
    static SE_Command* Create(const SE_Parameters& inWords)
    {
        // Only S and N are required. Without words for E the value already on top of the stack is
        // stored: "Push 7" and then "SetArray "gains" 3" sets gains#3 to 7.
        return SE_CheckLeadingWords(inWords, 2, {eSE_WordType_String, eSE_WordType_Number})
                   ? new SE_CommandSetArray(inWords)
                   : nullptr;
    }
    static void Help()
    {
        SE_HelpLine("SetArray S N E",
                    "Evaluate E and set the Nth value of the array S to the value.",
                    gSE_HelpLinked);
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandSetArray::sRegistration(
    "SetArray", cArrayCategory, &SE_CommandSetArray::Create, &SE_CommandSetArray::Help,
    "SetArray \"gains\" 3 -12 // the 3rd value of the array gains is -12");

class SE_CommandGetArray : public SE_CommandGetArrayElement
{
public:
    explicit SE_CommandGetArray(const SE_Parameters& inWords)
        : SE_CommandGetArrayElement(inWords, 1)
    {
    }
    static SE_Command* Create(const SE_Parameters& inWords)
    {
        // Exactly three arguments, as there is no expression at the end; the constructor relies on
        // this check when it reads word 3.
        return SE_CheckArguments(inWords, 3, 3, eSE_WordType_String, eSE_WordType_Number,
                                 eSE_WordType_Variable)
                   ? new SE_CommandGetArray(inWords)
                   : nullptr;
    }
    static void Help()
    {
        SE_HelpLine("GetArray S N V", "Return in V the Nth value of the array S.", gSE_HelpLinked);
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandGetArray::sRegistration(
    "GetArray", cArrayCategory, &SE_CommandGetArray::Create, &SE_CommandGetArray::Help,
    "GetArray \"gains\" 3 gain // gain is the 3rd value of the array gains");

// In "SetArray2 "levels" 2 5 0" words 2 and 3 are the indexes and E starts at word 4, so
// levels#2#5 becomes 0.
class SE_CommandSetArray2 : public SE_CommandSetArrayElement
{
public:
    explicit SE_CommandSetArray2(const SE_Parameters& inWords)
        : SE_CommandSetArrayElement(inWords, 2)
    {
    }
    static SE_Command* Create(const SE_Parameters& inWords)
    {
        return SE_CheckLeadingWords(inWords, 3,
                                    {eSE_WordType_String, eSE_WordType_Number, eSE_WordType_Number})
                   ? new SE_CommandSetArray2(inWords)
                   : nullptr;
    }
    static void Help()
    {
        SE_HelpLine("SetArray2 S N1 N2 E",
                    "Evaluate E and set the N1th/N2th value of the array S to the value.",
                    gSE_HelpLinked);
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandSetArray2::sRegistration(
    "SetArray2", cArrayCategory, &SE_CommandSetArray2::Create, &SE_CommandSetArray2::Help,
    "SetArray2 \"levels\" 2 5 0 // the value 2/5 of the array levels is 0");

class SE_CommandGetArray2 : public SE_CommandGetArrayElement
{
public:
    explicit SE_CommandGetArray2(const SE_Parameters& inWords)
        : SE_CommandGetArrayElement(inWords, 2)
    {
    }
    static SE_Command* Create(const SE_Parameters& inWords)
    {
        // The fourth argument must be present, because the base constructor reads V from word 4.
        return SE_CheckArguments(inWords, 4, 4, eSE_WordType_String, eSE_WordType_Number,
                                 eSE_WordType_Number, eSE_WordType_Variable)
                   ? new SE_CommandGetArray2(inWords)
                   : nullptr;
    }
    static void Help()
    {
        SE_HelpLine("GetArray2 S N1 N2 V", "Return in V the N1th/N2th value of the array S.",
                    gSE_HelpLinked);
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandGetArray2::sRegistration(
    "GetArray2", cArrayCategory, &SE_CommandGetArray2::Create, &SE_CommandGetArray2::Help,
    "GetArray2 \"levels\" 2 5 level // level is the value 2/5 of the array levels");

// The operations pop the indexes (the last first), then the array's name.
bool PopElement(int inIndexCount, Cmn_String& outName)
{
    std::vector<int32_t> indexes(static_cast<size_t>(inIndexCount));
    // Filled from the back because the last index is on top: after "levels" 2 5 the first pop puts
    // 5 in indexes[1], the next puts 2 in indexes[0], and the name comes last, giving levels#2#5.
    for (auto index = indexes.rbegin(); index != indexes.rend(); ++index)
        *index = SE_PopInteger();
    return ElementName(SE_PopText(), indexes, outName);
}

template <int inIndexCount> void SetElement()
{
    Cmn_String element;
    // The indexes and the name lie above the value, so they have to be popped first.
    const bool named = PopElement(inIndexCount, element);
    SE_Value value;
    // Popped even when the name was bad, so that the operation uses up its value operand either
    // way.
    gSE_ScriptEngine.PopValue(value);
    if (named)
        gSE_ScriptEngine.GetVariable(element) = value;
}

// A missing element is created, so that it pushes the number 0.
template <int inIndexCount> void GetElement()
{
    Cmn_String element;
    // With a bad name nothing is pushed, though the operands are gone from the stack. Unlike the
    // GetArray command, a missing element brings no warning here.
    if (PopElement(inIndexCount, element))
        gSE_ScriptEngine.PushValue(gSE_ScriptEngine.GetVariable(element));
}

// The template argument is the number of indexes to pop. In the help texts S[1] is the top of the
// stack, so for two indexes S[1] is the second one and S[2] the first.
const SE_OperationRegistration cArrayOperations[] = {
    {"SetArray", cArrayCategory, &SetElement<1>, "Set the S[1]th value of the array S[2] to S[3].",
     "Push -12 \"gains\" 3 $SetArray // the 3rd value of the array gains is -12"},
    {"GetArray", cArrayCategory, &GetElement<1>, "Get the S[1]th value of the array S[2].",
     "Set gain \"gains\" 3 $GetArray // gain is the 3rd value of the array gains"},
    {"SetArray2", cArrayCategory, &SetElement<2>,
     "Set the S[2]/S[1]th value of the array S[3] to S[4].",
     "Push 0 \"levels\" 2 5 $SetArray2 // the value 2/5 of the array levels is 0"},
    {"GetArray2", cArrayCategory, &GetElement<2>, "Get the S[2]/S[1]th value of the array S[3].",
     "Set level \"levels\" 2 5 $GetArray2 // level is the value 2/5 of the array levels"},
};
} // namespace
