#pragma once

// What both HTTP transports (libcurl, the browser's fetch) do with their requests alike.
// Internal to the services module; included after the transport has defined its request,
// which holds `onComplete`, `response` and `finished`.

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/base/Log.h"

namespace Platform::detail {

// The body bytes the requests hold so far.
template <class Requests> size_t BufferedBytes(const Requests& requests) {
    size_t bytes = 0;
    for (const auto& entry : requests)
        bytes += entry.second->response.body.size();
    return bytes;
}

// Takes the finished requests out first, since their handlers may start or cancel requests,
// then calls each handler once; a failure is logged.
template <class Requests> void DeliverFinished(Requests& requests) {
    using Request = typename Requests::mapped_type::element_type;
    std::vector<std::unique_ptr<Request>> finished;
    for (auto it = requests.begin(); it != requests.end();) {
        if (it->second->finished) {
            finished.push_back(std::move(it->second));
            it = requests.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& request : finished) {
        const auto& response = request->response;
        if (!response.succeeded)
            logf("HttpClient", "GET %s failed: %s", response.url.c_str(), response.error.c_str());
        if (request->onComplete)
            request->onComplete(response);
    }
}

} // namespace Platform::detail
