#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace KestrionCommons::Utils {

class ConvertUtils {
 public:
  // Standard alphabet with padding, over the text's UTF-8 bytes.
  static std::string Base64Encode(std::string_view plainText);
  // Empty when the input is not Base64 (standard alphabet, padded).
  static std::optional<std::string> Base64Decode(std::string_view base64EncodedData);
};

}  // namespace KestrionCommons::Utils
