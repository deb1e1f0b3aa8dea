// The one unit that includes SpiderMonkey: the context and its global object, the classes and
// natives of the binding as engine functions, compiling and running the script, its errors, and
// the calls of JS_Call on the engine's values.
#include "Mixcore/JS_ScriptEngine/Host/JS_World.h"

#include "LSCmn/Cmn_Log.h"
#include "Mixcore/JS_ScriptEngine/Host/JS_Binding.h"
#include "Mixcore/JS_ScriptEngine/Host/JS_GlobalFunctions.h"

#include <js/Array.h>
#include <js/CallAndConstruct.h>
#include <js/CharacterEncoding.h>
#include <js/CompilationAndEvaluation.h>
#include <js/Conversions.h>
#include <js/ErrorReport.h>
#include <js/Exception.h>
#include <js/GCAPI.h>
#include <js/GlobalObject.h>
#include <js/Initialization.h>
#include <js/Interrupt.h>
#include <js/Object.h>
#include <js/PropertyAndElement.h>
#include <js/Realm.h>
#include <js/SourceText.h>
#include <js/Stack.h>
#include <js/String.h>
#include <js/Warnings.h>
#include <jsapi.h>
#include <jsfriendapi.h>

// SpiderMonkey's stack roots link themselves into the context's list by design, and unlink
// when they go out of scope; the optimiser's warning about that address is a false one.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wdangling-pointer"
#endif

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace
{
// Native stack the engine may use on the script thread before it reports too much recursion;
// the thread's stack is larger, so that the natives below the limit still fit.
constexpr size_t cNativeStackQuota = 2 * 1024 * 1024;

bool sProcessInitialised = false;
// SpiderMonkey cannot be initialised again once it was shut down.
bool sProcessShutDown = false;
int sWorldCount = 0;

void FinalizeRecord(JS::GCContext*, JSObject* inObject)
{
    delete JS::GetMaybePtrFromReservedSlot<JS_PrivateRecord>(inObject, 0);
}

const JSClassOps cRecordClassOps = {
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, FinalizeRecord, nullptr, nullptr, nullptr,
};

const JSClass cGlobalClass = {
    "Global", JSCLASS_GLOBAL_FLAGS, &JS::DefaultGlobalClassOps, nullptr, nullptr, nullptr};

// The classes in the order the engine defines them.
constexpr const char* cClassOrder[] = {
    "Strip",          "Effect",    "Console",     "TimeCode",     "SnapshotList",
    "RecallSafeGrid", "Patchbay",  "ExtHardware", "Options",      "ControlInfo",
    "Rack",           "RackSlot",  "GEQ",         "EffectPatch",  "ProcessManager",
    "Config",         "EventList", "Event",       "EventTrigger", "EventAction",
};

int ClassRank(const JS_ClassDef* inClass)
{
    int rank = 0;
    for (const char* name : cClassOrder)
    {
        if (std::strcmp(name, inClass->mName) == 0)
            return rank;
        ++rank;
    }
    return rank;
}

// The run log names the script classes that no unit registered.
void TraceClassesNotBuilt()
{
    Cmn_String missing;
    for (const char* name : cClassOrder)
    {
        const auto& classes = JS_ClassRegistrar::GetClasses();
        if (std::none_of(classes.begin(), classes.end(),
                         [name](const JS_ClassDef* inClass)
                         { return std::strcmp(inClass->mName, name) == 0; }))
        {
            if (!missing.IsEmpty())
                missing += ", ";
            missing += name;
        }
    }
    if (!missing.IsEmpty())
        Cmn_Trace("JavaScript: the script classes %s are not built yet: a script that names one "
                  "ends with its error.\n",
                  missing.c_str());
}

template <class T> const T* ReservedPointer(const JS::CallArgs& inArgs, size_t inSlot)
{
    return static_cast<const T*>(
        js::GetFunctionNativeReserved(&inArgs.callee(), inSlot).toPrivate());
}
} // namespace

