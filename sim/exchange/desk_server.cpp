// The order desk on loopback (desk_server.h).
#include "sim/exchange/desk_server.h"

#include <chrono>

#include "platform/socket.h"
#include "sim/exchange/desk_link.h"
#include "sim/serve/traffic_log.h"

namespace sim {

DeskServer::DeskServer(OrderDesk& desk)
    : desk_(desk),
      connections_(
          "sim_quote desk", [this](int fd, int) { Serve(fd); }, kMaxClients) {}

DeskServer::~DeskServer() { Stop(); }

int DeskServer::Start(int port) {
  const int chosen = connections_.Start(port);
  if (chosen < 0) return chosen;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = false;
    matching_ = false;
  }
  // The matcher is running before Start returns, so whoever the simulator
  // then tells it is up finds every thread of it started (a thread that
  // first runs later, when the process may be out of descriptors, cannot
  // be started cleanly under the sanitizers).
  std::unique_lock<std::mutex> lock(mutex_);
  matcher_ = std::thread([this] { MatchLoop(); });
  stop_.wait(lock, [&] { return matching_; });
  return chosen;
}

void DeskServer::Stop() {
  connections_.Stop();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  stop_.notify_all();
  if (matcher_.joinable()) matcher_.join();
}

void DeskServer::MatchLoop() {
  std::unique_lock<std::mutex> lock(mutex_);
  matching_ = true;
  stop_.notify_all();
  stop_.wait(lock, [&] { return stopping_ || asked_; });
  while (
      !stop_.wait_for(lock, std::chrono::milliseconds(kMatchEveryMs), [&] { return stopping_; })) {
    lock.unlock();
    desk_.MatchResting();
    lock.lock();
  }
}

void DeskServer::Serve(int fd) {
  // One line, within bounds, and within kDeskWaitMs however slowly it
  // comes.
  using Clock = std::chrono::steady_clock;
  const auto end = Clock::now() + std::chrono::milliseconds(kDeskWaitMs);
  std::string line;
  char c = 0;
  while (line.size() < kMaxDeskRequest) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
    if (left.count() <= 0 || platform::RecvSome(fd, &c, 1, static_cast<int>(left.count())) != 1)
      return;
    if (c == '\n') break;
    line += c;
  }
  if (c != '\n') return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    asked_ = true;
  }
  stop_.notify_all();
  const std::string reply = AnswerDeskRequest(desk_, line);
  ProgramLog().Request("sim_quote desk: " + line + " -> " + reply.substr(0, reply.find('\n')));
  platform::SendAll(fd, reply.data(), reply.size(), kDeskWaitMs);
}

}  // namespace sim
