/*
 * Keeps the observer lists behind the settings and adds two integer settings with rules of their
 * own. An observer enters its subject's list when constructed and leaves it when destroyed, which
 * matters because the list holds plain pointers. A ranged value turns away numbers outside its
 * limits. A timed mode notes when it was last switched on and off, so that a mouse click handled
 * late can be judged by the mode at the time it was made.
 */
#include "GUI/Settings/GUI_SettingValue.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Time.h"
#include "Platform/GUI/Plt_MessageQueue.h"
#include "Platform/GUI/Plt_WindowMessages.h"
#include "Platform/GUI/Plt_WindowSystem.h"

#include <algorithm>

GUI_SettingSubject::~GUI_SettingSubject()
{
    // The walk uses a copy, so an observer that detaches while being told cannot shift the entries
    // under it.
    const std::vector<GUI_SettingObserver*> observers = mObservers;
    for (GUI_SettingObserver* observer : observers)
        if (observer != nullptr)
            observer->OnSubjectGone();
}

void GUI_SettingSubject::AddObserver(GUI_SettingObserver* inObserver)
{
    mObservers.push_back(inObserver);
}

void GUI_SettingSubject::RemoveObserver(GUI_SettingObserver* inObserver)
{
    // During a notification the walk keeps its places: the entries are only emptied.
    if (mNotifying > 0)
        std::replace(mObservers.begin(), mObservers.end(), inObserver,
                     static_cast<GUI_SettingObserver*>(nullptr));
    else
        std::erase(mObservers, inObserver);
}

void GUI_SettingSubject::NotifyObservers()
{
    // A count rather than a flag, because a notification can set off another on the same subject.
    // The inner one goes from 2 back to 1 and leaves emptied entries alone; only the outermost
    // removes them.
    ++mNotifying;
    // Observers that attach meanwhile are told from the next notification on.
    const size_t count = mObservers.size();
    // Walks by index because an observer added meanwhile may make the vector reallocate, which
    // would invalidate iterators.
    for (size_t i = 0; i < count; ++i)
        if (mObservers[i] != nullptr)
            mObservers[i]->Notify();
    if (--mNotifying == 0)
        std::erase(mObservers, nullptr);
}

size_t GUI_SettingSubject::CountObservers() const
{
    // Entries emptied during a notification are left out, so the count is right in the middle of
    // one too.
    return static_cast<size_t>(std::count_if(mObservers.begin(), mObservers.end(),
                                             [](const GUI_SettingObserver* inObserver)
                                             { return inObserver != nullptr; }));
}

GUI_SettingObserver::GUI_SettingObserver(GUI_SettingSubject* inSubject) : mSubject(inSubject)
{
    if (mSubject != nullptr)
        mSubject->AddObserver(this);
}

GUI_SettingObserver::~GUI_SettingObserver()
{
    if (mSubject != nullptr)
        mSubject->RemoveObserver(this);
}

GUI_RangedSettingValue::GUI_RangedSettingValue(int32_t inMinimum, int32_t inMaximum)
    : GUI_SettingValue<int32_t>(inMinimum), mMinVal(inMinimum), mMaxVal(inMaximum)
{
}

void GUI_RangedSettingValue::Set(const int32_t& inValue)
{
    // A refused value ends here: the old one stays and the base class's Set() is not reached.
    if (Cmn_VERIFY(inValue >= mMinVal && inValue <= mMaxVal))
        GUI_SettingValue<int32_t>::Set(inValue);
}

void GUI_RangedSettingValue::SetBits(int32_t inBits)
{
    // The combined value must pass the range as well: with a maximum of 3, a value of 1 accepts
    // bit 2 and becomes 3, but refuses bit 4 because 5 is too large.
    Set(mValue | inBits);
}

GUI_TimedModeValue::GUI_TimedModeValue(int32_t inStart)
    : GUI_SettingValue<int32_t>(inStart), mSwitchOffTime(Now()), mSwitchOnTime(mSwitchOffTime)
{
}

uint32_t GUI_TimedModeValue::Now()
{
    // The switch times are compared with message times, so the window system's clock is preferred
    // when there is one.
    if (const Plt_WindowSystem* system = Plt_WindowSystem::Get())
        return static_cast<uint32_t>(system->Now());
    return static_cast<uint32_t>(Cmn_Time::GetInMilliseconds());
}

void GUI_TimedModeValue::Set(const int32_t& inMode)
{
    (IsOffMode(inMode) ? mSwitchOffTime : mSwitchOnTime) = Now();
    GUI_SettingValue<int32_t>::Set(inMode);
}

bool GUI_TimedModeValue::WasOffAt(uint32_t inTime) const
{
    // Switched off at 100 and on at 200, the mode was off from 100 to 200, both included. Switched
    // on at 200 and off at 300, it was off up to 200 and again from 300.
    if (mSwitchOnTime >= mSwitchOffTime)
        return mSwitchOffTime <= inTime && inTime <= mSwitchOnTime;
    return inTime <= mSwitchOnTime || inTime >= mSwitchOffTime;
}

bool GUI_TimedModeValue::IsOnForCurrentMessage() const
{
    Plt_WindowSystem* system = Plt_WindowSystem::Get();
    if (system == nullptr)
        return !IsOff();
    const Plt_Msg& message = system->Queue().CurrentMessage();
    // Only a left press or double-click is judged by its own time; for other messages the present
    // mode decides.
    if (message.message != kWM_LButtonDown && message.message != kWM_LButtonDblClk)
        return !IsOff();
    // A mode that is off now gives false, whatever the time of the click.
    if (IsOff())
        return false;
    // The click was made while the mode was still off: it was meant for the mode then.
    if (mSwitchOnTime >= mSwitchOffTime)
        return !(mSwitchOffTime <= message.time && message.time <= mSwitchOnTime);
    return !(mSwitchOnTime < message.time && message.time < mSwitchOffTime);
}
