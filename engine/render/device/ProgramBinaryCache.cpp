/*
 * Keeps compiled program binaries on disk, one file per name and key, so that a later run can load
 * them instead of compiling. Key hashes the inputs that identify a program, and FileFor turns name
 * and key into a path that Load and Save share. Save writes a fixed header and the payload to a
 * temporary file and renames it into place, while Load checks every header field before it returns
 * the payload. A failure in the folder or in writing switches saving off for that cache object,
 * but loading goes on.
 */
#include "engine/render/device/ProgramBinaryCache.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include "engine/platform/Fnv1a.h"
#include "engine/platform/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr char kMagic[4] = {'S', 'A', 'P', 'B'};
constexpr uint32_t kLayoutVersion = 1;
// Magic at offset 0, layout version at 4, key at 8, format at 16, payload length at 20: 24 bytes
// in all. Load reads at these offsets and Save appends in this order, so a change to one needs the
// other and a new kLayoutVersion.
constexpr size_t kHeaderBytes = 4 + 4 + 8 + 4 + 4;

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    // Lowest byte first whatever the host's byte order: 0x01020304 is stored as 04 03 02 01.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutU64(std::vector<uint8_t>& out, uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
uint32_t GetU32(const uint8_t* p) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(p[i]) << (8 * i);
    return v;
}
uint64_t GetU64(const uint8_t* p) {
    uint64_t v = 0;
    // Each byte is widened before the shift, since shifting a promoted int by 32 or more would be
    // undefined.
    for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(p[i]) << (8 * i);
    return v;
}

std::string Hex16(uint64_t v) {
    static const char kDigits[] = "0123456789abcdef";
    std::string s(16, '0');
    // Fills from the last digit backwards, so small values keep their leading zeros: 0x2a gives
    // fourteen zeros and then "2a".
    for (int i = 15; i >= 0; --i, v >>= 4) s[static_cast<size_t>(i)] = kDigits[v & 0xf];
    return s;
}

// writes all of `bytes` to a new file; the reason on failure
std::string WriteWhole(const fs::path& file, const std::vector<uint8_t>& bytes) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return std::strerror(errno);
    std::string problem;
    size_t written = 0;
    // write may take only part of the data, so the loop continues from what was written. An
    // interrupted call is retried, and a result of zero is reported as a full disk, which keeps
    // the loop from spinning.
    while (problem.empty() && written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) problem = std::strerror(errno);
        else if (n == 0) problem = std::strerror(ENOSPC);
        else written += static_cast<size_t>(n);
    }
    // close can report a write error that was delayed until then. An earlier problem is kept, as
    // it is the first cause.
    if (::close(fd) != 0 && problem.empty()) problem = std::strerror(errno);
    return problem;
}

}  // namespace

ProgramBinaryCache::ProgramBinaryCache(fs::path folder) : folder_(std::move(folder)) {}

uint64_t ProgramBinaryCache::Key(const std::vector<std::string_view>& parts) {
    Fnv1a f;
    f.AddU64(kLayoutVersion);
    for (std::string_view p : parts) {
        // The length goes in before the text so that part boundaries count: {"ab", "c"} and {"a",
        // "bc"} feed different data to the hash.
        f.AddU64(p.size());
        f.Add(p.data(), p.size());
    }
    return f.value();
}

// Characters outside letters, digits, '_' and '-' become '_', so a name cannot add path
// separators. Name "sky/day" with key 0x2a gives "sky_day-000000000000002a.bin". Names that become
// equal this way are told apart only by the key.
fs::path ProgramBinaryCache::FileFor(std::string_view name, uint64_t key) const {
    std::string safe;
    for (char c : name) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-';
        safe += ok ? c : '_';
    }
    if (safe.empty()) safe.push_back('_');
    return folder_ / (safe + "-" + Hex16(key) + ".bin");
}

