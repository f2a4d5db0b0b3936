#include "PDFStreams.h"

#include <zlib.h>

#include <gtest/gtest.h>

namespace velmar::test {

namespace {

// Inflates the zlib stream at the start of the data; false when it is not a whole one.
bool InflateAt(std::string_view data, std::size_t start, std::string& out, std::size_t& used) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return false;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data() + start));
    z.avail_in = static_cast<uInt>(data.size() - start);
    char chunk[65536];
    int rc = Z_OK;
    while (rc == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(chunk);
        z.avail_out = sizeof chunk;
        rc = inflate(&z, Z_NO_FLUSH);
        out.append(chunk, sizeof chunk - z.avail_out);
    }
    used = z.total_in;
    inflateEnd(&z);
    return rc == Z_STREAM_END;
}

// The PDF file with its FlateDecode streams inflated; font programs left out unless asked for.
std::string Inflated(const std::string& pdf, bool fontPrograms) {
    std::string out;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t keyword = pdf.find("stream\r\n", pos);
        if (keyword == std::string::npos) break;
        const std::size_t start = keyword + 8;
        out.append(pdf, pos, start - pos);
        pos = start;
        // The dictionary of the stream: from its object's first line to the keyword.
        const std::size_t dictionary = pdf.rfind(" obj\r\n", keyword);
        const bool streamEnd = keyword >= 3 && pdf.compare(keyword - 3, 3, "end") == 0;
        if (streamEnd || dictionary == std::string::npos) continue;
        const std::string head = pdf.substr(dictionary, keyword - dictionary);
        if (head.find("/FlateDecode") == std::string::npos) continue;
        if (!fontPrograms && head.find("/Length1 ") != std::string::npos) {
            pos = start + std::stoul(head.substr(head.find("/Length ") + 8));
            continue;
        }
        std::string inflated;
        std::size_t used = 0;
        if (!InflateAt(pdf, start, inflated, used)) {
            ADD_FAILURE() << "a FlateDecode stream at byte " << start << " does not inflate";
            continue;
        }
        out += inflated;
        pos = start + used;
    }
    out.append(pdf, pos);
    return out;
}

} // namespace

std::string Inflate(std::string_view data) {
    std::string out;
    std::size_t used = 0;
    if (!InflateAt(data, 0, out, used) || used != data.size()) ADD_FAILURE() << "not one whole zlib stream";
    return out;
}

std::string InflateStreams(const std::string& pdf) { return Inflated(pdf, true); }

std::string InflateStreamsWithoutFontPrograms(const std::string& pdf) { return Inflated(pdf, false); }

} // namespace velmar::test
