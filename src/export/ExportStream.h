#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velmar {

// Where a writer's bytes go.
class TSMEStream {
public:
    virtual ~TSMEStream() = default;
    virtual void Write(std::string_view bytes) = 0;
    // Replaces bytes already written, for headers whose counts are known only at the end.
    virtual void WriteAt(std::size_t offset, std::string_view bytes) = 0;
};

// Bytes collected in memory, for callers that hand their own stream to a run.
class TSMEStringStream : public TSMEStream {
public:
    void Write(std::string_view bytes) override { data_.append(bytes); }
    void WriteAt(std::size_t offset, std::string_view bytes) override { data_.replace(offset, bytes.size(), bytes); }
    const std::string& DataString() const { return data_; }

private:
    std::string data_;
};

// A file written through a buffer of its own. Flush hands the buffered bytes to the operating system.
// Errors: EFCreateError "Cannot create file "%s". %s" and EFOpenError "Cannot open file "%s". %s" naming
// the file; EWriteError when writing fails.
class TSMEFileStream : public TSMEStream {
public:
    enum Mode { fmCreate, fmAppend };
    TSMEFileStream(const std::string& fileName, Mode mode);
    ~TSMEFileStream() override;
    TSMEFileStream(const TSMEFileStream&) = delete;
    TSMEFileStream& operator=(const TSMEFileStream&) = delete;

    void Write(std::string_view bytes) override;
    void WriteAt(std::size_t offset, std::string_view bytes) override;
    void Flush();
    const std::string& FileName() const { return fileName_; }

private:
    void WriteThrough(const char* data, std::size_t size);

    std::string fileName_;
    int fd_ = -1;
    std::string buffer_;
};

} // namespace velmar
