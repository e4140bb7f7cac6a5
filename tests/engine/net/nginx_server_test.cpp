// The nginx fixture serves a test's tree, logs each request and goes away with the fixture.
#include "tests/support/nginx_server.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/engine/net/net_test_util.h"
#include "tests/support/temp_dir.h"

namespace {

// Fetches one present and one absent file from an nginx run by a fixture, then checks status, body
// size, length header and the access log, which holds one line per request in request order. The
// server lives only for the inner block, and the last fetch shows that it is gone.
TEST(NginxServer, ServesTheTreeAndLogsEachRequest) {
  testing_support::TempDir tree;
  std::filesystem::create_directories(tree.path() / "sub");
  std::ofstream(tree.path() / "sub" / "a.bin", std::ios::binary) << std::string(3000, 'a');
  // Declared outside the block so the address outlives the server and can be tried again once the
  // fixture is destroyed.
  std::string url;
  {
    testing_support::NginxServer nginx(tree.path());
    url = nginx.Url("/sub/a.bin");
    engine::HttpRequest r;
    r.url = url;
    auto got = testing_support::Fetch(r);
    EXPECT_EQ(got.status, 200) << got.error;
    EXPECT_EQ(got.body.size(), 3000u);
    EXPECT_EQ(got.Header("Content-Length").value_or(""), "3000");
    r.url = nginx.Url("/missing.png");
    EXPECT_EQ(testing_support::Fetch(r).status, 404);
    const auto log = nginx.AccessLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "GET /sub/a.bin 200 3000");
    EXPECT_TRUE(log[1].starts_with("GET /missing.png 404 ")) << log[1];  // the page's size is nginx's
  }
  engine::HttpRequest r;
  r.url = url;
  r.connectTimeout = std::chrono::milliseconds(500);
  EXPECT_TRUE(testing_support::Fetch(r).IsNetworkError()) << "the server stopped with its fixture";
}

}  // namespace
