/*
 * Ties combo box entries to table rows by position alone, so a list must start empty and be read
 * with the same table that filled it.
 */
#include "coded_list.h"

QString CodedText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void InsertCodedItems(QComboBox* combo, std::span<const devlink::CodedValue> table) {
    for (const devlink::CodedValue& value : table) {
        combo->insertItem(combo->count(), CodedText(value.text));
    }
}

std::optional<std::uint8_t> ChosenCode(const QComboBox* combo,
                                       std::span<const devlink::CodedValue> table) {
    const int index = combo->currentIndex();
    // Qt gives -1 when no entry is selected.
    if (index < 0 || index >= static_cast<int>(table.size())) return std::nullopt;
    return table[static_cast<std::size_t>(index)].code;
}
