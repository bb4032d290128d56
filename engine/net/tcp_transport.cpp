/*
 * Runs the sockets on one network thread and hands their news to the main thread. Public calls
 * post work to the io context, which finds the session by its id and acts on it there; results go
 * through Push into a locked inbox that Poll empties. A session is accepted or dialled, then read
 * through a FrameSplitter and written through a queue with one write under way at a time. The host
 * speaks first with Welcome or HostFull, and a client reports Connected only after the welcome.
 * Close is the one place where a session ends.
 */
#include "engine/net/tcp_transport.h"

#include <array>
#include <chrono>
#include <asio.hpp>
#include <deque>
#include <future>
#include <map>
#include <utility>

#include "engine/net/frame_splitter.h"
#include "engine/net/wire.h"

namespace engine {
namespace {

// Nothing is written between start and finish, so the message is a header with an empty body; the
// type says it all.
std::string ControlMessage(std::uint16_t type) {
  NetworkWriter writer;
  writer.StartMessage(type);
  writer.FinishMessage();
  return writer.Take();
}

// An end of file means the peer closed in an orderly way, so it maps to Ok. Codes not listed here,
// such as a reset, become ConnectionLost.
NetworkError ErrorOf(const asio::error_code& code) {
  if (code == asio::error::eof) return NetworkError::Ok;
  if (code == asio::error::connection_refused) return NetworkError::Refused;
  if (code == asio::error::timed_out) return NetworkError::Timeout;
  if (code == asio::error::host_not_found || code == asio::error::host_not_found_try_again) {
    return NetworkError::WrongHost;
  }
  return NetworkError::ConnectionLost;
}

}  // namespace

// Everything here is touched on the network thread only.
struct TcpTransport::Impl {
  // Held by shared_ptr, and each pending socket handler keeps a copy. A session taken out of the
  // map therefore lives until its last handler has run, which is why handlers test closed first.
  struct Session {
    Session(asio::io_context& io, int id, bool accepted, std::size_t maxMessage)
        : socket(io), resolver(io), id(id), accepted(accepted), splitter(maxMessage) {}
    asio::ip::tcp::socket socket;
    asio::ip::tcp::resolver resolver;
    int id;
    bool accepted;          // the host's side of a connection
    bool welcomed = false;  // a client's connection once the host let it in
    bool closed = false;
    FrameSplitter splitter;
    std::array<char, 8192> buffer{};
    std::deque<std::string> queue;
    // Bytes in queue, including the channel byte of each frame and the frame now being written.
    std::size_t queued = 0;
    bool writing = false;
    bool closeAfterWrite = false;
    bool silent = false;  // given up by the main thread: nothing more is reported
  };
  using SessionPtr = std::shared_ptr<Session>;

  explicit Impl(TcpTransport& owner) : owner(owner), work(asio::make_work_guard(io)) {}

  TcpTransport& owner;
  // Declared before the work guard, acceptor, timer and sessions, which are all built on it and so
  // are destroyed before it. The work guard keeps run() from returning while no socket has
  // anything to do.
  asio::io_context io;
  asio::executor_work_guard<asio::io_context::executor_type> work;
  std::unique_ptr<asio::ip::tcp::acceptor> acceptor;
  asio::steady_timer retry{io};
  int maxConnections = 0;
  std::map<int, SessionPtr> sessions;

  void Refuse(int id, std::string reason) {
    TransportEvent event;
    event.kind = TransportEvent::Kind::Refusal;
    event.connectionId = id;
    event.reason = std::move(reason);
    owner.Push(std::move(event));
  }

  // Counts only the host's side of connections, so connections this transport dialled itself take
  // no place under the cap.
  int AcceptedCount() const {
    int count = 0;
    for (const auto& [id, session] : sessions) count += session->accepted ? 1 : 0;
    return count;
  }

  // Keeps one accept pending: the handler starts the next after taking or refusing a peer. A
  // session has the id -1 until it is let in.
  void Accept() {
    auto session = std::make_shared<Session>(io, -1, true, owner.config_.maxMessageSize);
    acceptor->async_accept(session->socket, [this, session](const asio::error_code& code) {
      if (code) {
        if (code == asio::error::operation_aborted || !acceptor) return;
        // Out of descriptors or the like: try again a little later rather than spin.
        retry.expires_after(std::chrono::milliseconds(100));
        retry.async_wait([this](const asio::error_code& waited) {
          if (!waited && acceptor) Accept();
        });
        return;
      }
      asio::error_code ignored;
      session->socket.set_option(asio::ip::tcp::no_delay(true), ignored);
      // With a cap of 32, the 32nd peer finds a count of 31 and gets in, and the 33rd finds 32 and
      // is refused. A refused session never enters the map; its write handler keeps it alive until
      // HostFull is out and WriteNext closes it.
      if (AcceptedCount() >= maxConnections) {
        // Told before the close, so the peer never counts itself connected.
        session->closeAfterWrite = true;
        Write(session, 0, ControlMessage(MsgType::HostFull));
        Refuse(-1, "A connection from " + Address(*session) + " was refused: the host has " +
                       std::to_string(maxConnections) + " connections");
      } else {
        // Accepted and dialled connections draw from the same counter, so their ids never collide
        // in the map. It is atomic because Connect uses it on the caller's thread.
        session->id = owner.nextId_++;
        sessions[session->id] = session;
        Write(session, 0, ControlMessage(MsgType::Welcome));
        owner.Push({TransportEvent::Kind::Connected, session->id, Address(*session), 0, {}, NetworkError::Ok, {}});
        Read(session);
      }
      Accept();
    });
  }

