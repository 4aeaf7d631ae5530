// Idle work: see idle_work.h.
#include "platform/idle_work.h"

#include <QCoreApplication>
#include <utility>
#include <vector>

#include "platform/window.h"

namespace platform {
namespace {

// Messages that change nothing a handler looks at: paints, and the mouse
// merely moving over a window (with the cursor shape and hover it asks for).
bool CountsAsWork(UINT message) {
  switch (message) {
    case WM_PAINT:
    case WM_SETCURSOR:
    case WM_NCHITTEST:
    case WM_NCMOUSEMOVE:
    case WM_MOUSEMOVE:
    case WM_MOUSEHOVER:
    case WM_MOUSELEAVE: return false;
    default: return true;
  }
}

struct IdleState {
  std::vector<std::pair<int, std::function<void()>>> handlers;
  int nextId = 1;
  bool queued = false;
  bool running = false;
};

IdleState& Idle() {
  static IdleState* state = new IdleState();  // never destroyed: windows go after statics
  return *state;
}

bool Registered(const IdleState& s, int id) {
  for (const auto& [each, handler] : s.handlers)
    if (each == id) return true;
  return false;
}

void RunIdleHandlers() {
  IdleState& s = Idle();
  s.queued = false;
  if (s.running) return;
  s.running = true;
  // A handler may add or remove handlers (a bar made or destroyed).
  const auto handlers = s.handlers;
  for (const auto& [id, handler] : handlers)
    if (Registered(s, id)) handler();
  s.running = false;
}

}  // namespace

int AddIdleHandler(std::function<void()> handler) {
  IdleState& s = Idle();
  s.handlers.emplace_back(s.nextId, std::move(handler));
  return s.nextId++;
}

void RemoveIdleHandler(int id) {
  auto& handlers = Idle().handlers;
  for (auto it = handlers.begin(); it != handlers.end(); ++it)
    if (it->first == id) {
      handlers.erase(it);
      return;
    }
}

void NoteWork(UINT message) {
  IdleState& s = Idle();
  if (s.queued || s.running || s.handlers.empty() || !CountsAsWork(message) || !IsUiThread())
    return;
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return;
  s.queued = true;
  QMetaObject::invokeMethod(
      app, [] { RunIdleHandlers(); }, Qt::QueuedConnection);
}

bool IsIdleRunQueued() { return Idle().queued; }

}  // namespace platform
