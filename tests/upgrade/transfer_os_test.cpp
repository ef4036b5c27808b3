// The transfer engine over the platform's own internet library (libcurl
// natively, WinInet under Wine) against scripted loopback servers: what goes
// over the wire and what comes back as notifications.

#include "platform/inet/internet.h"
#include "platform/inet/local_system.h"
#include "tests/http/support/script_server.h"
#include "upgrade/fake/manual_main_thread.h"
#include "upgrade/transfer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace qirelo::upgrade {
namespace {

using http::testing::Peer;
using http::testing::response;
using http::testing::ScriptServer;
using http::testing::serve;
using http::testing::Then;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

std::string Body(std::size_t size) {
    std::string body(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        body[i] = static_cast<char>(i * 7 % 251);
    }
    return body;
}

class TransferOsTest : public ::testing::Test {
protected:
    TransferOsTest() {
        transfer.OnDone = [this](TupTransfer&, const std::string&, std::int64_t total,
                                 TupStream* data) {
            if (auto* memory = dynamic_cast<TupMemoryStream*>(data)) {
                received = memory->Bytes();
            }
            notes.push_back("done " + std::to_string(total));
        };
        transfer.OnIncomplete = [this](TupTransfer&, const std::string&, std::int64_t length,
                                       std::int64_t read, TupStream*) {
            notes.push_back("incomplete " + std::to_string(length) + " " + std::to_string(read));
        };
        transfer.OnNoResponse = [this](TupTransfer&) { notes.push_back("no-response"); };
        transfer.OnHTTPError = [this](TupTransfer&, int status, TupStream*) {
            notes.push_back("http-error " + std::to_string(status));
        };
        transfer.OnTransferEnd = [this](TupTransfer&) { notes.push_back("end"); };
        transfer.OnTransferAborted = [this](TupTransfer&) { notes.push_back("aborted"); };
    }
    ~TransferOsTest() override {
        std::error_code error;
        if (std::filesystem::exists(folder, error)) {
            for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
                local->SetAttributes(entry.path().string(), platform::inet::attributes::kNormal);
            }
        }
        std::filesystem::remove_all(folder, error);
    }

    void Fetch(const std::string& url) {
        transfer.URL = url;
        ASSERT_TRUE(transfer.Start(0, 0, true));
    }
    std::string TempFile(const std::string& name) {
        std::filesystem::create_directories(folder);
        return (folder / name).string();
    }

