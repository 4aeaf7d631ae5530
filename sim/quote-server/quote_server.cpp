/*
 * Runs the quote-server simulator. Each accepted connection gets a QuoteSession: Serve registers
 * it, ReadLoop reads and records its requests, and Dispatch answers each one through a registered
 * handler (on the session's own thread when its type is served apart) or a built-in reply. A walk
 * thread moves the market to the clock and sends list and chart pushes through SendTo, which finds
 * sessions under mutex_. A session serialises its writes under writeMutex_ and refuses them once
 * Close has run, so a push that races the end of a connection writes nothing.
 */
#include "sim/quote-server/quote_server.h"

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>

#include "link/link_socket.h"
#include "sim/quote-server/kline_replies.h"
#include "link/quote_frame.h"
#include "link/quote_protocol.h"
#include "link/socket_io.h"
#include "platform/socket.h"
#include "sim/market/demo_market.h"
#include "sim/quote-server/info_items.h"
#include "sim/quote-server/quote_replies.h"
#include "sim/serve/traffic_log.h"

namespace sim {

using namespace quotelink;

namespace {
// Requests are short: a small read-ahead per client is enough.
constexpr size_t kClientReadAhead = 4096;
// The notice's text follows its type, length and pointer slot.
constexpr size_t kNoticeTextOffset = 8;
}  // namespace

bool QuoteSession::WriteRaw(const std::string& bytes) {
  std::lock_guard<std::mutex> lock(writeMutex_);
  // The write lock keeps frames from the reader, the apart thread and the pushes from
  // interleaving; each send may take up to 5000 ms.
  return !closed_ && platform::SendAll(fd_, bytes.data(), bytes.size(), 5000);
}

void QuoteSession::Close() {
  std::lock_guard<std::mutex> lock(writeMutex_);
  // From here on, Reply and WriteRaw return false without touching the descriptor.
  closed_ = true;
}

bool QuoteSession::Reply(const std::string& body) {
  const QuoteServerOptions& o = server_.options_;
  // The delay runs before the write lock is taken, so it holds up only this reply.
  if (o.replyDelayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(o.replyDelayMs));
  std::string frame = EncodeFrame(body.data(), body.size());
  if (!o.splitWrites) return WriteRaw(frame);
  // Split inside the header so the reader must put the frame together.
  std::lock_guard<std::mutex> lock(writeMutex_);
  if (closed_) return false;
  // The first write is 5 bytes, or the whole frame if it is shorter; the rest follows 5 ms later.
  size_t cut = frame.size() < 5 ? frame.size() : 5;
  if (!platform::SendAll(fd_, frame.data(), cut, 5000)) return false;
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return platform::SendAll(fd_, frame.data() + cut, frame.size() - cut, 5000);
}

// Shuts down both directions without closing the descriptor, which ends the reads in ReadLoop and
// so lets Serve take the session down.
void QuoteSession::Drop() { shutdown(fd_, SHUT_RDWR); }

QuoteSession::~QuoteSession() { StopApart(); }

void QuoteSession::ServeApart(std::function<void()> work) {
  std::unique_lock<std::mutex> lock(apartMutex_);
  // The queue is bounded: the reader blocks here while kMaxWaitingApart jobs wait, until the apart
  // thread takes one or stopping begins.
  apartChanged_.wait(lock, [&] { return apartStopping_ || apart_.size() < kMaxWaitingApart; });
  if (apartStopping_) return;
  apart_.push_back(std::move(work));
  // The thread starts only on the first job, so a connection with no apart requests never gets
  // one.
  if (!apartThread_.joinable()) apartThread_ = std::thread([this] { ApartLoop(); });
  apartChanged_.notify_all();
}

void QuoteSession::ApartLoop() {
  std::unique_lock<std::mutex> lock(apartMutex_);
  for (;;) {
    apartChanged_.wait(lock, [&] { return apartStopping_ || !apart_.empty(); });
    if (apartStopping_) return;
    // Jobs run first in, first out; notify_all frees any reader waiting for room.
    std::function<void()> work = std::move(apart_.front());
    apart_.pop_front();
    apartChanged_.notify_all();
    // The lock is released while the job runs, so the reader can keep queuing.
    lock.unlock();
    work();
    lock.lock();
  }
}

void QuoteSession::StopApart() {
  {
    std::lock_guard<std::mutex> lock(apartMutex_);
    apartStopping_ = true;
    // Jobs still waiting are dropped unrun; only the one under way finishes before the join
    // returns.
    apart_.clear();
  }
  apartChanged_.notify_all();
  // StopApart runs twice, from Serve and then from the destructor; the second time there is no
  // thread left to join.
  if (apartThread_.joinable()) apartThread_.join();
}

QuoteServer::QuoteServer(QuoteServerOptions options)
    : options_(std::move(options)),
      walk_(options_.seed),
      charts_(walk_),
      connections_("sim_quote", [this](int fd, int number) { Serve(fd, number); }) {
  answerKeepAlive_ = options_.answerKeepAlive;
  table_ = options_.marketTable.empty() ? BuildDemoMarketTable(options_.clock.Date())
                                        : options_.marketTable;
  // Overwrites the trading date at offset 4 of the table, the same word TradeDate reads back; a
  // table shorter than 8 bytes is left as it is.
  if (options_.dataVersion != 0 && table_.size() >= 8) WriteU32(&table_[4], options_.dataVersion);
  // The clock's current second deals as it begins.
  walk_.Load(table_, options_.clock.Second() + 1);
  // Registered at construction, so these handlers are in place before Start accepts any client.
  RegisterKLineReplies(*this, TradeDate());
}

// The trading date is the u32 at offset 4 of the table, or 0 when the table is too short.
uint32_t QuoteServer::TradeDate() const { return table_.size() >= 8 ? ReadU32(&table_[4]) : 0; }

QuoteServer::~QuoteServer() { Stop(); }

bool QuoteServer::Start() {
  port_ = connections_.Start(options_.port);
  if (port_ < 0) return false;
  // With an interval of 0 there is no walk thread, so the market never moves and nothing is
  // pushed.
  if (options_.walkIntervalMs > 0) walkThread_ = std::thread([this] { WalkLoop(); });
  return true;
}

void QuoteServer::Stop() {
  // exchange makes Stop run once: the destructor after an explicit Stop returns at once.
  if (stopping_.exchange(true)) return;
  { std::lock_guard<std::mutex> lock(stopMutex_); }
  stopCv_.notify_all();
  // The walk thread is joined before the connections stop, so no push races their teardown.
  if (walkThread_.joinable()) walkThread_.join();
  connections_.Stop();
}

void QuoteServer::RegisterHandler(uint16_t type, RequestHandler handler) {
  std::lock_guard<std::mutex> lock(mutex_);
  // A later registration for the same type replaces the earlier one.
  handlers_[type] = std::move(handler);
}

void QuoteServer::ServeApart(uint16_t type) {
  std::lock_guard<std::mutex> lock(mutex_);
  apartTypes_.insert(type);
}

std::vector<ReceivedRequest> QuoteServer::Received() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return std::vector<ReceivedRequest>(received_.begin(), received_.end());
}

