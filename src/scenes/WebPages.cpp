/*
 * Each function returns, unchanged, the address that the build defines for its page.
 */
#include "scenes/WebPages.h"

namespace WebPages {

const char* HelpPage() {
    return SHOGI_HELP_URL;
}
const char* PrivacyPolicyPage() {
    return SHOGI_PRIVACY_POLICY_URL;
}
const char* LicensePage() {
    return SHOGI_LICENSE_URL;
}
const char* SupportFormPage() {
    return SHOGI_SUPPORT_FORM_URL;
}

} // namespace WebPages
