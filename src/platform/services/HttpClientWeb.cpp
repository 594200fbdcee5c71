// The HTTP client of the browser build: the same class over the browser's fetch. A request
// runs in the page's event loop; its outcome waits in the request until poll() delivers it,
// so handlers run only inside poll(), as with the native client. The limits are the same:
// the body is read in chunks and the transfer aborted once it passes the body limit, the
// headers are counted (names and values) against the header limit, and the total timeout
// aborts the request (the browser connects on its own; its refusal comes as a failure).
#include "platform/services/HttpClient.h"

#include "platform/services/HttpRequests.h"

#include <emscripten.h>

#include <cstdlib>
#include <set>

namespace Platform {

struct HttpClient::Request {
    HttpCompletion onComplete;
    HttpResponse response;
    bool finished = false;
};

// The clients that exist, so that an answer for one that is gone is dropped.
std::set<HttpClient*>& liveClients() {
    static std::set<HttpClient*> clients;
    return clients;
}

namespace {

// Starts fetch(url); calls shogi_http_finished(client, id, status, body, size, error) from
// the event loop when it ends. Body and error are malloc'd here and freed by the receiver.
EM_JS(void, shogiFetchStart,
      (void* client, double id, const char* urlText, double bodyLimit, double headerLimit,
       double totalMs),
      {
          const url = UTF8ToString(urlText);
          const abort = new AbortController();
          let why = "";
          const timer = setTimeout(
              function() {
                  why = "the request timed out after " + totalMs + " ms";
                  abort.abort();
              },
              totalMs);
          function finish(status, chunks, size, error) {
              clearTimeout(timer);
              const body = size > 0 ? _malloc(size) : 0;
              let at = body;
              for (const chunk of chunks) {
                  HEAPU8.set(chunk, at);
                  at += chunk.length;
              }
              const errorText = error ? allocateUTF8(error) : 0;
              _shogi_http_finished(client, id, status, body, size, errorText);
          }
          fetch(url, {signal : abort.signal, redirect : "follow", credentials : "omit"})
              .then(async function(answer) {
                  let headerBytes = 0;
                  answer.headers.forEach(
                      function(value, name) { headerBytes += name.length + value.length + 4; });
                  if (headerBytes > headerLimit) {
                      abort.abort();
                      finish(answer.status, [], 0,
                             "the headers are larger than the limit of " + headerLimit + " bytes");
                      return;
                  }
                  const chunks = [];
                  let size = 0;
                  if (answer.body) {
                      const reader = answer.body.getReader();
                      for (;;) {
                          const part = await reader.read();
                          if (part.done)
                              break;
                          size += part.value.length;
                          if (size > bodyLimit) {
                              abort.abort();
                              finish(answer.status, [], 0,
                                     "the answer is larger than the limit of " + bodyLimit +
                                         " bytes");
                              return;
                          }
                          chunks.push(part.value);
                      }
                  }
                  finish(answer.status, chunks, size, "");
              })
              .catch(function(error) { finish(0, [], 0, why || String(error)); });
      });

} // namespace

HttpClient::HttpClient() {
    liveClients().insert(this);
}

HttpClient::~HttpClient() {
    // The page's fetches still running find this client gone and drop their answers.
    liveClients().erase(this);
    m_requests.clear();
}

HttpClient::RequestId HttpClient::get(const std::string& url, HttpCompletion onComplete) {
    const RequestId id = m_nextId++;
    auto request = std::make_unique<Request>();
    request->onComplete = std::move(onComplete);
    request->response.url = url;
    const bool web = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
    if (web) {
        shogiFetchStart(this, static_cast<double>(id), url.c_str(),
                        static_cast<double>(m_bodyLimit), static_cast<double>(kHeaderLimit),
                        static_cast<double>(m_totalTimeoutMs));
    } else {
        // Reported from the next poll(), like every other outcome.
        request->response.error = "the request could not be started (http and https only)";
        request->finished = true;
    }
    m_requests.emplace(id, std::move(request));
    return id;
}

size_t HttpClient::bufferedBytes() const {
    return detail::BufferedBytes(m_requests);
}

void HttpClient::cancel(RequestId id) {
    m_requests.erase(id);
}

void HttpClient::complete(Request& request, int status) {
    HttpResponse& response = request.response;
    response.statusCode = status;
    if (response.error.empty() && (status < 200 || status > 299))
        response.error = "HTTP status " + std::to_string(status);
    response.succeeded = response.error.empty();
    request.finished = true;
}

void HttpClient::poll() {
    if (m_requests.empty())
        return;
    detail::DeliverFinished(m_requests);
}

void HttpClient::deliverFromPage(RequestId id, int status, std::vector<unsigned char> body,
                                 const std::string& error) {
    const auto found = m_requests.find(id);
    if (found == m_requests.end())
        return; // cancelled meanwhile
    Request& request = *found->second;
    request.response.body = std::move(body);
    request.response.error = error;
    if (!error.empty())
        request.response.body.clear();
    complete(request, status);
}

} // namespace Platform

// The outcome of a fetch, from the page's event loop; kept in its request until the next
// poll(). A client that is gone meanwhile is not touched.
extern "C" EMSCRIPTEN_KEEPALIVE void shogi_http_finished(void* client, double id, int status,
                                                         unsigned char* body, int size,
                                                         char* error) {
    if (Platform::liveClients().count(static_cast<Platform::HttpClient*>(client)) > 0) {
        std::vector<unsigned char> bytes;
        if (body != nullptr && size > 0)
            bytes.assign(body, body + size);
        static_cast<Platform::HttpClient*>(client)->deliverFromPage(
            static_cast<Platform::HttpClient::RequestId>(id), status, std::move(bytes),
            error != nullptr ? error : "");
    }
    std::free(body);
    std::free(error);
}
