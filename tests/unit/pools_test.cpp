// The pools' accounting: even rounding, block changes, the release reports, and
// zero-filled records.
#include "driver/driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "decl/decl.h"
#include "expr/expr.h"
#include "output/output.h"

namespace {

std::string release_report(bool local) {
    std::fflush(stdout);
    testing::internal::CaptureStdout();
    if (local) {
        release_local_pool();
    } else {
        release_global_pool();
    }
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

struct PoolTest : testing::Test {
    void SetUp() override { reset_pools(); }
    void TearDown() override { reset_pools(); }
};

TEST_F(PoolTest, ReleaseReportsChargedBlocks) {
    struct Case {
        std::vector<int16_t> requests;
        const char* report;
    };
    const Case cases[] = {
        {{}, " releasing 0 bytes global tables.\n"},
        {{3}, " releasing 2048 bytes global tables.\n"},
        // 1500 + 1500 does not fit one block: the first block's last 548 bytes stay unused.
        {{1500, 1500}, " releasing 4096 bytes global tables.\n"},
        // 1024 + 1024 fills a block exactly; 1023 rounds to 1024 and also fits.
        {{1024, 1023}, " releasing 2048 bytes global tables.\n"},
        {{1024, 1025}, " releasing 4096 bytes global tables.\n"},
        {{2048, 2048, 2048}, " releasing 6144 bytes global tables.\n"},
    };
    for (const Case& c : cases) {
        for (int16_t n : c.requests)
            pool_alloc(n);
        EXPECT_EQ(release_report(false), c.report);
    }
}

TEST_F(PoolTest, OddRequestsTakeEvenSpace) {
    // 1023 requests of 1 byte take 2 bytes each: 2046 bytes, one block; the next one
    // (2 more bytes) still fits, the one after needs a second block.
    for (int i = 0; i < 1024; ++i)
        pool_alloc(1);
    EXPECT_EQ(release_report(false), " releasing 2048 bytes global tables.\n");
    for (int i = 0; i < 1025; ++i)
        pool_alloc(1);
    EXPECT_EQ(release_report(false), " releasing 4096 bytes global tables.\n");
}

TEST_F(PoolTest, ScopeSelectsThePoolAndRestoresTheChoice) {
    EXPECT_EQ(&selected_pool(), &global_pool);
    {
        const pool_scope in_function(local_pool);
        pool_alloc(100);
        {
            const pool_scope in_global(global_pool);
            pool_alloc(100);
            pool_alloc(2000);
            {
                const pool_scope again(global_pool);
                EXPECT_EQ(&selected_pool(), &global_pool);
            }
            EXPECT_EQ(&selected_pool(), &global_pool);
        }
        EXPECT_EQ(&selected_pool(), &local_pool);
    }
    EXPECT_EQ(&selected_pool(), &global_pool);
    EXPECT_EQ(release_report(true), " releasing 2048 bytes local tables.\n");
    EXPECT_EQ(release_report(false), " releasing 4096 bytes global tables.\n");
}

TEST_F(PoolTest, ReportWrapsAtSixteenBits) {
    // Sixteen blocks are 32768 bytes, which a 16-bit count shows as -32768.
    for (int i = 0; i < 16; ++i)
        pool_alloc(2048);
    EXPECT_EQ(release_report(false), " releasing -32768 bytes global tables.\n");
}

TEST_F(PoolTest, RecordsChargeTheirOriginalSizeAndStartZeroed) {
    // 170 nodes of 6 bytes (1020) and 85 symbols of 12 bytes (1020) fill one block
    // to 2040; one more symbol starts a second block.
    for (int i = 0; i < 170; ++i) {
        expr_node* n = pool_new<expr_node>();
        EXPECT_EQ(n->kind, 0);
        EXPECT_EQ(n->left, nullptr);
        EXPECT_EQ(n->value, 0);
        n->kind = node_add;
        n->value = -1;
    }
    for (int i = 0; i < 85; ++i)
        pool_new<symbol>();
    EXPECT_EQ(release_report(false), " releasing 2048 bytes global tables.\n");
    for (int i = 0; i < 86; ++i)
        pool_new<symbol>();
    for (int i = 0; i < 170; ++i)
        pool_new<expr_node>();
    EXPECT_EQ(release_report(false), " releasing 4096 bytes global tables.\n");
}

TEST_F(PoolTest, InstructionsChargeTheirRecordsInOrder) {
    // An instruction is charged 12 bytes and each operand copy 8, in that order,
    // whether or not the three fit the current block together. After a filler, one
    // instruction, and a last request, the blocks taken show where each part went.
    struct Case {
        int16_t filler;
        int operands;
        int16_t last;
        const char* report;
    };
    const Case cases[] = {
        // 2020 + 28 fills the block exactly; the last 2 bytes need a second one.
        {2020, 2, 2, " releasing 4096 bytes global tables.\n"},
        {2018, 2, 2, " releasing 2048 bytes global tables.\n"},
        // The record fits (2042), its first copy does not: both copies start the
        // second block, 16 bytes, beside which 2032 more still fit.
        {2030, 2, 2032, " releasing 4096 bytes global tables.\n"},
        {2030, 2, 2034, " releasing 6144 bytes global tables.\n"},
        // The record fills the block; its one copy starts the next.
        {2036, 1, 2040, " releasing 4096 bytes global tables.\n"},
        {2000, 0, 36, " releasing 2048 bytes global tables.\n"},
    };
    operand source{mode_data_reg, 1, 0, 0, 0, 0, nullptr};
    operand destination{mode_displacement, 6, 0, 0, 0, 0, nullptr};
    for (const Case& c : cases) {
        pool_alloc(c.filler);
        instruction* entry = emit_instruction(opc_add, 2, c.operands >= 1 ? &source : nullptr,
                                              c.operands >= 2 ? &destination : nullptr);
        if (c.operands >= 1) {
            ASSERT_NE(entry->operand1, &source);
            EXPECT_EQ(entry->operand1->mode, mode_data_reg);
            EXPECT_EQ(entry->operand1->reg, 1);
        } else {
            EXPECT_EQ(entry->operand1, nullptr);
        }
        if (c.operands >= 2) {
            ASSERT_NE(entry->operand2, &destination);
            EXPECT_EQ(entry->operand2->mode, mode_displacement);
            EXPECT_EQ(entry->operand2->reg, 6);
        } else {
            EXPECT_EQ(entry->operand2, nullptr);
        }
        EXPECT_EQ(entry->opcode, opc_add);
        EXPECT_EQ(entry->length, 2);
        pool_alloc(c.last);
        instruction_list = instruction_chain{nullptr, nullptr};
        EXPECT_EQ(release_report(false), c.report) << c.filler << " " << c.operands;
    }
}

// The code generator's records live in the scratch storage but are charged as if
// they were taken from the selected pool: a run of operands and nodes between odd
// requests, in both pools by turns, leaves each pool's blocks and free bytes exactly
// where pool_space leaves them, and every record keeps its own storage, however
// many blocks and chunks the run crosses.
TEST_F(PoolTest, ScratchRecordsChargeAsPoolRecordsAndKeepTheirStorage) {
    struct state {
        int32_t global_blocks, global_free, local_blocks, local_free;
        bool operator==(const state&) const = default;
    };
    const auto run = [](bool scratch, std::vector<unsigned char*>* records) {
        std::vector<state> states;
        for (int i = 0; i < 6000; ++i) {
            const pool_scope in_pool(i / 7 % 2 == 0 ? global_pool : local_pool);
            if (i % 13 == 0) pool_alloc(static_cast<int16_t>(i % 301));
            void* space = nullptr;
            size_t room = 0;
            if (i % 3 == 0) {
                space = scratch ? scratch_space<expr_node>() : pool_space<expr_node>();
                room = sizeof(expr_node);
            } else {
                space = scratch ? scratch_space<operand>() : pool_space<operand>();
                room = sizeof(operand);
            }
            if (records != nullptr) {
                std::memset(space, i & 0xFF, room);
                records->push_back(static_cast<unsigned char*>(space));
            }
            states.push_back({global_pool.blocks, global_pool.free_bytes, local_pool.blocks,
                              local_pool.free_bytes});
        }
        return states;
    };
    const std::vector<state> in_pools = run(false, nullptr);
    reset_pools();
    std::vector<unsigned char*> records;
    const std::vector<state> in_scratch = run(true, &records);
    ASSERT_EQ(in_scratch.size(), in_pools.size());
    for (size_t i = 0; i < in_pools.size(); ++i)
        ASSERT_TRUE(in_scratch[i] == in_pools[i]) << i;
    EXPECT_GT(in_pools.back().local_blocks + in_pools.back().global_blocks, 40);
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_TRUE(arena_holds(scratch_storage, records[i])) << i;
        const size_t room = i % 3 == 0 ? sizeof(expr_node) : sizeof(operand);
        for (size_t k = 0; k < room; ++k)
            ASSERT_EQ(records[i][k], i & 0xFF) << i << " " << k;
    }
    flush_instructions();
}

TEST_F(PoolTest, LoadedLeafChargesItsTwoNodesInOrder) {
    // A leaf and its load are charged 6 bytes each, the leaf first, whether or not
    // both fit the current block together. After a filler, the pair, and a last
    // request, the blocks taken show where each node went.
    struct Case {
        int16_t filler;
        int16_t last;
        const char* report;
    };
    const Case cases[] = {
        // 2036 + 12 fills the block exactly; the last 2 bytes need a second one.
        {2036, 2, " releasing 4096 bytes global tables.\n"},
        {2034, 2, " releasing 2048 bytes global tables.\n"},
        // The leaf fits (2044), its load does not: the load starts the second block,
        // beside which 2042 more still fit.
        {2038, 2042, " releasing 4096 bytes global tables.\n"},
        {2038, 2044, " releasing 6144 bytes global tables.\n"},
        // Neither fits: both start the second block.
        {2044, 2036, " releasing 4096 bytes global tables.\n"},
        {2044, 2038, " releasing 6144 bytes global tables.\n"},
    };
    for (const Case& c : cases) {
        pool_alloc(c.filler);
        const expr_node* load = new_loaded_leaf(node_auto_addr, -4, node_load_short);
        EXPECT_EQ(load->kind, node_load_short);
        EXPECT_EQ(load->height, 2);
        EXPECT_EQ(load->right, nullptr);
        ASSERT_NE(load->left, nullptr);
        EXPECT_EQ(load->left->kind, node_auto_addr);
        EXPECT_EQ(load->left->value, -4);
        EXPECT_EQ(load->left->height, 1);
        EXPECT_EQ(load->left->left, nullptr);
        pool_alloc(c.last);
        EXPECT_EQ(release_report(false), c.report) << c.filler << " " << c.last;
    }
}

TEST_F(PoolTest, RecordsOfEveryRatioKeepTheirOwnStorage) {
    // Symbol lists take eight real bytes for each one charged, the most of any
    // record; with storage beside them and odd requests between, over several
    // blocks, every record and every piece keeps what was written into it.
    struct piece {
        symbol_list* list;
        unsigned char* beside;
        unsigned char* plain;
    };
    std::vector<piece> pieces;
    for (int i = 0; i < 1500; ++i) {
        symbol_list* list = pool_new<symbol_list>();
        EXPECT_EQ(list->head, nullptr);
        list->head = reinterpret_cast<symbol*>(list);
        auto* beside = static_cast<unsigned char*>(pool_reserve_beside(list, 40));
        std::memset(beside, i & 0xFF, 40);
        auto* plain = static_cast<unsigned char*>(pool_alloc(static_cast<int16_t>(1 + i % 7)));
        std::memset(plain, (i + 1) & 0xFF, static_cast<size_t>(1 + i % 7));
        pieces.push_back({list, beside, plain});
    }
    for (size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_EQ(pieces[i].list->head, reinterpret_cast<symbol*>(pieces[i].list)) << i;
        for (int k = 0; k < 40; ++k)
            ASSERT_EQ(pieces[i].beside[k], i & 0xFF) << i;
        for (size_t k = 0; k < 1 + i % 7; ++k)
            ASSERT_EQ(pieces[i].plain[k], (i + 1) & 0xFF) << i;
    }
}

TEST_F(PoolTest, StorageOfSeveralLargePagesIsWholeAndApart) {
    // The index of a table of a few hundred thousand names asks for more than a
    // large page at once; it gets whole large pages, and the records made after it
    // take the rest of its last one and then chunks of their own. The storage is
    // cleared, keeps what is written all over it, and no record made after it lies
    // inside it.
    symbol_list* list = pool_new<symbol_list>();
    constexpr size_t big = (size_t{5} << 20) + 24;
    auto* index = static_cast<unsigned char*>(pool_reserve_beside(list, big));
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(index) % pool_record_alignment, 0u);
    EXPECT_TRUE(std::all_of(index, index + big, [](unsigned char b) { return b == 0; }));
    std::memset(index, 0xA5, big);
    std::vector<unsigned char*> after;
    for (int i = 0; i < 3000; ++i) {  // 1.5 MB of records: past the last large page
        auto* record = static_cast<unsigned char*>(pool_alloc(512));
        std::memset(record, i & 0xFF, 512);
        after.push_back(record);
    }
    for (size_t i = 0; i < after.size(); ++i) {
        ASSERT_TRUE(after[i] + 512 <= index || after[i] >= index + big) << i;
        ASSERT_EQ(after[i][0], i & 0xFF) << i;
        ASSERT_EQ(after[i][511], i & 0xFF) << i;
    }
    EXPECT_TRUE(std::all_of(index, index + big, [](unsigned char b) { return b == 0xA5; }));
}

