// A script value: a number or a text. Integers and booleans are numbers (true is 1.0).
#pragma once

#include "LSCmn/Cmn_String.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <utility>

class SE_Value
{
public:
    // Values are copied on every push and pop of a script's arithmetic: a number's copy leaves
    // its (empty) text alone.
    SE_Value() = default;
    SE_Value(const SE_Value& inValue) : mIsNumber(inValue.mIsNumber), mNumber(inValue.mNumber)
    {
        if (!mIsNumber)
            mText = inValue.mText;
    }
    SE_Value(SE_Value&& inValue) noexcept
        : mIsNumber(inValue.mIsNumber), mNumber(inValue.mNumber), mText(std::move(inValue.mText))
    {
    }
    SE_Value& operator=(const SE_Value& inValue)
    {
        if (inValue.mIsNumber)
            SetNumber(inValue.mNumber);
        else
        {
            mIsNumber = 0;
            mNumber = inValue.mNumber;
            mText = inValue.mText;
        }
        return *this;
    }
    SE_Value& operator=(SE_Value&& inValue) noexcept
    {
        mIsNumber = inValue.mIsNumber;
        mNumber = inValue.mNumber;
        if (!inValue.mText.IsEmpty() || !mText.IsEmpty())
            mText = std::move(inValue.mText);
        return *this;
    }
    ~SE_Value() = default;

    void SetText(const char* inText);
    void SetText(const Cmn_String& inText);
    void SetNumber(double inNumber)
    {
        mIsNumber = 1;
        mNumber = inNumber;
        if (!mText.IsEmpty())
            mText.Clear();
    }
    void SetInteger(int32_t inValue) { SetNumber(inValue); }
    void SetInt64(int64_t inValue) { SetNumber(static_cast<double>(inValue)); }
    void SetBool(bool inValue) { SetNumber(inValue ? 1.0 : 0.0); }
    // The empty text.
    void Clear() { SetText(""); }

    bool IsNumber() const { return mIsNumber != 0; }
    double GetNumber() const { return mNumber; }
    const Cmn_String& GetText() const { return mText; }

    // A text as itself; an integral number in decimal, any other as "%g".
    Cmn_String AsString() const;
    // A number as "%g", a text quoted with its escapes; in one buffer shared by all calls.
    const char* AsQuotedString() const;
    // The numeric forms, references followed.
    int32_t AsInteger() const;
    int64_t AsInt64() const;
    double AsDouble() const;
    bool AsBool() const;

    bool operator==(const SE_Value& inValue) const;

private:
    int32_t mIsNumber = 1;
    double mNumber = 0.0;
    Cmn_String mText;
};

// Byte-wise order of names, compared here rather than through the code page's call: a variable is
// looked up on almost every word a script evaluates.
struct SE_NameLess
{
    bool operator()(const Cmn_String& inLeft, const Cmn_String& inRight) const
    {
        return std::strcmp(inLeft.c_str(), inRight.c_str()) < 0;
    }
};

// Variables by name, ordered byte-wise; callers lower-case the names.
using SE_VariableMap = std::map<Cmn_String, SE_Value, SE_NameLess>;