struct JS_World::Impl
{
    JSContext* mContext = nullptr;
    JS_IF_WorldHost* mHost = nullptr;
    JS::Realm* mOldRealm = nullptr;
    std::optional<JS::PersistentRootedObject> mGlobal;
    std::optional<JS::PersistentRooted<JSScript*>> mScript;
    // One engine class per script class (the map's nodes never move, so that natives keep
    // pointers to them) and its constructor.
    struct ClassEntry;
    // What one getter or setter function of a class stands for: one pointer in its reserved slot
    // (reading a reserved slot is a call into the engine's library).
    struct Accessor
    {
        const ClassEntry* mEntry;
        int32_t mId;
        JS_Native mNative;
    };
    struct ClassEntry
    {
        JSClass mClass;
        const JS_ClassDef* mDef;
        // Made once, so that its addresses stay valid for the engine's life.
        std::vector<Accessor> mAccessors;
    };
    std::map<const JS_ClassDef*, ClassEntry> mClasses;
    std::map<const JS_ClassDef*, JS::PersistentRootedObject> mConstructors;

    static Impl* Of(JSContext* inContext)
    {
        return static_cast<Impl*>(JS_GetContextPrivate(inContext));
    }
    // The owner is the class whose objects the functions are called on; none for the global
    // functions.
    bool DefineFunctions(JS::HandleObject inTarget, std::span<const JS_FunctionDef> inFunctions,
                         const JSClass* inOwner);
    bool DefineProperties(JS::HandleObject inPrototype, ClassEntry& inEntry);
    bool DefineClass(const JS_ClassDef& inClass);
    // A fresh global object: nothing of an earlier run is left in the script's world.
    bool NewGlobal();
    bool CompileSource();
    void ReportPending();

    // The text of the last Compile, compiled again in each run's fresh world.
    Cmn_String mSource;
    Cmn_String mFileName;
    bool mCompiled = false;
    bool mScriptRan = false;
};

namespace
{
bool CallFunction(JSContext* inContext, unsigned inCount, JS::Value* ioValues)
{
    JS::CallArgs args = JS::CallArgsFromVp(inCount, ioValues);
    const auto* function = ReservedPointer<JS_FunctionDef>(args, 0);
    const JS::Value owner = js::GetFunctionNativeReserved(&args.callee(), 1);
    const void* ownerClass = owner.isUndefined() ? nullptr : owner.toPrivate();
    // The result slot holds the callee until it is set: a native that gives no result gives
    // undefined, not the function.
    args.rval().setUndefined();
    // The object called on is the call's own, rooted with it.
    JS_Call call = JS_World::MakeCall(inContext, &args, nullptr, -1, ownerClass);
    return function->mNative(call);
}

bool CallAccessor(JSContext* inContext, unsigned inCount, JS::Value* ioValues)
{
    JS::CallArgs args = JS::CallArgsFromVp(inCount, ioValues);
    const auto* accessor = ReservedPointer<JS_World::Impl::Accessor>(args, 0);
    JS_Call call =
        JS_World::MakeCall(inContext, &args, nullptr, accessor->mId, &accessor->mEntry->mClass);
    args.rval().setUndefined();
    return accessor->mNative(call);
}

bool CallConstructor(JSContext* inContext, unsigned inCount, JS::Value* ioValues)
{
    JS::CallArgs args = JS::CallArgsFromVp(inCount, ioValues);
    const auto* entry = ReservedPointer<JS_World::Impl::ClassEntry>(args, 0);
    const JS_ClassDef* scriptClass = entry->mDef;
    if (!args.isConstructing())
    {
        JS_ReportErrorASCII(inContext, "%s - A constructor is called with new.",
                            scriptClass->mName);
        return false;
    }
    JS::RootedObject self(inContext, JS_NewObjectForConstructor(inContext, &entry->mClass, args));
    if (!self)
        return false;
    args.rval().setObject(*self);
    JS_Call call = JS_World::MakeCall(inContext, &args, &self, -1, &entry->mClass);
    if (!scriptClass->mConstructor(call))
        return false;
    args.rval().setObject(*self);
    return true;
}

bool OnInterrupt(JSContext* inContext)
{
    return JS_World::Impl::Of(inContext)->mHost->OnInterrupt();
}

JSFunction* NewReservedFunction(JSContext* inContext, JSNative inNative, unsigned inCount,
                                unsigned inFlags, const char* inName, const void* inData)
{
    JSFunction* function =
        js::NewFunctionWithReserved(inContext, inNative, inCount, inFlags, inName);
    if (function)
        js::SetFunctionNativeReserved(JS_GetFunctionObject(function), 0,
                                      JS::PrivateValue(const_cast<void*>(inData)));
    return function;
}
} // namespace

