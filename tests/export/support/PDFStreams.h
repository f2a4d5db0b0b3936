#pragma once

#include <string>
#include <string_view>

namespace velmar::test {

// The PDF file with the data of each FlateDecode stream inflated in place, so a test can look for the
// operators a page draws; every other byte as it is.
std::string InflateStreams(const std::string& pdf);
// The same, leaving out the data of embedded font programs (the streams whose dictionary gives /Length1),
// which are binary whatever the document shows.
std::string InflateStreamsWithoutFontPrograms(const std::string& pdf);
// The bytes of one whole zlib stream inflated; a test failure when they are not one.
std::string Inflate(std::string_view data);

} // namespace velmar::test
