#pragma once

#include <string>
#include <string_view>

namespace velmar {

// The system's text for an errno value, such as "No such file or directory".
std::string SysErrorMessage(int errorNumber);

// Folder of the running executable, with a trailing "/" ("" when it cannot be found).
std::string ProgramFolder();

// FileExists is true for anything but a folder; DirectoryExists for folders only. Both follow links.
bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);

// Path parts as the class library splits them, on "/": the folder with its trailing "/", the name after
// the last "/", the extension from the last "." of the name (with the dot, "" without one), and the
// path with its extension replaced or, without one, added.
std::string ExtractFilePath(std::string_view path);
std::string ExtractFileName(std::string_view path);
std::string ExtractFileExt(std::string_view path);
std::string ChangeFileExt(std::string_view path, std::string_view extension);

// Creates a folder and every missing parent; false when that fails. An empty name raises EInOutError.
bool ForceDirectories(const std::string& folder);

// The whole content of a file. EFOpenError "Cannot open file \"%s\". <system error text>" when it cannot
// be read.
std::string ReadFileBytes(const std::string& path);
// Replaces a file's content, or creates the file. An existing file is replaced only once the new
// content is completely written, so a failure leaves it as it was. EFCreateError "Cannot create file
// \"%s\". <system error text>" on failure.
void WriteFileBytes(const std::string& path, std::string_view bytes);

// Creates a new, empty file named prefix + six random characters + suffix in $TMPDIR (or /tmp) and
// returns its path. The file stays; the caller removes it. EFCreateError when it cannot be made.
std::string CreateTempFile(std::string_view prefix, std::string_view suffix);

// A file made by CreateTempFile that is removed when the object goes.
class TempFile {
public:
    explicit TempFile(std::string_view prefix = "velmar", std::string_view suffix = "");
    ~TempFile();
    TempFile(TempFile&& other) noexcept;
    TempFile& operator=(TempFile&& other) noexcept;
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    const std::string& Path() const { return path_; }

private:
    void Remove() noexcept;

    std::string path_;
};

} // namespace velmar
