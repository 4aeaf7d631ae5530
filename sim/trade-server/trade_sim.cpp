/*
 * Serves the simulator's trade clients. Start loads the TLS context when asked, then each accepted
 * socket reaches Serve on a connection-server thread. Serve cuts the incoming bytes into whole
 * trade messages and answers each through Answer, adding heartbeats and faults from the options,
 * and writes every reply under the link's write lock. Answer checks the checksum and fields,
 * records the request in a bounded deque under the recursive lock, and answers the kick request
 * itself or hands the parsed map to Handle. Reply builds every outgoing message with the current
 * session.
 */
#include "trade_sim.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/gbk.h"
#include "platform/socket.h"
#include "sim/serve/traffic_log.h"
#include "trade/core/sha1_digest.h"
#include "trade/core/trade_messages.h"
#include "trade/quellan/trade_framer.h"

namespace {

using Clock = std::chrono::steady_clock;

// Requests are a few hundred bytes: a client cannot make the simulator
// hold more than this for one.
constexpr size_t kMaxRequest = 64 * 1024;

// Tags whose values the log line does not show.
bool IsSecretTag(int tag) { return tag == 91 || tag == 9107 || tag == 9415 || tag == 9416; }

// The request's own fields: those between the session (336) and the
// checksum (1010).
std::string BodyText(const STradeSimRequest& request) {
  // Walks the fields in wire order: fields up to and including 336 are not shown, reaching 1010
  // ends the walk, and secret tags show as "*". For 8=x 336=s 91=p 44=3 1010=c the text is " 91=*
  // 44=3".
  std::string text;
  bool body = false;
  for (const auto& [tag, value] : request.fields) {
    if (tag == 1010) break;
    if (body) text += " " + std::to_string(tag) + "=" + (IsSecretTag(tag) ? "*" : value);
    if (tag == 336) body = true;
  }
  return text;
}

}  // namespace

// One client connection while it is served; the descriptor belongs to the
// connection server.
struct CTradeSimServer::Link {
  // open goes false on any failure or injected drop; Write checks it under the write lock, so no
  // bytes leave a link once it is closed.
  int fd = -1;
  SSL* ssl = nullptr;
  std::mutex write;
  std::atomic<bool> open{true};
  ~Link() {
    if (ssl) SSL_free(ssl);
  }
};

// digest_ is worked out once from the password; connections_ hands each accepted descriptor to
// Serve and ignores its second argument.
CTradeSimServer::CTradeSimServer(STradeSimOptions options)
    : options_(std::move(options)),
      digest_(PasswordDigest(options_.password)),
      account_(options_.clock, options_.fundsPassword, options_.payChannel, options_.marketPrice,
               options_.market),
      connections_("sim_trade", [this](int fd, int) { Serve(fd); }) {}

// Only the first match counts, so an empty value and a missing tag both give "".
std::string STradeSimRequest::Field(int tag) const {
  for (const auto& f : fields)
    if (f.first == tag) return f.second;
  return "";
}

CTradeSimServer::~CTradeSimServer() {
  // Stop comes first so that no serving thread still uses the TLS context when it is freed.
  Stop();
  if (ctx_) SSL_CTX_free(static_cast<SSL_CTX*>(ctx_));
}

void CTradeSimServer::Log(const std::string& line) {
  if (options_.log) sim::ProgramLog().Request("sim_trade: " + line);
}

int CTradeSimServer::Start(int port) {
  if (options_.tls) {
    // When a load fails, ctx_ is already set and the destructor frees it, so the early return
    // loses nothing.
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    if (!ctx) return -1;
    ctx_ = ctx;
    if (SSL_CTX_use_certificate_chain_file(ctx, options_.certFile.c_str()) != 1 ||
        SSL_CTX_use_PrivateKey_file(ctx, options_.keyFile.c_str(), SSL_FILETYPE_PEM) != 1 ||
        SSL_CTX_load_verify_locations(ctx, options_.caFile.c_str(), nullptr) != 1) {
      sim::ProgramLog().Error("sim_trade: cannot load the server certificate, key or CA");
      return -1;
    }
    // With requireClientCert a client must present a certificate that verifies against caFile or
    // the handshake fails; otherwise no client certificate is asked for.
    SSL_CTX_set_verify(ctx,
                       options_.requireClientCert
                           ? SSL_VERIFY_PEER | SSL_VERIFY_FAIL_IF_NO_PEER_CERT
                           : SSL_VERIFY_NONE,
                       nullptr);
  }
  // running_ is set before listening, so a link accepted at once does not find it false and leave.
  running_ = true;
  port_ = connections_.Start(port);
  if (port_ < 0) return -1;
  Log("listening on 127.0.0.1:" + std::to_string(port_) + (options_.tls ? " (TLS)" : " (plain)"));
  return port_;
}

