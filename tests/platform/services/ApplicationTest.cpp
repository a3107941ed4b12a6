/*
 * Checks how the application object records a quit request and which links it lets through to a
 * caller-supplied opener. A link is first judged on its text alone; a refused one produces a
 * warning and never reaches the opener, while an accepted one is handed over as it stands and the
 * opener's result is returned. With no opener, an accepted link is logged instead. Each log check
 * starts a fresh capture, so the line counts belong to that case alone.
 */
#include "platform/services/Application.h"

#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tw {
namespace {

TEST(ApplicationTest, QuitIsRecordedAsARequest) {
    Application application;
    EXPECT_FALSE(application.QuitRequested());
    application.Quit();
    application.Quit();
    EXPECT_TRUE(application.QuitRequested());
}

TEST(ApplicationTest, OnlyAbsoluteWebLinksWithAHostAreOpenable) {
    // The refused rows each break one part of a link: the scheme, the two slashes, the host, the
    // port or the characters allowed. For example, port 99999 is above 65535, and a space passes
    // only when written as %20.
    const struct {
        std::string_view url;
        bool openable;
    } cases[] = {
        {"https://example.org", true},
        {"http://example.org/privacy?lang=en#top", true},
        {"HTTPS://Example.ORG/Path", true},
        {"https://example.org.:8443/", true},
        {"https://127.0.0.1/", true},
        {"https://[2001:db8::1]:443/x", true},
        {"https://a-b.example/%20spaces%20encoded", true},
        {"", false},
        {"example.org", false},
        {"//example.org", false},
        {"ftp://example.org", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https:example.org", false},
        {"https:/example.org", false},
        {"https://", false},
        {"https:///path", false},
        {"https://?q", false},
        {"https://exa mple.org", false},
        {" https://example.org", false},
        {"https://example.org\n", false},
        {"https://example.org/\tx", false},
        {"https://example.org/\x7f", false},
        {"https://ex\xc3\xa4mple.org", false},
        {"https://example.org/\xc2\xa0", false},
        {"https://exa_mple.org", false},
        {"https://example..org", false},
        {"https://.example.org", false},
        {"https://example.org:", false},
        {"https://example.org:99999", false},
        {"https://example.org:8x", false},
        {"https://user@example.org", false},
        {"https://trusted.example@evil.example/", false},
        {"https://[2001:db8::1", false},
        {"https://[]/", false},
        {"https://[2001:db8::1]x/", false},
        {"https://example.org;rm -rf ~", false},
        {"https://example.org&calc", false},
    };
    for (const auto& link : cases) {
        EXPECT_EQ(Application::IsOpenableLink(link.url), link.openable) << "\"" << link.url << "\"";
    }
}

TEST(ApplicationTest, AGoodLinkGoesToTheOpenerUnchanged) {
    std::vector<std::string> opened;
    // Captured by reference, so changing it later makes the same opener report failure.
    bool opens = true;
    Application application([&](const std::string& url) {
        opened.push_back(url);
        return opens;
    });
    LogCapture log;
    EXPECT_TRUE(application.OpenLink("https://example.org/rate?id=1&x='a'"));
    opens = false;
    EXPECT_FALSE(application.OpenLink("http://example.org")) << "the opener's failure is the result";
    EXPECT_EQ(opened,
              (std::vector<std::string>{"https://example.org/rate?id=1&x='a'", "http://example.org"}));
    // A failing opener is reported by the return value only; no line is logged for it.
    EXPECT_TRUE(log.Lines().empty());
}

TEST(ApplicationTest, EmptyAndMalformedLinksAreRefusedWithAWarning) {
    // Control bytes must appear in the warning as visible escapes: byte 0x1B becomes the four
    // characters \x1B, and the newline becomes \x0A.
    const struct {
        std::string_view url;
        std::string warning;
    } cases[] = {
        {"", "Refusing to open an empty link"},
        {"www.example.org", "Refusing to open a malformed link: www.example.org"},
        {"https://example.org/\x1b[31mred\n",
         "Refusing to open a malformed link: https://example.org/\\x1B[31mred\\x0A"},
    };
    for (const auto& refused : cases) {
        int calls = 0;
        // Counts the call and returns true, so a false result from OpenLink cannot have come from
        // the opener.
        Application application([&calls](const std::string&) { return ++calls > 0; });
        LogCapture log;
        EXPECT_FALSE(application.OpenLink(refused.url));
        EXPECT_EQ(calls, 0);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
        EXPECT_EQ(log.Lines()[0].text, refused.warning);
    }
}

TEST(ApplicationTest, WithoutAnOpenerLinksAreLogged) {
    // A default-constructed opener must behave just like no opener at all.
    for (Application application : {Application(), Application(LinkOpener())}) {
        LogCapture log;
        EXPECT_TRUE(application.OpenLink("https://example.org/privacy"));
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Info);
        EXPECT_NE(log.Lines()[0].text.find("https://example.org/privacy"), std::string::npos);
    }
}

}  // namespace
}  // namespace tw
