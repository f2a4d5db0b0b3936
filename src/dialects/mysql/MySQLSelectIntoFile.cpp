/*
 * Writes the INTO OUTFILE and INTO DUMPFILE clauses of a MySQL SELECT back to SQL text. Both
 * builders put the keywords first and the file name in an indented block; the outfile one then
 * adds its FIELDS and LINES groups in a fixed order, through a helper that drops absent options.
 */
#include "dialects/mysql/MySQLSelectIntoFile.h"

#include "sql/SQLBuilder.h"
#include "sql/tree/Token.h"

#include <initializer_list>

namespace velmar {

namespace {

// The words of a clause a space apart, then a space: what precedes a file name or an option string. The
// clause itself follows a break or a space.
void AppendWords(TSQLBuilder& builder, std::initializer_list<const char16_t*> words) {
    for (const char16_t* word : words) {
        builder.AppendKeyword(word);
        builder.RequestSpace(3);
    }
}

void BuildOption(TastTokenString* text, std::initializer_list<const char16_t*> words, TSQLBuilder& builder,
                 const TSQLBuilderSelectFormat& format) {
    // A null option writes neither its words nor a space, so the callers pass their children
    // unchecked.
    if (text == nullptr) return;
    builder.RequestSpace(3);
    AppendWords(builder, words);
    text->BuildSQL(builder, format);
}

} // namespace

void TMYSQLSelectIntoOutfile::Assign(const TastNodeBase& source) {
    Inherited::Assign(source);
    // A source of another class leaves the flag as it was.
    if (const auto* outfile = NodeAs<TMYSQLSelectIntoOutfile>(source)) Optionally = outfile->Optionally;
}

void TMYSQLSelectIntoOutfile::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    AppendWords(builder, {u"Into", u"Outfile"});
    builder.BeginBlock(format.IndentInPart());
    BuildChildSQL(FileName.Get(), builder, format, false);
    // The group word is written once if at least one option is set: ESCAPED BY alone gives FIELDS
    // ESCAPED BY and its string.
    if (FieldsTerminatedBy || FieldsEnclosedBy || FieldsEscapedBy) {
        builder.RequestSpace(3);
        builder.AppendKeyword(u"Fields");
        BuildOption(FieldsTerminatedBy.Get(), {u"Terminated", u"By"}, builder, format);
        // OPTIONALLY belongs to ENCLOSED BY, so the flag without that option writes nothing.
        if (FieldsEnclosedBy && Optionally) {
            builder.RequestSpace(3);
            builder.AppendKeyword(u"Optionally");
        }
        BuildOption(FieldsEnclosedBy.Get(), {u"Enclosed", u"By"}, builder, format);
        BuildOption(FieldsEscapedBy.Get(), {u"Escaped", u"By"}, builder, format);
    }
    if (LinesStartingBy || LinesTerminatedBy) {
        builder.RequestSpace(3);
        builder.AppendKeyword(u"Lines");
        BuildOption(LinesStartingBy.Get(), {u"Starting", u"By"}, builder, format);
        BuildOption(LinesTerminatedBy.Get(), {u"Terminated", u"By"}, builder, format);
    }
    // Closes the block opened before the file name, so the options share its indent.
    builder.EndBlock();
}

void TMYSQLSelectIntoDumpFile::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    AppendWords(builder, {u"Into", u"Dumpfile"});
    builder.BeginBlock(format.IndentInPart());
    BuildChildSQL(FileName.Get(), builder, format, false);
    builder.EndBlock();
}

} // namespace velmar
