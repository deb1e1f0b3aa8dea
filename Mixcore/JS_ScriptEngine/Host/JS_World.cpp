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

#include <cstdarg>
#include <cstdio>
#include <map>
#include <optional>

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
    // One engine class per script class (the map's nodes never move) and its constructor.
    std::map<const JS_ClassDef*, JSClass> mClasses;
    std::map<const JS_ClassDef*, JS::PersistentRootedObject> mConstructors;

    static Impl* Of(JSContext* inContext)
    {
        return static_cast<Impl*>(JS_GetContextPrivate(inContext));
    }
    bool DefineFunctions(JS::HandleObject inTarget, std::span<const JS_FunctionDef> inFunctions);
    bool DefineProperties(JS::HandleObject inPrototype, const JS_ClassDef& inClass);
    bool DefineClass(const JS_ClassDef& inClass);
    void ReportPending();
};

namespace
{
bool CallFunction(JSContext* inContext, unsigned inCount, JS::Value* ioValues)
{
    JS::CallArgs args = JS::CallArgsFromVp(inCount, ioValues);
    const auto* function = ReservedPointer<JS_FunctionDef>(args, 0);
    JS::RootedObject self(inContext, args.thisv().isObject() ? &args.thisv().toObject() : nullptr);
    JS_Call call = JS_World::MakeCall(inContext, &args, &self, -1);
    return function->mNative(call);
}

bool CallAccessor(JSContext* inContext, unsigned inCount, JS::Value* ioValues)
{
    JS::CallArgs args = JS::CallArgsFromVp(inCount, ioValues);
    const auto* scriptClass = ReservedPointer<JS_ClassDef>(args, 0);
    const bool setter = js::GetFunctionNativeReserved(&args.callee(), 1).toInt32() < 0;
    const int32_t id = std::abs(js::GetFunctionNativeReserved(&args.callee(), 1).toInt32()) - 1;
    JS::RootedObject self(inContext, args.thisv().isObject() ? &args.thisv().toObject() : nullptr);
    JS_Call call = JS_World::MakeCall(inContext, &args, &self, id);
    args.rval().setUndefined();
    return (setter ? scriptClass->mSetter : scriptClass->mGetter)(call);
}

bool CallConstructor(JSContext* inContext, unsigned inCount, JS::Value* ioValues)
{
    JS::CallArgs args = JS::CallArgsFromVp(inCount, ioValues);
    const auto* scriptClass = ReservedPointer<JS_ClassDef>(args, 0);
    if (!args.isConstructing())
    {
        JS_ReportErrorASCII(inContext, "%s - A constructor is called with new.",
                            scriptClass->mName);
        return false;
    }
    JS_World::Impl* impl = JS_World::Impl::Of(inContext);
    JS::RootedObject self(
        inContext, JS_NewObjectForConstructor(inContext, &impl->mClasses[scriptClass], args));
    if (!self)
        return false;
    args.rval().setObject(*self);
    JS_Call call = JS_World::MakeCall(inContext, &args, &self, -1);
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
                                     std::span<const JS_FunctionDef> inFunctions)
{
    for (const JS_FunctionDef& function : inFunctions)
    {
        JSFunction* made = NewReservedFunction(mContext, CallFunction, function.mDeclaredCount, 0,
                                               function.mName, &function);
        if (!made)
            return false;
        JS::RootedObject object(mContext, JS_GetFunctionObject(made));
        if (!JS_DefineProperty(mContext, inTarget, function.mName, object, 0))
            return false;
    }
    return true;
}

bool JS_World::Impl::DefineProperties(JS::HandleObject inPrototype, const JS_ClassDef& inClass)
{
    int32_t id = 0;
    for (const char* name : inClass.mProperties)
    {
        ++id;
        JS::RootedObject getter(mContext);
        JS::RootedObject setter(mContext);
        for (int pass = 0; pass < 2; ++pass)
        {
            if (pass == 1 && !inClass.mSetter)
                break;
            JSFunction* made = NewReservedFunction(mContext, CallAccessor, pass, 0, name, &inClass);
            if (!made)
                return false;
            JSObject* object = JS_GetFunctionObject(made);
            js::SetFunctionNativeReserved(object, 1, JS::Int32Value(pass == 0 ? id : -id));
            (pass == 0 ? getter : setter).set(object);
        }
        if (!JS_DefineProperty(mContext, inPrototype, name, getter, setter, JSPROP_ENUMERATE))
            return false;
    }
    return true;
}

bool JS_World::Impl::DefineClass(const JS_ClassDef& inClass)
{
    mClasses[&inClass] =
        JSClass{inClass.mName,    JSCLASS_HAS_RESERVED_SLOTS(1) | JSCLASS_FOREGROUND_FINALIZE,
                &cRecordClassOps, nullptr,
                nullptr,          nullptr};
    JS::RootedObject prototype(mContext, JS_NewPlainObject(mContext));
    if (!prototype || !DefineFunctions(prototype, inClass.mFunctions) ||
        !DefineProperties(prototype, inClass))
        return false;
    JSFunction* constructor = NewReservedFunction(mContext, CallConstructor, 0, JSFUN_CONSTRUCTOR,
                                                  inClass.mName, &inClass);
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

JS_Call JS_World::MakeCall(void* inContext, void* inArgs, void* inThis, int32_t inPropertyId)
{
    const auto* args = static_cast<JS::CallArgs*>(inArgs);
    return JS_Call(inContext, inArgs, static_cast<int32_t>(args->length()), inPropertyId, inThis);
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
    JS::RealmOptions options;
    JS::RootedObject global(context, JS_NewGlobalObject(context, &cGlobalClass, nullptr,
                                                        JS::FireOnNewGlobalHook, options));
    if (!global)
        return nullptr;
    made.mGlobal.emplace(context, global);
    made.mOldRealm = JS::EnterRealm(context, global);
    std::vector<const JS_ClassDef*> classes = JS_ClassRegistrar::GetClasses();
    std::stable_sort(classes.begin(), classes.end(),
                     [](const JS_ClassDef* inLeft, const JS_ClassDef* inRight)
                     { return ClassRank(inLeft) < ClassRank(inRight); });
    bool defined = JS::InitRealmStandardClasses(context) &&
                   made.DefineFunctions(global, JS_GetGlobalFunctions());
    for (const JS_ClassDef* scriptClass : classes)
        defined = defined && made.DefineClass(*scriptClass);
    if (!defined)
    {
        Cmn_Warning("The JavaScript engine could not define its global object.\n");
        return nullptr;
    }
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
    JSContext* context = impl.mContext;
    DestroyScript();
    JS::CompileOptions options(context);
    options.setFileAndLine(inFileName, 1);
    JS::SourceText<mozilla::Utf8Unit> source;
    if (!source.init(context, inText.c_str(), inText.GetLength(), JS::SourceOwnership::Borrowed))
    {
        impl.ReportPending();
        return false;
    }
    JS::RootedScript script(context, JS::Compile(context, options, source));
    if (!script)
    {
        impl.ReportPending();
        return false;
    }
    impl.mScript.emplace(context, script);
    return true;
}

bool JS_World::HasScript() const
{
    return mImpl->mScript.has_value();
}

void JS_World::DestroyScript()
{
    mImpl->mScript.reset();
}

bool JS_World::Execute()
{
    Impl& impl = *mImpl;
    if (!impl.mScript)
        return false;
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

JS_PrivateRecord* JS_Call::GetRecord(int32_t inIndex, const JS_ClassDef& inClass) const
{
    const JS::Value value = ArgsOf(mArgs).get(inIndex);
    if (!value.isObject())
        return nullptr;
    JSObject* object = &value.toObject();
    JS_World::Impl* impl = JS_World::Impl::Of(ContextOf(mContext));
    const auto found = impl->mClasses.find(&inClass);
    if (found == impl->mClasses.end() || JS::GetClass(object) != &found->second)
        return nullptr;
    return JS::GetMaybePtrFromReservedSlot<JS_PrivateRecord>(object, 0);
}

JS_PrivateRecord* JS_Call::GetThisRecord() const
{
    auto* self = static_cast<JS::RootedObject*>(mThis);
    if (!*self)
        return nullptr;
    JS_World::Impl* impl = JS_World::Impl::Of(ContextOf(mContext));
    const JSClass* engineClass = JS::GetClass(*self);
    for (const auto& [scriptClass, known] : impl->mClasses)
        if (&known == engineClass)
            return JS::GetMaybePtrFromReservedSlot<JS_PrivateRecord>(*self, 0);
    return nullptr;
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
    auto* self = static_cast<JS::RootedObject*>(mThis);
    if (!*self)
    {
        delete inRecord;
        return false;
    }
    delete JS::GetMaybePtrFromReservedSlot<JS_PrivateRecord>(*self, 0);
    JS::SetReservedSlot(*self, 0, JS::PrivateValue(inRecord));
    return true;
}

bool JS_Call::Construct(const JS_ClassDef& inClass, std::initializer_list<JS_Arg> inArguments,
                        const char* inCaller, const char* inKind)
{
    JSContext* context = ContextOf(mContext);
    JS_World::Impl* impl = JS_World::Impl::Of(context);
    const auto found = impl->mConstructors.find(&inClass);
    if (found != impl->mConstructors.end())
    {
        JS::RootedValueVector arguments(context);
        bool made = true;
        for (const JS_Arg& argument : inArguments)
        {
            JS::Value value;
            if (argument.mKind == JS_Arg::eKind_Int)
                value = JS::Int32Value(argument.mInt);
            else if (argument.mKind == JS_Arg::eKind_Bool)
                value = JS::BooleanValue(argument.mInt != 0);
            else if (JSString* text = JS_NewStringCopyZ(context, argument.mText))
                value = JS::StringValue(text);
            else
                made = false;
            made = made && arguments.append(value);
        }
        JS::RootedValue constructor(context, JS::ObjectValue(*found->second));
        JS::RootedObject object(context);
        if (made && JS::Construct(context, constructor, JS::HandleValueArray(arguments), &object))
        {
            ArgsOf(mArgs).rval().setObject(*object);
            return true;
        }
        // Ended on purpose (a stop): no report.
        if (!JS_IsExceptionPending(context))
            return false;
        JS_ClearPendingException(context);
    }
    return ReportError("%s - Failed to construct %s object", inCaller, inKind);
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
