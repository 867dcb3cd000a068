/*
 * Checks the four error kinds: their fixed or quoting messages, their kind names read directly and
 * through the base Exception, and how ErrorBoxText ends a message with a period.
 */
#include <gtest/gtest.h>

#include "calc/Errors.h"

namespace velmora {
namespace {

TEST(Errors, EachKindCarriesItsFixedMessage) {
    EXPECT_STREQ(EZeroDivide().what(), "Floating point division by zero");
    EXPECT_STREQ(EInvalidOp().what(), "Invalid floating point operation");
    EXPECT_STREQ(EOverflow().what(), "Floating point overflow");
    EXPECT_STREQ(EConvertError(",12,").what(), "',12,' is not a valid floating point value");
    // An empty text is still quoted, leaving two adjacent quotes.
    EXPECT_STREQ(EConvertError("").what(), "'' is not a valid floating point value");
}

TEST(Errors, EachKindIsNamedAfterItsClass) {
    EXPECT_EQ(EZeroDivide().kind(), "EZeroDivide");
    EXPECT_EQ(EInvalidOp().kind(), "EInvalidOp");
    EXPECT_EQ(EOverflow().kind(), "EOverflow");
    EXPECT_EQ(EConvertError("x").kind(), "EConvertError");
    // Through the base, as an edge that catches them all reads it.
    try {
        throw EZeroDivide();
    } catch (const Exception& error) {
        EXPECT_EQ(error.kind(), "EZeroDivide");
    }
}

// A period is added only when the last byte, read unsigned, is above '.': space, '!' and ')' lie
// below and keep the text, '/' and digits lie above.
TEST(Errors, ErrorBoxTextAppendsPeriodAfterCodesAboveIt) {
    struct Case {
        const char* name;
        std::string message;
        std::string expected;
    };
    const Case cases[] = {
        {"letter gets a period", "Floating point overflow", "Floating point overflow."},
        {"digit gets a period", "code 7", "code 7."},
        {"period stays single", "done.", "done."},
        {"space is below the period", "trailing ", "trailing "},
        {"bang is below the period", "stop!", "stop!"},
        {"bracket is below the period", "(x)", "(x)"},
        {"slash is above the period", "a/", "a/."},
        {"empty stays empty", "", ""},
        {"last UTF-8 byte counts unsigned", "Выход", "Выход."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ErrorBoxText(c.message), c.expected);
    }
}

}  // namespace
}  // namespace velmora
