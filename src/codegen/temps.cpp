// Temporary registers: %d0-%d2 and %a0-%a1 used as two stacks of unlimited depth.
// The temporary at depth k of the data stack lives in %d(k mod 3), that of the
// address stack in %a(k mod 2). A register that is needed again while it still holds
// a shallower value is pushed onto the machine stack first; the value is popped back
// only when an instruction is about to use it.
#include <vector>

#include "codegen/codegen_internal.h"
#include "driver/pools.h"

int16_t data_temp_depth = 0;
int16_t addr_temp_depth = 0;
int16_t data_window_top = 2;
int16_t addr_window_top = 1;

constexpr int16_t data_temp_count = 3;
constexpr int16_t addr_temp_count = 2;

// Every push of the current statement, in the order emitted: the entry and the
// depth whose allocation caused it (the pushed value is that of depth - count).
struct push_record {
    instruction* entry;
    int16_t depth;
    bool data;
};
static std::vector<push_record> push_log;

operand* new_operand() {
    return pool_new<operand>();
}

bool occupies_data_temp(const operand* op) {
    return op != nullptr && op->mode == mode_data_reg && op->reg >= 0 && op->reg < data_temp_count;
}

bool occupies_addr_temp(const operand* op) {
    return op != nullptr && op->mode != mode_data_reg && op->mode != mode_absolute &&
           op->mode != mode_immediate && op->reg >= 0 && op->reg < addr_temp_count;
}

void reset_temps() {
    data_temp_depth = 0;
    addr_temp_depth = 0;
    data_window_top = data_temp_count - 1;
    addr_window_top = addr_temp_count - 1;
    push_log.clear();
}

// Takes the next depth of one temporary stack, pushing the value that still sits in
// its register when that register belongs to a live shallower depth.
static operand* alloc_temp(int16_t& depth, int16_t& window_top, int16_t count, int8_t mode) {
    operand* t = new_operand();
    t->mode = mode;
    t->reg = static_cast<int8_t>(depth % count);
    t->temp_depth = depth;
    if (depth > window_top) {
        instruction* push = emit_instruction(opc_move, 4, t, &push_operand);
        push_log.push_back(push_record{push, depth, mode == mode_data_reg});
        window_top = depth;
    }
    ++depth;
    return t;
}

operand* alloc_data_temp() {
    return alloc_temp(data_temp_depth, data_window_top, data_temp_count, mode_data_reg);
}

operand* alloc_addr_temp() {
    return alloc_temp(addr_temp_depth, addr_window_top, addr_temp_count, mode_addr_reg);
}

void free_temp(const operand* op) {
    if (op == nullptr || op->mode == mode_absolute || op->mode == mode_immediate) return;
    if (occupies_data_temp(op)) {
        --data_temp_depth;
    } else if (occupies_addr_temp(op)) {
        --addr_temp_depth;
    }
}

void restore_temp(const operand* op) {
    if (occupies_data_temp(op)) {
        if (op->temp_depth <= data_window_top - data_temp_count) {
            operand* r = make_data_reg(op->reg);
            emit_instruction(opc_move, 4, &pop_operand, r);
            --data_window_top;
        }
    } else if (occupies_addr_temp(op)) {
        if (op->temp_depth <= addr_window_top - addr_temp_count) {
            operand* r = make_addr_reg(op->reg);
            emit_instruction(opc_move, 4, &pop_operand, r);
            --addr_window_top;
        }
    }
}

temp_mark mark_temps() {
    return temp_mark{instruction_list.tail != nullptr && instruction_list.head != nullptr
                         ? instruction_list.tail
                         : nullptr,
                     push_log.size(), data_temp_depth, addr_temp_depth};
}

static void unlink_entry(instruction* entry) {
    if (entry->prev != nullptr) {
        entry->prev->next = entry->next;
    } else {
        instruction_list.head = entry->next;
    }
    if (entry->next != nullptr) {
        entry->next->prev = entry->prev;
    } else {
        instruction_list.tail = entry->prev;
    }
}

static void link_after(instruction* place, instruction* entry) {
    entry->prev = place;
    entry->next = place != nullptr ? place->next : instruction_list.head;
    if (entry->next != nullptr) {
        entry->next->prev = entry;
    } else {
        instruction_list.tail = entry;
    }
    if (place != nullptr) {
        place->next = entry;
    } else {
        instruction_list.head = entry;
    }
}

void hoist_outer_pushes(const temp_mark& mark) {
    instruction* place = mark.before;
    for (size_t k = mark.pushes; k < push_log.size(); ++k) {
        push_record& push = push_log[k];
        int16_t pushed =
            static_cast<int16_t>(push.depth - (push.data ? data_temp_count : addr_temp_count));
        bool outer = pushed < (push.data ? mark.data_depth : mark.addr_depth);
        if (!outer) continue;
        if (push.entry != (place != nullptr ? place->next : instruction_list.head)) {
            unlink_entry(push.entry);
            link_after(place, push.entry);
        }
        place = push.entry;
    }
}