TEST_F(PoolTest, SaveStringChargesItsLengthWithTerminatorRoundedUpToEven) {
    struct Case {
        int16_t filler;
        const char* text;
        int16_t last;
        const char* report;
    };
    const Case cases[] = {
        // "abcdefg" and its zero are 8 bytes: 2040 + 8 fills the block.
        {2040, "abcdefg", 2, " releasing 4096 bytes global tables.\n"},
        {2038, "abcdefg", 2, " releasing 2048 bytes global tables.\n"},
        // "abcd" and its zero are 5 bytes, charged 6.
        {2042, "abcd", 2, " releasing 4096 bytes global tables.\n"},
        {2040, "abcd", 2, " releasing 2048 bytes global tables.\n"},
        // A text that does not fit starts a new block of its own.
        {2044, "abcd", 2042, " releasing 4096 bytes global tables.\n"},
        {2044, "abcd", 2044, " releasing 6144 bytes global tables.\n"},
    };
    for (const Case& c : cases) {
        pool_alloc(c.filler);
        EXPECT_STREQ(save_string(c.text), c.text);
        pool_alloc(c.last);
        EXPECT_EQ(release_report(false), c.report) << c.filler << " " << c.text;
    }
}

TEST_F(PoolTest, LocalPoolStartsAfreshAfterEveryRelease) {
    // Each round fills three local blocks with records written all over, and
    // the next round's records start zero-filled and are counted from no block.
    const pool_scope in_function(local_pool);
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 3 * 2048 / 16; ++i) {
            type_desc* type = pool_new<type_desc>();
            EXPECT_EQ(type->kind, 0);
            EXPECT_EQ(type->tag_name, nullptr);
            std::memset(static_cast<void*>(type), 0xA5, sizeof *type);
        }
        EXPECT_EQ(release_report(true), " releasing 6144 bytes local tables.\n");
    }
    EXPECT_EQ(release_report(true), " releasing 0 bytes local tables.\n");
}

