#include "platform/services/HttpClient.h"
#include "platform/backend/headless/Headless.h"

#include "support/LogCapture.h"

#include "Loopback.h"
#include "support/Png.h"
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <stb_image.h>

#include <arpa/inet.h>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <optional>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using Platform::HttpClient;
using Platform::HttpResponse;
using ::testing::HasSubstr;
using TestSupport::LogCapture;

namespace {

const char* const kAppInfo =
    R"({"title":"ぴろたんパズル","description":"たのしいパズル","imageid":12,"is_open":1,)"
    R"("start_show_launch_count":1,"url":"https://example.com/puzzle","is_text":false,)"
    R"("display_time":60,"yes_text":"はい","no_text":"いいえ"})";

// A 16 x 8 RGBA picture with a different colour in every pixel, as PNG bytes.
std::vector<unsigned char> makePng(std::vector<unsigned char>& pixels) {
    const int width = 16, height = 8;
    pixels.clear();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.insert(pixels.end(),
                          {static_cast<unsigned char>(x * 16), static_cast<unsigned char>(y * 32),
                           static_cast<unsigned char>(x ^ y), 255});
    return TestSupport::EncodePng(pixels, width, height);
}

// A real HTTP server on 127.0.0.1 and an ephemeral port, answering on its own thread.
// "/slow" holds its answer until release() is called.
class TestServer {
public:
    explicit TestServer(const std::vector<unsigned char>& png) {
        m_server.Get("/appinfo", [this](const httplib::Request& request, httplib::Response& r) {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_bundle = request.get_param_value("bundle_identifier");
            }
            r.set_content(kAppInfo, "application/json");
        });
        const std::string pngBody(png.begin(), png.end());
        m_server.Get("/appimage/12", [pngBody](const httplib::Request&, httplib::Response& r) {
            r.set_content(pngBody, "image/png");
        });
        m_server.Get("/busy", [](const httplib::Request&, httplib::Response& r) {
            r.status = 503;
            r.set_content("try later", "text/plain");
        });
        m_server.Get("/slow", [this](const httplib::Request&, httplib::Response& r) {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_released.wait(lock, [this] { return m_isReleased; });
            r.set_content("at last", "text/plain");
        });
        m_server.set_error_handler([](const httplib::Request&, httplib::Response& r) {
            if (r.status == 404)
                r.set_content("not here", "text/plain");
        });
        // One request per connection: a client that outlives the test (the process-wide one)
        // must not hold a kept-alive connection that delays the server's stop.
        m_server.set_keep_alive_max_count(1);
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
    }
    ~TestServer() {
        release();
        while (!m_server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        m_server.stop();
        m_thread.join();
    }

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }
    void release() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_isReleased = true;
        m_released.notify_all();
    }
    std::string bundle() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_bundle;
    }

private:
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
    std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_isReleased = false;
    std::string m_bundle;
};

// A socket bound to an ephemeral port that either listens and never answers (a dead server)
// or is closed again, leaving a port that refuses connections.
class DeadPort {
public:
    explicit DeadPort(bool listening) {
        m_fd = socket(AF_INET, SOCK_STREAM, 0);
        m_port = ServicesTest::bindLoopback(m_fd);
        if (listening) {
            listen(m_fd, 4);
        } else {
            close(m_fd);
            m_fd = -1;
        }
    }
    ~DeadPort() {
        if (m_fd >= 0)
            close(m_fd);
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }

private:
    int m_fd = -1;
    int m_port = 0;
};

// An HTTPS server on 127.0.0.1 whose certificate is self-signed, so no system certificate
// vouches for it.
class UntrustedHttpsServer {
public:
    UntrustedHttpsServer() : m_key(EVP_EC_gen("prime256v1")), m_cert(X509_new()) {
        ASN1_INTEGER_set(X509_get_serialNumber(m_cert), 1);
        X509_gmtime_adj(X509_getm_notBefore(m_cert), 0);
        X509_gmtime_adj(X509_getm_notAfter(m_cert), 3600);
        X509_set_pubkey(m_cert, m_key);
        X509_NAME* name = X509_get_subject_name(m_cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        X509_set_issuer_name(m_cert, name);
        X509_sign(m_cert, m_key, EVP_sha256());
        m_server = std::make_unique<httplib::SSLServer>(m_cert, m_key);
        m_server->Get("/appinfo", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(kAppInfo, "application/json");
        });
        m_port = m_server->bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server->listen_after_bind(); });
    }
    ~UntrustedHttpsServer() {
        while (!m_server->is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        m_server->stop();
        m_thread.join();
        m_server.reset();
        X509_free(m_cert);
        EVP_PKEY_free(m_key);
    }
    std::string url(const std::string& path) const {
        return "https://127.0.0.1:" + std::to_string(m_port) + path;
    }

private:
    EVP_PKEY* m_key;
    X509* m_cert;
    std::unique_ptr<httplib::SSLServer> m_server;
    std::thread m_thread;
    int m_port = 0;
};

