// Symbol lists: order of entries, local names hiding global ones, duplicates.
#include "driver/driver.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_map>
#include <vector>

namespace {

symbol* make(const char* name, int32_t value) {
    symbol* s = pool_new<symbol>();
    s->name = save_string(name);
    s->value = value;
    return s;
}

struct SymbolTest : testing::Test {
    void SetUp() override { reset_pools(); }
    void TearDown() override { reset_pools(); }
};

TEST_F(SymbolTest, ListsKeepAppendOrder) {
    symbol_list list{};
    for (const char* name : {"c", "a", "b"})
        EXPECT_TRUE(add_symbol(make(name, 0), list));
    std::string order;
    for (symbol* s = list.head; s != nullptr; s = s->next)
        order += s->name;
    EXPECT_EQ(order, "cab");
    EXPECT_STREQ(list.tail->name, "b");
}

TEST_F(SymbolTest, DuplicateLeavesListUnchanged) {
    symbol_list list{};
    symbol* first = make("x", 1);
    add_symbol(first, list);
    EXPECT_FALSE(add_symbol(make("x", 2), list));
    EXPECT_EQ(list.head, first);
    EXPECT_EQ(list.tail, first);
    EXPECT_EQ(first->next, nullptr);
}

TEST_F(SymbolTest, NamesCompareInFullAndWithCase) {
    symbol_list list{};
    add_symbol(make("count", 1), list);
    EXPECT_TRUE(add_symbol(make("Count", 2), list));
    EXPECT_TRUE(add_symbol(make("coun", 3), list));
    EXPECT_EQ(find_symbol("Count", list)->value, 2);
    EXPECT_EQ(find_symbol("counts", list), nullptr);
}

TEST_F(SymbolTest, LocalHidesGlobal) {
    add_symbol(make("n", 1), global_symbols);
    add_symbol(make("g", 3), global_symbols);
    add_symbol(make("n", 2), local_symbols);
    EXPECT_EQ(lookup_symbol("n")->value, 2);
    EXPECT_EQ(lookup_symbol("g")->value, 3);
    EXPECT_EQ(lookup_symbol("h"), nullptr);
}

TEST_F(SymbolTest, LargeListsFindEveryNameAndKeepOrder) {
    // Past a few entries the list is searched through its index; every name must
    // still be found, duplicates refused, and the chain kept in append order.
    symbol_list list{};
    constexpr int n = 5000;
    for (int i = 0; i < n; ++i) {
        EXPECT_TRUE(add_symbol(make(("name" + std::to_string(i)).c_str(), i), list));
    }
    EXPECT_FALSE(add_symbol(make("name4321", -1), list));
    EXPECT_FALSE(add_symbol(make("name0", -1), list));
    // Every name, as the index has been built anew from the one before nine times.
    for (int i = 0; i < n; ++i) {
        const symbol* s = find_symbol(("name" + std::to_string(i)).c_str(), list);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->value, i);
    }
    EXPECT_EQ(find_symbol("name5000", list), nullptr);
    EXPECT_EQ(find_symbol("nam", list), nullptr);
    int expected = 0;
    for (symbol* s = list.head; s != nullptr; s = s->next)
        EXPECT_EQ(s->value, expected++);
    EXPECT_EQ(expected, n);
}

TEST_F(SymbolTest, ReleasedLocalTableStartsAfresh) {
    // A local table that grew an index in one function must not carry it into the
    // next: the index lives in the local pool and goes with it.
    {
        const pool_scope in_function(local_pool);
        for (int i = 0; i < 100; ++i)
            add_symbol(make(("v" + std::to_string(i)).c_str(), i), local_symbols);
    }
    release_local_pool();
    const pool_scope in_function(local_pool);
    EXPECT_EQ(lookup_symbol("v5"), nullptr);
    EXPECT_TRUE(add_symbol(make("v5", 55), local_symbols));
    EXPECT_EQ(lookup_symbol("v5")->value, 55);
}

TEST_F(SymbolTest, NamesWhoseHashesEndAlikeStayApart) {
    // Three names whose hashes agree in their low 16 bits, where a table of names by
    // the low bits of their hashes puts them together: two locals and a global.
    std::unordered_map<uint32_t, std::vector<std::string>> by_low_bits;
    std::vector<std::string> alike;
    for (int i = 0; alike.empty(); ++i) {
        std::string name = "n" + std::to_string(i);
        auto& names = by_low_bits[name_hash(name.c_str()) & 0xFFFF];
        names.push_back(name);
        if (names.size() == 3) alike = names;
    }
    add_symbol(make(alike[0].c_str(), 1), global_symbols);
    add_symbol(make(alike[2].c_str(), 3), global_symbols);
    {
        const pool_scope in_function(local_pool);
        EXPECT_TRUE(add_symbol(make(alike[0].c_str(), 10), local_symbols));
        // One local in the slot: the global sharing it is still found.
        EXPECT_EQ(lookup_symbol(alike[0].c_str())->value, 10);
        EXPECT_EQ(lookup_symbol(alike[2].c_str())->value, 3);
        EXPECT_EQ(lookup_symbol(alike[1].c_str()), nullptr);
        EXPECT_EQ(find_symbol(alike[1].c_str(), local_symbols), nullptr);
        // Two locals in it: each is found, the global still is, duplicates are refused.
        EXPECT_TRUE(add_symbol(make(alike[1].c_str(), 20), local_symbols));
        EXPECT_EQ(lookup_symbol(alike[0].c_str())->value, 10);
        EXPECT_EQ(lookup_symbol(alike[1].c_str())->value, 20);
        EXPECT_EQ(lookup_symbol(alike[2].c_str())->value, 3);
        EXPECT_EQ(find_symbol(alike[2].c_str(), local_symbols), nullptr);
        EXPECT_FALSE(add_symbol(make(alike[0].c_str(), -1), local_symbols));
        EXPECT_FALSE(add_symbol(make(alike[1].c_str(), -1), local_symbols));
        EXPECT_EQ(local_symbols.count, 2u);
    }
    // The next function starts with none of them.
    release_local_pool();
    EXPECT_EQ(lookup_symbol(alike[0].c_str())->value, 1);
    EXPECT_EQ(lookup_symbol(alike[1].c_str()), nullptr);
}

}  // namespace
