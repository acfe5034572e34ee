// The fast form of a function that depends on x and u alone: the code table analysed once into
// straight-line operations on whole blocks of columns, with the same arithmetic as evaluate.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "core/code_table.h"
#include "core/machine.h"
#include "core/opcode.h"

namespace velmarin {

// Where an operation finds an operand.
enum class Source : std::uint8_t { x, u, constant, slot };

struct Operand {
    Source source = Source::constant;
    std::uint8_t index = 0;  // the constant or the slot
};

// One opcode applied to every column of a block. op is an opcode of 1 to 20 or chs, or one of
// the two powers below; b is unused by in-place opcodes.
enum class Kernel : std::uint8_t { opcode, square_as_pow, cube_as_pow };

struct Operation {
    Opcode op = Opcode::end;
    Kernel kernel = Kernel::opcode;
    Operand a;             // R1 of an in-place opcode, R2 of a two-operand opcode
    Operand b;             // R1 of a two-operand opcode
    std::uint8_t out = 0;  // the slot written
};

// The two builds of the block loops, which give the same bits: four columns to an instruction
// on processors with AVX2 (and fused multiply-adds, which come with it), and one for any
// processor.
enum class BlockLoops : std::uint8_t { avx2, portable };

// Whether this processor has AVX2 and FMA and the program carries that build of the loops.
bool avx2_loops_run_here();

// The loops for a value of VELMARIN_BLOCK_LOOPS (nullptr when it is not set): avx2 where they run
// here, portable otherwise and whenever the value is "portable", so that any machine can run the
// portable loops.
BlockLoops block_loops_for(const char* setting);

// The loops for the environment the program started in, read once: every pass compiles.
BlockLoops preferred_block_loops();

inline constexpr int max_operations = code_positions;
inline constexpr int max_constants = code_positions;
inline constexpr int max_slots = 24;  // values alive at once; more than any 56-character text needs

// Where a register's value comes from when the last of a run of evaluations has run to its
// end: the operand value at the column back evaluations before the last. In between it was
// carried down, and path[i] is the register it was in i evaluations before the last (path[0]
// the register itself); each one is below the one before it, as every value an evaluation does
// not replace moves down by at least one. In a run of no more than back columns it is what
// register path[columns] held before the run.
struct RegisterOrigin {
    int back = 0;
    std::array<std::int8_t, register_count + 1> path{};
    Operand value;
};

// A memory or cell that an evaluation stores, and the operand it holds when the evaluation has
// run to its end.
struct Stored {
    std::uint8_t index = 0;
    Operand value;
};

struct CompiledFunction {
    std::array<Operation, max_operations> operations{};
    int operation_count = 0;
    std::array<double, max_constants> constants{};
    int constant_count = 0;
    Operand result;
    int slot_count = 0;
    bool can_fail = false;  // some operation has a domain check that can fail
    // What an evaluation that runs to its end leaves in R1 to R10, the memories and the cells.
    // Every value of its own that it leaves stays in its slot to the end of the run, unless
    // leaves_in_slots is false: when that would take an operation the result does not need, or
    // more slots than there are.
    bool leaves_in_slots = false;
    std::array<RegisterOrigin, register_count + 1> registers{};
    std::array<Stored, 3> stored_memories{};
    int stored_memory_count = 0;
    std::array<Stored, cell_count> stored_cells{};
    int stored_cell_count = 0;
    BlockLoops loops = BlockLoops::portable;  // the build run_compiled runs; compile_function prefers
};

// The compiled form, or nothing when running the codes one column at a time could give anything
// else: the function reads v or y, a register it has not pushed in the same evaluation (the
// empty function, a first operator), a memory before storing it, a cell before the code stores
// it, or meets a code that is not an opcode. Cells that the code never stores are read now.
// The loops are the preferred ones.
std::optional<CompiledFunction> compile_function(const CodeTable& code);

inline constexpr int block_columns = 128;  // a block of every live slot stays in the first-level cache

// The values of every slot at the columns of one block.
using SlotBlocks = std::array<std::array<double, block_columns>, max_slots>;

// The columns of the last block of a run over count columns: the last ones, as many as a block
// holds. The first block takes what the others leave over.
inline std::size_t last_block_columns(std::size_t count) {
    return count < block_columns ? count : block_columns;
}

// f at every column, with f.loops (the portable loops where the processor lacks AVX2):
// values[k] as evaluate gives it for x = xs[k], u = us[k], with failed[k] 1 and values[k] =
// fallback where evaluate meets a domain error; a NaN value is a NaN, but not necessarily with
// the sign and payload evaluate gives it. True when some value is NaN. Touches no register,
// memory or cell. All four spans have the same length. Afterwards slots[s][i] holds slot s at
// column count - last_block_columns(count) + i, for the slots kept to the end of the run.
[[nodiscard]] bool run_compiled(const CompiledFunction& f, std::span<const double> xs,
                                std::span<const double> us, double fallback, std::span<double> values,
                                std::span<std::uint8_t> failed, SlotBlocks& slots);

}  // namespace velmarin
