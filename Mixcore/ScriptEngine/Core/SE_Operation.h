// The registration of the value-stack operations: one static record per operation, linked into a
// list before main starts, and the name map built from it when the engine starts.
#pragma once

#include "LSCmn/Cmn_String.h"

#include <cstdint>
#include <map>

class SE_Value;

struct SE_OperationRegistration
{
    // Runs the operation on the engine's value stack.
    using Runner = void (*)();
    // The result of an operation of two numbers (the one pushed first on the left) that only
    // computes: the engine applies it where the operands stand when both are numbers.
    using NumberForm = double (*)(double inLeft, double inRight);

    // The category (the help page's heading) may be left out; the description is one line of
    // help, the example an HTML fragment or none.
    SE_OperationRegistration(const char* inKeyword, Runner inOperation,
                             const char* inDescription = "", const char* inExample = nullptr);
    SE_OperationRegistration(const char* inKeyword, const char* inCategory, Runner inOperation,
                             const char* inDescription, const char* inExample = nullptr,
                             NumberForm inNumberForm = nullptr);

    // A record is known by its address, which its constructor links into the list: it is never
    // copied. A copyable record could be built in a temporary that the compiler copies from
    // (or that stands in for a record nothing names), and the list would keep the gone copy.
    SE_OperationRegistration(const SE_OperationRegistration&) = delete;
    SE_OperationRegistration& operator=(const SE_OperationRegistration&) = delete;

    const char* mKeyword;
    const char* mCategory;
    Runner mOperation;
    // None unless the operation takes two numbers and gives one, warning of nothing.
    NumberForm mNumberForm;
    const char* mDescription;
    const char* mExample;
    SE_OperationRegistration* mNext;
};

extern SE_OperationRegistration* gSE_OperationList;

// Builds the name map from the list; once, at the engine's start.
void SE_RegisterOperations();
// Whether a registered operation has this name (without regard to case).
bool SE_IsOperation(const char* inKeyword);
// The record of the operation of the name, or none.
const SE_OperationRegistration* SE_FindOperation(const char* inKeyword);
// Runs the operation of the name on the value stack; the empty name does nothing. An unknown name
// is a script error.
bool SE_RunOperation(const char* inKeyword);

// The operations by category (the empty text for none), then by keyword, for the help page.
struct SE_OperationKeywordLess
{
    bool operator()(const Cmn_String& inLeft, const Cmn_String& inRight) const;
};
using SE_OperationsByKeyword =
    std::map<Cmn_String, const SE_OperationRegistration*, SE_OperationKeywordLess>;
void SE_GroupOperationsByCategory(std::map<Cmn_String, SE_OperationsByKeyword>& outGroups);

// What the operations take from the stack: a pop from an empty stack warns "The stack is empty!"
// and yields 0, false or the empty text.
double SE_PopNumber();
int64_t SE_PopInt64();
int32_t SE_PopInteger();
bool SE_PopBool();
Cmn_String SE_PopText();
