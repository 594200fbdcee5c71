#pragma once

#include <string>

// The web pages the scenes open in the browser. The addresses are settings of the build
// (CMake cache variables SHOGI_HELP_URL, SHOGI_PRIVACY_POLICY_URL, SHOGI_LICENSE_URL and
// SHOGI_SUPPORT_FORM_URL). The help and licence addresses are empty unless a build sets
// them: then the title's help opens the lessons, and the licence button the licence page the
// game carries in its resources.
namespace WebPages {

std::string HelpPage();
std::string PrivacyPolicyPage();
std::string LicensePage();
std::string SupportFormPage();

// Replaces the build's help or licence address for the rest of the run (tests of both
// kinds of build).
void SetHelpPage(const std::string& url);
void SetLicensePage(const std::string& url);

// The name of the licence page in the resources, found through the file search.
constexpr const char* kLicenseFile = "licenses.html";

} // namespace WebPages
