/*
 * Holds one reader function for the whole program and passes statements on to it; while none is
 * set, ReadSelectTarget throws through RefuseSelectTarget, so the null pointer is not called.
 */
#include "data/SelectTarget.h"

#include "rtl/Exception.h"

namespace velmar {

namespace {

TSelectTargetReader reader = nullptr;

} // namespace

void SetSelectTargetReader(TSelectTargetReader read) { reader = read; }

TSelectTarget ReadSelectTarget(const std::string& statement) {
    if (reader == nullptr) RefuseSelectTarget("cannot be read: the program has no SQL reader installed");
    return reader(statement);
}

void RefuseSelectTarget(const std::string& reason) {
    throw EDatabaseError("Rows go through a SELECT statement only where it reads the rows of one table: this one " +
                         reason);
}

} // namespace velmar
