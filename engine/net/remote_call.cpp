/*
 * Packs a remote call into one message and unpacks it again. Both functions must keep the same
 * field order, as nothing in the body marks the fields.
 */
#include "engine/net/remote_call.h"

#include "engine/net/wire.h"

namespace engine {

std::optional<std::string> EncodeRemoteCall(const RemoteCall& call) {
  NetworkWriter writer;
  writer.StartMessage(call.type);
  writer.WritePackedUInt32(call.callId);
  writer.WritePackedUInt32(call.netId);
  if (!writer.WriteString(call.argument) || !writer.FinishMessage()) return std::nullopt;
  return writer.Take();
}

std::optional<RemoteCall> DecodeRemoteCall(std::uint16_t type, std::string_view body) {
  NetworkReader reader(body);
  const auto callId = reader.ReadPackedUInt32();
  const auto netId = reader.ReadPackedUInt32();
  auto argument = reader.ReadString();
  // All three reads must have succeeded before the values are dereferenced below.
  if (!callId || !netId || !argument || !reader.AtEnd()) return std::nullopt;
  return RemoteCall{type, *callId, *netId, std::move(*argument)};
}

}  // namespace engine
