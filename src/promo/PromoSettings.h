#pragma once

#include <string>

// The promotion features' build settings (CMake cache variables, compiled in). The service's
// base address may be replaced at run time (the desktop game's --own-ad-base); an empty one
// means that no cross-promotion request is ever made.
namespace PromoSettings {

// The cross-promotion web service, without a trailing slash ("" for none).
const std::string& OwnAdBaseUrl();
void SetOwnAdBaseUrl(const std::string& url);

std::string BundleIdentifier();
// What the offer's OK button opens when the answer names no page of its own.
std::string DefaultAppUrl();
// The game's page in the app store, and the web form for requests.
std::string StorePageUrl();
std::string ReviewRequestFormUrl();
// The JNI class path of the app's activity ("com/example/Activity").
std::string ActivityClassPath();

} // namespace PromoSettings
