/*
 * Compares single cells with an expected content and reads back their format and font. CellHolds
 * returns a gtest AssertionResult, so a failing EXPECT_TRUE names the sheet and address and says
 * what was found there. The other helpers return the plain property for EXPECT_EQ or EXPECT_TRUE.
 */
#pragma once

// Reading cells back from the model in the report tests.

#include "excel/workbook.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <variant>

namespace vantrel::testing {

// What a cell should hold: nothing, a number (compared to 1e-12 relative) or a text.
struct Empty {};
using Expected = std::variant<Empty, double, std::string>;

// The cell's type has to match as well as its content: the text "5" does not pass for the number
// 5, nor an empty text for an empty cell.
inline ::testing::AssertionResult CellHolds(excel::Worksheet& sheet, int row, int column, const Expected& expected) {
    const excel::CellValue v = sheet.Cells(row, column).Value();
    const std::string where = sheet.Name() + "!" + sheet.Cells(row, column).Address();
    if (std::holds_alternative<Empty>(expected)) {
        if (v.type == excel::CellType::Empty)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << where << " is not empty: \"" << sheet.Cells(row, column).Text() << "\"";
    }
    if (const double* number = std::get_if<double>(&expected)) {
        if (v.type != excel::CellType::Number)
            return ::testing::AssertionFailure() << where << " holds no number but \"" << v.text << "\"";
        // The tolerance grows with the expected value above 1 and stays at 1e-12 below it, so
        // 1e-13 would pass for 0. Tests on very small numbers need a tighter comparison of their
        // own.
        if (std::abs(v.number - *number) <= 1e-12 * std::max(1.0, std::abs(*number)))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << where << " holds " << v.number << ", expected " << *number;
    }
    const std::string& text = std::get<std::string>(expected);
    if (v.type == excel::CellType::Text && v.text == text)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << where << " holds \"" << sheet.Cells(row, column).Text() << "\", expected \""
                                         << text << "\"";
}

inline std::string FormatOf(excel::Worksheet& sheet, int row, int column) {
    return sheet.Cells(row, column).NumberFormat();
}
inline bool IsBold(excel::Worksheet& sheet, int row, int column) {
    return sheet.Cells(row, column).Font().Bold();
}
inline bool IsItalic(excel::Worksheet& sheet, int row, int column) {
    return sheet.Cells(row, column).Font().Italic();
}

} // namespace vantrel::testing
