// The order desk on loopback (desk_link.h), for the trade simulator as a
// program of its own, and the steady look at the resting orders after the
// market moves: every kMatchEveryMs the desk fills what the market has
// reached. Serves a few clients at once (the trade simulator asks one
// thing per connection); Stop ends the listener, the connections and the
// matching.
#pragma once
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "sim/exchange/order_desk.h"
#include "sim/serve/connection_server.h"

namespace sim {

class DeskServer {
 public:
  static constexpr int kMatchEveryMs = 200;
  static constexpr int kMaxClients = 16;

  explicit DeskServer(OrderDesk& desk);
  ~DeskServer();
  DeskServer(const DeskServer&) = delete;
  DeskServer& operator=(const DeskServer&) = delete;

  // Listens on 127.0.0.1:port (0: any free port); the port, or -1.
  int Start(int port);
  void Stop();

 private:
  void Serve(int fd);
  void MatchLoop();

  OrderDesk& desk_;
  std::mutex mutex_;
  std::condition_variable stop_;
  bool stopping_ = false;
  // A request has come: until then nothing can rest, and the matcher
  // sleeps rather than waking five times a second for nothing.
  bool asked_ = false;
  bool matching_ = false;  // the matcher's thread has started
  std::thread matcher_;
  // Last: its threads use the desk, so it stops first.
  ConnectionServer connections_;
};

}  // namespace sim
