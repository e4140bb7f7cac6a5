// GameModel: taking over the server's run values.
#include "game/flow/game_model.h"

namespace Vorn {

void GameModel::SetServerData(std::string_view epRes, std::string_view epWebview, std::string_view resVer) {
  resourceServerAddress_ = std::string(epRes);
  webviewServerAddress_ = std::string(epWebview);
  resourceVersion_ = std::string(resVer);
}

}  // namespace Vorn
