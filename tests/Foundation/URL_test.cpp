#include <Foundation/URL.h>

#include <gtest/gtest.h>

#include <unistd.h>

namespace ios {
namespace {

TEST(URLTest, AcceptsValidReferences) {
  const char* valid[] = {
      "https://example.com",
      "https://cdn.example.vn/images/card%20front.png?w=100&h=50#top",
      "http://user:pa%20ss@host:8080/p",
      "http://[::1]:8080/x",
      "http://[2001:db8::7]/",
      "http://host:/empty-port",
      "www.x.vn",  // relative, as Foundation allows
      "/a/b/c",
      "//host/p",
      "?q=1",
      "#frag",
      "mailto:someone@example.com",
      "tel:0123456789",
      "comgooglemaps://?q=10.7,106.6",
      "maps://?ll=10.7%2C106.6",
      "file:///tmp/x.txt",
      "a+b-c.d:rest",
      "http://h/~user/!$&'()*+,;=:@",
      "http://h/?a=/?#/?",
      "a:b:c/d:e",  // after the scheme, ':' is an ordinary path character
  };
  for (const char* text : valid) {
    auto url = URL::fromString(text);
    ASSERT_TRUE(url.has_value()) << text;
    EXPECT_EQ(url->absoluteString(), text);
  }
}

TEST(URLTest, RejectsWhatFoundationBeforeIOS17Rejected) {
  const char* invalid[] = {
      "",
      " ",
      "https://example.com/a b",
      "https://example.com/a%2",  // short escape
      "https://example.com/%zz",  // not hex
      "https://example.com/%",
      "https://ví-dụ.vn",  // non-ASCII must be escaped by the caller
      "https://x.vn/\xE1\xBA\xBF",
      "http://x.vn/a\"b",
      "http://x.vn/<b>",
      "http://x.vn/a\\b",
      "http://x.vn/a^b",
      "http://x.vn/a`b",
      "http://x.vn/{a}",
      "http://x.vn/a|b",
      "http://x.vn/a#b#c",  // a second '#'
      "http://x.vn/a[1]",   // brackets only around an IPv6 host
      "http://[zz]/",
      "http://[::1/",
      "http://host:80a/",  // bad port
      "http://host:99999/",
      "http://host:-1/",
      "http://a b/",
      "http://x.vn/\t",
      "http://x.vn/\n",
      "1http://x",  // ':' in a first segment without a valid scheme
      ":x",
  };
  for (const char* text : invalid) {
    EXPECT_EQ(URL::fromString(text), std::nullopt) << '"' << text << '"';
  }
  EXPECT_EQ(URL::fromString(std::string("http://x/\0", 10)), std::nullopt);
}

// A URL's parts as "scheme|host|port|path|query|fragment|lastPathComponent|pathExtension", an absent
// part as "-".
std::string parts(const URL& url) {
  const auto part = [](const auto& value) { return value ? std::string(*value) : std::string("-"); };
  const auto port = url.port() ? std::optional<std::string>(std::to_string(*url.port())) : std::nullopt;
  return part(url.scheme()) + "|" + part(url.host()) + "|" + part(port) + "|" + url.path() + "|" +
         part(url.query()) + "|" + part(url.fragment()) + "|" + url.lastPathComponent() + "|" +
         url.pathExtension();
}

TEST(URLTest, Components) {
  const std::pair<const char*, const char*> cases[] = {
      // Path decoded and its trailing '/' dropped; query and fragment kept raw.
      {"HTTPS://user@Example.com:8443/a/b%20c/file.tar.gz/?x=%41&y#frag%20",
       "HTTPS|Example.com|8443|/a/b c/file.tar.gz|x=%41&y|frag%20|file.tar.gz|gz"},
      {"www.x.vn", "-|-|-|www.x.vn|-|-|www.x.vn|vn"},
      {"http://[::1]/", "http|::1|-|/|-|-|/|"},
      {"https://x.vn", "https|x.vn|-||-|-||"},
      {"https://x.vn?", "https|x.vn|-|||-||"},
      {"/a/.profile", "-|-|-|/a/.profile|-|-|.profile|"},
      {"/a/name.", "-|-|-|/a/name.|-|-|name.|"},
      {"/a.b/name", "-|-|-|/a.b/name|-|-|name|"},
      {"/a/img.PNG", "-|-|-|/a/img.PNG|-|-|img.PNG|PNG"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(parts(*URL::fromString(text)), expected) << text;
  EXPECT_FALSE(URL::fromString("https://x.vn/a")->isFileURL());
}

TEST(URLTest, FileURLs) {
  URL url = URL::fileURL(
      "/tmp/th\xC6\xB0 m\xE1\xBB\xA5"
      "c/a#b?.json");
  EXPECT_EQ(url.absoluteString(), "file:///tmp/th%C6%B0%20m%E1%BB%A5c/a%23b%3F.json");
  EXPECT_TRUE(url.isFileURL());
  EXPECT_EQ(url.path(),
            "/tmp/th\xC6\xB0 m\xE1\xBB\xA5"
            "c/a#b?.json");
  EXPECT_EQ(url.pathExtension(), "json");
  EXPECT_EQ(URL::fromString(url.absoluteString()), url);
  EXPECT_EQ(URL::fileURL("/tmp/dir", true).absoluteString(), "file:///tmp/dir/");
  EXPECT_TRUE(URL::fromString("FILE:///x")->isFileURL());

  char* cwd = ::getcwd(nullptr, 0);
  std::string expected = std::string(cwd) + "/rel.txt";
  std::free(cwd);
  EXPECT_EQ(URL::fileURL("rel.txt").path(), expected);
}

TEST(URLTest, AppendingPathComponent) {
  URL base = *URL::fromString("https://x.vn/api?v=1#f");
  URL appended = base.appendingPathComponent("th\xE1\xBA\xBB d/1");
  EXPECT_EQ(appended.absoluteString(), "https://x.vn/api/th%E1%BA%BB%20d/1?v=1#f");
  EXPECT_EQ(appended.lastPathComponent(), "1");
  EXPECT_EQ(URL::fromString("https://x.vn")->appendingPathComponent("a").absoluteString(), "https://x.vn/a");
  EXPECT_EQ(URL::fromString("https://x.vn/")->appendingPathComponent("a").absoluteString(), "https://x.vn/a");
  // Without an authority, the path must never start "//" or it would read back as a host.
  URL odd = URL::fromString("a:/")->appendingPathComponent("/b");
  EXPECT_EQ(odd.absoluteString(), "a:/b");
  EXPECT_EQ(URL::fromString(odd.absoluteString())->host(), std::nullopt);
}

TEST(URLTest, PercentEncoding) {
  EXPECT_EQ(addingPercentEncoding("a b&c=d+e?f/\xC3\xA9~", URLCharacterSet::urlQueryValueAllowed()),
            "a%20b%26c%3Dd%2Be%3Ff%2F%C3%A9~");
  EXPECT_EQ(addingPercentEncoding("a b&c=d", URLCharacterSet::urlQueryAllowed()), "a%20b&c=d");
  EXPECT_EQ(addingPercentEncoding("/a b;c", URLCharacterSet::urlPathAllowed()), "/a%20b%3Bc");
  EXPECT_EQ(addingPercentEncoding("100%", URLCharacterSet::urlHostAllowed()), "100%25");
  EXPECT_EQ(addingPercentEncoding("", URLCharacterSet::urlQueryAllowed()), "");

  EXPECT_EQ(removingPercentEncoding("a%20b%C3%A9%2f"), "a b\xC3\xA9/");
  EXPECT_EQ(removingPercentEncoding("no escapes"), "no escapes");
  EXPECT_EQ(removingPercentEncoding("%"), std::nullopt);
  EXPECT_EQ(removingPercentEncoding("%4"), std::nullopt);
  EXPECT_EQ(removingPercentEncoding("%G0"), std::nullopt);
  EXPECT_EQ(removingPercentEncoding("%FF"), std::nullopt);  // not UTF-8
  const std::string text = "Th\xE1\xBA\xBB & =?#/%";
  EXPECT_EQ(removingPercentEncoding(addingPercentEncoding(text, URLCharacterSet::urlQueryValueAllowed())),
            text);
}

}  // namespace
}  // namespace ios
