// The engine's pure parts: URL splitting, request flags, progress figures,
// status texts and the settings objects.

#include "platform/inet/internet.h"
#include "upgrade/progress_figures.h"
#include "upgrade/request_flags.h"
#include "upgrade/status_text.h"
#include "upgrade/transfer_settings.h"
#include "upgrade/transfer_url.h"

#include <gtest/gtest.h>

namespace qirelo::upgrade {
namespace {

TEST(TransferUrl, SplitsEveryPart) {
    const auto url =
        SplitTransferUrl("HTTP://me:secret@update.example.com:8080/setup/a.inf?v=1#top");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->scheme, "http");
    EXPECT_EQ(url->user, "me");
    EXPECT_EQ(url->password, "secret");
    EXPECT_EQ(url->host, "update.example.com");
    EXPECT_EQ(url->port, 8080);
    EXPECT_EQ(url->path, "/setup/a.inf");
    EXPECT_EQ(url->extra, "?v=1#top");
}

TEST(TransferUrl, PutsHttpInFrontOfAUrlWithoutScheme) {
    const auto url = SplitTransferUrl("127.0.0.1/setup/qirelo_play.inf");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->scheme, "http");
    EXPECT_EQ(url->host, "127.0.0.1");
    EXPECT_EQ(url->port, 80);
    EXPECT_EQ(url->path, "/setup/qirelo_play.inf");
}

TEST(TransferUrl, DefaultsAndRefusals) {
    EXPECT_EQ(SplitTransferUrl("https://h")->port, 443);
    EXPECT_EQ(SplitTransferUrl("https://h")->path, "/");
    EXPECT_FALSE(SplitTransferUrl("http://h:99999/"));
    EXPECT_FALSE(SplitTransferUrl("http://h:80x/"));
    EXPECT_FALSE(SplitTransferUrl("http:///path"));
}

TEST(TransferUrl, EncodesTheExtraInformation) {
    EXPECT_EQ(EncodeExtraInfo("?name=a b&x=1+2"), "?name=a%20b&x=1%2B2");
    EXPECT_EQ(EncodeExtraInfo("?#%*<>"), "?%23%25%2A%3C%3E");
    EXPECT_EQ(EncodeExtraInfo(std::string("?\x01\x7f\xc4\xe3", 5)), "?%01\x7f%C4%E3");
    EXPECT_EQ(EncodeExtraInfo("?a=/b:c&d"), "?a=/b:c&d");
}

TEST(TransferUrl, LocalFilePaths) {
    EXPECT_EQ(LocalFilePath("file:///tmp/a%20b.txt"), "/tmp/a b.txt");
    EXPECT_EQ(LocalFilePath("file:///C:/Program%20Files/q.exe"), "C:/Program Files/q.exe");
    EXPECT_EQ(LocalFilePath("file://C:/x%2"), "C:/x%2");
}

TEST(RequestFlags, MatchTheLibraryBitForBit) {
    TCacheOptions infoFile = kDefaultCacheOptions;
    infoFile.Include(TCacheOption::coPragmaNoCache);
    const TInternetOptions keep{TInternetOption::ioKeepConnection};
    EXPECT_EQ(RequestFlags("http", infoFile, keep), 0x00400D10u) << "the info-file request";
    EXPECT_EQ(RequestFlags("http", kDefaultCacheOptions, keep), 0x00400C10u) << "a program file";
    EXPECT_EQ(RequestFlags("https", kDefaultCacheOptions, keep), 0x00C00C00u)
        << "https is secure and never asks for a cache file";
    const TCacheOptions allCache{TCacheOption::coAlwaysReload, TCacheOption::coNoCacheWrite,
                                 TCacheOption::coUseCacheIfNetFail};
    EXPECT_EQ(RequestFlags("ftp", allCache, {}), 0x84010000u);
    const TInternetOptions all{TInternetOption::ioIgnoreCertificateInvalid,
                               TInternetOption::ioIgnoreCertificateDateInvalid,
                               TInternetOption::ioIgnoreRedirectToHTTP,
                               TInternetOption::ioIgnoreRedirectToHTTPS,
                               TInternetOption::ioNoAuthentication,
                               TInternetOption::ioNoAutoRedirect,
                               TInternetOption::ioNoCookies};
    EXPECT_EQ(RequestFlags("http", {}, all), 0x002CF000u);
}

