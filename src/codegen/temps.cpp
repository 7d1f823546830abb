// Temporary registers: %d0-%d2 and %a0-%a1 used as two stacks of unlimited depth.
// The temporary at depth k of the data stack lives in %d(k mod 3), that of the
// address stack in %a(k mod 2). A register that is needed again while it still holds
// a shallower value is pushed onto the machine stack first; the value is popped back
// only when an instruction is about to use it.
#include "codegen/codegen_internal.h"
#include "driver/pools.h"

int16_t data_temp_depth = 0;
int16_t addr_temp_depth = 0;
int16_t data_window_top = 2;
int16_t addr_window_top = 1;

constexpr int16_t data_temp_count = 3;
constexpr int16_t addr_temp_count = 2;

operand* new_operand() { return pool_new<operand>(); }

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
}

// Takes the next depth of one temporary stack, pushing the value that still sits in
// its register when that register belongs to a live shallower depth.
static operand* alloc_temp(int16_t& depth, int16_t& window_top, int16_t count, int8_t mode) {
    operand* t = new_operand();
    t->mode = mode;
    t->reg = static_cast<int8_t>(depth % count);
    t->temp_depth = depth;
    if (depth > window_top) {
        emit_instruction(opc_move, 4, t, &push_operand);
        window_top = depth;
    }
    ++depth;
    return t;
}

operand* alloc_data_temp() { return alloc_temp(data_temp_depth, data_window_top, data_temp_count, mode_data_reg); }

operand* alloc_addr_temp() { return alloc_temp(addr_temp_depth, addr_window_top, addr_temp_count, mode_addr_reg); }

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