  static std::string Address(Session& session) {
    asio::error_code code;
    const auto remote = session.socket.remote_endpoint(code);
    return code ? std::string("unknown") : remote.address().to_string();
  }

  void Connect(int id, const std::string& address, std::uint16_t port) {
    auto session = std::make_shared<Session>(io, id, false, owner.config_.maxMessageSize);
    // Entered in the map before the address is resolved, so that a Disconnect can find and cancel
    // an attempt still under way.
    sessions[id] = session;
    session->resolver.async_resolve(
        address, std::to_string(port), asio::ip::resolver_base::numeric_service,
        [this, session](const asio::error_code& code, asio::ip::tcp::resolver::results_type results) {
          if (session->closed || session->silent) return;
          if (code)
            return Close(session, code == asio::error::operation_aborted ? NetworkError::Ok : NetworkError::WrongHost,
                         true);
          asio::async_connect(session->socket, results, [this, session](const asio::error_code& code, const auto&) {
            if (session->closed) return;
            if (code) return Close(session, ErrorOf(code), true);
            asio::error_code ignored;
            session->socket.set_option(asio::ip::tcp::no_delay(true), ignored);
            Read(session);
          });
        });
  }

  // One read is pending at a time, since they share the session's buffer. The next starts only
  // after the splitter has been fed.
  void Read(const SessionPtr& session) {
    session->socket.async_read_some(
        asio::buffer(session->buffer), [this, session](const asio::error_code& code, std::size_t size) {
          if (session->closed || session->silent) return;
          if (code) {
            // The stream ended in the middle of a message, so the rest can never come; this is
            // reported before the disconnect.
            if (session->splitter.Partial()) {
              Refuse(session->id, "A truncated message was dropped");
            }
            return Close(session, ErrorOf(code), true);
          }
          session->splitter.Feed(
              std::string_view(session->buffer.data(), size), [&](Frame frame) { OnFrame(session, std::move(frame)); },
              [&](const std::string& reason) { Refuse(session->id, reason); });
          // A frame handled above may have closed the session, as HostFull does.
          if (!session->closed) Read(session);
        });
  }

  void OnFrame(const SessionPtr& session, Frame frame) {
    // One read can hold several frames, and those after the one that closed the session are
    // dropped here.
    if (session->closed) return;
    const auto view = ParseMessage(frame.message);
    if (!session->accepted && !session->welcomed) {
      // A client counts as connected only once the host let it in.
      if (view && view->type == MsgType::Welcome) {
        session->welcomed = true;
        owner.Push({TransportEvent::Kind::Connected, session->id, Address(*session), 0, {}, NetworkError::Ok, {}});
      } else if (view && view->type == MsgType::HostFull) {
        Close(session, NetworkError::NoResources, true);
      }
      // Until the welcome, other messages are ignored, and neither control message is passed on as
      // data.
      return;
    }
    if (frame.channel >= owner.config_.channels.size()) {
      Refuse(session->id, "A message on the unknown channel " + std::to_string(frame.channel) + " was dropped");
      return;
    }
    owner.Push(
        {TransportEvent::Kind::Data, session->id, {}, frame.channel, std::move(frame.message), NetworkError::Ok, {}});
  }

  // Frames a message as one channel byte followed by its header and body. An unreliable message is
  // dropped only when more than the backlog is already queued: with 65536 bytes waiting it still
  // goes out, with 65537 it does not. Reliable ones queue without a limit. The channel must be a
  // valid index, which Send checks for its callers.
  void Write(const SessionPtr& session, int channel, std::string message) {
    if (session->closed) return;
    if (owner.config_.channels[static_cast<std::size_t>(channel)] == ChannelQos::Unreliable &&
        session->queued > owner.config_.unreliableBacklog) {
      return;
    }
    std::string frame;
    frame.reserve(message.size() + 1);
    frame.push_back(static_cast<char>(channel));
    frame += message;
    session->queued += frame.size();
    session->queue.push_back(std::move(frame));
    if (!session->writing) WriteNext(session);
  }

  void WriteNext(const SessionPtr& session) {
    if (session->queue.empty()) {
      session->writing = false;
      if (session->closeAfterWrite) Close(session, NetworkError::Ok, false);
      return;
    }
    session->writing = true;
    // The write uses the front string in place, so it may be removed only once the write is done.
    // Appending to a deque leaves references to its elements valid, so Write can add frames
    // meanwhile.
    asio::async_write(session->socket, asio::buffer(session->queue.front()),
                      [this, session](const asio::error_code& code, std::size_t) {
                        if (session->closed) return;
                        if (code) return Close(session, ErrorOf(code), true);
                        session->queued -= session->queue.front().size();
                        session->queue.pop_front();
                        WriteNext(session);
                      });
  }

