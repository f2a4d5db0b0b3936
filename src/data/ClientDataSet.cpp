/*
 * Keeps a dataset's rows in memory and writes them out as an XML data packet. CreateDataSet raises
 * creating_ around Open, the flag without which InternalOpen refuses, and InternalFetch supplies
 * no rows, so the set starts empty. Closing runs InternalClose, which saves when a file name is
 * set. SaveToFile describes the fields with PacketTypeOf and writes the values with PacketValue,
 * so both must agree on how a type is represented.
 */
#include "data/ClientDataSet.h"

#include "rtl/Exception.h"
#include "rtl/Files.h"
#include "rtl/SysUtils.h"

#include <pugixml.hpp>

#include <charconv>
#include <cstdio>
#include <sstream>

namespace velmar {

namespace {

struct PacketType {
    const char* FieldType;
    const char* SubType; // nullptr: none
};

// PacketValue also relies on this table: a type given "bin.hex" here has its row values written in
// Base64 unless PacketValue has a case of its own for it. Types without a case, ftString among
// them, become plain strings.
PacketType PacketTypeOf(TFieldType type) {
    switch (type) {
    case ftFixedChar: return {"string", "FixedChar"};
    case ftGuid: return {"string", "Guid"};
    case ftWideString:
    case ftFixedWideChar: return {"string.uni", nullptr};
    case ftSmallint: return {"i2", nullptr};
    case ftInteger: return {"i4", nullptr};
    case ftWord: return {"ui2", nullptr};
    case ftAutoInc: return {"i4", "Autoinc"};
    case ftLargeint: return {"i8", nullptr};
    case ftBoolean: return {"boolean", nullptr};
    case ftFloat: return {"r8", nullptr};
    case ftCurrency: return {"r8", "Money"};
    case ftBCD: return {"fixed", nullptr};
    case ftFMTBcd: return {"fixedFMT", nullptr};
    case ftDate: return {"date", nullptr};
    case ftTime: return {"time", nullptr};
    case ftDateTime: return {"dateTime", nullptr};
    case ftTimeStamp:
    case ftOraTimeStamp: return {"SQLdateTime", nullptr};
    case ftBytes: return {"bin.hex", "Bytes"};
    case ftVarBytes: return {"bin.hex", "VarBytes"};
    case ftMemo:
    case ftOraClob: return {"bin.hex", "Text"};
    case ftWideMemo: return {"bin.hex", "WideText"};
    case ftFmtMemo: return {"bin.hex", "Formatted"};
    case ftGraphic: return {"bin.hex", "Graphics"};
    case ftParadoxOle:
    case ftDBaseOle: return {"bin.hex", "Ole"};
    case ftTypedBinary: return {"bin.hex", "TypedBinary"};
    case ftBlob:
    case ftOraBlob: return {"bin.hex", "Binary"};
    default: return {"string", nullptr};
    }
}

// Packs three bytes into 24 bits and writes them as four characters of six bits each, with "=" for
// the missing bytes of the last group. The single byte 0x41 gives the indexes 16 and 16 and so
// "QQ==".
std::string Base64(const std::string& bytes) {
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t left = bytes.size() - i;
        // Without the step through unsigned char, a byte from 0x80 up could be sign-extended and
        // overwrite the other bits of the chunk.
        std::uint32_t chunk = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
        if (left > 1) chunk |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
        if (left > 2) chunk |= static_cast<unsigned char>(bytes[i + 2]);
        out += kAlphabet[(chunk >> 18) & 63];
        out += kAlphabet[(chunk >> 12) & 63];
        out += left > 1 ? kAlphabet[(chunk >> 6) & 63] : '=';
        out += left > 2 ? kAlphabet[chunk & 63] : '=';
    }
    return out;
}

std::string TwoDigits(int value, int width = 2) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%0*d", width, value);
    return buffer;
}

std::string PacketDate(TDateTime value) {
    int year = 0, month = 0, day = 0;
    DecodeDate(value, year, month, day);
    return TwoDigits(year, 4) + TwoDigits(month) + TwoDigits(day);
}

// Seconds and milliseconds stand together without a separator: 9:05:07 and 40 ms becomes
// "09:05:07040".
std::string PacketTime(TDateTime value) {
    int hour = 0, minute = 0, second = 0, millisecond = 0;
    DecodeTime(value, hour, minute, second, millisecond);
    return TwoDigits(hour) + ":" + TwoDigits(minute) + ":" + TwoDigits(second) + TwoDigits(millisecond, 3);
}

// The text of a value in a ROW attribute: numbers with "." and no grouping, dates as yyyymmdd, times as
// hh:nn:sszzz, Booleans as TRUE/FALSE, blobs and memos in Base64.
std::string PacketValue(TFieldType type, const Value& value) {
    switch (type) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
    case ftLargeint: return IntToStr(value.AsLargeInt());
    case ftBoolean: return value.AsBoolean() ? "TRUE" : "FALSE";
    case ftFloat:
    case ftCurrency:
    case ftFMTBcd: {
        // to_chars writes the shortest text that reads back to the same double, at most 24
        // characters, so the buffer cannot run out.
        char buffer[32];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value.AsFloat());
        return std::string(buffer, result.ptr);
    }
    case ftBCD: return CurrToStr(value.AsCurrency(), FormatSettings{});
    case ftDate: return PacketDate(value.AsDateTime());
    case ftTime: return PacketTime(value.AsDateTime());
    case ftDateTime:
    case ftTimeStamp:
    case ftOraTimeStamp: return PacketDate(value.AsDateTime()) + "T" + PacketTime(value.AsDateTime());
    // The conversion to std::string makes this compare the characters; two plain pointers would
    // compare addresses.
    default: return PacketTypeOf(type).FieldType == std::string("bin.hex") ? Base64(value.AsBytes()) : value.AsString();
    }
}

} // namespace

