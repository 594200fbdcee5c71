#pragma once

// The web pages the scenes open in the browser. The addresses are settings of the build
// (CMake cache variables SHOGI_HELP_URL, SHOGI_PRIVACY_POLICY_URL, SHOGI_LICENSE_URL and
// SHOGI_SUPPORT_FORM_URL).
namespace WebPages {

const char* HelpPage();
const char* PrivacyPolicyPage();
const char* LicensePage();
const char* SupportFormPage();

} // namespace WebPages
