// Idle work, as the framework's idle time: handlers that run once on the
// user-interface thread after it handled something that may have changed
// what the user sees the state of (a message posted or sent to a window, a
// timer, the user's keys, clicks and wheel; not a paint, nor a mere mouse
// move), coalesced into one run after a burst, and never while nothing
// happens. The tool bars' buttons follow their commands' state this way,
// with no timer waking the program to ask.
//
// All of it runs on the user-interface thread; calls from other threads
// are ignored. What a handler does itself (the messages it sends) asks for
// no further run.
#pragma once
#include <functional>

#include "platform/types.h"

namespace platform {

// Adds a handler; the id removes it. A handler removed while a run is
// under way is not called in it.
int AddIdleHandler(std::function<void()> handler);
void RemoveIdleHandler(int id);
// The window layer calls it after each message it hands a window: a
// message that counts as work queues one run of the handlers.
void NoteWork(UINT message);
// Whether a run is queued (tests).
bool IsIdleRunQueued();

}  // namespace platform
