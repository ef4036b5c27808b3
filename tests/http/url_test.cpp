#include "http/errors.h"
#include "http/url.h"

#include <gtest/gtest.h>

namespace qirelo::http {
namespace {

Target fresh() {
    return Target{};
}

Target at(std::string_view url) {
    return resolve_url(fresh(), url);
}

TEST(ResolveUrl, AbsoluteUrlSplitsIntoItsParts) {
    const Target t = at("http://user:secret@Relay.Example.com:12861/monitor/sub/77.jpg?x=1#top");
    EXPECT_EQ(t.scheme, "http");
    EXPECT_EQ(t.user, "user");
    EXPECT_EQ(t.password, "secret");
    EXPECT_EQ(t.host, "Relay.Example.com");
    EXPECT_EQ(t.port, 12861);
    EXPECT_EQ(t.directory, "/monitor/sub/");
    EXPECT_EQ(t.document, "77.jpg");
    EXPECT_EQ(t.query, "?x=1");
    EXPECT_EQ(t.request_target(), "/monitor/sub/77.jpg?x=1");
}

TEST(ResolveUrl, QueryStartsAtTheFirstEqualsSignWhenThereIsNoQuestionMark) {
    const Target t = at("http://h/a/b=c/d");
    EXPECT_EQ(t.directory, "/a/");
    EXPECT_EQ(t.document, "b");
    EXPECT_EQ(t.query, "=c/d");
    EXPECT_EQ(at("http://h/a/p.asp?id=3/4").directory, "/a/");
}

TEST(ResolveUrl, EmptyPathIsSentAsSlash) {
    EXPECT_EQ(at("http://h").request_target(), "/");
    EXPECT_EQ(at("http://h?x=1").request_target(), "/?x=1");
}

TEST(ResolveUrl, EmptySchemeMeansHttpAndSchemeCaseIsIgnored) {
    EXPECT_EQ(at("://h/").scheme, "http");
    EXPECT_EQ(at("HTTP://h/").port, 80);
    EXPECT_EQ(at("https://h/").port, 443);
}

TEST(ResolveUrl, BackslashesBecomeSlashesButNotInsideADoubleByteCharacter) {
    EXPECT_EQ(at("http:\\\\h\\a\\b.htm").request_target(), "/a/b.htm");
    // 0x81 0x5C is one double-byte character: its 0x5C is no backslash, so
    // here it stays inside the user name instead of ending the host.
    EXPECT_EQ(at("http://u\x81\\@h/").user, "u\x81\\");
    EXPECT_EQ(at("http://u\x81\\@h/").host, "h");
    EXPECT_EQ(resolve_url(at("http://h/dir/"), "x\\y").request_target(), "/dir/x/y");
}

TEST(ResolveUrl, RelativeUrlsKeepHostAndPortAndResolveDotSegments) {
    const Target base = at("http://h:12861/a/b/page.asp?q=1");
    const Target sibling = resolve_url(base, "other.asp");
    EXPECT_EQ(sibling.host, "h");
    EXPECT_EQ(sibling.port, 12861);
    EXPECT_EQ(sibling.request_target(), "/a/b/other.asp");
    EXPECT_EQ(resolve_url(base, "/root.htm").request_target(), "/root.htm");
    EXPECT_EQ(resolve_url(base, "../up.htm").request_target(), "/a/up.htm");
    EXPECT_EQ(resolve_url(base, "./c/../d/./e.htm").request_target(), "/a/b/d/e.htm");
    EXPECT_EQ(resolve_url(base, "../../../../top.htm").request_target(), "/top.htm");
    EXPECT_EQ(resolve_url(base, "..").request_target(), "/a/");
    EXPECT_EQ(resolve_url(base, "x.asp?u=http://evil/").host, "h");
}

TEST(ResolveUrl, AbsoluteUrlWithoutPortKeepsAnUnusualCurrentPortEvenForAnotherHost) {
    const Target base = at("http://relay:12861/monitor/1.jpg");
    const Target other = resolve_url(base, "http://elsewhere/x");
    EXPECT_EQ(other.host, "elsewhere");
    EXPECT_EQ(other.port, 12861);
    // From a default port the scheme's default applies.
    EXPECT_EQ(resolve_url(at("http://a/"), "http://b/").port, 80);
    EXPECT_EQ(resolve_url(at("http://a:443/"), "http://b/").port, 80);
    EXPECT_EQ(resolve_url(base, "http://b:8080/").port, 8080);
}

TEST(ResolveUrl, UnknownSchemeWithoutPortRaisesUnknownProtocol) {
    EXPECT_THROW(at("ftp://h/file"), EHttpUnknownProtocol);
    EXPECT_EQ(at("ftp://h:2121/file").port, 2121);
}

TEST(ResolveUrl, BytesThatWouldBreakTheRequestNeverPass) {
    const Target base = at("http://h/dir/");
    for (const std::string_view bad : std::initializer_list<std::string_view>{
             "http://h/a\r\nX-Injected: 1", "http://h/a b", "http://h/\x01", "http://h/a\tb",
             "http://bad\rhost/",
             "http://b\xC3\xA4"
             "d/x",
             "http://h\xD6\xD0/", "http:///nohost", "http://h:0/", "http://h:65536/",
             "http://h:8x/", "a\nb", std::string_view("a\0b", 3), "\x7F"}) {
        EXPECT_THROW(resolve_url(base, bad), EHttpError) << bad;
    }
    try {
        resolve_url(base, "id=1\r\nHost: evil");
        ADD_FAILURE();
    } catch (const EHttpError& error) {
        EXPECT_STREQ(error.what(), "Invalid URL");
    }
}

TEST(ResolveUrl, BytesFrom0x80UpInThePathAndQueryAreSentPercentEncoded) {
    // GB2312 text: directory, document and query keep their places.
    const Target t = at("http://h/\xD6\xD0\xCE\xC4/\xB2\xE2.asp?name=\xC4\xE3&x=%41#\xFF");
    EXPECT_EQ(t.directory, "/%D6%D0%CE%C4/");
    EXPECT_EQ(t.document, "%B2%E2.asp");
    EXPECT_EQ(t.query, "?name=%C4%E3&x=%41");
    EXPECT_EQ(at("http://h/caf\xC3\xA9").request_target(), "/caf%C3%A9");
    // The trail byte 0x5C of a double-byte character stays a byte of its own,
    // encoded too, so that the URL read again still has it in the document.
    const Target trail = at("http://h/\x81\\.htm");
    EXPECT_EQ(trail.request_target(), "/%81%5C.htm");
    const Target again = resolve_url(trail, "http://h" + trail.request_target());
    EXPECT_EQ(again.request_target(), trail.request_target());
    EXPECT_EQ(again.document, "%81%5C.htm");
    // A relative URL against an encoded directory is encoded alike, and once only.
    EXPECT_EQ(resolve_url(t, "\xCE\xC4.htm").request_target(), "/%D6%D0%CE%C4/%CE%C4.htm");
    EXPECT_EQ(resolve_url(t, "../%CE%C4.htm").request_target(), "/%CE%C4.htm");
}

TEST(ResolveUrl, RelativeUrlOnAFreshTargetHasNoHost) {
    EXPECT_THROW(at("/x"), EHttpError);
}

} // namespace
} // namespace qirelo::http
