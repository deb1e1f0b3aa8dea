// The JavaScript world of the engine: the SpiderMonkey context, its global object with the
// global functions and the script classes, and the compiled script. A context belongs to the
// thread that made it: every call but RequestInterrupt comes from that one thread.
#pragma once

#include "LSCmn/Cmn_String.h"
#include "Mixcore/JS_ScriptEngine/Host/JS_Binding.h"

#include <cstdint>
#include <memory>

struct JS_ClassDef;

// What the world asks of its engine, on the world's thread.
class JS_IF_WorldHost
{
public:
    // At the engine's interrupts (loop back-edges, function entries): false ends the script.
    virtual bool OnInterrupt() = 0;
    // An error that the script did not catch (or a compile error), its line counted from 0 in
    // the compiled text.
    virtual void OnScriptError(uint32_t inLine, const char* inMessage) = 0;

protected:
    ~JS_IF_WorldHost() = default;
};

class JS_World
{
public:
    // Initialises SpiderMonkey once for the process (false when that failed). ShutdownProcess
    // ends it once no world is left; a later InitProcess would not start it again.
    static bool InitProcess();

    // Makes the context with a heap limit in bytes, the global object with the global functions
    // and the registered classes. False (and a run-log line) when the engine cannot start.
    static std::unique_ptr<JS_World> Create(uint32_t inHeapLimit, JS_IF_WorldHost* inHost);
    ~JS_World();
    JS_World(const JS_World&) = delete;
    JS_World& operator=(const JS_World&) = delete;

    // Compiles the text (its first line is line 0) in place of the compiled script; errors go
    // to the host. False when it did not compile.
    bool Compile(const Cmn_String& inText, const char* inFileName);
    bool HasScript() const;
    void DestroyScript();
    // Runs the compiled script; its uncaught error goes to the host. False when it ended on an
    // error, an interrupt or a native's failure.
    bool Execute();
    // From any thread: the script's thread calls the host's OnInterrupt soon.
    void RequestInterrupt();
    // A collection when the engine finds it worth it.
    void MaybeCollect();
    // A full collection.
    void Collect();

    // Only the host unit knows these.
    struct Impl;
    static JS_Call MakeCall(void* inContext, void* inArgs, void* inThis, int32_t inPropertyId,
                            const void* inThisClass);
    static void ShutdownProcess();

private:
    explicit JS_World(std::unique_ptr<Impl> inImpl);
    std::unique_ptr<Impl> mImpl;
};
