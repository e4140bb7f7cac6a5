// AnonymousDecodedData: the getter check and the default text.
#include "framework/network/decoded_data.h"

namespace KQ::Network {

AnonymousDecodedData::AnonymousDecodedData(Getter getter, std::function<std::string()> toString)
    : getter_(std::move(getter)), toString_(std::move(toString)) {
  if (!getter_) throw engine::ArgumentNullError("getter");
}

std::string AnonymousDecodedData::ToString() const { return toString_ ? toString_() : "[AnonymousDecodedData]"; }

}  // namespace KQ::Network