bool JS_World::Impl::DefineFunctions(JS::HandleObject inTarget,
                                     std::span<const JS_FunctionDef> inFunctions,
                                     const JSClass* inOwner)
{
    for (const JS_FunctionDef& function : inFunctions)
    {
        JSFunction* made = NewReservedFunction(mContext, CallFunction, function.mDeclaredCount, 0,
                                               function.mName, &function);
        if (!made)
            return false;
        JS::RootedObject object(mContext, JS_GetFunctionObject(made));
        if (inOwner)
            js::SetFunctionNativeReserved(object, 1,
                                          JS::PrivateValue(const_cast<JSClass*>(inOwner)));
        if (!JS_DefineProperty(mContext, inTarget, function.mName, object, 0))
            return false;
    }
    return true;
}

bool JS_World::Impl::DefineProperties(JS::HandleObject inPrototype, ClassEntry& inEntry)
{
    const JS_ClassDef& scriptClass = *inEntry.mDef;
    if (inEntry.mAccessors.empty())
    {
        inEntry.mAccessors.reserve(2 * scriptClass.mProperties.size());
        for (int32_t id = 0; id < static_cast<int32_t>(scriptClass.mProperties.size()); ++id)
        {
            inEntry.mAccessors.push_back({&inEntry, id, scriptClass.mGetter});
            if (scriptClass.mSetter)
                inEntry.mAccessors.push_back({&inEntry, id, scriptClass.mSetter});
        }
    }
    const Accessor* accessor = inEntry.mAccessors.data();
    for (const char* name : scriptClass.mProperties)
    {
        JS::RootedObject getter(mContext);
        JS::RootedObject setter(mContext);
        for (int pass = 0; pass < (scriptClass.mSetter ? 2 : 1); ++pass)
        {
            JSFunction* made =
                NewReservedFunction(mContext, CallAccessor, pass, 0, name, accessor++);
            if (!made)
                return false;
            (pass == 0 ? getter : setter).set(JS_GetFunctionObject(made));
        }
        if (!JS_DefineProperty(mContext, inPrototype, name, getter, setter, JSPROP_ENUMERATE))
            return false;
    }
    return true;
}

bool JS_World::Impl::DefineClass(const JS_ClassDef& inClass)
{
    ClassEntry& entry = mClasses[&inClass];
    entry.mClass =
        JSClass{inClass.mName,    JSCLASS_HAS_RESERVED_SLOTS(1) | JSCLASS_FOREGROUND_FINALIZE,
                &cRecordClassOps, nullptr,
                nullptr,          nullptr};
    entry.mDef = &inClass;
    JS::RootedObject prototype(mContext, JS_NewPlainObject(mContext));
    if (!prototype || !DefineFunctions(prototype, inClass.mFunctions, &entry.mClass) ||
        !DefineProperties(prototype, entry))
        return false;
    JSFunction* constructor =
        NewReservedFunction(mContext, CallConstructor, 0, JSFUN_CONSTRUCTOR, inClass.mName, &entry);
    if (!constructor)
        return false;
    JS::RootedObject constructorObject(mContext, JS_GetFunctionObject(constructor));
    if (!JS_LinkConstructorAndPrototype(mContext, constructorObject, prototype) ||
        !JS_DefineProperty(mContext, *mGlobal, inClass.mName, constructorObject, 0))
        return false;
    mConstructors.emplace(std::piecewise_construct, std::forward_as_tuple(&inClass),
                          std::forward_as_tuple(mContext, constructorObject));
    return true;
}

