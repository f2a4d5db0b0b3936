#include "export/ExportFiles.h"

#include "rtl/Files.h"

namespace velmar {

std::string StripTrailingDelimiter(const std::string& path) {
    if (!path.empty() && path.back() == '/') return path.substr(0, path.size() - 1);
    return path;
}

bool ForceFolders(const std::string& path) {
    if (path.empty()) return true;
    const std::string folder = StripTrailingDelimiter(path);
    if (folder.size() <= 2 || DirectoryExists(folder)) return true;
    return ForceDirectories(folder);
}

void ForceFileFolder(const std::string& fileName) {
    const std::string folder = ExtractFilePath(fileName);
    if (!folder.empty() && !DirectoryExists(folder)) ForceFolders(folder);
}

std::string GetPictureFileName(const std::string& fileName, int number, TPictureKind kind) {
    const char* ext = kind == pkEnhancedMetafile ? ".emf"
                      : kind == pkMetafile       ? ".wmf"
                      : kind == pkIcon           ? ".ico"
                                                 : ".bmp";
    if (fileName.empty()) return CreateTempFile("SME", ext);
    return ExtractFilePath(fileName) + "img" + std::to_string(number) + ext;
}

} // namespace velmar
