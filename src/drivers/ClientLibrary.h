#pragma once

#include <string>
#include <vector>

namespace velmar {

// A vendor's client library, loaded when a driver first needs it, so that a machine without it still runs
// the program and gets a clear message naming the library on connecting.
class ClientLibrary {
public:
    // Description names the library in messages ("the Firebird client library"); fileNames are tried in order.
    ClientLibrary(std::string description, std::vector<std::string> fileNames);
    ~ClientLibrary();
    ClientLibrary(const ClientLibrary&) = delete;
    ClientLibrary& operator=(const ClientLibrary&) = delete;

    // Loads the library once; EDatabaseError naming it and the files tried when none loads.
    void Load();
    bool Loaded() const { return handle_ != nullptr; }

    // The function of that name; EDatabaseError naming library and function when it lacks it.
    template <typename Function>
    Function Resolve(const char* name) {
        return reinterpret_cast<Function>(Symbol(name));
    }

private:
    void* Symbol(const char* name);

    std::string description_;
    std::vector<std::string> fileNames_;
    void* handle_ = nullptr;
};

} // namespace velmar