    fake::ManualMainThread mainThread;
    std::unique_ptr<platform::inet::Internet> internet = platform::inet::os_internet();
    std::unique_ptr<platform::inet::LocalSystem> local = platform::inet::os_local_system();
    TupTransfer transfer{mainThread, *internet, *local};
    std::vector<std::string> notes;
    std::string received;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("qirelo_transfer_os_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
};

TEST_F(TransferOsTest, ABodyWithLengthArrivesExactly) {
    const std::string body = Body(100000);
    ScriptServer server(
        serve({{response("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n", body)}}));
    Fetch(server.url("/setup/qirelo_play.inf"));
    EXPECT_THAT(notes, ElementsAre("done 100000"));
    EXPECT_EQ(received, body);
    ASSERT_EQ(server.requests().size(), 1u);
    const std::string request = server.requests()[0];
    EXPECT_THAT(request, ::testing::StartsWith("GET /setup/qirelo_play.inf HTTP/1.1\r\n"));
    EXPECT_THAT(request, HasSubstr(std::string("\r\nUser-Agent: ") + kDefaultUserAgent + "\r\n"));
    EXPECT_THAT(request, HasSubstr("\r\nAccept: text/html, */*\r\n"));
}

TEST_F(TransferOsTest, ABodyLargerThanWhatIsHeldForTheReaderArrivesInBlocks) {
    // Several MiB sent at once: libcurl is paused while the engine reads what
    // was held, and nothing may be lost or reordered across the pauses.
    const std::string body = Body(12 << 20);
    ScriptServer server(serve({{response("HTTP/1.1 200 OK\r\n", body)}}));
    std::int64_t blocks = 0;
    std::int64_t largest = 0;
    std::int64_t last = 0;
    transfer.OnTransferProgress = [&](TupTransfer&, const std::string&, std::int64_t,
                                      std::int64_t done, int, int, std::uint8_t, float,
                                      TupStream*) {
        ++blocks;
        largest = std::max(largest, done - last);
        last = done;
    };
    Fetch(server.url("/setup/qirelo.exe"));
    EXPECT_THAT(notes, ElementsAre("done 12582912"));
    EXPECT_TRUE(received == body) << "the body differs";
    EXPECT_EQ(largest, 4096) << "one hand-over per block of the buffer size";
    EXPECT_GE(blocks, (12 << 20) / 4096);
}

TEST_F(TransferOsTest, ABodyWithoutLengthEndsWithTheConnection) {
    const std::string body = Body(30000);
    ScriptServer server(
        serve({{"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + body, Then::close}}));
    Fetch(server.url("/x"));
    EXPECT_THAT(notes, ElementsAre("done 30000"));
    EXPECT_EQ(received, body);
}

TEST_F(TransferOsTest, AChunkedBodyIsCompleteAtItsLastChunk) {
    ScriptServer server(serve({{"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                                "5\r\nfirst\r\n1000\r\n" +
                                std::string(4096, 'c') + "\r\n0\r\n\r\n"}}));
    Fetch(server.url("/x"));
    EXPECT_THAT(notes, ElementsAre("done 4101"));
    EXPECT_EQ(received, "first" + std::string(4096, 'c'));
    EXPECT_EQ(transfer.ContentLength(), 0);
}

TEST_F(TransferOsTest, ABodyCutShortIsIncomplete) {
    ScriptServer server(
        serve({{"HTTP/1.1 200 OK\r\nContent-Length: 10000\r\n\r\n" + Body(4000), Then::close}}));
    Fetch(server.url("/x"));
    EXPECT_THAT(notes, ElementsAre("incomplete 10000 4000", "end"));
}

TEST_F(TransferOsTest, NotFoundIsAnHttpErrorAndCreatesNoFile) {
    ScriptServer server(serve({{response("HTTP/1.1 404 Not Found\r\n", "gone")}}));
    transfer.OutputFileName = TempFile("never.uTMP");
    Fetch(server.url("/x"));
    EXPECT_THAT(notes, ElementsAre("http-error 404", "end"));
    EXPECT_FALSE(std::filesystem::exists(transfer.OutputFileName));
}

TEST_F(TransferOsTest, NoServerIsNoResponse) {
    std::string refused;
    {
        ScriptServer gone(serve({}));
        refused = gone.url("/x");
    }
    Fetch(refused);
    Fetch("http://no-such-host.invalid/x");
    EXPECT_THAT(notes, ElementsAre("no-response", "end", "no-response", "end"));
    EXPECT_EQ(transfer.StatusCode(), -1);
}

TEST_F(TransferOsTest, AServerThatClosesWithoutAnsweringIsNoResponse) {
    ScriptServer server([](Peer& peer) {
        peer.read_request();
        peer.close();
    });
    Fetch(server.url("/x"));
    EXPECT_THAT(notes, ElementsAre("no-response", "end"));
}

TEST_F(TransferOsTest, APasswordRequestSendsTheRequestAgainWithCredentials) {
    // Like the update server: 401 until the right credentials come. (WinInet
    // sends them once challenged again; libcurl at once.)
    ScriptServer server([](Peer& peer) {
        while (const auto request = peer.read_request()) {
            if (request->find("\r\nAuthorization: Basic bWVtYmVyOnNlY3JldA==\r\n") !=
                std::string::npos) {
                peer.send(response("HTTP/1.1 200 OK\r\n", "the file"));
            } else {
                peer.send(response("HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic "
                                   "realm=\"Qirelo updates\"\r\n",
                                   "no"));
            }
        }
    });
    std::vector<std::string> realms;
    transfer.OnTransferPasswordRequest = [&](TupTransfer& sender, const std::string& realm,
                                             bool& tryAgain) {
        realms.push_back(realm);
        sender.HTTPUsername = "member";
        sender.HTTPPassword = "secret";
        tryAgain = true;
    };
    Fetch(server.url("/x"));
    EXPECT_THAT(realms, ElementsAre("Qirelo updates"));
    EXPECT_THAT(notes, ElementsAre("done 8"));
    EXPECT_THAT(server.requests().back(),
                HasSubstr("\r\nAuthorization: Basic bWVtYmVyOnNlY3JldA==\r\n"));
}

TEST_F(TransferOsTest, TheQueryGoesOutEncodedAndAUrlWithoutSchemeIsHttp) {
    ScriptServer server(serve({{response("HTTP/1.1 200 OK\r\n", "a")}}));
    const std::string url = server.url("/q?name=a b");
    Fetch(url.substr(std::string("http://").size()));
    EXPECT_THAT(notes, ElementsAre("done 1"));
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_THAT(server.requests()[0], ::testing::StartsWith("GET /q?name=a%20b HTTP/1.1\r\n"));
}

TEST_F(TransferOsTest, HeadersAndRedirectsAreReported) {
    ScriptServer server(
        serve({{response("HTTP/1.1 302 Found\r\nLocation: /there\r\n", "")},
               {response("HTTP/1.1 200 OK\r\nLast-Modified: Sun, 06 Nov 1994 08:49:37 GMT\r\n",
                         "here")}}));
    std::string lastModified;
    transfer.OnHeaderInfo = [&](TupTransfer&, int status, const std::string&, const std::string&,
                                const std::string&, const std::string&, std::int64_t length,
                                const std::string&, TDateTime, TDateTime modified, TDateTime,
                                const std::string&, bool&) {
        notes.push_back("header " + std::to_string(status) + " " + std::to_string(length));
        lastModified = DateTimeText(modified + local->TimeZoneBiasMinutes() / 1440.0);
    };
    std::vector<std::string> redirects;
    transfer.OnRedirect = [&](TupTransfer&, const std::string& url) { redirects.push_back(url); };
    Fetch(server.url("/here"));
    EXPECT_THAT(notes, ElementsAre("header 200 4", "done 4"));
    EXPECT_EQ(lastModified, "1994-11-06 08:49:37");
    EXPECT_THAT(redirects, ElementsAre(server.url("/there")));
}

TEST_F(TransferOsTest, AFileTargetGetsItsAttributes) {
    const std::string body = Body(50000);
    ScriptServer server(
        serve({{response("HTTP/1.1 200 OK\r\n", body)},
               {"HTTP/1.1 200 OK\r\nContent-Length: 9000\r\n\r\n" + Body(100), Then::close},
               {response("HTTP/1.1 200 OK\r\n", body)}}));
    transfer.OutputFileAttributes().Incomplete = {
        TFileAttribute::atrArchive, TFileAttribute::atrHidden, TFileAttribute::atrTemporary};
    transfer.OutputFileName = TempFile("complete.uTMP");
    Fetch(server.url("/a"));
    std::ifstream in(transfer.OutputFileName, std::ios::binary);
    std::ostringstream written;
    written << in.rdbuf();
    in.close();
    EXPECT_EQ(written.str(), body);
    EXPECT_THAT(notes, ElementsAre("done 50000"));
#ifdef _WIN32
    EXPECT_EQ(local->Attributes(transfer.OutputFileName), 0x20u) << "archive once complete";
    transfer.OutputFileName = TempFile("cut.uTMP");
    Fetch(server.url("/b"));
    // Wine keeps no temporary attribute; Windows shows 0x122.
    EXPECT_EQ(local->Attributes(transfer.OutputFileName) & 0x22u, 0x22u)
        << "archive and hidden while incomplete";
    // Another try into the same, hidden leftover empties and completes it.
    Fetch(server.url("/a"));
    EXPECT_EQ(std::filesystem::file_size(transfer.OutputFileName), body.size());
    EXPECT_EQ(local->Attributes(transfer.OutputFileName), 0x20u);
    EXPECT_THAT(notes, ElementsAre("done 50000", "incomplete 9000 100", "end", "done 50000"));
#endif
}

TEST_F(TransferOsTest, AHardStopDoesNotWaitForAStalledServer) {
    ScriptServer server([](Peer& peer) {
        peer.read_request();
        peer.send("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n" + Body(5000));
        peer.stall();
    });
    transfer.OutputFileName = TempFile("stalled.uTMP");
    bool progressed = false;
    transfer.OnTransferProgress = [&](TupTransfer&, const std::string&, std::int64_t,
                                      std::int64_t done, int, int, std::uint8_t, float,
                                      TupStream*) { progressed = done > 0; };
    transfer.URL = server.url("/x");
    ASSERT_TRUE(transfer.Start(0, 0, false));
    ASSERT_TRUE(mainThread.ServeUntil([&] { return progressed; }));
    // The next read is now blocked on the silent server.
    transfer.Stop(true, true);
    EXPECT_THAT(notes, ElementsAre("aborted"));
    EXPECT_FALSE(std::filesystem::exists(transfer.OutputFileName));
}

} // namespace
} // namespace qirelo::upgrade
