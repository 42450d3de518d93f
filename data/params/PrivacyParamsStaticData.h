#pragma once

#include <string>

namespace arena {

/// Privacy prompt parameters; part of the data model, read by nothing here.
struct PrivacyParamsStaticData {
    bool Enabled = true;
    std::string TermsOfServiceURL;
    std::string PrivacyPolicyURL;

    template <class V>
    void Reflect(V& v) {
        v("Enabled", Enabled);
        v("TermsOfServiceURL", TermsOfServiceURL);
        v("PrivacyPolicyURL", PrivacyPolicyURL);
    }
};

}  // namespace arena
