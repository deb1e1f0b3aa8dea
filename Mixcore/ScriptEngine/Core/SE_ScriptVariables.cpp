// The script's variables with their global and local scopes, the value stack, and the services
// with which commands evaluate their words, references followed and reference loops guarded.
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/ScriptEngine/Core/SE_Operation.h"
#include "Mixcore/ScriptEngine/Core/SE_ScriptEngine.h"
#include "Mixcore/ScriptEngine/Core/SE_WordType.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{
// Bounds two separate things: the recursion of ResolveName and the number of replacements in
// Dereference.
constexpr int cMaxNesting = 100;
// Nesting of ResolveName; one evaluation runs at a time, on the event thread.
int sResolveDepth = 0;

// Expects a lower-cased name. A script's "G_Count" passes through LowerCased first and so is the
// global "g_count"; the bare "g_" counts as global as well.
bool IsGlobalName(const Cmn_String& inName)
{
    return inName.GetLength() >= 2 && inName[0] == 'g' && inName[1] == '_';
}

// "* " followed by text: a text to split and evaluate.
bool IsEvaluation(const char* inText)
{
    return inText[0] == '*' && SE_IsBlank(inText[1]);
}

// Names written in a script go through this before they are looked up, which makes variables
// independent of case; a map key with capitals would not be found by them.
Cmn_String LowerCased(const char* inText)
{
    Cmn_String name(inText);
    name.ToLower();
    return name;
}

bool IsWordStart(char inChar)
{
    // The cast is needed because isalpha is undefined for negative values, which a plain char can
    // hold for characters beyond ASCII.
    return std::isalpha(static_cast<unsigned char>(inChar)) || inChar == '_';
}
} // namespace

// Leaves one local scope holding a "p_count" of 0, so that a script run without arguments can read
// it and PopScope has a scope that must stay.
void SE_ScriptEngine::ResetVariables()
{
    // Recorded slots point at values that are destroyed below; the new generation marks them as
    // out of date.
    ++mScopeGeneration;
    mGlobalVariables.clear();
    mLocalVariablesList.clear();
    mLocalVariables = &mLocalVariablesList.emplace_back();
    (*mLocalVariables)["p_count"].SetNumber(0);
    mStack.clear();
    mStack.reserve(300);
}

// The name alone decides between the global map and the current scope. Without a current scope the
// failed check is reported and the globals serve instead, so callers always get a map.
SE_VariableMap& SE_ScriptEngine::MapOf(const Cmn_String& inName)
{
    if (IsGlobalName(inName))
        return mGlobalVariables;
    if (!Cmn_VERIFY(mLocalVariables))
        return mGlobalVariables;
    return *mLocalVariables;
}

// Looks in the map the name belongs to and, when values are inherited, in the enclosing scopes. An
// inherited value is copied into the current scope and the copy returned: with x = 5 outside,
// setting x to 6 inside leaves the outer 5 as it was.
SE_Value* SE_ScriptEngine::FindInScopes(const Cmn_String& inName, bool inCopyInward)
{
    SE_VariableMap& map = MapOf(inName);
    const auto found = map.find(inName);
    if (found != map.end())
        return &found->second;
    if (&map == &mGlobalVariables || !mInheritValues || mLocalVariablesList.size() < 2 ||
        !inCopyInward)
        return nullptr;
    // Begins one scope further out, since the current one was searched already, and goes outward,
    // so that the nearest enclosing value wins.
    for (auto scope = std::next(mLocalVariablesList.rbegin()); scope != mLocalVariablesList.rend();
         ++scope)
    {
        const auto outer = scope->find(inName);
        // From now on the copy is found first, so later changes of the outer variable are no
        // longer seen from this scope.
        if (outer != scope->end())
            return &(map[inName] = outer->second);
    }
    return nullptr;
}

