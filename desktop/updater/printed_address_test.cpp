#include "desktop/updater/printed_address.h"

#include <gtest/gtest.h>

#include <vector>

namespace desktop::updater {
namespace {

TEST(PrintedAddress, LeavesOutThePasswordAndKeepsTheRestAsWritten) {
  struct Row {
    const char* address;
    const char* printed;
  };
  for (const auto& [address, printed] : std::vector<Row>{
           {"https://Update.Example:443/vra-desktop/latest.json?t=%7B1%7D#x",
            "https://Update.Example:443/vra-desktop/latest.json?t=%7B1%7D#x"},
           {"https://ann@[::1]:8443/x", "https://ann@[::1]:8443/x"},
           {"https://ann:s3cr3t@host/x", "https://ann@host/x"},
           {"http://a%40nn:s3%3Acr3t@host", "http://a%40nn@host"},
           {"https://ann:@host/x", "https://ann@host/x"},
           // No well-formed URI (the port is out of range, the escape broken), or none at all.
           {"http://ann:s3cr3t@host:99999/x@y", "http://ann@host:99999/x@y"},
           {"https://ann:s3%zzcr3t@host/x", "https://ann@host/x"},
           {"not a url", "not a url"},
           {"http://host:99999/a:b@c", "http://host:99999/a:b@c"},
       }) {
    EXPECT_EQ(printed_address(address), printed) << address;
  }
}

}  // namespace
}  // namespace desktop::updater
