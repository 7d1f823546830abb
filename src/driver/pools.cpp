// The global and local memory pools.
//
// Each pool keeps two things: the charged accounting of 2048-byte blocks, which
// decides the console reports, and an arena of real storage for the records, which
// is released with the pool in one stroke.
#include "driver/driver.h"

#include <cstddef>
#include <cstring>

#include <sys/mman.h>
#include <sys/resource.h>

#include "decl/decl.h"
#include "expr/expr.h"

int16_t global_alloc_level = 1;

// One chunk of real storage; records are carved from the space behind the header
// one after another.
struct alignas(std::max_align_t) arena_chunk {
    arena_chunk* link;
    size_t capacity;
};

memory_pool global_pool = {0, 0, nullptr, nullptr, nullptr, " not enough memory.\n", 0};
memory_pool local_pool = {0, 0, nullptr, nullptr, nullptr, " not enough local memory.\n", 0};
memory_pool* level_pool = &global_pool;

namespace {

unsigned char* chunk_space(arena_chunk* chunk) {
    return reinterpret_cast<unsigned char*>(chunk + 1);
}

const unsigned char* chunk_space(const arena_chunk* chunk) {
    return reinterpret_cast<const unsigned char*>(chunk + 1);
}

constexpr size_t arena_chunk_size = 64 * 1024;

// A local pool that has grown past large_pool_bytes (a function of thousands of
// statements) takes its further chunks of large_chunk_size, aligned to that size
// and marked for the processor's large pages. Every fresh page costs a fault when
// it is first touched, and such a function fills thousands of pages: one fault for
// a whole large page instead of one for each small page takes most of the kernel's
// share of the run away. The global pool grows with the declarations of a file
// over its whole compilation, and a large page would hold memory that the file may
// never fill; it takes large chunks only once it holds large_global_pool_bytes, when
// the part of its last large page left empty is at most a sixteenth of what it
// holds. A file of 500 000 declarations then takes 28 % of the faults, and 6 %
// less time.
constexpr size_t large_chunk_size = size_t{2} << 20;
constexpr size_t large_pool_bytes = size_t{1} << 20;
constexpr size_t large_global_pool_bytes = size_t{32} << 20;

// Chunks that were freed, kept for reuse: the large chunks a released pool or
// arena gave back (newest first), and the small ones. They stay mapped for the next
// function or file instead of going back to the system: taking a fresh one later
// costs the kernel a fault and a cleared page again, and the range they come from
// is not given back piecemeal. The memory held is what the largest function or
// file needed, which the run had to have at that point anyway.
arena_chunk* spare_large_chunks = nullptr;
arena_chunk* spare_small_chunks = nullptr;

bool is_large_chunk(const arena_chunk* chunk) {
    return chunk->capacity == large_chunk_size - sizeof(arena_chunk);
}

// The range of address space that all chunks come from. It is reserved without
// access and without backing when the first chunk is needed; the part below
// range_usable has been made readable and writable, and range_top is where the
// next fresh chunk begins. It has to lie below pool_record_span, which 32-bit
// record numbers reach: the largest range that fits there is asked for first, at
// the places in turn, and where the system does not grant so much (a checking
// tool's own use of the low addresses), smaller ones, halving down to
// range_least_bytes. Under a limit on the process's address space the range takes
// at most half of it, and the rest is left to everything else. A range the system
// puts elsewhere than asked is taken if it still lies below pool_record_span.
constexpr uintptr_t range_places[] = {uintptr_t{4} << 30, uintptr_t{1} << 30, uintptr_t{256} << 20};
constexpr size_t range_most_bytes = pool_record_span - range_places[0];
constexpr size_t range_least_bytes = size_t{1} << 20;
// The part made usable at a time when a chunk needs more: a few chunks' worth, so
// that not every small chunk costs a call to the system. Pages are still only
// backed when they are first touched.
constexpr uintptr_t range_usable_step = uintptr_t{256} << 10;
constexpr uintptr_t range_page = 4096;
bool range_reserved = false;
uintptr_t range_top = 0;
uintptr_t range_usable = 0;
uintptr_t range_end = 0;

constexpr uintptr_t round_up(uintptr_t value, uintptr_t alignment) {
    return (value + alignment - 1) & ~(alignment - 1);
}

#ifndef MAP_FIXED_NOREPLACE
#define MAP_FIXED_NOREPLACE 0
#endif

void reserve_range() {
    range_reserved = true;
    size_t most = range_most_bytes;
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur / 2 < most)
        most = static_cast<size_t>(limit.rlim_cur / 2) & ~(range_page - 1);
    for (size_t bytes = most; bytes >= range_least_bytes; bytes = (bytes / 2) & ~(range_page - 1)) {
        for (const uintptr_t place : range_places) {
            if (pool_record_span - place < bytes) continue;
            void* space = mmap(reinterpret_cast<void*>(place), bytes, PROT_NONE,
                               MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_FIXED_NOREPLACE, -1, 0);
            if (space == MAP_FAILED) continue;
            const auto start = reinterpret_cast<uintptr_t>(space);
            if (start == 0 || start > pool_record_span - bytes) {
                munmap(space, bytes);
                continue;
            }
            range_top = start;
            range_usable = start;
            range_end = start + bytes;
            return;
        }
    }
}