// Creates the variable in its own map if it is missing. A value inherited by copy counts as one
// that existed.
SE_Value& SE_ScriptEngine::FindVariable(const Cmn_String& inName, bool& outExisted)
{
    SE_Value* value = FindInScopes(inName, true);
    outExisted = value != nullptr;
    return value ? *value : MapOf(inName)[inName];
}

SE_Value& SE_ScriptEngine::GetVariable(const Cmn_String& inName)
{
    bool existed = false;
    return FindVariable(inName, existed);
}

// Stores the address together with the generation of the scopes it was found in; each change of
// the current scope must raise mScopeGeneration, or slots would lead into another scope's
// variable. This also relies on the map keeping its values in place while others are inserted.
SE_Value* SE_ScriptEngine::Record(SE_Value* inValue, SE_VariableSlot& outSlot) const
{
    // Without a current scope each lookup reports that again: nothing is recorded then.
    if (inValue && mLocalVariables)
    {
        outSlot.mValue = inValue;
        outSlot.mGeneration = mScopeGeneration;
    }
    return inValue;
}

#ifndef NDEBUG
// Compares a slot with a fresh lookup in debug builds. The current map is enough, since an
// inherited value was copied there before it was recorded.
void SE_ScriptEngine::CheckSlot(const Cmn_String& inName, const SE_VariableSlot& inSlot)
{
    SE_VariableMap& map = MapOf(inName);
    const auto found = map.find(inName);
    Cmn_ASSERT(found != map.end() && &found->second == inSlot.mValue);
}
#endif

SE_Value* SE_ScriptEngine::FindAndRecord(const Cmn_String& inName, SE_VariableSlot& outSlot)
{
    return Record(FindInScopes(inName, true), outSlot);
}

SE_Value& SE_ScriptEngine::GetVariable(const Cmn_String& inName, SE_VariableSlot& ioSlot)
{
    if (SE_Value* value = FindVariableSlot(inName, ioSlot))
        return *value;
    // Reached when no scope has the variable: it is created empty, and its new address is recorded
    // for the next use.
    return *Record(&MapOf(inName)[inName], ioSlot);
}

// A missing variable clears the output and returns false. Through FindInScopes even this read can
// copy an outer value into the current scope.
bool SE_ScriptEngine::GetVariableValue(const Cmn_String& inName, SE_Value& outValue, bool inWarn)
{
    if (const SE_Value* value = FindInScopes(inName, true))
    {
        outValue = *value;
        return true;
    }
    if (inWarn)
        ScriptWarning("Taking the value of '%s' which isn't initialized.", inName.c_str());
    outValue.Clear();
    return false;
}

// Searches every local scope from the innermost outward, whatever mInheritValues says, and copies
// nothing inward. Unlike GetVariableValue it leaves the output untouched when nothing is found.
bool SE_ScriptEngine::GetVariableValueInAnyScope(const Cmn_String& inName, SE_Value& outValue,
                                                 bool inWarn)
{
    if (IsGlobalName(inName) || !Cmn_VERIFY(mLocalVariablesList.size() > 0))
    {
        const auto found = mGlobalVariables.find(inName);
        if (found != mGlobalVariables.end())
        {
            outValue = found->second;
            return true;
        }
    }
    else
        for (auto scope = mLocalVariablesList.rbegin(); scope != mLocalVariablesList.rend();
             ++scope)
        {
            const auto found = scope->find(inName);
            if (found != scope->end())
            {
                outValue = found->second;
                return true;
            }
        }
    if (inWarn)
        ScriptWarning("Taking the value of '%s' which isn't initialized.", inName.c_str());
    return false;
}