void CTradeSimServer::Stop() {
  running_ = false;
  connections_.Stop();
}

void CTradeSimServer::DropLinks() { connections_.ShutdownAll(); }

std::vector<std::string> CTradeSimServer::Requests() const {
  // Copies under the lock, so the caller's list cannot change while serving threads add requests;
  // it holds at most kKeptRequests.
  std::lock_guard<std::recursive_mutex> g(lock_);
  std::vector<std::string> types;
  for (const STradeSimRequest& r : requests_) types.push_back(r.msgType);
  return types;
}

std::vector<STradeSimRequest> CTradeSimServer::RequestLog() const {
  std::lock_guard<std::recursive_mutex> g(lock_);
  return std::vector<STradeSimRequest>(requests_.begin(), requests_.end());
}

bool CTradeSimServer::Write(Link& link, const std::string& bytes) {
  std::lock_guard<std::mutex> g(link.write);
  if (!link.open) return false;
  // SSL_write and send may take fewer bytes than offered, so the loop writes until all are out; a
  // zero or negative result (an error or the 5-second send timeout) fails the write. MSG_NOSIGNAL
  // keeps a peer that has gone from raising SIGPIPE.
  size_t done = 0;
  while (done < bytes.size()) {
    long n;
    if (link.ssl)
      n = SSL_write(link.ssl, bytes.data() + done, static_cast<int>(bytes.size() - done));
    else n = ::send(link.fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

void CTradeSimServer::Serve(int fd) {
  auto link = std::make_unique<Link>();
  link->fd = fd;
  // Five-second timeouts in both directions keep a stalled peer from holding this thread in a
  // blocking read, write or handshake.
  timeval tv{5, 0};
  ::setsockopt(link->fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  ::setsockopt(link->fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
  if (ctx_) {
    link->ssl = SSL_new(static_cast<SSL_CTX*>(ctx_));
    SSL_set_fd(link->ssl, link->fd);
    // A failed handshake ends the link at once; the descriptor is left to the connection server.
    if (SSL_accept(link->ssl) != 1) {
      Log("TLS handshake refused");
      link->open = false;
      return;
    }
  }
  std::string in;
  auto lastBeat = Clock::now();
  TagMap empty;
  while (link->open && running_) {
    // Checked on every pass; with heartbeats on, the poll waits only 20 ms, so each beat goes out
    // at most about 20 ms late (every 1000 to 1020 ms for heartbeatMs = 1000).
    if (options_.heartbeatMs > 0 &&
        Clock::now() - lastBeat >= std::chrono::milliseconds(options_.heartbeatMs)) {
      lastBeat = Clock::now();
      if (!Write(*link, Reply(MT_HEARTBEAT, empty, "0", "", {}))) break;
    }
    // TLS may already hold decrypted bytes that poll on the socket cannot see, so those are read
    // first instead of waiting for new data.
    bool readable = link->ssl && SSL_pending(link->ssl) > 0;
    if (!readable) {
      // An idle client costs a wake-up per heartbeat at most; Stop and
      // DropLinks wake the wait by shutting the connection down.
      pollfd p{link->fd, POLLIN, 0};
      readable = ::poll(&p, 1, options_.heartbeatMs > 0 ? 20 : 1000) > 0;
    }
    if (!readable) continue;
    char chunk[16384];
    const int n = link->ssl ? SSL_read(link->ssl, chunk, sizeof chunk)
                            : static_cast<int>(::recv(link->fd, chunk, sizeof chunk, 0));
    // End of stream or an error ends the link.
    if (n <= 0) break;
    in.append(chunk, static_cast<size_t>(n));
    for (;;) {
      // A negative size closes the link, zero waits for more bytes, and a positive size is the
      // length of the first whole message; the inner loop answers every whole message already in
      // the buffer.
      const long size = FindTradeMessageEnd(in.data(), in.size(), kMaxRequest);
      if (size < 0) {
        Log("not a trade message; closing the link");
        link->open = false;
        break;
      }
      if (size == 0) break;
      const std::string request = in.substr(0, static_cast<size_t>(size));
      in.erase(0, static_cast<size_t>(size));
      int number;
      {
        std::lock_guard<std::recursive_mutex> g(lock_);
        // The number is only a forecast: Answer raises the count only for a request that parses,
        // so after a refused block the next request gets the same number.
        number = requestCount_ + 1;
      }
      std::string reply = Answer(request, number);
      if (options_.delayMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(options_.delayMs));
      // The heartbeat goes before the reply in one write, even when the reply is empty.
      if (options_.coalesce) reply = Reply(MT_HEARTBEAT, empty, "0", "", {}) + reply;
      bool ok;
      if (options_.split && reply.size() > 1) {
        // A 301-byte reply goes as 150 bytes, a 20 ms pause, then 151 bytes.
        const size_t half = reply.size() / 2;
        ok = Write(*link, reply.substr(0, half));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ok = ok && Write(*link, reply.substr(half));
      } else {
        // An empty reply (a refused block) writes nothing and keeps the link.
        ok = reply.empty() || Write(*link, reply);
      }
      if (!ok) link->open = false;
      // With dropAfterRequests = 3, the link closes right after the third request is answered.
      if (options_.dropAfterRequests > 0 && number >= options_.dropAfterRequests) {
        Log("dropping the link");
        link->open = false;
      }
      if (!link->open) break;
    }
  }
  // Shutting down rather than closing wakes the peer and leaves the descriptor to the connection
  // server that owns it.
  link->open = false;
  if (link->ssl) SSL_shutdown(link->ssl);
  ::shutdown(link->fd, SHUT_RDWR);
}

std::string CTradeSimServer::Reply(const char* msgType, const TagMap& request,
                                   const std::string& code, const std::string& info,
                                   const TagFieldList& body) {
  (void)request;
  // Code (9001) and info (9002) always lead, followed by the caller's body fields.
  TagFieldList fields;
  AddStringField(fields, 9001, code);
  AddStringField(fields, 9002, info);
  fields.insert(fields.end(), body.begin(), body.end());
  std::string session;
  {
    std::lock_guard<std::recursive_mutex> g(lock_);
    // Copied under the lock because every link's thread reads session_.
    session = session_;
  }
  auto m = BuildTradeMessage(0, msgType, 0, false, &fields, 2, session.c_str());
  std::string bytes(m->Data(), m->Size());
  // Changes the byte two from the end: '9' becomes '0' and anything else '9', so the message never
  // keeps the bytes it was built with.
  if (options_.badChecksum) bytes[bytes.size() - 2] = bytes[bytes.size() - 2] == '9' ? '0' : '9';
  return bytes;
}

std::string CTradeSimServer::ReplyType(const std::string& requestType) {
  // Wide enough that no request type overflows it.
  return std::to_string(static_cast<long long>(TradeAtoi(requestType)) + 1);
}

std::string CTradeSimServer::Answer(const std::string& request, int requestNumber) {
  TagMap map;
  std::string error;
  // A block that fails either check gets no reply, is not recorded and takes no request number.
  if (!VerifyTradeChecksum(request.data(), static_cast<int>(request.size())) ||
      ParseTradeMessage(request.data(), static_cast<int>(request.size()), map, nullptr, nullptr,
                        nullptr, nullptr, error) != 0) {
    Log("refused a block: bad checksum or fields");
    return "";
  }
  STradeSimRequest logged;
  logged.msgType = GetFieldText(map, 1035);
  const char* cursor = request.data();
  const char* end = cursor + request.size();
  std::string tag, value;
  TagMap soFar;
  // A second walk over the raw bytes keeps every field in wire order for the log, beside the map
  // the handlers use.
  while (ParseTagField(&cursor, end, tag, value, GetRawDataDictionary(), soFar, error, '=',
                       GetSOH()) == 0) {
    logged.fields.emplace_back(TradeAtoi(tag), value);
    InsertTagValue(TradeAtoi(tag), value, soFar, nullptr, nullptr, nullptr);
  }
  const std::string type = logged.msgType;
  Log("request " + type + " #" + std::to_string(requestNumber) + BodyText(logged));
  {
    std::lock_guard<std::recursive_mutex> g(lock_);
    // Once kKeptRequests are kept, the oldest goes first, so memory stays bounded; requestCount_
    // keeps counting past it.
    if (requests_.size() == kKeptRequests) requests_.pop_front();
    requests_.push_back(std::move(logged));
    ++requestCount_;
  }
  // With kickAtRequest = 5, the fifth request gets an empty reply of its reply type with code "1"
  // and never reaches Handle.
  if (requestNumber == options_.kickAtRequest)
    return Reply(ReplyType(type).c_str(), map, "1", "", {});
  return Handle(map, requestNumber);
}
