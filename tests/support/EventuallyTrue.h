#pragma once

#include <gtest/gtest.h>

#include <QTest>

// Waits, processing events, until the condition holds, and fails the test when it does not
// within the time-out. (QtTest's QTRY_ macros report to QtTest, which a GoogleTest run
// never reads.)
#define EXPECT_EVENTUALLY(condition)                                                               \
    EXPECT_TRUE(QTest::qWaitFor([&] { return static_cast<bool>(condition); }, 5000))               \
        << "never became true: " #condition
