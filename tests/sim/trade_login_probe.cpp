// trade_login_probe PORT CERT_DIR KEY_PASSWORD
// Logs in to a trade simulator on 127.0.0.1:PORT over TLS through the
// secure-socket library the trading library uses, with the folder's ca.pem,
// client.pem and client.key, as the simulator's account (u01, pass). Both
// ends check the other's certificate against their own clock, so a test
// starts it, as the run command starts the program, with the market's
// moved clock. Prints "logged in" and exits 0, or says which step failed
// and exits 1.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "trade/core/trade_codec.h"
#include "trade/core/trade_messages.h"
#include "trade/quellan/quellan.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: trade_login_probe PORT CERT_DIR KEY_PASSWORD\n");
    return 2;
  }
  const std::string dir = argv[2];
  char error[512] = "";
  const int context = SockInit(1, (dir + "/ca.pem").c_str(), (dir + "/client.pem").c_str(),
                               (dir + "/client.key").c_str(), argv[3], error, sizeof error);
  if (!context) {
    std::printf("secure socket not started: %s\n", error);
    return 1;
  }
  int socket = 0;
  if (SockConnect(&socket, "127.0.0.1", static_cast<unsigned short>(std::atoi(argv[1])), 10000) !=
      0) {
    std::printf("no TLS connection\n");
    return 1;
  }
  TagFieldList login;
  AddStringField(login, 1, "u01");
  AddStringField(login, 91, "9d4e1e23bd5b727046a9e3b4b7db57bd8d6ee684");  // SHA-1 of "pass"
  const auto message = BuildTradeMessage(0, MT_LOGIN, 1, false, &login, 2, "");
  char* reply = nullptr;
  int length = 0;
  if (SockSend(socket, message->Data(), static_cast<int>(message->Size())) != 0 ||
      SockRecv(socket, &reply, &length, 10000) != 0) {
    std::printf("no login reply\n");
    return 1;
  }
  TagMap fields;
  std::string parseError;
  const bool parsed =
      ParseTradeMessage(reply, length, fields, nullptr, nullptr, nullptr, nullptr, parseError) == 0;
  SockFreeMemory(reply);
  SockClose(socket);
  SockDestroy(context);
  if (!parsed || GetFieldText(fields, 1035) != MT_LOGIN_RSP || GetFieldText(fields, 9001) != "0") {
    std::printf("login refused: %s\n", parsed ? GetFieldText(fields, 9002).c_str() : "unreadable");
    return 1;
  }
  std::printf("logged in\n");
  return 0;
}
