// Test support for the output subsystem: the assembly file goes to a temporary
// file that a test reads back piece by piece, and console messages are captured
// around the calls that may print them.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "driver/driver.h"
#include "expr/expr.h"
#include "output/output.h"

// The console text printed while the callable runs.
template <class F>
std::string console_of(F&& run) {
    std::fflush(stdout);
    testing::internal::CaptureStdout();
    run();
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

// Every test starts with fresh pools, a fresh writer, an empty instruction list and
// literal pool, and an assembly file of its own.
struct AsmOutputTest : testing::Test {
    std::FILE* file = nullptr;
    long taken = 0;

    void SetUp() override {
        reset_pools();
        reset_writer_state();
        instruction_list = instruction_chain{nullptr, nullptr};
        file = std::tmpfile();
        ASSERT_NE(file, nullptr);
        attach_writer(asm_file, file);
        taken = 0;
    }

    void TearDown() override {
        close_writer(asm_file);
        instruction_list = instruction_chain{nullptr, nullptr};
        reset_writer_state();
        reset_pools();
    }

    // The assembly text written since the previous call.
    std::string take_asm() {
        flush_writer(asm_file);
        std::fflush(file);
        std::fseek(file, taken, SEEK_SET);
        std::string text;
        for (int c; (c = std::fgetc(file)) != EOF;)
            text.push_back(static_cast<char>(c));
        taken = std::ftell(file);
        return text;
    }
};
