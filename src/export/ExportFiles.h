#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmar {

// Removes one trailing "/".
std::string StripTrailingDelimiter(const std::string& path);
// Creates the folder and its missing parents; true when it exists afterwards (an empty path succeeds).
bool ForceFolders(const std::string& path);
// Creates the folder of a file name when it does not exist; answers the folders it made, the outermost
// first, so that a run that fails can take them away again.
std::vector<std::string> ForceFileFolder(const std::string& fileName);

enum TPictureKind { pkBitmap, pkEnhancedMetafile, pkMetafile, pkIcon, pkPNG, pkJPEG, pkGIF, pkOther };

// The kind of picture file the bytes are, told by their signature (the bitmap, PNG, JPEG and GIF kinds
// only); pkOther for anything else.
TPictureKind PictureKindOf(std::string_view bytes);

// The name of a picture file written beside an export: the export's folder + "img" + number, or, without
// an export file name, a new private file in the temporary folder (created empty, so no other process can
// take the name); the extension follows the picture kind.
std::string GetPictureFileName(const std::string& fileName, int number, TPictureKind kind);

} // namespace velmar
