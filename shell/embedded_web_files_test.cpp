// The application protocol over the web build this executable embeds.
#include "embedded_web_files.h"

#include <brotli/encode.h>
#include <gtest/gtest.h>
#include <sodium.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "desktop/asset_protocol.h"

namespace shell {
namespace {

// Serves as both the scheme and host prefix of every request URL and the origin each response must
// allow.
constexpr std::string_view kOrigin = "app://localhost";

std::string header(const desktop::AssetResponse& response, std::string_view name) {
  for (const auto& [key, value] : response.headers) {
    if (key == name) return value;
  }
  return "<none>";
}

std::string body(const desktop::AssetResponse& response) { return {response.body.begin(), response.body.end()}; }

// Drops the key's leading "/" so it joins under WEB_DIST_DIR, e.g. "/assets/a.js" becomes
// WEB_DIST_DIR/assets/a.js; an unreadable file reads as an empty string.
std::string file_on_disk(std::string_view key) {
  std::ifstream in(std::filesystem::path(WEB_DIST_DIR) / std::string(key.substr(1)), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The table key that starts with `prefix` and ends with `suffix`.
std::string key_like(std::string_view prefix, std::string_view suffix) {
  // Takes the first match in the table's iteration order; "<missing>" lets callers compare against
  // a sentinel instead of an empty key.
  for (const auto& [key, bytes] : ASSET_TABLE) {
    if (key.starts_with(prefix) && key.ends_with(suffix)) return std::string(key);
  }
  return "<missing>";
}

desktop::AssetResponse get(std::string_view path) {
  return desktop::serve_asset(ASSET_TABLE, std::string(kOrigin) + std::string(path), kOrigin); }

TEST(EmbeddedWebFiles, TheTableHoldsThePageItsScriptsAndNothingOfTheBuildMetadata) {
  EXPECT_TRUE(ASSET_TABLE.contains("/index.html"));
  EXPECT_NE(key_like("/assets/index-", ".js"), "<missing>");
  EXPECT_NE(key_like("/assets/event-", ".js"), "<missing>");
  // No key may start with "/.", so no hidden entry of the build output is embedded.
  for (const auto& [key, bytes] : ASSET_TABLE) EXPECT_FALSE(key.starts_with("/.")) << key;
}

TEST(EmbeddedWebFiles, EveryFileIsServedAsItsExactBytesWithItsTypeAndTheOrigin) {
  // types.at throws for any other extension, so a table key with an unlisted extension fails the
  // test.
  const std::map<std::string, std::string> types{{".html", "text/html"}, {".js", "text/javascript"}, {".css", "text/css"}};
  for (const auto& [key, compressed] : ASSET_TABLE) {
    auto response = get(key);
    EXPECT_EQ(response.status, 200) << key;
    // The table holds the compressed bytes, so a match with the file on disk shows serve_asset
    // decompresses them.
    EXPECT_EQ(body(response), file_on_disk(key)) << key;
    EXPECT_EQ(header(response, "Access-Control-Allow-Origin"), kOrigin);
    // The extension runs from the last dot, e.g. "/assets/index-abc.js" gives ".js".
    EXPECT_EQ(header(response, "Content-Type"), types.at(std::string(key.substr(key.rfind('.'))))) << key;
  }
}

TEST(EmbeddedWebFiles, LookupCases) {
  const auto page = file_on_disk("/index.html");
  const auto script = key_like("/assets/index-", ".js");
  // Percent-encodes the "i" of "index", e.g. "/assets/index-abc.js" becomes
  // "/assets/%69ndex-abc.js", which must still find the script.
  const std::string encoded_script = "/assets/%69ndex" + script.substr(std::string("/assets/index").size());
  struct Case {
    std::string path;
    std::string served;  // the key whose bytes are served
  };
  // The cases expect that query and fragment are ignored, that a trailing slash, percent-encoding,
  // doubled slashes and "." segments still find the script, and that every other path, even an
  // unknown ".js", serves index.html.
  for (const auto& c : std::vector<Case>{
           {"", "/index.html"},
           {"/", "/index.html"},
           {"/index.html?lang=zh#top", "/index.html"},
           {"/index", "/index.html"},
           {"/assets", "/index.html"},
           {"/no-such-page", "/index.html"},
           {"/no-such-script.js", "/index.html"},
           {script + "?v=2", script},
           {script + "/", script},
           {encoded_script, script},
           {"//assets//./" + script.substr(std::string("/assets/").size()), script},
       }) {
    auto response = get(c.path);
    EXPECT_EQ(response.status, 200) << c.path;
    EXPECT_EQ(body(response), file_on_disk(c.served)) << c.path;
    EXPECT_EQ(header(response, "Content-Type"), c.served.ends_with(".js") ? "text/javascript" : "text/html") << c.path;
  }
}

TEST(EmbeddedWebFiles, ScriptHashesNameThePagesScriptFirstThenTheEventModule) {
  const auto scripts = std::count_if(ASSET_TABLE.begin(), ASSET_TABLE.end(),
                                     [](const auto& entry) { return entry.first.ends_with(".js"); });
  // There is exactly one hash per script in the table, and at least the page's and the event
  // module's.
  ASSERT_EQ(ASSET_SCRIPT_HASHES.size(), static_cast<std::size_t>(scripts));
  ASSERT_GE(ASSET_SCRIPT_HASHES.size(), 2u);
  ASSERT_GE(sodium_init(), 0);
  const std::string keys[] = {key_like("/assets/index-", ".js"), key_like("/assets/event-", ".js")};
  for (std::size_t i = 0; i < 2; ++i) {
    const auto bytes = file_on_disk(keys[i]);
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    // The libsodium macro sizes the buffer with its terminating NUL; a 32-byte digest gives 44
    // base64 characters.
    char base64[sodium_base64_ENCODED_LEN(crypto_hash_sha256_BYTES, sodium_base64_VARIANT_ORIGINAL)];
    sodium_bin2base64(base64, sizeof base64, digest, sizeof digest, sodium_base64_VARIANT_ORIGINAL);
    // Index 0 must be the page's script and index 1 the event module, each as a quoted CSP hash
    // source.
    EXPECT_EQ(ASSET_SCRIPT_HASHES[i], "'sha256-" + std::string(base64) + "'");
    // The length is 8 for "'sha256-", plus 44 base64 characters, plus 1 for the closing quote,
    // which makes 53.
    EXPECT_EQ(ASSET_SCRIPT_HASHES[i].size(), 53u);
  }
}

// Quality 5 into a buffer of worst-case size plus slack; the compressor's status is not checked,
// and `size` comes back as the real length, to which the buffer is shrunk.
std::vector<std::uint8_t> brotli(std::string_view text) {
  std::vector<std::uint8_t> out(BrotliEncoderMaxCompressedSize(text.size()) + 16);
  size_t size = out.size();
  BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_TEXT, text.size(),
                        reinterpret_cast<const std::uint8_t*>(text.data()), &size, out.data());
  out.resize(size);
  return out;
}

// The four garbage bytes fail to decompress, so "/broken.js" is answered like an unknown path: 200
// with the page.
TEST(AssetProtocol, AFileThatDoesNotDecompressCountsAsMissing) {
  const auto page = brotli("<p>page</p>");
  const std::uint8_t garbage[] = {0xff, 0xfe, 0x00, 0x12};
  const desktop::AssetTable table{{"/index.html", page}, {"/broken.js", garbage}};
  auto response = desktop::serve_asset(table, "app://localhost/broken.js", kOrigin);
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(body(response), "<p>page</p>");
}

TEST(AssetProtocol, WithoutAnyUsablePageTheAnswerIs500) {
  const std::uint8_t garbage[] = {0xff, 0xfe, 0x00, 0x12};
  // Both an empty table and one whose only page is undecodable must give a 500 with a plain-text
  // body and the origin header.
  for (const auto& table : {desktop::AssetTable{}, desktop::AssetTable{{"/index.html", garbage}}}) {
    auto response = desktop::serve_asset(table, "app://localhost/x", kOrigin);
    EXPECT_EQ(response.status, 500);
    EXPECT_EQ(header(response, "Content-Type"), "text/plain");
    EXPECT_EQ(header(response, "Access-Control-Allow-Origin"), kOrigin);
    EXPECT_FALSE(response.body.empty());
  }
}

}  // namespace
}  // namespace shell
