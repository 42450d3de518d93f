// The analytics log check: any text is read to its end, every problem names a line of the text
// and shows no control character, and the same text gives the same answer. The first line names
// the service whose log the rest is ("metrics", "appevents" or "engine"; anything else reads the
// rest as a metrics log).
#include <algorithm>
#include <sstream>
#include <string>

#include "FuzzTarget.h"
#include "services/analytics/AnalyticsLogCheck.h"

using arena::AnalyticsLogCheck;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = fuzzing::Text(data, size);
    const size_t end = text.find('\n');
    std::string service = text.substr(0, end);
    const std::string log = end == std::string::npos ? std::string() : text.substr(end + 1);
    if (!AnalyticsLogCheck::KnownService(service)) service = "metrics";

    std::istringstream first(log), second(log);
    const auto problems = AnalyticsLogCheck::Check(service, first);
    fuzzing::Check(problems == AnalyticsLogCheck::Check(service, second), "the same log gave another answer");
    const size_t lines = static_cast<size_t>(std::count(log.begin(), log.end(), '\n')) + 1;
    size_t previous = 0;
    for (const auto& problem : problems) {
        fuzzing::Check(problem.line >= 1 && problem.line <= lines, "a problem outside the log's lines");
        fuzzing::Check(problem.line >= previous, "problems out of line order");
        previous = problem.line;
        for (const std::string* shown : {&problem.event, &problem.what})
            fuzzing::Check(std::none_of(shown->begin(), shown->end(),
                                        [](unsigned char c) { return c < 0x20 || c == 0x7f; }),
                           "a control character of the log reaches the report");
        fuzzing::Check(!problem.event.empty() && !problem.what.empty(), "a problem without event or text");
    }
    return 0;
}
