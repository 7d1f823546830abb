// Memory pools: every record of the compiler comes from one of two pools and is
// never freed singly. The global pool lives for one source file, the local pool for
// one function definition.
//
// The pools keep the accounting of the original 16-bit compiler exactly: each pool
// hands out "charged" bytes from blocks of 2048, a request is rounded up to an even
// count, and what is left in a block that cannot satisfy a request is never used
// again. Every record type states the size it had there (`design_size`, with 2-byte
// pointers); that is what a record costs in the pool, so the release reports on the
// console are the same on every host. The real storage of the records lives in an
// arena that belongs to the same pool and is released with it.
#pragma once
#include <cstdint>
#include <new>
#include <string_view>

constexpr int16_t pool_block_size = 2048;

// Above zero: allocations come from the global pool; zero: from the local pool.
extern int16_t global_alloc_level;

// Space for n charged bytes (n at most 2048, rounded up to even), zero-filled, from
// the selected pool. The real storage handed out is n bytes, aligned for any record.
void* pool_alloc(int16_t n);

// Space for a record: charges `charged` bytes, hands out `real` zero-filled bytes.
void* pool_reserve(int16_t charged, size_t real);

// The same space not cleared, for a record whose initialization sets every field.
void* pool_reserve_record(int16_t charged, size_t real);

// Records hold pointers and 32-bit numbers; storage is aligned for them.
constexpr size_t pool_record_alignment = 8;

struct arena_chunk;

// Real bytes a record may take for each byte it is charged. The newest chunk of a
// pool always has this many real bytes for every charged byte still free in the
// current block, so a record that fits the block also fits the chunk.
constexpr size_t pool_room_per_charged_byte = 8;

// One pool: the charged accounting of its blocks and the chunks of real storage
// its records live in, the newest first.
struct memory_pool {
    int16_t free_bytes;         // charged bytes still free in the current block
    int32_t blocks;             // blocks taken since the pool was last released
    arena_chunk* chunks;        // newest first
    unsigned char* free_space;  // the unused space of the newest chunk
    unsigned char* space_end;
    const char* exhausted_message;
};

extern memory_pool global_pool;
extern memory_pool local_pool;

// What a record of type T is charged (its historic size, rounded up to even) and
// the real storage it takes (its size, rounded up to the alignment).
template <class T>
constexpr int16_t pool_charge = (T::design_size + 1) & ~1;
template <class T>
constexpr size_t pool_room = (sizeof(T) + pool_record_alignment - 1) & ~(pool_record_alignment - 1);

// Whether records of type T may come from pool_take: their real storage is within
// what their charge keeps in the newest chunk.
template <class T>
constexpr bool pool_takes = (pool_room<T> <= pool_room_per_charged_byte * pool_charge<T>);

// The pool that allocations come from.
inline memory_pool& selected_pool() {
    return global_alloc_level > 0 ? global_pool : local_pool;
}

// Records that fit the current block of the pool, charged and carved from its
// newest chunk (see pool_take).
inline void* pool_carve(memory_pool& p, int16_t charged, size_t real) {
    p.free_bytes = static_cast<int16_t>(p.free_bytes - charged);
    void* space = p.free_space;
    p.free_space += real;
    return space;
}

// Space for records that fit the current block of the selected pool, charged and
// carved from the newest chunk (which has room for them, `real` being at most
// pool_room_per_charged_byte times `charged`); none when they do not fit. Nearly
// every request fits, so this is taken inline; the rest goes to pool_reserve_record.
// Several records taken together here are charged and placed exactly as one after
// another.
inline void* pool_take(int16_t charged, size_t real) {
    memory_pool& p = selected_pool();
    if (charged > p.free_bytes) return nullptr;
    return pool_carve(p, charged, real);
}

// Space for one record of type T, not yet initialized. The fit is tested here
// rather than through pool_take, so that the common path does not test the space
// it got once more.
template <class T>
void* pool_space() {
    static_assert(alignof(T) <= pool_record_alignment);
    static_assert(pool_takes<T>);
    memory_pool& p = selected_pool();
    if (pool_charge<T> > p.free_bytes) [[unlikely]]
        return pool_reserve_record(T::design_size, sizeof(T));
    return pool_carve(p, pool_charge<T>, pool_room<T>);
}

// A new zero-filled record of type T from the selected pool (T{} sets every field
// to zero or null).
template <class T>
T* pool_new() {
    return new (pool_space<T>()) T{};
}

// A new record of type T that starts as a copy of `original`.
template <class T>
T* pool_copy(const T& original) {
    return new (pool_space<T>()) T(original);
}

// Storage that is not charged to the pool accounting (indexes kept beside the
// records), from the pool that holds `resident`, so that it is released with the
// records it serves.
void* pool_reserve_beside(const void* resident, size_t real);

// A copy of the text with its terminating zero, in the selected pool.
char* save_string(std::string_view text);

// Frees the local pool, empties `local_symbols`, reports the bytes on the console.
void release_local_pool();

// Frees the global pool, empties the lists that live in it, reports the bytes.
void release_global_pool();

// Frees both pools silently and returns the pools to their start state; used when a
// whole compilation is thrown away (the fuzz target runs many in one process).
void reset_pools();
