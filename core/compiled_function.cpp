// Analyses a code table into block operations and runs them. The analysis walks the codes once
// with the register stack held as references to values instead of numbers, which shows exactly
// which registers, memories and cells each operation reads; the run then applies each operation
// to a block of columns at a time (core/block_loops.inc), with the evaluator's arithmetic and
// domain checks.
#include "core/compiled_function.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <string_view>
#include <type_traits>

#include "core/exact_power.h"
#include "core/machine.h"
#include "core/opcode_rules.h"

namespace velmarin {
namespace {

// ---- analysis ----

// What a register, memory or cell holds during the analysed evaluation.
struct Ref {
    enum class Kind : std::uint8_t { carried, x, u, constant, node };
    Kind kind = Kind::carried;  // carried: left by an earlier evaluation, unknown here
    int index = 0;              // the constant or the node; for carried, the register it was in
    bool own() const { return kind != Kind::carried; }
};

struct Node {
    Opcode op = Opcode::end;
    Ref a;
    Ref b;
};

struct Analysis {
    explicit Analysis(const CodeTable& table) : code(table) {}

    const CodeTable& code;
    std::array<Ref, register_count + 1> registers{};  // R1..R10
    std::array<Ref, 4> memories{};                    // memory 1..3; carried until stored
    std::array<Ref, cell_count + 1> cells{};          // cells stored so far in the evaluation
    std::array<bool, cell_count + 1> stored_later{};  // cells some store_cell code writes
    std::array<Node, max_operations> nodes{};
    int node_count = 0;
    std::array<double, max_constants> constants{};
    int constant_count = 0;
    // Pushes minus drops so far: how far the values left by earlier evaluations have moved down.
    int shift = 0;

    void lift() {
        for (int r = register_count; r >= 2; --r) registers[r] = registers[r - 1];
        ++shift;
    }
    void drop() {
        for (int r = 2; r <= register_count - 1; ++r) registers[r] = registers[r + 1];
        --shift;
    }
    bool push(Ref value) {
        lift();
        registers[1] = value;
        return true;
    }
    Ref constant(double value) {
        constants[static_cast<std::size_t>(constant_count)] = value;
        return {Ref::Kind::constant, constant_count++};
    }
    Ref node(Opcode op, Ref a, Ref b = {}) {
        nodes[static_cast<std::size_t>(node_count)] = {op, a, b};
        return {Ref::Kind::node, node_count++};
    }
    // A cell read: what this evaluation stored there, or the translator's value when no code
    // ever stores it; a cell stored only further on holds the previous evaluation's value.
    bool read_cell(int k, Ref& out) {
        const auto c = static_cast<std::size_t>(k);
        if (cells[c].own()) {
            out = cells[c];
            return true;
        }
        if (stored_later[c]) return false;
        out = constant(code.cells[c]);
        return true;
    }
};

// One code. False when the function reads what an earlier evaluation left, or the code is no
// opcode. Every value left by an earlier evaluation must have moved down by the time the
// evaluation can end (a domain check or the end): then a run of ten evaluations pushes every
// such value out of the stack.
bool analyse(Analysis& s, int c, int& next_literal_cell) {
    auto& R = s.registers;
    const auto op = static_cast<Opcode>(c);
    const int operands = rule_operands(op);
    if (operands == 1) {
        if (!R[1].own() || s.shift < 1) return false;
        R[1] = s.node(op, R[1]);
        return true;
    }
    if (operands == 2) {
        if (!R[1].own() || !R[2].own() || s.shift < 1) return false;
        R[1] = s.node(op, R[2], R[1]);
        s.drop();
        return true;
    }
    switch (op) {
        case Opcode::x:
            return s.push({Ref::Kind::x, 0});
        case Opcode::u:
            return s.push({Ref::Kind::u, 0});
        case Opcode::t:
            return s.push(s.constant(variable_t));
        case Opcode::exch:
            if (!R[1].own() || !R[2].own()) return false;
            std::swap(R[1], R[2]);
            return true;
        case Opcode::next_literal: {
            Ref value;
            if (next_literal_cell > cell_count || !s.read_cell(next_literal_cell, value)) return false;
            ++next_literal_cell;
            return s.push(value);
        }
        case Opcode::sto1:
        case Opcode::sto2:
        case Opcode::sto3:
            if (!R[1].own()) return false;
            s.memories[static_cast<std::size_t>(c - code_of(Opcode::sto1) + 1)] = R[1];
            return true;
        case Opcode::rcl1:
        case Opcode::rcl2:
        case Opcode::rcl3: {
            const Ref value = s.memories[static_cast<std::size_t>(c - code_of(Opcode::rcl1) + 1)];
            return value.own() && s.push(value);
        }
        default:
            break;
    }
    if (is_push_cell(c)) {
        Ref value;
        return s.read_cell(c - code_of(Opcode::push_cell), value) && s.push(value);
    }
    if (is_store_cell(c)) {
        if (!R[1].own()) return false;
        s.cells[static_cast<std::size_t>(c - code_of(Opcode::store_cell))] = R[1];
        return true;
    }
    return false;  // y, v, the parenthesis tokens and every code that is no opcode
}

bool is_constant(const Analysis& s, Ref r, double value) {
    return r.kind == Ref::Kind::constant && s.constants[static_cast<std::size_t>(r.index)] == value;
}

// The operations whose failure ends an evaluation must run even when nothing uses their value.
bool can_fail(const Analysis& s, const Node& n) {
    if (!has_domain_check(n.op)) return false;
    if (n.op != Opcode::pow || n.b.kind != Ref::Kind::constant) return true;
    // With a negative base a power fails exactly when its exponent is not whole: a constant
    // exponent decides it for every column.
    return Rule<Opcode::pow>::fails(-1.0, s.constants[static_cast<std::size_t>(n.b.index)]);
}

// The codes up to the first end, walked once. Nothing when the function reads what an earlier
// evaluation left or meets a code that is no opcode, or when its result could be: a value left
// by an earlier evaluation, or one the function has not moved down at least one register, so
// that ten evaluations in a row would not push all of them out.
std::optional<Analysis> analyse_function(const CodeTable& code) {
    std::optional<Analysis> analysis(std::in_place, code);
    Analysis& s = *analysis;
    for (int r = 1; r <= register_count; ++r)
        s.registers[static_cast<std::size_t>(r)] = {Ref::Kind::carried, r};
    int end = code_positions + 1;  // the first end, or past position 100
    for (int p = 1; p <= code_positions; ++p) {
        if (code.codes[static_cast<std::size_t>(p)] == code_of(Opcode::end)) {
            end = p;
            break;
        }
    }
    for (int p = 1; p < end; ++p) {
        const int c = code.codes[static_cast<std::size_t>(p)];
        if (is_store_cell(c))
            s.stored_later[static_cast<std::size_t>(c - code_of(Opcode::store_cell))] = true;
    }
    int next_literal_cell = 1;
    for (int p = 1; p < end; ++p) {
        if (!analyse(s, code.codes[static_cast<std::size_t>(p)], next_literal_cell)) return std::nullopt;
    }
    if (!s.registers[1].own() || s.shift < 1) return std::nullopt;
    return analysis;
}

// ---- liveness ----

// Values that must be computed whatever else reads them: the result, and for the machine's
// final state everything else an evaluation leaves of its own.
struct Kept {
    std::array<Ref, register_count + 3 + cell_count> refs{};
    int count = 0;

