#pragma once

#include <string>

namespace velmar {

// Removes one trailing "/".
std::string StripTrailingDelimiter(const std::string& path);
// Creates the folder and its missing parents; true when it exists afterwards (an empty path succeeds).
bool ForceFolders(const std::string& path);
// Creates the folder of a file name when it does not exist.
void ForceFileFolder(const std::string& fileName);

enum TPictureKind { pkBitmap, pkEnhancedMetafile, pkMetafile, pkIcon, pkOther };

// The name of a picture file written beside an export: the export's folder + "img" + number, or, without
// an export file name, a new private file in the temporary folder (created empty, so no other process can
// take the name); the extension follows the picture kind.
std::string GetPictureFileName(const std::string& fileName, int number, TPictureKind kind);

} // namespace velmar
