// An observer that hears nothing: it only makes its object count as adopted, so that its
// collection lists it. The object owns it and deletes it with itself.
#pragma once

#include "Filing/FL_Object.h"

class GUI_NullObjectObserver : public FL_ObjectObserver
{
public:
    explicit GUI_NullObjectObserver(FL_Object* inObject) { inObject->SetObjectObserver(this); }
};