// Polls like the director does, one frame at a time, until `done` holds (or 10 s pass).
bool pollUntil(HttpClient& client, const std::function<bool()>& done) {
    for (int frame = 0; frame < 5000; ++frame) {
        client.poll();
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Requests to 127.0.0.1 must not be sent to a proxy of the machine running the tests.
        for (const char* name :
             {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            unsetenv(name);
    }

    std::vector<unsigned char> m_pixels;
    std::vector<unsigned char> m_png = makePng(m_pixels);
    TestServer m_server{m_png};
    HttpClient m_client;
};

// Several requests run at once; each handler gets its own status and body, a JSON text and
// a PNG arrive byte for byte, and error statuses come with success false and their body.
TEST_F(HttpClientTest, AnswersArriveWithTheirStatusAndBody) {
    struct Case {
        std::string path;
        bool succeeded;
        long status;
        std::string body; // empty: the PNG
    };
    const Case cases[] = {
        {"/appinfo?bundle_identifier=jp.example.shogi&os=Unknow&lang=Japanese", true, 200,
         kAppInfo},
        {"/appimage/12", true, 200, ""},
        {"/appimage/13", false, 404, "not here"},
        {"/busy", false, 503, "try later"},
    };
    std::vector<std::optional<HttpResponse>> responses(std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        m_client.get(m_server.url(cases[i].path),
                     [&responses, i](const HttpResponse& r) { responses[i] = r; });
    EXPECT_EQ(m_client.pendingCount(), std::size(cases));

    ASSERT_TRUE(pollUntil(m_client, [&] {
        for (const auto& r : responses)
            if (!r)
                return false;
        return true;
    }));
    EXPECT_EQ(m_client.pendingCount(), 0u);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const HttpResponse& r = *responses[i];
        SCOPED_TRACE(c.path);
        EXPECT_EQ(r.succeeded, c.succeeded);
        EXPECT_EQ(r.statusCode, c.status);
        EXPECT_EQ(r.url, m_server.url(c.path));
        if (c.body.empty()) {
            EXPECT_EQ(r.body, m_png);
        } else {
            EXPECT_EQ(r.bodyText(), c.body);
        }
        if (!c.succeeded) {
            EXPECT_EQ(r.error, "HTTP status " + std::to_string(c.status));
        }
    }
    EXPECT_EQ(m_server.bundle(), "jp.example.shogi");

    const HttpResponse& picture = *responses[1];
    int width = 0, height = 0, channels = 0;
    unsigned char* decoded = stbi_load_from_memory(
        picture.body.data(), static_cast<int>(picture.body.size()), &width, &height, &channels, 4);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(width, 16);
    EXPECT_EQ(height, 8);
    EXPECT_EQ(std::vector<unsigned char>(decoded, decoded + width * height * 4), m_pixels);
    stbi_image_free(decoded);
}

// Handlers run only inside poll(), and a handler may send the next request, as the
// promotion client does when the app information asks for its picture.
TEST_F(HttpClientTest, HandlersRunInsidePollAndMayStartTheNextRequest) {
    std::vector<std::string> events;
    m_client.get(m_server.url("/appinfo"), [&](const HttpResponse& info) {
        events.push_back("info " + std::to_string(info.statusCode));
        m_client.get(m_server.url("/appimage/12"), [&](const HttpResponse& picture) {
            events.push_back("picture " + std::to_string(picture.body.size()));
        });
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(events.empty());
    ASSERT_TRUE(pollUntil(m_client, [&] { return events.size() == 2; }));
    EXPECT_EQ(events[0], "info 200");
    EXPECT_EQ(events[1], "picture " + std::to_string(m_png.size()));
}

// While the server holds its answer, frames go on: poll() returns with nothing delivered.
// Were poll() to wait for the answer, it could never return, since the server answers only
// after this test has polled.
TEST_F(HttpClientTest, DelayedAnswerDoesNotHoldUpTheFrames) {
    std::optional<HttpResponse> slow;
    std::optional<HttpResponse> fast;
    m_client.get(m_server.url("/slow"), [&](const HttpResponse& r) { slow = r; });
    m_client.get(m_server.url("/appinfo"), [&](const HttpResponse& r) { fast = r; });
    ASSERT_TRUE(pollUntil(m_client, [&] { return fast.has_value(); }));
    for (int frame = 0; frame < 20; ++frame) {
        m_client.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_FALSE(slow.has_value());
    EXPECT_EQ(m_client.pendingCount(), 1u);

    m_server.release();
    ASSERT_TRUE(pollUntil(m_client, [&] { return slow.has_value(); }));
    EXPECT_TRUE(slow->succeeded);
    EXPECT_EQ(slow->bodyText(), "at last");
}

TEST_F(HttpClientTest, CancelledRequestNeverCallsItsHandler) {
    bool called = false;
    const HttpClient::RequestId id =
        m_client.get(m_server.url("/slow"), [&](const HttpResponse&) { called = true; });
    m_client.poll();
    m_client.cancel(id);
    m_client.cancel(id + 100); // unknown: ignored
    m_server.release();
    EXPECT_EQ(m_client.pendingCount(), 0u);
    for (int frame = 0; frame < 20; ++frame)
        m_client.poll();
    EXPECT_FALSE(called);
}

// Requests that get no answer fail with status 0 and a reason, in poll() like any other,
// with one log line each: a refused connection, a server that never answers (ended by the
// total timeout), addresses the client does not fetch.
TEST_F(HttpClientTest, RequestsWithoutAnAnswerFailWithStatusZero) {
    DeadPort refused(false);
    DeadPort silent(true);
    m_client.setTimeouts(1.0, 0.3);
    struct Case {
        std::string url;
        std::string reason;
    };
    const Case cases[] = {
        {refused.url("/appinfo"), "onnect"},
        {silent.url("/appinfo"), "timed out"},
        {"ftp://127.0.0.1/appinfo", "ftp"},
        {"not an address", ""},
    };
    LogCapture log;
    std::vector<std::optional<HttpResponse>> responses(std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        m_client.get(cases[i].url, [&responses, i](const HttpResponse& r) { responses[i] = r; });
    for (const auto& r : responses)
        EXPECT_FALSE(r.has_value()) << "delivered outside poll()";
    ASSERT_TRUE(pollUntil(m_client, [&] {
        for (const auto& r : responses)
            if (!r)
                return false;
        return true;
    }));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].url);
        EXPECT_FALSE(responses[i]->succeeded);
        EXPECT_EQ(responses[i]->statusCode, 0);
        EXPECT_FALSE(responses[i]->error.empty());
        EXPECT_THAT(responses[i]->error, HasSubstr(cases[i].reason));
        EXPECT_TRUE(responses[i]->body.empty());
    }
    ASSERT_EQ(log.lines().size(), std::size(cases));
    EXPECT_THAT(log.lines(), ::testing::Contains(HasSubstr("HttpClient: GET " +
                                                           refused.url("/appinfo") + " failed: ")));
}

// HTTPS checks the server's certificate: one that no system certificate vouches for is
// refused before any answer is read.
TEST_F(HttpClientTest, HttpsRefusesAnUntrustedCertificate) {
    UntrustedHttpsServer server;
    std::optional<HttpResponse> response;
    m_client.get(server.url("/appinfo"), [&](const HttpResponse& r) { response = r; });
    ASSERT_TRUE(pollUntil(m_client, [&] { return response.has_value(); }));
    EXPECT_FALSE(response->succeeded);
    EXPECT_EQ(response->statusCode, 0);
    EXPECT_THAT(response->error, HasSubstr("certificate"));
    EXPECT_TRUE(response->body.empty());
}

} // namespace

// The game's own client is polled by the director: its answers arrive during frame steps.
TEST_F(HttpClientTest, ProcessWideClientAnswersDuringTheDirectorsStep) {
    Platform::Headless::Session session;
    std::optional<HttpResponse> answer;
    HttpClient::getInstance()->get(m_server.url("/appinfo"),
                                   [&](const HttpResponse& r) { answer = r; });
    for (int frame = 0; frame < 2000 && !answer; ++frame) {
        Platform::Headless::step(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->statusCode, 200);
    EXPECT_EQ(answer->bodyText(), kAppInfo);
}
