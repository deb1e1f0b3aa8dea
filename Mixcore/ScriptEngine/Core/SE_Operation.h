// The registration of the value-stack operations: one static record per operation, linked into a
// list before main starts, and the name map built from it when the engine starts.
#pragma once

struct SE_OperationRegistration
{
    // Runs the operation on the engine's value stack; false when it failed.
    using Runner = bool (*)();

    SE_OperationRegistration(const char* inKeyword, Runner inOperation);

    const char* mKeyword;
    Runner mOperation;
    SE_OperationRegistration* mNext;
};

extern SE_OperationRegistration* gSE_OperationList;

// Builds the name map from the list; once, at the engine's start.
void SE_RegisterOperations();
// Whether a registered operation has this name (without regard to case).
bool SE_IsOperation(const char* inName);
// Runs the operation of the name on the value stack; the empty name does nothing. An unknown name
// is a script error.
bool SE_RunOperation(const char* inName);
