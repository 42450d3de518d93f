/*
 * Forwards each reporter call to the call log; nothing is buffered here, so SendEventsBuffer only
 * leaves its own entry.
 */
#include "services/sdk/LocalAnalyticsReporter.h"

#include <utility>

namespace arena {

void LocalAnalyticsReporter::ReportEvent(const std::string& name, std::optional<SdkParams> params) {
    log_.Record("ReportEvent", name, std::move(params));
}

void LocalAnalyticsReporter::SendEventsBuffer() {
    log_.Record("SendEventsBuffer");
}

}  // namespace arena
