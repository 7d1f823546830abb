// Temporary registers: %d0-%d2 and %a0-%a1 used as two stacks of unlimited depth.
// The temporary at depth k of the data stack lives in %d(k mod 3), that of the
// address stack in %a(k mod 2). A register that is needed again while it still holds
// a shallower value is pushed onto the machine stack first; the value is popped back
// only when an instruction is about to use it.
//
// Both stacks spill onto the one machine stack, so the values of the two classes
// may lie there interleaved, and a value may have to come back while a value of
// the other class was pushed after it. Such a value is then read in place, from
// its slot below the top; its slot stays on the stack, marked dead, until the
// values above it have been popped, and is dropped together with every other dead
// slot that a pop uncovers. Pushes and pops therefore always pair up.
#include <vector>

#include "codegen/codegen_internal.h"
#include "driver/driver.h"

int16_t data_temp_depth = 0;
int16_t addr_temp_depth = 0;
int16_t data_window_top = 2;
int16_t addr_window_top = 1;

namespace {

// Every push of the current statement, in the order emitted: the entry and the
// depth whose allocation caused it (the pushed value is that of depth - count).
struct push_record {
    instruction* entry;
    int16_t depth;
    bool data;
};
std::vector<push_record> push_log;

// The machine stack of the current statement as the emitted code leaves it, bottom
// first: one slot per pushed value. A dead slot held a value that has been read in
// place and is dropped when the slots above it are gone.
struct stack_slot {
    bool data;
    int16_t depth;  // the depth of the value pushed
    bool dead;
};
std::vector<stack_slot> machine_stack;

// The conditional constructs being generated, outermost first. A push of a value
// that was live before a construct began is moved to the construct's start (see
// hoist_outer_pushes), so its slot lies below every slot pushed inside the
// construct: slot_base is where such a slot goes on the machine stack.
struct open_construct {
    int16_t data_depth;
    int16_t addr_depth;
    size_t slot_base;
};
std::vector<open_construct> open_constructs;

// Whether any of the three logs above may hold something: most statements push
// nothing and open no construct, and leave them empty.
bool logs_in_use = false;

}  // namespace

void reset_temps() {
    data_temp_depth = 0;
    addr_temp_depth = 0;
    data_window_top = data_temp_count - 1;
    addr_window_top = addr_temp_count - 1;
    if (!logs_in_use) return;
    push_log.clear();
    machine_stack.clear();
    open_constructs.clear();
    logs_in_use = false;
}