size_t QuoteServer::CountReceived(uint16_t type) const {
  std::lock_guard<std::mutex> lock(mutex_);
  size_t n = 0;
  for (const auto& r : received_) n += r.type == type;
  return n;
}

bool QuoteServer::WaitReceived(uint16_t type, size_t count, int timeoutMs) const {
  std::unique_lock<std::mutex> lock(mutex_);
  // Recounts on every wakeup (ReadLoop notifies after each recorded request); returns false if the
  // count is not reached within timeoutMs.
  return received_cv_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
    size_t n = 0;
    for (const auto& r : received_) n += r.type == type;
    return n >= count;
  });
}

void QuoteServer::SendToAll(const std::string& body) {
  std::vector<std::shared_ptr<QuoteSession>> sessions;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The sessions are copied out so that replies are written without mutex_; the shared pointers
    // keep sessions alive even if Serve removes them meanwhile.
    sessions = sessions_;
  }
  for (auto& s : sessions) s->Reply(body);
}

bool QuoteServer::SendTo(int connection, const std::string& body) {
  std::shared_ptr<QuoteSession> target;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& s : sessions_)
      if (s->number_ == connection) target = s;
  }
  // False when no session has this number or when the write fails.
  return target && target->Reply(body);
}

void QuoteServer::PushQuoteLists() {
  // A push to a connection that has just ended simply fails and is skipped.
  for (const auto& [connection, body] : lists_.Pushes()) SendTo(connection, body);
}

void QuoteServer::PushChartFeeds() {
  for (const auto& [connection, body] : charts_.Pushes()) SendTo(connection, body);
}

void QuoteServer::DropAll() { connections_.ShutdownAll(); }

