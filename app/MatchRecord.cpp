/*
 * Turns a recorded run (build, seed, flags, pointer events) into text and back. Serialize writes
 * the header lines, the counted lists and a closing digest of everything before it; Save hands
 * that text to the atomic writer. Load bounds what it reads and passes it to Parse, which checks
 * the first line, then the digest, and then reads the fields in the order Serialize wrote them. A
 * change of format therefore has to be made on both sides.
 */
#include "app/MatchRecord.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

#include "engine/platform/AtomicFileWriter.h"
#include "engine/platform/Fnv1a.h"

namespace arena {

namespace {

// Written first and required first, so changing it makes Parse refuse records saved before the
// change.
constexpr const char* kMagic = "stackarena-record 1";

uint64_t Digest(const char* data, size_t size) {
    engine::Fnv1a h;
    h.Add(data, size);
    return h.value();
}

// Parse accepts exactly these three words, so a new type needs a word here and a branch there. A
// value outside the enum is written as a move.
const char* TypeWord(engine::PointerEvent::Type type) {
    switch (type) {
        case engine::PointerEvent::Type::Down: return "down";
        case engine::PointerEvent::Type::Move: return "move";
        case engine::PointerEvent::Type::Up: return "up";
    }
    return "move";
}

std::string HexFloat(float value) {
    char text[64];
    std::snprintf(text, sizeof text, "%a", static_cast<double>(value));
    return text;
}

/// Reads the record's lines in order; every failure names the file and the line.
class Reader {
public:
    // reads `text` in place: a record may be large, so no copy of it is made
    Reader(std::string_view text, std::string source) : text_(text), source_(std::move(source)) {}

    std::string Line(const char* what) {
        std::string line;
        // The number goes up after a successful read, so a truncation message names the last line
        // that was there.
        if (!Next(line)) Fail(std::string("it ends before ") + what + " (the file is truncated)");
        ++number_;
        return line;
    }
    /// The rest of a line that must start with `key` and a space.
    std::string Field(const std::string& key) {
        std::string line = Line(key.c_str());
        // rfind from position 0 is a prefix test. The space must be present but the value may be
        // empty: "build " gives an empty build id.
        if (line.rfind(key + " ", 0) != 0) Fail("expected \"" + key + " ...\", found \"" + Clip(line) + "\"");
        return line.substr(key.size() + 1);
    }
    template <class T>
    T Number(const std::string& text, const char* what) {
        T value{};
        // from_chars skips no spaces and reports overflow, and the end test refuses leftovers:
        // "12x" fails, as does 4294967296 for a 32-bit seed.
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec != std::errc() || end != text.data() + text.size())
            Fail(std::string("the ") + what + " '" + Clip(text) + "' is not a whole number");
        return value;
    }
    float Float(const std::string& text) {
        // strtof reports a value out of range through errno and does not clear it on success, so
        // an old error would otherwise be taken for this one.
        errno = 0;
        char* end = nullptr;
        const float value = std::strtof(text.c_str(), &end);
        if (text.empty() || end != text.c_str() + text.size() || errno == ERANGE)
            Fail("the coordinate '" + Clip(text) + "' is not a number");
        return value;
    }
    void ExpectEnd() {
        std::string line;
        if (Next(line)) {
            ++number_;
            Fail("unexpected \"" + Clip(line) + "\" after the last event");
        }
    }
    [[noreturn]] void Fail(const std::string& why) const {
        throw RecordError("the record " + source_ + " cannot be played: line " + std::to_string(number_) + ": " + why);
    }

private:
    /// The next line without its '\n' (the last one may lack it); false at the end.
    bool Next(std::string& line) {
        // at_ can end up one past the size. For "a\nb" it goes 0, 2, 4 with a size of 3, hence >=
        // and not ==.
        if (at_ >= text_.size()) return false;
        const size_t end = std::min(text_.find('\n', at_), text_.size());
        line.assign(text_.substr(at_, end - at_));
        at_ = end + 1;
        return true;
    }
    static std::string Clip(const std::string& s) { return s.size() > 40 ? s.substr(0, 40) + "..." : s; }
    // A view, not a copy: the string given to the constructor must outlive the Reader.
    std::string_view text_;
    size_t at_ = 0;
    std::string source_;
    int number_ = 0;
};

}  // namespace

std::string MatchRecord::Serialize() const {
    std::ostringstream out;
    out << kMagic << "\n";
    // The build id and the flags are written as they are, so none may contain a newline; it would
    // split the line and shift every field after it.
    out << "build " << buildId << "\n";
    out << "seed " << seed << "\n";
    out << "flags " << flags.size() << "\n";
    for (const std::string& flag : flags) out << "flag " << flag << "\n";
    out << "events " << events.size() << "\n";
    for (const FrameEvent& e : events)
        out << e.frame << ' ' << TypeWord(e.event.type) << ' '
            << (e.event.device == engine::PointerEvent::Device::Mouse ? "mouse" : "touch") << ' '
            << HexFloat(e.event.position.x) << ' ' << HexFloat(e.event.position.y) << "\n";
    std::string body = out.str();
    char end[40];
    // Zero padding keeps the digest at 16 digits, the length Parse insists on. The digest covers
    // the body without this line.
    std::snprintf(end, sizeof end, "end %016" PRIx64 "\n", Digest(body.data(), body.size()));
    return body + end;
}

void MatchRecord::Save(const std::filesystem::path& file) const {
    std::string why;
    if (!engine::AtomicFileWriter::WriteWhole(file, Serialize(), &why))
        throw std::runtime_error("the record " + file.string() + " could not be written: " + why);
}