// `bytes` of fresh storage from the range at the given alignment; null when the
// range is used up or the system refuses to back it.
void* fresh_chunk_space(size_t bytes, uintptr_t alignment) {
    if (!range_reserved) reserve_range();
    const uintptr_t start = round_up(range_top, alignment);
    if (start > range_end || range_end - start < bytes) return nullptr;
    const uintptr_t end = start + bytes;
    if (end > range_usable) {
        // Whatever lies below start is never handed out again.
        const uintptr_t from = start > range_usable ? start & ~(range_page - 1) : range_usable;
        uintptr_t to = round_up(end, range_usable_step);
        if (to > range_end) to = range_end;
        if (mprotect(reinterpret_cast<void*>(from), to - from, PROT_READ | PROT_WRITE) != 0)
            return nullptr;
        range_usable = to;
    }
    range_top = end;
    return reinterpret_cast<void*>(start);
}

// A chunk with room for at least `capacity` bytes, a large one if `large`; the
// room it has is stored back into `capacity`. Null when there is no memory left.
// Every chunk of the pools and the storage arenas is taken here.
arena_chunk* take_chunk(size_t& capacity, bool large) {
    if (large) {
        capacity = large_chunk_size - sizeof(arena_chunk);
        if (arena_chunk* spare = spare_large_chunks) {
            spare_large_chunks = spare->link;
            return spare;
        }
        void* space = fresh_chunk_space(large_chunk_size, large_chunk_size);
#ifdef MADV_HUGEPAGE
        // Only advice: where large pages are not to be had, small ones are mapped.
        if (space != nullptr) madvise(space, large_chunk_size, MADV_HUGEPAGE);
#endif
        return static_cast<arena_chunk*>(space);
    }
    // The first spare that is big enough; nearly all chunks have the same size, so
    // the first one nearly always is.
    for (arena_chunk** place = &spare_small_chunks; *place != nullptr; place = &(*place)->link) {
        arena_chunk* spare = *place;
        if (spare->capacity >= capacity) {
            *place = spare->link;
            capacity = spare->capacity;
            return spare;
        }
    }
    // A request of a large page or more (the index of a table of hundreds of
    // thousands of names) gets whole large pages: it is read at random, where a
    // small page for every few entries would make nearly every look-up miss the
    // processor's table of pages too. It is written all over as soon as it is
    // taken, so none of the pages stays empty; what is left of the last one holds
    // the pool's next records.
    if (capacity >= large_chunk_size - sizeof(arena_chunk)) {
        const size_t bytes = round_up(sizeof(arena_chunk) + capacity, large_chunk_size);
        void* space = fresh_chunk_space(bytes, large_chunk_size);
#ifdef MADV_HUGEPAGE
        if (space != nullptr) madvise(space, bytes, MADV_HUGEPAGE);
#endif
        capacity = bytes - sizeof(arena_chunk);
        return static_cast<arena_chunk*>(space);
    }
    capacity = round_up(capacity, alignof(arena_chunk));
    return static_cast<arena_chunk*>(fresh_chunk_space(sizeof(arena_chunk) + capacity, alignof(arena_chunk)));
}

