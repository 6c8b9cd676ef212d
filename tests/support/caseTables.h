// Table-driven tests: each case a record with a `name`, which names the test and its printout.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

// Names each case of a table-driven test after its `name` field.
template <typename Case>
std::string caseName(const testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

// GoogleTest prints a case (in a failure's "where GetParam() = ..." and in the test list) by its
// name rather than as the bytes of the record. GoogleTest finds a printer beside the printed type
// only, and the case tables live in their files' unnamed namespaces: declared in the unnamed
// namespace here, the printer is in that very namespace of every file that includes this header.
namespace {
template <typename Case>
requires requires(const Case& c) { std::string(c.name); }
void PrintTo(const Case& c, std::ostream* os) { *os << std::string(c.name); }
}  // namespace