std::string QuoteServer::LoginReply(uint16_t tag) const {
  const std::string& text = options_.refuseText;
  // The text length counts the terminating zero.
  uint32_t length = text.empty() ? 0 : (uint32_t)text.size() + 1;
  std::string body(kLoginReplyTextOffset, '\0');
  WriteU16(&body[0], PKT_LOGIN);
  WriteU16(&body[2], tag);
  WriteU32(&body[4], length);
  if (length) {
    body += text;
    body.push_back('\0');
  }
  return body;
}

std::string QuoteServer::KeepAliveReply(uint16_t tag) {
  std::string body(4, '\0');
  WriteU16(&body[0], PKT_KEEPALIVE);
  WriteU16(&body[2], tag);
  return body;
}

std::string QuoteServer::Notice(const std::string& text) {
  // For example, a 40000-byte text is cut to 32767; the zero appended after it is not counted in
  // the length.
  const size_t length = text.size() < kMaxNoticeText ? text.size() : kMaxNoticeText;
  std::string body(kNoticeTextOffset, '\0');
  WriteU16(&body[0], PKT_NOTICE);
  WriteU16(&body[2], (uint16_t)length);
  body.append(text, 0, length);
  body.push_back('\0');
  return body;
}

std::string QuoteServer::InitDataReply(uint16_t tag) const {
  std::string body = table_;
  // Only the tag at offset 2 is replaced; the table's own type and contents go out unchanged, and
  // a table shorter than 4 bytes is sent as it is.
  if (body.size() >= 4) WriteU16(&body[2], tag);
  return body;
}

void QuoteServer::Serve(int fd, int number) {
  // Shared ownership lets SendToAll's copies outlive the removal from sessions_ below.
  auto session = std::make_shared<QuoteSession>(*this, fd, number);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    sessions_.push_back(session);
  }
  if (options_.verbose)
    ProgramLog().Request("sim_quote: client " + std::to_string(number) + " connected");
  // Blocks until the connection ends or its frames stop being valid.
  ReadLoop(*session);
  // The requests still waiting are not answered: the connection is gone.
  session->StopApart();
  if (options_.verbose)
    ProgramLog().Request("sim_quote: client " + std::to_string(number) + " gone");
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // After this, SendTo and SendToAll no longer find the session; the lists and charts then drop
    // this connection's pages.
    std::erase(sessions_, session);
  }
  lists_.Forget(number);
  charts_.Forget(number);
  // A push to every client may still hold the session: it writes no more.
  session->Close();
}

void QuoteServer::WalkLoop() {
  // The walk thread holds stopMutex_ except while it waits and while it pushes.
  std::unique_lock<std::mutex> lock(stopMutex_);
  long steps = 0;
  while (!stopping_) {
    stopCv_.wait_for(lock, std::chrono::milliseconds(options_.walkIntervalMs));
    if (stopping_) break;
    // The market moves to the clock's next second, as at construction, and moves again on any
    // early wakeup that is not a stop.
    walk_.AdvanceTo(options_.clock.Second() + 1);
    // For example, with pushEveryWalks of 3, list pushes go out on steps 3, 6, 9 and so on, while
    // chart pushes go out on every step.
    const bool lists = options_.pushEveryWalks > 0 && ++steps % options_.pushEveryWalks == 0;
    // Pushes write to sockets: not while Stop waits for this lock.
    lock.unlock();
    if (lists) PushQuoteLists();
    PushChartFeeds();
    lock.lock();
  }
}

namespace {
// Reads requests with an optional pause before each read (a slow reader).
class SlowSource : public ByteSource {
 public:
  SlowSource(ByteSource& inner, int pauseMs) : inner_(inner), pauseMs_(pauseMs) {}
  long Read(void* buffer, size_t capacity) override {
    if (pauseMs_ > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs_));
    return inner_.Read(buffer, capacity);
  }

 private:
  ByteSource& inner_;
  int pauseMs_;
};

}  // namespace

