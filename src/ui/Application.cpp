/*
 * Finds the running executable's folder through Linux's /proc, falling back to "./" on error.
 */
#include "ui/Application.h"

#include <filesystem>

namespace velmar {

std::string ProgramFolder()
{
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return "./";
    return program.parent_path().string() + "/";
}

} // namespace velmar
