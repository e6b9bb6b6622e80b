#pragma once

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "definitions.h"
#include "mod_folder.h"
#include "tables_dump.h"

// One mod folder and what reading it must leave behind: the tables' dump
// (see DumpTables) and the message of the error that stopped reading, if any.
struct ReaderCase {
    const char *name;
    std::vector<std::pair<std::string, std::string>> files; // path, bytes
    std::string dump;
    std::string error = {};
};

// Failures show the case's name, not its bytes.
inline void PrintTo(const ReaderCase &readerCase, std::ostream *out)
{
    *out << readerCase.name;
}

// A table of reader cases: each writes its files into a fresh mod folder,
// reads it as the program's start-up does and compares the outcome.
class ReaderTest : public testing::TestWithParam<ReaderCase> {
public:
    static std::string Name(const testing::TestParamInfo<ReaderCase> &info)
    {
        return info.param.name;
    }

protected:
    void SetUp() override { ResetDefinitions(); }

    void ReadAndCompare() const
    {
        ModFolder mod;
        for (const auto &[path, bytes] : GetParam().files)
            mod.Write(path, bytes);
        EXPECT_EQ(ReadBoth(), GetParam().error);
        EXPECT_EQ(DumpTables(), GetParam().dump);
    }
};
