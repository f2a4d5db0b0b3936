/*
 * Reads word-processor files back for the tests by converting them with headless LibreOffice to
 * OpenDocument and parsing the result with an embedded Python script. A reading goes from
 * ReadDocuments, which runs one conversion for the whole list, to ReadOdt, which turns the
 * script's lines into blocks. The script hex-encodes the texts, so spaces and line breaks in them
 * cannot disturb its line format. Conversions in one work folder share its profile and its odt
 * folder, and the profile is copied from a template prepared before the first start.
 * ExpectedDocumentRows builds rows of the same shape from a dataset, for comparing.
 */
#include "DocumentReadBack.h"

#include "ReadBack.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>

#include <stdlib.h>
#include <unistd.h>

namespace velmar::test {

namespace {

// Prints one line per block: "P <alignment> <hex>" for a paragraph, "R" + " <span>:<hex>" per cell for
// a table row; cells with a picture read "<picture WxH>".
constexpr const char* odtReader = R"(
import sys, zipfile, xml.etree.ElementTree as ET
T = 'urn:oasis:names:tc:opendocument:xmlns:text:1.0'
TB = 'urn:oasis:names:tc:opendocument:xmlns:table:1.0'
D = 'urn:oasis:names:tc:opendocument:xmlns:drawing:1.0'
S = 'urn:oasis:names:tc:opendocument:xmlns:style:1.0'
FO = 'urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0'
z = zipfile.ZipFile(sys.argv[1])
root = ET.fromstring(z.read('content.xml'))
styles = {}
for st in root.iter('{%s}style' % S):
    props = st.find('{%s}paragraph-properties' % S)
    styles[st.get('{%s}name' % S)] = (props.get('{%s}text-align' % FO) if props is not None else None) or ''
def text(e):
    out = e.text or ''
    for c in e:
        tag = c.tag.split('}')[1]
        if tag == 's': out += ' ' * int(c.get('{%s}c' % T, '1'))
        elif tag == 'tab': out += '\t'
        elif tag == 'line-break': out += '\n'
        elif tag == 'frame':
            img = c.find('{%s}image' % D)
            if img is not None:
                import struct
                data = z.read(img.get('{http://www.w3.org/1999/xlink}href'))
                if data[:8] == b'\x89PNG\r\n\x1a\n': w, h = struct.unpack('>II', data[16:24])
                elif data[:2] == b'BM': w, h = struct.unpack('<ii', data[18:26]); h = abs(h)
                else: w = h = 0
                out += '<picture %dx%d>' % (w, h)
        else: out += text(c)
        out += c.tail or ''
    return out
def cell(c):
    return '\n'.join(text(p) for p in c if p.tag in ('{%s}p' % T, '{%s}h' % T))
def walk(e):
    for c in e:
        if c.tag == '{%s}table' % TB:
            for row in c.iter('{%s}table-row' % TB):
                cells = []
                for x in row:
                    if x.tag == '{%s}table-cell' % TB:
                        cells.append(x.get('{%s}number-columns-spanned' % TB, '1') + ':' + cell(x).encode('utf-8').hex())
                    elif x.tag == '{%s}covered-table-cell' % TB:
                        cells.append('1:' + b'<merged>'.hex())
                print('R ' + ' '.join(cells))
        elif c.tag in ('{%s}p' % T, '{%s}h' % T):
            print('P ' + (styles.get(c.get('{%s}style-name' % T), '') or '-') + ' ' + (text(c).encode('utf-8').hex() or '-'))
        else:
            walk(c)
walk(root.find('{urn:oasis:names:tc:opendocument:xmlns:office:1.0}body'))
)";

// A headless start never records in the profile that this version has run, so LibreOffice would run its
// graphics self-tests at every start: most of a conversion's CPU. The profile is seeded with the version.
std::string ProfileSeed(const std::string& version) {
    // The version goes into the XML unescaped, which holds because the caller's pattern lets only
    // digits and one dot through.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
           "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
           "<item oor:path=\"/org.openoffice.Setup/Product\"><prop oor:name=\"ooSetupLastVersion\" "
           "oor:op=\"fuse\"><value>" +
           version + "</value></prop></item>\n</oor:items>\n";
}

std::string ProfileUrl(const std::filesystem::path& profile) {
    return ShellQuote("-env:UserInstallation=file://" + profile.string());
}

// A profile that has been through one conversion, made once per installation and user below the temporary
// folder; empty when it cannot be made. A fresh profile's first start sets it up and restarts the office,
// which costs several times what a conversion does.
std::filesystem::path MakeProfileTemplate() {
    namespace fs = std::filesystem;
    // The shell ends the path with a line break, which would otherwise become part of the file
    // name.
    std::string program = RunCommand("command -v soffice").Output;
    while (!program.empty() && (program.back() == '\n' || program.back() == '\r')) program.pop_back();
    std::error_code error;
    // A missing soffice leaves an empty path here, which canonical reports as an error, so that
    // case ends with an empty result instead of an exception.
    const fs::path installed = fs::canonical(program, error);
    if (error) return {};
    // Named after the installed program's time, so that an upgrade gets a profile of its own.
    const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::file_clock::to_sys(fs::last_write_time(installed, error)).time_since_epoch())
                           .count();
    // The user id keeps users of a shared temporary folder from meeting each other's profiles.
    const fs::path made = fs::temp_directory_path() /
                          ("velmar-office-profile-" + std::to_string(::getuid()) + "-" + std::to_string(stamp));
    // Existence is enough of a test, because the folder appears under this name only by the rename
    // below, after a successful conversion.
    if (fs::exists(made)) return made;

