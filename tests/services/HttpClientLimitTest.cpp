#include "platform/services/HttpClient.h"

#include "Loopback.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <iostream>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using Platform::HttpClient;
using Platform::HttpResponse;
using ::testing::HasSubstr;
using TestSupport::LogCapture;

namespace {

using Clock = std::chrono::steady_clock;

// A server on 127.0.0.1 that reads one request per connection and then plays `script` on
// the socket; the script ends when it returns, when the client goes away (a send fails) or
// when the server stops. Answers are written by hand, so they can be as hostile as needed.
class HostileServer {
public:
    // Sends bytes; false once the client is gone or the server is stopping.
    using Send = std::function<bool(const std::string& bytes)>;
    using Script = std::function<void(const Send& send, const std::atomic<bool>& stopping)>;

    explicit HostileServer(Script script) : m_script(std::move(script)) {
        m_listen = socket(AF_INET, SOCK_STREAM, 0);
        const int yes = 1;
        setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        m_port = ServicesTest::bindLoopback(m_listen);
        listen(m_listen, 4);
        m_thread = std::thread([this] { serve(); });
    }
    ~HostileServer() {
        m_stopping = true;
        m_thread.join();
        close(m_listen);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/appinfo"; }

private:
    bool waitReadable(int fd) {
        while (!m_stopping) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 10) > 0)
                return true;
        }
        return false;
    }

    void serve() {
        while (waitReadable(m_listen)) {
            const int fd = accept(m_listen, nullptr, nullptr);
            if (fd < 0)
                continue;
            std::string request;
            char buffer[4096];
            while (request.find("\r\n\r\n") == std::string::npos && waitReadable(fd)) {
                const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
                if (n <= 0)
                    break;
                request.append(buffer, static_cast<size_t>(n));
            }
            const Send send = [this, fd](const std::string& bytes) {
                size_t sent = 0;
                while (sent < bytes.size()) {
                    if (m_stopping)
                        return false;
                    pollfd p{fd, POLLOUT, 0};
                    if (::poll(&p, 1, 10) <= 0)
                        continue;
                    const ssize_t n =
                        ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
                    if (n <= 0)
                        return false;
                    sent += static_cast<size_t>(n);
                }
                return true;
            };
            m_script(send, m_stopping);
            close(fd);
        }
    }

    Script m_script;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::thread m_thread;
};

