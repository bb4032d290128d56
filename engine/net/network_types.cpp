/*
 * Gives each NetworkError the spelling of its enumerator.
 */
#include "engine/net/network_types.h"

namespace engine {

const char* NetworkErrorName(NetworkError error) {
  switch (error) {
    case NetworkError::Ok: return "Ok";
    case NetworkError::WrongHost: return "WrongHost";
    case NetworkError::Timeout: return "Timeout";
    case NetworkError::Refused: return "Refused";
    case NetworkError::NoResources: return "NoResources";
    case NetworkError::BadMessage: return "BadMessage";
    case NetworkError::ConnectionLost: return "ConnectionLost";
  }
  // Reached only by a value outside the enumeration, which reads as Ok.
  return "Ok";
}

}  // namespace engine
