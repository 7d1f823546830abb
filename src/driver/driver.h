// The driver and the services every other folder uses: the run over the command
// line with the files of one compilation and the console (driver.cpp), the buffered
// text writer (text_writer.h), the two memory pools (pools.cpp), the symbol tables
// (symbols.cpp) and the helpers of the 16-bit arithmetic.
#pragma once
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "driver/text_writer.h"

// ---- The 16-bit world (inline here) -------------------------------------------------
// Constants, counters, offsets and masks are 16-bit values with two's-complement
// wrap-around. These helpers make every place where a value is cut to 16 bits or
// widened from them visible in the code.

// The low 16 bits of a value, as an unsigned word.
constexpr uint16_t low16(int64_t v) {
    return static_cast<uint16_t>(static_cast<uint64_t>(v) & 0xFFFFu);
}

// A 16-bit word read as a signed number.
constexpr int16_t sign_extend16(uint16_t w) {
    return static_cast<int16_t>(w >= 0x8000u ? static_cast<int32_t>(w) - 0x10000
                                             : static_cast<int32_t>(w));
}

// A value wrapped into the signed 16-bit range (the result of 16-bit arithmetic).
constexpr int16_t wrap16(int64_t v) {
    return sign_extend16(low16(v));
}

// A byte read as a signed number (characters are signed 8-bit values).
constexpr int16_t sign_extend8(uint8_t b) {
    return static_cast<int16_t>(b >= 0x80u ? b - 0x100 : b);
}

static_assert(wrap16(40000) == -25536);
static_assert(wrap16(65535) == -1);
static_assert(wrap16(32767 + 1) == -32768);
static_assert(low16(-4) == 65532);

// ---- driver.cpp: the run, the files of one compilation and the console --------------

extern text_writer asm_file;      // NAME.s
extern text_writer listing_file;  // NAME.lis
extern FILE* source_file;         // the stream being read (swapped for include files)

// Standard error: the errors of the sources at their places (lexer/diagnostics.cpp)
// and the driver's own messages, which begin "kc68: ". It is attached to
// error_stream for the length of a run; a test may name another stream there.
extern text_writer diagnostics;
extern FILE* error_stream;

