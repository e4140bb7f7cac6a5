// The commands' blocks that read the account record.
#include "framework/network/api_commands.h"

#include "framework/network/network_manager.h"

namespace KQ::Network {

DeviceApiData::DeviceApiData() : uuid(NetworkManager::SaveData().UUID()) {}

void LoginUserData::SetRequired() {
  const NetworkSaveData& account = NetworkManager::SaveData();
  uid = account.UserId();
  pwd = account.Password();
}

}  // namespace KQ::Network