TClientDataSet::~TClientDataSet() {
    try {
        // Has to happen in this destructor: once the base destructor runs, virtual calls no longer
        // reach this class's InternalClose and nothing would be saved.
        Close();
    } catch (const Exception&) {
        // a destructor has no caller to report to
    }
}

void TClientDataSet::CreateDataSet() {
    if (FieldDefs().Count() == 0) throw EDatabaseError("No fields defined. Cannot create dataset");
    // Looks the name up before Close, so an unknown index field raises while the present rows are
    // still there.
    if (!indexFieldNames_.empty()) FieldDefs().Find(indexFieldNames_);
    Close();
    creating_ = true;
    try {
        Open();
    } catch (...) {
        // Left set, the flag would let a later plain Open through InternalOpen.
        creating_ = false;
        throw;
    }
    creating_ = false;
    // An index chosen while the dataset was closed has only been remembered; this applies it.
    ApplyIndex();
}

void TClientDataSet::InternalOpen() {
    if (!creating_) throw EDatabaseError("Missing data provider or data packet");
}

bool TClientDataSet::InternalFetch(std::vector<Value>&) { return false; }

void TClientDataSet::InternalClose() {
    // SaveToFile begins with CheckActive, so this needs the dataset to count as open still while
    // it closes.
    if (!fileName_.empty()) SaveToFile(fileName_);
}

void TClientDataSet::SetIndexFieldNames(const std::string& names) {
    // Checked before it is stored, so an unknown name leaves the old order in force. On a closed
    // dataset the check waits for CreateDataSet.
    if (Active() && !names.empty()) FieldDefs().Find(names);
    indexFieldNames_ = names;
    if (Active()) ApplyIndex();
}

void TClientDataSet::ApplyIndex() {
    // A pending edit is settled before the rows change places: a modified row is posted, an
    // untouched one cancelled.
    if (State() == dsEdit || State() == dsInsert) {
        if (Modified())
            Post();
        else
            Cancel();
    }
    // Taken after the edit is settled and before the sort, so that Resync can return to the same
    // row in the new order.
    const TBookmark current = GetBookmark();
    Store().SetSortColumn(indexFieldNames_.empty() ? -1 : FieldDefs().Find(indexFieldNames_).Index());
    Resync(current);
}

void TClientDataSet::SaveToFile(const std::string& fileName) {
    CheckActive();
    pugi::xml_document doc;
    pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    declaration.append_attribute("standalone") = "yes";
    pugi::xml_node packet = doc.append_child("DATAPACKET");
    packet.append_attribute("Version") = "2.0";
    pugi::xml_node metadata = packet.append_child("METADATA");
    pugi::xml_node fields = metadata.append_child("FIELDS");
    for (const auto& field : Fields()) {
        pugi::xml_node node = fields.append_child("FIELD");
        const PacketType type = PacketTypeOf(field->DataType());
        node.append_attribute("attrname") = field->FieldName().c_str();
        node.append_attribute("fieldtype") = type.FieldType;
        if (field->DataType() == ftBCD || field->DataType() == ftFMTBcd) {
            node.append_attribute("DECIMALS") = field->Size();
            node.append_attribute("WIDTH") = field->Precision();
        } else if (field->DataType() == ftWideString || field->DataType() == ftFixedWideChar) {
            // Wide text counts two for each character: a size of 20 gives a WIDTH of 40.
            node.append_attribute("WIDTH") = field->Size() * 2;
        } else if (FieldTypeDefaults(field->DataType()).WidthRule == TDisplayWidthRule::Size ||
                   field->DataType() == ftBytes || field->DataType() == ftVarBytes) {
            node.append_attribute("WIDTH") = field->Size();
        }
        if (type.SubType != nullptr) node.append_attribute("SUBTYPE") = type.SubType;
        if (field->Required()) node.append_attribute("required") = "true";
        if (field->ReadOnly()) node.append_attribute("readonly") = "true";
    }
    metadata.append_child("PARAMS");
    pugi::xml_node rowData = packet.append_child("ROWDATA");
    for (std::size_t i = 0; i < Store().Count(); ++i) {
        const std::vector<Value> row = Store().Row(i);
        pugi::xml_node node = rowData.append_child("ROW");
        for (const auto& field : Fields()) {
            const Value& value = row[static_cast<std::size_t>(field->Index())];
            // A missing value gets no attribute at all, so a row without values is a bare ROW
            // element.
            if (value.IsEmptyOrNull()) continue;
            node.append_attribute(field->FieldName().c_str()) = PacketValue(field->DataType(), value).c_str();
        }
    }
    // The whole document is built in memory first, so an error while converting a value leaves the
    // file on disk untouched.
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw, pugi::encoding_utf8);
    WriteFileBytes(fileName, out.str());
}

} // namespace velmar
