// The stored documents: a text that loads as the user profile or the chest counters stores
// again into a text that loads back to the very same document; a text that does not load
// leaves the document as it was. The first byte picks the document.
#include <functional>
#include <string>

#include "FuzzTarget.h"
#include "data/ChestsDataContainer.h"
#include "data/JsonUtils.h"
#include "data/UserData.h"
#include "engine/reflect/SerializationError.h"
#include "game/GameUserData.h"

namespace {

template <class Doc>
void RoundTrip(const std::string& text, const std::function<void(Doc&, const std::string&)>& load,
               const std::function<std::string(const Doc&)>& store) {
    Doc first;
    const std::string fresh = store(first);
    try {
        load(first, text);
    } catch (const engine::SerializationError&) {
        fuzzing::Check(store(first) == fresh, "a document that failed to load was changed");
        return;
    }
    const std::string stored = store(first);
    Doc second;
    try {
        load(second, stored);
    } catch (const engine::SerializationError& e) {
        fuzzing::Broken(std::string("a stored document does not load again: ") + e.what() + "\n" + stored);
    }
    fuzzing::Check(store(second) == stored, "load, store, load changed the document:\n" + stored + "\n" + store(second));
}

template <class Profile>
void Profiles(const std::string& text) {
    RoundTrip<Profile>(
        text, [](Profile& p, const std::string& t) { p.FromJsonOverwrite(t); },
        [](const Profile& p) { return p.ToJson(); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string text = fuzzing::Text(data + 1, size - 1);
    switch (data[0] % 3) {
        case 0:
            Profiles<arena::UserData>(text);
            break;
        case 1:
            Profiles<arena::GameUserData>(text);
            break;
        default:
            RoundTrip<arena::ChestsDataContainer>(
                text, [](arena::ChestsDataContainer& c, const std::string& t) { arena::JsonUtils::FromJsonOverwrite(t, c); },
                [](const arena::ChestsDataContainer& c) { return arena::JsonUtils::ToJson(c); });
            break;
    }
    return 0;
}