namespace {

// Records the slot of a pushed value: on top, or, when the push will be moved to
// the start of an open construct, at that construct's place (the outermost
// construct before which the value was live, since each enclosing construct moves
// it once more).
void record_push(bool data, int16_t pushed) {
    size_t at = machine_stack.size();
    for (size_t c = 0; c < open_constructs.size(); ++c) {
        open_construct& construct = open_constructs[c];
        if (pushed < (data ? construct.data_depth : construct.addr_depth)) {
            at = construct.slot_base;
            for (size_t inner = c; inner < open_constructs.size(); ++inner)
                ++open_constructs[inner].slot_base;
            break;
        }
    }
    machine_stack.insert(machine_stack.begin() + static_cast<std::ptrdiff_t>(at),
                         stack_slot{data, pushed, false});
}

void remove_slot(size_t index) {
    machine_stack.erase(machine_stack.begin() + static_cast<std::ptrdiff_t>(index));
    for (open_construct& construct : open_constructs) {
        if (construct.slot_base > index) --construct.slot_base;
    }
}

// Drops the dead slots that have come to the top, in one add to the stack
// pointer. Inside a construct only slots pushed within it are dropped, so that
// every path through the construct leaves the stack alike.
void drop_dead_slots() {
    size_t floor = open_constructs.empty() ? 0 : open_constructs.back().slot_base;
    int16_t dropped = 0;
    while (machine_stack.size() > floor && machine_stack.back().dead) {
        remove_slot(machine_stack.size() - 1);
        ++dropped;
    }
    if (dropped != 0) {
        emit_instruction(opc_add, 4, make_immediate(static_cast<int16_t>(4 * dropped)),
                         make_addr_reg(7));
    }
}

// Brings the pushed value of the given depth back into its register: a pop when
// its slot is on top, else a read in place that leaves the slot dead.
void bring_back(bool data, int16_t depth, operand* reg) {
    size_t index = machine_stack.size();
    bool found = false;
    while (index > 0 && !found) {
        --index;
        const stack_slot& slot = machine_stack[index];
        found = !slot.dead && slot.data == data && slot.depth == depth;
    }
    size_t above = found ? machine_stack.size() - 1 - index : 0;
    if (above == 0) {
        emit_instruction(opc_move, 4, &pop_operand, reg);
        if (found) remove_slot(index);
        drop_dead_slots();
        return;
    }
    operand* slot = new_operand();
    slot->mode = mode_displacement;
    slot->reg = 7;
    slot->value = scratch_value_node(node_const, static_cast<int16_t>(4 * above));
    emit_instruction(opc_move, 4, slot, reg);
    machine_stack[index].dead = true;
}

// Pushes the value of the shallower depth that still sits in the register of the
// new temporary. Kept out of line: most temporaries need no push.
[[gnu::noinline]] void push_register(const operand* temp, int16_t count) {
    logs_in_use = true;
    const bool data = temp->mode == mode_data_reg;
    instruction* push = emit_instruction(opc_move, 4, temp, &push_operand);
    push_log.push_back(push_record{push, temp->temp_depth, data});
    record_push(data, static_cast<int16_t>(temp->temp_depth - count));
}

// Takes the next depth of one temporary stack, pushing the value that still sits in
// its register when that register belongs to a live shallower depth.
operand* alloc_temp(int16_t& depth, int16_t& window_top, int16_t count, int8_t mode) {
    operand* temp = new_filled_operand(mode, static_cast<int8_t>(depth % count), depth, nullptr);
    if (depth > window_top) {
        push_register(temp, count);
        window_top = depth;
    }
    ++depth;
    return temp;
}

}  // namespace

operand* alloc_data_temp() {
    return alloc_temp(data_temp_depth, data_window_top, data_temp_count, mode_data_reg);
}

operand* alloc_addr_temp() {
    return alloc_temp(addr_temp_depth, addr_window_top, addr_temp_count, mode_addr_reg);
}

void save_temps_for_call() {
    // At the shallow depths of most calls every temporary's register is free to
    // take: nothing is pushed, and the five records are only charged to the pool,
    // together when they fit its current block, else one after another; they need
    // no storage.
    constexpr int16_t count = addr_temp_count + data_temp_count;
    if (addr_temp_depth + (addr_temp_count - 1) <= addr_window_top &&
        data_temp_depth + (data_temp_count - 1) <= data_window_top) {
        if (charge_within_block(static_cast<int16_t>(count * pool_charge<operand>))) return;
        for (int16_t k = 0; k < count; ++k)
            charge_selected_pool(pool_charge<operand>);
        return;
    }
    operand* saved[count] = {
        alloc_addr_temp(), alloc_addr_temp(), alloc_data_temp(), alloc_data_temp(),
        alloc_data_temp()};
    for (operand* temp : saved)
        free_temp(temp);
}

void bring_back_data_temp(const operand* op) {
    bring_back(true, static_cast<int16_t>(data_window_top - data_temp_count),
               make_data_reg(op->reg));
    --data_window_top;
}

void bring_back_addr_temp(const operand* op) {
    bring_back(false, static_cast<int16_t>(addr_window_top - addr_temp_count),
               make_addr_reg(op->reg));
    --addr_window_top;
}

temp_mark mark_temps() {
    logs_in_use = true;
    open_constructs.push_back(
        open_construct{data_temp_depth, addr_temp_depth, machine_stack.size()});
    return temp_mark{instruction_list.tail != nullptr && instruction_list.head != nullptr
                         ? instruction_list.tail
                         : nullptr,
                     push_log.size(), data_temp_depth, addr_temp_depth};
}

namespace {

void unlink_entry(instruction* entry) {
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

void link_after(instruction* place, instruction* entry) {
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

}  // namespace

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
    if (!open_constructs.empty()) open_constructs.pop_back();
    drop_dead_slots();
}