MatchRecord MatchRecord::Parse(const std::string& text, const std::string& source) {
    const std::string magic = std::string(kMagic) + "\n";
    // A text shorter than the format line passes if it is a prefix of it. A file cut to "stackar"
    // is thus reported below as truncated, not as a foreign file.
    const bool startsRight = text.size() >= magic.size() ? text.compare(0, magic.size(), magic) == 0
                                                         : magic.compare(0, text.size(), text) == 0;
    if (!startsRight)
        throw RecordError("the record " + source + " cannot be played: it is not a stackarena record (expected \"" + kMagic +
                          "\" first)");
    // the digest line next: nothing of a damaged file is trusted
    const size_t endAt = text.rfind("end ");
    // The last "end " must begin a line; one found inside a flag means the closing line is gone.
    if (endAt == std::string::npos || (endAt != 0 && text[endAt - 1] != '\n'))
        throw RecordError("the record " + source + " cannot be played: it has no end line (the file is truncated)");
    std::string endLine = text.substr(endAt + 4);
    if (!endLine.empty() && endLine.back() == '\n') endLine.pop_back();
    uint64_t stored = 0;
    auto [p, ec] = std::from_chars(endLine.data(), endLine.data() + endLine.size(), stored, 16);
    // from_chars would accept fewer digits, such as "1f", so the length is checked as well.
    if (ec != std::errc() || p != endLine.data() + endLine.size() || endLine.size() != 16)
        throw RecordError("the record " + source + " cannot be played: its end line is damaged");
    // Hashes the bytes before the end line, the same range Serialize hashed as its body.
    if (stored != Digest(text.data(), endAt))
        throw RecordError("the record " + source + " cannot be played: its contents do not match its digest (the file is damaged)");

    // The reader gets the text without the end line, so ExpectEnd can treat any further line as an
    // error.
    Reader r(std::string_view(text).substr(0, endAt), source);
    if (r.Line("the format line") != kMagic) r.Fail(std::string("it is not a stackarena record (expected \"") + kMagic + "\")");
    MatchRecord record;
    record.buildId = r.Field("build");
    record.seed = r.Number<uint32_t>(r.Field("seed"), "seed");
    const size_t flagCount = r.Number<size_t>(r.Field("flags"), "flag count");
    // A count too high or too low shows up as a wrong key: with one flag too many counted, Field
    // meets "events" where it expects "flag".
    for (size_t i = 0; i < flagCount; ++i) record.flags.push_back(r.Field("flag"));
    const size_t eventCount = r.Number<size_t>(r.Field("events"), "event count");
    uint64_t lastFrame = 0;
    for (size_t i = 0; i < eventCount; ++i) {
        std::istringstream words(r.Line("every event"));
        std::string frame, type, device, x, y, extra;
        // Reading a sixth word must fail, otherwise trailing text on an event line would go
        // unnoticed.
        if (!(words >> frame >> type >> device >> x >> y) || (words >> extra)) r.Fail("an event line needs five words");
        FrameEvent e;
        e.frame = r.Number<uint64_t>(frame, "frame");
        // Equal frames are allowed, since one frame can hold several events: 5, 5, 7 passes and 5,
        // 4 fails.
        if (e.frame < lastFrame) r.Fail("events go back in time (frame " + frame + ")");
        lastFrame = e.frame;
        if (type == "down") e.event.type = engine::PointerEvent::Type::Down;
        else if (type == "move") e.event.type = engine::PointerEvent::Type::Move;
        else if (type == "up") e.event.type = engine::PointerEvent::Type::Up;
        else r.Fail("unknown event type '" + type + "'");
        if (device == "mouse") e.event.device = engine::PointerEvent::Device::Mouse;
        else if (device == "touch") e.event.device = engine::PointerEvent::Device::Touch;
        else r.Fail("unknown device '" + device + "'");
        e.event.position = engine::Vector2(r.Float(x), r.Float(y));
        record.events.push_back(e);
    }
    r.ExpectEnd();
    return record;
}

MatchRecord MatchRecord::Load(const std::filesystem::path& file) {
    const std::string name = "the record " + file.string();
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(file, ec);
    if (ec || !std::filesystem::exists(status))
        throw RecordError(name + " cannot be read" + (ec ? " (" + ec.message() + ")" : std::string(" (no such file)")));
    // a device or a pipe may never end; nothing but a plain file is read
    if (std::filesystem::is_directory(status)) throw RecordError(name + " cannot be played: it is a folder, not a record file");
    if (!std::filesystem::is_regular_file(status))
        throw RecordError(name + " cannot be played: it is not a record file (a device, pipe or socket)");
    const auto tooLarge = [&name] {
        return RecordError(name + " cannot be played: it is larger than the " + std::to_string(kMaxFileBytes >> 20) +
                           " MiB a record may hold");
    };
    // An early refusal before anything is read. If the size cannot be had, the limit in the read
    // loop still applies.
    if (const auto size = std::filesystem::file_size(file, ec); !ec && size > kMaxFileBytes) throw tooLarge();
    std::ifstream in(file, std::ios::binary);
    if (!in) throw RecordError(name + " cannot be read");
    // read in pieces, so a file that grows past the limit while it is read is stopped there too
    std::string text;
    std::vector<char> piece(1 << 16);
    while (in) {
        // The last read usually comes up short and sets the fail state, but gcount still tells how
        // many bytes arrived, so they are appended before the loop tests the stream.
        in.read(piece.data(), static_cast<std::streamsize>(piece.size()));
        const size_t got = static_cast<size_t>(in.gcount());
        // Tested before appending, so the text in memory stays within the limit.
        if (text.size() + got > kMaxFileBytes) throw tooLarge();
        text.append(piece.data(), got);
    }
    // Reaching the end also stops the loop; bad() singles out a real read error.
    if (in.bad()) throw RecordError(name + " cannot be read");
    return Parse(text, file.string());
}

}  // namespace arena