// Storage for a chunk of the pool with room for at least `capacity` bytes; the
// room it has is stored back into `capacity`.
arena_chunk* allocate_chunk(const memory_pool& p, size_t& capacity) {
    const bool large = ((&p == &local_pool && p.chunk_bytes >= large_pool_bytes) ||
                        (&p == &global_pool && p.chunk_bytes >= large_global_pool_bytes)) &&
                       capacity <= large_chunk_size - sizeof(arena_chunk);
    return take_chunk(capacity, large);
}

[[noreturn]] void out_of_memory(const memory_pool& p) {
    console("%s", p.exhausted_message);
    fatal_exit(status_no_memory);
}

// A fresh chunk with room for at least size bytes becomes the pool's current one.
// Kept out of line, so that taking a record from the current chunk stays short.
[[gnu::noinline]] arena_chunk* new_chunk(memory_pool& p, size_t size) {
    size_t capacity = size > arena_chunk_size ? size : arena_chunk_size;
    arena_chunk* chunk = allocate_chunk(p, capacity);
    if (chunk == nullptr) out_of_memory(p);
    chunk->link = p.chunks;
    chunk->capacity = capacity;
    p.chunk_bytes += capacity;
    p.chunks = chunk;
    p.free_space = chunk_space(chunk);
    p.space_end = p.free_space + capacity;
    return chunk;
}

size_t chunk_room(const memory_pool& p) {
    return static_cast<size_t>(p.space_end - p.free_space);
}

// Real storage, not cleared: the caller clears or fills it. Afterwards the newest
// chunk has room for whatever the current block may still be charged (see
// pool_take); a chunk short of it is left for a fresh one.
void* arena_alloc(memory_pool& p, size_t real) {
    size_t size = (real + pool_record_alignment - 1) & ~(pool_record_alignment - 1);
    if (size == 0) size = pool_record_alignment;
    if (chunk_room(p) < size) new_chunk(p, size);
    void* result = p.free_space;
    p.free_space += size;
    const size_t kept = pool_room_per_charged_byte * static_cast<size_t>(p.free_bytes);
    if (chunk_room(p) < kept) new_chunk(p, kept);
    return result;
}

// Frees a chain of chunks (newest first), all of them or all but the oldest;
// returns what is left.
arena_chunk* free_chunks(arena_chunk* chunks, bool keep_oldest_chunk) {
    while (chunks != nullptr && !(keep_oldest_chunk && chunks->link == nullptr)) {
        arena_chunk* link = chunks->link;
        arena_chunk*& spares = is_large_chunk(chunks) ? spare_large_chunks : spare_small_chunks;
        chunks->link = spares;
        spares = chunks;
        chunks = link;
    }
    return chunks;
}

// Frees the pool's storage, all of it or all but its oldest chunk, which then
// stands empty for the pool's next records; returns the number of blocks the pool
// had charged.
int32_t free_pool(memory_pool& p, bool keep_oldest_chunk) {
    p.chunks = free_chunks(p.chunks, keep_oldest_chunk);
    if (p.chunks != nullptr) {
        p.free_space = chunk_space(p.chunks);
        p.space_end = p.free_space + p.chunks->capacity;
        p.chunk_bytes = p.chunks->capacity;
    } else {
        p.free_space = nullptr;
        p.space_end = nullptr;
        p.chunk_bytes = 0;
    }
    int32_t blocks = p.blocks;
    p.blocks = 0;
    p.free_bytes = 0;
    return blocks;
}

[[noreturn]] void refuse_request(int32_t n) {
    console_diag("DIAG - pool request of %d bytes is larger than a block.\n", static_cast<int>(n));
    fatal_exit(1);
}

