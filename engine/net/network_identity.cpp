/*
 * Takes a networked object out of its manager's tables when it is destroyed.
 */
#include "engine/net/network_identity.h"

#include "engine/net/network_manager.h"

namespace engine {

void NetworkIdentity::OnDestroy() {
  if (NetworkManager* manager = manager_.Get()) manager->Forget(*this);
}

}  // namespace engine