// Everything the compiler says on the console (standard output) goes through here.
void console(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A console text put together by the caller, written as it is.
void console_text(std::string_view text);
// A console message of an internal inconsistency ("DIAG - ..."), counted so that
// the driver can say, after a file with errors, that these follow from them.
void console_diag(const char* format, ...) __attribute__((format(printf, 1, 2)));

// -q: the console leaves out the pool reports and the summary of a file without
// errors, so that a successful run prints nothing.
extern bool quiet_console;

// The one source of label numbers; it starts at 0 and is not reset between files.
extern int32_t label_counter;
inline int32_t new_label() {
    return label_counter++;
}

// Runs the whole compiler over a command line (argv[0] is the program name) and
// returns the exit status.
int run_compiler(int argc, const char* const* argv);

// Ends the run at once with the given status (memory exhaustion).
[[noreturn]] void fatal_exit(int status);

// The exit statuses of a run, kept few: a script tells a faulty source (3) from
// trouble with the files or the command line (2).
constexpr int status_success = 0;
constexpr int status_no_memory = 1;     // the run ends at once
constexpr int status_file_trouble = 2;  // a file could not be used, or the command line
constexpr int status_source_errors = 3;

// ---- command_line.cpp: the options of a run and the names of its outputs -----------

// What the command line asks for. The options hold for every source, wherever they
// stand; "-I DIR" and "-msysv" take effect as they are read (the include
// directories, sysv_convention).
struct command_line {
    std::vector<const char*> sources;  // the arguments that are no options, in order
    const char* output_name;           // -o FILE, or null
    bool quiet;                        // -q
    bool show_help;                    // --help or -h
    bool show_version;                 // --version
    bool usable;  // false after a usage error, which has been said on standard error
};

// Reads the arguments after the program name. An option kc68 does not know is
// ignored, and named in a warning on standard error.
command_line read_command_line(int argc, const char* const* argv);

// The usage text and the version, for the console.
std::string_view usage_text();
std::string_view version_text();

// The name of an output of the source `path`: for DIR/BASE, DIR/STEM followed by
// the suffix, STEM being BASE up to its first dot (the whole of BASE when it has
// none). The directory part is kept as written, dots and all.
std::string output_file_name(std::string_view path, std::string_view suffix);

// ---- pools.cpp: the memory pools ----------------------------------------------------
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
//
// All that real storage (the chunks of both pools and of the storage arenas) comes
// from one range of address space reserved once for the run below
// pool_record_span, so that a record can be named by a 32-bit number: its address
// in units of pool_record_alignment (see node_link in expr/expr.h). Running out of
// the range is running out of memory, as when the system refuses a chunk.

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

// The addresses that 32-bit record numbers reach, which the range of pool storage
// lies below: the number of a record is its address divided by
// pool_record_alignment, and a null pointer's number is 0.
constexpr uintptr_t pool_record_span = uintptr_t{1} << 35;

// The number of a record of a pool, and the record of a number, converted by a
// shift: null is 0 both ways.
inline uint32_t pool_record_number(const void* record) {
    const auto at = reinterpret_cast<uintptr_t>(record);
    assert(at < pool_record_span && at % pool_record_alignment == 0);
    return static_cast<uint32_t>(at / pool_record_alignment);
}

template <class T>
T* pool_record_at(uint32_t number) {
    return reinterpret_cast<T*>(uintptr_t{number} * pool_record_alignment);
}

struct arena_chunk;

// Real bytes a record may take for each byte it is charged. The newest chunk of a
// pool always has this many real bytes for every charged byte still free in the
// current block, so a record that fits the block also fits the chunk.
constexpr size_t pool_room_per_charged_byte = 8;

// One pool: the charged accounting of its blocks and the chunks of real storage
// its records live in, the newest first.
struct memory_pool {
    // Charged bytes still free in the current block (0 to pool_block_size). It is
    // kept in 32 bits so that the fast paths subtract a charge and test the sign of
    // what is left in one step, rather than compare first and subtract afterwards.
    int32_t free_bytes;
    int32_t blocks;             // blocks taken since the pool was last released
    arena_chunk* chunks;        // newest first
    unsigned char* free_space;  // the unused space of the newest chunk
    unsigned char* space_end;
    const char* exhausted_message;
    size_t chunk_bytes;  // the capacity of all its chunks together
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

// The pool that global_alloc_level selects, kept beside it wherever the level is
// set (pool_scope, reset_pools): nearly every record is taken from it, and a
// pointer is one load where the level is a load, a test and a choice.
extern memory_pool* level_pool;

inline memory_pool* pool_of_level(int16_t level) {
    return level > 0 ? &global_pool : &local_pool;
}

// The pool that allocations come from.
inline memory_pool& selected_pool() {
    return *level_pool;
}

// Selects the pool that records come from for as long as it lives, and restores
// the choice it found when it goes out of scope. A record that must outlive the
// function being compiled is made under pool_scope in_global(global_pool); a
// function definition is read under pool_scope in_function(local_pool). Nothing
// else changes global_alloc_level.
struct [[nodiscard]] pool_scope {
    explicit pool_scope(const memory_pool& pool) : saved_level(global_alloc_level) {
        global_alloc_level = &pool == &global_pool ? 1 : 0;
        level_pool = pool_of_level(global_alloc_level);
    }
    ~pool_scope() {
        global_alloc_level = saved_level;
        level_pool = pool_of_level(saved_level);
    }
    pool_scope(const pool_scope&) = delete;
    pool_scope& operator=(const pool_scope&) = delete;

    int16_t saved_level;
};

// Records that fit the current block of the pool, `left` being the pool's free
// bytes after their charge, carved from its newest chunk (see pool_take).
inline void* pool_carve_leaving(memory_pool& p, int32_t left, size_t real) {
    p.free_bytes = left;
    void* space = p.free_space;
    p.free_space += real;
    return space;
}

// Records that fit the current block of the pool, charged and carved from its
// newest chunk (see pool_take).
inline void* pool_carve(memory_pool& p, int16_t charged, size_t real) {
    return pool_carve_leaving(p, p.free_bytes - charged, real);
}

// Space for records that fit the current block of the selected pool, charged and
// carved from the newest chunk (which has room for them, `real` being at most
// pool_room_per_charged_byte times `charged`); none when they do not fit, and the
// caller then goes to pool_reserve_record. Several records taken together here are
// charged and placed exactly as one after another.
inline void* pool_take(int16_t charged, size_t real) {
    // Nearly every request fits, so this path is taken inline.
    memory_pool& p = selected_pool();
    const int32_t left = p.free_bytes - charged;
    if (left < 0) return nullptr;
    return pool_carve_leaving(p, left, real);
}

// Space for one record of type T, not yet initialized.
template <class T>
void* pool_space() {
    static_assert(alignof(T) <= pool_record_alignment);
    static_assert(pool_takes<T>);
    // The fit is tested here rather than through pool_take, so that the common
    // path does not test the space it got once more.
    memory_pool& p = selected_pool();
    const int32_t left = p.free_bytes - pool_charge<T>;
    if (left < 0) [[unlikely]]
        return pool_reserve_record(T::design_size, sizeof(T));
    return pool_carve_leaving(p, left, pool_room<T>);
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

// Charges records that fit the current block of the selected pool without taking
// storage from it, for records whose storage lives in a storage arena (below);
// false, with nothing charged, when they do not fit the block.
inline bool charge_within_block(int16_t charged) {
    memory_pool& p = selected_pool();
    const int32_t left = p.free_bytes - charged;
    if (left < 0) return false;
    p.free_bytes = left;
    return true;
}

// Charges a record to the selected pool without taking storage from it, starting a
// new block when it does not fit the current one: the pool's blocks, and so its
// release report, go exactly as if the record had been taken from it.
void charge_selected_pool(int16_t charged);

// Storage that is not charged to the pool accounting (indexes kept beside the
// records), from the pool that holds `resident`, so that it is released with the
// records it serves.
void* pool_reserve_beside(const void* resident, size_t real);

// Manual poisoning of storage that is handed out again (the storage arenas below)
// in a build with the address sanitizer, so that a record used after its storage was
// emptied is reported where it is used; nothing in any other build.
#if defined(__SANITIZE_ADDRESS__)
#define KC68_POISONS_STORAGE 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KC68_POISONS_STORAGE 1
#endif
#endif
#ifdef KC68_POISONS_STORAGE
extern "C" void __asan_poison_memory_region(void const volatile* addr, size_t size);
extern "C" void __asan_unpoison_memory_region(void const volatile* addr, size_t size);
inline void poison_storage(const void* space, size_t size) {
    __asan_poison_memory_region(space, size);
}
inline void unpoison_storage(const void* space, size_t size) {
    __asan_unpoison_memory_region(space, size);
}
#else
inline void poison_storage(const void*, size_t) {}
inline void unpoison_storage(const void*, size_t) {}
#endif

// A storage arena: real storage charged to no pool, which its owner empties in one
// stroke when every record in it is done with. The instruction records of a function
// and their operand copies live in one from the moment they are emitted until they
// are written (output/instructions.cpp), the code generator's operands and nodes in
// the scratch storage below; their charges still go to the local pool.
struct storage_arena {
    arena_chunk* chunks;  // newest first
    unsigned char* free_space;
    unsigned char* space_end;
    arena_chunk* spare;  // emptied chunks kept for what comes next
    size_t chunk_bytes;  // the capacity of `chunks` together
    // While set, further space is carved from this pool's storage (charged to
    // nothing, and in no chunk of the arena), where it stays until the pool is
    // released: for records that all live as long as the pool's anyway.
    memory_pool* lender;
};

// Takes a new chunk for `real` bytes (a multiple of pool_record_alignment): a spare
// one where one has room, else a fresh one, of the large size once the arena holds
// as much as a local pool that takes large chunks.
void* arena_storage_in_new_chunk(storage_arena& arena, size_t real);

// `real` bytes (a multiple of pool_record_alignment) of the arena, not cleared.
inline void* arena_storage(storage_arena& arena, size_t real) {
    if (static_cast<size_t>(arena.space_end - arena.free_space) < real) [[unlikely]]
        return arena_storage_in_new_chunk(arena, real);
    void* space = arena.free_space;
    arena.free_space += real;
    unpoison_storage(space, real);
    return space;
}

// Empties the arena; its oldest chunk is kept for what comes next, the other chunks
// are given back (the large ones kept for the local pool, see pools.cpp).
void empty_arena(storage_arena& arena);

// Empties the arena and keeps all its chunks for what comes next: for an arena that
// is emptied many times within one function.
void rewind_arena(storage_arena& arena);

// Whether the address lies in storage the arena has handed out since it was last
// emptied.
bool arena_holds(const storage_arena& arena, const void* address);

// The scratch storage of the function being compiled: two arenas for records that
// are dead long before the function ends. While the register pass runs, the places
// it records live in older_scratch; from the frame set-up to the function's end the
// code generator's operands and the nodes it makes live in scratch_storage, charged
// to the selected pool as if they were taken from it. Once a piece of the
// instruction list is written the two take turns (see write_finished_instructions),
// so that the code generator's records pass through the same few chunks.
extern storage_arena scratch_storage;
extern storage_arena older_scratch;

// The newest chunk of the scratch storage always has scratch_room_per_charged_byte
// real bytes for every charged byte still free in the current blocks of the two
// pools, as a pool's own newest chunk has room for its block, so that a record whose
// charge fits the current block of its pool also fits the chunk. Pools keep it when
// they start a block; whoever empties scratch_storage calls this afterwards.
void keep_scratch_room();

// The most real bytes a record of the scratch storage may take for each byte it is
// charged (an operand takes 16 for 8, an expression node 16 for 6), which
// scratch_space checks for every type it is given.
constexpr size_t scratch_room_per_charged_byte = 4;

// Space for one record of type T in the scratch storage, charged to the selected
// pool exactly as pool_space<T> charges it.
template <class T>
void* scratch_space() {
    static_assert(alignof(T) <= pool_record_alignment);
    static_assert(pool_room<T> <= scratch_room_per_charged_byte * pool_charge<T>);
    memory_pool& p = selected_pool();
    const int32_t left = p.free_bytes - pool_charge<T>;
    if (left < 0) [[unlikely]] {
        charge_selected_pool(pool_charge<T>);
        return arena_storage(scratch_storage, pool_room<T>);
    }
    p.free_bytes = left;
    // Within the room the charge keeps (see keep_scratch_room).
    void* space = scratch_storage.free_space;
    scratch_storage.free_space += pool_room<T>;
    unpoison_storage(space, pool_room<T>);
    return space;
}

// A copy of the text with its terminating zero, in the selected pool.
char* save_string(std::string_view text);

// Frees the local pool, empties `local_symbols` (which lives in it) and the names
// its expression nodes refer to (node_names), and reports the bytes on the console.
void release_local_pool();

// Frees the global pool, empties the lists that live in it (global_symbols,
// macro_table, tag_table, literal_pool) and reports the bytes on the console.
void release_global_pool();

// Frees both pools silently and returns the pools to their start state; used when a
// whole compilation is thrown away (the fuzz target runs many in one process).
void reset_pools();

// ---- symbols.cpp: the symbol tables -------------------------------------------------
// Symbol tables: every name the compiler knows is a `symbol` on a `symbol_list`
// kept in declaration order.

struct type_desc;

enum storage_class : int16_t {
    storage_static = 0,           // value: label number of the object
    storage_auto = 1,             // value: offset from the frame pointer
    storage_global = 2,           // value: data offset (informative)
    storage_external = 3,         // value: not used
    storage_type = 4,             // tags in the tag table
    storage_constant = 5,         // value: enumeration constant
    storage_member = 6,           // value: byte offset in the structure
    storage_label = 7,            // value: label number of a defined label
    storage_undefined_label = 8,  // value: label number, label not yet defined
};

struct symbol {
    symbol* next;      // next symbol of the same list
    const char* name;  // zero-terminated pool copy
    int16_t storage;   // storage_class
    int32_t value;     // by storage class, see above
    type_desc* type;   // null for labels and macros
    const char* text;  // a macro's replacement text
    uint32_t hash = 0;  // name_hash of the name, set by add_symbol
    int32_t name_index = -1;  // its place in node_names (expr.h) when a node last referred to it
    static constexpr int16_t design_size = 12;
};

struct symbol_index;

// A list in declaration order. Once it holds more than a few symbols, a hash index
// by name is kept beside it, in the pool the list's symbols live in. Assigning an
// empty list drops the index with the entries.
struct symbol_list {
    symbol* head;
    symbol* tail;  // valid only while head is not null
    uint32_t count;
    symbol_index* index;
    static constexpr int16_t design_size = 4;
};

extern symbol_list global_symbols;
extern symbol_list local_symbols;
extern symbol_list macro_table;
// tag_table is declared with the type descriptors (decl/decl.h).

// The hash by which names are looked up, taken one character at a time so that
// the scanner can compute it while it reads a name: name_hash_start, then
// name_hash_step for every character.
constexpr uint32_t name_hash_start = 2166136261u;
constexpr uint32_t name_hash_step(uint32_t hash, unsigned char c) {
    return (hash ^ c) * 16777619u;
}
uint32_t name_hash(const char* name);

// First symbol of the list whose name equals the given name, or null.
symbol* find_symbol(const char* name, const symbol_list& list);

// The same, for a name whose name_hash is known already.
symbol* find_symbol_hashed(const char* name, uint32_t hash, const symbol_list& list);

// Starts bringing in the slot of the list's index where a search for a name of
// this hash begins, when the list has an index. A declaration calls it as soon as
// it has read the name, so that the slot, far away in a long list's index, arrives
// while the rest of the declarator is read.
void prefetch_symbol_slot(const symbol_list& list, uint32_t hash);

// The local table first, then the global table.
symbol* lookup_symbol(const char* name);
symbol* lookup_symbol_hashed(const char* name, uint32_t hash);

// Appends the symbol; a name already in the list reports error 5 and leaves the
// list unchanged. Returns true when the symbol was appended.
bool add_symbol(symbol* s, symbol_list& list);

// The same for a symbol whose `hash` is set already to the name_hash of its name.
bool add_hashed_symbol(symbol* s, symbol_list& list);

// Empty the tables whose symbols go with the local pool (local_symbols) and with
// the global pool (global_symbols and macro_table); the pools call them when they
// are released.
void empty_local_symbols();
void empty_file_symbols();
