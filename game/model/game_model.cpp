// GameModel: taking over the server's run values.
#include "game/model/game_model.h"

#include "engine/core/engine_reset.h"

namespace Vorn {

const bool GameModel::resetRegistered_ = (engine::EngineReset::Register(
                                              "Vorn.GameModel",
                                              [] {
                                                resourceServerAddress_.reset();
                                                webviewServerAddress_.reset();
                                                resourceVersion_.reset();
                                                isTutorialEnd_ = false;
                                                policyVersion_ = -1;
                                              },
                                              engine::ResetStage::Singletons),
                                          true);

void GameModel::SetServerData(std::string_view epRes, std::string_view epWebview, std::string_view resVer) {
  resourceServerAddress_ = std::string(epRes);
  webviewServerAddress_ = std::string(epWebview);
  resourceVersion_ = std::string(resVer);
}

}  // namespace Vorn
