// The part of the HTTP client both transports share: the process-wide client and its
// settings. The transports live in HttpClient.cpp (libcurl) and HttpClientWeb.cpp (fetch).
#include "platform/services/HttpClient.h"

namespace Platform {

namespace {

HttpClient*& instancePointer() {
    static HttpClient* instance = nullptr;
    return instance;
}

} // namespace

HttpClient* HttpClient::getInstance() {
    HttpClient*& instance = instancePointer();
    if (!instance)
        instance = new HttpClient(); // kept until the process ends
    return instance;
}

void HttpClient::pollInstance() {
    if (HttpClient* instance = instancePointer())
        instance->poll();
}

void HttpClient::setTimeouts(double connectSec, double totalSec) {
    m_connectTimeoutMs = static_cast<long>(connectSec * 1000.0);
    m_totalTimeoutMs = static_cast<long>(totalSec * 1000.0);
}

} // namespace Platform
