// The frame that binds the script-visible classes and the global functions to the JavaScript
// engine, without its headers: a class is a table of natives (and, for the property classes, a
// getter and a setter that switch on the property's number), registered by a static record in
// its own unit; a native sees its call through JS_Call, which reads the arguments, gives the
// result, builds objects of other classes and reports errors. Only the engine's host unit knows
// how the JavaScript engine represents these.
#pragma once

#include "LSCmn/Cmn_String.h"

#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

class JS_Call;
struct JS_ClassDef;

// A native: true to go on, false to end the script (with the error reported, or silently).
using JS_Native = bool (*)(JS_Call& ioCall);

// The native data of one script object, deleted when the object is collected.
class JS_PrivateRecord
{
public:
    JS_PrivateRecord() { sLive.fetch_add(1, std::memory_order_relaxed); }
    JS_PrivateRecord(const JS_PrivateRecord&) = delete;
    JS_PrivateRecord& operator=(const JS_PrivateRecord&) = delete;
    virtual ~JS_PrivateRecord() { sLive.fetch_sub(1, std::memory_order_relaxed); }
    // The records alive in the process: what the collector has not finalized yet.
    static int64_t GetLiveCount() { return sLive.load(std::memory_order_relaxed); }

private:
    static inline std::atomic<int64_t> sLive{0};
};

struct JS_FunctionDef
{
    const char* mName;
    JS_Native mNative;
    // Informational only: each native checks its own count.
    uint16_t mDeclaredCount;
};

struct JS_ClassDef
{
    const char* mName;
    // Stores the new object's record with JS_Call::SetPrivate and returns true.
    JS_Native mConstructor;
    std::span<const JS_FunctionDef> mFunctions;
    // Property names, numbered 0, 1, ... in this order (the property classes only).
    std::span<const char* const> mProperties;
    // Read a property: JS_Call::GetPropertyId says which; the value is the call's result.
    JS_Native mGetter = nullptr;
    // Write a property: the value is argument 0. None: the properties are read only.
    JS_Native mSetter = nullptr;
};

// Registers a class with the engine, from a static record in the class's unit; the engine defines
// the classes in its fixed order.
class JS_ClassRegistrar
{
public:
    explicit JS_ClassRegistrar(const JS_ClassDef& inClass);
    static const std::vector<const JS_ClassDef*>& GetClasses();
};

// An argument that a native hands to the constructor of another class.
class JS_Arg
{
public:
    enum EKind : uint8_t
    {
        eKind_Int,
        eKind_Bool,
        eKind_Text,
        // The call's result as it stands: the object its last Construct made.
        eKind_Result
    };
    JS_Arg(int32_t inValue) : mKind(eKind_Int), mInt(inValue) {}
    JS_Arg(bool inValue) : mKind(eKind_Bool), mInt(inValue) {}
    JS_Arg(const char* inText) : mKind(eKind_Text), mText(inText) {}
    // Hands the object just built on to the next constructor (a Strip inside a trigger).
    static JS_Arg Result()
    {
        JS_Arg argument(0);
        argument.mKind = eKind_Result;
        return argument;
    }

    EKind mKind;
    int32_t mInt = 0;
    const char* mText = nullptr;
};

// One call of a native, a constructor, a getter or a setter. Made by the host only.
class JS_Call
{
public:
    int32_t GetCount() const { return mCount; }
    // The arguments by the binding's rules: an integer (a number that is not whole is cut toward
    // zero, anything else reads as 0), a boolean (true only for true and for non-zero numbers),
    // text (the value's text form, 8-bit).
    int32_t GetInt(int32_t inIndex) const;
    bool GetBool(int32_t inIndex) const;
    Cmn_String GetText(int32_t inIndex) const;
    double GetNumber(int32_t inIndex) const;
    // A property of an object argument read as an integer by the rules of GetInt (a missing
    // property reads 0); false when the argument is not an object.
    bool GetObjectInt(int32_t inIndex, const char* inName, int32_t& outValue) const;
    // The record of an object argument of the class; none when the argument is not an object
    // of that class.
    JS_PrivateRecord* GetRecord(int32_t inIndex, const JS_ClassDef& inClass) const;
    template <class R> R* GetRecordAs(int32_t inIndex, const JS_ClassDef& inClass) const
    {
        return static_cast<R*>(GetRecord(inIndex, inClass));
    }
    // The record of the object the native was called on; none when that is not an object of the
    // native's own class.
    JS_PrivateRecord* GetThisRecord() const;
    template <class R> R* GetThis() const { return static_cast<R*>(GetThisRecord()); }
    // The property a getter or setter was called for.
    int32_t GetPropertyId() const { return mPropertyId; }

    void SetInt(int32_t inValue);
    void SetBool(bool inValue);
    void SetText(const Cmn_String& inText);
    void SetNumber(double inValue);
    // A fresh array of new strings.
    void SetTextArray(const std::vector<Cmn_String>& inTexts);
    // A constructor stores the new object's record (owned by the object from now on).
    bool SetPrivate(JS_PrivateRecord* inRecord);
    // Builds an object of another class with the arguments and makes it the result; when its
    // constructor refuses, reports "<inCaller> - Failed to construct <inKind> object" and gives
    // false.
    bool Construct(const JS_ClassDef& inClass, std::initializer_list<JS_Arg> inArguments,
                   const char* inCaller, const char* inKind);

    // The same with this call's own arguments, passed on as they are.
    bool ConstructWithCallArguments(const JS_ClassDef& inClass, const char* inCaller,
                                    const char* inKind);
    // The record of the call's result when that is an object of the class (what Construct made);
    // none otherwise.
    JS_PrivateRecord* GetResultRecord(const JS_ClassDef& inClass) const;
    template <class R> R* GetResultAs(const JS_ClassDef& inClass) const
    {
        return static_cast<R*>(GetResultRecord(inClass));
    }

    // Reports a script error (the script ends unless it catches it); always false.
    bool ReportError(const char* inFormat, ...) __attribute__((format(printf, 2, 3)));
    // "<inFunction> - Wrong number of parameters.  Got %d, Expected <inExpected>"; false.
    bool WrongCount(const char* inFunction, const char* inExpected);
    // True when the count is inExpected; otherwise reports the wrong count.
    bool CheckCount(const char* inFunction, int32_t inExpected);

private:
    friend class JS_World;
    JS_Call(void* inContext, void* inArgs, int32_t inCount, int32_t inPropertyId, void* inThis,
            const void* inThisClass)
        : mContext(inContext), mArgs(inArgs), mThis(inThis), mThisClass(inThisClass),
          mCount(inCount), mPropertyId(inPropertyId)
    {
    }

    void* mContext;
    void* mArgs;
    // A constructor's new object (a rooted handle of the host's; none for the other natives,
    // whose object is the call's own), and the engine class the native belongs to (none for the
    // global functions).
    void* mThis;
    const void* mThisClass;
    int32_t mCount;
    int32_t mPropertyId;
};
