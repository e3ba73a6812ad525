/*
 * Decompresses a whole Brotli buffer in one streaming pass and grows the output as the decoder
 * asks.
 */
#include "brotli.h"

#include <brotli/decode.h>

#include <memory>

namespace desktop {

Result<std::vector<std::uint8_t>> brotli_decompress(std::span<const std::uint8_t> compressed) {
  std::unique_ptr<BrotliDecoderState, decltype(&BrotliDecoderDestroyInstance)> decoder(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), BrotliDecoderDestroyInstance);
  if (!decoder) return Error{"out of memory"};
  // Output starts at the input size, at least 64 bytes, and doubles when the decoder needs room:
  // 100 input bytes try 100, then 200, then 400.
  std::vector<std::uint8_t> out(std::max<std::size_t>(compressed.size(), 64));
  std::size_t available_in = compressed.size();
  const std::uint8_t* next_in = compressed.data();
  std::size_t written = 0;
  for (;;) {
    std::size_t available_out = out.size() - written;
    std::uint8_t* next_out = out.data() + written;
    auto state = BrotliDecoderDecompressStream(decoder.get(), &available_in, &next_in, &available_out, &next_out,
                                               nullptr);
    // The resize may move the buffer, so the written count is taken from next_out and the pointer
    // is rebuilt on each pass.
    written = static_cast<std::size_t>(next_out - out.data());
    if (state == BROTLI_DECODER_RESULT_SUCCESS) {
      out.resize(written);
      return out;
    }
    if (state == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) {
      out.resize(out.size() * 2);
      continue;
    }
    // Input ran out before the stream ended.
    if (state == BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT) return Error{"truncated Brotli stream"};
    return Error{BrotliDecoderErrorString(BrotliDecoderGetErrorCode(decoder.get()))};
  }
}

}  // namespace desktop