  // Ends a session once; further calls do nothing. The erase tells whether the session was still
  // in the map, and only then is a disconnect reported. So a refused peer, or one the main thread
  // gave up, causes no event even when a write fails later.
  void Close(const SessionPtr& session, NetworkError error, bool report) {
    if (session->closed) return;
    session->closed = true;
    asio::error_code ignored;
    session->resolver.cancel();
    session->socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    session->socket.close(ignored);
    const bool known = sessions.erase(session->id) > 0;
    if (report && known) {
      owner.Push({TransportEvent::Kind::Disconnected, session->id, {}, 0, {}, error, {}});
    }
  }

  void CloseAll() {
    retry.cancel();
    if (acceptor) {
      asio::error_code ignored;
      acceptor->close(ignored);
      acceptor.reset();
    }
    // Works on a copy, because Close erases from the map being walked.
    auto all = sessions;
    for (auto& [id, session] : all) Close(session, NetworkError::Ok, false);
  }
};

TcpTransport::TcpTransport(ConnectionConfig config) : config_(std::move(config)), impl_(std::make_unique<Impl>(*this)) {
  // Control messages go out on channel 0, so there must be at least one channel.
  if (config_.channels.empty()) config_.channels.push_back(ChannelQos::ReliableSequenced);
  // Started in the body, when all members exist, including the inbox declared after the thread.
  // From here on config_ is not changed, so both threads can read it without a lock.
  thread_ = std::thread([this] { impl_->io.run(); });
}

TcpTransport::~TcpTransport() {
  std::promise<void> closed;
  // Closing has to happen on the network thread, and waiting for it makes sure it has run before
  // stop() ends the loop. The reference to the local promise stays valid because of that wait.
  asio::post(impl_->io, [this, &closed] {
    impl_->CloseAll();
    closed.set_value();
  });
  closed.get_future().wait();
  impl_->work.reset();
  impl_->io.stop();
  thread_.join();
  impl_->sessions.clear();
}

bool TcpTransport::Listen(std::uint16_t port, int maxConnections, std::string& error) {
  std::promise<std::string> result;
  // Capturing by reference works because the caller blocks on the future until the handler is
  // done. An empty string means success, otherwise it holds the system's message. The wait also
  // makes listeningPort_ visible to the caller.
  asio::post(impl_->io, [&] {
    try {
      auto acceptor = std::make_unique<asio::ip::tcp::acceptor>(impl_->io);
      const asio::ip::tcp::endpoint endpoint(asio::ip::tcp::v4(), port);
      acceptor->open(endpoint.protocol());
      // Lets a host listen again on its port while old connections on it are still in TIME_WAIT.
      acceptor->set_option(asio::socket_base::reuse_address(true));
      acceptor->bind(endpoint);
      acceptor->listen();
      listeningPort_ = acceptor->local_endpoint().port();
      impl_->acceptor = std::move(acceptor);
      impl_->maxConnections = maxConnections;
      impl_->Accept();
      result.set_value({});
    } catch (const asio::system_error& failure) {
      result.set_value(failure.code().message());
    }
  });
  error = result.get_future().get();
  return error.empty();
}

int TcpTransport::Connect(const std::string& address, std::uint16_t port) {
  // The id is drawn here, not on the network thread, so the caller has it at once and can already
  // pass it to Send or Disconnect.
  const int id = nextId_++;
  asio::post(impl_->io, [this, id, address, port] { impl_->Connect(id, address, port); });
  return id;
}

void TcpTransport::Send(int connectionId, int channel, std::string message) {
  if (channel < 0 || static_cast<std::size_t>(channel) >= config_.channels.size()) return;
  asio::post(impl_->io, [this, connectionId, channel, message = std::move(message)]() mutable {
    auto found = impl_->sessions.find(connectionId);
    if (found != impl_->sessions.end()) impl_->Write(found->second, channel, std::move(message));
  });
}

void TcpTransport::Disconnect(int connectionId) {
  asio::post(impl_->io, [this, connectionId] {
    auto found = impl_->sessions.find(connectionId);
    if (found == impl_->sessions.end()) return;
    // This copy keeps the session alive after it leaves the map. With a write under way, WriteNext
    // closes it once the queue is empty; otherwise it is closed at once. Later sends no longer
    // find the id.
    auto session = found->second;
    // What was queued before still goes out, so a peer hears a refusal before the close.
    session->closeAfterWrite = true;
    session->silent = true;
    impl_->sessions.erase(connectionId);
    if (!session->writing) impl_->Close(session, NetworkError::Ok, false);
  });
}

void TcpTransport::Push(TransportEvent event) {
  std::lock_guard lock(inboxMutex_);
  inbox_.push_back(std::move(event));
}

// Swapping takes all events in their order and holds the lock only briefly. Events for a
// connection may still be in the inbox when Disconnect is called for it.
std::vector<TransportEvent> TcpTransport::Poll() {
  std::lock_guard lock(inboxMutex_);
  std::vector<TransportEvent> events;
  events.swap(inbox_);
  return events;
}

}  // namespace engine