TEST_F(PoolTest, SaveStringCopiesWithTerminator) {
    char* copy = save_string("count");
    EXPECT_STREQ(copy, "count");
    char* empty = save_string("");
    EXPECT_STREQ(empty, "");
    EXPECT_NE(copy, empty);
}

TEST_F(PoolTest, ReleaseEmptiesTheLists) {
    symbol* s = pool_new<symbol>();
    s->name = save_string("x");
    add_symbol(s, global_symbols);
    {
        const pool_scope in_function(local_pool);
        symbol* l = pool_new<symbol>();
        l->name = save_string("y");
        add_symbol(l, local_symbols);
    }
    release_report(true);
    EXPECT_EQ(local_symbols.head, nullptr);
    EXPECT_EQ(lookup_symbol("x"), s);
    release_report(false);
    EXPECT_EQ(global_symbols.head, nullptr);
    EXPECT_EQ(lookup_symbol("x"), nullptr);
}

}  // namespace

// A node link is the node's address in units of 8 bytes: every pool's storage lies
// below the span 32-bit numbers reach, small chunks and the large ones of a local
// pool past 1 MB alike. A chain of nodes over all of them reads back through its
// links, and a link of no node is 0.
TEST_F(PoolTest, NodeLinksReachNodesInEveryChunk) {
    const node_link none = nullptr;
    EXPECT_EQ(none.record, 0u);
    EXPECT_EQ(static_cast<expr_node*>(none), nullptr);
    EXPECT_EQ(node_link(static_cast<expr_node*>(nullptr)).record, 0u);

    expr_node* global_leaf = new_value_node(node_const, -5);
    const pool_scope in_function(local_pool);
    expr_node* chain = new_node(node_neg, global_leaf, nullptr);
    // 200 000 nodes of 16 bytes: 3.2 MB, past the small chunks into large ones.
    constexpr int32_t count = 200000;
    for (int32_t i = 1; i < count; ++i) {
        chain = new_node(node_seq, chain, new_value_node(node_const, i));
        ASSERT_LT(reinterpret_cast<uintptr_t>(chain), pool_record_span);
    }
    EXPECT_GT(local_pool.chunk_bytes, size_t{3} << 20);
    int32_t expected = count - 1;
    expr_node* node = chain;
    while (node->kind == node_seq) {
        ASSERT_EQ(node->right->value, expected) << expected;
        EXPECT_EQ(node_link(node->left).record, node->left.record);
        EXPECT_EQ(uintptr_t{node->left.record} * pool_record_alignment,
                  reinterpret_cast<uintptr_t>(static_cast<expr_node*>(node->left)));
        --expected;
        node = node->left;
    }
    EXPECT_EQ(expected, 0);
    EXPECT_EQ(node->kind, node_neg);
    EXPECT_EQ(node->left, global_leaf);
    EXPECT_EQ(node->right, nullptr);
    EXPECT_EQ(node->left->value, -5);
}