// An answer of zeros compressed with gzip, `megabytes` of them once inflated, produced as it
// is sent so that the server holds little.
void sendGzipBomb(const HostileServer::Send& send, size_t megabytes) {
    if (!send("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
              "Content-Encoding: gzip\r\nConnection: close\r\n\r\n"))
        return;
    z_stream z{};
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 31, 9, Z_DEFAULT_STRATEGY);
    std::vector<unsigned char> zeros(1 << 20, 0);
    std::vector<unsigned char> out(64 * 1024);
    for (size_t mb = 0; mb < megabytes; ++mb) {
        z.next_in = zeros.data();
        z.avail_in = static_cast<uInt>(zeros.size());
        const int flush = mb + 1 == megabytes ? Z_FINISH : Z_NO_FLUSH;
        do {
            z.next_out = out.data();
            z.avail_out = static_cast<uInt>(out.size());
            deflate(&z, flush);
            const size_t produced = out.size() - z.avail_out;
            if (produced > 0 && !send(std::string(reinterpret_cast<char*>(out.data()), produced))) {
                deflateEnd(&z);
                return;
            }
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
}

long peakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

class HttpClientLimitTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name :
             {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            unsetenv(name);
    }

    // What one hostile answer did to the client, polled frame by frame as the director does.
    struct Outcome {
        std::optional<HttpResponse> response;
        int frames = 0;      // polls before the handler ran
        size_t mostHeld = 0; // the most body bytes the client held after a poll
        double slowestPollMs = 0;
    };

    Outcome fetch(HostileServer& server) {
        Outcome outcome;
        m_client.get(server.url(), [&](const HttpResponse& r) { outcome.response = r; });
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (!outcome.response && Clock::now() < deadline) {
            const auto start = Clock::now();
            m_client.poll();
            outcome.slowestPollMs =
                std::max(outcome.slowestPollMs,
                         std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            outcome.mostHeld = std::max(outcome.mostHeld, m_client.bufferedBytes());
            ++outcome.frames;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return outcome;
    }

    HttpClient m_client;
};

// Answers without end, or far larger than anything the game fetches, stop at the default body
// limit (counted after decompression) or the header limit: each arrives as a failure with the
// limit named in one log line, nothing of the cut answer is delivered, the client never holds
// more than the limit, the process does not grow by the size of the answer, and the frames go
// on meanwhile (the answer is taken in over many polls).
TEST_F(HttpClientLimitTest, OversizedAnswersFailAtTheLimit) {
    const size_t limit = HttpClient::kDefaultBodyLimit;
    m_client.setTimeouts(2.0, 8.0);
    const std::string endlessHeader = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n";
    struct Case {
        const char* name;
        HostileServer::Script script;
        std::string reason;
    };
    const std::string overBody =
        "the answer is larger than the limit of " + std::to_string(limit) + " bytes";
    const std::string block(64 * 1024, 'x');
    const Case cases[] = {
        {"a gzip answer inflating to 2 GiB",
         [](const HostileServer::Send& send, const std::atomic<bool>&) {
             sendGzipBomb(send, 2048);
         },
         overBody},
        {"an endless plain body",
         [&](const HostileServer::Send& send, const std::atomic<bool>&) {
             if (send(endlessHeader + "Connection: close\r\n\r\n"))
                 while (send(block)) {
                 }
         },
         overBody},
        {"an endless chunked body",
         [&](const HostileServer::Send& send, const std::atomic<bool>&) {
             char size[16];
             std::snprintf(size, sizeof size, "%zx\r\n", block.size());
             if (send(endlessHeader + "Transfer-Encoding: chunked\r\n\r\n"))
                 while (send(size + block + "\r\n")) {
                 }
         },
         overBody},
        {"2 MB of headers",
         [&](const HostileServer::Send& send, const std::atomic<bool>&) {
             if (!send(endlessHeader))
                 return;
             for (int i = 0; i < 2048; ++i)
                 if (!send("X-Padding-" + std::to_string(i) + ": " + std::string(1000, 'h') +
                           "\r\n"))
                     return;
             send("Content-Length: 2\r\n\r\n{}");
         },
         "the headers are larger than the limit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostileServer server(c.script);
        const long peakBefore = peakResidentKiB();
        LogCapture log;
        const Outcome outcome = fetch(server);
        const long grownKiB = peakResidentKiB() - peakBefore;

        ASSERT_TRUE(outcome.response.has_value()) << "no answer within 10 s";
        EXPECT_FALSE(outcome.response->succeeded);
        EXPECT_THAT(outcome.response->error, HasSubstr(c.reason));
        EXPECT_TRUE(outcome.response->body.empty());
        EXPECT_LE(outcome.mostHeld, limit);
        EXPECT_LT(grownKiB, 64 * 1024) << "the process grew by " << grownKiB << " KiB";
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_THAT(log.lines()[0], HasSubstr("HttpClient: GET " + server.url() + " failed: "));
        EXPECT_EQ(m_client.pendingCount(), 0u);
        if (c.reason == overBody) {
            EXPECT_GT(outcome.frames, 3);
        }
        std::cout << "[ measured ] " << c.name << ": " << outcome.frames << " polls, slowest poll "
                  << outcome.slowestPollMs << " ms, held at most " << outcome.mostHeld
                  << " bytes, peak grew " << grownKiB << " KiB\n";
    }
}

// A server that goes silent after the request, and one that drips its answer a byte at a
// time, end at the total timeout as failures; every poll meanwhile returns at once, so the
// frames go on (a poll that waited for the server would leave only a handful of frames).
TEST_F(HttpClientLimitTest, SilentAndDrippingServersEndAtTheTimeoutWhileFramesGoOn) {
    m_client.setTimeouts(2.0, 0.5);
    struct Case {
        const char* name;
        HostileServer::Script script;
    };
    const Case cases[] = {
        {"silent",
         [](const HostileServer::Send&, const std::atomic<bool>& stopping) {
             while (!stopping)
                 std::this_thread::sleep_for(std::chrono::milliseconds(5));
         }},
        {"slow drip",
         [](const HostileServer::Send& send, const std::atomic<bool>&) {
             if (!send("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n"))
                 return;
             while (send("x"))
                 std::this_thread::sleep_for(std::chrono::milliseconds(5));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostileServer server(c.script);
        const Outcome outcome = fetch(server);
        ASSERT_TRUE(outcome.response.has_value());
        EXPECT_FALSE(outcome.response->succeeded);
        EXPECT_THAT(outcome.response->error, HasSubstr("timed out"));
        EXPECT_GT(outcome.frames, 20);
        std::cout << "[ measured ] " << c.name << ": " << outcome.frames << " polls, slowest poll "
                  << outcome.slowestPollMs << " ms\n";
    }
}

// Bodies up to the limit still arrive whole and in order, compressed or not, although they
// are taken in over several polls.
TEST_F(HttpClientLimitTest, AnswerWithinTheLimitArrivesWhole) {
    const size_t size = HttpClient::kDefaultBodyLimit;
    std::string pattern(size, '\0');
    for (size_t i = 0; i < size; ++i)
        pattern[i] = static_cast<char>((i * 131 + i / 4096) % 251);
    struct Case {
        const char* name;
        HostileServer::Script script;
        std::string expected;
    };
    const Case cases[] = {
        {"gzip",
         [](const HostileServer::Send& send, const std::atomic<bool>&) {
             sendGzipBomb(send, HttpClient::kDefaultBodyLimit >> 20);
         },
         std::string(size, '\0')},
        {"plain",
         [&pattern](const HostileServer::Send& send, const std::atomic<bool>&) {
             send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(pattern.size()) +
                  "\r\n\r\n" + pattern);
         },
         pattern},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostileServer server(c.script);
        const Outcome outcome = fetch(server);
        ASSERT_TRUE(outcome.response.has_value());
        EXPECT_TRUE(outcome.response->succeeded) << outcome.response->error;
        EXPECT_TRUE(outcome.response->bodyText() == c.expected) << "the body differs";
    }
}

} // namespace