    std::smatch version;
    const std::string versionText = RunCommand("soffice --version").Output;
    if (!std::regex_search(versionText, version, std::regex(R"(\b(\d+\.\d+)\.\d)"))) return {};
    // mkdtemp writes the chosen name over the X's, so the string has to be modifiable. Staging
    // lies in the same folder as the final name, which lets the profile be moved by a plain
    // rename.
    std::string staging = (fs::temp_directory_path() / "velmar-office-profile.XXXXXX").string();
    if (!::mkdtemp(staging.data())) return {};
    const fs::path profile = fs::path(staging) / "profile";
    fs::create_directories(profile / "user");
    // Has to be in place before the first start below, which reads it. The unnamed stream is
    // closed at the end of the statement, so the file is complete by then.
    std::ofstream(profile / "user/registrymodifications.xcu") << ProfileSeed(version[1]);
    std::ofstream(fs::path(staging) / "warm.rtf") << "{\\rtf1\\ansi warm\\par}";
    const CommandResult warmed =
        RunCommand("soffice " + ProfileUrl(profile) + " --headless --convert-to odt --outdir " + ShellQuote(staging) +
                   " " + ShellQuote(staging + "/warm.rtf"));
    // Renamed into place whole, so that a test process beside never copies half a profile; when another
    // was first, the rename fails and its profile serves.
    if (warmed.ExitCode == 0) fs::rename(profile, made, error);
    // Clears the staging folder on success and failure alike, along with a profile that was not
    // moved out of it. The error is ignored, as leftovers do not affect the result.
    fs::remove_all(staging, error);
    // Judged by what exists, not by this process's own rename, so the loser of a race still gets
    // the winner's template.
    return fs::exists(made) ? made : fs::path();
}

// Decodes two digits at a time: "c3a9" becomes the bytes C3 A9. Empty input gives an empty text,
// and an odd last digit is dropped.
std::string FromHex(const std::string& hex) {
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

// The name the converter gives its output: report.rtf becomes report.odt in the out folder.
std::filesystem::path OdtOf(const std::string& file, const std::filesystem::path& out) {
    return out / std::filesystem::path(file).filename().replace_extension(".odt");
}

// The blocks the reader finds in an OpenDocument text.
DocumentReading ReadOdt(const std::filesystem::path& odt) {
    DocumentReading reading;
    const CommandResult read = RunPython(odtReader, {odt.string()});
    if (read.ExitCode != 0) {
        reading.Error = read.Output;
        return reading;
    }
    std::istringstream lines(read.Output);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string kind, word;
        words >> kind;
        DocumentBlock block;
        if (kind == "P") {
            std::string hex;
            // An empty alignment or text is printed as "-", because reading by words skips blanks
            // and would otherwise take the next field for the missing one.
            words >> block.Alignment >> hex;
            if (block.Alignment == "-") block.Alignment.clear();
            block.Cells.push_back(hex == "-" ? "" : FromHex(hex));
            // Keeps Spans parallel to Cells for paragraphs too.
            block.Spans.push_back(1);
        } else {
            block.TableRow = true;
            while (words >> word) {
                // A cell such as "2:6869" spans two columns and holds "hi". An empty cell is "1:"
                // and needs no dash, since its span keeps the word from vanishing.
                const std::size_t colon = word.find(':');
                block.Spans.push_back(std::stoi(word.substr(0, colon)));
                block.Cells.push_back(FromHex(word.substr(colon + 1)));
            }
        }
        reading.Blocks.push_back(std::move(block));
    }
    // Set only once every line is parsed; a reader that failed returned above with its output as
    // the error.
    reading.Ok = true;
    return reading;
}

} // namespace