std::optional<ProgramBinaryCache::Binary> ProgramBinaryCache::Load(std::string_view name, uint64_t key,
                                                                   std::string* problem) const {
    auto unusable = [&](const std::string& why) -> std::optional<Binary> {
        if (problem) *problem = why;
        return std::nullopt;
    };
    if (problem) problem->clear();
    const fs::path file = FileFor(name, key);
    std::error_code ec;
    // A missing file is an ordinary miss: the result is empty and problem stays cleared. A reason
    // is set only when a file exists but cannot be used.
    if (!fs::is_regular_file(file, ec)) return std::nullopt;
    const uintmax_t size = fs::file_size(file, ec);
    if (ec) return unusable("its size cannot be read (" + ec.message() + ")");
    if (size < kHeaderBytes) return unusable("it is shorter than its header");
    if (size > kHeaderBytes + kMaxPayloadBytes) return unusable("it is larger than any saved program");

    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> header(kHeaderBytes);
    if (!in.read(reinterpret_cast<char*>(header.data()), static_cast<std::streamsize>(header.size())))
        return unusable("its header cannot be read");
    if (std::memcmp(header.data(), kMagic, sizeof kMagic) != 0) return unusable("it is not a saved program");
    if (GetU32(header.data() + 4) != kLayoutVersion) return unusable("its layout version is not ours");
    // The file name already carries the key; this also catches a file that was renamed or copied
    // under another key.
    if (GetU64(header.data() + 8) != key) return unusable("it was saved for another program");
    Binary binary;
    binary.format = GetU32(header.data() + 16);
    const uint32_t length = GetU32(header.data() + 20);
    if (length == 0 || length > kMaxPayloadBytes) return unusable("its payload length is out of range");
    // A file of 1024 bytes must declare 1000. Cut-off files and trailing bytes are both refused
    // before the payload buffer is allocated.
    if (length != size - kHeaderBytes) return unusable("its payload length does not match the file");
    binary.bytes.resize(length);
    if (!in.read(reinterpret_cast<char*>(binary.bytes.data()), static_cast<std::streamsize>(length)))
        return unusable("its payload cannot be read");
    return binary;
}

bool ProgramBinaryCache::Save(std::string_view name, uint64_t key, const Binary& binary) {
    if (!savingEnabled_) return false;
    // the driver's own oddities are not the folder's fault: such a program is just not saved
    if (binary.bytes.empty() || binary.bytes.size() > kMaxPayloadBytes) return false;

    std::error_code ec;
    // A folder that already exists is not an error here.
    fs::create_directories(folder_, ec);
    if (ec) {
        GiveUpSaving("it cannot be created (" + ec.message() + ")");
        return false;
    }
    if (!fs::is_directory(folder_, ec)) {
        GiveUpSaving("it is not a folder");
        return false;
    }

    std::vector<uint8_t> bytes;
    bytes.reserve(kHeaderBytes + binary.bytes.size());
    bytes.insert(bytes.end(), kMagic, kMagic + sizeof kMagic);
    PutU32(bytes, kLayoutVersion);
    PutU64(bytes, key);
    PutU32(bytes, binary.format);
    PutU32(bytes, static_cast<uint32_t>(binary.bytes.size()));
    bytes.insert(bytes.end(), binary.bytes.begin(), binary.bytes.end());

    // the counter keeps two devices of one process (made on different threads) off each other's
    // temporary file; the pid does the same across processes sharing the folder
    static std::atomic<unsigned> saves{0};
    const fs::path file = FileFor(name, key);
    // The temporary file sits beside the final one, so the rename stays within one folder and
    // replaces any older file in a single step. A concurrent Load finds the old file or the
    // complete new one, never a half-written one.
    fs::path temporary = file;
    temporary += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(saves++);
    if (std::string why = WriteWhole(temporary, bytes); !why.empty()) {
        fs::remove(temporary, ec);
        GiveUpSaving(temporary.filename().string() + " cannot be written (" + why + ")");
        return false;
    }
    fs::rename(temporary, file, ec);
    if (ec) {
        // The message is copied first because the remove below overwrites ec.
        const std::string why = ec.message();
        fs::remove(temporary, ec);
        GiveUpSaving(file.filename().string() + " cannot be replaced (" + why + ")");
        return false;
    }
    return true;
}

// Later Save calls return at their first check, so the warning is not repeated for each program.
// Load does not look at the flag and still uses files already there.
void ProgramBinaryCache::GiveUpSaving(const std::string& reason) {
    savingEnabled_ = false;
    Log::Warning("shader cache folder " + folder_.string() + " is not usable: " + reason +
                 "; programs are compiled and not saved");
}

}  // namespace engine
