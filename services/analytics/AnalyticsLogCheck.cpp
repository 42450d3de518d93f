/*
 * Reads a service's call log, one JSON object per line, and collects what departs from the
 * analytics catalogue as a list of problems. Check splits the stream and hands each usable line to
 * a Checker, which tests the object's members and then the event. Events of "metrics" have their
 * parameters validated, then their values, then their place in the run of level starts and
 * finishes; the other services are checked by name only. The Checker remembers the last start, the
 * last win and the first registration, so it needs the lines in log order and one instance per
 * log.
 */
#include "services/analytics/AnalyticsLogCheck.h"

#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "services/analytics/AnalyticsCatalogue.h"
#include "services/analytics/FacebookAnalyticsManager.h"

namespace arena {

namespace {

using json = nlohmann::json;

// deeper than any line the writer makes by far, and shallow enough that no parse or
// destruction of a hostile line recurses far
constexpr int kMaxDepth = 16;
// Limits how much of a logged value one problem message can repeat.
constexpr size_t kShownChars = 80;

// ASCII only: a log's escape sequences, C1 controls included, must not reach a terminal as such
std::string Shown(const json& value) {
    // Invalid UTF-8 is replaced, since the default handling would throw on it. Everything beyond
    // ASCII becomes an escape, so the cut below cannot split a multi-byte character, though it may
    // split an escape.
    std::string text = value.dump(-1, ' ', true, json::error_handler_t::replace);
    if (text.size() > kShownChars) text = text.substr(0, kShownChars) + "...";
    std::string shown;
    // DEL is itself ASCII, so it is spelled out here whatever the dump did with it.
    for (char c : text) shown += c == '\x7f' ? std::string("\\u007f") : std::string(1, c);
    return shown;
}

// Goes through a JSON string, so the result carries its own double quotes and escapes; messages
// add none around it.
std::string Quoted(std::string_view text) { return Shown(json(std::string(text))); }

// A short name of printable characters without spaces is used bare; others, the empty name
// included, are quoted so that the label stays one visible word or a clearly delimited text.
std::string EventLabel(const std::string& name) {
    bool plain = !name.empty() && name.size() <= kShownChars;
    for (unsigned char c : name) plain = plain && c > 0x20 && c < 0x7f;
    return plain ? name : Quoted(name);
}

// brackets outside strings; the whole line is scanned before the parser sees it
bool NestedTooDeep(std::string_view line) {
    // Counts openers minus closers. A stray closer can take the count below zero and hide later
    // openers, but the parser stops at that closer and never descends into them.
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : line) {
        if (inString) {
            // The character after a backslash is skipped whatever it is: \" does not end the
            // string, while in \\" the quote does, because the second backslash was the escaped
            // one.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // The 17th open bracket is the first to be refused.
            if (++depth > kMaxDepth) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

// Describes the calls one service's log may hold. Calls in `others` must carry neither a name nor
// parameters.
struct ServiceCalls {
    std::string_view service;
    std::string_view eventCall;  // the call that carries an event name
    std::set<std::string_view> others;
};

const ServiceCalls kServices[] = {
    {"metrics", "ReportEvent", {"SendEventsBuffer"}},
    {"appevents", "LogAppEvent", {"Init", "ActivateApp"}},
    {"engine", "CustomEvent", {}},
};

// The pointer leads into a static table, so a Checker can keep a reference to the row.
const ServiceCalls* FindService(std::string_view service) {
    for (const ServiceCalls& calls : kServices)
        if (calls.service == service) return &calls;
    return nullptr;
}

// Gathers problems instead of throwing, so one bad line does not hide those after it.
class Checker {
public:
    explicit Checker(const ServiceCalls& calls) : calls_(calls) {}

    void Line(size_t number, std::string_view text);
    // Public because Check also reports lines it does not pass to Line, such as overlong ones.
    void Add(size_t line, std::string event, std::string what) {
        problems_.push_back({line, std::move(event), std::move(what)});
    }
    // Moves the list out, so it is called once, after the last line.
    std::vector<AnalyticsLogProblem> Take() { return std::move(problems_); }

private:
    using Values = std::map<std::string, json, std::less<>>;

    void Metrics(const std::string& name, const json& params);
    std::optional<Values> Params(const CatalogueEvent& event, const json& params);
    void ValueRules(const CatalogueEvent& event, const Values& values);
    void Sequence(const CatalogueEvent& event, const Values& values);
    void NamesOnly(const std::string& name);
    // Files the problem under the current line and label, so Line must set both before anything
    // else can report.
    void Problem(std::string what) { Add(line_, label_, std::move(what)); }

    // Gives nothing for a key that is missing or was dropped as unsound, so a rule built on it is
    // skipped rather than reporting the same fault again. int64_t holds both the int32 and the
    // uint32 range.
    static std::optional<int64_t> Integer(const Values& values, const char* key) {
        auto it = values.find(key);
        if (it == values.end() || !it->second.is_number_integer()) return std::nullopt;
        return it->second.get<int64_t>();
    }
    // A null text gives nothing, just like a missing key.
    static std::optional<std::string> Text(const Values& values, const char* key) {
        auto it = values.find(key);
        if (it == values.end() || !it->second.is_string()) return std::nullopt;
        return it->second.get<std::string>();
    }

    const ServiceCalls& calls_;
    std::vector<AnalyticsLogProblem> problems_;
    size_t line_ = 0;
    std::string label_;

    struct Start {
        int64_t level;
        size_t line;
        bool finished;
    };
    // The latest start, kept after its finish so that a second finish can be told from one without
    // any start.
    std::optional<Start> start_;
    // The latest win that no start has followed yet; it decides which level must start next.
    std::optional<std::pair<int64_t, size_t>> win_;  // level, line
    // Zero means none seen, as lines are counted from 1.
    size_t registrationLine_ = 0;
};

// Faults that leave nothing to examine return at once; faults of single members are reported and
// the checks go on, so one line can yield several problems.
void Checker::Line(size_t number, std::string_view text) {
    line_ = number;
    label_ = "-";
    if (text.empty()) return Problem("empty line");
    if (NestedTooDeep(text)) return Problem("nested deeper than " + std::to_string(kMaxDepth) + " levels");
    // Exceptions are switched off, so a malformed line yields a discarded value instead of a
    // throw.
    const json line = json::parse(text.begin(), text.end(), nullptr, false);
    if (line.is_discarded()) return Problem("not JSON");
    if (!line.is_object()) return Problem("not a JSON object");

    // "valueToSum" is listed although it is refused further down, so that it gets its own message
    // rather than "unknown member".
    static const std::set<std::string, std::less<>> kMembers = {"service", "call", "name", "params", "valueToSum"};
    auto name = line.find("name");
    // Done before the member checks so that their problems already carry the event's name.
    if (name != line.end() && name->is_string()) label_ = EventLabel(name->get<std::string>());
    for (const auto& [key, value] : line.items())
        if (!kMembers.count(key)) Problem("unknown member " + Quoted(key));
    for (const char* key : {"service", "call", "name", "params"})
        if (!line.contains(key)) Problem(std::string("no member \"") + key + "\"");

    auto service = line.find("service");
    // A wrong service is reported but does not end the checks, which go by the service the caller
    // named.
    if (service != line.end() && (!service->is_string() || service->get<std::string>() != calls_.service))
        Problem("service " + Shown(*service) + " in the log of " + Quoted(calls_.service));
    if (line.contains("valueToSum")) Problem("a value to sum, which no back-end sends");

    auto call = line.find("call");
    if (call == line.end()) return;
    if (!call->is_string()) return Problem("call " + Shown(*call) + " is not a text");
    const std::string callName = call->get<std::string>();
    const bool eventCall = callName == calls_.eventCall;
    // Ends here because it is unknown whether such a call should carry a name and parameters.
    if (!eventCall && !calls_.others.count(callName))
        return Problem("unknown call " + Quoted(callName) + " for " + Quoted(calls_.service));

    // A missing "params" reads as null from here on; its absence has been reported above.
    const json params = line.value("params", json());
    if (!eventCall) {
        if (name != line.end() && !name->is_null()) Problem("a name on the call " + Quoted(callName));
        if (!params.is_null()) Problem("parameters on the call " + Quoted(callName));
        return;
    }
    if (name == line.end()) return;
    if (!name->is_string()) return Problem("name " + Shown(*name) + " is not a text");
    if (calls_.service == "metrics") return Metrics(name->get<std::string>(), params);
    if (!params.is_null()) Problem("parameters on a back-end that takes names only");
    NamesOnly(name->get<std::string>());
}

void Checker::NamesOnly(const std::string& name) {
    // The engine log is expected to hold catalogue names unchanged, while the app events log holds
    // them as AppEventName spells them.
    if (calls_.service == "engine") {
        if (!AnalyticsCatalogue::Find(name)) Problem("not an event of the catalogue");
        return;
    }
    if (name == FacebookAnalyticsManager::REGISTRATION_COMPLETED_EVENT) {
        // Only the first registration's line is stored, so each later one refers back to it. The
        // tutorial event below may repeat freely.
        if (registrationLine_)
            Problem("the registration is reported again (first at line " + std::to_string(registrationLine_) + ")");
        else
            registrationLine_ = line_;
        return;
    }
    if (name == FacebookAnalyticsManager::TUTORIAL_COMPLETED_EVENT) return;
    // Converts each catalogue name forward and compares, so no reverse of AppEventName is needed.
    for (const CatalogueEvent& event : AnalyticsCatalogue::Events())
        if (FacebookAnalyticsManager::AppEventName(std::string(event.name)) == name) return;
    Problem("not an event of the catalogue");
}

void Checker::Metrics(const std::string& name, const json& params) {
    const CatalogueEvent* event = AnalyticsCatalogue::Find(name);
    if (!event) return Problem("not an event of the catalogue");
    if (!event->withParams) {
        // Even an empty list is a problem here: an event without a table must log null.
        if (!params.is_null()) Problem("parameters on an event that takes none");
        return;
    }
    // A returned map may lack entries that were reported as faulty; the two steps after this cope
    // with the gaps.
    const std::optional<Values> values = Params(*event, params);
    if (!values) return;
    ValueRules(*event, *values);
    Sequence(*event, *values);
}

// The values whose key, type and value are sound, by key; nullopt when the table is missing.
std::optional<Checker::Values> Checker::Params(const CatalogueEvent& event, const json& params) {
    if (!params.is_array()) {
        Problem(params.is_null() ? std::string("no parameters") : "parameters " + Shown(params) + " are not a list");
        return std::nullopt;
    }
    // `order` and `seen` take a key before its type and value are judged, while `values` takes
    // only sound entries. A badly typed parameter is therefore not also called missing, and its
    // value does not reach the later rules.
    std::vector<std::string> order;
    Values values;
    std::set<std::string> seen;
    for (const json& entry : params) {
        // Exactly three members, all present, leaves no room for extra ones. The presence tests
        // must precede entry["key"], because indexing a constant object with an absent key is
        // undefined.
        if (!entry.is_object() || entry.size() != 3 || !entry.contains("key") || !entry.contains("type") ||
            !entry.contains("value") || !entry["key"].is_string()) {
            Problem("parameter " + Shown(entry) + " is not {\"key\", \"type\", \"value\"}");
            continue;
        }
        const std::string key = entry["key"].get<std::string>();
        // The first occurrence counts; a repeat is dropped and cannot disturb the order check.
        if (!seen.insert(key).second) {
            Problem("parameter " + Quoted(key) + " given twice");
            continue;
        }
        order.push_back(key);
        const CatalogueParam* param = nullptr;
        for (const CatalogueParam& p : event.params)
            if (p.key == key) param = &p;
        if (!param) {
            Problem("unknown parameter " + Quoted(key));
            continue;
        }
        const json& type = entry["type"];
        const std::string expected = KindName(param->kind);
        // The value is not looked at under a wrong type, since its range would be judged by the
        // wrong rule.
        if (!type.is_string() || type.get<std::string>() != expected) {
            Problem("parameter " + Quoted(key) + " typed " + Shown(type) + ", expected " + expected);
            continue;
        }
        const json& value = entry["value"];
        std::string fault;
        switch (param->kind) {
            case AnalyticsKind::Int32:
                // The parser stores non-negative integers as unsigned, so each form is compared in
                // its own type. Read as int64_t, 18446744073709551615 would become -1 and pass.
                if (!value.is_number_integer() ||
                    (value.is_number_unsigned() && value.get<uint64_t>() > uint64_t(INT32_MAX)) ||
                    (!value.is_number_unsigned() && (value.get<int64_t>() < INT32_MIN || value.get<int64_t>() > INT32_MAX)))
                    fault = "is not an int32";
                break;
            case AnalyticsKind::UInt32:
                // Negative numbers get a message of their own: -5 "is negative", while 3.0 and
                // 4294967296 are "not a uint32".
                if (value.is_number_integer() && !value.is_number_unsigned() && value.get<int64_t>() < 0)
                    fault = "is negative";
                else if (!value.is_number_unsigned() || value.get<uint64_t>() > UINT32_MAX)
                    fault = "is not a uint32";
                break;
            case AnalyticsKind::Float:
                // An integer is accepted too, so a price logged as 3 passes. A number such as 1e39
                // is refused, being beyond the float range.
                if (!value.is_number() || (value.is_number_float() && std::abs(value.get<double>()) >
                                                                           double(std::numeric_limits<float>::max())))
                    fault = "is not a float";
                break;
            case AnalyticsKind::String:
                if (value.is_null()) {
                    if (!param->nullable) fault = "is absent";
                } else if (!value.is_string()) {
                    fault = "is not a text";
                }
                break;
        }
        if (!fault.empty()) {
            Problem("parameter " + Quoted(key) + " value " + Shown(value) + " " + fault);
            continue;
        }
        values.emplace(key, value);
    }
    std::vector<std::string> known;
    std::string expectedOrder;
    for (const CatalogueParam& p : event.params) {
        const std::string key(p.key);
        // Looks in `seen`, so only a key that was not given at all is called missing.
        if (!seen.count(key)) Problem("parameter " + Quoted(key) + " missing");
        expectedOrder += (expectedOrder.empty() ? "" : ", ") + key;
    }
    // Keeps the given order and drops unknown keys. For rate_us logged as rate_result, show_reason
    // this list differs from the table's and is reported; with an extra unknown key `order` is
    // longer than `known`, and the order check stays silent.
    for (const std::string& key : order)
        for (const CatalogueParam& p : event.params)
            if (p.key == key) known.push_back(key);
    // only an order fault of its own: with a key missing or unknown that is said already
    std::vector<std::string> tableOrder;
    for (const CatalogueParam& p : event.params) tableOrder.emplace_back(p.key);
    if (known.size() == tableOrder.size() && order.size() == known.size() && known != tableOrder)
        Problem("parameters out of order, expected " + expectedOrder);
    return values;
}

// Judges values that are well typed on their own but may contradict the catalogue or each other. A
// rule needing a value that is not there is skipped.
void Checker::ValueRules(const CatalogueEvent& event, const Values& values) {
    using Id = CatalogueEventId;
    if (event.id == Id::LevelStart || event.id == Id::LevelFinish) {
        if (auto level = Integer(values, "level"); level && *level < 1)
            Problem("\"level\" " + std::to_string(*level) + " is below 1");
    }
    if (event.id == Id::LevelFinish) {
        const LevelOutcome* outcome = nullptr;
        auto result = Text(values, "result");
        if (result) {
            for (const LevelOutcome& o : AnalyticsCatalogue::LevelOutcomes())
                if (o.result == *result) outcome = &o;
            if (!outcome) Problem("\"result\" " + Quoted(*result) + " is neither \"loose\" nor \"win\"");
        }
        // With a recognised result the progress must be that result's own: "win" with 0 expects
        // 100. Without one it only has to belong to some outcome.
        if (auto progress = Integer(values, "progress")) {
            if (outcome && *progress != outcome->progress) {
                Problem("\"progress\" " + std::to_string(*progress) + " with result " + Quoted(outcome->result) +
                        ", expected " + std::to_string(outcome->progress));
            } else if (!outcome) {
                bool listed = false;
                for (const LevelOutcome& o : AnalyticsCatalogue::LevelOutcomes()) listed = listed || o.progress == *progress;
                if (!listed) Problem("\"progress\" " + std::to_string(*progress) + " is neither 0 nor 100");
            }
        }
        // the span is taken in unsigned arithmetic: a clock set back shows as a huge one
        if (auto time = Integer(values, "time"); time && *time > INT32_MAX)
            Problem("\"time\" " + std::to_string(*time) + " is a negative span read as unsigned");
    }
    if (event.id == Id::VideoAdsAvailable || event.id == Id::VideoAdsStarted || event.id == Id::VideoAdsWatch) {
        auto adType = Text(values, "ad_type");
        auto result = Text(values, "result");
        if (adType && result) {
            const AdOperation* operation = nullptr;
            // Event, ad type and result together pick at most one row. A banner "clicked" under
            // video_ads_watch matches none and is reported.
            for (const AdOperation& ad : AnalyticsCatalogue::AdOperations())
                if (ad.event == event.id && ad.adType == *adType && ad.result == *result) operation = &ad;
            if (!operation) {
                Problem("no ad operation sends ad_type " + Quoted(*adType) + " with result " + Quoted(*result));
            } else if (!operation->placement.empty()) {
                auto placement = values.find("placement");
                // Compared as JSON, so a null placement also differs from the fixed text. A
                // placement already dropped as faulty or missing is not reported again.
                if (placement != values.end() && placement->second != json(std::string(operation->placement)))
                    Problem("\"placement\" " + Shown(placement->second) + " for ad_type " + Quoted(*adType) +
                            ", expected " + Quoted(operation->placement));
            }
        }
        if (auto connection = Integer(values, "connection"); connection && *connection != 0 && *connection != 1)
            Problem("\"connection\" " + std::to_string(*connection) + " is neither 0 nor 1");
    }
    if (event.id == Id::PaymentSucceed) {
        auto ident = Text(values, "inapp_id");
        auto type = Text(values, "inapp_type");
        // Derives the type from the identifier with the catalogue's own function: "shop.coins"
        // logged with type "shop" is reported, with "coins" expected.
        if (ident && type && AnalyticsCatalogue::InappType(*ident) != *type)
            Problem("\"inapp_type\" " + Quoted(*type) + ", expected " + Quoted(AnalyticsCatalogue::InappType(*ident)) +
                    " from \"inapp_id\"");
    }
}

// Follows levels across lines. Events without a sound level leave the remembered start and win
// untouched, so ads or payments may come between a start and its finish.
void Checker::Sequence(const CatalogueEvent& event, const Values& values) {
    const std::optional<int64_t> level = Integer(values, "level");
    if (!level) return;
    if (event.id == CatalogueEventId::LevelStart) {
        if (win_) {
            // After a win at level 4 the next start must be 5; without a pending win a start may
            // be at any level. The cast loses nothing, because Params let only int32 levels
            // through.
            const int64_t expected = AnalyticsCatalogue::LevelAfterWin(static_cast<int32_t>(win_->first));
            if (*level != expected)
                Problem("level " + std::to_string(*level) + " starts after the win at level " +
                        std::to_string(win_->first) + " (line " + std::to_string(win_->second) + "), expected " +
                        std::to_string(expected));
        }
        // Cleared whether or not the level matched, so one wrong start does not make the following
        // starts look wrong. The new start replaces an unfinished one without a report.
        win_.reset();
        start_ = Start{*level, line_, false};
        return;
    }
    if (event.id != CatalogueEventId::LevelFinish) return;
    if (!start_) {
        Problem("a finish without a start");
    } else if (start_->finished) {
        Problem("a second finish of the start at line " + std::to_string(start_->line));
    } else if (start_->level != *level) {
        Problem("finishes level " + std::to_string(*level) + " after the start of level " +
                std::to_string(start_->level) + " (line " + std::to_string(start_->line) + ")");
    }
    // Marked even when the level did not match, so a further finish is reported as a second one.
    if (start_) start_->finished = true;
    // A win counts even if this finish was reported above. A missing result compares unequal to
    // the text and leaves `win_` as it was.
    if (Text(values, "result") == std::string(AnalyticsCatalogue::LevelWin().result)) win_ = {{*level, line_}};
}

}  // namespace

bool AnalyticsLogCheck::KnownService(std::string_view service) { return FindService(service) != nullptr; }

std::vector<AnalyticsLogProblem> AnalyticsLogCheck::Check(std::string_view service, std::istream& in) {
    const ServiceCalls* calls = FindService(service);
    if (!calls) return {{0, "-", "unknown service " + Quoted(service)}};
    Checker checker(*calls);
    std::string line;
    size_t number = 0;
    bool tooLong = false;
    bool open = false;  // characters read since the last line end
    // Reads raw characters, whitespace included. Going one by one bounds the memory for a line and
    // shows whether the last one was terminated.
    std::istreambuf_iterator<char> it(in), end;
    for (; it != end; ++it) {
        const char c = *it;
        if (c == '\n') {
            ++number;
            // An overlong line is not parsed, so a start or finish in it does not reach the
            // sequence check.
            if (tooLong) checker.Add(number, "-", "longer than " + std::to_string(kMaxLineBytes) + " bytes");
            else checker.Line(number, line);
            line.clear();
            tooLong = false;
            open = false;
            continue;
        }
        open = true;
        // A line of exactly kMaxLineBytes is still checked; one more byte marks it too long, and
        // the rest is read but not stored.
        if (line.size() < kMaxLineBytes) line.push_back(c);
        else tooLong = true;
    }
    // False for an empty stream and for a log that ends in a line end, so neither gets a problem
    // here.
    if (open) {
        ++number;
        // the writer ends every line it writes in the same append: this one was cut off, and
        // the rest of it is looked at only when it still reads as a whole line
        checker.Add(number, "-", "the last line has no line end");
        // The depth is tested before accept, which parses the text as well. A fragment that is not
        // valid JSON gets only the problem above, without a second one from Line.
        if (!tooLong && !NestedTooDeep(line) && json::accept(line)) checker.Line(number, line);
    }
    return checker.Take();
}

}  // namespace arena
