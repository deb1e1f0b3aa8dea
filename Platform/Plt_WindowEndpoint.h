// Windows that other programs of the user post messages to. A window here is an endpoint: a
// datagram socket in the runtime folder, named after the window's handle, its owner's visibility
// and its class and title, so that other programs can find it by class and title, list the
// windows of one process and post it a message {message, wParam, lParam}. The owner takes the
// messages on its own thread; every message carries its sender's credentials, and a message of
// another user is refused (reported to the owner, never delivered).
//
// The kernel queues only a few datagrams for a socket, so a thread of the window moves them at
// once into the window's own queue of kPlt_WindowQueueLength messages, as the first platform
// queued posted messages for a busy thread: a post waits (briefly) and fails only when that
// queue is full.
//
// A window handle is a 32-bit number that names one window of the namespace: the owner's process
// id and a serial number of the owner, so it is never 0, 1 or all bits set (the first platform's
// special insert-after values).
#pragma once

#include "Corekit/Corekit_API.h"
#include "Platform/Plt_Wait.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

using Plt_WindowHandle = uint32_t;
constexpr Plt_WindowHandle kPlt_NoWindow = 0;
// How many posted messages a window holds for its owner.
constexpr size_t kPlt_WindowQueueLength = 10000;

// One posted message as it travels between programs.
struct Plt_PostedMessage
{
    uint32_t mMessage = 0;
    uint32_t mWParam = 0;
    int32_t mLParam = 0;
    bool operator==(const Plt_PostedMessage&) const = default;
};
static_assert(sizeof(Plt_PostedMessage) == 12);

// Messages of the window system itself, which the owner's window system carries out.
// Make the window the foreground window.
constexpr uint32_t kPlt_WM_SetForeground = 0xC001;
// Place the window right after the window wParam in the z-order (wParam may be one of the
// insert-after values below).
constexpr uint32_t kPlt_WM_SetZOrder = 0xC002;
constexpr Plt_WindowHandle kPlt_InsertTop = 0;
constexpr Plt_WindowHandle kPlt_InsertBottom = 1;
constexpr Plt_WindowHandle kPlt_InsertTopMost = 0xFFFFFFFFu;
constexpr Plt_WindowHandle kPlt_InsertNoTopMost = 0xFFFFFFFEu;

struct Plt_WindowInfo
{
    Plt_WindowHandle mHandle = kPlt_NoWindow;
    int32_t mProcessId = 0;
    bool mVisible = false;
};

// Who sent a refused message.
struct Plt_WindowSender
{
    int32_t mPid = 0;
    uint32_t mUid = 0;
};

enum EPlt_WindowReceive : int32_t
{
    ePlt_WindowReceive_Message, // a message was taken
    ePlt_WindowReceive_Empty,   // none waits
    ePlt_WindowReceive_Refused, // one from another user (or without credentials) was dropped
    ePlt_WindowReceive_Error,   // errno set
};

class COREKIT_API Plt_WindowEndpoint
{
public:
    Plt_WindowEndpoint();
    ~Plt_WindowEndpoint();
    Plt_WindowEndpoint(const Plt_WindowEndpoint&) = delete;
    Plt_WindowEndpoint& operator=(const Plt_WindowEndpoint&) = delete;

    // Makes the window; false with errno set. A window already open is closed first.
    bool Create(std::string_view inClass, std::string_view inTitle, bool inVisible);
    // Removes the window; messages not yet taken are lost.
    void Close();

    bool IsOpen() const { return mFd >= 0; }
    Plt_WindowHandle Handle() const { return mHandle; }
    // Shows or hides the window to the searches for visible windows.
    bool SetVisible(bool inVisible);
    // Readable while a message waits; the descriptor stays the same while the window is open.
    Plt_Waitable Waitable() const;
    // Takes the next message without waiting.
    EPlt_WindowReceive Receive(Plt_PostedMessage& outMessage, Plt_WindowSender& outSender);

private:
    struct Queue; // the window's queue and the thread that fills it

    int mFd = -1;
    std::unique_ptr<Queue> mQueue;
    Plt_WindowHandle mHandle = kPlt_NoWindow;
    std::string mClassKey;
    std::string mTitleKey;
    bool mVisible = false;
};

// The windows of the namespace, in handle order; false (errno) when the folder cannot be read.
COREKIT_API bool Plt_ListWindows(std::vector<Plt_WindowInfo>& outWindows);
// The first window (in handle order) of the class and title (null: any title); kPlt_NoWindow
// when there is none.
COREKIT_API Plt_WindowHandle Plt_FindWindow(std::string_view inClass,
                                            const std::string_view* inTitle);
// The owner of a window that exists; 0 when there is none.
COREKIT_API int32_t Plt_WindowProcessId(Plt_WindowHandle inWindow);
// A way to one window, found once: its messages then go to that window even after the sender
// changed its user, which the window's owner sees.
class COREKIT_API Plt_WindowPoster
{
public:
    Plt_WindowPoster() = default;
    ~Plt_WindowPoster() { Close(); }
    Plt_WindowPoster(const Plt_WindowPoster&) = delete;
    Plt_WindowPoster& operator=(const Plt_WindowPoster&) = delete;

    // False (errno ENOENT) when there is no such window.
    bool Open(Plt_WindowHandle inWindow);
    void Close();
    // False (errno) when the window is gone or its queue stays full for a moment.
    bool Post(const Plt_PostedMessage& inMessage);

private:
    int mFd = -1;
};

// Opens a poster to the window and posts the message.
COREKIT_API bool Plt_PostWindowMessage(Plt_WindowHandle inWindow,
                                       const Plt_PostedMessage& inMessage);