// A file of very many declarations: its global pool passes 32 MB and takes large
// chunks from there on. Every record keeps what was written into it, and the chunks
// the pool gives back at the end of the file are taken again by the next file's
// global pool, which takes no fresh storage.
TEST_F(PoolTest, LargeGlobalPoolKeepsItsRecordsAndItsChunksAreTakenAgain) {
    constexpr int records = 20480;  // 40 MB of records of a block each
    uintptr_t highest_first = 0;
    for (int file = 0; file < 2; ++file) {
        const pool_scope in_global(global_pool);
        std::vector<unsigned char*> made;
        uintptr_t highest = 0;
        for (int i = 0; i < records; ++i) {
            auto* record = static_cast<unsigned char*>(pool_alloc(pool_block_size));
            ASSERT_LT(reinterpret_cast<uintptr_t>(record) + pool_block_size, pool_record_span);
            std::memset(record, i % 251, pool_block_size);
            made.push_back(record);
            highest = std::max(highest, reinterpret_cast<uintptr_t>(record));
        }
        EXPECT_GT(global_pool.chunk_bytes, size_t{40} << 20);
        for (int i = 0; i < records; ++i) {
            const unsigned char* record = made[static_cast<size_t>(i)];
            ASSERT_EQ(record[0], i % 251) << i;
            ASSERT_EQ(record[pool_block_size - 1], i % 251) << i;
        }
        release_report(false);
        if (file == 0) {
            highest_first = highest;
        } else {
            // Taken in another order, a record may lie higher within its chunk
            // than the first file's highest, but never a chunk beyond.
            EXPECT_LT(highest, highest_first + (uintptr_t{2} << 20));
        }
    }
}

