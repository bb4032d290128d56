// The wire form of a remote call: command (client to host) or client call (host to clients).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct RemoteCall {
  std::uint16_t type = 0;  // MsgType::Command or MsgType::Rpc
  std::uint32_t callId = 0;
  std::uint32_t netId = 0;
  std::string argument;
};

// The whole message: header, packed call id, packed network id, the argument as a string. Empty
// when the argument is too long for one message.
std::optional<std::string> EncodeRemoteCall(const RemoteCall& call);
// The call in a message body of the given type; empty when the body is short, malformed or has
// bytes after the argument.
std::optional<RemoteCall> DecodeRemoteCall(std::uint16_t type, std::string_view body);

}  // namespace engine