    void add(Ref r) {
        if (r.own()) refs[static_cast<std::size_t>(count++)] = r;
    }
    std::span<const Ref> all() const { return std::span(refs).first(static_cast<std::size_t>(count)); }
};

// What an evaluation that runs to its end leaves of its own in the registers, memories and cells.
Kept left_behind(const Analysis& s) {
    Kept kept;
    for (int r = 1; r <= register_count; ++r) kept.add(s.registers[static_cast<std::size_t>(r)]);
    for (int m = 1; m <= 3; ++m) kept.add(s.memories[static_cast<std::size_t>(m)]);
    for (int c = 1; c <= cell_count; ++c) kept.add(s.cells[static_cast<std::size_t>(c)]);
    return kept;
}

struct Liveness {
    std::array<bool, max_operations> live{};  // the node must be computed
    // The last live node reading each node, max_operations when it is kept to the end, -1 when
    // nothing reads it.
    std::array<int, max_operations> last_use{};
};

// Only the kept values and the operations that can fail matter, with what they read.
Liveness find_live(const Analysis& s, std::span<const Ref> kept) {
    Liveness l;
    for (const Ref& r : kept) {
        if (r.kind == Ref::Kind::node) l.live[static_cast<std::size_t>(r.index)] = true;
    }
    for (int k = s.node_count - 1; k >= 0; --k) {
        const Node& n = s.nodes[static_cast<std::size_t>(k)];
        if (can_fail(s, n)) l.live[static_cast<std::size_t>(k)] = true;
        if (!l.live[static_cast<std::size_t>(k)]) continue;
        for (const Ref& r : {n.a, n.b}) {
            if (r.kind == Ref::Kind::node) l.live[static_cast<std::size_t>(r.index)] = true;
        }
    }
    l.last_use.fill(-1);
    for (int k = 0; k < s.node_count; ++k) {
        if (!l.live[static_cast<std::size_t>(k)]) continue;
        const Node& n = s.nodes[static_cast<std::size_t>(k)];
        for (const Ref& r : {n.a, n.b}) {
            if (r.kind == Ref::Kind::node) l.last_use[static_cast<std::size_t>(r.index)] = k;
        }
    }
    for (const Ref& r : kept) {
        if (r.kind == Ref::Kind::node) l.last_use[static_cast<std::size_t>(r.index)] = max_operations;
    }
    return l;
}

// ---- slot allocation ----

// Where each live node's value is kept while something still reads it.
struct Slots {
    std::array<int, max_operations> slot_of{};
    std::array<int, max_slots> holder{};  // the node a slot holds, -1 when free
};

Operand operand_of(const Slots& slots, Ref r) {
    switch (r.kind) {
        case Ref::Kind::x:
            return {Source::x, 0};
        case Ref::Kind::u:
            return {Source::u, 0};
        case Ref::Kind::constant:
            return {Source::constant, static_cast<std::uint8_t>(r.index)};
        default:
            return {Source::slot,
                    static_cast<std::uint8_t>(slots.slot_of[static_cast<std::size_t>(r.index)])};
    }
}

// One operation for every live node, in order, each writing a free slot; a slot is free again
// after the last operation that reads it. Nothing when more than max_slots values are alive at
// once.
std::optional<Slots> allocate_slots(const Analysis& s, const Liveness& l, CompiledFunction& f) {
    f.operation_count = 0;
    f.slot_count = 0;
    f.can_fail = false;
    Slots slots;
    slots.holder.fill(-1);
    for (int k = 0; k < s.node_count; ++k) {
        if (!l.live[static_cast<std::size_t>(k)]) continue;
        const Node& n = s.nodes[static_cast<std::size_t>(k)];
        // A fresh slot, never one of the operands': the powers read their operand again after
        // writing the products.
        const auto free_slot = std::find(slots.holder.begin(), slots.holder.end(), -1);
        if (free_slot == slots.holder.end()) return std::nullopt;
        const int slot = static_cast<int>(free_slot - slots.holder.begin());
        *free_slot = k;
        slots.slot_of[static_cast<std::size_t>(k)] = slot;
        f.slot_count = std::max(f.slot_count, slot + 1);

        Operation& o = f.operations[static_cast<std::size_t>(f.operation_count++)];
        o.op = n.op;
        o.a = operand_of(slots, n.a);
        o.b = operand_of(slots, n.b);
        o.out = static_cast<std::uint8_t>(slot);
        f.can_fail = f.can_fail || can_fail(s, n);
        if (n.op == Opcode::pow && n.a.kind != Ref::Kind::constant) {
            if (is_constant(s, n.b, 2.0)) o.kernel = Kernel::square_as_pow;
            if (is_constant(s, n.b, 3.0)) o.kernel = Kernel::cube_as_pow;
        }
        for (const Ref& r : {n.a, n.b}) {
            if (r.kind == Ref::Kind::node && l.last_use[static_cast<std::size_t>(r.index)] == k) {
                slots.holder[static_cast<std::size_t>(slots.slot_of[static_cast<std::size_t>(r.index)])] = -1;
            }
        }
        // A check whose value nothing reads needs its slot only while it runs.
        if (l.last_use[static_cast<std::size_t>(k)] < 0) slots.holder[static_cast<std::size_t>(slot)] = -1;
    }
    return slots;
}

// ---- what an evaluation leaves ----

// The registers, memories and cells after an evaluation that ran to its end. A value left by an
// earlier evaluation has moved down by the evaluation's shift, at least one (analyse_function
// makes sure of it; exch and the stores never move one), so each register on a path is below
// the one before it.
void describe_final_state(const Analysis& s, const Slots& slots, CompiledFunction& f) {
    for (int r = 1; r <= register_count; ++r) {
        RegisterOrigin& origin = f.registers[static_cast<std::size_t>(r)];
        int held_in = r;
        origin.path[0] = static_cast<std::int8_t>(r);
        Ref held = s.registers[static_cast<std::size_t>(r)];
        while (!held.own() && origin.back < register_count) {
            held_in = held.index;
            origin.path[static_cast<std::size_t>(++origin.back)] = static_cast<std::int8_t>(held_in);
            held = s.registers[static_cast<std::size_t>(held_in)];
        }
        origin.value = operand_of(slots, held);
    }
    for (int m = 1; m <= 3; ++m) {
        const Ref held = s.memories[static_cast<std::size_t>(m)];
        if (held.own()) {
            f.stored_memories[static_cast<std::size_t>(f.stored_memory_count++)] = {
                static_cast<std::uint8_t>(m), operand_of(slots, held)};
        }
    }
    for (int c = 1; c <= cell_count; ++c) {
        const Ref held = s.cells[static_cast<std::size_t>(c)];
        if (held.own()) {
            f.stored_cells[static_cast<std::size_t>(f.stored_cell_count++)] = {static_cast<std::uint8_t>(c),
                                                                               operand_of(slots, held)};
        }
    }
}

}  // namespace

std::optional<CompiledFunction> compile_function(const CodeTable& code) {
    std::optional<CompiledFunction> compiled;  // the one object every return hands back
    const std::optional<Analysis> analysis = analyse_function(code);
    if (!analysis) return compiled;
    const Analysis& s = *analysis;
    const Ref result = s.registers[1];
    CompiledFunction& f = compiled.emplace();
    f.loops = preferred_block_loops();
    std::copy_n(s.constants.begin(), s.constant_count, f.constants.begin());
    f.constant_count = s.constant_count;

    // The machine's final state comes from the slots when keeping it costs no operation the
    // result does not need; otherwise the caller rebuilds it on the plain evaluator.
    const Kept everything = left_behind(s);
    const Liveness with_state = find_live(s, everything.all());
    const Liveness result_only = find_live(s, std::span(&result, 1));
    std::optional<Slots> slots;
    if (with_state.live == result_only.live) slots = allocate_slots(s, with_state, f);
    f.leaves_in_slots = slots.has_value();
    if (!slots) slots = allocate_slots(s, result_only, f);
    if (!slots) {
        compiled.reset();
        return compiled;
    }
    f.result = operand_of(*slots, result);
    if (f.leaves_in_slots) describe_final_state(s, *slots, f);
    return compiled;
}

// ---- running ----

// The block loops are built twice on x86-64: for processors with AVX2 and fused multiply-adds,
// four columns to an instruction, and for any other. Both give the same bits: the operations
// are the same IEEE operations, nothing is contracted, the maths functions are the library's
// own, and the one fused multiply-add written out (the exact error of a product) is exact, as
// the other build's split products are. Every function of the first build has AVX2 and FMA as
// its target, and the entry of each build inlines what it calls (flatten), so that the loops
// take the instructions of their build.
#if defined(__x86_64__) && defined(__GNUC__)
#define VELMARIN_AVX2_BUILD 1
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2,fma"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2,fma")
#endif
namespace avx2_loops {
constexpr bool fused_multiply_add = true;
namespace {
#include "core/block_loops.inc"
}  // namespace
}  // namespace avx2_loops
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
#endif

