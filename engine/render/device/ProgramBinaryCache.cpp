/*
 * Keeps compiled program binaries on disk, one file per name and key, so a later run can load them
 * instead of compiling. A caller derives the key with Key, tries Load, and can hand a fresh binary
 * to Save. Both ends share one layout, a fixed header followed by the payload, and Load checks
 * each header field before using the payload. A folder or write failure in Save turns saving off
 * for this object, while loading goes on.
 */
#include "engine/render/device/ProgramBinaryCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/platform/AtomicFileWriter.h"
#include "engine/platform/Fnv1a.h"
#include "engine/platform/Log.h"
#include "engine/platform/OwnedFolder.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr char kMagic[4] = {'S', 'A', 'P', 'B'};
// Goes into both the key and the header, so raising it changes the file names as well as making
// Load refuse older files.
constexpr uint32_t kLayoutVersion = 1;
// 24 bytes: magic at 0, layout version at 4, key at 8, binary format at 16, payload length at 20.
// Load reads at these offsets, so they must change together with the order of writes in Save.
constexpr size_t kHeaderBytes = 4 + 4 + 8 + 4 + 4;

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    // Lowest byte first whatever the machine's byte order: 0x01020304 is stored as 04 03 02 01.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutU64(std::vector<uint8_t>& out, uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
uint32_t GetU32(const uint8_t* p) {
    uint32_t v = 0;
    // Widened before the shift, since a plain uint8_t would be promoted to signed int and a high
    // byte shifted by 24 could overflow it.
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(p[i]) << (8 * i);
    return v;
}
uint64_t GetU64(const uint8_t* p) {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(p[i]) << (8 * i);
    return v;
}

std::string Hex16(uint64_t v) {
    static const char kDigits[] = "0123456789abcdef";
    std::string s(16, '0');
    // Fills from the right, leaving leading zeros, so the result always has 16 digits: 0x2f ends
    // in "2f" after fourteen zeros.
    for (int i = 15; i >= 0; --i, v >>= 4) s[static_cast<size_t>(i)] = kDigits[v & 0xf];
    return s;
}

// the cache folder itself, looked at without following a link (its parent is the caller's)
OwnedFolder::Kind LookAtFolder(const fs::path& folder, std::string* problem) {
    // A bare relative name such as "cache" has no parent path, so it is looked up in the current
    // directory.
    const fs::path parent = folder.has_parent_path() ? folder.parent_path() : fs::path(".");
    return OwnedFolder(parent).Inspect(folder.filename(), problem);
}

}  // namespace

ProgramBinaryCache::ProgramBinaryCache(fs::path folder) : folder_(std::move(folder)) {}

uint64_t ProgramBinaryCache::Key(const std::vector<std::string_view>& parts) {
    Fnv1a f;
    f.AddU64(kLayoutVersion);
    for (std::string_view p : parts) {
        // Hashing each length before its text keeps the boundaries between parts: {"ab", "c"} and
        // {"a", "bc"} feed different input.
        f.AddU64(p.size());
        f.Add(p.data(), p.size());
    }
    return f.value();
}

// Replaces each byte outside ASCII letters, digits, '_' and '-', so a name cannot add a path
// separator: "sky/day 2" becomes "sky_day_2". Names that collapse to the same text are still told
// apart by the key in the suffix.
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

