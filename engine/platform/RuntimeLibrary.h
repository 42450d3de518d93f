#pragma once

#include <string>

namespace engine {

/// A shared library loaded by its run-time file name when first needed instead of being linked
/// (the sound output's and the text's back-ends), and its functions taken by name. Errors name
/// the file and say SDL's reason. Not thread-safe: each loader guards its own one-time load.
class RuntimeLibrary {
public:
    explicit RuntimeLibrary(const char* file) : file_(file) {}

    /// Loads the file; false with `why` set when it cannot be loaded.
    bool Open(std::string& why);
    /// Takes function `name` into `out`; false with `why` set when the library has none.
    template <class F>
    bool Take(const char* name, F& out, std::string& why) {
        out = reinterpret_cast<F>(Function(name, why));
        return out != nullptr;
    }
    /// Unloads the file again (after a missing function: nothing taken from it is used).
    void Close();

private:
    void* Function(const char* name, std::string& why);

    const char* file_;
    void* object_ = nullptr;
};

}  // namespace engine
