// The twelve entries of the settings form, in the order the cursor keys visit them, with their
// places on the screen and the widths of their edited texts.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace velmarin {

// In the order of the form's cursor keys; form_entries is kept in the same order.
enum class FormEntryId {
    function,
    limit_a,
    limit_b,
    notation,
    calculus_mode,
    min_x,
    max_x,
    min_y,
    max_y,
    pixel_step,
    return_to_opening_menu,
    quit,
};

// text, number and step entries are edited by the line editor; toggles flip with Enter.
enum class EntryKind { text, number, step, toggle };

// How an entry is named when read: "min x = 0", "aos logic", "quit? no".
enum class EntryNaming {
    equals,  // the name, " = " and the value
    after,   // the value, then the name
    asks,    // the name (a question), then the value
};

struct FormEntry {
    FormEntryId id;
    EntryKind kind;
    int row;  // where the entry's value begins on the text screen
    int column;
    std::string_view name;  // the entry's name in the label the form shows beside it
    EntryNaming naming;
};

inline constexpr std::array<FormEntry, 12> form_entries{{
    {FormEntryId::function, EntryKind::text, 4, 23, "f(x)", EntryNaming::equals},
    {FormEntryId::limit_a, EntryKind::number, 6, 17, "a", EntryNaming::equals},
    {FormEntryId::limit_b, EntryKind::number, 6, 38, "b", EntryNaming::equals},
    {FormEntryId::notation, EntryKind::toggle, 5, 65, "logic", EntryNaming::after},
    {FormEntryId::calculus_mode, EntryKind::toggle, 7, 65, "mode", EntryNaming::after},
    {FormEntryId::min_x, EntryKind::number, 8, 17, "min x", EntryNaming::equals},
    {FormEntryId::max_x, EntryKind::number, 8, 38, "max x", EntryNaming::equals},
    {FormEntryId::min_y, EntryKind::number, 9, 17, "min y", EntryNaming::equals},
    {FormEntryId::max_y, EntryKind::number, 9, 38, "max y", EntryNaming::equals},
    {FormEntryId::pixel_step, EntryKind::step, 12, 30, "n", EntryNaming::equals},
    {FormEntryId::return_to_opening_menu, EntryKind::toggle, 23, 26, "Return to opening menu?",
     EntryNaming::asks},
    {FormEntryId::quit, EntryKind::toggle, 23, 52, "quit?", EntryNaming::asks},
}};

inline constexpr const FormEntry& form_entry(FormEntryId id) {
    return form_entries[static_cast<std::size_t>(id)];
}

inline constexpr bool is_editable(EntryKind kind) {
    return kind != EntryKind::toggle;
}

// Widths of the edited texts; the function's is function_text_width.
inline constexpr int number_field_width = 10;
inline constexpr int step_field_width = 5;
inline constexpr int wide_step_field_width = 10;  // the n entry once a character is typed in its editor

}  // namespace velmarin