bool JS_World::Impl::NewGlobal()
{
    mScript.reset();
    mConstructors.clear();
    if (mGlobal)
        JS::LeaveRealm(mContext, mOldRealm);
    const bool hadGlobal = mGlobal.has_value();
    mGlobal.reset();
    // What the last run left is garbage now: it goes before the new run begins.
    if (hadGlobal)
        JS_GC(mContext);
    JS::RealmOptions options;
    JS::RootedObject global(mContext, JS_NewGlobalObject(mContext, &cGlobalClass, nullptr,
                                                         JS::FireOnNewGlobalHook, options));
    if (!global)
        return false;
    mGlobal.emplace(mContext, global);
    mOldRealm = JS::EnterRealm(mContext, global);
    std::vector<const JS_ClassDef*> classes = JS_ClassRegistrar::GetClasses();
    std::stable_sort(classes.begin(), classes.end(),
                     [](const JS_ClassDef* inLeft, const JS_ClassDef* inRight)
                     { return ClassRank(inLeft) < ClassRank(inRight); });
    bool defined = JS::InitRealmStandardClasses(mContext) &&
                   DefineFunctions(global, JS_GetGlobalFunctions(), nullptr);
    for (const JS_ClassDef* scriptClass : classes)
        defined = defined && DefineClass(*scriptClass);
    return defined;
}

bool JS_World::Impl::CompileSource()
{
    JS::CompileOptions options(mContext);
    options.setFileAndLine(mFileName.c_str(), 1);
    JS::SourceText<mozilla::Utf8Unit> source;
    if (!source.init(mContext, mSource.c_str(), mSource.GetLength(), JS::SourceOwnership::Borrowed))
    {
        ReportPending();
        return false;
    }
    JS::RootedScript script(mContext, JS::Compile(mContext, options, source));
    if (!script)
    {
        ReportPending();
        return false;
    }
    mScript.emplace(mContext, script);
    return true;
}

void JS_World::Impl::ReportPending()
{
    // No exception: the script was ended on purpose (a stop, or a native's silent failure).
    if (!JS_IsExceptionPending(mContext))
        return;
    JS::ExceptionStack stack(mContext);
    if (!JS::StealPendingExceptionStack(mContext, &stack))
    {
        JS_ClearPendingException(mContext);
        return;
    }
    JS::ErrorReportBuilder builder(mContext);
    if (!builder.init(mContext, stack, JS::ErrorReportBuilder::NoSideEffects))
    {
        JS_ClearPendingException(mContext);
        mHost->OnScriptError(0, "An error that cannot be described.");
        return;
    }
    const JSErrorReport* report = builder.report();
    const char* message = report && report->message() ? report->message().c_str() : nullptr;
    if (!message)
        message = builder.toStringResult().c_str();
    const uint32_t line = report && report->lineno > 0 ? report->lineno - 1 : 0;
    mHost->OnScriptError(line, message ? message : "");
}

JS_Call JS_World::MakeCall(void* inContext, void* inArgs, void* inThis, int32_t inPropertyId,
                           const void* inThisClass)
{
    const auto* args = static_cast<JS::CallArgs*>(inArgs);
    return JS_Call(inContext, inArgs, static_cast<int32_t>(args->length()), inPropertyId, inThis,
                   inThisClass);
}

bool JS_World::InitProcess()
{
    if (!sProcessInitialised && !sProcessShutDown)
        sProcessInitialised = JS_Init();
    return sProcessInitialised;
}

void JS_World::ShutdownProcess()
{
    if (sProcessInitialised && sWorldCount == 0)
    {
        JS_ShutDown();
        sProcessInitialised = false;
        sProcessShutDown = true;
    }
}

JS_World::JS_World(std::unique_ptr<Impl> inImpl) : mImpl(std::move(inImpl))
{
    ++sWorldCount;
}

