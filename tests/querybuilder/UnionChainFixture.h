#pragma once

#include "querybuilder/Query.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/UnionSubQuery.h"
#include "rtl/Exception.h"
#include "rtl/Unicode.h"

#include <string>

namespace velmar::test {

// The member whose block selects the column named by the letter.
inline TacUnionSubQuery& Member(TacQueryBuilder& builder, char16_t letter) {
    for (int i = 0; i < builder.Query().GetUnionSubQueryCount(); ++i) {
        auto& member = dynamic_cast<TacUnionSubQuery&>(builder.Query().GetUnionSubQuery(i));
        if (member.GetSQL(builder.SQLContext().DefaultPrinter()).substr(7, 1) == std::u16string(1, letter))
            return member;
    }
    throw Exception("no member " + Utf16ToUtf8(std::u16string(1, letter)));
}

// The bracket group standing at the index of the top query's chain.
inline TacUnionGroup& Brackets(TacQueryBuilder& builder, int index) {
    return dynamic_cast<TacUnionGroup&>(builder.Query().GetItem(index));
}

// The members' letters in the sub-query's flat list, which follows the chain.
inline std::u16string FlatOrder(TacQueryBuilder& builder) {
    std::u16string order;
    for (int i = 0; i < builder.Query().GetUnionSubQueryCount(); ++i)
        order += builder.Query().GetUnionSubQuery(i).GetSQL(builder.SQLContext().DefaultPrinter()).substr(7, 1);
    return order;
}

} // namespace velmar::test
