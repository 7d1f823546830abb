// Statement and function code: the frame set-up, each statement of the body, the
// switch dispatch through the run-time routine c%switch, and the return sequence.
#include "codegen/codegen_internal.h"
#include "decl/decl.h"
#include "driver/driver.h"
#include "lexer/lexer.h"
#include "optimize/optimize.h"

bool sysv_convention = false;

namespace {

// Label numbers of the function being compiled; -1 when there is none. break and
// continue follow C: break leaves the innermost loop or switch, continue goes to the
// next iteration of the innermost loop. A target the loop patterns have no label
// for (the step of a for, the condition or the end of a do) is marked lazy_label
// and takes a number only when a break or continue uses it, so that code without
// them is exactly what the patterns give.
int32_t break_label = -1;
int32_t continue_label = -1;
int32_t exit_label = -1;

void emit_branch_to(int32_t label) {
    emit_instruction(opc_bra, 0, make_label_operand(label), nullptr);
}

// A branch to break_label or continue_label; error 24 where there is no target.
void gen_jump_statement(int32_t& target) {
    if (target == -1) {
        report_error(err_bad_jump_target);
        return;
    }
    if (target == lazy_label) target = new_label();
    emit_branch_to(target);
}

// Places a lazily taken label if a break or continue has taken it.
void place_if_taken(int32_t label) {
    if (label != lazy_label && label != -1) emit_label(label);
}

void gen_expression_statement(expr_node* expr) {
    reset_temps();
    gen_expr(expr, accept_any | value_ignored, natural_size(expr));
}

void gen_optional_expression(expr_node* expr) {
    reset_temps();
    if (expr != nullptr) gen_expr(expr, accept_any | value_ignored, natural_size(expr));
}

void gen_while(stmt_node* statement) {
    reset_temps();
    int32_t saved_break = break_label;
    int32_t saved_continue = continue_label;
    int32_t top = new_label();
    continue_label = top;
    emit_label(top);
    if (statement->body != nullptr) {
        int32_t bottom = new_label();
        break_label = bottom;
        reset_temps();
        gen_jump_if_false(statement->expr, bottom);
        gen_statements(statement->body);
        emit_branch_to(top);
        emit_label(bottom);
    } else {
        reset_temps();
        gen_jump_if_true(statement->expr, top);
    }
    break_label = saved_break;
    continue_label = saved_continue;
}

void gen_for(stmt_node* statement) {
    int32_t saved_break = break_label;
    int32_t saved_continue = continue_label;
    int32_t top = new_label();
    int32_t bottom = new_label();
    // continue goes to the step, which has a label of its own only when needed.
    continue_label = statement->step != nullptr ? lazy_label : top;
    gen_optional_expression(statement->init);
    emit_label(top);
    reset_temps();
    if (statement->expr != nullptr) gen_jump_if_false(statement->expr, bottom);
    if (statement->body != nullptr) {
        break_label = bottom;
        gen_statements(statement->body);
    }
    if (continue_label != top) place_if_taken(continue_label);
    gen_optional_expression(statement->step);
    emit_branch_to(top);
    break_label = saved_break;
    continue_label = saved_continue;
    emit_label(bottom);
}

void gen_do(stmt_node* statement) {
    int32_t saved_break = break_label;
    int32_t saved_continue = continue_label;
    int32_t top = new_label();
    continue_label = lazy_label;
    break_label = lazy_label;
    emit_label(top);
    gen_statements(statement->body);
    place_if_taken(continue_label);
    reset_temps();
    gen_jump_if_true(statement->expr, top);
    place_if_taken(break_label);
    break_label = saved_break;
    continue_label = saved_continue;
}

void gen_if(stmt_node* statement) {
    int32_t else_label = new_label();
    int32_t end_label = new_label();
    reset_temps();
    gen_jump_if_false(statement->expr, else_label);
    gen_statements(statement->body);
    if (statement->alt != nullptr) {
        emit_branch_to(end_label);
        emit_label(else_label);
        gen_statements(statement->alt);
        emit_label(end_label);
    } else {
        emit_label(else_label);
    }
}

// The dispatch calls c%switch with the value in %d0; the table after the call holds
// pairs of longs (clause address, case value), closed by (0, default address). Each
// clause's label number replaces its case value in extra.
void gen_switch(stmt_node* statement) {
    int32_t saved_break = break_label;
    int32_t end = new_label();
    break_label = end;

    int32_t label = new_label();
    reset_temps();
    operand* value = gen_expr(statement->expr, accept_dreg | need_temp, 4);
    if (value != nullptr && value->reg != 0) emit_instruction(opc_move, 4, value, make_data_reg(0));
    call_runtime_routine("c%switch");
    int32_t default_label = end;
    for (stmt_node* clause = statement->body; clause != nullptr; clause = clause->next) {
        if (clause->is_default != 0) {
            default_label = label;
        } else {
            emit_instruction(opc_dc, 4, make_label_operand(label),
                             make_number_operand(wrap16(clause->extra)));
            // The table of a switch of thousands of cases is written as it grows,
            // as the statements are (see gen_statements).
            write_finished_instructions();
        }
        clause->extra = label;
        if (clause->body != nullptr && clause->next != nullptr) label = new_label();
    }
    emit_instruction(opc_dc, 4, make_number_operand(0), make_label_operand(default_label));

    for (stmt_node* clause = statement->body; clause != nullptr; clause = clause->next) {
        if (clause->body != nullptr) {
            emit_label(clause->extra);
            gen_statements(clause->body);
        } else if (clause->next == nullptr) {
            emit_label(clause->extra);
        }
    }
    emit_label(end);
    break_label = saved_break;
}

}  // namespace

