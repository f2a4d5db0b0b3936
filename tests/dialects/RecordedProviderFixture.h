#pragma once

#include "MetadataOperations.h"

#include "sql/RecordedCatalog.h"

#include "rtl/Exception.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmar::test {

// While detection is on, each operation asks the version (the answer's query) before anything else and learns
// it; afterwards no operation asks again, so a version chosen meanwhile stays. The operations' own queries may
// fail: only the version matters here.
template <class Fixture, class Version>
void ExpectEachOperationLearnsTheVersionFirstAndOnce(const std::vector<MetadataOperation>& operations,
                                                     const RecordedAnswer& versionAnswer, Version learnt,
                                                     Version chosen) {
    for (const MetadataOperation& operation : operations) {
        SCOPED_TRACE(operation.Name);
        Fixture f;
        f.Connection.Answers = {versionAnswer};
        try {
            operation.Run(f.Syntax, f.Context, f.Container);
        } catch (const Exception&) {}
        ASSERT_FALSE(f.Connection.Sent.empty());
        EXPECT_NE(f.Connection.Sent.front().find(versionAnswer.Fragment), std::u16string::npos);
        EXPECT_EQ(f.Syntax.ServerVersion(), learnt);
        EXPECT_FALSE(f.Syntax.DetectServerVersion());

        f.Syntax.SetServerVersion(chosen);
        try {
            operation.Run(f.Syntax, f.Context, f.Container);
        } catch (const Exception&) {}
        EXPECT_EQ(f.Syntax.ServerVersion(), chosen);
    }
}

struct DetectionCase {
    const char* Name;
    bool CanRun;
    std::vector<RecordedAnswer> Answers;
    int Expected;
};

// Detection is a question of its own: it neither asks the version (no query holds versionFragment) nor learns it.
template <class Fixture>
void ExpectDetection(const std::vector<DetectionCase>& cases, const std::u16string& versionFragment) {
    for (const DetectionCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Fixture f;
        f.Connection.CanRun = c.CanRun;
        f.Connection.Answers = c.Answers;
        EXPECT_EQ(f.Syntax.DetectServer(f.Connection), c.Expected);
        EXPECT_EQ(f.Connection.CountSent(versionFragment), 0);
        EXPECT_TRUE(f.Syntax.DetectServerVersion());
    }
}

template <class Version>
struct LearningCase {
    const char* Name;
    std::vector<RecordedAnswer> Answers;
    Version Expected;
    // The changes the new provider announces while it learns.
    int Changes;
};

// Learning switches detection off and sets the version the server's answers give.
template <class Fixture, class Version>
void ExpectLearning(const std::vector<LearningCase<Version>>& cases) {
    for (const LearningCase<Version>& c : cases) {
        SCOPED_TRACE(c.Name);
        Fixture f;
        f.Connection.Answers = c.Answers;
        f.Syntax.UpdateServerVersion(f.Connection);
        EXPECT_EQ(f.Syntax.ServerVersion(), c.Expected);
        EXPECT_FALSE(f.Syntax.DetectServerVersion());
        EXPECT_EQ(f.Changes, c.Changes);
    }
}

} // namespace velmar::test
