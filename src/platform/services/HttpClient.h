#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

// What a finished GET request delivers to its completion handler.
//
// `succeeded` is true only when an answer arrived AND its status is 2xx, so a caller that
// only wants good answers tests that one flag. `statusCode` is the HTTP status of the answer
// (404, 503, ...) or 0 when no answer arrived at all (refused, unreachable, timed out before
// the headers, bad address). `body` holds the answer's bytes whatever the status, so an
// error page is still readable; `error` says why a request did not succeed.
struct HttpResponse {
    bool succeeded = false;
    long statusCode = 0;
    std::vector<unsigned char> body;
    std::string error;
    std::string url;

    // The body as text (for JSON answers).
    std::string bodyText() const { return std::string(body.begin(), body.end()); }
};

using HttpCompletion = std::function<void(const HttpResponse& response)>;

// GET requests over HTTP and HTTPS (peer verified against the system's certificates),
// running without blocking: transfers advance and completion handlers run only inside
// poll(). The process-wide client is polled once per frame on the game thread: whoever runs
// the frame loop (the headless backend, the desktop game) registers pollInstance as one of
// the director's frame pollers. Handlers may start new
// requests. A connect timeout and a total timeout end requests to a dead server.
//
// Every answer is bounded: a body larger than the body limit (counted after decompression)
// or headers larger than the header limit end the transfer as a failure, so no server (an
// endless body, a decompression bomb, a huge header) makes the client hold more than that or
// keeps poll() busy for long.
//
// Used on the game thread only.
class HttpClient {
public:
    using RequestId = uint64_t;

    // The process-wide client, created on first use and kept until the process ends.
    static HttpClient* getInstance();
    // Polls the process-wide client if it exists; the frame loop calls this every step.
    static void pollInstance();

    HttpClient();
    // Pending requests are dropped without calling their handlers.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts a GET request. The handler is called exactly once, from a later poll(), unless
    // the request is cancelled or the client destroyed first. A request that cannot even
    // start (an unsupported address) also reports its failure from the next poll().
    RequestId get(const std::string& url, HttpCompletion onComplete);
    // Drops a pending request; its handler is never called. Unknown ids are ignored.
    void cancel(RequestId id);

    // Advances every transfer without waiting and calls the handlers of the finished ones.
    void poll();
    // Requests started and not yet delivered.
    size_t pendingCount() const { return m_requests.size(); }

    // Timeouts for requests started from now on: connecting, and the whole request.
    void setTimeouts(double connectSec, double totalSec);

    // The largest body a request may deliver, in bytes after decompression; a larger one
    // fails with an error naming the limit. For requests started from now on.
    static constexpr size_t kDefaultBodyLimit = 4 * 1024 * 1024;
    void setBodyLimit(size_t bytes) { m_bodyLimit = bytes; }
    size_t bodyLimit() const { return m_bodyLimit; }
    // The largest total of header bytes an answer may have (all headers of all redirects).
    static constexpr size_t kHeaderLimit = 64 * 1024;

    // Body bytes held by the requests not yet delivered.
    size_t bufferedBytes() const;

#if defined(__EMSCRIPTEN__)
    // The browser build: the page hands over the outcome of a fetch (status 0 and an error
    // when no answer came or a limit was passed); poll() delivers it.
    void deliverFromPage(RequestId id, int status, std::vector<unsigned char> body,
                         const std::string& error);
#endif

private:
    struct Request;
    // Ends a transfer: its outcome into the response, the handle released.
    void complete(Request& request, int result);

    void* m_multi = nullptr; // the curl multi handle, owned
    RequestId m_nextId = 1;
    std::map<RequestId, std::unique_ptr<Request>> m_requests;
    long m_connectTimeoutMs = 10000;
    long m_totalTimeoutMs = 30000;
    size_t m_bodyLimit = kDefaultBodyLimit;
    // Until when the current poll() takes in answer bytes; later ones wait for the next poll.
    std::chrono::steady_clock::time_point m_pollDeadline;
};

} // namespace Platform
