/*
 * Turns newline-separated text into a list of names, or throws at the first bad line, so a caller
 * never receives a partly read list. LoadFile passes the file's text and path to Read, which
 * checks and appends line by line and keeps the label for Repeats to word its messages with. An
 * accepted line adds exactly one name, so names[i] comes from line i + 1, and Repeats counts on
 * that order being left as read.
 */
#include "game/NickList.h"

#include <unordered_map>

#include "engine/resources/SerializationError.h"

namespace arena {

namespace {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsUtf8(const std::string& s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        size_t length = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the line fails here, before the loop would index past
        // the string.
        if (i + length > s.size()) return false;
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(s[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (next & 0x3F);
        }
        // Lead and continuation bytes can look right and still encode a forbidden value: E0 80 80
        // decodes to 0, below 0x800, and F4 90 80 80 to 0x110000.
        if ((length == 3 && cp < 0x800) || (length == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r'; }

}  // namespace

std::shared_ptr<NickList> NickList::LoadFile(const std::filesystem::path& file) {
    return Read(engine::ReadFileText(file), file.string());
}

std::shared_ptr<NickList> NickList::Read(const std::string& text, const std::string& label) {
    auto list = std::make_shared<NickList>();
    list->label_ = label;
    size_t start = 0;
    int lineNumber = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        // After a last line without a newline this lands one past the size and ends the loop.
        // After a final newline it equals the size, so no empty last line is reported.
        start = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string where = label + ": line " + std::to_string(lineNumber) + ": ";
        if (!IsUtf8(line)) throw engine::SerializationError(where + "not valid UTF-8");
        if (line.empty()) throw engine::SerializationError(where + "empty name");
        if (IsBlank(line.front()) || IsBlank(line.back()))
            throw engine::SerializationError(where + "the name '" + line + "' starts or ends with white space");
        list->names.push_back(std::move(line));
    }
    if (list->names.empty()) throw engine::SerializationError(label + ": the list holds no names");
    return list;
}

std::vector<std::string> NickList::Repeats() const {
    std::vector<std::string> out;
    std::unordered_map<std::string, size_t> first;
    for (size_t i = 0; i < names.size(); ++i) {
        auto [it, added] = first.emplace(names[i], i);
        if (!added)
            out.push_back(label_ + ": line " + std::to_string(i + 1) + ": '" + names[i] + "' repeats line " +
                          std::to_string(it->second + 1));
    }
    return out;
}

}  // namespace arena
