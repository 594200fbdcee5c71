/*
 * Hands out the page addresses set by the build; the help and licence ones live in function-local
 * statics that the setters overwrite.
 */
#include "scenes/WebPages.h"

namespace WebPages {

namespace {

// Returns a reference, so SetHelpPage() changes the very string that HelpPage() copies from.
std::string& Help() {
    static std::string url = SHOGI_HELP_URL;
    return url;
}

std::string& License() {
    static std::string url = SHOGI_LICENSE_URL;
    return url;
}

} // namespace

std::string HelpPage() {
    return Help();
}
std::string PrivacyPolicyPage() {
    return SHOGI_PRIVACY_POLICY_URL;
}
std::string LicensePage() {
    return License();
}
std::string SupportFormPage() {
    return SHOGI_SUPPORT_FORM_URL;
}

void SetHelpPage(const std::string& url) {
    Help() = url;
}

void SetLicensePage(const std::string& url) {
    License() = url;
}

} // namespace WebPages