// Opens the scope of a called script with its arguments as p_1, p_2 and so on. A word that yields
// no value is skipped and the rest move up: if the second of three fails, p_count is 2 and the
// third word's value is p_2.
void SE_ScriptEngine::PushCallScope(const SE_Parameters& inWords, uint32_t inFirst)
{
    // Evaluated in full before the new scope exists, because the words refer to the caller's
    // variables.
    std::vector<SE_Value> arguments;
    for (uint32_t i = inFirst; i < inWords.Size(); ++i)
    {
        SE_Value value;
        if (EvaluateWord(inWords[i], value))
            arguments.push_back(value);
    }
    ++mScopeGeneration;
    mLocalVariables = &mLocalVariablesList.emplace_back();
    (*mLocalVariables)["p_count"].SetNumber(static_cast<double>(arguments.size()));
    // The names count from 1, so index 0 becomes p_1.
    for (size_t i = 0; i < arguments.size(); ++i)
        (*mLocalVariables)[Cmn_String("p_") + Cmn_String(static_cast<uint32_t>(i + 1))] =
            arguments[i];
}

// Returns to the enclosing scope. The outermost scope is never removed: a pop too many sets the
// current command past the last one instead.
void SE_ScriptEngine::PopScope()
{
    if (!Cmn_VERIFY(mLocalVariablesList.size() > 1))
    {
        mCurrentCommand = GetCommandCount();
        return;
    }
    ++mScopeGeneration;
    mLocalVariablesList.pop_back();
    // The old pointer led to the scope just destroyed, so it must be set anew before the next
    // lookup.
    mLocalVariables = &mLocalVariablesList.back();
}

void SE_ScriptEngine::PushText(const char* inText)
{
    mStack.emplace_back().SetText(inText);
}

// An empty stack warns, clears the output and returns false, so the output never keeps an older
// value.
bool SE_ScriptEngine::PopValue(SE_Value& outValue)
{
    if (mStack.empty())
    {
        ScriptWarning("The stack is empty!");
        outValue.Clear();
        return false;
    }
    outValue = std::move(mStack.back());
    mStack.pop_back();
    return true;
}

template <typename T> bool SE_ScriptEngine::PopAs(T& outValue, T (SE_Value::*inForm)() const)
{
    // A number's forms evaluate nothing: it is read where it stands. A text is taken off first,
    // as what its forms evaluate uses the stack.
    if (!mStack.empty() && mStack.back().IsNumber())
    {
        outValue = (mStack.back().*inForm)();
        mStack.pop_back();
        return true;
    }
    // From here the value is off the stack, even if its conversion then evaluates further words.
    // An empty stack gives the type's zero or empty value.
    SE_Value value;
    if (!PopValue(value))
    {
        outValue = T();
        return false;
    }
    outValue = (value.*inForm)();
    return true;
}

bool SE_ScriptEngine::PopText(Cmn_String& outText)
{
    return PopAs(outText, &SE_Value::AsString);
}

bool SE_ScriptEngine::PopInteger(int32_t& outValue)
{
    return PopAs(outValue, &SE_Value::AsInteger);
}

bool SE_ScriptEngine::PopInt64(int64_t& outValue)
{
    return PopAs(outValue, &SE_Value::AsInt64);
}

bool SE_ScriptEngine::PopDouble(double& outValue)
{
    return PopAs(outValue, &SE_Value::AsDouble);
}

bool SE_ScriptEngine::PopBool(bool& outValue)
{
    return PopAs(outValue, &SE_Value::AsBool);
}

// Joins the values from inFirst up to the top, the lowest first, and removes them.
Cmn_String SE_ScriptEngine::TakeStackText(uint32_t inFirst)
{
    Cmn_String text;
    for (size_t i = inFirst; i < mStack.size(); ++i)
        text += mStack[i].AsString();
    // Without this test a stack shorter than inFirst would grow: 2 values and an inFirst of 5
    // would become 5 values.
    if (inFirst < mStack.size())
        mStack.resize(inFirst);
    return text;
}