void QuoteServer::ReadLoop(QuoteSession& session) {
  // The notice goes out before any request is read.
  if (!options_.noticeText.empty()) session.Reply(Notice(options_.noticeText));
  // neverStop_ is never signalled, so only the connection's end stops these reads.
  SocketSource socketSource(session.Fd(), neverStop_);
  SlowSource source(socketSource, options_.slowReaderMs);
  // Requests are short: a small read-ahead, and no frame longer than the
  // link ever sends, so a client cannot make the simulator hold much.
  FrameReader reader(kClientReadAhead, CLinkSocket::kMaxRequestBody);
  for (;;) {
    FrameReader::Result result = reader.Next(source);
    if (result == FrameReader::Result::kEmpty) continue;
    if (result == FrameReader::Result::kTooLong)
      ProgramLog().Error("sim_quote: client " + std::to_string(session.number_) +
                         " sent a frame longer than " +
                         std::to_string(CLinkSocket::kMaxRequestBody) + " bytes; closed");
    // Every result other than a body ends the connection; a frame that is too long is logged
    // first.
    if (result != FrameReader::Result::kBody) break;
    ReceivedRequest request;
    request.connection = session.number_;
    request.body.assign(reader.Body(), reader.BodyLength());
    // The type is at offset 0 and the tag at offset 4; bodies too short for either leave it 0.
    if (request.body.size() >= 2) request.type = ReadU16(request.body.data());
    if (request.body.size() >= 6) request.tag = ReadU16(request.body.data() + 4);
    if (options_.verbose) {
      char line[96];
      std::snprintf(line, sizeof line, "sim_quote: request type 0x%04X tag %u, %zu bytes",
                    unsigned(request.type), unsigned(request.tag), request.body.size());
      ProgramLog().Request(line);
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // The oldest request is dropped once kKeptRequests are held.
      if (received_.size() == kKeptRequests) received_.pop_front();
      received_.push_back(request);
    }
    received_cv_.notify_all();
    // The request is recorded before it is answered, so WaitReceived can return before its reply
    // is sent.
    Dispatch(session, request);
  }
}

void QuoteServer::Dispatch(QuoteSession& session, const ReceivedRequest& request) {
  RequestHandler handler;
  bool apart = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = handlers_.find(request.type);
    // The exact type is tried first, then its group.
    if (it == handlers_.end()) it = handlers_.find(request.type & 0xFF00);
    if (it != handlers_.end()) handler = it->second;
    apart = apartTypes_.count(request.type) || apartTypes_.count(request.type & 0xFF00);
  }
  if (handler && apart) {
    // The handler and the request are copied into the job, since the request ends with this
    // iteration; session stays valid because Serve joins the apart thread before it lets the
    // session go.
    session.ServeApart([&session, handler, request] { handler(session, request); });
    return;
  }
  if (handler) {
    handler(session, request);
    return;
  }
  switch (request.type) {
    case PKT_LOGIN: session.Reply(LoginReply(request.tag)); break;
    case PKT_INIT_DATA: {
      session.Reply(InitDataReply(request.tag));
      // Three faults can follow the init reply: two broken frames written raw, or a drop of the
      // connection; any other value adds nothing.
      const std::string& fault = options_.faultAfterInitData;
      if (fault == "bad-marker") {
        session.WriteRaw(std::string("\x00\x00\x00\x04\x0A\x0B\x0A\x0A\x00\x00\x00\x00", 12));
      } else if (fault == "zero-length") {
        session.WriteRaw(std::string("\x00\x00\x00\x00\x0A\x0A\x0A\x0A", 8));
      } else if (fault == "drop") {
        session.Drop();
      }
      break;
    }
    case PKT_KEEPALIVE:
      // answerKeepAlive_ is atomic, so SetAnswerKeepAlive takes effect on connections already
      // being served.
      if (answerKeepAlive_) session.Reply(KeepAliveReply(request.tag));
      break;
    case kQuoteListType: {
      const std::string reply = lists_.Answer(session.number_, request.body);
      // An empty answer, from a body too short to read, sends nothing.
      if (!reply.empty()) session.Reply(reply);
      break;
    }
    case kTradeQuotesType:
    case kAlarmQuotesType: {
      const std::string reply = lists_.AnswerList(request.type, request.body);
      if (!reply.empty()) session.Reply(reply);
      break;
    }
    case kInfoTextType: {
      const std::string reply = AnswerInfoRequest(request.body, DayClock(TradeDate()));
      if (!reply.empty()) session.Reply(reply);
      break;
    }
    case kSingleQuoteType: {
      const std::string reply = lists_.AnswerSingle(request.body);
      if (!reply.empty()) session.Reply(reply);
      break;
    }
    default:
      if (ChartFeeds::Serves(request.type)) {
        // A chart request may produce several replies, each sent as its own frame.
        for (const std::string& reply : charts_.Answer(session.number_, request.body))
          session.Reply(reply);
      }
      break;  // no answer for a type nobody registered
  }
}

}  // namespace sim
