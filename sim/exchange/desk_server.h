// The order desk on loopback (desk_link.h), for the trade simulator as a
// program of its own. Serves a few clients at once (the trade simulator
// asks one thing per connection); Stop ends the listener and the
// connections. Resting orders need no looking after here: they rest in the
// market's book, where its flow fills them.
#pragma once
#include "sim/exchange/order_desk.h"
#include "sim/serve/connection_server.h"

namespace sim {

class DeskServer {
 public:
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

  OrderDesk& desk_;
  // Last: its threads use the desk, so it stops first.
  ConnectionServer connections_;
};

}  // namespace sim