void gen_statements(stmt_node* first) {
    for (stmt_node* statement = first; statement != nullptr; statement = statement->next) {
        prefetch_statement(statement->next);
        switch (statement->kind) {
            case stmt_expr:
                gen_expression_statement(statement->expr);
                break;
            case stmt_while:
                gen_while(statement);
                break;
            case stmt_for:
                gen_for(statement);
                break;
            case stmt_do:
                gen_do(statement);
                break;
            case stmt_if:
                gen_if(statement);
                break;
            case stmt_switch:
                gen_switch(statement);
                break;
            case stmt_goto:
                emit_branch_to(statement->extra);
                break;
            case stmt_break:
                gen_jump_statement(break_label);
                break;
            case stmt_continue:
                gen_jump_statement(continue_label);
                break;
            case stmt_label:
                emit_label(statement->extra);
                break;
            case stmt_return:
                gen_return(statement);
                break;
            default:
                console_diag("DIAG - unknown statement.\n");
                break;
        }
        // Nothing that the next statements generate changes the code before them, so
        // a long function's code is improved and written as it grows (but with -msysv,
        // see write_finished_instructions).
        write_finished_instructions();
    }
}

void gen_return(stmt_node* statement) {
    if (statement != nullptr && statement->expr != nullptr) {
        reset_temps();
        operand* value = gen_expr(statement->expr, accept_any, 4);
        if (value != nullptr && !(is_data_reg(value) && value->reg == 0)) {
            emit_instruction(opc_move, 4, value, make_data_reg(0));
        }
    }
    if (exit_label == -1) {
        exit_label = new_label();
        emit_label(exit_label);
        if (sysv_convention) emit_instruction(opc_move, 4, make_data_reg(0), make_addr_reg(0));
        if (saved_register_mask != 0) {
            emit_instruction(opc_movem, 4, &pop_operand, make_register_mask(saved_register_mask));
        }
        emit_instruction(opc_unlk, 0, make_addr_reg(6), nullptr);
        emit_instruction(opc_rts, 0, nullptr, nullptr);
    } else {
        emit_branch_to(exit_label);
    }
}

namespace {

// The bits of %d2 in the two masks of movm: saved to -(%a7), restored from (%a7)+.
constexpr uint16_t d2_save_bit = 1u << (15 - 2);
constexpr uint16_t d2_restore_bit = 1u << 2;

bool names_d2(const operand* op) {
    if (op == nullptr) return false;
    switch (op->mode) {
        case mode_data_reg:
        case mode_pc_index:
            return op->reg == 2;
        case mode_index_data:
            return op->index_reg == 2;
        default:
            return false;
    }
}

bool is_register_move(const instruction* entry, const operand& stack) {
    const operand* side =
        entry->operand1->mode == mode_register_mask ? entry->operand2 : entry->operand1;
    return entry->opcode == opc_movem && side->mode == stack.mode && side->reg == stack.reg;
}

// With -msysv, a function whose code names %d2 keeps it for its caller. Which
// registers the code names is known only once the whole body is generated, so %d2
// joins the save and restore of the register variables afterwards, or is saved
// after the link and restored before the unlk on its own.
void keep_d2_for_caller() {
    instruction* link = nullptr;
    instruction* unlink = nullptr;
    bool used = false;
    for (instruction* entry = instruction_list.head; entry != nullptr; entry = entry->next) {
        if (entry->opcode == opc_link && link == nullptr) link = entry;
        if (entry->opcode == opc_unlk) unlink = entry;
        used = used || names_d2(entry->operand1) || names_d2(entry->operand2);
    }
    if (!used || link == nullptr || unlink == nullptr) return;
    instruction* save = link->next;
    if (save != nullptr && is_register_move(save, push_operand)) {
        save->operand1->mask = static_cast<uint16_t>(save->operand1->mask | d2_save_bit);
        for (instruction* entry = save->next; entry != nullptr; entry = entry->next) {
            if (entry->opcode == opc_movem && is_register_move(entry, pop_operand))
                entry->operand2->mask =
                    static_cast<uint16_t>(entry->operand2->mask | d2_restore_bit);
        }
        return;
    }
    // The unlk follows the link, so the link has a next entry.
    emit_instruction_before(link->next, opc_movem, 4, make_register_mask(d2_save_bit),
                            &push_operand);
    emit_instruction_before(unlink, opc_movem, 4, &pop_operand, make_register_mask(d2_restore_bit));
}

}  // namespace

void gen_function_code(stmt_node* body) {
    break_label = -1;
    continue_label = -1;
    exit_label = -1;
    reset_temps();
    start_function_scratch();
    // The frame holds at most 32768 bytes here (a larger one is refused before), so
    // its negated size fits link's 16-bit displacement.
    if ((frame_size & 1) != 0) ++frame_size;
    emit_instruction(opc_link, 0, make_addr_reg(6), make_immediate(wrap16(-int64_t{frame_size})));
    allocate_register_variables(body);
    // The places the register pass recorded are done with.
    rewind_arena(older_scratch);
    gen_statements(body);
    gen_return(nullptr);
    if (sysv_convention) keep_d2_for_caller();
}

void call_runtime_routine(const char* name) {
    symbol* routine = lookup_symbol(name);
    if (routine == nullptr) routine = declare_external_function(name, name_as_given);
    emit_instruction(opc_jsr, 0, make_absolute(scratch_name_node(routine)), nullptr);
}