std::vector<std::vector<std::string>> DocumentReading::Rows() const {
    std::vector<std::vector<std::string>> rows;
    for (const DocumentBlock& b : Blocks)
        if (b.TableRow) rows.push_back(b.Cells);
    return rows;
}

// Taking Cells[0] relies on ReadOdt giving each paragraph exactly one cell, even when its text is
// empty.
std::vector<std::string> DocumentReading::Paragraphs() const {
    std::vector<std::string> paragraphs;
    for (const DocumentBlock& b : Blocks)
        if (!b.TableRow && !b.Cells[0].empty()) paragraphs.push_back(b.Cells[0]);
    return paragraphs;
}

// Walks the dataset from its first record and leaves it at the end. The writer must have the
// formats the export used, as the texts come from its own FieldValueText.
std::vector<std::vector<std::string>> ExpectedDocumentRows(TDBExportBaseComponent& writer, TDataSet& ds) {
    std::vector<std::vector<std::string>> expected(1);
    for (int i = 0; i < ds.FieldCount(); ++i) expected[0].push_back(ds.Fields()[i]->FieldName());
    for (ds.First(); !ds.Eof(); ds.Next()) {
        std::vector<std::string> row;
        for (int i = 0; i < ds.FieldCount(); ++i) {
            TField* f = ds.Fields()[i];
            std::string text;
            if (f->DataType() == ftGraphic) {
                text = f->IsNull() ? "" : "<picture 2x2>";
            } else {
                writer.FieldValueText(f, text);
                // Pairs go first; replacing single returns before them would turn "\r\n" into two
                // breaks. "a\r\nb\rc" ends as "a\nb\nc".
                for (std::size_t p; (p = text.find("\r\n")) != std::string::npos;) text.replace(p, 2, "\n");
                for (char& ch : text)
                    if (ch == '\r') ch = '\n';
            }
            row.push_back(text);
        }
        expected.push_back(row);
    }
    return expected;
}

bool HaveLibreOffice() { return RunCommand("command -v soffice").ExitCode == 0; }

std::filesystem::path OfficeProfile(const std::string& workFolder) {
    // Made at the first call and kept for the process, so a failed attempt is not repeated either.
    static const std::filesystem::path made = MakeProfileTemplate();
    const std::filesystem::path profile = std::filesystem::path(workFolder) / "profile";
    // Copied only when the work folder has no profile yet; later calls there reuse it. Work on a
    // copy leaves the template untouched for others.
    if (!made.empty() && !std::filesystem::exists(profile))
        std::filesystem::copy(made, profile, std::filesystem::copy_options::recursive);
    return profile;
}

std::string OfficeCommand(const std::string& workFolder) {
    return "soffice " + ProfileUrl(OfficeProfile(workFolder)) + " --headless";
}

DocumentReading ReadDocument(const std::string& file, const std::string& workFolder) {
    return ReadDocuments({file}, workFolder)[0];
}

// Returns one reading per file, in the order given, whether or not it succeeded.
std::vector<DocumentReading> ReadDocuments(const std::vector<std::string>& files, const std::string& workFolder) {
    if (files.empty()) return {};
    const std::filesystem::path out = std::filesystem::path(workFolder) / "odt";
    std::filesystem::create_directories(out);
    std::string command = OfficeCommand(workFolder) + " --convert-to odt --outdir " + ShellQuote(out.string());
    std::set<std::filesystem::path> names;
    for (const std::string& file : files) {
        // The output keeps only the stem, so a.rtf and a.doc would both become a.odt and one would
        // overwrite the other.
        if (!names.insert(std::filesystem::path(file).stem()).second)
            throw std::invalid_argument("two files convert to the same name: " + file);
        // Left from an earlier reading, it would pass for this one's.
        std::filesystem::remove(OdtOf(file, out));
        command += " " + ShellQuote(file);
    }
    const CommandResult converted = RunCommand(command);
    std::vector<DocumentReading> readings;
    for (const std::string& file : files) {
        const std::filesystem::path odt = OdtOf(file, out);
        DocumentReading& reading = readings.emplace_back();
        // A failed command fails every file. After a successful one, a file without output fails
        // alone, with the output of the whole conversion as its error.
        if (converted.ExitCode != 0 || !std::filesystem::exists(odt))
            reading.Error = converted.Output;
        else
            reading = ReadOdt(odt);
    }
    return readings;
}

} // namespace velmar::test
