// The observers a model tells of its changes, kept in the order they came. An observer may leave,
// or make another leave, while the list tells them: each is looked for again before it is told,
// so none is told after it left, and one added meanwhile waits for the next notice.
#pragma once

#include <algorithm>
#include <vector>

template <class Observer> class Cmn_ObserverList
{
public:
    // The model verifies first, in its own words, that the observer is there and not yet in
    // the list.
    void Add(Observer* inObserver) { mObservers.push_back(inObserver); }
    void Remove(Observer* inObserver)
    {
        const auto found = std::find(mObservers.begin(), mObservers.end(), inObserver);
        if (found != mObservers.end())
            mObservers.erase(found);
    }
    bool Contains(const Observer* inObserver) const
    {
        return std::find(mObservers.begin(), mObservers.end(), inObserver) != mObservers.end();
    }
    // inNotice(Observer&) for each observer still in the list when its turn comes.
    template <class Notice> void Tell(Notice&& inNotice)
    {
        const std::vector<Observer*> observers = mObservers;
        for (Observer* observer : observers)
            if (Contains(observer))
                inNotice(*observer);
    }

private:
    std::vector<Observer*> mObservers;
};
