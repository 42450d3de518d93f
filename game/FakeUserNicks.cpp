#include "game/FakeUserNicks.h"

#include "engine/platform/Random.h"
#include "engine/resources/Resources.h"
#include "engine/resources/SerializationError.h"
#include "game/NickList.h"

namespace arena {

namespace {

// All lists are read in one place so they come into being together, in a fixed order, the
// first time any of them is asked for; they are copied out of the asset cache, which a new
// engine empties, so the references handed out stay valid for the whole run.
struct NickTables {
    FakeUserNicks::NameList ru;
    FakeUserNicks::NameList uk;
    FakeUserNicks::NameList en;
    FakeUserNicks::NameList zh;
    FakeUserNicks::NameList ja;
    FakeUserNicks::ListTable all;

    NickTables();
    // the table points into this object, so it must stay where it was built
    NickTables(const NickTables&) = delete;
    NickTables& operator=(const NickTables&) = delete;
};

FakeUserNicks::NameList LoadList(const std::string& key) {
    const std::string path = FakeUserNicks::ListResourcePath(key);
    std::shared_ptr<NickList> list = engine::Resources::Load<NickList>(path);
    if (!list)
        throw engine::SerializationError((engine::Resources::root() / (path + ".txt")).string() +
                                         ": the bot name list is missing");
    return list->names;
}

NickTables::NickTables() {
    en = LoadList("en");
    ru = LoadList("ru");
    uk = LoadList("uk");
    zh = LoadList("zh");
    ja = LoadList("ja");
    all = {
        {"en", &en}, {"ru", &ru}, {"uk", &uk}, {"zh", &zh}, {"ja", &ja},
    };
}

const NickTables& Tables() {
    static const NickTables tables;
    return tables;
}

}  // namespace

const std::vector<std::string>& FakeUserNicks::ListKeys() {
    static const std::vector<std::string> keys = {"en", "ru", "uk", "zh", "ja"};
    return keys;
}

std::string FakeUserNicks::ListResourcePath(const std::string& key) { return "Nicks/" + key; }

const FakeUserNicks::NameList& FakeUserNicks::RU_LIST() {
    return Tables().ru;
}
const FakeUserNicks::NameList& FakeUserNicks::UK_LIST() {
    return Tables().uk;
}
const FakeUserNicks::NameList& FakeUserNicks::EN_LIST() {
    return Tables().en;
}
const FakeUserNicks::NameList& FakeUserNicks::ZH_LIST() {
    return Tables().zh;
}
const FakeUserNicks::NameList& FakeUserNicks::JA_LIST() {
    return Tables().ja;
}
const FakeUserNicks::ListTable& FakeUserNicks::ALL_LISTS() {
    return Tables().all;
}

std::string FakeUserNicks::GetRandom() {
    if (engine::Random::value() > 0.1f) {
        const NameList& names = EN_LIST();
        return names[static_cast<std::size_t>(
            engine::Random::Range(0, static_cast<int>(names.size())))];
    }
    return GetDefaultRandom();
}

std::string FakeUserNicks::GetDefaultRandom() {
    return "Player" + std::to_string(engine::Random::Range(1000, 9999));
}

}  // namespace arena
