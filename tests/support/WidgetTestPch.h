// The headers nearly every window test includes: precompiled once and shared by those tests,
// since parsing them is most of what compiling such a test costs.
#pragma once

#include <gtest/gtest.h>

#include <QtWidgets/QtWidgets>