namespace portable_loops {
constexpr bool fused_multiply_add = false;
namespace {
#include "core/block_loops.inc"
}  // namespace
}  // namespace portable_loops

namespace {

#ifdef VELMARIN_AVX2_BUILD
__attribute__((flatten, target("avx2,fma"))) bool run_blocks_avx2(
    const CompiledFunction& f, std::span<const double> xs, std::span<const double> us, double fallback,
    std::span<double> values, std::span<std::uint8_t> failed, SlotBlocks& slots) {
    return avx2_loops::run_blocks(f, xs, us, fallback, values, failed, slots);
}
#endif

__attribute__((flatten)) bool run_blocks_portable(const CompiledFunction& f, std::span<const double> xs,
                                                  std::span<const double> us, double fallback,
                                                  std::span<double> values, std::span<std::uint8_t> failed,
                                                  SlotBlocks& slots) {
    return portable_loops::run_blocks(f, xs, us, fallback, values, failed, slots);
}

}  // namespace

bool avx2_loops_run_here() {
#ifdef VELMARIN_AVX2_BUILD
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
#else
    return false;
#endif
}

BlockLoops block_loops_for(const char* setting) {
    if (setting != nullptr && std::string_view(setting) == "portable") return BlockLoops::portable;
    return avx2_loops_run_here() ? BlockLoops::avx2 : BlockLoops::portable;
}

BlockLoops preferred_block_loops() {
    static const BlockLoops chosen = block_loops_for(std::getenv("VELMARIN_BLOCK_LOOPS"));
    return chosen;
}

bool run_compiled(const CompiledFunction& f, std::span<const double> xs, std::span<const double> us,
                  double fallback, std::span<double> values, std::span<std::uint8_t> failed,
                  SlotBlocks& slots) {
#ifdef VELMARIN_AVX2_BUILD
    if (f.loops == BlockLoops::avx2 && avx2_loops_run_here()) {
        return run_blocks_avx2(f, xs, us, fallback, values, failed, slots);
    }
#endif
    return run_blocks_portable(f, xs, us, fallback, values, failed, slots);
}

}  // namespace velmarin