// The first character decides what the word is, and the order of the tests matters: whatever
// SE_StartsNumber accepts is a number and is not tried as an operation. PrepareWord sorts words by
// the same marks, so the two must be changed together.
bool SE_ScriptEngine::EvaluateWord(const char* inWord, SE_Value& outValue)
{
    if (!inWord || !*inWord)
    {
        outValue.Clear();
        return false;
    }
    if (*inWord == '"')
    {
        const size_t length = std::strlen(inWord);
        Cmn_String text;
        // Drops the first and last characters, taken to be the quotes: a word of 5 characters
        // gives 3. A lone quote has length 1 and gives an empty text instead of a negative length.
        text.Set(inWord + 1, length >= 2 ? static_cast<int32_t>(length - 2) : 0);
        outValue.SetText(text);
        return true;
    }
    if (*inWord == '\'')
    {
        outValue.SetNumber(EvaluateExpression(inWord));
        return true;
    }
    if (SE_StartsNumber(inWord))
    {
        outValue.SetNumber(std::strtod(inWord, nullptr));
        return true;
    }
    if (IsWordStart(*inWord))
    {
        // The result is not used: an unset variable warns and yields a cleared value, yet the word
        // counts as evaluated.
        GetVariableValue(LowerCased(inWord), outValue, true);
        return true;
    }
    // An operation leaves its result on the stack, from where it is fetched. The leading '$' is
    // optional and not part of the name.
    if (SE_RunOperation(*inWord == '$' ? inWord + 1 : inWord))
        return PopValue(outValue);
    outValue.Clear();
    return false;
}

// What a word is; a word left eFromText is evaluated from its text when it is pushed (an
// expression not compiled, an unknown operation: their errors are told then).
SE_PreparedWord SE_ScriptEngine::PrepareWord(const char* inWord) const
{
    using EKind = SE_PreparedWord::EKind;
    SE_PreparedWord word;
    if (!inWord || !*inWord)
        return word;
    if (IsWordStart(*inWord))
    {
        word.mKind = EKind::eVariable;
        word.mText = LowerCased(inWord);
    }
    else if (*inWord == '"')
    {
        const size_t length = std::strlen(inWord);
        word.mKind = EKind::eText;
        word.mText.Set(inWord + 1, length >= 2 ? static_cast<int32_t>(length - 2) : 0);
    }
    else if (*inWord == '\'')
    {
        // Only an expression already compiled is taken here; another is left to EvaluateExpression
        // when the word is pushed.
        word.mExpression = FindCompiledExpression(inWord);
        word.mKind = word.mExpression ? EKind::eExpression : EKind::eFromText;
    }
    else if (SE_StartsNumber(inWord))
    {
        word.mKind = EKind::eNumber;
        word.mNumber = std::strtod(inWord, nullptr);
    }
    else if (const SE_OperationRegistration* operation =
                 SE_FindOperation(*inWord == '$' ? inWord + 1 : inWord))
    {
        word.mKind = EKind::eOperation;
        word.mOperation = operation->mOperation;
        // Null for an operation without a form on two plain numbers; such a word ends the numeric
        // run found by PrepareWords.
        word.mNumberForm = operation->mNumberForm;
    }
    return word;
}

// The prepared word lives for this call alone, so a variable slot recorded in it is not used
// again.
bool SE_ScriptEngine::PushWord(const char* inWord)
{
    SE_PreparedWord prepared = PrepareWord(inWord);
    return PushPreparedWord(inWord, prepared);
}

// Sorts each word once and keeps the result with the parameters, so that a line run repeatedly
// need not be examined again. It also finds where the closing run of purely numeric words begins.
void SE_ScriptEngine::PrepareWords(const SE_Parameters& inWords)
{
    std::vector<SE_PreparedWord>& prepared = inWords.GetPreparedWords();
    prepared.clear();
    for (uint32_t i = 0; i < inWords.Size(); ++i)
        prepared.push_back(PrepareWord(inWords[i]));
    using EKind = SE_PreparedWord::EKind;
    // Walks back from the end while the words are numbers, variables or operators with a number
    // form. For "text" a 2 + it stops at the text and gives 1; if the last word is not numeric it
    // gives the word count, an empty run.
    uint32_t numericFrom = inWords.Size();
    while (numericFrom > 0)
    {
        const SE_PreparedWord& word = prepared[numericFrom - 1];
        if (word.mKind != EKind::eNumber && word.mKind != EKind::eVariable &&
            (word.mKind != EKind::eOperation || !word.mNumberForm))
            break;
        --numericFrom;
    }
    inWords.SetNumericFrom(numericFrom);
}

