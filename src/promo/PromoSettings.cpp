/*
 * Compiled-in strings are handed out by value, except the service address, which sits in one
 * function-local static that the setter overwrites for every later reader.
 */
#include "promo/PromoSettings.h"

namespace PromoSettings {

namespace {

std::string& BaseUrl() {
    static std::string url = SHOGI_OWN_AD_BASE_URL;
    return url;
}

} // namespace

const std::string& OwnAdBaseUrl() {
    return BaseUrl();
}

void SetOwnAdBaseUrl(const std::string& url) {
    std::string trimmed = url;
    // Strips every trailing slash, not just one: "a//" is stored as "a", and "/" becomes the empty
    // string.
    while (!trimmed.empty() && trimmed.back() == '/') {
        trimmed.pop_back();
    }
    BaseUrl() = trimmed;
}

std::string BundleIdentifier() {
    return SHOGI_BUNDLE_IDENTIFIER;
}
std::string DefaultAppUrl() {
    return SHOGI_OWN_AD_DEFAULT_URL;
}
std::string StorePageUrl() {
    return SHOGI_STORE_PAGE_URL;
}
std::string ReviewRequestFormUrl() {
    return SHOGI_REVIEW_FORM_URL;
}
std::string ActivityClassPath() {
    return SHOGI_ACTIVITY_CLASS_PATH;
}

} // namespace PromoSettings
