/*
 * Runs each block through one long-lived zlib stream into one output buffer, resized per block and
 * read by the caller through the returned view.
 */
#include "export/Deflater.h"

#include <zlib.h>

#include <new>
#include <stdexcept>

namespace velmar {

TDeflater::TDeflater(int level) : stream_(std::make_unique<z_stream_s>()) {
    if (deflateInit(stream_.get(), level) != Z_OK) throw std::bad_alloc();
}

TDeflater::~TDeflater() { deflateEnd(stream_.get()); }

std::string_view TDeflater::Compress(std::string_view data) {
    // Clears the finished state of the previous block but keeps the level and allocated memory;
    // without it the second block could not start a new stream.
    deflateReset(stream_.get());
    out_.resize(deflateBound(stream_.get(), static_cast<uLong>(data.size())));
    stream_->next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream_->avail_in = static_cast<uInt>(data.size());
    stream_->next_out = reinterpret_cast<Bytef*>(out_.data());
    stream_->avail_out = static_cast<uInt>(out_.size());
    // deflateBound leaves room for the whole block, so one call finishes it.
    if (deflate(stream_.get(), Z_FINISH) != Z_STREAM_END) throw std::logic_error("deflate did not finish");
    return {out_.data(), stream_->total_out};
}

} // namespace velmar
