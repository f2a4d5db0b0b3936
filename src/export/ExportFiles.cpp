#include "export/ExportFiles.h"

#include "rtl/Exception.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace velmar {

namespace fs = std::filesystem;

bool FolderExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

std::string StripTrailingDelimiter(const std::string& path) {
    if (!path.empty() && path.back() == '/') return path.substr(0, path.size() - 1);
    return path;
}

bool ForceFolders(const std::string& path) {
    if (path.empty()) return true;
    const std::string folder = StripTrailingDelimiter(path);
    if (folder.size() <= 2 || FolderExists(folder)) return true;
    const std::string parent = fs::path(folder).parent_path().string();
    if (parent == folder) return true;
    return ForceFolders(parent) && (::mkdir(folder.c_str(), 0777) == 0 || FolderExists(folder));
}

void ForceFileFolder(const std::string& fileName) {
    const std::string folder = fs::path(fileName).parent_path().string();
    if (!folder.empty() && !FolderExists(folder)) ForceFolders(folder);
}

std::string GetPictureFileName(const std::string& fileName, int number, TPictureKind kind) {
    const char* ext = kind == pkEnhancedMetafile ? ".emf"
                      : kind == pkMetafile       ? ".wmf"
                      : kind == pkIcon           ? ".ico"
                                                 : ".bmp";
    if (!fileName.empty()) {
        const fs::path folder = fs::path(fileName).parent_path();
        return (folder / ("img" + std::to_string(number))).string() + ext;
    }
    std::string pattern = (fs::temp_directory_path() / "SMEXXXXXX").string() + ext;
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const int fd = ::mkstemps(buffer.data(), static_cast<int>(std::strlen(ext)));
    if (fd < 0) throw EFCreateError("Cannot create file \"" + pattern + "\". " + std::strerror(errno));
    ::close(fd);
    return buffer.data();
}

} // namespace velmar