TEST(ProgressFigures, FromBytesAndTime) {
    const TProgressFigures first = ProgressFigures(10000, 4096, 0, 1500);
    EXPECT_EQ(first.TotalSize, 10000);
    EXPECT_EQ(first.BytesDone, 4096);
    EXPECT_EQ(first.ElapsedTime, 1);
    EXPECT_EQ(first.PercentsDone, 41);
    EXPECT_EQ(first.EstimatedTimeLeft, 1); // round(10000 / 4096 * 1) - 1
    EXPECT_FLOAT_EQ(first.TransferRate, 4.0f);

    const TProgressFigures quick = ProgressFigures(10000, 2048, 0, 999);
    EXPECT_EQ(quick.ElapsedTime, 0);
    EXPECT_FLOAT_EQ(quick.TransferRate, 2.0f) << "under a second: kilobytes, not divided";

    const TProgressFigures resumed = ProgressFigures(1000, 500, 1000, 4000);
    EXPECT_EQ(resumed.TotalSize, 2000);
    EXPECT_EQ(resumed.BytesDone, 1500);
    EXPECT_EQ(resumed.PercentsDone, 75);
    EXPECT_EQ(resumed.EstimatedTimeLeft, 4);

    const TProgressFigures noLength = ProgressFigures(0, 4096, 0, 2000);
    EXPECT_EQ(noLength.PercentsDone, 0);
    EXPECT_EQ(noLength.EstimatedTimeLeft, -2);

    EXPECT_EQ(ProgressFigures(100, 400, 0, 0).PercentsDone, 255) << "more than announced";
    EXPECT_EQ(ProgressFigures(1000, 125, 0, 0).PercentsDone, 12) << "12.5 rounds to even";
    EXPECT_EQ(ProgressFigures(1000, 135, 0, 0).PercentsDone, 14) << "13.5 rounds to even";
}

TEST(StatusText, NamesEveryKnownCode) {
    EXPECT_EQ(StatusText(10), "Resolving name");
    EXPECT_EQ(StatusText(42), "CTL Response received");
    EXPECT_EQ(StatusText(110), "Redirect");
    EXPECT_EQ(StatusText(200), "State change");
    EXPECT_EQ(StatusText(12), "Unknown status");
    EXPECT_EQ(StatusText(0), "Unknown status");
}

TEST(TransferSettings, AssigningFromNothingResetsToTheDefaults) {
    TupProxy proxy;
    proxy.AccessType = TProxyAccessType::atUseProxy;
    proxy.SetProxyServer("proxy.lan");
    proxy.ProxyPort = 3128;
    proxy.ProxyUsername = "u";
    TupProxy copy;
    copy.Assign(&proxy);
    EXPECT_EQ(copy.ProxyServer(), "proxy.lan");
    EXPECT_EQ(copy.ProxyPort, 3128);
    EXPECT_EQ(copy.ProxyUsername, "u");
    proxy.Assign(nullptr);
    EXPECT_EQ(proxy.AccessType, TProxyAccessType::atPreconfig);
    EXPECT_EQ(proxy.ProxyPort, 8080);
    EXPECT_EQ(proxy.ProxyServer(), "");
    EXPECT_EQ(proxy.ProxyBypass(), "127.0.0.1;");
    EXPECT_EQ(proxy.ProxyUsername, "");

    TupRange range;
    range.StartRange = 5;
    range.Assign(nullptr);
    EXPECT_EQ(range.StartRange, 0u);
    TupTimeouts timeouts;
    timeouts.ReceiveTimeout = 9;
    TupTimeouts other;
    other.Assign(&timeouts);
    EXPECT_EQ(other.ReceiveTimeout, 9u);
    other.Assign(nullptr);
    EXPECT_EQ(other.ReceiveTimeout, 0u);

    TupOutputFileAttributes attributes;
    attributes.Complete = {TFileAttribute::atrHidden};
    attributes.Assign(nullptr);
    EXPECT_EQ(FileAttributeBits(attributes.Complete), 0x20u);
    EXPECT_EQ(FileAttributeBits(attributes.Incomplete), 0x120u);
}

TEST(TransferSettings, ProxyServerAndBypassAreStoredOnlyWhenAProxyIsUsed) {
    TupProxy proxy;
    proxy.SetProxyServer("ignored");
    proxy.SetProxyBypass("ignored");
    EXPECT_EQ(proxy.ProxyServer(), "");
    EXPECT_EQ(proxy.ProxyBypass(), "127.0.0.1;");
}

TEST(TransferSettings, FileAttributeBits) {
    EXPECT_EQ(FileAttributeBits({TFileAttribute::atrArchive, TFileAttribute::atrHidden,
                                 TFileAttribute::atrTemporary}),
              0x122u);
    EXPECT_EQ(FileAttributeBits({TFileAttribute::atrReadOnly, TFileAttribute::atrSystem,
                                 TFileAttribute::atrOffline}),
              0x1005u);
}

} // namespace
} // namespace qirelo::upgrade