std::unique_ptr<JS_World> JS_World::Create(uint32_t inHeapLimit, JS_IF_WorldHost* inHost)
{
    if (!InitProcess())
    {
        Cmn_Warning("The JavaScript engine could not be initialised.\n");
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->mHost = inHost;
    impl->mContext = JS_NewContext(inHeapLimit);
    if (!impl->mContext)
    {
        Cmn_Warning("The JavaScript engine could not make its context (heap limit %u bytes).\n",
                    inHeapLimit);
        return nullptr;
    }
    std::unique_ptr<JS_World> world(new JS_World(std::move(impl)));
    Impl& made = *world->mImpl;
    JSContext* context = made.mContext;
    JS_SetContextPrivate(context, &made);
    JS_SetNativeStackQuota(context, cNativeStackQuota);
    // A script that fills its heap gets its out-of-memory error within a second, not after the
    // engine's default minute between last-ditch collections.
    JS_SetGCParameter(context, JSGC_MIN_LAST_DITCH_GC_PERIOD, 1);
    JS::SetWarningReporter(context, nullptr);
    if (!JS::InitSelfHostedCode(context) || !JS_AddInterruptCallback(context, OnInterrupt))
    {
        Cmn_Warning("The JavaScript engine could not start its context.\n");
        return nullptr;
    }
    if (!made.NewGlobal())
    {
        Cmn_Warning("The JavaScript engine could not define its global object.\n");
        return nullptr;
    }
    TraceClassesNotBuilt();
    return world;
}

JS_World::~JS_World()
{
    Impl& impl = *mImpl;
    impl.mScript.reset();
    impl.mConstructors.clear();
    if (impl.mGlobal)
        JS::LeaveRealm(impl.mContext, impl.mOldRealm);
    impl.mGlobal.reset();
    // Finalizes every object left, and so deletes their records.
    JS_DestroyContext(impl.mContext);
    --sWorldCount;
}

bool JS_World::Compile(const Cmn_String& inText, const char* inFileName)
{
    Impl& impl = *mImpl;
    impl.mSource = inText;
    impl.mFileName = inFileName;
    impl.mScriptRan = false;
    impl.mCompiled = impl.NewGlobal() && impl.CompileSource();
    if (!impl.mCompiled)
        impl.mSource.Clear();
    return impl.mCompiled;
}

bool JS_World::HasScript() const
{
    return mImpl->mCompiled;
}

void JS_World::DestroyScript()
{
    mImpl->mScript.reset();
    mImpl->mCompiled = false;
    mImpl->mSource.Clear();
}

bool JS_World::Execute()
{
    Impl& impl = *mImpl;
    if (!impl.mCompiled)
        return false;
    // Each run after the first begins in a fresh world, so that what a run left (its variables,
    // a heap it filled) does not reach the next.
    if (impl.mScriptRan && !(impl.NewGlobal() && impl.CompileSource()))
        return false;
    impl.mScriptRan = true;
    JS::RootedScript script(impl.mContext, *impl.mScript);
    JS::RootedValue result(impl.mContext);
    if (JS_ExecuteScript(impl.mContext, script, &result))
        return true;
    impl.ReportPending();
    return false;
}

void JS_World::RequestInterrupt()
{
    JS_RequestInterruptCallback(mImpl->mContext);
}

void JS_World::MaybeCollect()
{
    JS_MaybeGC(mImpl->mContext);
}

void JS_World::Collect()
{
    JS_GC(mImpl->mContext);
}

// The calls of a native on the engine's values.

namespace
{
JSContext* ContextOf(void* inContext)
{
    return static_cast<JSContext*>(inContext);
}

JS::CallArgs& ArgsOf(void* inArgs)
{
    return *static_cast<JS::CallArgs*>(inArgs);
}
} // namespace

int32_t JS_Call::GetInt(int32_t inIndex) const
{
    const JS::Value value = ArgsOf(mArgs).get(inIndex);
    if (value.isInt32())
        return value.toInt32();
    if (value.isDouble())
        return JS::ToInt32(value.toDouble());
    return 0;
}

double JS_Call::GetNumber(int32_t inIndex) const
{
    const JS::Value value = ArgsOf(mArgs).get(inIndex);
    return value.isNumber() ? value.toNumber() : 0.0;
}

bool JS_Call::GetBool(int32_t inIndex) const
{
    const JS::Value value = ArgsOf(mArgs).get(inIndex);
    if (value.isBoolean())
        return value.toBoolean();
    if (value.isNumber())
        return value.toNumber() != 0.0;
    return false;
}

Cmn_String JS_Call::GetText(int32_t inIndex) const
{
    JSContext* context = ContextOf(mContext);
    JS::RootedValue value(context, ArgsOf(mArgs).get(inIndex));
    JS::RootedString text(context, JS::ToString(context, value));
    // A text form that throws reads as empty text; the script goes on.
    if (!text)
    {
        JS_ClearPendingException(context);
        return Cmn_String("");
    }
    JS::UniqueChars bytes = JS_EncodeStringToLatin1(context, text);
    if (!bytes)
    {
        JS_ClearPendingException(context);
        return Cmn_String("");
    }
    return Cmn_String(bytes.get());
}

bool JS_Call::GetObjectInt(int32_t inIndex, const char* inName, int32_t& outValue) const
{
    outValue = 0;
    const JS::Value argument = ArgsOf(mArgs).get(inIndex);
    if (!argument.isObject())
        return false;
    JSContext* context = ContextOf(mContext);
    JS::RootedObject object(context, &argument.toObject());
    JS::RootedValue value(context);
    // A getter that throws reads as 0, like any other value that is not a number.
    if (!JS_GetProperty(context, object, inName, &value))
    {
        JS_ClearPendingException(context);
        return true;
    }
    if (value.isInt32())
        outValue = value.toInt32();
    else if (value.isDouble())
        outValue = JS::ToInt32(value.toDouble());
    return true;
}

namespace
{
// The record of a value that is an object of the class; none for any other value.
JS_PrivateRecord* RecordOfValue(void* inContext, const JS::Value& inValue,
                                const JS_ClassDef& inClass)
{
    if (!inValue.isObject())
        return nullptr;
    JSObject* object = &inValue.toObject();
    JS_World::Impl* impl = JS_World::Impl::Of(ContextOf(inContext));
    const auto found = impl->mClasses.find(&inClass);
    if (found == impl->mClasses.end() || JS::GetClass(object) != &found->second.mClass)
        return nullptr;
    return JS::GetMaybePtrFromReservedSlot<JS_PrivateRecord>(object, 0);
}
} // namespace

JS_PrivateRecord* JS_Call::GetRecord(int32_t inIndex, const JS_ClassDef& inClass) const
{
    return RecordOfValue(mContext, ArgsOf(mArgs).get(inIndex), inClass);
}

JS_PrivateRecord* JS_Call::GetResultRecord(const JS_ClassDef& inClass) const
{
    return RecordOfValue(mContext, ArgsOf(mArgs).rval(), inClass);
}

namespace
{
// The object a native was called on: the new object of a constructor, else the call's own this.
JSObject* SelfOf(void* inThis, void* inArgs)
{
    if (inThis)
        return *static_cast<JS::RootedObject*>(inThis);
    const JS::Value self = ArgsOf(inArgs).thisv();
    return self.isObject() ? &self.toObject() : nullptr;
}
} // namespace

JS_PrivateRecord* JS_Call::GetThisRecord() const
{
    JSObject* self = SelfOf(mThis, mArgs);
    // Only an object of the native's own class has the record it expects.
    if (!self || !mThisClass || JS::GetClass(self) != mThisClass)
        return nullptr;
    return JS::GetMaybePtrFromReservedSlot<JS_PrivateRecord>(self, 0);
}

void JS_Call::SetInt(int32_t inValue)
{
    ArgsOf(mArgs).rval().setInt32(inValue);
}

void JS_Call::SetBool(bool inValue)
{
    ArgsOf(mArgs).rval().setBoolean(inValue);
}

void JS_Call::SetNumber(double inValue)
{
    ArgsOf(mArgs).rval().setNumber(inValue);
}

void JS_Call::SetText(const Cmn_String& inText)
{
    JSString* text = JS_NewStringCopyN(ContextOf(mContext), inText.c_str(), inText.GetLength());
    if (text)
        ArgsOf(mArgs).rval().setString(text);
    else
        ArgsOf(mArgs).rval().setUndefined();
}

void JS_Call::SetTextArray(const std::vector<Cmn_String>& inTexts)
{
    JSContext* context = ContextOf(mContext);
    JS::RootedObject array(context, JS::NewArrayObject(context, inTexts.size()));
    if (!array)
        return;
    for (size_t i = 0; i < inTexts.size(); ++i)
    {
        JS::RootedString text(
            context, JS_NewStringCopyN(context, inTexts[i].c_str(), inTexts[i].GetLength()));
        if (!text || !JS_SetElement(context, array, static_cast<uint32_t>(i), text))
            return;
    }
    ArgsOf(mArgs).rval().setObject(*array);
}

bool JS_Call::SetPrivate(JS_PrivateRecord* inRecord)
{
    JSObject* self = SelfOf(mThis, mArgs);
    if (!self || !mThisClass || JS::GetClass(self) != mThisClass)
    {
        delete inRecord;
        return false;
    }
    delete JS::GetMaybePtrFromReservedSlot<JS_PrivateRecord>(self, 0);
    JS::SetReservedSlot(self, 0, JS::PrivateValue(inRecord));
    return true;
}

namespace
{
// Builds an object of the class with the arguments the filler appends, and makes it the call's
// result; a refusal is reported as the caller's failed construction, a stop meanwhile is not.
bool ConstructWith(JS_Call& ioCall, JSContext* inContext, JS::CallArgs& ioArgs,
                   const JS_ClassDef& inClass,
                   const std::function<bool(JS::RootedValueVector&)>& inFill, const char* inCaller,
                   const char* inKind)
{
    JS_World::Impl* impl = JS_World::Impl::Of(inContext);
    const auto found = impl->mConstructors.find(&inClass);
    if (found != impl->mConstructors.end())
    {
        JS::RootedValueVector arguments(inContext);
        JS::RootedValue constructor(inContext, JS::ObjectValue(*found->second));
        JS::RootedObject object(inContext);
        if (inFill(arguments))
        {
            if (JS::Construct(inContext, constructor, JS::HandleValueArray(arguments), &object))
            {
                ioArgs.rval().setObject(*object);
                return true;
            }
            // Ended on purpose (a stop): no report.
            if (!JS_IsExceptionPending(inContext))
                return false;
            JS_ClearPendingException(inContext);
        }
    }
    return ioCall.ReportError("%s - Failed to construct %s object", inCaller, inKind);
}
} // namespace

bool JS_Call::Construct(const JS_ClassDef& inClass, std::initializer_list<JS_Arg> inArguments,
                        const char* inCaller, const char* inKind)
{
    JSContext* context = ContextOf(mContext);
    JS::CallArgs& args = ArgsOf(mArgs);
    const auto fill = [&](JS::RootedValueVector& outArguments)
    {
        for (const JS_Arg& argument : inArguments)
        {
            JS::Value value;
            if (argument.mKind == JS_Arg::eKind_Int)
                value = JS::Int32Value(argument.mInt);
            else if (argument.mKind == JS_Arg::eKind_Bool)
                value = JS::BooleanValue(argument.mInt != 0);
            else if (argument.mKind == JS_Arg::eKind_Result)
                value = args.rval();
            else if (JSString* text = JS_NewStringCopyZ(context, argument.mText))
                value = JS::StringValue(text);
            else
                return false;
            if (!outArguments.append(value))
                return false;
        }
        return true;
    };
    return ConstructWith(*this, context, args, inClass, fill, inCaller, inKind);
}

bool JS_Call::ConstructWithCallArguments(const JS_ClassDef& inClass, const char* inCaller,
                                         const char* inKind)
{
    JS::CallArgs& args = ArgsOf(mArgs);
    const auto fill = [&](JS::RootedValueVector& outArguments)
    {
        for (int32_t index = 0; index < mCount; ++index)
            if (!outArguments.append(args.get(index)))
                return false;
        return true;
    };
    return ConstructWith(*this, ContextOf(mContext), args, inClass, fill, inCaller, inKind);
}

bool JS_Call::ReportError(const char* inFormat, ...)
{
    char text[1024];
    va_list arguments;
    va_start(arguments, inFormat);
    std::vsnprintf(text, sizeof text, inFormat, arguments);
    va_end(arguments);
    JS_ReportErrorLatin1(ContextOf(mContext), "%s", text);
    return false;
}
