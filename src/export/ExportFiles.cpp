/*
 * Prepares the places an export writes to: creates missing folders, tells picture formats by their
 * first bytes and names picture files. ForceFileFolder notes which folders are missing before
 * ForceFolders creates them, since afterwards they could not be told from older ones.
 */
#include "export/ExportFiles.h"

#include "rtl/Files.h"

#include <sys/stat.h>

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

std::vector<std::string> ForceFileFolder(const std::string& fileName) {
    std::vector<std::string> missing; // the innermost first
    struct stat info;
    // Climbs until something exists or the path runs out; lstat counts a dangling link as
    // existing. For "out/x/a.xml" with neither folder there, missing is "out/x", "out".
    for (std::string folder = StripTrailingDelimiter(ExtractFilePath(fileName));
         !folder.empty() && ::lstat(folder.c_str(), &info) != 0;
         folder = StripTrailingDelimiter(ExtractFilePath(folder)))
        missing.push_back(folder);
    if (missing.empty()) return {};
    ForceFolders(missing.front());
    std::vector<std::string> made;
    // Checks the disk again, so when creation stops halfway just the folders that are there get
    // reported.
    for (auto folder = missing.rbegin(); folder != missing.rend() && DirectoryExists(*folder); ++folder)
        made.push_back(*folder);
    return made;
}

TPictureKind PictureKindOf(std::string_view bytes) {
    const auto startsWith = [bytes](std::string_view signature) {
        // substr shortens itself to the bytes available, so input shorter than a signature simply
        // compares unequal.
        return bytes.substr(0, signature.size()) == signature;
    };
    // A bitmap's file and information headers hold its size, which a reader takes from there.
    if (startsWith("BM") && bytes.size() >= 26) return pkBitmap;
    if (startsWith("\x89PNG\r\n\x1A\n")) return pkPNG;
    if (startsWith("\xFF\xD8\xFF")) return pkJPEG;
    if (startsWith("GIF87a") || startsWith("GIF89a")) return pkGIF;
    return pkOther;
}

std::string GetPictureFileName(const std::string& fileName, int number, TPictureKind kind) {
    const char* ext = kind == pkEnhancedMetafile ? ".emf"
                      : kind == pkMetafile       ? ".wmf"
                      : kind == pkIcon           ? ".ico"
                      : kind == pkPNG            ? ".png"
                      : kind == pkJPEG           ? ".jpg"
                      : kind == pkGIF            ? ".gif"
                                                 : ".bmp";
    if (fileName.empty()) return CreateTempFile("SME", ext);
    // "out/orders.xml" with number 3 and pkPNG gives "out/img3.png"; pkOther shares ".bmp" with
    // bitmaps.
    return ExtractFilePath(fileName) + "img" + std::to_string(number) + ext;
}

} // namespace velmar
