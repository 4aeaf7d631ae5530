// The order desk on loopback (desk_server.h).
#include "sim/exchange/desk_server.h"

#include <chrono>
#include <string>

#include "platform/socket.h"
#include "sim/exchange/desk_link.h"
#include "sim/serve/traffic_log.h"

namespace sim {

// Each accepted connection runs Serve on its descriptor, with at most kMaxClients at a time; the
// callback's second argument is ignored.
DeskServer::DeskServer(OrderDesk& desk)
    : desk_(desk),
      connections_(
          "sim_quote desk", [this](int fd, int) { Serve(fd); }, kMaxClients) {}

DeskServer::~DeskServer() { Stop(); }

int DeskServer::Start(int port) { return connections_.Start(port); }

void DeskServer::Stop() { connections_.Stop(); }

void DeskServer::Serve(int fd) {
  // One line, within bounds, and within kDeskWaitMs however slowly it
  // comes.
  using Clock = std::chrono::steady_clock;
  // One deadline covers the whole line, so a client sending a byte at a time cannot hold a thread
  // longer than kDeskWaitMs.
  const auto end = Clock::now() + std::chrono::milliseconds(kDeskWaitMs);
  std::string line;
  char c = 0;
  // Reading one byte at a time consumes nothing after the newline.
  while (line.size() < kMaxDeskRequest) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
    if (left.count() <= 0 || platform::RecvSome(fd, &c, 1, static_cast<int>(left.count())) != 1)
      return;
    if (c == '\n') break;
    line += c;
  }
  // A line that reached kMaxDeskRequest bytes without a newline gets no reply at all.
  if (c != '\n') return;
  const std::string reply = AnswerDeskRequest(desk_, line);
  // Only the reply's first line is logged, not its FILL lines.
  ProgramLog().Request("sim_quote desk: " + line + " -> " + reply.substr(0, reply.find('\n')));
  platform::SendAll(fd, reply.data(), reply.size(), kDeskWaitMs);
}

}  // namespace sim