// An empty result with an empty problem is a plain miss, such as an absent file or folder; a
// filled problem means that something is there but cannot be used.
std::optional<ProgramBinaryCache::Binary> ProgramBinaryCache::Load(std::string_view name, uint64_t key,
                                                                   std::string* problem) const {
    auto unusable = [&](const std::string& why) -> std::optional<Binary> {
        if (problem) *problem = why;
        return std::nullopt;
    };
    if (problem) problem->clear();
    // a folder that is not a real one is left alone; the first save says so in its warning
    if (LookAtFolder(folder_, nullptr) != OwnedFolder::Kind::Folder) return std::nullopt;
    const fs::path file = FileFor(name, key);
    // O_NONBLOCK: a pipe planted at the name must not wait for a writer
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return std::nullopt;
        // O_NOFOLLOW makes open fail with ELOOP when the last path component is a symbolic link.
        return unusable(errno == ELOOP ? "it is a symbolic link" : std::string("it cannot be opened (") + std::strerror(errno) + ")");
    }
    // Closes the descriptor on every return below.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    // Asks the open descriptor rather than the path, so the type and size belong to the very file
    // being read, even if the name is replaced meanwhile.
    if (::fstat(fd, &st) != 0) return unusable(std::string("its size cannot be read (") + std::strerror(errno) + ")");
    if (!S_ISREG(st.st_mode)) return unusable("it is not a regular file");
    const uintmax_t size = static_cast<uintmax_t>(st.st_size);
    if (size < kHeaderBytes) return unusable("it is shorter than its header");
    // Bounds the size before any payload memory is allocated.
    if (size > kHeaderBytes + kMaxPayloadBytes) return unusable("it is larger than any saved program");

    auto readExactly = [fd](uint8_t* into, size_t count) {
        size_t done = 0;
        while (done < count) {
            // One read may return fewer bytes than asked, so the loop continues from where it
            // stopped; an interrupted call is retried, and end of file before count is a failure.
            const ssize_t n = ::read(fd, into + done, count - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            done += static_cast<size_t>(n);
        }
        return true;
    };
    std::vector<uint8_t> header(kHeaderBytes);
    if (!readExactly(header.data(), header.size())) return unusable("its header cannot be read");
    if (std::memcmp(header.data(), kMagic, sizeof kMagic) != 0) return unusable("it is not a saved program");
    if (GetU32(header.data() + 4) != kLayoutVersion) return unusable("its layout version is not ours");
    // The name on disk is not enough: a file copied or renamed to this key's name still carries
    // its old key.
    if (GetU64(header.data() + 8) != key) return unusable("it was saved for another program");
    Binary binary;
    binary.format = GetU32(header.data() + 16);
    const uint32_t length = GetU32(header.data() + 20);
    if (length == 0 || length > kMaxPayloadBytes) return unusable("its payload length is out of range");
    // Catches both truncated files and trailing bytes: a 1024-byte file must declare exactly 1000.
    if (length != size - kHeaderBytes) return unusable("its payload length does not match the file");
    binary.bytes.resize(length);
    if (!readExactly(binary.bytes.data(), length)) return unusable("its payload cannot be read");
    return binary;
}

bool ProgramBinaryCache::Save(std::string_view name, uint64_t key, const Binary& binary) {
    if (!savingEnabled_) return false;
    // the driver's own oddities are not the folder's fault: such a program is just not saved
    if (binary.bytes.empty() || binary.bytes.size() > kMaxPayloadBytes) return false;

    // only a real folder is written in, made here when absent (its parent is the caller's)
    std::string folderProblem;
    OwnedFolder::Kind state = LookAtFolder(folder_, &folderProblem);
    if (state == OwnedFolder::Kind::Absent) {
        // Creates one level only, so the parent must exist. EEXIST is accepted because another
        // process may have made the folder since the first look; the second look then decides
        // whether it is a real folder.
        if (::mkdir(folder_.c_str(), 0777) != 0 && errno != EEXIST) {
            GiveUpSaving(std::string("it cannot be created (") + std::strerror(errno) + ")");
            return false;
        }
        state = LookAtFolder(folder_, &folderProblem);
    }
    if (state != OwnedFolder::Kind::Folder) {
        if (state == OwnedFolder::Kind::RegularFile) folderProblem = "it is not a folder";
        // No problem text is left when the second look finds the folder absent again.
        GiveUpSaving(folderProblem.empty() ? "it disappeared while being made" : folderProblem);
        return false;
    }
    const fs::path file = FileFor(name, key);
    const OwnedFolder::Kind entry = OwnedFolder(folder_).Inspect(file.filename(), nullptr);
    // A regular file passes even if damaged, so a file that Load rejected is replaced by the next
    // save.
    if (entry != OwnedFolder::Kind::Absent && entry != OwnedFolder::Kind::RegularFile) {
        // someone else's entry, not a damaged file of ours: left as it is, the rest still saved
        Log::Info("shader cache: " + file.string() + " is not a regular file; the program is not saved");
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

    // the cache may be lost whole, so no sync: a file torn by a crash reads as unusable
    std::string why;
    if (!AtomicFileWriter::WriteWhole(file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                                      &why, AtomicFileWriter::Durability::Unsynced)) {
        GiveUpSaving(why);
        return false;
    }
    return true;
}

void ProgramBinaryCache::GiveUpSaving(const std::string& reason) {
    // Nothing in this code sets it back, so the warning appears once and later saves return at
    // their first check.
    savingEnabled_ = false;
    Log::Warning("shader cache folder " + folder_.string() + " is not usable: " + reason +
                 "; programs are compiled and not saved");
}

}  // namespace engine
