#include <gtest/gtest.h>

#include "platform/cadkit/text_codec.h"

namespace cadkit {
namespace {

TEST(CadkitTextCodec, CodePageTextRoundTripsThroughEscapes) {
  const struct {
    const char* utf8;
    const char* file;
  } cases[] = {
      {"Kitchen", "Kitchen"},
      {"K\xC3\xBC" "che 3\xC3\x97" "4", "K\xFC" "che 3\xD7" "4"},  // Latin-1 letters are single bytes
      {"\xE2\x82\xAC 5", "\x80 5"},                                 // the euro sign has its byte in 1252
      {"\xE4\xB8\xAD", "\\U+4E2D"},                                 // no byte for it: an escape
      {"\xF0\x9F\x8F\xA0", "\\U+D83C\\U+DFE0"},                     // beyond 0xFFFF: a surrogate pair
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EncodeCodePageText(c.utf8), c.file) << c.utf8;
    EXPECT_EQ(DecodeCodePageText(c.file, false), c.utf8) << c.file;
  }
  EXPECT_EQ(EncodeCodePageText("\xC3"), "\\U+FFFD");  // a cut sequence becomes the replacement character
}

}  // namespace
}  // namespace cadkit
