// The GUI's own settings as small observable values: which tab a page shows, what is collapsed,
// where a floating window stands. Setting a value tells every observer, in the order they
// attached, even when the value did not change; an observer asks the setting for the value itself.
//
// A subject that goes tells its remaining observers, which then never touch it again; an observer
// that goes leaves its subject's list. Observers may come and go while their subject notifies:
// one that leaves meanwhile is not told, one that arrives is told from the next notification on.
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class GUI_SettingObserver;

class GUI_SettingSubject
{
public:
    GUI_SettingSubject() = default;
    virtual ~GUI_SettingSubject();
    GUI_SettingSubject(const GUI_SettingSubject&) = delete;
    GUI_SettingSubject& operator=(const GUI_SettingSubject&) = delete;

    void AddObserver(GUI_SettingObserver* inObserver);
    // Removes every entry of the observer.
    void RemoveObserver(GUI_SettingObserver* inObserver);
    void NotifyObservers();
    size_t CountObservers() const;

private:
    std::vector<GUI_SettingObserver*> mObservers; // null: left during a notification
    int32_t mNotifying = 0;
};

class GUI_SettingObserver
{
public:
    // Appends itself to the subject's list (null: observes nothing).
    explicit GUI_SettingObserver(GUI_SettingSubject* inSubject);
    virtual ~GUI_SettingObserver();
    GUI_SettingObserver(const GUI_SettingObserver&) = delete;
    GUI_SettingObserver& operator=(const GUI_SettingObserver&) = delete;

    virtual void Notify() = 0;
    // The subject is being destroyed.
    virtual void OnSubjectGone() { mSubject = nullptr; }
    GUI_SettingSubject* GetSubject() const { return mSubject; }

protected:
    GUI_SettingSubject* mSubject;
};

// An observer that calls a function of its owner (a pane or a page), which then reads the
// setting. Owners keep it as a member, so that it leaves with them.
class GUI_SettingCallback : public GUI_SettingObserver
{
public:
    GUI_SettingCallback(GUI_SettingSubject* inSubject, std::function<void()> inCallback)
        : GUI_SettingObserver(inSubject), mCallback(std::move(inCallback))
    {
    }
    template <class T>
    GUI_SettingCallback(GUI_SettingSubject* inSubject, T* inTarget, void (T::*inFunction)())
        : GUI_SettingCallback(inSubject, [inTarget, inFunction] { (inTarget->*inFunction)(); })
    {
    }

    void Notify() override { mCallback(); }

private:
    std::function<void()> mCallback;
};

template <class T> class GUI_SettingValue : public GUI_SettingSubject
{
public:
    explicit GUI_SettingValue(const T& inStart = T{}) : mValue(inStart) {}

    // Stores and notifies, also when the value is the same.
    virtual void Set(const T& inValue)
    {
        mValue = inValue;
        NotifyObservers();
    }
    virtual const T& Get() const { return mValue; }

protected:
    T mValue;
};

// An integer setting kept within its range (both ends inclusive); it starts at the minimum.
class GUI_RangedSettingValue : public GUI_SettingValue<int32_t>
{
public:
    GUI_RangedSettingValue(int32_t inMinimum, int32_t inMaximum);

    // A value outside the range is reported and refused: the old value stays, nobody is told.
    void Set(const int32_t& inValue) override;
    // Set(value | bits), with the same check.
    virtual void SetBits(int32_t inBits);

    int32_t GetMinimum() const { return mMinVal; }
    int32_t GetMaximum() const { return mMaxVal; }

private:
    int32_t mMinVal;
    int32_t mMaxVal;
};

// A mode that counts as on (odd values: 1 and 3 are used) or off (0 and 2), with the times of its
// last switch on and off, so that a click made while it was still off can be told from one made
// after it came on. Times are 32-bit milliseconds of the clock that stamps the window messages.
class GUI_TimedModeValue : public GUI_SettingValue<int32_t>
{
public:
    explicit GUI_TimedModeValue(int32_t inStart);

    void Set(const int32_t& inMode) override;
    bool IsOff() const { return IsOffMode(mValue); }
    // Whether the mode was off at the time (wrapping tick counts compared as unsigned).
    bool WasOffAt(uint32_t inTime) const;
    // For the message being handled: a left press or double click counts only when the mode was
    // already on when it was made; any other message sees the mode as it is.
    bool IsOnForCurrentMessage() const;

    uint32_t GetSwitchOnTime() const { return mSwitchOnTime; }
    uint32_t GetSwitchOffTime() const { return mSwitchOffTime; }
    static bool IsOffMode(int32_t inMode) { return inMode == 0 || inMode == 2; }
    // The clock of the window messages (the window system's), else the monotonic clock.
    static uint32_t Now();

private:
    uint32_t mSwitchOffTime;
    uint32_t mSwitchOnTime;
};