// Charges the request to the selected pool and returns that pool.
memory_pool& charge_pool(int16_t charged) {
    memory_pool& p = selected_pool();
    int32_t n = charged;
    if (n & 1) ++n;
    if (n < 0 || n > pool_block_size) refuse_request(n);
    if (n <= p.free_bytes) {
        p.free_bytes = wrap16(p.free_bytes - n);
    } else {
        // A new block; what was left in the old one is never used again.
        ++p.blocks;
        p.free_bytes = wrap16(pool_block_size - n);
        keep_scratch_room();
    }
    return p;
}

void* cleared(void* space, size_t real) {
    std::memset(space, 0, real);
    return space;
}

}  // namespace

void charge_selected_pool(int16_t charged) {
    memory_pool& p = charge_pool(charged);
    // The newest chunk keeps its room for what the block may still be charged.
    const size_t kept = pool_room_per_charged_byte * static_cast<size_t>(p.free_bytes);
    if (chunk_room(p) < kept) new_chunk(p, kept);
}

void* pool_reserve(int16_t charged, size_t real) {
    return cleared(arena_alloc(charge_pool(charged), real), real);
}

void* pool_reserve_record(int16_t charged, size_t real) {
    return arena_alloc(charge_pool(charged), real);
}

namespace {

bool chunk_holds(const arena_chunk* chunk, const void* address) {
    auto* byte = static_cast<const unsigned char*>(address);
    const unsigned char* space = chunk_space(chunk);
    return byte >= space && byte < space + chunk->capacity;
}

// Whether an older chunk of the pool (not its newest one) holds the address.
bool older_chunk_holds(const memory_pool& p, const void* address) {
    if (p.chunks == nullptr) return false;
    for (const arena_chunk* chunk = p.chunks->link; chunk != nullptr; chunk = chunk->link) {
        if (chunk_holds(chunk, address)) return true;
    }
    return false;
}

bool newest_chunk_holds(const memory_pool& p, const void* address) {
    return p.chunks != nullptr && chunk_holds(p.chunks, address);
}

}  // namespace

void* pool_reserve_beside(const void* resident, size_t real) {
    // A record made a moment ago lies in the newest chunk of its pool; only an
    // older record costs a walk over the chunks.
    memory_pool* home = &selected_pool();
    if (newest_chunk_holds(local_pool, resident)) {
        home = &local_pool;
    } else if (newest_chunk_holds(global_pool, resident)) {
        home = &global_pool;
    } else if (older_chunk_holds(local_pool, resident)) {
        home = &local_pool;
    } else if (older_chunk_holds(global_pool, resident)) {
        home = &global_pool;
    }
    return cleared(arena_alloc(*home, real), real);
}

storage_arena scratch_storage{};
storage_arena older_scratch{};