// The chunks a released pool gives back, small and large, are taken again by the
// next function and by the storage arenas: functions one after another take no
// fresh storage from the range after the first, which would otherwise run out in
// a long file. The chunks may be taken in another order, so a record may lie
// higher than the first round's highest within its chunk, but never a chunk
// beyond: forty rounds that each took a small fresh chunk would climb 2.5 MB.
TEST_F(PoolTest, FreedChunksAreTakenAgain) {
    const pool_scope in_function(local_pool);
    storage_arena arena{};
    uintptr_t highest_first = 0;
    constexpr uintptr_t large_chunk = uintptr_t{2} << 20;
    for (int round = 0; round < 40; ++round) {
        uintptr_t highest = 0;
        const auto note = [&highest](const void* record) {
            highest = std::max(highest, reinterpret_cast<uintptr_t>(record));
        };
        // 1 536 blocks of 2048 bytes: 3 MB, a megabyte of small chunks and large ones.
        for (int i = 0; i < 1536; ++i)
            note(pool_alloc(2048));
        for (int i = 0; i < 64; ++i)
            note(arena_storage(arena, 4096));
        release_report(true);
        empty_arena(arena);
        if (round == 0) {
            highest_first = highest;
        } else {
            ASSERT_LT(highest, highest_first + large_chunk) << round;
        }
    }
}
