/*
 * Opens a shared library on demand with dlopen and looks up its functions by name, raising
 * EDatabaseError on failure.
 */
#include "drivers/ClientLibrary.h"

#include "rtl/Exception.h"

#include <dlfcn.h>

namespace velmar {

ClientLibrary::ClientLibrary(std::string description, std::vector<std::string> fileNames)
    : description_(std::move(description)), fileNames_(std::move(fileNames)) {}

ClientLibrary::~ClientLibrary() {
    if (handle_) dlclose(handle_);
}

void ClientLibrary::Load() {
    if (handle_) return;
    std::string tried;
    std::string reason;
    for (const std::string& file : fileNames_) {
        handle_ = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle_) return;
        // The first reason is kept, while tried collects each file name for the message.
        if (const char* error = dlerror(); error && reason.empty()) reason = error;
        tried += (tried.empty() ? "" : ", ") + file;
    }
    throw EDatabaseError("Cannot load " + description_ + " (" + tried + "): " + reason);
}

void* ClientLibrary::Symbol(const char* name) {
    // Loads on first use; the destructor closes the handle, so resolved pointers must not outlive
    // the object.
    Load();
    dlerror();
    void* symbol = dlsym(handle_, name);
    if (!symbol) throw EDatabaseError(description_ + " has no function " + name);
    return symbol;
}

} // namespace velmar