namespace {

// Makes the chunk the arena's newest, handing out its first `real` bytes; the rest
// of its space stays poisoned until it is handed out.
void* start_chunk(storage_arena& arena, arena_chunk* chunk, size_t real) {
    chunk->link = arena.chunks;
    arena.chunks = chunk;
    arena.chunk_bytes += chunk->capacity;
    arena.free_space = chunk_space(chunk) + real;
    arena.space_end = chunk_space(chunk) + chunk->capacity;
    unpoison_storage(chunk_space(chunk), real);
    return chunk_space(chunk);
}

// A spare chunk of the arena with room for `real` bytes, taken off its spare list;
// none when it has none.
arena_chunk* spare_chunk_for(storage_arena& arena, size_t real) {
    for (arena_chunk** link = &arena.spare; *link != nullptr; link = &(*link)->link) {
        arena_chunk* chunk = *link;
        if (chunk->capacity < real) continue;
        *link = chunk->link;
        return chunk;
    }
    return nullptr;
}

// A fresh chunk for an arena: of the usual size, or of the large size (from the
// large chunks the local pool gave back, where there are some) once the arena holds
// as much as a local pool that takes large chunks, for the same reason.
arena_chunk* fresh_arena_chunk(const storage_arena& arena, size_t real) {
    size_t capacity = real > arena_chunk_size ? real : arena_chunk_size;
    const bool large =
        arena.chunk_bytes >= large_pool_bytes && capacity <= large_chunk_size - sizeof(arena_chunk);
    arena_chunk* chunk = take_chunk(capacity, large);
    if (chunk == nullptr) out_of_memory(local_pool);
    chunk->capacity = capacity;
    poison_storage(chunk_space(chunk), capacity);
    return chunk;
}

void poison_chunks(const arena_chunk* chunks) {
    for (; chunks != nullptr; chunks = chunks->link)
        poison_storage(chunk_space(chunks), chunks->capacity);
}

void unpoison_chunks(const arena_chunk* chunks) {
    for (; chunks != nullptr; chunks = chunks->link)
        unpoison_storage(chunk_space(chunks), chunks->capacity);
}

// Space of the arena's lender with room for `room` bytes and more becomes the
// arena's free space: what the lender's newest chunk can spare beside the room it
// keeps for its own block, up to borrowed_space_size, else a piece of that size
// from a new chunk of the lender's. A piece is left when it runs short of the room
// that keep_scratch_room keeps (a few kilobytes), so the pieces are large beside it.
constexpr size_t borrowed_space_size = 256 * 1024;
constexpr size_t least_borrowed_space = 32 * 1024;
void borrow_space(storage_arena& arena, size_t room) {
    memory_pool& p = *arena.lender;
    const size_t kept = pool_room_per_charged_byte * static_cast<size_t>(p.free_bytes);
    const size_t spare = chunk_room(p) > kept ? chunk_room(p) - kept : 0;
    size_t size = spare < borrowed_space_size ? spare : borrowed_space_size;
    if (size < room || size < least_borrowed_space)
        size = room > borrowed_space_size ? room : borrowed_space_size;
    size &= ~(pool_record_alignment - 1);
    arena.free_space = static_cast<unsigned char*>(arena_alloc(p, size));
    arena.space_end = arena.free_space + size;
}

}  // namespace

void* arena_storage_in_new_chunk(storage_arena& arena, size_t real) {
    if (arena.lender != nullptr) {
        borrow_space(arena, real);
        void* space = arena.free_space;
        arena.free_space += real;
        return space;
    }
    arena_chunk* chunk = spare_chunk_for(arena, real);
    if (chunk == nullptr) chunk = fresh_arena_chunk(arena, real);
    return start_chunk(arena, chunk, real);
}

void rewind_arena(storage_arena& arena) {
    poison_chunks(arena.chunks);
    // The oldest chunk stays the arena's newest, empty; the others become spare.
    arena_chunk* oldest = nullptr;
    while (arena_chunk* chunk = arena.chunks) {
        arena.chunks = chunk->link;
        if (arena.chunks == nullptr) {
            oldest = chunk;
        } else {
            chunk->link = arena.spare;
            arena.spare = chunk;
        }
    }
    arena.chunk_bytes = 0;
    arena.free_space = nullptr;
    arena.space_end = nullptr;
    if (oldest != nullptr) start_chunk(arena, oldest, 0);
}

void empty_arena(storage_arena& arena) {
    rewind_arena(arena);
    unpoison_chunks(arena.spare);
    arena.spare = free_chunks(arena.spare, false);
    // A large chunk goes back to the local pool's spare ones as well.
    if (arena.chunks != nullptr && is_large_chunk(arena.chunks)) {
        unpoison_chunks(arena.chunks);
        arena.chunks = free_chunks(arena.chunks, false);
        arena.chunk_bytes = 0;
        arena.free_space = nullptr;
        arena.space_end = nullptr;
    }
}

