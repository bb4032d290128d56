/*
 * Converts between bytes and padded Base64 through libsodium, sizing each buffer for the worst
 * case and then trimming it to the real length.
 */
#include "foundation/convert_utils.h"

#include <sodium.h>

namespace KestrionCommons::Utils {

std::string ConvertUtils::Base64Encode(std::string_view plainText) {
  constexpr int kVariant = sodium_base64_VARIANT_ORIGINAL;
  std::string out(sodium_base64_encoded_len(plainText.size(), kVariant), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(plainText.data()),
                    plainText.size(), kVariant);
  out.resize(out.size() - 1);  // the terminating zero
  return out;
}

std::optional<std::string> ConvertUtils::Base64Decode(std::string_view base64EncodedData) {
  // Three bytes per four characters, plus three for an incomplete last group: "Zg==" gets 6 bytes
  // and uses 1.
  std::string out(base64EncodedData.size() / 4 * 3 + 3, '\0');
  std::size_t length = 0;
  const char* end = nullptr;
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), base64EncodedData.data(),
                        base64EncodedData.size(), nullptr, &length, &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != base64EncodedData.data() + base64EncodedData.size()) {
    return std::nullopt;
  }
  out.resize(length);
  return out;
}

}  // namespace KestrionCommons::Utils
