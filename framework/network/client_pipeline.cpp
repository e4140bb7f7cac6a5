// ClientPipeline: the decoder side (the encoder side is a template in the header).
#include "framework/network/client_pipeline.h"

namespace KQ::Network {

ResponseDecoderPtr ClientPipeline::BuildDecoder(const NetworkActivity& activity) {
  return std::make_shared<ResponseDecoderWithActivity>(
      activity, std::make_shared<JsonDecoder>(), [](const std::string& sharedKey, HttpDataPtr resData) {
        HttpDataPtr checked = ResponseDecorder::CheckHashSHA256(std::move(resData), sharedKey);
        HttpDataPtr unzipped = HttpData::Select(std::move(checked), &ResponseDecorder::DecompressedByGZip);
        return HttpData::Select(std::move(unzipped), [sharedKey](const Bytes& before) {
          return ResponseDecorder::Decrypt(before, sharedKey);
        });
      });
}

}  // namespace KQ::Network
