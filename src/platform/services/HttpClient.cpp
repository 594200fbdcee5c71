/*
 * Runs GET transfers on one libcurl multi handle without blocking the caller. get() builds a
 * Request, gives curl raw pointers to it and adds its easy handle to the multi handle. poll() sets
 * a deadline, resumes paused transfers, lets curl move data through appendBody and countHeader,
 * and passes ended transfers to complete(). Only then does it deliver finished requests, including
 * those that never started. An easy handle has to leave the multi handle before it is freed, and a
 * Request has to outlive its easy handle.
 */
#include "platform/services/HttpClient.h"

#include "platform/base/Log.h"
#include "platform/services/HttpRequests.h"

#include <curl/curl.h>

#include <chrono>
#include <mutex>

namespace Platform {

namespace {

const char* const kTag = "HttpClient";

using Clock = std::chrono::steady_clock;

// How long one poll() may spend taking in answers before the transfers pause until the next
// poll. Reads are small so that even a decompression bomb yields little (about 1 MB) per
// read: the pause can only come between reads' outputs.
constexpr auto kPollBudget = std::chrono::milliseconds(2);
// A long because curl_easy_setopt is variadic and reads this option as a long.
constexpr long kReadBufferBytes = 1024;

CURLM* multiOf(void* handle) {
    return static_cast<CURLM*>(handle);
}

} // namespace

// State of one transfer. Curl keeps raw pointers to it and to errorBuffer, so it must stay at one
// address; the map holds it through a unique_ptr for that reason.
struct HttpClient::Request {
    CURL* easy = nullptr; // owned until the transfer ends
    HttpCompletion onComplete;
    HttpResponse response;
    bool finished = false;
    size_t bodyLimit = 0;
    size_t headerBytes = 0;
    // A pointer rather than a copy, so the deadline each poll() sets reaches transfers that were
    // started earlier.
    const Clock::time_point* pollDeadline = nullptr; // the client's, for this poll()
    bool paused = false;
    std::string overLimit; // why the transfer was stopped by a limit; empty otherwise
    char errorBuffer[CURL_ERROR_SIZE] = {};

    // Bytes of the body as they arrive (after decompression). Answering fewer bytes than
    // given stops the transfer.
    static size_t appendBody(char* data, size_t size, size_t count, void* target) {
        auto* request = static_cast<Request*>(target);
        const size_t bytes = size * count;
        std::vector<unsigned char>& body = request->response.body;
        // body.size() never exceeds bodyLimit, so the subtraction cannot wrap, while adding the
        // sizes could. With a limit of 100 and 90 bytes held, 10 more fit and 11 stop the
        // transfer. Testing this before the deadline ends an oversized answer at once instead of
        // pausing it.
        if (bytes > request->bodyLimit - body.size()) {
            request->overLimit = "the answer is larger than the limit of " +
                                 std::to_string(request->bodyLimit) + " bytes";
            return 0;
        }
        if (Clock::now() > *request->pollDeadline) {
            // The frame's share is used up: curl keeps these bytes and gives them again after
            // the next poll() resumes the transfer.
            request->paused = true;
            return CURL_WRITEFUNC_PAUSE;
        }
        body.insert(body.end(), data, data + bytes);
        return bytes;
    }

