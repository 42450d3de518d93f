/*
 * Checks how a text with one name per line becomes a list of names, and which texts are refused.
 * Reading throws at a fault with the file and line in the message, whereas repeated names are kept
 * and reported separately on request.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/resources/SerializationError.h"
#include "game/NickList.h"

namespace arena {
namespace {

TEST(NickList, ReadsOneNamePerLineInOrder) {
    struct Case {
        const char* label;
        std::string text;
        std::vector<std::string> names;
    };
    // A final line break ends the last line instead of opening an empty one, and a carriage return
    // before it is not part of the name.
    const std::vector<Case> cases = {
        {"final line break", "Кибер Волк\n小龙\nA B\n", {"Кибер Волк", "小龙", "A B"}},
        {"no final line break", "one\ntwo", {"one", "two"}},
        {"carriage returns", "one\r\ntwo\r\n", {"one", "two"}},
        {"a name listed twice stays twice", "Alex\nBo\nAlex\n", {"Alex", "Bo", "Alex"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(NickList::Read(c.text, "en.txt")->names, c.names);
    }
    // Lines count from 1, and each repeat names the line it duplicates.
    EXPECT_EQ(NickList::Read("Alex\nBo\nAlex\nBo\n", "en.txt")->Repeats(),
              (std::vector<std::string>{"en.txt: line 3: 'Alex' repeats line 1", "en.txt: line 4: 'Bo' repeats line 2"}));
    EXPECT_TRUE(NickList::Read("a\nb\n", "en.txt")->Repeats().empty());
}

TEST(NickList, AFaultyListIsAnErrorNamingFileAndLine) {
    struct Case {
        const char* label;
        std::string text;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"an empty file", "", "en.txt: the list holds no names"},
        {"a blank line", "a\n\nb\n", "en.txt: line 2: empty name"},
        {"a trailing blank line", "a\n\n", "en.txt: line 2: empty name"},
        {"leading space", "a\n Bob\n", "en.txt: line 2: the name ' Bob' starts or ends with white space"},
        {"trailing tab", "Bob\t\n", "en.txt: line 1: the name 'Bob\t' starts or ends with white space"},
        {"a stray byte", "ok\n\xff\n", "en.txt: line 2: not valid UTF-8"},
        {"a cut sequence", "ok\n\xd0", "en.txt: line 2: not valid UTF-8"},
        {"an overlong form", "\xc0\xaf\n", "en.txt: line 1: not valid UTF-8"},
        {"a surrogate", "\xed\xa0\x80\n", "en.txt: line 1: not valid UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        try {
            (void)NickList::Read(c.text, "en.txt");
            // Reached only if reading did not throw, so an accepted faulty list fails the case.
            ADD_FAILURE() << "read without error";
        } catch (const engine::SerializationError& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
        }
    }
}

}  // namespace
}  // namespace arena
