#pragma once
// The parameters of one frame: name -> value text. A value is either an
// arithmetic expression (which may use other parameters) or plain text.

#include <map>
#include <string>

namespace assetc {

using Params = std::map<std::string, std::string>;

}  // namespace assetc