    // Curl calls this for each header line. The sum is not reset between redirects, so a chain of
    // answers shares one limit: 65536 bytes pass, 65537 stop the transfer.
    static size_t countHeader(char*, size_t size, size_t count, void* target) {
        auto* request = static_cast<Request*>(target);
        const size_t bytes = size * count;
        request->headerBytes += bytes;
        if (request->headerBytes > kHeaderLimit) {
            request->overLimit = "the headers are larger than the limit of " +
                                 std::to_string(kHeaderLimit) + " bytes";
            return 0;
        }
        return bytes;
    }
};

HttpClient::HttpClient() {
    static std::once_flag globalInit;
    std::call_once(globalInit, [] {
        const CURLcode rc = curl_global_init(CURL_GLOBAL_DEFAULT);
        if (rc != CURLE_OK)
            logf(kTag, "curl_global_init failed: %s", curl_easy_strerror(rc));
    });
    m_multi = curl_multi_init();
    if (!m_multi)
        log(kTag, "cannot create the transfer handle; every request will fail");
}

// Handles go first, then the requests they point to, and the multi handle last.
HttpClient::~HttpClient() {
    for (auto& entry : m_requests) {
        if (entry.second->easy) {
            curl_multi_remove_handle(multiOf(m_multi), entry.second->easy);
            curl_easy_cleanup(entry.second->easy);
        }
    }
    m_requests.clear();
    if (m_multi)
        curl_multi_cleanup(multiOf(m_multi));
}

HttpClient::RequestId HttpClient::get(const std::string& url, HttpCompletion onComplete) {
    const RequestId id = m_nextId++;
    auto request = std::make_unique<Request>();
    request->onComplete = std::move(onComplete);
    request->response.url = url;

    CURL* easy = m_multi ? curl_easy_init() : nullptr;
    if (easy) {
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_PRIVATE, request.get());
        request->bodyLimit = m_bodyLimit;
        request->pollDeadline = &m_pollDeadline;
        curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, kReadBufferBytes);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Request::appendBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, request.get());
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Request::countHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, request.get());
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, request->errorBuffer);
        // Keeps libcurl from using signals for its timeouts, which would affect the whole process.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, m_connectTimeoutMs);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, m_totalTimeoutMs);
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        // Redirects are limited separately, so an answer cannot lead the client to another scheme
        // such as file.
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(easy, CURLOPT_USERAGENT, "PirotanShogi");
        if (curl_multi_add_handle(multiOf(m_multi), easy) == CURLM_OK) {
            request->easy = easy;
        } else {
            curl_easy_cleanup(easy);
        }
    }
    if (!request->easy) {
        // Reported from the next poll(), like every other outcome.
        request->response.error = "the request could not be started";
        request->finished = true;
    }
    // Moving the unique_ptr leaves the Request where it is, so the pointers given to curl above
    // stay valid.
    m_requests.emplace(id, std::move(request));
    return id;
}

size_t HttpClient::bufferedBytes() const {
    return detail::BufferedBytes(m_requests);
}

void HttpClient::cancel(RequestId id) {
    const auto found = m_requests.find(id);
    if (found == m_requests.end())
        return;
    // A finished request has no handle left, so it only needs erasing.
    if (found->second->easy) {
        curl_multi_remove_handle(multiOf(m_multi), found->second->easy);
        curl_easy_cleanup(found->second->easy);
    }
    m_requests.erase(found);
}

// Needs a request whose easy handle is still set. The result is an int because the class header
// does not include curl's types.
void HttpClient::complete(Request& request, int result) {
    HttpResponse& response = request.response;
    curl_easy_getinfo(request.easy, CURLINFO_RESPONSE_CODE, &response.statusCode);
    // Tested first because curl reports a stopped callback only as a general write error, which
    // would hide the limit that was passed.
    if (!request.overLimit.empty()) {
        // Nothing of a cut answer is delivered.
        response.error = request.overLimit;
        response.body.clear();
        // clear() alone would keep the memory allocated.
        response.body.shrink_to_fit();
    } else if (result != CURLE_OK) {
        response.error = request.errorBuffer[0] ? request.errorBuffer
                                                : curl_easy_strerror(static_cast<CURLcode>(result));
    } else if (response.statusCode < 200 || response.statusCode > 299) {
        // A 404 ends here as a failure, but its body is kept for the handler.
        response.error = "HTTP status " + std::to_string(response.statusCode);
    } else {
        response.succeeded = true;
    }
    curl_multi_remove_handle(multiOf(m_multi), request.easy);
    curl_easy_cleanup(request.easy);
    // Null tells cancel(), the destructor and the resume loop that there is nothing left to
    // release.
    request.easy = nullptr;
    request.finished = true;
}

void HttpClient::poll() {
    if (m_requests.empty())
        return;
    if (m_multi) {
        // Set before resuming, since curl_easy_pause may call appendBody at once and an old
        // deadline would pause the transfer again.
        m_pollDeadline = Clock::now() + kPollBudget;
        for (auto& entry : m_requests) {
            Request& request = *entry.second;
            if (!request.easy || !request.paused)
                continue;
            // Cleared before the call, because appendBody may set it again during it; clearing it
            // afterwards would leave the transfer paused for good.
            request.paused = false;
            // Resuming hands over the bytes curl kept, through the write function.
            const CURLcode rc = curl_easy_pause(request.easy, CURLPAUSE_CONT);
            if (rc != CURLE_OK)
                complete(request, rc);
        }
        int running = 0;
        curl_multi_perform(multiOf(m_multi), &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multiOf(m_multi), &left)) {
            if (message->msg != CURLMSG_DONE)
                continue;
            CURL* easy = message->easy_handle;
            // Copied out before complete(), since removing the easy handle invalidates the
            // message.
            const CURLcode result = message->data.result;
            Request* request = nullptr;
            curl_easy_getinfo(easy, CURLINFO_PRIVATE, &request);
            complete(*request, result);
        }
    }

    // Handlers may call get() or cancel(), which change the map and the multi handle, so they run
    // after both loops.
    detail::DeliverFinished(m_requests);
}

} // namespace Platform