std::vector<SE_PreparedWord>& SE_ScriptEngine::GetPreparedWords(const SE_Parameters& inWords)
{
    // Differing counts mean that the words were not prepared yet; a line without words matches at
    // once and needs nothing.
    if (inWords.GetPreparedWords().size() != inWords.Size())
        PrepareWords(inWords);
    return inWords.GetPreparedWords();
}

// Works out the words on a local array without going through the stack. On success the last value
// is returned and those before it are pushed: 3 4 + 5 pushes 7 and returns 5. On false nothing was
// pushed, so the caller can start over word by word.
bool SE_ScriptEngine::TakeNumericWords(const SE_Parameters& inWords, uint32_t inFirst,
                                       double& outLast)
{
    // Longer runs of words are rare enough to be pushed one by one.
    constexpr uint32_t cMaxWords = 16;
    // Must come before GetNumericFrom is asked, since preparing the words is what sets it.
    std::vector<SE_PreparedWord>& prepared = GetPreparedWords(inWords);
    if (inFirst < inWords.GetNumericFrom() || inFirst >= inWords.Size() ||
        inWords.Size() - inFirst > cMaxWords)
        return false;
    // Each word adds at most one value, so the limit on the words also bounds this array.
    double values[cMaxWords];
    uint32_t depth = 0;
    for (uint32_t i = inFirst; i < inWords.Size(); ++i)
    {
        SE_PreparedWord& word = prepared[i];
        switch (word.mKind)
        {
        case SE_PreparedWord::EKind::eNumber:
            values[depth++] = word.mNumber;
            break;
        case SE_PreparedWord::EKind::eVariable:
        {
            // A missing variable warns and a text may be evaluated: those are pushed word by word.
            const SE_Value* variable = FindVariableSlot(word.mText, word.mSlot);
            if (!variable || !variable->IsNumber())
                return false;
            values[depth++] = variable->GetNumber();
            break;
        }
        default:
            // An operator of two numbers; with fewer values it takes them from the stack.
            if (depth < 2)
                return false;
            // The lower value is the left operand, so 10 4 - gives 6; the result replaces both.
            // The depth never falls below 1 here, so there is a last value at the end.
            values[depth - 2] = word.mNumberForm(values[depth - 2], values[depth - 1]);
            --depth;
        }
    }
    for (uint32_t i = 0; i + 1 < depth; ++i)
        PushNumber(values[i]);
    outLast = values[depth - 1];
    return true;
}

