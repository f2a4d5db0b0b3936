#pragma once

namespace velmar {

class TacBaseSyntaxProvider;

// Dialect answers the FROM clause writers need and the syntax provider does not give yet: each is the
// answer a provider gives unless its dialect says otherwise. They go once the provider answers itself.
inline bool RequiresInnerKeyword(const TacBaseSyntaxProvider& /*provider*/) { return true; }
inline bool RequiresOuterKeyword(const TacBaseSyntaxProvider& /*provider*/) { return false; }
inline bool WritesEmptyFunctionParens(const TacBaseSyntaxProvider& /*provider*/) { return true; }

} // namespace velmar