void keep_scratch_room() {
    const size_t kept = scratch_room_per_charged_byte *
                        static_cast<size_t>(global_pool.free_bytes + local_pool.free_bytes);
    storage_arena& arena = scratch_storage;
    if (static_cast<size_t>(arena.space_end - arena.free_space) >= kept) return;
    if (arena.lender != nullptr) {
        borrow_space(arena, kept);
        return;
    }
    arena_chunk* chunk = spare_chunk_for(arena, kept);
    if (chunk == nullptr) chunk = fresh_arena_chunk(arena, kept);
    start_chunk(arena, chunk, 0);
}

namespace {

// Space the scratch storage borrowed goes with the local pool: a function's code
// ends with flush_instructions, which ends the loans, but a compilation that stops
// inside a function does not.
void end_scratch_loans() {
    storage_arena* const arenas[] = {&scratch_storage, &older_scratch};
    for (storage_arena* arena : arenas) {
        if (arena->lender == nullptr) continue;
        arena->lender = nullptr;
        rewind_arena(*arena);
    }
    keep_scratch_room();
}

}  // namespace

bool arena_holds(const storage_arena& arena, const void* address) {
    for (const arena_chunk* chunk = arena.chunks; chunk != nullptr; chunk = chunk->link) {
        if (chunk_holds(chunk, address)) return true;
    }
    return false;
}

void* pool_alloc(int16_t n) {
    return pool_reserve(n, n > 0 ? static_cast<size_t>(n) : 0);
}

char* save_string(std::string_view text) {
    // A text longer than a block cannot be charged; no caller makes one, since
    // names, lines and string constants are bounded far below it.
    // Every byte of the copy is written, so the space is not cleared first.
    const size_t real = text.size() + 1;
    void* space = nullptr;
    if (real <= pool_block_size) {
        // Its storage, rounded up to the alignment, is within what its charge keeps
        // in the newest chunk (see pool_take).
        space = pool_take(static_cast<int16_t>((real + 1) & ~size_t{1}),
                          (real + pool_record_alignment - 1) & ~(pool_record_alignment - 1));
    }
    if (space == nullptr) {
        space = pool_reserve_record(
            real > pool_block_size ? pool_block_size : static_cast<int16_t>(real), real);
    }
    char* copy = static_cast<char*>(space);
    std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    return copy;
}

namespace {

// " releasing N bytes local tables." (or global) on the console, N being the
// charged bytes of the freed blocks as a 16-bit number; nothing under -q. The local
// line comes once per function, so it is put together here rather than through a
// format.
void report_release(int32_t blocks, std::string_view tables) {
    if (quiet_console) return;
    char number[decimal_room];
    char* const number_end = number + sizeof number;
    const char* number_begin = format_decimal(wrap16(blocks * pool_block_size), number_end);
    char line[64];
    char* at = line;
    const auto append = [&at](std::string_view piece) {
        std::memcpy(at, piece.data(), piece.size());
        at += piece.size();
    };
    append(" releasing ");
    append(std::string_view(number_begin, static_cast<size_t>(number_end - number_begin)));
    append(" bytes ");
    append(tables);
    append(" tables.\n");
    console_text(std::string_view(line, static_cast<size_t>(at - line)));
}

}  // namespace

namespace {

// The lists that refer to records of the local pool, and those whose entries live
// in the global pool, each emptied by the routine of the file that owns it.
void empty_local_lists() {
    empty_local_symbols();
    empty_node_names();
}

void empty_global_lists() {
    empty_file_symbols();
    empty_tag_table();
    empty_literal_pool();
}

}  // namespace

void release_local_pool() {
    // The local pool is emptied after every function: its first chunk is kept
    // rather than given back and taken again for the next one.
    end_scratch_loans();
    int32_t blocks = free_pool(local_pool, true);
    empty_local_lists();
    report_release(blocks, "local");
}

void release_global_pool() {
    int32_t blocks = free_pool(global_pool, false);
    empty_global_lists();
    report_release(blocks, "global");
}

void reset_pools() {
    end_scratch_loans();
    free_pool(local_pool, false);
    free_pool(global_pool, false);
    global_alloc_level = 1;
    level_pool = pool_of_level(global_alloc_level);
    empty_local_lists();
    empty_global_lists();
}