// Pushes what the word yields. False tells PushWords to stop, and does not mean that nothing was
// pushed: an unset variable still leaves a cleared value.
bool SE_ScriptEngine::PushPreparedWord(const char* inWord, SE_PreparedWord& ioPrepared)
{
    using EKind = SE_PreparedWord::EKind;
    switch (ioPrepared.mKind)
    {
    case EKind::eNumber:
        PushNumber(ioPrepared.mNumber);
        return true;
    case EKind::eText:
        mStack.emplace_back().SetText(ioPrepared.mText);
        return true;
    case EKind::eVariable:
    {
        // The slot spares the lookup by name as long as the scopes have not changed; it is why the
        // prepared word is passed as modifiable.
        if (const SE_Value* variable = FindVariableSlot(ioPrepared.mText, ioPrepared.mSlot))
        {
            mStack.push_back(*variable);
            return true;
        }
        SE_Value value;
        // Asked again only for the warning and the cleared value, which is pushed so that the
        // stack has the depth the following words expect.
        const bool found = GetVariableValue(ioPrepared.mText, value, true);
        mStack.push_back(std::move(value));
        return found;
    }
    case EKind::eOperation:
        // Two numbers on top: the result takes their place, as the operation would leave it.
        if (ioPrepared.mNumberForm && mStack.size() >= 2)
        {
            SE_Value& left = mStack[mStack.size() - 2];
            const SE_Value& right = mStack.back();
            if (left.IsNumber() && right.IsNumber())
            {
                // The result is written over the left operand before the right one is popped, as
                // the references lead into the stack itself.
                left.SetNumber(ioPrepared.mNumberForm(left.GetNumber(), right.GetNumber()));
                mStack.pop_back();
                return true;
            }
        }
        ioPrepared.mOperation();
        return true;
    case EKind::eExpression:
        PushNumber(ioPrepared.mExpression->Evaluate());
        return true;
    case EKind::eFromText:
        break;
    }
    // Only words left eFromText come this far; they need the original text, which the other kinds
    // do not.
    if (!inWord || !*inWord)
        return false;
    if (*inWord == '\'')
    {
        PushNumber(EvaluateExpression(inWord));
        return true;
    }
    return SE_RunOperation(*inWord == '$' ? inWord + 1 : inWord);
}

// Tries the quick numeric way first and otherwise pushes the words in order. It stops at the first
// word that fails; what was pushed before stays on the stack.
void SE_ScriptEngine::PushWords(const SE_Parameters& inWords, uint32_t inFirst)
{
    double last = 0.0;
    if (TakeNumericWords(inWords, inFirst, last))
    {
        PushNumber(last);
        return;
    }
    std::vector<SE_PreparedWord>& prepared = GetPreparedWords(inWords);
    for (uint32_t i = inFirst; i < inWords.Size(); ++i)
        if (!PushPreparedWord(inWords[i], prepared[i]))
            return;
}

// Splits and pushes the text like a command's words, then takes the top value as the result.
// Values below it stay: "1 2" yields 2 and leaves 1 on the stack.
bool SE_ScriptEngine::EvaluateText(const char* inText, SE_Value& outValue)
{
    // A copy of its own, so that the characters stay valid whatever the evaluation does to the
    // variable they may have come from.
    const std::string text(inText ? inText : "");
    const char* position = text.c_str();
    SE_LineWords words;
    if (!SplitWords(position, position + text.size(), words))
    {
        outValue.Clear();
        return false;
    }
    PushWords(words.mParameters, 0);
    return PopValue(outValue);
}

// Tries in turn a number or expression, a reference with '@', an evaluation with "* ", and an
// ordinary word. If none gives a value it warns and returns 1 for a word with text and 0 for an
// empty one, so EvalBool takes an unknown word as true.
template <typename T>
T SE_ScriptEngine::EvalNumber(const char* inWord, T (SE_Value::*inForm)() const,
                              const char* inWarning)
{
    const char* word = inWord ? inWord : "";
    SE_Value value;
    if (SE_StartsNumber(word) || *word == '\'')
    {
        // The text form reads a number's start and evaluates an expression.
        value.SetText(word);
        return (value.*inForm)();
    }
    if (*word == '@')
    {
        Cmn_String name;
        // The name may itself be found through references; if it or its variable is missing, the
        // result is 0.
        if (ResolveName(word + 1, name) && GetVariableValue(name, value, true))
            return (value.*inForm)();
        ScriptWarning("Not a valid identifier: '%s'\n", word + 1);
        return T();
    }
    if (IsEvaluation(word) && EvaluateText(word + 2, value))
        return (value.*inForm)();
    if (EvaluateWord(word, value))
        return (value.*inForm)();
    ScriptWarning(inWarning, word);
    return *word ? T(1) : T();
}

