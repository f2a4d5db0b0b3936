#pragma once

#include <memory>
#include <string>
#include <string_view>

struct z_stream_s;

namespace velmar {

// Compresses blocks of bytes, each into a zlib stream of its own (what a PDF FlateDecode filter reads).
// One compressor serves every block, so a document of many streams sets up zlib's tables once.
class TDeflater {
public:
    // The lowest levels cost a fraction of the default's time and give most of its gain on the
    // repetitive operators of page contents.
    static constexpr int kFastLevel = 1;

    explicit TDeflater(int level = kFastLevel);
    ~TDeflater();
    TDeflater(const TDeflater&) = delete;
    TDeflater& operator=(const TDeflater&) = delete;

    // The block compressed; valid until the next call.
    std::string_view Compress(std::string_view data);

private:
    std::unique_ptr<z_stream_s> stream_;
    std::string out_;
};

} // namespace velmar