int32_t SE_ScriptEngine::EvalInteger(const char* inWord)
{
    return EvalNumber(inWord, &SE_Value::AsInteger,
                      "Non-number string interpreted as an integer: %s\n");
}

int64_t SE_ScriptEngine::EvalInt64(const char* inWord)
{
    return EvalNumber(inWord, &SE_Value::AsInt64,
                      "Non-number string interpreted as an integer: %s\n");
}

double SE_ScriptEngine::EvalDouble(const char* inWord)
{
    return EvalNumber(inWord, &SE_Value::AsDouble,
                      "Non-number string interpreted interpreted as a double: %s\n");
}

bool SE_ScriptEngine::EvalBool(const char* inWord)
{
    // Magnitudes below the tolerance count as false, so a rounding remainder such as 1e-12 is
    // false while -1 is true.
    return std::fabs(EvalDouble(inWord)) >= 1e-10;
}

// Follows references until a plain value is left, then gives its text. The returned reference is
// outText itself, emptied if the word has no value.
Cmn_String& SE_ScriptEngine::EvalString(const char* inWord, Cmn_String& outText)
{
    SE_Value value;
    if (!EvaluateWord(inWord, value))
    {
        outText.Clear();
        return outText;
    }
    Dereference(value);
    outText = value.AsString();
    return outText;
}

// Finds the variable name that a text stands for, lower-cased. For "@x", where x holds "Y", it
// reads x and then resolves "Y" to the name y. A number is no name, so a reference that leads to
// one fails.
bool SE_ScriptEngine::ResolveName(const char* inText, Cmn_String& outName)
{
    if (!inText)
        return false;
    // Two variables that refer to each other would recurse without end; the depth is counted
    // across calls because evaluation can come back here through other methods.
    if (sResolveDepth >= cMaxNesting)
    {
        ScriptError("Probable var reference loop involving '%s'\n", inText);
        return false;
    }
    SE_Value value;
    bool resolved = false;
    ++sResolveDepth;
    if (*inText == '@')
        resolved = SE_IsIdentifier(inText + 1) &&
                   GetVariableValue(LowerCased(inText + 1), value, true) && !value.IsNumber() &&
                   ResolveName(value.GetText(), outName);
    else if (IsEvaluation(inText))
        resolved = EvaluateText(inText + 2, value) && !value.IsNumber() &&
                   ResolveName(value.GetText(), outName);
    else if (SE_IsIdentifier(inText))
    {
        outName = LowerCased(inText);
        resolved = true;
    }
    // Each branch above must reach this line: a return between the two steps would leave the count
    // raised and in time make every name fail.
    --sResolveDepth;
    return resolved;
}

// Replaces the value by what it refers to until it is a number or plain text. With "@x", x = "@y"
// and y = 3, the first pass gives "@y", the second 3, and the loop ends. A reference that cannot
// be followed is left as its own text.
void SE_ScriptEngine::Dereference(SE_Value& ioValue)
{
    for (int pass = 0; !ioValue.IsNumber(); ++pass)
    {
        const Cmn_String text = ioValue.GetText();
        // After 100 replacements the chain is taken for a loop, and the value stays at the text
        // reached last.
        if (pass >= cMaxNesting)
        {
            ScriptError("Probable var reference loop involving '%s'\n", text.c_str());
            return;
        }
        if (text[0] == '\'')
        {
            ioValue.SetNumber(EvaluateExpression(text));
            return;
        }
        Cmn_String name;
        SE_Value next;
        // The '@' is stripped before ResolveName, which gives the name of the variable; its value
        // is what the next pass looks at.
        if (text[0] == '@')
        {
            if (!ResolveName(text.c_str() + 1, name) || !GetVariableValue(name, next, true))
                return;
        }
        else if (!IsEvaluation(text) || !EvaluateText(text.c_str() + 2, next))
            return;
        ioValue = next;
    }
}
